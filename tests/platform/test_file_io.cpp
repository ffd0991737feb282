#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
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
    EXPECT_EQ(read_file(path("a.txt"), 100), "second");
    EXPECT_EQ(entries_in_home(), 1u);
}

TEST_F(FileIo, FailedWriteRaisesAndCleansUp) {
    fs::create_directory(path("taken"));  // renaming a file over a folder fails
    EXPECT_THROW(write_file_atomic(path("taken"), "x"), io_error);
    EXPECT_TRUE(fs::is_directory(path("taken")));
    EXPECT_EQ(entries_in_home(), 1u);
    EXPECT_THROW(write_file_atomic(path("no/such/folder/a.txt"), "x"), io_error);
}

TEST_F(FileIo, ReadingAMissingFileRaises) { EXPECT_THROW(read_file(path("missing"), 10), io_error); }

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

// What is not a regular file is refused before a byte is read: a device
// would give bytes forever, a FIFO would wait for a writer.
TEST_F(FileIo, TheBoundedReadRefusesWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    for (const std::string& p : {std::string("/dev/zero"), path("fifo"), path("folder")}) {
        SCOPED_TRACE(p);
        EXPECT_THROW(read_file(p, 1 << 20), io_error);
        EXPECT_THROW(read_file_at_most(p, 1 << 20), io_error);
        EXPECT_THROW(read_lines(p, 1 << 20, 10, 100, [](std::string_view) { return true; }), io_error);
    }
}

// A sparse file far over the limit is refused from its size alone: nothing
// of it is read, so the refusal is immediate and allocates nothing.
TEST_F(FileIo, AHugeSparseFileIsRefusedFromItsSize) {
    {
        std::FILE* f = std::fopen(path("huge").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(f), std::int64_t{3} << 30), 0);
        std::fclose(f);
    }
    try {
        read_file(path("huge"), 16 << 20);
        ADD_FAILURE() << "a 3 GiB file was read";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("huge"), std::string::npos) << e.what();
    }
    EXPECT_EQ(read_file_at_most(path("huge"), 16 << 20), std::nullopt);
    EXPECT_THROW(read_lines(path("huge"), 16 << 20, 10, 100, [](std::string_view) { return true; }), io_error);
}

TEST_F(FileIo, ReadLinesSplitsLfAndCrlfAndStopsAtItsLineLimit) {
    write_file_atomic(path("t.txt"), "one\r\ntwo\n\nfour");
    std::vector<std::string> got;
    auto keep = [&](std::string_view l) {
        got.emplace_back(l);
        return true;
    };
    EXPECT_TRUE(read_lines(path("t.txt"), 100, 10, 10, keep));
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "", "four"}));
    got.clear();
    EXPECT_FALSE(read_lines(path("t.txt"), 100, 2, 10, keep));  // more lines than allowed
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two"}));
    got.clear();
    EXPECT_TRUE(read_lines(path("t.txt"), 100, 10, 10, [&](std::string_view l) {
        got.emplace_back(l);
        return got.size() < 2;  // the reader has what it wants
    }));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_THROW(read_lines(path("t.txt"), 100, 10, 3, keep), io_error);  // "four" is too long
    EXPECT_THROW(read_lines(path("t.txt"), 10, 10, 10, keep), io_error);  // 14 bytes over a limit of 10
}

// A line with no end is cut off at its limit while it is read, not after.
TEST_F(FileIo, ReadLinesStopsALongLineWhileReadingIt) {
    write_file_atomic(path("long.txt"), std::string(300000, 'x'));
    try {
        read_lines(path("long.txt"), 1 << 20, 10, 1000, [](std::string_view) { return true; });
        ADD_FAILURE() << "a 300,000-byte line was taken";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("第 1 行"), std::string::npos) << e.what();
    }
}

// A save must not put a regular file in place of a device or a FIFO.
TEST_F(FileIo, AnAtomicWriteRefusesATargetThatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_THROW(write_file_atomic(path("fifo"), "x"), io_error);
    struct stat st {};
    ASSERT_EQ(::stat(path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries_in_home(), 1u);
}

TEST(LoadMemory, ExhaustionBecomesTheProgramsErrorNamingTheFile) {
    try {
        guard_load_memory("save/x.xml", []() -> int { throw std::bad_alloc(); });
        ADD_FAILURE();
    } catch (const error& e) {
        EXPECT_NE(std::string(e.what()).find("save/x.xml"), std::string::npos);
    }
    EXPECT_EQ(guard_load_memory("f", [] { return 7; }), 7);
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
