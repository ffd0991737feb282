/*
 * Keeps test runs out of the user's real files by pointing environment variables at fresh
 * temporary folders. One folder stands in for the home and XDG folders for the whole process and
 * is removed at exit; the fixture makes another for each test and removes it in TearDown. The
 * remaining helpers read and write files below those folders or the shipped one.
 */
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"

namespace luvaro::test {

void use_own_settings_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "luvaro-test-user-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("no settings folder of the tests' own");
        std::exit(2);
    }
    // Static so that the captureless exit handler can reach it; built before atexit registers the
    // handler, it is destroyed only after the handler has run.
    static const std::string folder = pattern;
    const std::string config = folder + "/.config";
    std::filesystem::create_directories(config);
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder + "/.cache").c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}

void program_folder_test::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "luvaro-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern + "/";
    ::setenv("LUVARO_HOME", home_.c_str(), 1);
    reset_data_globals();
    set_notifier(&notes_);
}

void program_folder_test::TearDown() {
    // Unhooked first, so that no message reaches notes_ once the fixture is gone.
    set_notifier(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
    ::unsetenv("LUVARO_HOME");
}

std::string program_folder_test::path(const std::string& relative) const { return native_path(home_, relative); }

void program_folder_test::write_bytes(const std::string& relative, const std::string& bytes) const {
    // An ofstream creates no folders, so the parents must exist first.
    std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    std::ofstream out(path(relative), std::ios::binary);
    out << bytes;
}

std::string program_folder_test::read_bytes(const std::string& relative) const {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path(relative), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string shipped_file(const std::string& relative) { return native_path(LUVARO_SHIPPED_DIR, relative); }

std::string file_bytes(const std::string& path) { return read_file(path, std::uintmax_t{1} << 30); }

}  // namespace luvaro::test
