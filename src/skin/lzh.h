#pragma once
// LZHUF: LZSS over a 4096-byte ring with adaptive Huffman coding of literals
// and match lengths, the compression of packed skin files. The decoder reads
// every skin the program loads; the encoder exists for the project's own skin
// tool and for tests.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace luvaro {

class ElzhException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace lzh {

inline constexpr int ring_size = 4096;       // N
inline constexpr int lookahead = 60;         // F: longest match
inline constexpr int threshold = 2;          // a match codes at least 3 bytes
inline constexpr int symbol_count = 256 - threshold + lookahead;  // 314
inline constexpr int tree_size = symbol_count * 2 - 1;            // 627
inline constexpr int root = tree_size - 1;                        // 626
inline constexpr unsigned rebuild_limit = 0x8000;
inline constexpr int prefill = ring_size - lookahead;             // 4036 blanks

// The decoding tables of a match position, indexed by its first byte: the
// upper 6 bits of the position and the bit count of that code (3 to 8).
std::uint8_t position_code(std::uint8_t index_byte);
std::uint8_t position_length(std::uint8_t index_byte);

}  // namespace lzh

// The adaptive Huffman model shared by the decoder and the encoder.
class lzh_tree {
public:
    lzh_tree();
    void start();
    void update(int symbol);
    // Decoding: the child of node (0 first, 1 second); a value >= tree_size is
    // the leaf of symbol value - tree_size.
    int son(int node) const { return son_[static_cast<std::size_t>(node)]; }
    int parent(int node) const { return prnt_[static_cast<std::size_t>(node)]; }

private:
    void rebuild();
    std::uint16_t freq_[lzh::tree_size + 1]{};
    std::int16_t prnt_[lzh::tree_size + lzh::symbol_count]{};
    std::int16_t son_[lzh::tree_size]{};
};

class TLZH {
public:
    // Decodes input until exactly count bytes were produced. Input that runs
    // out is read as zero bytes, as the format asks; ran_out, when given, is
    // set when the decoding used bits beyond the input's end (a stream cut
    // short: whole streams end in their last byte).
    static std::string Unpack(std::span<const std::uint8_t> input, std::size_t count, bool* ran_out = nullptr);
};

// Encodes data so that TLZH::Unpack(result, data.size()) gives data back.
std::string lzh_pack(std::span<const std::uint8_t> data);

}  // namespace luvaro
