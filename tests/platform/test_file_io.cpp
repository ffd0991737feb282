#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "support/test_support.h"

using namespace luvaro;
namespace fs = std::filesystem;

class FileIo : public test::program_folder_test {
protected:
    std::size_t entries_in_home() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(home_)) ++n;
        return n;
    }
};

TEST_F(FileIo, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    write_file_atomic(path("a.txt"), "first, longer content");
    write_file_atomic(path("a.txt"), "second");
    EXPECT_EQ(read_file(path("a.txt")), "second");
    EXPECT_EQ(entries_in_home(), 1u);
}

TEST_F(FileIo, FailedWriteRaisesAndCleansUp) {
    fs::create_directory(path("taken"));  // renaming a file over a folder fails
    EXPECT_THROW(write_file_atomic(path("taken"), "x"), io_error);
    EXPECT_TRUE(fs::is_directory(path("taken")));
    EXPECT_EQ(entries_in_home(), 1u);
    EXPECT_THROW(write_file_atomic(path("no/such/folder/a.txt"), "x"), io_error);
}

TEST_F(FileIo, ReadingAMissingFileRaises) { EXPECT_THROW(read_file(path("missing")), io_error); }

TEST_F(FileIo, ProgramFolderFollowsLuvaroHomeAndMapsBackslashes) {
    EXPECT_EQ(locate_program_folder(), home_);
    EXPECT_EQ(native_path("/opt/luvaro/", "database\\basedata0.rec"), "/opt/luvaro/database/basedata0.rec");
    EXPECT_EQ(native_path("/opt/luvaro", "save\\tdsh\\hmsh1.txt"), "/opt/luvaro/save/tdsh/hmsh1.txt");
}

TEST(ProgramFolder, WithoutLuvaroHomeItIsTheExecutablesFolder) {
    ::unsetenv("LUVARO_HOME");
    const std::string expected = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(locate_program_folder(), expected);
}
