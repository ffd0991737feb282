#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>
#include <filesystem>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/write_probe.h"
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

// A save dialog's extension is added only to a name typed without one: "al2.ini"
// typed where the dialog offers *.3ini stays "al2.ini".
TEST(ProgramFolder, ANameTypedWithItsExtensionKeepsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"/u/al2", "/u/al2.3ini"},
        {"/u/al2.ini", "/u/al2.ini"},
        {"/u/al2.3ini", "/u/al2.3ini"},
        {"/u/list.txt.bak", "/u/list.txt.bak"},
        {"/u/a.b/al2", "/u/a.b/al2.3ini"},  // a folder's dot is not the file's
        {"/u/.hidden", "/u/.hidden.3ini"},  // a leading dot names no extension
        {"/u/al2.", "/u/al2.3ini"},         // nor does a trailing one
        {"al2", "al2.3ini"},
    };
    for (const auto& [typed, saved] : cases) EXPECT_EQ(name_with_extension(typed, "3ini"), saved) << typed;
}

// The folder a run hands files to other programs in (a print) is gone when
// the run ends; the folders of runs that were killed are swept at the next
// start, and those of programs still running are kept.
TEST_F(FileIo, TheRunsTemporaryFolderEndsWithTheRunAndEndedRunsAreSwept) {
    const std::string tmp = path("tmp");
    fs::create_directories(tmp);
    const char* was = std::getenv("TMPDIR");
    const std::optional<std::string> kept = was ? std::optional<std::string>(was) : std::nullopt;
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const std::string mine = run_temp_folder();
    EXPECT_EQ(mine, tmp + "/luvaro-" + std::to_string(::getpid()) + "/");
    write_file_atomic(mine + "temppadnote.txt", "391\r\n");
    // a process that has ended: a child that exited and was reaped
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = tmp + "/luvaro-" + std::to_string(child);
    const std::string running = tmp + "/luvaro-" + std::to_string(::getppid());
    const std::string other = tmp + "/luvaro-notes";
    fs::create_directories(ended + "/deeper");
    write_file_atomic(ended + "/deeper/temppadnote.txt", "1");
    fs::create_directories(running);
    fs::create_directories(other);
    EXPECT_EQ(sweep_ended_run_temp_folders(), 1);
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(mine + "temppadnote.txt"));
    remove_run_temp_folder();
    EXPECT_FALSE(fs::exists(mine));
    if (kept)
        ::setenv("TMPDIR", kept->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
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

TEST_F(FileIo, LeftoversOfAnInterruptedWriteAreRemovedAtEveryDepthAndNothingElse) {
    // the program folder is prog/; outside/ and kept/ are folders elsewhere
    write_bytes("prog/database/basedata0.rec", "keep");
    const std::vector<std::string> ours{"prog/database/basedata0.rec.luvaro-tmp-Ab3xZ9",
                                        "prog/save/datainfo.ini.luvaro-tmp-000000",
                                        "prog/cps.typ.luvaro-tmp-q1w2e3",
                                        "prog/save/tdsh/ddtj_fa.txt.luvaro-tmp-k2J9q0",
                                        "prog/save/deeper/y.luvaro-tmp-abcdef",
                                        "prog/a/b/c/d/e/z.luvaro-tmp-ZZZZZZ"};
    for (const std::string& f : ours) write_bytes(f, "half");
    const std::vector<std::string> kept{
        "prog/database/notes.luvaro-tmp-12345",        // five characters
        "prog/database/x.luvaro-tmp-ab_def",           // not six letters or digits
        "prog/save/tdsh/basedata0.rec.AbC123",         // a name of the user's own
        "prog/save/tdsh/notes.luvaro-tmp-abcdef.txt",  // the marker inside a longer name
        "prog/save/tdsh/.luvaro-tmp-abcdef",           // no name before the marker
        "prog/save/tdsh/x.luvaro-tmp-abcdefg"};        // seven characters
    for (const std::string& f : kept) write_bytes(f, "the user's");
    // a folder of that name, and a link of that name to a file of the user's
    fs::create_directories(path("prog/save/tdsh/dir.luvaro-tmp-abcdef"));
    fs::create_symlink(path("prog/database/basedata0.rec"), path("prog/save/tdsh/link.luvaro-tmp-abcdef"));
    // Folders that links lead to get saves through the links, but other
    // programs may be saving there now: only leftovers an hour old go.
    const auto two_hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
    write_bytes("outside/w.luvaro-tmp-abcdef", "written now");
    write_bytes("outside/deep/old.luvaro-tmp-abcdef", "old");
    fs::last_write_time(path("outside/deep/old.luvaro-tmp-abcdef"), two_hours_ago);
    fs::create_directory_symlink(path("outside"), path("prog/save/linked"));
    write_bytes("kept/predict.xml", "the user's store");
    write_bytes("kept/predict.xml.luvaro-tmp-a1b2c3", "old");
    fs::last_write_time(path("kept/predict.xml.luvaro-tmp-a1b2c3"), two_hours_ago);
    write_bytes("kept/sub/other.luvaro-tmp-a1b2c3", "below a file link's folder: not looked at");
    fs::last_write_time(path("kept/sub/other.luvaro-tmp-a1b2c3"), two_hours_ago);
    fs::create_symlink("../../../kept/predict.xml", path("prog/save/tdsh/predict.xml"));

    EXPECT_EQ(remove_leftover_temp_files(path("prog")), static_cast<int>(ours.size()) + 2);
    for (const std::string& f : ours) EXPECT_FALSE(fs::exists(path(f))) << f;
    for (const std::string& f : kept) EXPECT_EQ(read_bytes(f), "the user's") << f;
    EXPECT_EQ(read_bytes("prog/database/basedata0.rec"), "keep");
    EXPECT_TRUE(fs::is_directory(path("prog/save/tdsh/dir.luvaro-tmp-abcdef")));
    EXPECT_TRUE(fs::is_symlink(path("prog/save/tdsh/link.luvaro-tmp-abcdef")));
    EXPECT_EQ(read_bytes("outside/w.luvaro-tmp-abcdef"), "written now");
    EXPECT_FALSE(fs::exists(path("outside/deep/old.luvaro-tmp-abcdef")));
    EXPECT_FALSE(fs::exists(path("kept/predict.xml.luvaro-tmp-a1b2c3")));
    EXPECT_TRUE(fs::exists(path("kept/sub/other.luvaro-tmp-a1b2c3")));
    EXPECT_EQ(read_bytes("kept/predict.xml"), "the user's store");
    EXPECT_TRUE(fs::is_symlink(path("prog/save/tdsh/predict.xml")));
}

// In a folder other programs write into, a temporary file written lately may
// be a save that is still running.
TEST_F(FileIo, TheSweepOfASharedFolderTakesOnlyOldLeftoversAndGoesNoDeeper) {
    write_bytes("old.ini.luvaro-tmp-aaaaaa", "x");
    write_bytes("new.ini.luvaro-tmp-bbbbbb", "x");
    write_bytes("sub/old.ini.luvaro-tmp-cccccc", "x");
    const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(path("old.ini.luvaro-tmp-aaaaaa"), hour_ago);
    fs::last_write_time(path("sub/old.ini.luvaro-tmp-cccccc"), hour_ago);
    EXPECT_EQ(remove_stale_temp_files(home_, std::time(nullptr) - 3600), 1);
    EXPECT_FALSE(fs::exists(path("old.ini.luvaro-tmp-aaaaaa")));
    EXPECT_TRUE(fs::exists(path("new.ini.luvaro-tmp-bbbbbb")));
    EXPECT_TRUE(fs::exists(path("sub/old.ini.luvaro-tmp-cccccc")));
}

// A store kept elsewhere through a link: the save writes the file the link
// points to, through a temporary file beside it, and the link stays.
TEST_F(FileIo, AWriteThroughALinkWritesItsTargetAndKeepsTheLink) {
    struct row {
        const char* what;
        std::string link;                // where the program writes
        std::vector<std::pair<std::string, std::string>> links;  // link -> what it holds
        std::string target;              // the file that gets the bytes
    };
    const row rows[] = {
        {"absolute link", "save/a.ini", {{"save/a.ini", path("store/a.ini")}}, "store/a.ini"},
        {"relative link", "save/b.ini", {{"save/b.ini", "../store/b.ini"}}, "store/b.ini"},
        {"chain of links", "save/c.ini", {{"save/c.ini", "c1.ini"}, {"save/c1.ini", "../store/c2.ini"},
                                          {"store/c2.ini", "deep/c3.ini"}}, "store/deep/c3.ini"},
    };
    fs::create_directories(path("save"));
    fs::create_directories(path("store/deep"));
    for (const row& r : rows) {
        write_bytes(r.target, "old");
        for (const auto& [link, to] : r.links) fs::create_symlink(to, path(link));
        fs::permissions(path(r.target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        write_file_atomic(path(r.link), "new");
        for (const auto& [link, to] : r.links) {
            EXPECT_TRUE(fs::is_symlink(path(link))) << r.what << ": " << link;
            EXPECT_EQ(fs::read_symlink(path(link)).string(), to) << r.what;
        }
        EXPECT_EQ(read_bytes(r.target), "new") << r.what;
        EXPECT_EQ(read_file(path(r.link), 10), "new") << r.what;
        EXPECT_EQ(fs::status(path(r.target)).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read) << r.what;
    }
    // no temporary file stays, beside the link or the target
    for (const char* folder : {"save", "store", "store/deep"})
        for (const auto& e : fs::directory_iterator(path(folder)))
            EXPECT_EQ(e.path().filename().string().find(temp_file_marker), std::string::npos) << e.path();
}

TEST_F(FileIo, ALinkToNothingMakesItsFileOnlyInAFolderThatIsThere) {
    fs::create_directories(path("save"));
    fs::create_directories(path("store"));
    fs::create_symlink("../store/new.ini", path("save/new.ini"));
    write_file_atomic(path("save/new.ini"), "made");
    EXPECT_TRUE(fs::is_symlink(path("save/new.ini")));
    EXPECT_EQ(read_bytes("store/new.ini"), "made");

    fs::create_symlink("../gone/x.ini", path("save/x.ini"));
    try {
        write_file_atomic(path("save/x.ini"), "x");
        ADD_FAILURE() << "written into a folder that is not there";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find(path("save/x.ini")), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_symlink(path("save/x.ini")));
    EXPECT_FALSE(fs::exists(path("gone")));

    // a loop of links is refused and left as it is
    fs::create_symlink("loop2", path("save/loop1"));
    fs::create_symlink("loop1", path("save/loop2"));
    // told in the same words whether it was read or written: one fault, told once
    std::string read_reason, write_reason;
    try {
        (void)read_file(path("save/loop1"), 10);
    } catch (const io_error& e) {
        read_reason = e.what();
    }
    try {
        write_file_atomic(path("save/loop1"), "x");
    } catch (const io_error& e) {
        write_reason = e.what();
    }
    const auto reason = [](const std::string& told) { return told.substr(told.rfind("：") + std::string("：").size()); };
    ASSERT_FALSE(read_reason.empty());
    ASSERT_FALSE(write_reason.empty());
    EXPECT_EQ(reason(read_reason), "符号链接成环或层数过多") << read_reason;
    EXPECT_EQ(reason(write_reason), "符号链接成环或层数过多") << write_reason;
    EXPECT_NE(write_reason.find("保存"), std::string::npos) << write_reason;
    EXPECT_TRUE(fs::is_symlink(path("save/loop1")));
    EXPECT_TRUE(fs::is_symlink(path("save/loop2")));
}

TEST_F(FileIo, ALinkToAFifoOrAFolderIsRefusedAndLeftAsItIs) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    for (const char* target : {"fifo", "folder"}) {
        const std::string link = path(std::string("link-") + target);
        fs::create_symlink(target, link);
        EXPECT_THROW(write_file_atomic(link, "x"), io_error) << target;
        EXPECT_TRUE(fs::is_symlink(link)) << target;
    }
    struct stat st {};
    ASSERT_EQ(::stat(path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_empty(path("folder")));
    EXPECT_EQ(entries_in_home(), 4u);
}

TEST_F(FileIo, TheTemporaryFileOfAWriteIsOneThatTheSweepRecognises) {
    // A write that dies between its temporary file and the rename leaves a
    // file of this shape; its name must be one the next start removes.
    const std::string name = std::string("basedata0.rec") + temp_file_marker + "k2J9q0";
    write_bytes(name, "half");
    EXPECT_EQ(remove_leftover_temp_files(home_), 1);
}

// A FIFO or a folder in a store's place is there: a loader reads it (and is
// refused, naming it) rather than writing defaults over it.
TEST_F(FileIo, AnythingInAFilesPlaceExistsAndALinkToNothingDoesNot) {
    write_bytes("file", "x");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    fs::create_symlink("file", path("link"));
    fs::create_symlink("gone", path("dangling"));
    // a loop of links is something that cannot be read, not a missing file
    fs::create_symlink(path("loop"), path("loop"));
    // a link into a folder that is gone stands for a store kept elsewhere
    fs::create_symlink(path("unmounted/store.ini"), path("elsewhere"));
    for (const char* there : {"file", "fifo", "folder", "link", "loop", "elsewhere"})
        EXPECT_TRUE(file_exists(path(there))) << there;
    for (const char* gone : {"dangling", "missing"}) EXPECT_FALSE(file_exists(path(gone))) << gone;
}

// A store linked into a folder that is gone is read as such: the reason is
// the link's, in the words its save would use, and nothing is made.
TEST_F(FileIo, AReadThroughALinkIntoAGoneFolderSaysSo) {
    fs::create_symlink(path("unmounted/deeper/store.ini"), path("store.ini"));
    fs::create_symlink("nothing.ini", path("dangling.ini"));
    try {
        (void)read_file(path("store.ini"), 100);
        ADD_FAILURE() << "read";
    } catch (const io_error& e) {
        EXPECT_EQ(std::string(e.what()), "无法读取文件 " + path("store.ini") + "（链接到 " +
                                             path("unmounted/deeper/store.ini") + "）：链接指向的文件夹不存在");
    }
    EXPECT_EQ(link_into_missing_folder(path("store.ini")), path("unmounted/deeper/store.ini"));
    // a link to nothing in a folder that is there, a file, a loop: not such a link
    fs::create_symlink(path("loop"), path("loop"));
    write_bytes("file", "x");
    for (const char* other : {"dangling.ini", "file", "loop", "missing"})
        EXPECT_EQ(link_into_missing_folder(path(other)), std::nullopt) << other;
    EXPECT_FALSE(fs::exists(path("unmounted")));
}

TEST_F(FileIo, BytesAFileHoldsAlreadyAreNotWrittenAgain) {
    write_file_atomic(path("store"), "the same bytes");
    struct stat before {};
    ASSERT_EQ(::stat(path("store").c_str(), &before), 0);
    // no new file can be made (a full disk): the unchanged store needs none
    set_new_file_fault([](const std::string&) { return ENOSPC; });
    EXPECT_NO_THROW(write_file_atomic(path("store"), "the same bytes"));
    struct stat after {};
    ASSERT_EQ(::stat(path("store").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // a change of one byte, or of the length only, needs the write, and the
    // failure leaves the file as it was
    for (const char* changed : {"the same bytez", "the same bytes!", "the same byte"}) {
        try {
            write_file_atomic(path("store"), changed);
            ADD_FAILURE() << changed;
        } catch (const io_error& e) {
            EXPECT_NE(std::string(e.what()).find(path("store")), std::string::npos) << e.what();
        }
        EXPECT_EQ(read_bytes("store"), "the same bytes");
    }
    set_new_file_fault({});
    write_file_atomic(path("store"), "the same byte");
    EXPECT_EQ(read_bytes("store"), "the same byte");
    EXPECT_EQ(entries_in_home(), 1u);
}

TEST_F(FileIo, AFolderThatTakesNoNewFileIsFoundByTryingOne) {
    fs::create_directories(path("open"));
    fs::create_directories(path("closed"));
    EXPECT_EQ(folder_refuses_files(path("open")), std::nullopt);
    EXPECT_EQ(folder_refuses_files(path("not_there")), std::nullopt);  // made when first written
    if (::geteuid() != 0) {
        fs::permissions(path("closed"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_NE(folder_refuses_files(path("closed")), std::nullopt);
        fs::permissions(path("closed"), fs::perms::owner_all);
    }
    set_new_file_fault([this](const std::string& folder) { return folder == path("closed") ? EACCES : 0; });
    const std::optional<std::string> why = folder_refuses_files(path("closed"));
    set_new_file_fault({});
    ASSERT_NE(why, std::nullopt);
    EXPECT_FALSE(why->empty());
    // the probe leaves nothing behind
    EXPECT_TRUE(fs::is_empty(path("open")));
    EXPECT_TRUE(fs::is_empty(path("closed")));
}
