/*
 * Checks packing a folder into one file and unpacking it again, down to the exact bytes. A pack is
 * a nine-byte header (four-byte mark, version byte, index length in four bytes), an index of
 * "path|size" lines, then one zlib block per line in the same order. Many tests build packs by
 * hand through pack_bytes, so that one part can be wrong while the rest stays valid, and then look
 * at what the target folder holds. Outcomes come back in two ways: a return value for file counts
 * and codes, and io_error for damaged contents or an exceeded limit.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "shell/user_config_pack.h"
#include "support/test_support.h"

using namespace luvaro;
namespace fs = std::filesystem;

namespace {

// zlib at level 9 of "abc", as the format's example gives it.
const std::string abc_block("\x78\xDA\x4B\x4C\x4A\x06\x00\x02\x4D\x01\x27", 11);

// A pack of the given index text and blocks, header written by hand.
std::string pack_bytes(const std::string& index, const std::string& blocks, char version = 1) {
    // The length is passed here and in the other byte literals because a plain literal ends at its
    // first zero byte, and headers and blocks are full of them.
    std::string out("\x03zsf", 4);
    out += version;
    const auto n = static_cast<std::uint32_t>(index.size());
    // Lowest byte first, whatever the machine's own order: the ten-byte index "a.txt|11\r\n" gives
    // 0A 00 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + index + blocks;
}

// zlib's own stream of n zero bytes: a few hundred bytes that inflate to n.
std::string zero_bomb(std::size_t n) {
    const std::string zeros(n, '\0');
    // compressBound gives the worst-case length, which compress2 needs as room. The call then
    // overwrites size with the length it really used, and the resize cuts the string to that;
    // without it the block would carry trailing zeros and its index size would be wrong.
    uLongf size = compressBound(static_cast<uLong>(n));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
              static_cast<uLong>(n), 9);
    out.resize(size);
    return out;
}

// Gives each test an empty "save" folder to pack from and an empty "out" folder to unpack into.
// Packs themselves are written beside the two, so they do not turn up in a listing of either
// unless a test puts one there.
class UserConfigPack : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        fs::create_directories(path("save"));
        fs::create_directories(path("out"));
    }
    // Lists folders as well as files, so a folder left behind by a refused restore fails the
    // comparison even when it is empty. The sort is needed because directory iteration has no
    // fixed order.
    std::vector<std::string> files_below(const std::string& relative) const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(path(relative)))
            out.push_back(e.path().lexically_relative(path(relative)).generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST_F(UserConfigPack, AnEmptyFolderPacksToNineBytesAndUnpacksToNothing) {
    EXPECT_EQ(PackFolder(path("save"), path("empty.sst")), 0);
    // Mark, version 1 and an index length of zero: the header alone is a valid pack. Unpacking it
    // returns 0, the same value as for a missing file.
    EXPECT_EQ(read_bytes("empty.sst"), std::string("\x03\x7A\x73\x66\x01\x00\x00\x00\x00", 9));
    EXPECT_EQ(UnpackFolder(path("out"), path("empty.sst")), 0);
    EXPECT_TRUE(files_below("out").empty());
}

TEST_F(UserConfigPack, OneFilePacksToTheExampleBytes) {
    write_bytes("save/a.txt", "abc");
    EXPECT_EQ(PackFolder(path("save") + "/", path("one.sst")), 1);  // a trailing separator is ignored
    // The header's 0x0A is the ten bytes of the index line, and the 11 in that line is the packed
    // size of the block, not the three bytes of "abc". Together 9 + 10 + 11 = 30 bytes.
    const std::string expected = std::string("\x03zsf\x01\x0A\x00\x00\x00", 9) + "a.txt|11\r\n" + abc_block;
    EXPECT_EQ(expected.size(), 30u);
    EXPECT_EQ(read_bytes("one.sst"), expected);
}

TEST_F(UserConfigPack, AHandWrittenPackIsRestoredWithItsFoldersAndEmptyFiles) {
    // An empty file still has a block of eight bytes: two of zlib header, two of empty deflate
    // data and four of checksum. That is why "z|8" is a valid line, while a size of 0 is refused
    // further down.
    const std::string empty_block("\x78\xDA\x03\x00\x00\x00\x00\x01", 8);
    // 镕 is E9 46 in GBK; LF alone and CR alone also end index lines.
    const std::string index = "a.txt|11\r\ntdsh\\\xE9\x46.txt|11\nz|8\r";
    write_bytes("in.sst", pack_bytes(index, abc_block + abc_block + empty_block));
    write_bytes("out/a.txt", "old content");
    write_bytes("out/keep.txt", "not listed");
    EXPECT_EQ(UnpackFolder(path("out"), path("in.sst")), 3);
    EXPECT_EQ(read_bytes("out/a.txt"), "abc");
    EXPECT_EQ(read_bytes("out/tdsh/镕.txt"), "abc");
    EXPECT_TRUE(fs::exists(path("out/z")));
    EXPECT_EQ(fs::file_size(path("out/z")), 0u);
    EXPECT_EQ(read_bytes("out/keep.txt"), "not listed");
    // twice gives the same folder
    EXPECT_EQ(UnpackFolder(path("out"), path("in.sst")), 3);
    // keep.txt is still there: unpacking overwrites what the index lists and removes nothing else.
    // The tdsh folder did not exist before and was created for its file.
    EXPECT_EQ(files_below("out"), (std::vector<std::string>{"a.txt", "keep.txt", "tdsh", "tdsh/镕.txt", "z"}));
}

TEST_F(UserConfigPack, APackedFolderComesBackTheSame) {
    write_bytes("save/a.txt", "abc");
    write_bytes("save/empty", "");
    write_bytes("save/tdsh/镕.fa", std::string(100000, 'x') + "\x01\x02");
    write_bytes("save/tdsh/deep/b.bin", std::string("\0\xFF\x80", 3));
    // Four files are counted; the folders tdsh and deep are not. Inside the pack their paths use
    // backslashes and GBK, and unpacking must turn both back for the comparison below to find the
    // files.
    EXPECT_EQ(PackFolder(path("save"), path("all.sst")), 4);
    const std::string bytes = read_bytes("all.sst");
    EXPECT_NE(bytes.find("tdsh\\\xE9\x46.fa|"), std::string::npos);
    EXPECT_NE(bytes.find("tdsh\\deep\\b.bin|"), std::string::npos);
    EXPECT_EQ(UnpackFolder(path("out"), path("all.sst")), 4);
    for (const char* f : {"a.txt", "empty", "tdsh/镕.fa", "tdsh/deep/b.bin"})
        EXPECT_EQ(read_bytes(std::string("out/") + f), read_bytes(std::string("save/") + f)) << f;
}

TEST_F(UserConfigPack, APackSavedInsideTheFolderDoesNotPackItself) {
    write_bytes("save/a.txt", "abc");
    EXPECT_EQ(PackFolder(path("save"), path("save/mine.sst")), 1);
    // The second run is the telling one: mine.sst now exists in the folder being packed. Were it
    // taken in, the count would be 2 and the pack would grow with each save.
    EXPECT_EQ(PackFolder(path("save"), path("save/mine.sst")), 1);
    EXPECT_EQ(read_bytes("save/mine.sst"), std::string("\x03zsf\x01\x0A\x00\x00\x00", 9) + "a.txt|11\r\n" + abc_block);
}

TEST_F(UserConfigPack, AMissingFolderPacksNothingAndCreatesNoFile) {
    // The result is 0 as for an empty folder, but there a nine-byte pack is written and here no
    // file at all, so the count alone does not tell the two apart.
    EXPECT_EQ(PackFolder(path("nowhere"), path("x.sst")), 0);
    EXPECT_FALSE(fs::exists(path("x.sst")));
}

TEST_F(UserConfigPack, ForeignAndOtherVersionFilesGiveTheirCodesAndTouchNothing) {
    write_bytes("out/a.txt", "mine");
    struct row {
        const char* what;
        std::string bytes;
        int result;
    };
    const std::string good = pack_bytes("a.txt|11\r\n", abc_block);
    std::string first_byte = good;
    first_byte[0] = '\x02';
    std::string word = good;
    word[3] = 'g';
    // The mark is checked before the version, so a file with both wrong gives -1 and not -2. Four
    // bytes are too few to hold the version and give 0, whereas a pack cut after a good mark and
    // version throws io_error instead.
    const row rows[] = {
        {"four bytes", good.substr(0, 4), 0},
        {"first byte", first_byte, -1},
        {"magic word", word, -1},
        {"version 2", pack_bytes("a.txt|11\r\n", abc_block, 2), -2},
        // without the pack's mark it is no pack, whatever its version byte
        {"both wrong", [&] { std::string b = first_byte; b[4] = '\x07'; return b; }(), -1},
    };
    EXPECT_EQ(UnpackFolder(path("out"), path("missing.sst")), 0);
    for (const row& r : rows) {
        write_bytes("p.sst", r.bytes);
        EXPECT_EQ(UnpackFolder(path("out"), path("p.sst")), r.result) << r.what;
        EXPECT_EQ(read_bytes("out/a.txt"), "mine") << r.what;
        EXPECT_FALSE(unpack_result_text(r.result, path("p.sst")).empty()) << r.what;
    }
    // A positive result is a count of restored files and has no text, so a caller can take an
    // empty string to mean there is nothing to report.
    EXPECT_TRUE(unpack_result_text(1, path("p.sst")).empty());
}

// What restores nothing is told naming the pack and why.
TEST_F(UserConfigPack, APackThatRestoresNothingIsToldByNameAndReason) {
    write_bytes("empty.sst", "");
    write_bytes("short.sst", std::string("\x03zs", 3));
    write_bytes("other.sst", std::string("\x02zsf\x01", 5) + "123456789");
    write_bytes("v2.sst", std::string("\x03zsf\x02", 5) + "123456789");
    // a condition set: text, no pack's mark, its fifth byte no version
    write_bytes("mycond.zh", utf8_to_gbk("{常规参数}\r\n1,1,1\\0,0,0\r\n"));
    write_bytes("none.sst", std::string("\x03zsf\x01", 5) + std::string(4, '\0'));
    struct row {
        const char* file;
        std::string text;
    };
    const row rows[] = {
        {"missing.sst", "用户配置文件 " + path("missing.sst") + " 不存在，未载入任何文件。"},
        {"empty.sst", "用户配置文件 " + path("empty.sst") + " 为空，未载入任何文件。"},
        {"short.sst", "用户配置文件 " + path("short.sst") + " 不完整（不足一个文件头，或其中没有文件），未载入任何文件。"},
        {"none.sst", "用户配置文件 " + path("none.sst") + " 不完整（不足一个文件头，或其中没有文件），未载入任何文件。"},
        {"other.sst", "文件 " + path("other.sst") + " 不是用户配置文件，未载入任何文件。"},
        {"v2.sst", "用户配置文件 " + path("v2.sst") + " 的版本不受支持，未载入任何文件。"},
        {"mycond.zh", "文件 " + path("mycond.zh") + " 不是用户配置文件，未载入任何文件。"},
    };
    for (const row& r : rows) {
        const int result = UnpackFolder(path("out"), path(r.file));
        EXPECT_LE(result, 0) << r.file;
        // The result alone cannot choose the wording: a missing file and a pack with an empty
        // index both give 0 yet are told differently. The path therefore serves for more than the
        // name in the message.
        EXPECT_EQ(unpack_result_text(result, path(r.file)), r.text) << r.file;
    }
}

TEST_F(UserConfigPack, ADamagedOrUnsafePackIsRefusedBeforeAnyFileIsWritten) {
    write_bytes("out/a.txt", "mine");
    const std::string ok_line = "a.txt|11\r\n";
    std::string bad_block = abc_block;
    // Byte 5 lies in the deflate data, behind the two header bytes. The length stays 11, so index
    // and file size still agree and the damage shows only when the block is inflated.
    bad_block[5] = '\x7F';
    struct row {
        const char* what;
        std::string bytes;
    };
    // Where a row starts with ok_line, its first entry is good and would replace out/a.txt, so
    // finding "mine" afterwards proves that the whole pack was checked before writing. Some rows
    // turn on one number: the truncated block leaves 21 bytes where the index claims 22, and
    // "index past the end" raises the index length from 10 to 127 in a pack of 30 bytes.
    const row rows[] = {
        {"parent folder", pack_bytes(ok_line + "..\\x|11\r\n", abc_block + abc_block)},
        {"parent inside", pack_bytes(ok_line + "tdsh\\..\\..\\x|11\r\n", abc_block + abc_block)},
        {"absolute", pack_bytes(ok_line + "/etc/x|11\r\n", abc_block + abc_block)},
        {"backslash root", pack_bytes(ok_line + "\\x|11\r\n", abc_block + abc_block)},
        {"drive letter", pack_bytes(ok_line + "C:\\x|11\r\n", abc_block + abc_block)},
        {"empty path", pack_bytes(ok_line + "|11\r\n", abc_block + abc_block)},
        {"truncated block", pack_bytes(ok_line + "b|11\r\n", abc_block + abc_block.substr(0, 10))},
        {"index past the end", [&] { std::string b = pack_bytes(ok_line, abc_block); b[5] = '\x7F'; return b; }()},
        {"short header", std::string("\x03zsf\x01\x0A", 6)},
        {"no bar", pack_bytes(ok_line + "b 11\r\n", abc_block + abc_block)},
        {"size zero", pack_bytes(ok_line + "b|0\r\n", abc_block)},
        {"size not a number", pack_bytes(ok_line + "b|1x\r\n", abc_block + abc_block)},
        {"block does not inflate", pack_bytes(ok_line + "b|11\r\n", abc_block + bad_block)},
        {"block longer than its stream", pack_bytes("a.txt|12\r\n", abc_block + "!")},
        {"a file where a folder goes", pack_bytes(ok_line + "a.txt\\b|11\r\n", abc_block + abc_block)},
        {"a file and a folder of one name", pack_bytes(ok_line + "c|11\r\nc\\d|11\r\n", abc_block + abc_block + abc_block)},
    };
    for (const row& r : rows) {
        write_bytes("p.sst", r.bytes);
        EXPECT_THROW(UnpackFolder(path("out"), path("p.sst")), io_error) << r.what;
        EXPECT_EQ(read_bytes("out/a.txt"), "mine") << r.what;
        EXPECT_EQ(files_below("out"), std::vector<std::string>{"a.txt"}) << r.what;
        // Both parent-folder rows would land here: out/../x and out/tdsh/../../x are the same
        // place, one level above the target, where the listing of out would not show it.
        EXPECT_FALSE(fs::exists(path("x"))) << r.what;
    }
}

TEST_F(UserConfigPack, AnIndexLineIsPathAndSizeAtTheFirstBar) {
    // The last line has no line ending and still counts. Backslashes come out as forward slashes.
    const auto entries = parse_pack_index("a\\b.txt|20\r\nc|1");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "a/b.txt");
    EXPECT_EQ(entries[0].size, 20u);
    EXPECT_EQ(entries[1].path, "c");
    EXPECT_EQ(entries[1].size, 1u);
    // Split at the first bar, the size reads "1|2" and is no number. Splitting at the last bar
    // would wrongly accept a file named "a|1" of size 2.
    EXPECT_THROW(parse_pack_index("a|1|2\r\n"), io_error);
    EXPECT_THROW(parse_pack_index("a|1\r\n\r\nb|1\r\n"), io_error);  // an empty line has no bar
}

TEST_F(UserConfigPack, BlocksAreWholeLevelNineZlibStreams) {
    EXPECT_EQ(compress_block("abc"), abc_block);
    EXPECT_EQ(compress_block(""), std::string("\x78\xDA\x03\x00\x00\x00\x00\x01", 8));
    EXPECT_EQ(inflate_block(abc_block), "abc");
    EXPECT_THROW(inflate_block(abc_block.substr(0, 6)), io_error);
    // Contents that fill the copy chunk exactly, or one byte beyond, come back whole.
    for (std::size_t n : {16383u, 16384u, 16385u, 32768u, 100000u}) {
        std::string data(n, '\0');
        // The pattern repeats every 251 bytes, which does not divide 16384, so a chunk lost,
        // doubled or swapped changes the bytes. The run of 'z' below could show only a wrong
        // length.
        for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<char>((i * 7919) % 251);
        EXPECT_EQ(inflate_block(compress_block(data)), data) << n;
        EXPECT_EQ(inflate_block(compress_block(std::string(n, 'z'))), std::string(n, 'z')) << n;
    }
}

TEST_F(UserConfigPack, BlocksThatInflateBeyondTheLimitAreRefusedWithTheLimitInTheMessage) {
    write_bytes("out/a.txt", "mine");
    const std::string bomb = zero_bomb(200000);
    // Makes sure the pack is far smaller than the limit, so that a refusal can come only from
    // counting inflated bytes.
    ASSERT_LT(bomb.size(), 1000u);
    const std::string bomb_line = "new\\bomb|" + std::to_string(bomb.size()) + "\r\n";
    struct row {
        const char* what;
        std::string bytes;
    };
    const row rows[] = {
        // one block alone beyond the limit
        {"one block", pack_bytes(bomb_line, bomb)},
        // 60 000 + 60 000 zeros each within it, together beyond it
        {"the sum", [&] {
             const std::string half = zero_bomb(60000);
             const std::string line = "|" + std::to_string(half.size()) + "\r\n";
             return pack_bytes("a.txt" + line + "new\\b" + line, half + half);
         }()},
    };
    pack_job job;
    job.limit = 100000;
    for (const row& r : rows) {
        write_bytes("p.sst", r.bytes);
        try {
            UnpackFolder(path("out"), path("p.sst"), job);
            // ADD_FAILURE notes the failure and goes on, so the checks on the folder and the
            // remaining rows still run.
            ADD_FAILURE() << r.what << ": restored";
        } catch (const io_error& e) {
            EXPECT_NE(std::string(e.what()).find("100000 字节"), std::string::npos) << r.what << ": " << e.what();
        }
        EXPECT_EQ(read_bytes("out/a.txt"), "mine") << r.what;
        EXPECT_EQ(files_below("out"), std::vector<std::string>{"a.txt"}) << r.what;  // no temporary file, no folder
    }
    // The same packs within a larger limit are restored.
    job.limit = 200000;
    write_bytes("p.sst", rows[0].bytes);
    EXPECT_EQ(UnpackFolder(path("out"), path("p.sst"), job), 1);
    EXPECT_EQ(read_bytes("out/new/bomb"), std::string(200000, '\0'));
    EXPECT_EQ(unpack_result_text(0, path("p.sst")).find("256"), std::string::npos);
    EXPECT_EQ(user_config_size_limit, 256u << 20);
    EXPECT_THROW(inflate_block(bomb, 199999), io_error);
}

TEST_F(UserConfigPack, TheIndexIsCheckedAgainstTheFileSizeLineByLine) {
    write_bytes("out/a.txt", "mine");
    // The third line is malformed, but the second already claims more bytes
    // than the pack holds: the index is refused there, without reading on.
    write_bytes("p.sst", pack_bytes("a.txt|11\r\nb|11\r\nno bar\r\n", abc_block));
    try {
        UnpackFolder(path("out"), path("p.sst"));
        ADD_FAILURE() << "restored";
    } catch (const io_error& e) {
        // The message names the entry at which reading stopped. After "b" the claims are 11 + 11 =
        // 22 bytes against the 11 present; had the check waited for the whole index, the malformed
        // third line would have been reported instead.
        EXPECT_NE(std::string(e.what()).find("（b）"), std::string::npos) << e.what();
    }
    EXPECT_EQ(read_bytes("out/a.txt"), "mine");
    // The second argument is the number of bytes available for blocks. The claims add up to 10, so
    // 9 is refused and 10 is just enough.
    EXPECT_THROW(parse_pack_index("a|5\r\nb|5\r\n", 9), io_error);
    EXPECT_EQ(parse_pack_index("a|5\r\nb|5\r\n", 10).size(), 2u);
    // More lines than a configuration may hold, each with its byte.
    std::string many;
    // One line more than max_pack_files. Each line takes four bytes and claims one, so passing
    // many.size() leaves ample room and the byte check cannot be what refuses it.
    for (std::size_t i = 0; i <= max_pack_files; ++i) many += "f|1\n";
    EXPECT_THROW(parse_pack_index(many, many.size()), io_error);
}

TEST_F(UserConfigPack, ARestoreIsAllOrNothing) {
    write_bytes("out/a.txt", "mine");
    // The second target cannot be created (its name is too long for the
    // file system): the first, whose block is fine, is not restored either.
    const std::string long_name(300, 'n');
    write_bytes("p.sst", pack_bytes("a.txt|11\r\nsub\\" + long_name + "|11\r\n", abc_block + abc_block));
    EXPECT_THROW(UnpackFolder(path("out"), path("p.sst")), io_error);
    EXPECT_EQ(read_bytes("out/a.txt"), "mine");
    EXPECT_EQ(files_below("out"), std::vector<std::string>{"a.txt"});
    // A damaged last block after a good one in a new folder.
    std::string bad_block = abc_block;
    bad_block[5] = '\x7F';
    // The good block comes first and needs two new folders, so anything written before the last
    // block was checked would show up as "new" or "new/deep" in the listing.
    write_bytes("p.sst", pack_bytes("new\\deep\\x|11\r\na.txt|11\r\n", abc_block + bad_block));
    EXPECT_THROW(UnpackFolder(path("out"), path("p.sst")), io_error);
    EXPECT_EQ(files_below("out"), std::vector<std::string>{"a.txt"});
}

TEST_F(UserConfigPack, AStoppedRestoreRestoresNothingAndProgressReachesTheEnd) {
    write_bytes("out/a.txt", "mine");
    write_bytes("p.sst", pack_bytes("b|11\r\na.txt|11\r\n", abc_block + abc_block));
    int asked = 0;
    pack_job job;
    // The first three questions are answered no and the fourth yes, so the stop arrives once the
    // work is under way and not at its very start.
    job.stop_requested = [&] { return ++asked > 3; };
    EXPECT_EQ(UnpackFolder(path("out"), path("p.sst"), job), pack_stopped);
    EXPECT_FALSE(unpack_result_text(pack_stopped, path("p.sst")).empty());
    EXPECT_EQ(files_below("out"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(read_bytes("out/a.txt"), "mine");

    std::uint64_t done = 0, total = 0;
    job.stop_requested = {};
    // Progress must not run backwards, though it may repeat a value. The total is counted in
    // packed block bytes, 11 + 11 = 22, not in the six bytes that come out or in the size of the
    // pack file.
    job.progress = [&](std::uint64_t d, std::uint64_t t) {
        EXPECT_GE(d, done);
        done = d;
        total = t;
    };
    EXPECT_EQ(UnpackFolder(path("out"), path("p.sst"), job), 2);
    EXPECT_EQ(total, 22u);
    EXPECT_EQ(done, 22u);
    EXPECT_EQ(read_bytes("out/a.txt"), "abc");
}

TEST_F(UserConfigPack, AFolderBeyondTheLimitIsNotPackedAndAStoppedPackWritesNothing) {
    write_bytes("save/a.txt", std::string(600, 'a'));
    write_bytes("save/sub/b.txt", std::string(600, 'b'));
    pack_job job;
    // Each file is within the limit and only the sum of 1200 exceeds it. What counts is the
    // content before compression, since 600 equal bytes pack to far less. At exactly 1200 the
    // folder is packed.
    job.limit = 1000;
    try {
        PackFolder(path("save"), path("x.sst"), job);
        ADD_FAILURE() << "packed";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("1000 字节"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(path("x.sst")));
    job.limit = 1200;
    job.stop_requested = [] { return true; };
    EXPECT_EQ(PackFolder(path("save"), path("x.sst"), job), pack_stopped);
    EXPECT_FALSE(fs::exists(path("x.sst")));
    job.stop_requested = {};
    EXPECT_EQ(PackFolder(path("save"), path("x.sst"), job), 2);
}

// A pack whose data does not end where the file ends is refused whole, with
// a message naming it: the header and index say where the last block ends.
TEST_F(UserConfigPack, BytesAfterTheLastBlockAreRefusedNamingThePack) {
    write_bytes("out/a.txt", "mine");
    const std::string empty_pack("\x03zsf\x01\x00\x00\x00\x00", 9);
    const std::string one = pack_bytes("a.txt|11\r\n", abc_block);
    struct row {
        const char* what;
        std::string bytes;
        const char* extra;
    };
    // The extra bytes are the file size less header, index and claimed blocks. For a pack appended
    // to itself that is 60 - 9 - 10 - 11 = 30. An empty pack gives 0 by itself but throws as soon
    // as anything follows it.
    const row rows[] = {
        {"one byte after the block", one + "x", "1 字节"},
        {"a second pack appended", one + one, "30 字节"},
        {"a zero byte after the block", one + std::string(1, '\0'), "1 字节"},
        {"bytes after an empty pack", empty_pack + "abc", "3 字节"},
        {"a whole block more than the index lists", pack_bytes("b.txt|11\r\n", abc_block + abc_block), "11 字节"},
    };
    for (const row& r : rows) {
        write_bytes("tail.sst", r.bytes);
        try {
            UnpackFolder(path("out"), path("tail.sst"));
            ADD_FAILURE() << r.what << ": restored";
        } catch (const io_error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(path("tail.sst")), std::string::npos) << r.what << ": " << text;
            EXPECT_NE(text.find(r.extra), std::string::npos) << r.what << ": " << text;
        }
        EXPECT_EQ(files_below("out"), std::vector<std::string>{"a.txt"}) << r.what;
        EXPECT_EQ(read_bytes("out/a.txt"), "mine") << r.what;
    }
    // the same packs without their tails restore
    write_bytes("whole.sst", one);
    EXPECT_EQ(UnpackFolder(path("out"), path("whole.sst")), 1);
    EXPECT_EQ(read_bytes("out/a.txt"), "abc");
}

TEST_F(UserConfigPack, AFileKeptThroughALinkIsRestoredWhereTheLinkPoints) {
    write_bytes("elsewhere/a.txt", "old");
    fs::create_symlink(path("elsewhere/a.txt"), path("out/a.txt"));
    write_bytes("p.sst", pack_bytes("a.txt|11\r\n", abc_block));
    EXPECT_EQ(UnpackFolder(path("out"), path("p.sst")), 1);
    // The restore has to write through to the link's target. Renaming a finished file over
    // out/a.txt would leave an ordinary file there and the old content in elsewhere.
    EXPECT_TRUE(fs::is_symlink(path("out/a.txt")));
    EXPECT_EQ(read_bytes("elsewhere/a.txt"), "abc");
}

// The files a pack holds are read from its index alone; what is no pack
// index gives none (the restore says why).
TEST_F(UserConfigPack, TheFilesOfAPackAreReadFromItsIndex) {
    write_bytes("p.sst", pack_bytes("datainfo.ini|11\r\ntdsh\\a.txt|11\r\n", abc_block + abc_block));
    EXPECT_EQ(pack_file_paths(path("p.sst")), (std::vector<std::string>{"datainfo.ini", "tdsh/a.txt"}));
    // Here a bad index gives an empty list, where UnpackFolder throws for the same bytes. In the
    // first row the literal is split because "\x03abc" would be read as a single hex escape. The
    // cut index keeps "a|1" of its six bytes, which would parse as a line, so the length in the
    // header has to be compared with what is really there.
    const struct {
        const char* what;
        std::string bytes;
    } none[] = {
        {"another magic word", std::string("\x03" "abc" "\x01" "xyz", 8)},
        {"another version", pack_bytes("a|11\r\n", abc_block, 2)},
        {"index cut short", pack_bytes("a|11\r\n", "").substr(0, 12)},
        {"a malformed index line", pack_bytes("a|1|2\r\n", abc_block)},
        {"an empty pack", pack_bytes("", "")},
    };
    for (const auto& c : none) {
        write_bytes("n.sst", c.bytes);
        EXPECT_TRUE(pack_file_paths(path("n.sst")).empty()) << c.what;
    }
    EXPECT_TRUE(pack_file_paths(path("missing.sst")).empty());
}
