#include "skin/lzh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace luvaro {

namespace lzh {

namespace {

// The position tables follow from how the first byte of a position is split:
// value 0 takes the index bytes 0x00-0x1F and is coded in 3 bits, values 1-3
// take 16 index bytes each (4 bits), 4-11 take 8 (5 bits), 12-23 take 4
// (6 bits), 24-47 take 2 (7 bits) and 48-63 one each (8 bits).
struct position_tables {
    std::array<std::uint8_t, 256> code{};    // index byte -> upper 6 bits
    std::array<std::uint8_t, 256> length{};  // index byte -> bits of the code
    std::array<std::uint8_t, 64> first{};    // upper 6 bits -> first index byte
    std::array<std::uint8_t, 64> bits{};     // upper 6 bits -> bits of the code
};

const position_tables& tables() {
    static const position_tables t = [] {
        position_tables p;
        struct group {
            int values;
            int run;
            int bits;
        };
        const group groups[] = {{1, 32, 3}, {3, 16, 4}, {8, 8, 5}, {12, 4, 6}, {24, 2, 7}, {16, 1, 8}};
        int index = 0;
        int value = 0;
        for (const group& g : groups) {
            for (int v = 0; v < g.values; ++v, ++value) {
                p.first[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(index);
                p.bits[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(g.bits);
                for (int k = 0; k < g.run; ++k, ++index) {
                    p.code[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
                    p.length[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(g.bits);
                }
            }
        }
        return p;
    }();
    return t;
}

}  // namespace

std::uint8_t position_code(std::uint8_t index_byte) { return tables().code[index_byte]; }
std::uint8_t position_length(std::uint8_t index_byte) { return tables().length[index_byte]; }

}  // namespace lzh

using namespace lzh;

// ---------------------------------------------------------------- the tree

lzh_tree::lzh_tree() { start(); }

void lzh_tree::start() {
    for (int i = 0; i < symbol_count; ++i) {
        freq_[i] = 1;
        son_[i] = static_cast<std::int16_t>(i + tree_size);
        prnt_[i + tree_size] = static_cast<std::int16_t>(i);
    }
    int i = 0;
    for (int j = symbol_count; j <= root; ++j, i += 2) {
        freq_[j] = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
        son_[j] = static_cast<std::int16_t>(i);
        prnt_[i] = prnt_[i + 1] = static_cast<std::int16_t>(j);
    }
    freq_[tree_size] = 0xFFFF;  // sentinel: no node is ever moved past it
    prnt_[root] = 0;
}

// Halves the leaf frequencies and builds the inner nodes again in frequency
// order.
void lzh_tree::rebuild() {
    int j = 0;
    for (int i = 0; i < tree_size; ++i) {
        if (son_[i] >= tree_size) {
            freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1) / 2);
            son_[j] = son_[i];
            ++j;
        }
    }
    for (int i = 0, n = symbol_count; n < tree_size; i += 2, ++n) {
        const unsigned f = static_cast<unsigned>(freq_[i]) + freq_[i + 1];
        int k = n - 1;
        while (f < freq_[k]) --k;
        ++k;
        const auto count = static_cast<std::size_t>(n - k);
        std::memmove(&freq_[k + 1], &freq_[k], count * sizeof(freq_[0]));
        freq_[k] = static_cast<std::uint16_t>(f);
        std::memmove(&son_[k + 1], &son_[k], count * sizeof(son_[0]));
        son_[k] = static_cast<std::int16_t>(i);
    }
    for (int i = 0; i < tree_size; ++i) {
        const int k = son_[i];
        if (k >= tree_size)
            prnt_[k] = static_cast<std::int16_t>(i);
        else
            prnt_[k] = prnt_[k + 1] = static_cast<std::int16_t>(i);
    }
}

void lzh_tree::update(int symbol) {
    if (freq_[root] == rebuild_limit) rebuild();
    int c = prnt_[symbol + tree_size];
    do {
        const unsigned k = ++freq_[c];
        if (k > freq_[c + 1]) {
            // The frequencies rise with the node index (the sentinel ends
            // them), so the last node of lower frequency is found by
            // bisection: long runs of equal frequencies are common.
            const auto* first_higher = std::upper_bound(&freq_[c + 1], &freq_[tree_size] + 1, k - 1);
            const int l = static_cast<int>(first_higher - freq_) - 1;
            freq_[c] = freq_[l];
            freq_[l] = static_cast<std::uint16_t>(k);
            const int i = son_[c];
            prnt_[i] = static_cast<std::int16_t>(l);
            if (i < tree_size) prnt_[i + 1] = static_cast<std::int16_t>(l);
            const int j = son_[l];
            son_[l] = static_cast<std::int16_t>(i);
            prnt_[j] = static_cast<std::int16_t>(c);
            if (j < tree_size) prnt_[j + 1] = static_cast<std::int16_t>(c);
            son_[c] = static_cast<std::int16_t>(j);
            c = l;
        }
        c = prnt_[c];
    } while (c != 0);
}

// ---------------------------------------------------------------- decoding

namespace {

// Bits are taken most significant first; past the end of the input zero
// bytes are read. The buffer holds up to 64 bits so that it is refilled
// about once every seven bytes rather than at every bit.
class bit_reader {
public:
    explicit bit_reader(std::span<const std::uint8_t> in) : in_(in) {}
    int bit() {
        if (len_ < 1) fill();
        const auto b = static_cast<int>(buf_ >> 63);
        buf_ <<= 1;
        --len_;
        return b;
    }
    unsigned byte() {
        if (len_ < 8) fill();
        const auto b = static_cast<unsigned>(buf_ >> 56);
        buf_ <<= 8;
        len_ -= 8;
        return b;
    }
    // Whether more bits were taken than the input holds.
    bool past_end() const {
        return pos_ * 8 - static_cast<std::size_t>(len_) > in_.size() * 8;
    }

private:
    void fill() {
        while (len_ <= 56) {
            const std::uint64_t c = pos_ < in_.size() ? in_[pos_] : 0u;
            ++pos_;
            buf_ |= c << (56 - len_);
            len_ += 8;
        }
    }
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::uint64_t buf_ = 0;
    int len_ = 0;
};

}  // namespace

std::string TLZH::Unpack(std::span<const std::uint8_t> input, std::size_t count, bool* ran_out) {
    std::string out;
    if (ran_out != nullptr) *ran_out = false;
    if (count == 0) return out;
    out.resize(count);
    lzh_tree tree;
    bit_reader bits(input);
    // Positions the blank pre-fill does not reach read as zero bytes.
    std::array<std::uint8_t, ring_size + lookahead - 1> ring{};
    std::fill_n(ring.begin(), prefill, std::uint8_t{' '});
    unsigned r = prefill;
    std::size_t n = 0;
    while (n < count) {
        int c = tree.son(root);
        while (c < tree_size) c = tree.son(c + bits.bit());
        c -= tree_size;
        tree.update(c);
        if (c < 256) {
            out[n++] = static_cast<char>(c);
            ring[r] = static_cast<std::uint8_t>(c);
            r = (r + 1) & (ring_size - 1);
            continue;
        }
        unsigned i = bits.byte();
        const unsigned upper = static_cast<unsigned>(position_code(static_cast<std::uint8_t>(i))) << 6;
        for (int j = position_length(static_cast<std::uint8_t>(i)) - 2; j > 0; --j) i = (i << 1) + static_cast<unsigned>(bits.bit());
        const unsigned position = upper | (i & 0x3Fu);
        unsigned from = (r - position - 1) & (ring_size - 1);
        const int length = c - 255 + threshold;
        for (int k = 0; k < length && n < count; ++k) {
            const std::uint8_t b = ring[from];
            from = (from + 1) & (ring_size - 1);
            out[n++] = static_cast<char>(b);
            ring[r] = b;
            r = (r + 1) & (ring_size - 1);
        }
    }
    if (ran_out != nullptr) *ran_out = bits.past_end();
    return out;
}

// ---------------------------------------------------------------- encoding

namespace {

class bit_writer {
public:
    void put(unsigned value, int count) {  // the count low bits of value, highest first
        for (int i = count - 1; i >= 0; --i) {
            acc_ = (acc_ << 1) | ((value >> i) & 1u);
            if (++len_ == 8) {
                out_.push_back(static_cast<char>(acc_));
                acc_ = 0;
                len_ = 0;
            }
        }
    }
    std::string finish() {
        if (len_ > 0) out_.push_back(static_cast<char>(acc_ << (8 - len_)));
        return std::move(out_);
    }

private:
    std::string out_;
    unsigned acc_ = 0;
    int len_ = 0;
};

void put_symbol(bit_writer& w, lzh_tree& tree, int symbol) {
    // The path from the leaf up to the root, emitted from the root down. An
    // odd node is the second child of its parent.
    std::uint8_t path[tree_size];
    int depth = 0;
    for (int k = tree.parent(symbol + tree_size); k != root; k = tree.parent(k)) path[depth++] = static_cast<std::uint8_t>(k & 1);
    while (depth > 0) w.put(path[--depth], 1);
    tree.update(symbol);
}

}  // namespace

std::string lzh_pack(std::span<const std::uint8_t> data) {
    const std::size_t n = data.size();
    std::vector<std::uint8_t> hist(static_cast<std::size_t>(prefill) + n);
    std::fill_n(hist.begin(), prefill, std::uint8_t{' '});
    std::copy(data.begin(), data.end(), hist.begin() + prefill);
    const std::size_t total = hist.size();

    constexpr std::size_t hash_size = 1u << 16;
    constexpr int max_chain = 256;
    std::vector<std::int32_t> head(hash_size, -1);
    std::vector<std::int32_t> prev(total, -1);
    auto hash = [&](std::size_t p) {
        return ((static_cast<std::size_t>(hist[p]) << 8) ^ (static_cast<std::size_t>(hist[p + 1]) << 4) ^ hist[p + 2] ^
                (static_cast<std::size_t>(hist[p + 1]) << 11)) &
               (hash_size - 1);
    };
    std::size_t inserted = 0;
    auto insert_up_to = [&](std::size_t end) {  // positions [inserted, end)
        for (; inserted < end; ++inserted) {
            if (inserted + 2 >= total) continue;
            const std::size_t h = hash(inserted);
            prev[inserted] = head[h];
            head[h] = static_cast<std::int32_t>(inserted);
        }
    };

    lzh_tree tree;
    bit_writer w;
    const auto& t = lzh::tables();
    std::size_t cur = prefill;
    while (cur < total) {
        insert_up_to(cur);
        const std::size_t room = std::min<std::size_t>(lookahead, total - cur);
        std::size_t best_len = 0;
        std::size_t best_from = 0;
        if (room > threshold) {
            int chain = max_chain;
            for (std::int32_t a = head[hash(cur)]; a >= 0 && chain-- > 0; a = prev[static_cast<std::size_t>(a)]) {
                const auto from = static_cast<std::size_t>(a);
                if (cur - from > ring_size) break;
                std::size_t len = 0;
                while (len < room && hist[from + len] == hist[cur + len]) ++len;
                if (len > best_len) {
                    best_len = len;
                    best_from = from;
                    if (len == room) break;
                }
            }
        }
        if (best_len <= threshold) {
            put_symbol(w, tree, hist[cur]);
            ++cur;
            continue;
        }
        put_symbol(w, tree, static_cast<int>(best_len) + 255 - threshold);
        const auto position = static_cast<unsigned>(cur - best_from - 1);
        const unsigned upper = position >> 6;
        w.put(static_cast<unsigned>(t.first[upper]) >> (8 - t.bits[upper]), t.bits[upper]);
        w.put(position & 0x3Fu, 6);
        cur += best_len;
    }
    return w.finish();
}

}  // namespace luvaro
