#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "support/test_support.h"

using namespace luvaro;
namespace fs = std::filesystem;

class FolderLock : public test::program_folder_test {};

// flock belongs to the open file, so two holders in one process contend just
// as two programs on one folder do.
TEST_F(FolderLock, TheSecondHolderOfAFolderFindsItInUseUntilTheFirstLetsGo) {
    folder_lock first;
    folder_lock second;
    EXPECT_EQ(first.acquire(home_), folder_access::writable);
    EXPECT_TRUE(first.held());
    EXPECT_EQ(second.acquire(home_), folder_access::in_use);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(home_), folder_access::writable);
    EXPECT_TRUE(fs::exists(path(folder_lock_file)));
}

// Another program may remove luvaro.lock, or put a new file at its path,
// while the first program runs: the folder stays taken.
TEST_F(FolderLock, ARemovedOrReplacedLockFileLetsNoSecondHolderIn) {
    folder_lock first;
    ASSERT_EQ(first.acquire(home_), folder_access::writable);
    fs::remove(path(folder_lock_file));
    folder_lock second;
    EXPECT_EQ(second.acquire(home_), folder_access::in_use);
    EXPECT_FALSE(second.held());
    write_bytes(folder_lock_file, "another program's file");
    EXPECT_EQ(second.acquire(home_), folder_access::in_use);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(home_), folder_access::writable);
}

TEST_F(FolderLock, AFolderThatCannotBeWrittenIsReportedSo) {
    folder_lock lock;
    EXPECT_EQ(lock.acquire(path("no/such/folder")), folder_access::not_writable);
    if (::geteuid() != 0) {
        fs::create_directories(path("closed"));
        fs::permissions(path("closed"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(lock.acquire(path("closed")), folder_access::not_writable);
    }
}

TEST_F(FolderLock, AReadOnlyRunRefusesWritesBelowItsFolderOnly) {
    fs::create_directories(path("program/database"));
    fs::create_directories(path("elsewhere"));
    set_read_only(path("program"), "程序文件夹正被另一个 Luvaro 使用，本次以只读方式运行，不能保存。");
    try {
        write_file_atomic(path("program/database/basedata0.rec"), "x");
        ADD_FAILURE() << "written in a read-only run";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("只读"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(path("program/database/basedata0.rec")));
    write_file_atomic(path("elsewhere/export.txt"), "x");  // an export the user chose
    EXPECT_TRUE(fs::exists(path("elsewhere/export.txt")));
    write_file_atomic(path("program-other.txt"), "x");  // a name that only starts like the folder
    clear_read_only();
    write_file_atomic(path("program/database/basedata0.rec"), "x");
    EXPECT_TRUE(fs::exists(path("program/database/basedata0.rec")));
}
