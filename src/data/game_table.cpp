/*
 * Keeps the lottery game definitions in game_table and turns the chosen one into globals.
 * load_game_table creates a missing file from the shipped games, reads it back, checks the records
 * before decoding them and ends in select_game, which sets current_game, the labels and the number
 * limits. The combination builders and finders work from those limits, so a game has to be
 * selected before they run; the main-number pair also needs position_count, which is not set here.
 * The builders append after the entries already counted, so a fresh build needs the counters reset
 * first.
 */
#include "data/game_table.h"

#include <cstring>
#include <filesystem>

#include "data/data_globals.h"
#include "data/game_records.h"
#include "platform/checked_int.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {
namespace {

// Writes a length byte followed by the text, with no terminator. With the limit of 50 bytes a
// field takes at most 51, which is why the name at offset 1 ends just before the counts at 52, and
// the labels at 60 and 111 end at 110 and 161, the last byte of the record.
void put_short_string(char* out, std::string_view utf8) {
    std::string gbk = utf8_to_gbk_limited(utf8, game_text_capacity);
    out[0] = static_cast<char>(gbk.size());
    std::memcpy(out + 1, gbk.data(), gbk.size());
}

std::string get_short_string(const char* in) {
    // A length byte above the capacity is cut to it, so 200 reads 50 bytes and the view stays
    // inside the field.
    std::size_t len = std::min<std::size_t>(static_cast<unsigned char>(in[0]), game_text_capacity);
    return gbk_to_utf8(std::string_view(in + 1, len));
}

}  // namespace

tcpstyle default_game(int index) {
    tcpstyle g;
    g.name = "自定义彩种" + std::to_string(index);
    g.main_count = 6;
    g.main_min = 1;
    g.main_max = 33;
    g.extra_count = 1;
    g.extra_min = 1;
    g.extra_max = 16;
    g.has_extra = 1;
    g.kind = 1;
    return g;
}

// Slots 0 and 1 are digit games, slot 2 takes the limits of default_game under its own name and
// labels, and slots 3 to 20 stay custom games. Those have empty labels until select_game fills
// them.
tcpstyle shipped_game(int index) {
    if (index == 0) return digit_game("福彩3D");
    if (index == 1) return digit_game("体彩排列三");
    tcpstyle g = default_game(index);
    if (index == 2) {
        g.name = "双色球";
        g.main_label = "红号";
        g.extra_label = "蓝号";
    }
    return g;
}

// The extra fields keep their zero defaults, which game_record_problem accepts: an extra count of
// 0 is allowed and 0..0 is a valid range.
tcpstyle digit_game(std::string name) {
    tcpstyle g;
    g.name = std::move(name);
    g.main_count = 3;
    g.main_min = 0;
    g.main_max = 9;
    g.kind = 0;
    g.main_label = "位";
    g.extra_label = "特别号";
    return g;
}

void encode_game_record(const tcpstyle& g, char* out) {
    // Byte 0 is not written below, and a short text leaves the rest of its field untouched.
    // Clearing first gives both a fixed value, so equal games encode to equal bytes.
    std::memset(out, 0, game_record_size);
    put_short_string(out + 1, g.name);
    out[52] = static_cast<char>(g.main_count);
    out[53] = static_cast<char>(g.main_min);
    out[54] = static_cast<char>(g.main_max);
    out[55] = static_cast<char>(g.extra_count);
    out[56] = static_cast<char>(g.extra_min);
    out[57] = static_cast<char>(g.extra_max);
    out[58] = static_cast<char>(g.has_extra);
    out[59] = static_cast<char>(g.kind);
    put_short_string(out + 60, g.main_label);
    put_short_string(out + 111, g.extra_label);
}

// Does no range checks of its own: load_game_table runs game_record_problem on the same bytes
// first. The offsets must stay in step with encode_game_record.
tcpstyle decode_game_record(const char* in) {
    auto byte = [in](int off) { return static_cast<std::uint8_t>(in[off]); };
    tcpstyle g;
    g.name = get_short_string(in + 1);
    g.main_count = byte(52);
    g.main_min = byte(53);
    g.main_max = byte(54);
    g.extra_count = byte(55);
    g.extra_min = byte(56);
    g.extra_max = byte(57);
    g.has_extra = byte(58);
    g.kind = byte(59);
    g.main_label = get_short_string(in + 60);
    g.extra_label = get_short_string(in + 111);
    return g;
}

void write_game_file(const std::string& path, std::span<const tcpstyle, game_slot_count> table) {
    // The whole image is built in memory first, so the file is replaced in one write rather than
    // record by record.
    std::string bytes(game_record_size * game_slot_count, '\0');
    for (int k = 0; k < game_slot_count; ++k)
        encode_game_record(table[static_cast<std::size_t>(k)], bytes.data() + game_record_size * static_cast<std::size_t>(k));
    write_file_atomic(path, bytes);
}

// Returns the first problem found as a phrase that load_game_table puts after the record number,
// or nothing for a usable record. has_extra and kind are not examined, since other code gives any
// byte there a meaning: select_game takes a has_extra other than 1 as 0.
std::optional<std::string> game_record_problem(const char* in) {
    auto byte = [in](int off) { return static_cast<int>(static_cast<unsigned char>(in[off])); };
    // A short string: its length within the field, GBK text without a control byte.
    auto text_problem = [&](int off, const char* what) -> std::optional<std::string> {
        const int len = byte(off);
        // Tested before the view is formed, because a longer length would reach into the next
        // field or, from offset 111, past the end of the record.
        if (len > game_text_capacity)
            return std::string(what) + "的长度 " + std::to_string(len) + " 超过 " + std::to_string(game_text_capacity) +
                   " 字节";
        const std::string_view text(in + off + 1, static_cast<std::size_t>(len));
        // The comparison is made unsigned: GBK lead bytes are 0x80 or more and would be negative
        // in a signed char, so ordinary Chinese text would count as control characters.
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x20) return std::string(what) + "含有控制字符";
        if (text_shape_problem(text, "", game_text_capacity)) return std::string(what) + "不是 GBK 编码的文字";
        return std::nullopt;
    };
    if (auto p = text_problem(1, "名称")) return p;
    const int main_count = byte(52), main_min = byte(53), main_max = byte(54);
    const int extra_count = byte(55), extra_min = byte(56), extra_max = byte(57);
    if (main_count < 1 || main_count > 7) return "主号个数 " + std::to_string(main_count) + " 不在 1 到 7 之间";
    if (extra_count > 7) return "特别号个数 " + std::to_string(extra_count) + " 超过 7";
    // Together with the limit of 99 on the maximum below, this bounds the minimum too. An accepted
    // main range therefore holds between 1 and 100 numbers.
    if (main_min > main_max)
        return "主号最小值 " + std::to_string(main_min) + " 大于最大值 " + std::to_string(main_max);
    if (extra_min > extra_max)
        return "特别号最小值 " + std::to_string(extra_min) + " 大于最大值 " + std::to_string(extra_max);
    if (main_max > 99) return "主号最大值 " + std::to_string(main_max) + " 超过 99";
    if (extra_max > 99) return "特别号最大值 " + std::to_string(extra_max) + " 超过 99";
    if (auto p = text_problem(60, "主号名称")) return p;
    if (auto p = text_problem(111, "特别号名称")) return p;
    return std::nullopt;
}

void load_game_table(int current_index) {
    const std::string path = program_file("database\\cps.typ");
    // a damaged settings file must not make the program index past the table
    const int index = current_index >= 0 && current_index < game_slot_count ? current_index : 0;
    // With an error code the status call reports trouble instead of throwing. A failure other than
    // "not found" yields a different type, so the file is not recreated over it and read_file
    // below has to deal with it.
    std::error_code ec;
    // A link to nothing (or a loop of links) stands in the file's place: it is
    // read, and refused, rather than written through.
    const bool something_there = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
    // After a successful write control falls through to the normal read, so the new file passes
    // the same checks as an old one. Only an io_error takes the in-memory way out.
    if (!something_there) {
        std::array<tcpstyle, game_slot_count> shipped;
        for (int k = 0; k < game_slot_count; ++k) shipped[static_cast<std::size_t>(k)] = shipped_game(k);
        try {
            make_folders(program_file("database"));
            write_game_file(path, shipped);
            notify("彩种定义文件 " + path + " 不存在，已按程序自带的彩种表（福彩3D、体彩排列三、双色球及自定义彩种）重新建立。");
        } catch (const io_error& e) {
            // A folder that cannot be written (a read-only run) still runs,
            // with the shipped games in memory.
            notify("彩种定义文件 " + path + " 不存在，本次运行使用程序自带的彩种表；未能建立该文件：" + e.what());
            game_table = shipped;
            select_game(index);
            return;
        }
    }
    // 21 records of 162 bytes; a file far larger is no game table
    constexpr std::uintmax_t max_game_file_bytes = 64 * 1024;
    std::string bytes = read_file(path, max_game_file_bytes);
    // Exactly 21 records: bytes past them are no part of a table the
    // program wrote, and a table that is not what it seems is not read.
    if (bytes.size() != game_record_size * game_slot_count)
        throw io_error("彩种定义文件 " + path + (bytes.size() < game_record_size * game_slot_count ? " 不完整" : " 过长") +
                       "：应有 21 条记录（3402 字节），实有 " + std::to_string(bytes.size()) +
                       " 字节。请换回完好的文件，或删除它以重建程序自带的彩种表。");
    // The records are checked in a pass of their own before the first is decoded. A bad record 21
    // thus leaves game_table as it was instead of half replaced.
    for (int k = 0; k < game_slot_count; ++k)
        if (auto problem = game_record_problem(bytes.data() + game_record_size * static_cast<std::size_t>(k)))
            throw io_error("彩种定义文件 " + path + " 已损坏：第 " + std::to_string(k + 1) + " 条记录的" + *problem +
                           "，没有彩种能这样定义。请换回完好的文件，或删除它以重建程序自带的彩种表。");
    for (int k = 0; k < game_slot_count; ++k)
        game_table[static_cast<std::size_t>(k)] =
            decode_game_record(bytes.data() + game_record_size * static_cast<std::size_t>(k));
    select_game(index);
}

// The index is checked before anything changes, and current_game is set before set_number_labels,
// which uses it to find its slot. The combination tables and position_count are left alone, so
// they still belong to the previous game until they are rebuilt.
void select_game(int index) {
    check_index(index, 0, game_slot_count - 1);
    current_game = static_cast<std::uint8_t>(index);
    set_number_labels();
    const tcpstyle& g = game_table[current_game];
    main_count = g.main_count;
    extra_count = g.extra_count;
    main_min = g.main_min;
    main_max = g.main_max;
    extra_min = g.extra_min;
    extra_max = g.extra_max;
    // The file may hold any byte here; the global is reduced to 0 or 1.
    has_extra = g.has_extra == 1 ? 1 : 0;
}

// Overwrites the labels in the table slot itself, so for the current game the ones read from the
// file are lost; other slots keep theirs. The name has to match exactly.
void set_number_labels() {
    tcpstyle& g = game_table[current_game];
    if (g.name == "双色球") {
        g.main_label = "红号";
        g.extra_label = "蓝号";
    } else if (g.name == "超级大乐透") {
        g.main_label = "主号";
        g.extra_label = "副号";
    } else {
        g.main_label = "位";
        g.extra_label = "特别号";
    }
}

// Counts like an odometer with the last position turning fastest. Two positions over 0..1 give 00,
// 01, 10, 11, the order find_combination relies on to compute a place. An unusable position count
// or an empty range leaves the table unchanged.
void build_combination_table() {
    const int positions = position_count;
    if (positions < 1 || positions > 7) return;
    const int range = main_max - main_min + 1;
    if (range <= 0) return;
    std::int64_t total = 1;
    // Done in 64 bits: seven positions over 100 numbers make 10^14, far past 32 bits. Three
    // positions over 0..9 make 1000.
    for (int p = 0; p < positions; ++p) total *= range;
    if (combination_count + total > combination_table_size)
        throw range_error("号码组合数 " + std::to_string(total) + " 超过组合表容量 " +
                          std::to_string(combination_table_size) + "，该彩种的位数和号码范围不能使用组合表");
    std::array<int, 7> value{};
    value.fill(main_min);
    for (;;) {
        // The count is raised before use, so entries start at 1 and 0 stays free to mean "not
        // found".
        combination_entry& e = combination_table[static_cast<std::size_t>(++combination_count)];
        for (int p = 0; p < positions; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(value[static_cast<std::size_t>(p)]);
        // Carries from the right: over 0..9 the value 0 9 9 has its last two positions reset to 0
        // and then its first raised, giving 1 0 0. When every position was at the maximum, p ends
        // at -1 and the table is complete.
        int p = positions - 1;
        while (p >= 0 && value[static_cast<std::size_t>(p)] == main_max) value[static_cast<std::size_t>(p--)] = main_min;
        if (p < 0) break;
        ++value[static_cast<std::size_t>(p)];
    }
}

std::int32_t find_combination(std::span<const std::uint8_t> numbers) {
    const auto n = static_cast<std::size_t>(position_count);
    // A negative position_count becomes a huge unsigned value and is refused here as well. Eight
    // positions pass, but go straight to the search, as build_combination_table makes no more than
    // seven.
    if (n < 1 || n > 8 || numbers.size() < n + 1) return 0;
    // The table as build_combination_table fills it for the current game:
    // the tuple's place in lexicographic order over main_min..main_max. The
    // entry there is checked; a table filled otherwise is searched.
    const std::int64_t range = static_cast<std::int64_t>(main_max) - main_min + 1;
    if (n <= 7 && range > 0) {
        // Reads the numbers as digits in base range. For 1 2 3 over 0..9 the place is
        // (1*10+2)*10+3 = 123, so the entry is 124.
        std::int64_t index = 0;
        bool inside = true;
        for (std::size_t p = 1; p <= n && inside; ++p) {
            const std::int64_t digit = static_cast<std::int64_t>(numbers[p]) - main_min;
            // A number below main_min would make the place negative and index in front of the
            // table; the loop stops at the first number outside the range.
            inside = digit >= 0 && digit < range;
            index = index * range + digit;
        }
        if (inside && index + 1 <= combination_count) {
            const combination_entry& e = combination_table[static_cast<std::size_t>(index + 1)];
            const combination_entry& first = combination_table[1];
            bool first_is_lowest = true;
            for (std::size_t p = 0; p < n; ++p) first_is_lowest = first_is_lowest && first[p] == main_min;
            if (first_is_lowest && std::memcmp(e.data(), numbers.data() + 1, n) == 0)
                return static_cast<std::int32_t>(index + 1);
        }
    }
    // Reached when the computed entry is absent or differs. The scan goes upward, so the lowest
    // matching index is returned.
    for (std::int32_t k = 1; k <= combination_count; ++k) {
        const combination_entry& e = combination_table[static_cast<std::size_t>(k)];
        if (std::memcmp(e.data(), numbers.data() + 1, n) == 0) return k;
    }
    return 0;
}

// Decides for ordinal depth+1 first to take it, then to leave it out. Started with buffer[0] and
// depth at 0, choosing 2 of 3 gives 1 2, then 1 3, then 2 3.
void build_extra_combination_table(std::array<std::uint8_t, 3>& buffer, int depth, int total) {
    if (extra_count > 2) throw range_error("特别号个数超过 2 个，不能建立特别号组合表");
    int chosen = buffer[0];
    // Gives up a branch where even taking all remaining ordinals would not reach extra_count.
    if ((total - depth) + chosen < extra_count) return;
    if (chosen == extra_count) {
        // Room is tested entry by entry, so entries added before the exception remain. From an
        // empty table with room for 100, choosing 2 of 14 fits with 91 entries, while 2 of 15
        // would need 105.
        if (extra_combination_count >= extra_combination_table_size)
            throw range_error("特别号组合数超过 100 注，不能建立特别号组合表");
        auto& e = extra_combination_table[static_cast<std::size_t>(++extra_combination_count)];
        for (int i = 0; i < extra_count; ++i) e[static_cast<std::size_t>(i)] = buffer[static_cast<std::size_t>(i + 1)];
        return;
    }
    if (depth == total) return;
    buffer[0] = static_cast<std::uint8_t>(chosen + 1);
    buffer[static_cast<std::size_t>(chosen + 1)] = static_cast<std::uint8_t>(depth + 1);
    build_extra_combination_table(buffer, depth + 1, total);
    // Undoes the choice before the branch without this ordinal. The old value may stay in its
    // slot, since the next choice overwrites it.
    buffer[0] = static_cast<std::uint8_t>(chosen);
    build_extra_combination_table(buffer, depth + 1, total);
}

// Entries made by build_extra_combination_table are ascending ordinals from 1, so 5 2 does not
// match the entry 2 5. With extra_count 0 the answer is 0.
std::int32_t find_extra_combination(std::span<const std::uint8_t> numbers) {
    const auto n = static_cast<std::size_t>(extra_count);
    if (n < 1 || n > 2 || numbers.size() < n + 1) return 0;
    for (std::int32_t k = 1; k <= extra_combination_count; ++k) {
        const auto& e = extra_combination_table[static_cast<std::size_t>(k)];
        if (std::memcmp(e.data(), numbers.data() + 1, n) == 0) return k;
    }
    return 0;
}

}  // namespace luvaro
