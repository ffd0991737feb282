/*
 * Checks how a file whose load failed is kept from being overwritten. refuse_file_on_error runs a
 * loader and marks the path when it throws; write_file_atomic then refuses that path until a later
 * load succeeds or the platform state is reset. The last test checks the message shown for such a
 * file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/platform_globals.h"
#include "platform/refused_files.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// The marks outlive a single test, so they are cleared on both sides of each one, inside the
// lifetime of the base fixture's set-up.
class RefusedFiles : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_platform_globals();
    }
    void TearDown() override {
        reset_platform_globals();
        program_folder_test::TearDown();
    }
};

}  // namespace

TEST_F(RefusedFiles, AFailedLoadMarksTheFileAndNoWriteOfTheRunReplacesIt) {
    write_bytes("save/store.txt", "what the user had");
    const auto failing = [] { throw convert_error("坏"); };
    // The loader's own exception must still reach the caller after the mark is set.
    EXPECT_THROW(refuse_file_on_error(path("save/store.txt"), failing), convert_error);
    EXPECT_TRUE(file_refused(path("save/store.txt")));
    // However the path is spelt.
    EXPECT_TRUE(file_refused(path("save/../save/./store.txt")));
    // The refusal must name the file and leave its bytes as they were.
    try {
        write_file_atomic(path("save/store.txt"), "memory");
        ADD_FAILURE() << "written";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find(path("save/store.txt")), std::string::npos) << e.what();
    }
    EXPECT_EQ(read_bytes("save/store.txt"), "what the user had");
    // Another file of the folder is written as usual.
    write_file_atomic(path("save/other.txt"), "x");
    EXPECT_EQ(read_bytes("save/other.txt"), "x");

    // A load that reads it whole lifts the mark.
    refuse_file_on_error(path("save/store.txt"), [] {});
    // Lifting the mark matters as much as setting it, or a repaired file could not be saved for
    // the rest of the run.
    EXPECT_FALSE(file_refused(path("save/store.txt")));
    write_file_atomic(path("save/store.txt"), "memory");
    EXPECT_EQ(read_bytes("save/store.txt"), "memory");
}

TEST_F(RefusedFiles, AMissingFileHoldsNoWorkAndIsNotMarked) {
    // The loader's error still passes through, but a file that does not exist yet must stay
    // writable.
    EXPECT_THROW(refuse_file_on_error(path("save/none.txt"), [] { throw io_error("无法创建"); }), io_error);
    EXPECT_FALSE(file_refused(path("save/none.txt")));
}

TEST_F(RefusedFiles, TheMarksAreForgottenWithThePlatformState) {
    mark_file_refused(path("a"), true);
    reset_platform_globals();
    EXPECT_FALSE(file_refused(path("a")));
}

// A file that was read and did not make sense is damaged; one that could not
// be read at all is only not loaded, the reason saying what it is.
TEST_F(RefusedFiles, OnlyAFileThatWasReadIsToldAsDamaged) {
    namespace fs = std::filesystem;
    // Only this one can be read. The others are a pipe, a link to itself and a link into a folder
    // that does not exist. The pipe has no writer, so a plain blocking open for reading would hang
    // the test.
    write_bytes("read.ini", "\x01\x02");
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    fs::create_symlink(path("loop.ini"), path("loop.ini"));
    fs::create_symlink(path("gone/x.ini"), path("gone.ini"));
    const struct {
        const char* name;
        const char* opening;
    } cases[] = {{"read.ini", " 已损坏，未能载入：\n"},
                 {"fifo.ini", " 未能载入：\n"},
                 {"loop.ini", " 未能载入：\n"},
                 {"gone.ini", " 未能载入：\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(refused_file_text(path(c.name), "原因"),
                  "文件 " + path(c.name) + c.opening + "原因\n该文件保持原样，本次运行不会覆盖它。")
            << c.name;
}
