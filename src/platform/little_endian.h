#pragma once
// Signed 32-bit fields of the program's binary files, stored little-endian
// whatever the machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace luvaro {

inline void append_le32(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xffU));
}

// The field at bytes at .. at + 3 of in; the caller checks they are there.
inline std::int32_t le32_at(std::string_view in, std::size_t at) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

}  // namespace luvaro
