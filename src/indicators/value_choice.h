#pragma once
// The logic behind the value-choice dialog "取值选择": the values offered, the
// ticks, ticking by conditions (parity, prime, tails, remainders, distance from
// and direction against the current value, a sub-range, a typed list), the
// text a caller stores ("3,5"), the filter assistant's column and the typed
// list's text files. The dialog reads its controls into value_choice_conditions
// and shows what the model holds. select_values is the one selection by
// conditions, also behind the builder's number picker of the same caption.
#include <array>
#include <cstdint>
#include <utility>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// Two bounds of a condition, both included. `missing` marks a bound left
// empty: the first value that reaches the test ends the selection with the
// condition's message. from > to passes nothing.
struct choice_bounds {
    bool missing = false;
    double from = 0;
    double to = 0;
};

// The conditions of both value-choice dialogs; each one set is in force. A
// value is selected when it passes all of them, tested in this order.
struct value_conditions {
    std::optional<std::vector<std::int32_t>> listed;  // typed list: k is one of them
    std::optional<bool> odd;                          // 奇数 (true) / 偶数
    std::optional<bool> prime;                        // 质数 (true) / 合数, by is_prime
    std::optional<std::string> tails;                 // 尾数: the text of k % 10 occurs in it
    // 除m余数 at m = 3..9: the box of k mod m (0..m-1) must be ticked.
    std::array<std::optional<std::array<bool, 9>>, 10> remainders{};
    std::optional<choice_bounds> change;    // 振幅: |k - current|; "变化量未输入数据"
    std::optional<bool> rise;               // 升 (true): k > current; 降: k <= current
    std::optional<choice_bounds> range;     // 取值范围: k; "取值范围未输入数据"
    std::optional<choice_bounds> two_mean;  // 二期均值: (k + current) / 2 as a real; "二期均值未输入数据"
};

struct choice_selection {
    std::vector<std::int32_t> values;  // selected, ascending
    std::string message;               // set when a bound was missing; selection stopped there
};

// The values lo..hi that pass every condition of c; current is the value the
// change, rise and two-mean conditions measure against.
choice_selection select_values(std::int32_t lo, std::int32_t hi, std::int64_t current, const value_conditions& c);

// What the condition controls of the dialog say. Bounds and the typed list are
// texts as the user typed them.
struct value_choice_conditions {
    bool typed_list = false;  // "文本方式输入"
    std::string typed_text;
    bool parity = false;  // "奇偶"
    bool odd = true;      // "奇数" (else "偶数")
    bool prime = false;   // "质合"
    bool prime_wanted = true;  // "质数" (else "合数")
    bool tail = false;         // "尾数"
    std::string tail_text = "0 1 2 3 4 5 6 7 8 9";
    // "除m余数" for m = 3..9 and its boxes "除m余r" (r = 0..m-1).
    std::array<bool, 10> remainder{};
    std::array<std::array<bool, 9>, 10> remainder_boxes{};
    bool amplitude = false;  // "振幅": from <= |k - current| <= to
    std::string amplitude_from, amplitude_to;
    bool rise_fall = false;  // "升降"
    bool rise = true;        // "升" (else "降")
    bool sub_range = false;  // "取值范围"
    std::string range_from, range_to;
    bool operator==(const value_choice_conditions&) const = default;
};

// The bounds of a ticked 取值范围 as numbers (from, to), for the list to offer
// them; none when the box is unticked or a bound is empty or no integer.
std::optional<std::pair<std::int32_t, std::int32_t>> range_condition_bounds(const value_choice_conditions& c);

// The typed list: runs of 0-9, "-" and "." separated by anything else, each an
// integer. A run that is no integer raises convert_error, more than 2001
// numbers range_error.
std::vector<std::int32_t> parse_typed_values(std::string_view text);

// The typed list as the box 文本方式输入 takes it: whole numbers (an optional
// "-" and digits) separated by blanks, commas, semicolons or "、", each within
// lo..hi. The first token that is no whole number, or a number outside
// lo..hi, is named in the message; more than 2001 numbers are refused too.
std::expected<std::vector<std::int32_t>, std::string> read_typed_values(std::string_view text, std::int32_t lo,
                                                                       std::int32_t hi);

// What a typed value of the indicator code may be: a number of the current
// game for the codes of its numbers (z_num1.. the main numbers, f_num1.. the
// extra numbers), else whatever the value list offers or can be widened to
// (offered_lo..offered_hi and 0..2000).
std::pair<std::int32_t, std::int32_t> typed_value_domain(std::string_view code, std::int32_t offered_lo,
                                                         std::int32_t offered_hi);

// Point size of the value list for the range lo..hi.
int choice_font_size(std::int32_t lo, std::int32_t hi);

// A list of more values than this is refused (range_error).
inline constexpr std::int64_t max_choice_values = 100001;

class value_choice_model {
public:
    // The code of the indicator the values are chosen for; may be empty.
    std::string zb_code;

    // Offers lo..hi (nothing when hi < lo), every value unticked.
    void SetValueRange(std::int32_t lo, std::int32_t hi);
    std::int32_t value_lo() const { return lo_; }
    std::int32_t value_hi() const { return hi_; }
    std::int32_t value_count() const { return static_cast<std::int32_t>(ticks_.size()); }
    int font_size() const { return choice_font_size(lo_, hi_); }

    // Ticks by value; a value outside the list is a range error.
    bool ticked(std::int32_t v) const;
    void set_ticked(std::int32_t v, bool on);
    void tick_all();
    void untick_all();
    void reverse();

    std::vector<std::int32_t> ticked_values() const;
    // The ticked values in decimal, ascending, joined by "," (empty when none).
    std::string ticked_values_text() const;

    // "按以上条件设置取值": ticks exactly the values that pass every ticked
    // condition. Every input is checked first: a missing bound ("变化量未输入
    //数据", "取值范围未输入数据"), a code that is needed for the current value
    // but empty or does not compile, or an empty history is shown through the
    // notifier and false returned; a bound or typed number that is no integer
    // raises convert_error. In all these cases the ticks stay as they were.
    bool tick_by_conditions(const value_choice_conditions& c);

private:
    std::int32_t lo_ = 0;
    std::int32_t hi_ = -1;
    std::vector<std::uint8_t> ticks_;
};

// The filter assistant's data: the code's value at every record of
// working_draw_data written into field value_column (1..50), and the range to
// chart: lowest .. highest, or lowest .. lowest + position_count - 1 when they
// are equal. An empty or faulty code ("公式有误") or an empty history is shown
// through the notifier and nothing is written.
struct choice_value_range {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};
std::optional<choice_value_range> write_filter_assistant_column(std::string_view code, int value_column);

// "载入": every line of the GBK text file followed by one blank, joined.
std::string load_typed_values_text(const std::string& path);
// "保存": ".txt" appended when the file's name has no extension; the text written
// (GBK, atomically) as the file's one line. Returns the path written.
std::string save_typed_values_text(std::string path, std::string_view text);

}  // namespace luvaro
