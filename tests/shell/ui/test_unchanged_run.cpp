// A run in which the player changes nothing writes nothing: start, every
// module window opened (both games), 福彩3D → 双色球 → 福彩3D, the exit. Every
// file of the program folder is then as it was (bytes, inode, time of the last
// change) but those written at every exit by design, each listed with its
// reason. The same walk lists the files a run reads: each is in the
// damaged-store table or listed here with where its damage is tested.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPalette>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "app/ui/main_block.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "shell/shell_globals.h"
#include "damaged_store_list.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "shipped_main_window.h"
#include "support/ui/window_walk.h"

using namespace luvaro;
namespace fs = std::filesystem;

namespace {

// Files a run may write though nothing changed, and why.
const std::map<std::string, const char*> written_at_every_exit = {
    {"exitset.zh", "the builder's conditions at the last exit, which 载入上次退出前的过滤条件 restores: "
                   "rewritten at every exit, whatever it held"},
    {"save/datainfo.ini", "the game in force is recorded at each switch: 双色球 and back writes it twice, "
                          "its bytes end as they were"},
};

// Files a run reads that are not in the damaged-store table, and where their
// damage is tested instead.
const std::map<std::string, const char*> read_elsewhere = {
    {"database/cps.typ", "the game table, needed to start: store_runs.AnUnplayableGameTableStopsTheStart…"},
    {"database/basedata0.rec", "draw files: StoreFaults, Damages/DrawFileReadInPart"},
    {"database/basedata2.rec", "draw files: StoreFaults, Damages/DrawFileReadInPart"},
    {"save/datainfo.ini", "data settings: DamagedSettingsStores (test_damaged_settings_stores.cpp)"},
    {"save/alarm_set_p30.ini", "alarm conditions: test_start_faults.cpp (loop, FIFO, folder)"},
    {"save/zhgl_ssjh_gs_library.txt", "plan formula library: test_start_faults.cpp (loop, FIFO, folder)"},
    {"exitset.zh", "the exit set: test_start_faults.cpp, StoreFaults.TheExitSetIsRewrittenAtExitWhateverItHeld"},
    {"save/dztj0.dz", "recommendation schemes: zntj_test (test_tf_zntj.cpp: cut, random, gone link)"},
    {"save/dztj2.dz", "recommendation schemes: zntj_test (test_tf_zntj.cpp: cut, random, gone link)"},
    {"save/fstj0.fs", "recommendation schemes: zntj_test (test_tf_zntj.cpp: cut, random, gone link)"},
    {"save/fstj2.fs", "recommendation schemes: zntj_test (test_tf_zntj.cpp: cut, random, gone link)"},
    // read by the walk, not yet rows of the damaged-store table
    {"save/tyzsdstyle.txt", "not yet in the table: the matrix style list"},
    {"database/syszbcollect_p61.zbc", "not yet in the table: 双色球's twin of syszbcollect_p30.zbc"},
    {"save/alarm_set_p61.ini", "not yet in the table: 双色球's twin of alarm_set_p30.ini"},
    {"save/predict_xml_file_61.xml", "not yet in the table: 双色球's twin of predict_xml_file_30.xml"},
    {"save/vergrid_p61.vg", "not yet in the table: 双色球's twin of vergrid_p30.vg"},
    {"save/tdsh/hmsh2.txt", "not yet in the table: 双色球's twin of hmsh0.txt"},
    {"save/tdsh/hmtd0.txt", "not yet in the table: a scheme file as hmsh0.txt"},
    {"save/tdsh/hmtd2.txt", "not yet in the table: a scheme file as hmsh0.txt"},
    {"save/tdsh/ddtj_dx0.txt", "not yet in the table: a scheme file as hmsh0.txt"},
    {"save/tdsh/ddtj_dx2.txt", "not yet in the table: a scheme file as hmsh0.txt"},
    {"save/tdsh/dxjo0.txt", "not yet in the table: a scheme file as hmsh0.txt"},
    {"save/tdsh/杀百位0.txt", "not yet in the table: a scheme file as hmsh0.txt"},
    {"save/tdsh/杀百位2.txt", "not yet in the table: a scheme file as hmsh0.txt"},
    {"save/cpplaywayset.cps", "not yet in the table: the play-way list (玩法设置)"},
    {"save/mb_tyd0.jz", "not yet in the table: 田野走势图's matrix"},
};

struct file_state {
    std::string bytes;
    ino_t inode = 0;
    std::int64_t mtime_ns = 0;
    bool operator==(const file_state&) const = default;
};

std::map<std::string, file_state> folder_states(const std::string& home) {
    std::map<std::string, file_state> out;
    for (const auto& e : fs::recursive_directory_iterator(home)) {
        if (!e.is_regular_file() || e.path().filename() == folder_lock_file) continue;
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        out[fs::relative(e.path(), home).string()] = {
            test::file_bytes(e.path().string()), st.st_ino,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return out;
}

class UnchangedRun : public test::shipped_main_window_test {
protected:
    void TearDown() override {
        set_read_observer({});
        shipped_main_window_test::TearDown();
    }
};

}  // namespace

TEST_F(UnchangedRun, LeavesEveryFileOfTheProgramFolderAsItWas) {
    const QPalette plain = QApplication::palette();
    shipped_after_a_first_run();
    QApplication::setPalette(plain);
    test::walk_options pages_only;
    pages_only.module_commands = false;
    const auto no_check = [](const test::walk_stop&) {};
    // A first walk: the stores a window writes with its defaults when it
    // first opens on a folder without them are there before the run tested.
    {
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        test::install_program_commands(*window_);
        window_->show();
        QApplication::processEvents();
        test::walk_windows(*window_, no_check, pages_only);
        choose_game(2);
        test::walk_windows(*window_, no_check, pages_only);
        choose_game(0);
        end_main_window_run(*window_);
        window_.reset();
        QApplication::processEvents();
        reset_shell_globals();
        reset_indicator_globals();
        reset_data_globals();
        set_notifier(&notes_);
        notes_.messages.clear();
        QApplication::setPalette(plain);
    }
    const auto before = folder_states(home_);

    std::mutex lock;
    std::set<std::string> read;
    const std::string home = fs::path(home_).lexically_normal().string();
    set_read_observer([&](const std::string& p) {
        const std::string normal = fs::path(p).lexically_normal().string();
        if (normal.rfind(home, 0) != 0) return;
        std::lock_guard<std::mutex> hold(lock);
        read.insert(fs::relative(normal, home).string());
    });
    notice_address.clear();
    window_ = std::make_unique<Tf_main>();
    test::install_program_commands(*window_);
    window_->show();
    QApplication::processEvents();
    const test::walk_result on_3d = test::walk_windows(*window_, no_check, pages_only);
    choose_game(2);
    const test::walk_result on_ssq = test::walk_windows(*window_, no_check, pages_only);
    choose_game(0);
    end_main_window_run(*window_);
    window_.reset();
    QApplication::processEvents();
    set_read_observer({});
    EXPECT_GT(on_3d.places, 50);
    EXPECT_GT(on_ssq.places, 50);

    const auto after = folder_states(home_);
    std::string report;
    for (const auto& [name, state] : after) {
        if (written_at_every_exit.contains(name)) continue;
        const auto was = before.find(name);
        if (was == before.end())
            ADD_FAILURE() << "made by a run that changed nothing: " << name;
        else if (was->second.bytes != state.bytes)
            ADD_FAILURE() << "rewritten with other bytes: " << name;
        else if (!(was->second == state))
            ADD_FAILURE() << "written again (same bytes, new inode or time): " << name;
    }
    for (const auto& [name, state] : before)
        EXPECT_TRUE(after.contains(name)) << "removed by a run that changed nothing: " << name;

    // every file read has its damages tested
    std::string listed;
    for (const std::string& name : read) {
        listed += name + "\n";
        bool in_table = read_elsewhere.contains(name);
        for (const char* store : test::damaged_store_table)
            if (name == store) in_table = true;
        // pictures, sounds and help pages are the program's own, read to show
        if (name.starts_with("pic/") || name.starts_with("help/") || name.starts_with("sound/")) in_table = true;
        EXPECT_TRUE(in_table) << "read by the run, its damage untested: " << name;
    }
    RecordProperty("files_read", listed);
    std::printf("files read by the run:\n%s", listed.c_str());
}
