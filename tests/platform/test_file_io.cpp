#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A bounded read gives a file of up to the limit whole (also one longer than
// the read buffer), and nothing for a longer one.
TEST_F(FileIo, ABoundedReadRefusesAFileOverItsLimit) {
    const std::string big(70000, 'x');
    write_file_atomic(path("big"), big);
    EXPECT_EQ(read_file_at_most(path("big"), 70000), big);
    EXPECT_EQ(read_file_at_most(path("big"), 69999), std::nullopt);
    EXPECT_EQ(read_file_at_most(path("big"), 0), std::nullopt);
    write_file_atomic(path("empty"), "");
    EXPECT_EQ(read_file_at_most(path("empty"), 0), std::string());
    EXPECT_THROW(read_file_at_most(path("missing"), 10), io_error);
}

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

TEST_F(FileIo, ANewFileGetsWhatTheUmaskAllowsAndAReplacedFileKeepsItsMode) {
    struct {
        mode_t umask;
        fs::perms expected;
    } cases[] = {
        {077, fs::perms::owner_read | fs::perms::owner_write},
        {002, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                  fs::perms::others_read},
        {022, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
    };
    const mode_t before = ::umask(022);
    int k = 0;
    for (const auto& c : cases) {
        ::umask(c.umask);
        const std::string file = path("new" + std::to_string(k++));
        write_file_atomic(file, "x");
        EXPECT_EQ(fs::status(file).permissions(), c.expected) << std::oct << c.umask;
    }
    ::umask(077);
    fs::permissions(path("new1"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write_file_atomic(path("new1"), "y");
    EXPECT_EQ(fs::status(path("new1")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ::umask(before);
}

TEST_F(FileIo, LeftoversOfAnInterruptedWriteAreRemovedAndNothingElse) {
    write_bytes("database/basedata0.rec", "keep");
    write_bytes("database/basedata0.rec.luvaro-tmp-Ab3xZ9", "half");
    write_bytes("save/datainfo.ini.luvaro-tmp-000000", "half");
    write_bytes("cps.typ.luvaro-tmp-q1w2e3", "half");
    write_bytes("database/notes.luvaro-tmp-12345", "five characters: not ours");
    write_bytes("database/x.luvaro-tmp-ab_def", "not six letters or digits");
    write_bytes("database/basedata0.rec.AbC123", "a name of the user's own");
    write_bytes("save/deeper/y.luvaro-tmp-abcdef", "two folders down: not looked at");
    EXPECT_EQ(remove_leftover_temp_files(home_), 3);
    EXPECT_FALSE(fs::exists(path("database/basedata0.rec.luvaro-tmp-Ab3xZ9")));
    EXPECT_FALSE(fs::exists(path("save/datainfo.ini.luvaro-tmp-000000")));
    EXPECT_FALSE(fs::exists(path("cps.typ.luvaro-tmp-q1w2e3")));
    for (const char* kept : {"database/basedata0.rec", "database/notes.luvaro-tmp-12345", "database/x.luvaro-tmp-ab_def",
                             "database/basedata0.rec.AbC123", "save/deeper/y.luvaro-tmp-abcdef"})
        EXPECT_TRUE(fs::exists(path(kept))) << kept;
}

TEST_F(FileIo, TheTemporaryFileOfAWriteIsOneThatTheSweepRecognises) {
    // A write that dies between its temporary file and the rename leaves a
    // file of this shape; its name must be one the next start removes.
    const std::string name = std::string("basedata0.rec") + temp_file_marker + "k2J9q0";
    write_bytes(name, "half");
    EXPECT_EQ(remove_leftover_temp_files(home_), 1);
}
