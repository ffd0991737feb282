/*
 * Reads a packed skin file into named members and writes the same layout back. ReadPackage unpacks
 * through Decompress, then checks the version, the name list and the size table on local copies,
 * and fills the reader's fields only at the end. The lookups cut their result out of data_ with
 * the offsets worked out there, so they find nothing before a package has been read. Writing takes
 * two steps: build_skin_package lays out header, block, names, sizes and contents, and
 * pack_skin_file compresses that behind its size word.
 */
#include "skin/skin_package.h"

#include <cstring>

#include "platform/errors.h"
#include "skin/lzh.h"

namespace luvaro {

namespace {

// Little-endian, built from the highest byte down: 20 4E 00 00 gives 0x4E20, which is 20000. The
// caller makes sure that four bytes exist from at on.
std::int32_t read_i32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}

void put_i32(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

const char* damaged_text = "皮肤文件已损坏，不能载入：";

}  // namespace

std::optional<std::int32_t> skin_version_block(std::int32_t version) {
    switch (version) {
        case 20000: return 0;
        case 30000: return 256;
        case 40000: return 80;
        case 50000: return 48;
        case 60000: return 117;
        case 70000: return 69;
        default: return std::nullopt;
    }
}

std::string skin_lower(std::string_view gbk) {
    std::string out(gbk);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // A lead byte at the very end has no partner; it falls through to the letter test, which
        // leaves it as it is.
        if (c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
            ++i;  // the second byte of a GBK character may look like a letter
        } else if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string TSkinReader::Decompress(std::span<const std::uint8_t> packed) {
    if (packed.size() < 4) throw convert_error(std::string(damaged_text) + "文件太短");
    const std::string_view head(reinterpret_cast<const char*>(packed.data()), 4);
    // Held in 64 bits, so the product in the expansion check below cannot overflow. With 10 bytes
    // of stream the largest size accepted is 48 * (10 + 2) = 576.
    const std::int64_t size = read_i32(head, 0);
    const auto stream = packed.subspan(4);
    if (size < 0 || size > skin_limits::max_unpacked)
        throw convert_error(std::string(damaged_text) + "解压后的大小不合理");
    // Checked before anything is allocated: a few damaged bytes must not ask
    // for 32 MiB.
    if (size > skin_limits::max_expansion * (static_cast<std::int64_t>(stream.size()) + 2))
        throw convert_error(std::string(damaged_text) + "解压后的大小超出了压缩数据所能容纳的");
    bool cut_short = false;
    std::string out = TLZH::Unpack(stream, static_cast<std::size_t>(size), &cut_short);
    // The format reads missing input as zero bytes, which would make a cut
    // file a skin with blank pictures: it is refused as damaged instead.
    if (cut_short) throw convert_error(std::string(damaged_text) + "文件不完整");
    return out;
}

bool TSkinReader::ReadPackage(std::string_view packed, std::string& message) {
    return ReadPackage(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), message);
}

bool TSkinReader::ReadPackage(std::span<const std::uint8_t> packed, std::string& message) {
    std::string package;
    try {
        package = Decompress(packed);
    } catch (const convert_error& e) {
        message = e.what();
        return false;
    }
    const std::string_view p(package);
    // A package too short for a version word counts as version 0, which has no block, and ends
    // with the older-skin message.
    const std::int32_t version = p.size() >= 4 ? read_i32(p, 0) : 0;
    const auto block = skin_version_block(version);
    if (!block) {
        message = older_skin_message;
        return false;
    }
    auto damaged = [&message](const char* why) {
        message = std::string(damaged_text) + why;
        return false;
    };
    // The 16 header bytes are the version, the list length and two words kept in reserved_. With
    // version 30000 the names start at 16 + 256 = 272.
    const auto start = static_cast<std::size_t>(16 + *block);
    if (p.size() < start) return damaged("文件头不完整");
    const std::int32_t list_length = read_i32(p, 4);
    if (list_length < 0 || static_cast<std::size_t>(list_length) > p.size() - start)
        return damaged("成员名表超出了文件");

    // Lowered once here, so GetFile only has to lower the name it is asked for.
    const std::string list = skin_lower(p.substr(start, static_cast<std::size_t>(list_length)));
    std::vector<std::string> names;
    std::size_t i = 0;
    // A break at the end adds no name, while an empty line between breaks does, and takes its own
    // entry in the size table: "a.ini", CR LF, "b.bmp", CR LF gives two names.
    while (i < list.size()) {
        std::size_t e = i;
        while (e < list.size() && list[e] != '\r' && list[e] != '\n') ++e;
        names.push_back(list.substr(i, e - i));
        // CR LF is one break; a lone CR or LF is one too.
        if (e < list.size()) e += (list[e] == '\r' && e + 1 < list.size() && list[e + 1] == '\n') ? 2 : 1;
        i = e;
        if (names.size() > static_cast<std::size_t>(skin_limits::max_members)) return damaged("成员过多");
    }
    const std::size_t sizes_at = start + static_cast<std::size_t>(list_length);
    // Dividing what is left, instead of multiplying the count, keeps the comparison free of
    // overflow.
    if ((p.size() - sizes_at) / 4 < names.size()) return damaged("成员大小表超出了文件");
    const std::size_t data_at = sizes_at + 4 * names.size();
    std::vector<std::int32_t> sizes;
    std::vector<std::size_t> offsets;
    std::size_t total = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::int32_t s = read_i32(p, sizes_at + 4 * k);
        // The subtraction cannot wrap: the table was found to fit, and total grows only by sizes
        // that passed this test.
        if (s < 0 || static_cast<std::size_t>(s) > p.size() - data_at - total) return damaged("成员超出了文件");
        sizes.push_back(s);
        offsets.push_back(total);
        total += static_cast<std::size_t>(s);
    }

    // names_, sizes_ and offsets_ share one index, and the offsets count from data_at, so they are
    // replaced together with data_.
    names_ = std::move(names);
    sizes_ = std::move(sizes);
    offsets_ = std::move(offsets);
    data_ = package.substr(data_at);
    version_ = version;
    name_list_length_ = list_length;
    std::memcpy(reserved_, p.data() + 8, sizeof reserved_);
    message.clear();
    return true;
}

std::string TSkinReader::member(std::size_t index) const {
    // The index is not checked here; both lookups pass one from their loop over names_.
    return data_.substr(offsets_[index], static_cast<std::size_t>(sizes_[index]));
}

std::string TSkinReader::GetFile(std::string_view name) const {
    const std::string wanted = skin_lower(name);
    for (std::size_t k = 0; k < names_.size(); ++k)
        if (names_[k] == wanted) return member(k);
    return {};
}

std::string TSkinReader::FindFile(std::string_view fragment, std::string& member_name) const {
    for (std::size_t k = 0; k < names_.size(); ++k) {
        // The stored names are in lower case and the fragment is not converted, so a capital
        // letter in it matches nothing.
        if (names_[k].find(fragment) != std::string::npos) {
            member_name = names_[k];
            return member(k);
        }
    }
    member_name.clear();
    return {};
}

// A member name must hold no CR or LF, or the reader would split it. One member "a.bmp" of 10
// bytes at version 20000 makes 16 + 7 + 4 + 10 = 37 bytes.
std::string build_skin_package(const std::vector<skin_member>& members, std::int32_t version) {
    const auto block = skin_version_block(version);
    if (!block) throw range_error("皮肤包版本无效");
    std::string names;
    for (const skin_member& m : members) names += m.name + "\r\n";
    std::string out;
    put_i32(out, version);
    put_i32(out, static_cast<std::int32_t>(names.size()));
    put_i32(out, 0);
    put_i32(out, 0);
    out.append(static_cast<std::size_t>(*block), '\0');
    out += names;
    for (const skin_member& m : members) put_i32(out, static_cast<std::int32_t>(m.bytes.size()));
    for (const skin_member& m : members) out += m.bytes;
    return out;
}

std::string pack_skin_file(std::string_view package) {
    std::string out;
    put_i32(out, static_cast<std::int32_t>(package.size()));
    out += lzh_pack(std::span(reinterpret_cast<const std::uint8_t*>(package.data()), package.size()));
    return out;
}

}  // namespace luvaro
