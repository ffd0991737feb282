#pragma once
// The online file update: the notice text may list program or data files with
// version numbers; files newer than the installed data version are
// downloaded into updt/ below the program folder and then copied over their
// targets. The download address is a setting of this installation (empty:
// nothing is fetched), never taken from the notice itself.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// One entry of the update list: "name,target,version,flag".
struct update_entry {
    std::string file_name;    // appended to the download address; the name below updt/
    std::string target_path;  // relative to the program folder
    std::int32_t version = 0;  // a field that is no integer counts as 0
    bool run = false;          // flag "r": opened with the desktop's opener after the update

    bool operator==(const update_entry&) const = default;
};

inline constexpr std::size_t max_pending_updates = 101;
inline constexpr long update_download_timeout_ms = 60000;
inline constexpr std::size_t update_max_file_bytes = std::size_t{64} << 20;

// Entries separated by "|", fields by ","; an entry with fewer than four
// fields (an empty one, for example) is left out.
std::vector<update_entry> parse_update_list(std::string_view list);

// The largest version of the list (-1 for an empty list) is above installed.
bool UpdateAvailable(std::string_view list, std::int32_t installed);

// Whether a name from the update list may be used below a folder: a relative
// path ("\" or "/" between folders) without "..", without a leading
// separator and without a drive letter or any other colon.
bool safe_update_path(std::string_view path);

// What one update does: the entries newer than installed, in list order (at
// most max_pending_updates), and the version they bring. refused names an
// entry whose file name or target is unsafe: then nothing is fetched.
struct update_plan {
    std::vector<update_entry> pending;
    std::int32_t version = 0;
    std::string refused;
};
update_plan plan_update(std::string_view list, std::int32_t installed);

inline constexpr const char* update_refused_text = "更新列表中的文件路径无效，已拒绝更新：";

// program_folder/updt
std::string update_download_folder();

// The address of one file: address followed by its name ("\" as "/", bytes
// outside printable ASCII percent-encoded).
std::string update_file_url(std::string_view address, std::string_view file_name);

// Downloads one file to folder/file_name (created as needed). Touches no
// global: runs on a worker thread. Empty on success, else why it failed (the
// connection, a time-out, a status other than 2xx, the file cannot be written).
struct update_download {
    bool ok = false;
    std::string error;
};
// Shared between the dialog and the worker: the bytes of the file under way,
// and the dialog's wish to stop it.
struct update_progress {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};
    std::atomic<bool> stop{false};
};
update_download download_update_file(const std::string& address, const update_entry& entry, const std::string& folder,
                                     std::shared_ptr<update_progress> progress = nullptr);

// Copies every downloaded file from updt/ over its target (the target's
// folder must exist). Returns the targets that could not be written; when
// there are none, proc_bbh becomes the plan's version and is written to
// database/procinfo.ini (a failure there is returned too). Otherwise the
// installed version stays as it was, so the update is offered again.
std::vector<std::string> install_update_files(const update_plan& plan);

// Empties and removes updt/ when it exists.
void clear_update_folder();

inline constexpr const char* update_failed_text = "以下文件未能更新，已保留原来的版本号：";
inline constexpr const char* update_restart_text = "即将退出软件，请重新运行软件。";
inline constexpr const char* network_error_text = "网络出错!";

// Sets update_address from the environment variable LUVARO_UPDATE_URL when
// set (empty turns the update off), else from "address" of section "update"
// of database/notice.ini; nothing there leaves it empty.
void load_update_address();

}  // namespace luvaro
