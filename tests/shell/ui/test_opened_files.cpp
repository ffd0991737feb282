// The walks list the files a run read from what the whole process opened:
// the program's bounded read, a C stream, a C++ stream, Qt's files and the
// results library's own copy of the file layer alike.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QFile>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "opened_files.h"
#include "platform/file_io.h"
#include "shell/drawsync_worker.h"
#include "support/test_support.h"

using namespace luvaro;
namespace fs = std::filesystem;

class OpenedFiles : public test::program_folder_test {
protected:
    void TearDown() override {
        test::watch_opened_files({});
        program_folder_test::TearDown();
    }
};

TEST_F(OpenedFiles, EveryWayOfReadingAFileIsSeenAndWritingIsNot) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) write_bytes(name, "x");
    std::mutex lock;
    std::set<std::string> seen;
    test::watch_opened_files([&](const std::string& p) {
        std::lock_guard<std::mutex> hold(lock);
        seen.insert(fs::path(p).lexically_normal().string());
    });
    (void)read_file(path("a.txt"), 10);
    if (FILE* f = std::fopen(path("b.txt").c_str(), "rb")) std::fclose(f);
    { std::ifstream in(path("c.txt")); }
    {
        QFile q(QString::fromStdString(path("d.txt")));
        ASSERT_TRUE(q.open(QIODevice::ReadOnly));
    }
    write_file_atomic(path("written.txt"), "y");
    test::watch_opened_files({});
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        EXPECT_TRUE(seen.contains(fs::path(path(name)).lexically_normal().string())) << name;
    for (const std::string& s : seen) EXPECT_EQ(s.find("written.txt"), std::string::npos) << s;
}

#ifdef LUVARO_DRAWSYNC_LIBRARY
// The results library reads drawsync.ini beside it with its own copy of the
// bounded read: the program's read observer never hears of it, the watch does.
TEST_F(OpenedFiles, TheResultsLibrarysOwnReadsAreSeen) {
    fs::create_directories(path("database"));
    fs::copy_file(LUVARO_DRAWSYNC_LIBRARY, path("database/libdrawsync.so"));
    write_bytes("database/drawsync.ini", "[drawsync]\r\nfeed=\r\n");
    std::mutex lock;
    std::set<std::string> seen;
    test::watch_opened_files([&](const std::string& p) {
        std::lock_guard<std::mutex> hold(lock);
        seen.insert(fs::path(p).lexically_normal().string());
    });
    void* library = ::dlopen(path("database/libdrawsync.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto ask = reinterpret_cast<create_dll_form_fn>(::dlsym(library, drawsync_export_name));
    ASSERT_NE(ask, nullptr);
    char buffer[drawsync_buffer_size] = {};
    ::unsetenv("LUVARO_DRAWSYNC_FEED");
    EXPECT_FALSE(ask(0, nullptr, buffer, "\xB8\xA3\xB2\xCA\x33\x44", 2009001));  // 福彩3D in GBK
    test::watch_opened_files({});
    ::dlclose(library);
    EXPECT_TRUE(seen.contains(fs::path(path("database/drawsync.ini")).lexically_normal().string()));
}
#endif
