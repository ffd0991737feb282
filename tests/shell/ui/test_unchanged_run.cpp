// A run in which the player changes nothing writes nothing: start, every
// module window opened on each shipped game (福彩3D → 体彩排列三 → 双色球 →
// 福彩3D), the draw notice asking once on each, the exit. Every
// file of the program folder is then as it was (bytes, inode, time of the last
// change) but those written at every exit by design, each listed with its
// reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/folder_lock.h"
#include "walked_run.h"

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

class UnchangedRun : public test::walked_run_test {};

}  // namespace

TEST_F(UnchangedRun, LeavesEveryFileOfTheProgramFolderAsItWas) {
    shipped_after_a_first_run();
    install_program_files();
    QApplication::setPalette(plain_);
    // A first walk: the stores a window writes with its defaults when it
    // first opens on a folder without them are there before the run tested.
    walked_run();
    new_run();
    const auto before = folder_states(home_);

    const test::walked_run_result run = walked_run(true);
    EXPECT_TRUE(run.started) << run.raised;
    EXPECT_EQ(run.raised, "");
    EXPECT_GT(run.places_3d, 50);
    EXPECT_GT(run.places_pl3, 50);
    EXPECT_GT(run.places_ssq, 50);

    const auto after = folder_states(home_);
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

    // the files such a run reads: the damaged-store table takes them all (WalkedStores)
    std::string listed;
    for (const std::string& name : run.read) listed += name + "\n";
    RecordProperty("files_read", listed);
    std::printf("files read by the run (%zu):\n%s", run.read.size(), listed.c_str());
    for (const auto& [stage, names] : run.read_by_stage) {
        std::string of_stage;
        for (const std::string& name : names) of_stage += " " + name;
        std::printf("read while %s (%zu):%s\n", stage.c_str(), names.size(), of_stage.c_str());
    }
}
