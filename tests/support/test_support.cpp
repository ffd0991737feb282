#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"

namespace luvaro::test {

void program_folder_test::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "luvaro-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern + "/";
    ::setenv("LUVARO_HOME", home_.c_str(), 1);
    reset_data_globals();
    set_notifier(&notes_);
}

void program_folder_test::TearDown() {
    set_notifier(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
    ::unsetenv("LUVARO_HOME");
}

std::string program_folder_test::path(const std::string& relative) const { return native_path(home_, relative); }

void program_folder_test::write_bytes(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    std::ofstream out(path(relative), std::ios::binary);
    out << bytes;
}

std::string program_folder_test::read_bytes(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string shipped_file(const std::string& relative) { return native_path(LUVARO_SHIPPED_DIR, relative); }

std::string file_bytes(const std::string& path) { return read_file(path, std::uintmax_t{1} << 30); }

}  // namespace luvaro::test
