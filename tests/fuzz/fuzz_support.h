#pragma once
// What the fuzz targets share: a private program folder (LUVARO_HOME) made on
// first use and removed at exit, a notifier that swallows the messages the
// readers show, and writing an input where a reader that only takes a path
// looks for it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/program_folder.h"

namespace luvaro::fuzz {

class quiet_notifier final : public notifier {
public:
    void show_message(const std::string&, const std::string&) override { ++messages; }
    bool ask_yes_no(const std::string&, const std::string&) override {
        ++messages;
        return false;
    }
    std::uint64_t messages = 0;
};

class fuzz_home {
public:
    static fuzz_home& get() {
        static fuzz_home home;
        return home;
    }
    const std::string& folder() const { return folder_; }

    // Removes whatever the last input left in the folder (kept copies of
    // damaged files, created defaults), so every input starts from the same
    // empty program folder.
    void clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) std::filesystem::remove_all(e, ec);
    }

    // The full path of relative below the folder.
    std::string path(std::string_view relative) const { return native_path(folder_, relative); }

    // Writes bytes to relative below the folder (making its folders); the path.
    std::string write(std::string_view relative, std::string_view bytes) const {
        const std::string p = path(relative);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ec);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    fuzz_home(const fuzz_home&) = delete;
    fuzz_home& operator=(const fuzz_home&) = delete;

private:
    fuzz_home() {
        // In memory where the system has it: the readers' atomic writes sync
        // every file they write, which on a disk would dominate the run.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "luvaro-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern + "/";
        ::setenv("LUVARO_HOME", folder_.c_str(), 1);
        reset_data_globals();  // program_folder is located again, now here
        set_notifier(&notes_);
    }
    ~fuzz_home() {
        set_notifier(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    std::string folder_;
    quiet_notifier notes_;
};

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace luvaro::fuzz
