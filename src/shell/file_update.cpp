/*
 * Carries a program update from the published list to the installed files. plan_update parses the
 * list and keeps the entries newer than the installed version, download_update_file fetches one
 * entry into a folder, and install_update_files copies the planned files from
 * update_download_folder into the program folder. The steps share the update_plan and the file
 * names in it, so downloads must go to that same folder for the install to find them. The stored
 * version proc_bbh moves on only after every planned file was written.
 */
#include "shell/file_update.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "shell/playway_list.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

// Keeps empty parts, and an empty text gives one empty part; safe_update_path relies on this to
// notice doubled slashes. The parts are views, so text must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The whole field must be a number: " 12 " gives 12, while "12a", an empty field or an overflowing
// value gives 0, which is not newer than an installed version of 0 or more.
std::int32_t version_of(std::string_view field) {
    field = trim_blanks(field);
    std::int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (field.empty() || ec != std::errc() || ptr != field.data() + field.size()) return 0;
    return v;
}

std::string slashed(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

}  // namespace

// Entries are separated by | and their fields by commas. "a.dat,data/a.dat,12,r|b.dat,7" yields
// one entry with version 12, because the second has fewer than four fields and is skipped; fields
// after the fourth are ignored.
std::vector<update_entry> parse_update_list(std::string_view list) {
    std::vector<update_entry> entries;
    for (std::string_view item : split(list, '|')) {
        item = trim_blanks(item);
        if (item.empty()) continue;
        const auto fields = split(item, ',');
        if (fields.size() < 4) continue;
        entries.push_back({std::string(trim_blanks(fields[0])), std::string(trim_blanks(fields[1])),
                           version_of(fields[2]), trim_blanks(fields[3]) == "r"});
    }
    return entries;
}

bool UpdateAvailable(std::string_view list, std::int32_t installed) {
    // With -1 as the start, an empty list reports no update for any installed version from -1 up.
    std::int32_t newest = -1;
    for (const update_entry& e : parse_update_list(list)) newest = std::max(newest, e.version);
    return newest > installed;
}

// Accepts only relative paths without a colon. Both slash kinds count as separators, so
// "data\..\x" is refused, as are doubled or trailing slashes; a name such as "a..b" passes, since
// only a whole part equal to ".." is refused.
bool safe_update_path(std::string_view path) {
    if (path.empty() || path.find(':') != std::string_view::npos) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    const std::string parts = slashed(path);
    for (std::string_view part : split(parts, '/'))
        if (part == ".." || part.empty()) return false;
    return true;
}

// With 5 installed and entries of versions 6, 4 and 8, the entries 6 and 8 are pending and the
// plan's version is 8.
update_plan plan_update(std::string_view list, std::int32_t installed) {
    update_plan plan;
    plan.version = installed;
    for (update_entry& e : parse_update_list(list)) {
        if (e.version <= installed) continue;
        // One refused path voids the whole plan, including entries already accepted, and puts the
        // version back. Entries that are not newer were skipped above, so their paths are not
        // looked at.
        if (!safe_update_path(e.file_name) || !safe_update_path(e.target_path)) {
            plan.refused = e.file_name + "," + e.target_path;
            plan.pending.clear();
            plan.version = installed;
            return plan;
        }
        // Goes on instead of stopping, so the paths of later entries are still checked; version
        // rises only with entries that are taken.
        if (plan.pending.size() == max_pending_updates) continue;
        plan.version = std::max(plan.version, e.version);
        plan.pending.push_back(std::move(e));
    }
    return plan;
}

std::string update_download_folder() { return program_file("updt"); }

// The name is appended to address as it stands, with no slash added between them. Every byte
// outside the plain printable range is escaped: "a b.dat" becomes "a%20b.dat", and a % in the name
// becomes %25.
std::string update_file_url(std::string_view address, std::string_view file_name) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url(address);
    // The byte must be unsigned, or c >> 4 could be negative for non-ASCII names and index outside
    // hex.
    for (unsigned char c : slashed(file_name)) {
        if (c > ' ' && c < 0x7F && c != '%' && c != '#' && c != '?') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// Expects an entry whose file_name already passed safe_update_path, as it is joined to folder
// without another check.
update_download download_update_file(const std::string& address, const update_entry& entry, const std::string& folder,
                                     std::shared_ptr<update_progress> progress) {
    http_options options;
    options.timeout_ms = update_download_timeout_ms;
    options.max_body_bytes = update_max_file_bytes;
    http_progress report;
    if (progress) {
        progress->received = 0;
        progress->expected = 0;
        // Holds its own reference to progress, so the counters stay alive as long as the callback.
        // Setting stop makes it return false at the next report.
        report = [progress](std::uint64_t received, std::uint64_t expected) {
            progress->received = received;
            progress->expected = expected;
            return !progress->stop.load();
        };
    }
    const auto response = http_get(update_file_url(address, entry.file_name), options, report);
    if (!response) return {false, response.error()};
    if (response->status < 200 || response->status > 299)
        return {false, "服务器返回 " + std::to_string(response->status)};
    try {
        const std::filesystem::path target = std::filesystem::path(folder) / slashed(entry.file_name);
        make_folders(target.parent_path().string());
        write_file_atomic(target.string(), response->body);
    } catch (const error& e) {
        return {false, e.what()};
    }
    return {true, {}};
}

// Goes on after a failed file, so the result lists every failure. Files already written stay in
// place, but the version is left alone, and a later plan includes the same entries again.
std::vector<std::string> install_update_files(const update_plan& plan) {
    std::vector<std::string> failed;
    const std::filesystem::path from = update_download_folder();
    for (const update_entry& e : plan.pending) {
        try {
            const std::string bytes = read_file((from / slashed(e.file_name)).string(), update_max_file_bytes);
            write_file_atomic(program_file(e.target_path), bytes);
        } catch (const error& ex) {
            failed.push_back(slashed(e.target_path) + "（" + ex.what() + "）");
        }
    }
    if (!failed.empty()) return failed;
    // Remembered so that a failed save puts the old number back and memory does not run ahead of
    // procinfo.ini.
    const std::int32_t before = proc_bbh;
    proc_bbh = plan.version;
    try {
        save_proc_info();
    } catch (const error& ex) {
        proc_bbh = before;
        failed.push_back(std::string("database/procinfo.ini（") + ex.what() + "）");
    }
    return failed;
}

void clear_update_folder() {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as a missing folder instead of throwing.
    if (std::filesystem::exists(update_download_folder(), ec)) delete_folder_files(update_download_folder());
}

void load_update_address() {
    // A variable that is set wins over notice.ini even when it is empty.
    if (const char* env = std::getenv("LUVARO_UPDATE_URL"); env != nullptr) {
        update_address = env;
        return;
    }
    update_address = ini_file::load(program_file("database\\notice.ini")).read_string("update", "address", "");
}

}  // namespace luvaro
