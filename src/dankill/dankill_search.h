#pragma once
// The formula search of the extra-number and tail panels (蓝码杀号, 副区定胆,
// 红码杀尾): random formulas of the panel's form, a weighted sum of one
// indicator over the preceding draws plus a constant, folded into the value
// range, either kept as they come or judged over a stretch of the history as
// the panel's backtest judges them and kept when their accuracy and wrong runs
// meet the settings. In scheme mode the limits on the scheme as a whole look
// at the formulas kept before the candidate too.
//
// The columns of the indicator's look-backs are evaluated once, when the
// search is made (formula_columns.h); candidates are then judged in batches
// from those columns with the formula language's own arithmetic, so a kept
// formula gives the panel exactly the values it was judged by. The search
// reads working_draw_data and never changes it; the history must not change
// while a search exists.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dankill/dankill_schemes.h"

namespace luvaro {

// A limit that holds for the first `formulas` formulas of a scheme.
struct scheme_limit {
    std::int32_t value = 0;
    std::int32_t formulas = 5;
};

struct scheme_search_settings {
    panel_kind panel = panel_kind::hmsw;  // lmsh, fqtd or hmsw
    bool judge = true;                    // 搜索生成; false: 随机生成, kept as they come
    std::string code = "z_hw";            // the indicator the formulas weigh
    std::int32_t lookback = 6;
    std::int32_t lo = 1;
    std::int32_t hi = 10;
    double target_low = 80;  // accuracy in percent
    double target_high = 100;
    // The stretch judged: `issues` records from the record `first_record`.
    std::int32_t first_record = 0;
    std::int32_t issues = 0;
    std::int32_t wanted = 1;  // formulas to keep
    // 方案中公式允许最大连错: the candidate's longest wrong run at most this.
    std::optional<std::int32_t> formula_run_limit;
    // 方案中最后连错的期数: the trailing run of issues with a wrong formula at least this.
    std::optional<scheme_limit> last_run_at_least;
    // 方案允许最大连错: the longest run of issues with a wrong formula at most this.
    std::optional<scheme_limit> scheme_run_limit;
    // 每一期同时发生错误的公式数: wrong formulas of one issue at most this.
    std::optional<scheme_limit> wrong_per_issue_limit;
};

// A formula of the search's form: coefficients r1..rn then r0 give
// ((r1*ref(code,1))+...+(rn*ref(code,n))+r0)%(hi-lo+1)+lo.
std::string search_formula_text(std::string_view code, const std::vector<std::int32_t>& coefficients, std::int32_t lo,
                                std::int32_t hi);

// Whether a value is right at an issue whose draw text the panel built
// (dankill_kernels: extra numbers each followed by a blank, or tails): the
// kill panels are right when the value was not drawn (value_in_draw_text:
// by its decimal text, or by the numbers where the zone reaches 10),
// 副区定胆 when it was.
bool panel_value_right(panel_kind panel, std::int32_t value, std::string_view draw_text);

// The base panel (大底推荐): a value names a number of the base type (0 单选
// the number itself; 1 组六, 2 组三, 3 组选 an entry of the group tables) and is
// right where that number is the record's draw (its digits sorted for the
// groups). Builds the group tables when they are not.
bool base_value_right(int base_type, std::int32_t value, std::int32_t record);
// 组选二码 of the shape panel: a code is killed rightly unless both its
// digits are in the record's draw.
bool pair_value_right(std::int32_t value, std::int32_t record);

// The draw text the panel judges a record by.
std::string panel_draw_text(panel_kind panel, std::int32_t record);

struct kept_formula {
    std::string text;
    std::int32_t rights = 0;             // over the stretch (随机生成: 0)
    std::int32_t longest_wrong_run = 0;  // 随机生成: 0
};

class scheme_search {
public:
    // Checks the settings and evaluates the look-back columns; raises error
    // with the user's message when the settings cannot be searched (a range
    // outside the history, an indicator that does not compile or fails).
    scheme_search(scheme_search_settings settings, std::uint32_t seed);

    // Makes and judges up to `candidates` candidates, fewer once enough are
    // kept; gives how many it made.
    std::int64_t step(std::int64_t candidates);
    // Judges the candidate of these coefficients (r1..rn, then r0) and keeps
    // it when it passes; true when kept.
    bool offer(const std::vector<std::int32_t>& coefficients);

    bool done() const { return kept_.size() >= static_cast<std::size_t>(settings_.wanted); }
    const std::vector<kept_formula>& kept() const { return kept_; }
    std::int64_t tried() const { return tried_; }
    const scheme_search_settings& settings() const { return settings_; }

private:
    // The values of the candidate over the stretch; false when its
    // arithmetic overflows somewhere (the panel could not judge it as a whole).
    bool values_of(const std::vector<std::int32_t>& coefficients, std::vector<std::int32_t>& out) const;
    bool right_at(std::int32_t value, std::size_t issue) const;
    bool passes(const std::vector<std::int32_t>& coefficients, kept_formula& out);

    scheme_search_settings settings_;
    std::mt19937 gen_;
    std::int64_t tried_ = 0;
    std::vector<kept_formula> kept_;
    // columns_[k - 1][j]: ref(code, k) at issue j of the stretch.
    std::vector<std::vector<std::int32_t>> columns_;
    std::vector<std::string> draw_texts_;
    // found_[j * span + (v - found_lo_)]: the text of v occurs in draw j, for
    // every value a candidate can take.
    std::int32_t found_lo_ = 0;
    std::int32_t found_span_ = 0;
    std::vector<std::uint8_t> found_;
    // Per issue: how many kept formulas were wrong there.
    std::vector<std::int32_t> kept_wrong_;
    // Scratch of a candidate.
    std::vector<std::int32_t> values_;
    std::vector<std::uint8_t> wrong_;
};

}  // namespace luvaro
