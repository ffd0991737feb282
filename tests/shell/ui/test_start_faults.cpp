// The program started as the player starts it (the splash, the main window,
// the exit after the message loop) on a folder whose stores cannot be read:
// each fault is told once in the run, in the program's own words, naming the
// file and the reason, and nothing is written through such a store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPalette>
#include <QTabWidget>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/ui/data_commands.h"
#include "app/ui/main_block.h"
#include "app/ui/tf_main.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "shell/game_switch.h"
#include "shell/page_road.h"
#include "shell/shell_globals.h"
#include "shipped_main_window.h"
#include "skin/skin_globals.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;
namespace fs = std::filesystem;

namespace {

// The words of Latin letters a message holds outside file paths and file
// names; the program's own names (its page rizu, itself) are no English.
std::vector<std::string> english_words(const std::string& text) {
    static const std::regex paths(R"([\x21-\x7e]*/[\x21-\x7e]*)");
    static const std::regex file_names(R"([A-Za-z0-9_\-]+(\.[A-Za-z0-9_\-]+)+)");
    static const std::regex word("[A-Za-z]{2,}");
    std::string rest = std::regex_replace(text, paths, " ");
    rest = std::regex_replace(rest, file_names, " ");
    std::vector<std::string> out;
    for (std::sregex_iterator it(rest.begin(), rest.end(), word), end; it != end; ++it)
        if (it->str() != "rizu" && it->str() != "Luvaro") out.push_back(it->str());
    return out;
}

class SplashRuns : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        plain_ = QApplication::palette();
        ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    }
    void TearDown() override {
        offer_standalone_zbpxz(nullptr);
        window_.reset();
        end_run_objects();
        reset_skin_globals();
        QApplication::setPalette(plain_);
        ::unsetenv("XDG_CONFIG_HOME");
        shipped_main_window_test::TearDown();
    }
    void first_run() {
        shipped_after_a_first_run();
        QApplication::setPalette(plain_);
    }
    void start_with_splash() {
        notice_address.clear();
        window_.reset(start_main_window());
        ASSERT_NE(window_, nullptr) << all_told();
        QApplication::processEvents();
    }
    // Every page of the main window brought to the front (the pages built on
    // first use read their files then), 福彩3D → 双色球 → 福彩3D, rizu opened
    // and the page before again, the exit.
    void switch_twice_open_rizu_and_exit() {
        QTabWidget* pages = window_->pagecontrol1;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
        }
        choose_game(2);
        choose_game(0);
        QTabWidget* tabs = window_->pagecontrol1;
        const int before = tabs->currentIndex();
        window_->show_module_page(module_page::zh);
        QApplication::processEvents();
        tabs->setCurrentIndex(before);
        QApplication::processEvents();
        end_main_window_run(*window_);
        offer_standalone_zbpxz(nullptr);
        window_.reset();
        QApplication::processEvents();
    }
    void expect_no_english() const {
        for (const auto& m : notes_.messages) EXPECT_TRUE(english_words(m.text).empty()) << "English: " << m.text;
    }
    QPalette plain_;
};

// A store's place: a loop of links, a FIFO, a folder (what no read can take,
// even of a user who may read every file).
enum class place { loop, fifo, folder };

struct start_fault {
    const char* store;  // below the program folder
    place kind;
};

std::string start_fault_name(const ::testing::TestParamInfo<start_fault>& info) {
    std::string s = info.param.store;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const char* kinds[] = {"loop", "fifo", "folder"};
    return s + "_" + kinds[static_cast<int>(info.param.kind)];
}

// The stores the start reads and a game switch or rizu reads again, and
// those the exit writes.
const char* const start_stores[] = {
    "save/alarm_calc.xml",   "save/alarm_set_p30.ini",        "save/vergrid_p30.vg",
    "save/tdsh/hmsh0.txt",   "database/basedata0.rec",        "database/syszbcollect_p30.zbc",
    "save/lwrset.lwr",       "save/zhgl_ssjh_gs_library.txt", "exitset.zh",
    "save/tdsh/xtjs_zb.txt",
};

std::vector<start_fault> start_faults() {
    std::vector<start_fault> out;
    for (const char* store : start_stores)
        for (place kind : {place::loop, place::fifo, place::folder}) out.push_back({store, kind});
    return out;
}

class FaultsAtStart : public SplashRuns, public ::testing::WithParamInterface<start_fault> {};
class DanglingLinks : public SplashRuns, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// A store that cannot be read at start is told once, naming it and the
// system's reason in the program's own words, however often the run reads it
// again; nothing is written through it, and no save of it is told.
TEST_P(FaultsAtStart, EachIsToldOnceWithItsReasonAndNothingIsWrittenThroughIt) {
    const start_fault& c = GetParam();
    first_run();
    const std::string store = path(c.store);
    fs::remove(store);
    switch (c.kind) {
        case place::loop: fs::create_symlink(store, store); break;
        case place::fifo: ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); break;
        case place::folder: fs::create_directory(store); break;
    }

    start_with_splash();
    switch_twice_open_rizu_and_exit();

    ASSERT_EQ(told_containing(store), 1u) << all_told();
    expect_no_english();
    const char* reason = c.kind == place::loop ? "符号链接成环或层数过多" : "不是普通文件";
    for (const auto& m : notes_.messages) {
        if (m.text.find(store) == std::string::npos) continue;
        EXPECT_NE(m.text.find(reason), std::string::npos) << all_told();
        EXPECT_EQ(m.text.find("保存"), std::string::npos) << all_told();
    }
    switch (c.kind) {
        case place::loop:
            EXPECT_TRUE(fs::is_symlink(store));
            EXPECT_EQ(fs::read_symlink(store).string(), store);
            break;
        case place::fifo: EXPECT_TRUE(fs::is_fifo(fs::symlink_status(store))); break;
        case place::folder: EXPECT_TRUE(fs::is_empty(store)); break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStoreReadAgain, FaultsAtStart, ::testing::ValuesIn(start_faults()), start_fault_name);

// A store kept through a link into a folder that is gone: one message names
// it, however often the run reads and writes it.
TEST_P(DanglingLinks, AreToldOnce) {
    first_run();
    const std::string store = path(GetParam());
    const std::string target = path("gone/" + fs::path(store).filename().string());
    fs::remove(store);
    fs::create_symlink(target, store);
    start_with_splash();
    switch_twice_open_rizu_and_exit();
    EXPECT_EQ(told_containing(store), 1u) << all_told();
    expect_no_english();
    EXPECT_EQ(fs::read_symlink(store).string(), target);
    EXPECT_FALSE(fs::exists(path("gone")));
}

INSTANTIATE_TEST_SUITE_P(UserDataStores, DanglingLinks,
                         ::testing::Values("save/predict_xml_file_30.xml", "save/vergrid_p30.vg",
                                           "save/zhgl_xml_file.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string s = fs::path(info.param).stem().string();
                             for (char& c : s)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return s;
                         });

// The English check itself: paths and file names are no words, the rest is.
TEST(EnglishWords, OnlyWordsOutsidePathsAndFileNamesCount) {
    struct row {
        const char* text;
        std::vector<std::string> words;
    };
    const row rows[] = {
        {"无法读取文件 /tmp/luvaro-test-Ab12/save/alarm_calc.xml：符号链接成环或层数过多", {}},
        {"冷温热设置文件 lwrset.lwr 有误", {}},
        {"rizu中缺少常用指标的相关文件：/tmp/x/database/syszbcollect_p30.zbc", {}},
        {"filesystem error: status: Too many levels of symbolic links [/tmp/x/a.zbc]",
         {"filesystem", "error", "status", "Too", "many", "levels", "of", "symbolic", "links"}},
        {"福彩3D的第2期", {}},
        {"文件 save/tdsh/hmsh0.txt 不是GBK文本", {"GBK"}},
    };
    for (const row& r : rows) EXPECT_EQ(english_words(r.text), r.words) << r.text;
}
