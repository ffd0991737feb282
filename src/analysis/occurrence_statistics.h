#pragma once
// The figures of the occurrence page (出现次数统计图) and the itemised page
// (分项统计): how often the analysed value took each value, or fell into each
// class, over a window of draws; and the zone lines of the range dialog.
// Values come in record order (oldest first), read from the value column.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace luvaro {

// Records first..last (1-based, inclusive) of a counting window; empty when
// last < first.
struct record_window {
    std::int32_t first = 1;
    std::int32_t last = 0;
    std::int32_t size() const { return last < first ? 0 : last - first + 1; }
    bool operator==(const record_window&) const = default;
};

// "近" n: the n newest of count records (all of them when there are fewer).
record_window recent_window(std::int32_t record_count, std::int32_t n);
// "自定义": the records from..to; a to before the from gives no records.
record_window custom_window(std::int32_t from_record, std::int32_t to_record);

// "自定义" by issues: the records of the from issue to the to issue of the
// working history. An issue that is not in the history gives no records
// rather than a window from wherever the search left off.
record_window issue_window(std::int32_t from_issue, std::int32_t to_issue);

// The value column of records window.first..window.last (oldest first).
std::vector<std::int32_t> window_values(int column, record_window window);

// ---------------------------------------------------------------- 出现次数统计图

inline constexpr std::int32_t tally_slot_count = 2001;  // values 0..2000

struct tally_slot {
    std::int32_t value = 0;
    std::int32_t count = 0;
    bool operator==(const tally_slot&) const = default;
};

// Slot i starts as (i, 0); every value 0..2000 counts in its slot, other
// values are not tallied.
std::vector<tally_slot> tally_values(std::span<const std::int32_t> values);

enum class tally_order { regular, ascending, descending };

// Orders the slots lo..hi (clipped to the table) by count; slots of equal
// count keep their order.
void order_slots(std::vector<tally_slot>& slots, std::int32_t lo, std::int32_t hi, tally_order order);

// ---------------------------------------------------------------- 分项统计

enum class item_split { odd_even, prime_composite, zones, remainder };

inline constexpr std::int32_t item_class_limit = 100;  // class indexes 0..100

struct item_counts {
    std::int32_t first = 0;  // first class index
    std::int32_t last = 0;   // last class index
    std::vector<std::int32_t> counts;     // counts[i - first] for class i
    std::vector<std::string> labels;      // labels[i - first]
};

// Classes of values: 奇偶 (0 odd, 1 even), 质合 (0 prime with 1 counting as
// prime, 1 otherwise), 分区 (zone 1..parts of lo..hi, a value below the range
// in zone 1, one above it in none), 除 (remainder 0..parts-1). A value whose
// class falls outside 0..100 (a negative remainder) is not counted.
item_counts count_items(std::span<const std::int32_t> values, item_split split, std::int32_t parts,
                        std::int32_t lo, std::int32_t hi);

// ---------------------------------------------------------------- 取值范围及分区

// Bounds 0..zones of lo..hi: zone k holds bounds[k-1] + 1 .. bounds[k], the
// last (size mod zones) zones one value wider.
std::vector<std::int32_t> zone_bounds(std::int32_t lo, std::int32_t hi, std::int32_t zones);

// "第1分区<0..2>;  第2分区<3..5>;  第3分区<6..9>;  " for 0..9 in 3 zones.
std::string zone_line(std::int32_t lo, std::int32_t hi, std::int32_t zones);

// The dialog's text: for every zone count (2..15, or only the one given) the
// header line, the zone line and an empty line.
std::string zone_dialog_text(std::int32_t lo, std::int32_t hi, std::int32_t only_zones = 0);

// Where the labels beside a pie go: wanted are the heights the labels of one
// side would take (top to bottom order is kept); each label moves as little as
// it can so that labels stand at least gap apart within top..bottom. When
// they do not all fit there at that gap, they share top..bottom evenly: every
// label stays inside the chart, closer together.
std::vector<std::int32_t> spread_labels(const std::vector<std::int32_t>& wanted, std::int32_t gap, std::int32_t top,
                                        std::int32_t bottom);

}  // namespace luvaro
