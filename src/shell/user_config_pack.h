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
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

inline constexpr const char* user_config_filter = "用户配置文件(*.sst)|*.sst";

// Packs every file below folder (a trailing separator is ignored) into
// pack_file and returns how many. A missing folder gives 0 and creates
// nothing. The pack file itself is left out when it lies inside folder. The
// pack is written atomically. io_error when a file cannot be read or the pack
// cannot be written, or a file name has no GBK form.
int PackFolder(const std::string& folder, const std::string& pack_file);

// Restores the files of pack_file below folder, creating missing folders and
// overwriting files of the same name; files the pack does not list stay.
// Returns the number of index lines; 0 when the pack file is missing or
// shorter than 5 bytes (and for an empty pack), -1 when the magic word
// differs, -2 when only the version differs; the folder is not touched then.
// The whole pack (index, sizes, every zlib block) is checked before the first
// file is written: a truncated or damaged pack, or an index path that leaves
// the folder ("..", an absolute path, a drive letter), raises io_error and
// writes nothing.
int UnpackFolder(const std::string& folder, const std::string& pack_file);

// What to tell the user about an UnpackFolder result that restored nothing
// (0, -1, -2); empty for a count above 0.
std::string unpack_result_text(int result);

// The pieces, exposed for tests: one level-9 zlib stream of data, and the
// inflated content of one block (io_error when it is not one whole stream).
std::string compress_block(std::string_view data);
std::string inflate_block(std::string_view block);

// One index line checked: path and size. io_error naming the line otherwise.
struct pack_index_entry {
    std::string path;  // UTF-8, "/" between folders
    std::size_t size = 0;
};
std::vector<pack_index_entry> parse_pack_index(std::string_view index_text);

}  // namespace luvaro
