// Every store of the program folder, damaged in each of the usual ways, taken
// through a start-up of the main window and the exit save: the user is told
// which file (a missing one may simply take its defaults), nothing crashes,
// and the file the user had is there as it was after the exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPalette>
#include <QTabWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_shape.h"
#include "shell/game_switch.h"
#include "shell/shell_fixture.h"
#include "shell/shell_globals.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_ui.h"
#include "damaged_store_list.h"
#include "walked_run.h"

using namespace luvaro;
namespace fs = std::filesystem;

namespace {

enum class damage {
    missing,
    empty,
    truncated,
    random_bytes,
    link_to_good_copy,
    fifo,
    link_loop,
    link_into_gone_folder,
    folder,  // stands in for a file this user may not read too: the tests run as root
    huge,    // 1 GB (sparse), larger than any store is read
};

const char* damage_name(damage d) {
    switch (d) {
        case damage::missing: return "missing";
        case damage::empty: return "empty";
        case damage::truncated: return "truncated";
        case damage::random_bytes: return "random";
        case damage::link_to_good_copy: return "link";
        case damage::fifo: return "fifo";
        case damage::link_loop: return "loop";
        case damage::link_into_gone_folder: return "gone";
        case damage::folder: return "folder";
        case damage::huge: return "huge";
    }
    return "";
}

// What the run should do with the damaged store beyond the rule (a message
// naming it, the file as it was after the exit).
enum class expect {
    told_and_kept,
    // A file of lines (INI settings, formula lists, indicator groups) reads
    // whatever whole lines it holds: an empty or shortened one is one with
    // fewer of them. Its settings take their defaults, which the exit writes
    // after what the file holds (every byte it held stays where it was).
    keys_taken_silently,
    // Settings whose reader found them damaged: told, the bytes kept as the
    // .damaged copy, and the file written clean at the exit.
    told_and_rewritten,
};

struct damage_case {
    const char* store;  // below the program folder
    damage kind;
    expect what = expect::told_and_kept;
};

std::string case_name(const ::testing::TestParamInfo<damage_case>& info) {
    std::string s = info.param.store;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s + "_" + damage_name(info.param.kind);
}

const auto& stores = test::damaged_store_table;

// What the run should do with the store at name (below the program folder)
// damaged so, as it held good bytes before; none when the damage has no form
// for it (a file empty as shipped has no shorter one).
std::optional<expect> expectation(const std::string& name, damage d, const std::string& good) {
    if (good.empty() && (d == damage::empty || d == damage::truncated)) return std::nullopt;
    // text of lines (settings, formulas, groups): an empty or cut file
    // is one with fewer of them
    const bool lines = name.ends_with(".ini") || name.ends_with(".txt") || name.ends_with(".zbc") ||
                       name.ends_with(".mug") || name.ends_with(".cps") || name.ends_with(".fp");
    // a scheme file and the shipped collections are written whole, and the
    // alarm conditions with their count: less is damage, told
    const bool scheme = name.starts_with("save/tdsh/") && !name.ends_with("xtjs_zb.txt");
    const bool whole_file =
        scheme || name.starts_with("database/syszbcollect_") || name.starts_with("save/alarm_set_");
    // the panel settings: what is not text goes aside and the exit writes
    // the file clean
    if (name == "save/control.ini" && d == damage::random_bytes) return expect::told_and_rewritten;
    if (lines && !whole_file && (d == damage::empty || d == damage::truncated)) {
        // the player's indicators, like the shipped ones: a line cut in two is
        // told, and the file kept until the player changes the groups
        if (name.ends_with("selfzbcollect.zbc") && d == damage::truncated) return expect::told_and_kept;
        // the matrix names are Chinese: the cut falls inside a character,
        // which is no GBK text
        if (name.ends_with("hnssort.txt") && d == damage::truncated) return expect::told_and_kept;
        return expect::keys_taken_silently;
    }
    return expect::told_and_kept;
}

constexpr damage every_damage[] = {damage::missing,           damage::empty,     damage::truncated,
                                   damage::random_bytes,      damage::link_to_good_copy, damage::fifo,
                                   damage::link_loop,         damage::link_into_gone_folder,
                                   damage::folder,            damage::huge};

std::vector<damage_case> all_cases() {
    std::vector<damage_case> out;
    for (const char* store : stores)
        for (damage d : every_damage) {
            const std::string name = store;
            // a list that is empty as shipped has no shorter form
            const bool empty_as_shipped =
                name.ends_with("zbzhfx.txt") || name.ends_with("zbzhxt.txt") || name.ends_with("notice.ini");
            if (empty_as_shipped && (d == damage::empty || d == damage::truncated)) continue;
            out.push_back({store, d, *expectation(name, d, empty_as_shipped ? "" : "x")});
        }
    return out;
}

void put_bytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Where a link to a good copy of the store at relative points.
std::string copy_of(const std::string& home, const std::string& relative) {
    std::string flat = relative;
    for (char& ch : flat)
        if (ch == '/') ch = '_';
    return (fs::path(home) / "elsewhere" / flat).string();
}

// Puts damage d in the place of the store at relative (below home), which
// holds good; the bytes it then holds for an empty, cut or random one.
std::string place_damage(const std::string& home, const std::string& relative, damage d, const std::string& good) {
    const std::string store = (fs::path(home) / relative).string();
    std::string placed;
    switch (d) {
        case damage::missing: fs::remove(store); break;
        case damage::empty: break;
        case damage::truncated: placed = good.substr(0, good.size() / 2); break;
        case damage::random_bytes: {
            std::mt19937 gen(69);
            placed.resize(std::max<std::size_t>(good.size(), 64));
            for (char& ch : placed) ch = static_cast<char>(gen() & 0xFF);
            break;
        }
        case damage::link_to_good_copy: {
            const std::string copy = copy_of(home, relative);
            fs::create_directories(fs::path(copy).parent_path());
            fs::copy_file(store, copy, fs::copy_options::overwrite_existing);
            fs::remove(store);
            fs::create_symlink(copy, store);
            break;
        }
        case damage::fifo:
            fs::remove(store);
            EXPECT_EQ(::mkfifo(store.c_str(), 0600), 0) << store;
            break;
        case damage::link_loop:
            fs::remove(store);
            fs::create_symlink(store, store);
            break;
        case damage::link_into_gone_folder:
            // a store kept on a drive that is not mounted now
            fs::remove(store);
            fs::create_symlink(fs::path(home) / "gone" / fs::path(relative).filename(), store);
            break;
        case damage::folder:
            fs::remove(store);
            fs::create_directory(store);
            break;
        case damage::huge:
            fs::remove(store);
            put_bytes(store, "");
            fs::resize_file(store, std::uintmax_t{1} << 30);
            break;
    }
    if (d == damage::empty || d == damage::truncated || d == damage::random_bytes) put_bytes(store, placed);
    return placed;
}

// What a run told of the store at relative (below home) damaged so, and what
// it left in its place: told is every message of the run.
void check_store(const std::string& home, const std::string& relative, damage d, expect what,
                 const std::string& good, const std::string& placed, const std::vector<std::string>& told) {
    SCOPED_TRACE(relative + " " + damage_name(d));
    const std::string store = (fs::path(home) / relative).string();
    std::vector<std::string> naming_it;
    std::string all;
    for (const std::string& t : told) {
        if (t.find(store) != std::string::npos) naming_it.push_back(t);
        all += "[" + t + "]\n";
    }
    const std::size_t naming = naming_it.size();
    // what every message naming the store must and must not say
    const auto say = [&](std::initializer_list<const char*> words, std::initializer_list<const char*> never) {
        for (const std::string& t : naming_it) {
            for (const char* w : words) EXPECT_NE(t.find(w), std::string::npos) << all;
            for (const char* w : never) EXPECT_EQ(t.find(w), std::string::npos) << all;
        }
    };
    switch (d) {
        case damage::missing:
            // the defaults are fine; nothing in the way of the next run
            EXPECT_TRUE(!fs::exists(store) || fs::is_regular_file(store)) << all;
            break;
        case damage::link_to_good_copy:
            EXPECT_EQ(naming, 0u) << all;
            EXPECT_TRUE(fs::is_symlink(store));
            EXPECT_EQ(fs::read_symlink(store).string(), copy_of(home, relative));
            EXPECT_EQ(test::file_bytes(copy_of(home, relative)), good);
            break;
        case damage::link_loop:
            // told as a read that failed, with its reason; never as a save
            EXPECT_EQ(naming, 1u) << all;
            say({}, {"保存"});
            EXPECT_TRUE(fs::is_symlink(store));
            EXPECT_EQ(fs::read_symlink(store).string(), store);
            break;
        case damage::link_into_gone_folder:
            // told once, at the read, as what it is; nothing written through it
            EXPECT_EQ(naming, 1u) << all;
            say({"链接指向的文件夹不存在"}, {"保存", "缺少"});
            EXPECT_TRUE(fs::is_symlink(store));
            EXPECT_FALSE(fs::exists(fs::path(home) / "gone"));
            break;
        case damage::fifo: {
            EXPECT_EQ(naming, 1u) << all;
            struct stat st {};
            EXPECT_EQ(::lstat(store.c_str(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            break;
        }
        case damage::folder:
            EXPECT_EQ(naming, 1u) << all;
            EXPECT_TRUE(fs::is_directory(store));
            break;
        case damage::huge:
            // refused by its size, unread: told once, never called damaged
            EXPECT_EQ(naming, 1u) << all;
            EXPECT_EQ(fs::file_size(store), std::uintmax_t{1} << 30);
            say({}, {"已损坏"});
            break;
        default:
            if (what == expect::told_and_rewritten) {
                EXPECT_EQ(naming, 1u) << all;
                say({".damaged"}, {});
                EXPECT_EQ(test::file_bytes(store + ".damaged"), placed);
                EXPECT_TRUE(fs::is_regular_file(store));
                if (fs::is_regular_file(store)) {
                    EXPECT_EQ(text_shape_problem(test::file_bytes(store), store, 64u << 10), std::nullopt);
                }
            } else if (what == expect::keys_taken_silently) {
                EXPECT_EQ(naming, 0u) << all;
                // what the file held is still there, in its place
                EXPECT_EQ(test::file_bytes(store).rfind(placed, 0), 0u);
            } else {
                EXPECT_EQ(naming, 1u) << all;
                EXPECT_TRUE(fs::is_regular_file(store));
                if (fs::is_regular_file(store)) {
                    EXPECT_EQ(test::file_bytes(store), placed);
                }
            }
            break;
    }
    // a loop, a FIFO, a link into a gone folder: nothing in it was read, so
    // it is not told as damaged
    if (d == damage::link_loop || d == damage::fifo || d == damage::link_into_gone_folder || d == damage::folder)
        say({}, {"已损坏"});
}

// What holds of every damaged run: each message shown once, no stray store
// beside a damaged one, no temporary file left by the exit.
void check_run(const std::string& home, const std::vector<std::string>& told) {
    std::string all;
    for (const std::string& t : told) all += "[" + t + "]\n";
    for (std::size_t i = 0; i < told.size(); ++i)
        for (std::size_t j = i + 1; j < told.size(); ++j) EXPECT_NE(told[i], told[j]) << "shown twice:\n" << all;
    EXPECT_FALSE(fs::exists(fs::path(home) / "save/predict_xml_file.xml"));
    for (const auto& e : fs::recursive_directory_iterator(home))
        EXPECT_EQ(e.path().filename().string().find(temp_file_marker), std::string::npos) << e.path();
}

// Runs of the program on a copy of the shipped folder.
class store_runs : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        remove_skin_engine();
        reset_skin_globals();
        plain_ = QApplication::palette();
    }
    void TearDown() override {
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        QApplication::setPalette(plain_);
        shell_folder_test::TearDown();
    }

    // A start-up of the main window with every first page brought to the
    // front once (pages built on first use read their files then), and the
    // exit as the program ends: the exit save, then the window gone. What
    // the exit save raised is returned (the program shows it).
    std::string run_program() {
        notice_address.clear();
        started_ = false;
        window_ = std::make_unique<Tf_main>();
        started_ = true;
        window_->show();
        QApplication::processEvents();
        QTabWidget* tabs = window_->pagecontrol1;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
        }
        std::string exit_message;
        try {
            save_game_on_exit();
        } catch (const error& e) {
            exit_message = e.what();
        }
        window_.reset();
        QApplication::processEvents();
        return exit_message;
    }

    // Back to the state of a process that has not started.
    void reset_run() {
        remove_skin_engine();
        reset_skin_globals();
        QApplication::setPalette(plain_);
        reset_shell_globals();
        reset_indicator_globals();
        reset_data_globals();
        set_notifier(&notes_);
        notes_.messages.clear();
    }

    // The shipped folder with the stores a first run and its exit write.
    void first_run() {
        fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
        ASSERT_EQ(run_program(), "");
        reset_run();
    }


    std::unique_ptr<Tf_main> window_;
    QPalette plain_;
    bool started_ = false;
};

class DamagedStores : public store_runs, public ::testing::WithParamInterface<damage_case> {};

}  // namespace

TEST_P(DamagedStores, TheUserIsToldWhichFileAndTheFileIsKept) {
    const damage_case& c = GetParam();
    first_run();
    // the installer ships it empty (the test's shipped folder holds only what the build makes)
    if (std::string(c.store) == "database/notice.ini") write_bytes(c.store, "");
    ASSERT_TRUE(fs::is_regular_file(path(c.store))) << c.store << " is not written by a start-up and exit";
    const std::string good = read_bytes(c.store);
    ASSERT_TRUE(!good.empty() || c.kind != damage::truncated);
    const std::string placed = place_damage(home_, c.store, c.kind, good);

    std::string exit_message;
    try {
        exit_message = run_program();
    } catch (const std::exception& e) {
        exit_message = e.what();
    }
    // no store of the table is needed to start: it started and said why
    EXPECT_TRUE(started_) << exit_message;
    RecordProperty("started", started_ ? "yes" : "no");

    std::vector<std::string> told;
    for (const auto& m : notes_.messages) told.push_back(m.text);
    if (!exit_message.empty()) told.push_back(exit_message);
    std::string all;
    for (const std::string& t : told) all += "[" + t + "]\n";
    // what the run said, for a report of the table (--gtest_output=xml)
    RecordProperty("messages", all);
    check_store(home_, c.store, c.kind, c.what, good, placed, told);
    std::vector<std::string> shown;
    for (const auto& m : notes_.messages) shown.push_back(m.text);
    check_run(home_, shown);
}

INSTANTIATE_TEST_SUITE_P(EveryStore, DamagedStores, ::testing::ValuesIn(all_cases()), case_name);

// A missing game table is the shipped one again: the three games keep their
// histories as they are.
TEST_F(store_runs, AMissingGameTableIsWrittenAsShipped) {
    first_run();
    const auto before = test::files_below(home_);
    fs::remove(path("database/cps.typ"));
    EXPECT_EQ(run_program(), "");
    EXPECT_EQ(told_containing(path("database/cps.typ")), 1u) << all_told();
    EXPECT_EQ(game_table[0].name, "福彩3D");
    EXPECT_EQ(game_table[2].name, "双色球");
    const auto after = test::files_below(home_);
    for (const auto& [name, bytes] : after) EXPECT_FALSE(name.ends_with(".damaged")) << name;
    for (const char* history : {"database/basedata0.rec", "database/basedata1.rec", "database/basedata2.rec"})
        EXPECT_EQ(after.at(history), before.at(history)) << history;
    EXPECT_EQ(after.at("database/cps.typ"), test::file_bytes(test::shipped_file("database/cps.typ")));
    // the next start finds it and says nothing of it
    reset_run();
    EXPECT_EQ(run_program(), "");
    EXPECT_EQ(told_containing(path("database/cps.typ")), 0u) << all_told();
}

// A game table with a record no game can have stops the start, naming the
// file; nothing in the folder is written.
TEST_F(store_runs, AnUnplayableGameTableStopsTheStartAndNothingIsWritten) {
    first_run();
    const std::string good = read_bytes("database/cps.typ");
    std::string random(good.size(), '\0');
    std::mt19937 gen(77);
    for (char& ch : random) ch = static_cast<char>(gen() & 0xFF);
    std::string nine_numbers = good;
    nine_numbers[162 * 1 + 52] = 9;
    std::string nul_in_name = good;
    nul_in_name[162 * 0 + 3] = '\0';
    for (const std::string& placed : {random, nine_numbers, nul_in_name}) {
        write_bytes("database/cps.typ", placed);
        const auto before = test::files_below(home_);
        notice_address.clear();
        try {
            window_ = std::make_unique<Tf_main>();
            ADD_FAILURE() << "started";
        } catch (const io_error& e) {
            EXPECT_NE(std::string(e.what()).find(path("database/cps.typ")), std::string::npos) << e.what();
        }
        window_.reset();
        QApplication::processEvents();
        EXPECT_EQ(test::files_below(home_), before);
        reset_run();
    }
}

namespace {

enum class folder_damage { gone, plain_file, loop };

struct folder_case {
    const char* folder;  // below the program folder
    folder_damage kind;
    const char* reason;  // the words the message gives for it
};

std::vector<folder_case> folder_cases() {
    std::vector<folder_case> out;
    // the dan/kill scheme files; the skins, one of which the shipped settings choose
    for (const char* folder : {"save/tdsh", "skins"}) {
        out.push_back({folder, folder_damage::gone, "链接指向的文件夹不存在"});
        out.push_back({folder, folder_damage::plain_file, "它不是文件夹"});
        out.push_back({folder, folder_damage::loop, "符号链接成环或层数过多"});
    }
    return out;
}

std::string folder_case_name(const ::testing::TestParamInfo<folder_case>& info) {
    std::string s = info.param.folder;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const char* kinds[] = {"gone", "file", "loop"};
    return s + "_" + kinds[static_cast<int>(info.param.kind)];
}

class DamagedFolders : public store_runs, public ::testing::WithParamInterface<folder_case> {};

}  // namespace

// A folder of stores that is no folder: the run starts, tells it once as the
// folder with its true reason (never as a save), and leaves it as it was.
TEST_P(DamagedFolders, AreToldOnceAsTheFolderWithTheirReason) {
    const folder_case& c = GetParam();
    const std::string folder = path(c.folder);
    first_run();
    fs::remove_all(folder);
    switch (c.kind) {
        case folder_damage::gone: fs::create_directory_symlink(path("gone/" + std::string(c.folder)), folder); break;
        case folder_damage::plain_file: write_bytes(c.folder, "x"); break;
        case folder_damage::loop: fs::create_symlink(folder, folder); break;
    }
    std::string exit_message;
    try {
        exit_message = run_program();
    } catch (const std::exception& e) {
        exit_message = e.what();
    }
    EXPECT_TRUE(started_) << exit_message;
    std::vector<std::string> told;
    for (const auto& m : notes_.messages) told.push_back(m.text);
    if (!exit_message.empty()) told.push_back(exit_message);
    std::string all;
    for (const std::string& t : told) all += "[" + t + "]\n";
    RecordProperty("messages", all);
    std::size_t naming = 0;
    for (const std::string& t : told) {
        if (t.find(folder) == std::string::npos) continue;
        ++naming;
        EXPECT_NE(t.find(c.reason), std::string::npos) << all;
        EXPECT_EQ(t.find("保存失败"), std::string::npos) << all;
        EXPECT_EQ(t.find("已经存在"), std::string::npos) << all;
    }
    EXPECT_EQ(naming, 1u) << all;
    // as it was
    if (c.kind == folder_damage::plain_file) {
        EXPECT_EQ(read_bytes(c.folder), "x");
    } else {
        EXPECT_TRUE(fs::is_symlink(folder));
        EXPECT_FALSE(fs::exists(path("gone")));
    }
}

INSTANTIATE_TEST_SUITE_P(FoldersOfStores, DamagedFolders, ::testing::ValuesIn(folder_cases()), folder_case_name);

namespace {

// Files a walked run reads whose damage the table below does not take, and
// where it is tested instead.
const std::map<std::string, const char*> tested_elsewhere = {
    {"database/cps.typ", "the game table, needed to start: store_runs.AnUnplayableGameTableStopsTheStart…"},
    {"database/basedata0.rec", "draw files: StoreFaults, Damages/DrawFileReadInPart"},
    {"database/basedata1.rec", "draw files: StoreFaults, Damages/DrawFileReadInPart (a file cut at a record's "
                               "end is a shorter history, which no reader can tell)"},
    {"database/basedata2.rec", "draw files: StoreFaults, Damages/DrawFileReadInPart"},
    {"luvaro.lock", "the lock, opened to be locked: its bytes mean nothing; one that cannot be used: "
                    "StoreFaults.ABrokenLockFileIsToldAsTheLockFile"},
    {"save/datainfo.ini", "data settings, written at each switch: DamagedSettingsStores"},
    {"exitset.zh", "rewritten at every exit whatever it held: StoreFaults.TheExitSetIsRewrittenAtExitWhateverItHeld"},
    {"save/tdsh/xtjs_zb.txt", "names the shape scheme files (杀百位0.txt…), read only through it: damaged with "
                              "them they are not read; DamagedStores takes it alone"},
};

bool damage_tested_elsewhere(const std::string& name) {
    if (tested_elsewhere.contains(name)) return true;
    // pictures, sounds and help pages are the program's own, read to show
    if (name.starts_with("pic/") || name.starts_with("help/") || name.starts_with("sound/")) return true;
    // the skins not chosen are read to list them; a damaged one is told when
    // it is chosen (the table damages the chosen one)
    return name.starts_with("skins/") && name != "skins/SkinItem0.skn";
}

std::string damage_case_name(const ::testing::TestParamInfo<damage>& info) { return damage_name(info.param); }

class WalkedStores : public test::walked_run_test, public ::testing::WithParamInterface<damage> {};

}  // namespace

// Every file a run reads (what the whole process opened in the walk: start,
// every module window on each shipped game, the results library's call, the
// exit), all damaged in the same way at once: the run starts, tells each file
// once with its reason and leaves each as it was.
TEST_P(WalkedStores, EveryFileARunReadsIsToldOnceAndKept) {
    const damage d = GetParam();
    shipped_after_a_first_run();
    install_program_files();
    QApplication::setPalette(plain_);
    // the listing run also writes the stores the windows write with their
    // defaults when they first open (opened, then written: both listed)
    const test::walked_run_result listing = walked_run(true);
    ASSERT_TRUE(listing.started) << listing.raised;
    new_run();

    struct store {
        std::string name;
        expect what;
        std::string good;
        std::string placed;
    };
    std::vector<store> damaged;
    std::string absent;
    for (const std::string& name : listing.read) {
        if (damage_tested_elsewhere(name)) continue;
        // looked for, not there: its defaults are taken
        if (!fs::is_regular_file(path(name)) || fs::is_symlink(path(name))) {
            absent += name + "\n";
            continue;
        }
        const std::string good = read_bytes(name);
        if (const std::optional<expect> what = expectation(name, d, good)) damaged.push_back({name, *what, good, ""});
    }
    ASSERT_GT(damaged.size(), 20u);
    for (store& s : damaged) s.placed = place_damage(home_, s.name, d, s.good);

    const test::walked_run_result run = walked_run();
    EXPECT_TRUE(run.started) << run.raised;
    RecordProperty("started", run.started ? "yes" : "no");
    std::vector<std::string> told;
    for (const auto& m : notes_.messages) told.push_back(m.text);
    told.insert(told.end(), run.boxes.begin(), run.boxes.end());
    // the walk runs the menu commands on both games: what they say of a file is told once
    std::vector<std::string> shown;
    for (const std::string& t : told)
        if (t.find(home_) != std::string::npos) shown.push_back(t);
    if (!run.raised.empty()) told.push_back(run.raised);
    std::string files;
    std::size_t silent = 0;
    for (const store& s : damaged) {
        check_store(home_, s.name, d, s.what, s.good, s.placed, told);
        files += s.name + "\n";
        if (s.what != expect::told_and_kept && (d == damage::empty || d == damage::truncated)) ++silent;
    }
    // the figures, for a report
    std::printf("%s: %zu files read, %zu damaged (%zu of them rightly silent), %zu messages; left out: %s\n",
                damage_name(d), listing.read.size(), damaged.size(), silent, told.size(), absent.c_str());
    check_run(home_, shown);
    std::string all;
    for (const std::string& t : told) all += "[" + t + "]\n";
    // the table, for a report (--gtest_output=xml)
    RecordProperty("files", files);
    RecordProperty("absent", absent);
    RecordProperty("messages", all);
}

INSTANTIATE_TEST_SUITE_P(EveryFileARunReads, WalkedStores, ::testing::ValuesIn(every_damage), damage_case_name);

namespace {

// Damage another program does to a file while this one runs.
enum class live_damage { zero_filled, cut, folder };

const char* live_damage_name(live_damage d) {
    switch (d) {
        case live_damage::zero_filled: return "zeros";
        case live_damage::cut: return "cut";
        case live_damage::folder: return "folder";
    }
    return "";
}

struct live_case {
    int game;
    live_damage kind;
};

std::string live_case_name(const ::testing::TestParamInfo<live_case>& info) {
    return std::string(info.param.game == 2 ? "ssq_" : "fc3d_") + live_damage_name(info.param.kind);
}

class DamagedWhileRunning : public test::walked_run_test, public ::testing::WithParamInterface<live_case> {
protected:
    // Every file below the program folder that a run wrote: those it made
    // and those whose bytes it changed, against the shipped folder it was
    // copied from (a save of unchanged bytes writes nothing), by name
    // relative to the folder; not the lock.
    std::set<std::string> files_written() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(home_)) {
            if (!e.is_regular_file() || e.is_symlink()) continue;
            const std::string name = fs::relative(e.path(), home_).string();
            if (name == "luvaro.lock") continue;
            const fs::path shipped = test::shipped_file(name);
            if (!fs::exists(shipped) || test::file_bytes(shipped.string()) != test::file_bytes(e.path().string()))
                out.insert(name);
        }
        return out;
    }
    // The main window on the folder, on game, with every page shown once.
    void start_on(int game) {
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        test::install_program_commands(*window_);
        window_->show();
        QApplication::processEvents();
        if (game != current_game) choose_game(game);
        show_every_page();
    }
};

}  // namespace

// Every file a run writes (what a first run on both games made or changed in
// the shipped folder), damaged under the running program on each
// game: zero-filled, cut in half, or a folder in its place. Then the exit. A
// file the exit wrote is read whole by the next start (on both games) — no
// damage written back; one it could not write is named in the exit question
// before the player answers; one the run did not write (its store did not
// change) is still the damage, which the next start tells, unless it is a
// file of lines cut short (read as fewer lines).
TEST_P(DamagedWhileRunning, EveryFileTheRunWritesIsReadWholeNextOrNamedAtExit) {
    const live_case c = GetParam();
    shipped_after_a_first_run();
    const std::set<std::string> written = files_written();
    QApplication::setPalette(plain_);
    ASSERT_GT(written.size(), 10u);

    start_on(c.game);
    struct store {
        std::string name;
        std::string placed;  // the bytes put in its place (none for a folder)
    };
    std::vector<store> damaged;
    for (const std::string& name : written) {
        if (!fs::is_regular_file(path(name))) continue;  // removed at exit (the history sets)
        const std::string good = read_bytes(name);
        store s{name, {}};
        switch (c.kind) {
            case live_damage::zero_filled: s.placed.assign(std::max<std::size_t>(good.size(), 64), '\0'); break;
            case live_damage::cut: s.placed = good.substr(0, good.size() / 2); break;
            case live_damage::folder: break;
        }
        if (c.kind == live_damage::cut && s.placed.empty()) continue;  // no shorter form
        if (c.kind == live_damage::folder) {
            fs::remove(path(name));
            fs::create_directory(path(name));
        } else {
            write_bytes(name, s.placed);
        }
        damaged.push_back(std::move(s));
    }
    ASSERT_GT(damaged.size(), 10u);

    notes_.messages.clear();
    notes_.questions.clear();
    notes_.answer = true;
    window_->close();
    ASSERT_FALSE(notes_.questions.empty());
    const std::string exit_question = notes_.questions.back().text;
    ASSERT_EQ(exit_question.rfind(exit_question_text, 0), 0u) << exit_question;
    std::string at_exit;
    for (const auto& m : notes_.messages) at_exit += "[" + m.text + "]\n";
    end_main_window_run(*window_);
    window_.reset();
    QApplication::processEvents();

    // the next start, on both games, and what it read through the one read
    new_run();
    std::set<std::string> read_next;
    set_read_observer([&read_next](const std::string& p) { read_next.insert(fs::path(p).lexically_normal().string()); });
    start_on(c.game);
    choose_game(c.game == 2 ? 0 : 2);
    show_every_page();
    set_read_observer({});
    std::vector<std::string> next_told;
    for (const auto& m : notes_.messages) next_told.push_back(m.text);
    std::string all_next;
    for (const std::string& t : next_told) all_next += "[" + t + "]\n";
    window_.reset();
    QApplication::processEvents();

    std::size_t rewritten = 0, named = 0, left_told = 0, left_silent = 0, left_unread = 0;
    std::string table;
    for (const store& s : damaged) {
        SCOPED_TRACE(s.name);
        const std::string file = path(s.name);
        const bool is_file = fs::is_regular_file(file) && !fs::is_symlink(file);
        const bool still_damage = c.kind == live_damage::folder ? !is_file : (is_file && read_bytes(s.name) == s.placed);
        std::size_t told_next = 0;
        for (const std::string& t : next_told)
            if (t.find(file + "：") != std::string::npos || t.find(file + " ") != std::string::npos ||
                t.find(file + "\n") != std::string::npos || t.ends_with(file))
                ++told_next;
        std::string outcome;
        if (exit_question.find(file) != std::string::npos) {
            outcome = "named at exit";
            ++named;
        } else if (!still_damage) {
            // written by the exit: the next start reads it whole
            EXPECT_EQ(told_next, 0u) << "written back damaged:\n" << all_next;
            EXPECT_TRUE(is_file);
            outcome = "rewritten clean";
            ++rewritten;
        } else if (told_next > 0) {
            outcome = "not written, told at the next start";
            ++left_told;
        } else if (!read_next.contains(fs::path(file).lexically_normal().string())) {
            // read only by a command of its own (a dan/kill scheme file when
            // its scheme is chosen), which tells it then
            outcome = "not written, not read by the next start";
            ++left_unread;
        } else {
            // a file of lines cut short reads as fewer lines: nothing to tell
            const bool lines = s.name.ends_with(".ini") || s.name.ends_with(".txt") || s.name.ends_with(".zbc") ||
                               s.name.ends_with(".mug") || s.name.ends_with(".cps") || s.name.ends_with(".fp") ||
                               s.name.ends_with(".lwr");
            EXPECT_TRUE(c.kind == live_damage::cut && lines)
                << "left damaged and neither named at exit nor told at the next start\nexit question: " << exit_question
                << "\nnext start:\n" << all_next;
            outcome = "not written, read as fewer lines";
            ++left_silent;
        }
        table += s.name + ": " + outcome + "\n";
    }
    std::printf("%s on %s: %zu files damaged; %zu rewritten clean, %zu named at exit, %zu left and told at the "
                "next start, %zu left as fewer lines, %zu left and not read by the next start\n",
                live_damage_name(c.kind), c.game == 2 ? "双色球" : "福彩3D", damaged.size(), rewritten, named,
                left_told, left_silent, left_unread);
    RecordProperty("files", table);
    RecordProperty("exit_question", exit_question);
    RecordProperty("messages_at_exit", at_exit);
}

INSTANTIATE_TEST_SUITE_P(EveryFileARunWrites, DamagedWhileRunning,
                         ::testing::Values(live_case{0, live_damage::zero_filled}, live_case{0, live_damage::cut},
                                           live_case{0, live_damage::folder}, live_case{2, live_damage::zero_filled},
                                           live_case{2, live_damage::cut}, live_case{2, live_damage::folder}),
                         live_case_name);
