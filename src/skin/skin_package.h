#pragma once
// Packed skin files: a 4-byte unpacked size followed by an LZHUF stream that
// decodes to a skin package (a small archive of one description text and
// bitmaps). TSkinReader unpacks one and answers member lookups.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

namespace skin_limits {
// The largest skin package unpacked: the bitmaps of a skin are far smaller.
inline constexpr std::int64_t max_unpacked = std::int64_t{32} << 20;
// One input byte never yields more than this many output bytes (a match of
// 60 bytes takes at least ten bits), so a larger size is a damaged header.
inline constexpr std::int64_t max_expansion = 48;
inline constexpr int max_members = 1001;
// The pixels all pictures of one skin may have together (the largest skins
// hold about 0.4 million); a picture beyond that stays empty.
inline constexpr std::int64_t max_pixels = std::int64_t{16} << 20;
// A skin file longer than this is refused before it is read.
inline constexpr std::int64_t max_packed = max_unpacked;
}  // namespace skin_limits

// The versions a package may have and the block each skips after the header.
// Nothing for another version.
std::optional<std::int32_t> skin_version_block(std::int32_t version);

// Lower-cases the ASCII letters of GBK text, leaving the second byte of a
// two-byte character alone.
std::string skin_lower(std::string_view gbk);

// The message of a package whose version is not one of the six.
inline constexpr const char* older_skin_message = "This is Older Skin File\rPlease update to new version !";

class TSkinReader {
public:
    // Unpacks packed (size word and LZHUF stream) into the package bytes.
    // Raises convert_error (with the reason, in Chinese) for a size below 0,
    // above skin_limits::max_unpacked, or larger than the stream could hold,
    // and for a stream that ends before the package does.
    static std::string Decompress(std::span<const std::uint8_t> packed);

    // Reads a packed skin file. Returns false with the reason in message: a
    // version other than the six, or a package whose names or sizes do not
    // fit in it. Nothing of this reader changes then.
    bool ReadPackage(std::span<const std::uint8_t> packed, std::string& message);
    bool ReadPackage(std::string_view packed, std::string& message);

    // The bytes of the first member whose lower-cased name equals name
    // lower-cased; empty when there is none.
    std::string GetFile(std::string_view name) const;
    // The first member whose name contains fragment (as written); its name in
    // member_name. Empty bytes and name when there is none.
    std::string FindFile(std::string_view fragment, std::string& member_name) const;

    const std::vector<std::string>& member_names() const { return names_; }
    std::int32_t member_count() const { return static_cast<std::int32_t>(names_.size()); }
    std::int32_t version() const { return version_; }

private:
    std::string member(std::size_t index) const;
    std::vector<std::string> names_;
    std::vector<std::int32_t> sizes_;
    std::vector<std::size_t> offsets_;
    std::string data_;
    std::int32_t version_ = 0;
    std::int32_t name_list_length_ = 0;
    std::uint32_t reserved_[2]{};
};

// ---- writing (the project's skin tool and tests)

struct skin_member {
    std::string name;
    std::string bytes;
};

// A skin package of version 20000 (no skipped block) or another of the six
// versions (its block filled with zero bytes).
std::string build_skin_package(const std::vector<skin_member>& members, std::int32_t version = 20000);
// The packed skin file of a package.
std::string pack_skin_file(std::string_view package);

}  // namespace luvaro
