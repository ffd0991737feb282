// The reasons of failed file operations read in Chinese, not in the C
// library's English.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/system_error_text.h"
#include "support/test_support.h"

using namespace luvaro;

// Unknown codes fall back to a text with the number, as 9999 does, so a reason is never empty
// here.
TEST(SystemErrorText, TheUsualReasonsAreChineseAndAnUnusualOneIsNumbered) {
    struct row {
        int err;
        const char* text;
    };
    for (const row& r : {row{ENOENT, "文件或文件夹不存在"}, row{EACCES, "没有访问权限"}, row{EPERM, "没有访问权限"},
                         row{ENOSPC, "磁盘空间不足"}, row{EROFS, "磁盘只读"}, row{EISDIR, "这是一个文件夹"},
                         row{EIO, "磁盘读写出错"}, row{9999, "系统错误 9999"}})
        EXPECT_EQ(system_error_text(r.err), r.text) << r.err;
    // This code is in the generic category and the next in the system category; both must lead to
    // the same texts as the bare errno values.
    EXPECT_EQ(system_error_text(std::make_error_code(std::errc::no_such_file_or_directory)), "文件或文件夹不存在");
    EXPECT_EQ(system_error_text(std::error_code(ENOSPC, std::system_category())), "磁盘空间不足");
}

class SystemErrorFile : public test::program_folder_test {};

TEST_F(SystemErrorFile, AFailedWriteOrReadSaysWhyInChinese) {
    const std::string target = path("no/such/folder/a.txt");
    try {
        // The parent folders do not exist and the write must not create them. The whole message is
        // compared, path and reason included.
        write_file_atomic(target, "x");
        ADD_FAILURE() << "the write went through";
    } catch (const io_error& e) {
        EXPECT_EQ(std::string(e.what()), "无法写入文件 " + target + "：文件或文件夹不存在");
    }
    const std::string missing = path("missing.txt");
    try {
        (void)read_file(missing, 10);
        ADD_FAILURE() << "the read went through";
    } catch (const io_error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(missing), std::string::npos) << text;
        // "No such" begins the C library's English text for a missing file, so finding it would
        // mean that text had leaked through.
        EXPECT_EQ(text.find("No such"), std::string::npos) << text;
    }
}
