/*
 * Pins the skin package format with packages assembled byte by byte, so the layout is checked
 * independently of the writer. package() lays out the plain bytes, packed() compresses them behind
 * their size, and read() hands the result to a TSkinReader and returns verdict and message
 * together. The first tests cover the layout and name lookup, the later ones refusals, and the
 * last sends the program's own writer through the reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "skin/lzh.h"
#include "skin/skin_package.h"

using namespace luvaro;

namespace {

// The cast to unsigned gives negative values their two's complement bytes: 20000 (0x4E20) becomes
// 20 4E 00 00, and -1 becomes four FF bytes.
std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// A package written out field by field: version, name-list length, two
// words, the version's block, names, sizes, members.
std::string package(std::int32_t version, std::size_t block, const std::string& names,
                    const std::vector<std::int32_t>& sizes, const std::string& data) {
    // The header is four words, 16 bytes. The last two hold arbitrary values here, and packages
    // carrying them must still load.
    std::string p = le32(version) + le32(static_cast<std::int32_t>(names.size())) + le32(7) + le32(9);
    p += std::string(block, 'B');
    p += names;
    // Sizes and data are written as given, without checking them against the names, so a test can
    // make them disagree on purpose.
    for (std::int32_t s : sizes) p += le32(s);
    return p + data;
}

std::string packed(const std::string& pkg) {
    // The size is that of the plain package and stays outside the compressed stream, where the
    // reader can judge it before unpacking.
    return le32(static_cast<std::int32_t>(pkg.size())) +
           lzh_pack(std::span(reinterpret_cast<const std::uint8_t*>(pkg.data()), pkg.size()));
}

struct read_result {
    bool ok;
    std::string message;
};

read_result read(TSkinReader& r, const std::string& pkg) {
    std::string message;
    const bool ok = r.ReadPackage(packed(pkg), message);
    return {ok, message};
}

}  // namespace

TEST(SkinPackage, Version20000HasItsNamesRightAfterTheHeader) {
    TSkinReader r;
    // Members lie end to end in name order, so the sizes 3 and 2 cut "x=1ab" into "x=1" and "ab".
    ASSERT_TRUE(read(r, package(20000, 0, "Skin.INI\r\nA.bmp\r\n", {3, 2}, "x=1ab")).ok);
    EXPECT_EQ(r.version(), 20000);
    EXPECT_EQ(r.member_names(), (std::vector<std::string>{"skin.ini", "a.bmp"}));
    EXPECT_EQ(r.GetFile("SKIN.ini"), "x=1");
    EXPECT_EQ(r.GetFile("a.bmp"), "ab");
    // An unknown name gives an empty string, the same answer as a member of size 0.
    EXPECT_EQ(r.GetFile("b.bmp"), "");
}

TEST(SkinPackage, EveryVersionSkipsItsOwnBlock) {
    // Each version goes with the length of its own block. The block is filled with 'B', so a wrong
    // length would either leave some of it in the first name or cut into the names.
    const std::pair<std::int32_t, std::size_t> versions[] = {{20000, 0},  {30000, 256}, {40000, 80},
                                                             {50000, 48}, {60000, 117}, {70000, 69}};
    for (const auto& [version, block] : versions) {
        TSkinReader r;
        // The name list has no closing line break here, and the last name must still count as a
        // member.
        ASSERT_TRUE(read(r, package(version, block, "one.bmp\r\ntwo.ini", {1, 3}, "1two")).ok) << version;
        EXPECT_EQ(r.GetFile("two.ini"), "two") << version;
        EXPECT_EQ(r.GetFile("one.bmp"), "1") << version;
    }
}

TEST(SkinPackage, NamesSplitOnCrLfCrOrLfAndATrailingBreakAddsNoMember) {
    TSkinReader r;
    // CR LF has to count as one break. Taken as two, it would put an empty name between "c" and
    // "d" and throw names and sizes out of step.
    ASSERT_TRUE(read(r, package(20000, 0, "a\rb\nc\r\nd\r\n", {1, 1, 1, 0}, "abc")).ok);
    EXPECT_EQ(r.member_names(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(r.GetFile("c"), "c");
    EXPECT_EQ(r.GetFile("d"), "");  // a member of size 0
}

TEST(SkinPackage, NamesDifferingInCaseAreOneMemberAndTheFirstWins) {
    TSkinReader r;
    // Both entries have their own size and byte, so a lookup that preferred the later one would
    // return "2".
    ASSERT_TRUE(read(r, package(20000, 0, "Pic.bmp\r\nPIC.BMP\r\n", {1, 1}, "12")).ok);
    EXPECT_EQ(r.GetFile("PIC.bmp"), "1");
}

TEST(SkinPackage, FindFileMatchesTheFirstNameContainingTheFragment) {
    TSkinReader r;
    // The data divides into "1", "22" and "333". The fragment may stand anywhere in a name, so
    // "my.ini.bak" is met before "skin.ini".
    ASSERT_TRUE(read(r, package(20000, 0, "x.bmp\r\nmy.ini.bak\r\nskin.ini\r\n", {1, 2, 3}, "122333")).ok);
    std::string name;
    EXPECT_EQ(r.FindFile(".ini", name), "22");
    EXPECT_EQ(name, "my.ini.bak");
    // The fragment is not lower-cased.
    EXPECT_EQ(r.FindFile(".INI", name), "");
    // A miss also clears the name, which still held "my.ini.bak" from the search before.
    EXPECT_EQ(name, "");
}

TEST(SkinPackage, GbkNamesKeepTheirSecondBytes) {
    // "皮肤" in GBK is C6 A4 B7 F4; a second byte in A..Z must stay as it is.
    const std::string name = "\xC6\x41Z.bmp";
    // C6 41 is one two-byte character, so its 41 is not the letter A. Lowering it to 61 would make
    // a different character, while the Z after it stands alone and becomes z.
    EXPECT_EQ(skin_lower(name), "\xC6\x41z.bmp");
    TSkinReader r;
    ASSERT_TRUE(read(r, package(20000, 0, name + "\r\n", {1}, "q")).ok);
    EXPECT_EQ(r.GetFile("\xC6\x41Z.BMP"), "q");
}

TEST(SkinPackage, OtherVersionsAreRefusedWithTheOlderSkinMessage) {
    // 20001 shows that a version has to match exactly; lying between two known ones is not enough.
    for (std::int32_t version : {0, 10000, 20001, 80000, -1}) {
        TSkinReader r;
        const read_result res = read(r, package(version, 0, "a\r\n", {1}, "a"));
        EXPECT_FALSE(res.ok) << version;
        EXPECT_EQ(res.message, "This is Older Skin File\rPlease update to new version !");
    }
    // An unpacked size of 0 decodes to nothing: a package of version 0.
    TSkinReader r;
    std::string message;
    EXPECT_FALSE(r.ReadPackage(le32(0), message));
    EXPECT_EQ(message, older_skin_message);
}

TEST(SkinPackage, DamagedPackagesAreRefusedAndTheReaderKeepsWhatItHad) {
    TSkinReader r;
    // This reader is loaded once and then used for the refusals below, so the last check can tell
    // whether one of them disturbed its contents.
    ASSERT_TRUE(read(r, package(20000, 0, "keep.ini\r\n", {4}, "kept")).ok);
    const std::vector<std::string> bad = {
        package(20000, 0, "a\r\nb\r\n", {2, 5}, "abcd"),            // sizes run past the data
        package(20000, 0, "a\r\n", {-1}, "abcd"),                   // a negative size
        package(20000, 0, "a\r\nb\r\n", {1}, ""),                   // no room for the sizes
        le32(20000) + le32(1000) + le32(0) + le32(0) + "a\r\n",     // a name list longer than the package
        le32(20000) + le32(-5) + le32(0) + le32(0),                 // a negative name-list length
        le32(70000) + le32(0) + le32(0) + le32(0) + "short",        // the version block is cut
        le32(20000) + "xx",                                         // the header is cut
    };
    // These packages carry a known version, so they must be reported as damaged and not with the
    // older-skin message.
    for (const std::string& p : bad) {
        const read_result res = read(r, p);
        EXPECT_FALSE(res.ok);
        EXPECT_NE(res.message.find("皮肤文件已损坏"), std::string::npos) << res.message;
    }
    // Probes the member limit from both sides with empty members "m0" to "m1001": 1002 are
    // refused, 1001 are accepted.
    std::string many;
    std::vector<std::int32_t> sizes;
    for (int i = 0; i < 1002; ++i) {
        many.push_back('m');
        many.append(std::to_string(i));
        many.append("\r\n");
        sizes.push_back(0);
    }
    EXPECT_FALSE(read(r, package(20000, 0, many, sizes, "")).ok);
    sizes.pop_back();
    // Cuts the list where its last name begins, leaving "m0" to "m1000" with their line breaks, in
    // step with the size just removed.
    std::string fewer = many.substr(0, many.rfind("m1001"));
    // A separate reader takes the accepted package, because loading it into r would replace
    // "keep.ini".
    TSkinReader ok;
    EXPECT_TRUE(read(ok, package(20000, 0, fewer, sizes, "")).ok);
    EXPECT_EQ(ok.member_count(), 1001);

    EXPECT_EQ(r.GetFile("keep.ini"), "kept");
}

TEST(SkinPackage, TheUnpackedSizeIsCheckedBeforeAnythingIsAllocated) {
    std::string message;
    TSkinReader r;
    // 32 MiB + 1, negative, and a size the few stream bytes could never hold.
    for (const std::string& file : {le32((32 << 20) + 1) + std::string(1 << 20, '\0'), le32(-4) + "abcd",
                                    le32(1 << 20) + std::string(100, '\0')}) {
        EXPECT_FALSE(r.ReadPackage(file, message));
        EXPECT_NE(message.find("皮肤文件已损坏"), std::string::npos);
        // Decompress reports the same bad input by throwing, where ReadPackage returns false and
        // fills in the message.
        EXPECT_THROW(TSkinReader::Decompress(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size())),
                     convert_error);
    }
    // Two bytes are too few for the size word. The explicit length is needed because the literal
    // contains a zero byte, where the string would otherwise end.
    EXPECT_FALSE(r.ReadPackage(std::string("\x01\x00", 2), message));
}

TEST(SkinPackage, AFileCutShortIsRefusedAsDamaged) {
    // A package of a description and a picture; the zero bytes that stand
    // in for the missing stream would otherwise give a skin of blank pictures.
    const std::string file = pack_skin_file(
        build_skin_package({{"skin.ini", "[Buttons]\r\nBitmap=b.bmp\r\n"}, {"b.bmp", std::string(3000, 'b')}}));
    TSkinReader r;
    std::string message;
    // The whole file has to load first, so that the refusals below can only come from the cutting.
    ASSERT_TRUE(r.ReadPackage(file, message)) << message;
    // The last cut keeps the four-byte size word and a single byte of stream.
    for (std::size_t keep : {file.size() - 1, file.size() - 2, file.size() / 2, std::size_t{5}}) {
        TSkinReader cut;
        EXPECT_FALSE(cut.ReadPackage(std::string_view(file).substr(0, keep), message)) << keep;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind("皮肤文件已损坏，不能载入：", 0), 0u) << keep;
        // Unless so little is left that the size word alone gives it away.
        if (keep > file.size() / 4) {
            EXPECT_EQ(message, "皮肤文件已损坏，不能载入：文件不完整") << keep;
        }
        EXPECT_EQ(cut.member_count(), 0);
    }
}

TEST(SkinPackage, WriterAndReaderAgree) {
    const std::vector<skin_member> members = {{"skin.ini", "[a]\r\nb=1\r\n"}, {"p.bmp", std::string(5000, 'p')}};
    // One version without a block and two with blocks of different lengths, so the writer has to
    // insert what the reader skips.
    for (std::int32_t version : {20000, 60000, 70000}) {
        TSkinReader r;
        std::string message;
        ASSERT_TRUE(r.ReadPackage(pack_skin_file(build_skin_package(members, version)), message)) << message;
        EXPECT_EQ(r.GetFile("P.BMP"), members[1].bytes);
        EXPECT_EQ(r.version(), version);
    }
}
