#pragma once
// The packed user configuration (*.sst): every file below a folder, each one
// a zlib stream of its own, behind a text index.
//
//   offset 0  1 byte   3, the length of the magic word
//          1  3 bytes  "zsf"
//          4  1 byte   format version 1
//          5  int32    L, little-endian: bytes of the index text
//          9  L bytes  one line per file, "<relative path>|<block size>\r\n",
//                      the path GBK with "\" between folders
//      9 + L  the blocks, in index order, without gaps
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

inline constexpr const char* user_config_filter = "用户配置文件(*.sst)|*.sst";

// What a configuration may hold: the files of the save folder together, the
// number of files and the index text. A pack beyond them is refused whole;
// the save folder is refused the same way before it is packed.
inline constexpr std::uint64_t user_config_size_limit = 256ull << 20;
inline constexpr std::size_t max_pack_files = 65536;
inline constexpr std::size_t max_pack_index_bytes = 16u << 20;

// What PackFolder and UnpackFolder return when the user stopped them; nothing
// was written then.
inline constexpr int pack_stopped = -3;

// How a pack job runs: its size limit (tests pass a small one), where it
// reports progress (bytes done of total; called on the job's own threads,
// so it should only store the figures) and how it learns that the user wants
// it stopped (polled between chunks).
struct pack_job {
    std::uint64_t limit = user_config_size_limit;
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    std::function<bool()> stop_requested;
    // Asked of each restored file's bytes, before any is put in place: why it
    // cannot be loaded, or none. Such a file is left out (the one in the
    // folder stays as it is) and named in left_out as "path（why）".
    std::function<std::optional<std::string>(const std::string& path, const std::string& bytes)> check_member;
    std::vector<std::string>* left_out = nullptr;
};

// Packs every file below folder (a trailing separator is ignored) into
// pack_file and returns how many. A missing folder gives 0 and creates
// nothing. The pack file itself is left out when it lies inside folder. The
// pack is written atomically. io_error when a file cannot be read or the pack
// cannot be written, a file name has no GBK form, or the files together are
// larger than job.limit (or more than max_pack_files); nothing is written then.
int PackFolder(const std::string& folder, const std::string& pack_file, const pack_job& job = {});

// Restores the files of pack_file below folder, creating missing folders and
// overwriting files of the same name; files the pack does not list stay.
// Returns the number of index lines; 0 when the pack file is missing or
// shorter than 5 bytes (and for an empty pack), -1 when the magic word
// differs, -2 when only the version differs; the folder is not touched then.
// The pack is read piece by piece, never whole. Its index is checked against
// the file's size as it is parsed; every block is inflated into a temporary
// file beside its target, and only when all of them inflated whole are they
// renamed over their targets. A truncated or damaged pack, bytes after the
// last block (the data must end where the file ends), an index path that
// leaves the folder ("..", an absolute path, a drive letter), more than
// max_pack_files files, or blocks that inflate to more than job.limit bytes
// together raise io_error and leave the folder as it was (temporary files and
// the folders made for them removed). Any other failure (memory, the file
// system) is raised as io_error too; every message names pack_file.
// pack_stopped when the user stopped it. A file the folder holds through a
// symbolic link is restored where the link points. A file that holds the
// restored bytes already is not written (it keeps its inode and time).
int UnpackFolder(const std::string& folder, const std::string& pack_file, const pack_job& job = {});

// The files a pack holds, by their index ("/" between folders), read without
// a block inflated; none for a file that is no whole pack index (UnpackFolder
// then says why).
std::vector<std::string> pack_file_paths(const std::string& pack_file);

// A file of a pack that a check refuses, and why.
struct refused_member {
    std::string path;  // "/" between folders
    std::string why;
};

// The files of pack_file that check refuses, found before anything is
// restored: only the files wanted takes are inflated, each to at most limit
// bytes (a larger one is refused as such, with member_too_large_text). None
// for a file that is no whole pack (UnpackFolder then says why).
std::vector<refused_member> refused_pack_members(
    const std::string& pack_file, const std::function<bool(const std::string& path)>& wanted,
    const std::function<std::optional<std::string>(const std::string& path, const std::string& bytes)>& check,
    std::uint64_t limit);
std::string member_too_large_text(std::uint64_t limit);

// The files of pack_file whose bytes are those of the file of the same name
// below folder now: a restore leaves them as they are (UnpackFolder writes
// only what differs), so they are not counted as replaced. None for a file
// that is no whole pack.
std::vector<std::string> pack_members_in_place(const std::string& folder, const std::string& pack_file,
                                               std::uint64_t limit = user_config_size_limit);

// What to tell the user about an UnpackFolder result of pack_file that
// restored nothing (0, -1, -2, pack_stopped), naming the file and, for 0,
// whether it is missing, empty or cut short; empty for a count above 0.
std::string unpack_result_text(int result, const std::string& pack_file);

// The pieces, exposed for tests: one level-9 zlib stream of data, and the
// inflated content of one block (io_error when it is not one whole stream or
// inflates to more than limit bytes).
std::string compress_block(std::string_view data);
std::string inflate_block(std::string_view block, std::uint64_t limit = user_config_size_limit);

// The index lines checked: path and size each. io_error naming the line when
// one is malformed, when the sizes together pass data_bytes (the bytes that
// follow the index in the pack) or when there are more than max_pack_files
// lines; checked line by line, so a huge index fails at its first line too many.
struct pack_index_entry {
    std::string path;  // UTF-8, "/" between folders
    std::size_t size = 0;
};
std::vector<pack_index_entry> parse_pack_index(std::string_view index_text,
                                               std::uint64_t data_bytes = UINT64_MAX);

}  // namespace luvaro
