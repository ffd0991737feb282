#pragma once
// 指标派生: new indicator lines ("caption    code") made from source indicator
// lines by the regular method (wrapping each source in amplitude, omission and
// last-digit formulas), the combination method (several randomly chosen
// sources under one feature) and the number-group method (random groups of
// main numbers). Blank source lines are skipped.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace luvaro {

// Draws a whole number uniformly from 0..n-1 (n >= 1). A generation takes one
// such source seeded once, so that the candidates of a run do not repeat.
using random_pick = std::function<std::int32_t(std::int32_t n)>;
random_pick uniform_pick(std::mt19937_64& generator);

// ---------------------------------------------------------------- 常规法

inline constexpr std::size_t regular_box_count = 14;

// A box of the regular method: its component name and caption, in the order
// in which the lines of one source line are made.
struct regular_box {
    const char* name;
    const char* caption;
};
extern const std::array<regular_box, regular_box_count> regular_boxes;

struct regular_settings {
    std::array<bool, regular_box_count> ticked{true};  // only 振幅 at first
    std::int32_t omission_periods = 30;                // 限定遗漏期数
    std::string code_front;                            // 代码拼凑: trimmed before use
    std::string code_after;
};

// For every source line (caption c, code x; a line without a blank is both),
// for every ticked box in the order of regular_boxes, the line c' + "    " + x':
// 振幅 "c的振幅    zf(x)", 遗漏 "c的N期遗漏    ylz_limit(x,N)", ..., 代码拼凑
// "拼凑指标:front x back    front x back".
std::vector<std::string> regular_lines(const std::vector<std::string>& source, const regular_settings& settings);

// ---------------------------------------------------------------- 指标组合法

inline constexpr std::size_t combination_feature_count = 30;
// The features of the combine function, by index.
extern const std::array<const char*, combination_feature_count> combination_features;

struct combination_settings {
    std::int32_t indicator_count = 3;  // k: 组合中指标的个数
    std::int32_t line_count = 20;      // G: 产生个数
    bool tail_digit = false;           // 指标取尾数
    // The feature index (指定特征), or nothing for a feature drawn for every
    // line (特征随机).
    std::optional<std::int32_t> feature = 0;
};

inline constexpr const char* too_few_sources_message = "组合中设定的指标个数不能大于可用指标个数。";

// G lines "c1,...,ck的组合的<feature>    combine(x1,...,xk,f)": for each, k
// different source lines drawn (a line drawn again is drawn anew), in the
// order drawn, then the feature when it is random. With 指标取尾数 each code
// becomes "(x)%10" and each caption gets "的尾". Fewer non-blank source lines
// than k, a k or G below 1, or a feature outside the list is told (nullopt).
std::optional<std::vector<std::string>> combination_lines(const std::vector<std::string>& source,
                                                          const combination_settings& settings, const random_pick& pick);

// ---------------------------------------------------------------- 号码组法

struct number_group_settings {
    std::int32_t line_count = 100;  // G: 随机产生 ... 条
    std::int32_t size_from = 2;     // lo <= 每条指标包含号码的个数 <= hi
    std::int32_t size_to = 5;
};

// G lines "e_hmzh(0,p1,...,pm)" without a caption. A permutation of the main
// numbers main_min..main_max, starting in order, is shuffled before every line
// (position s from main_min to main_max exchanged with main_min + r, r drawn
// from 0..s-1, nothing drawn for s = 0; r stays below the count of main
// numbers) and carries over to the next; m is drawn
// from lo..hi first and p1..pm are the first m numbers of the permutation.
// Main numbers outside 0..49, G below 1, or sizes outside 1..count of main
// numbers or lo > hi are told (nullopt).
std::optional<std::vector<std::string>> number_group_lines(const number_group_settings& settings, std::int32_t main_min,
                                                           std::int32_t main_max, const random_pick& pick);

}  // namespace luvaro
