#pragma once
// The forecast of a plan run turned into something to bet with: a condition
// for the combination builder's filter, or the list of bets that satisfy the
// forecast (the bet panel of 追号攻略), and the panel's line layout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forecast/chase_plans.h"

namespace luvaro {

// The plan in force: the selected item's type, style and number count and
// the lists its run left.
struct plan_forecast {
    std::string type;
    std::uint8_t style = 0;  // 0 定码, 1 杀码
    std::int32_t number_count = 3;
    plan_lists lists;
};

// ---------------------------------------------------------------- filter conditions

enum class plan_condition_table : std::uint8_t {
    tail_groups,    // tail_group_conds, list 出号设置
    number_groups,  // number_group_conds, list 出号设置(记事版): whole numbers
    formulas,       // selfzb_conds, list 自定义指标
    extra_single,   // fqgl_selfzb1 (games with one extra number)
    extra_several,  // fqgl_selfzb2
};

struct plan_filter_condition {
    plan_condition_table table = plan_condition_table::formulas;
    std::vector<std::uint8_t> numbers;  // a number group
    std::string name;                   // a formula condition
    std::string code;
    std::vector<std::int32_t> values;   // hit counts of a group, allowed values of a formula
};

// The condition 预测转至过滤 appends for the current game: the unplaced and
// compound types a group of numbers, a tail group on a game of single digits
// and a number group where the numbers reach 10. Nothing for a type
// that has none or a list the run did not leave; "指标代码有误！" for an
// indicator item without a code or with one that does not compile.
struct plan_condition_refusal {
    std::string message;
};
std::variant<std::monostate, plan_filter_condition, plan_condition_refusal> plan_filter_condition_of(
    const plan_forecast& f);

// The line the builder's list shows for the condition: "号码组: 3 8 1 ;命中个数: 1 2 3 "
// (+ "容错"; a number group writes its numbers with two digits), or name (+ " 容错") + " 取值: " + each value and a blank (大底
// values zero-padded to position_count digits).
std::string plan_condition_line(const plan_filter_condition& c, bool tolerant);

// What the user is told after the condition was added.
std::string plan_condition_message(const plan_forecast& f, const plan_filter_condition& c, std::string_view extra_label);

// ---------------------------------------------------------------- bets

// The formula and allowed values that decide the bets (no values: every
// candidate passes).
struct plan_bet_condition {
    std::string code;
    std::vector<std::int32_t> values;
};
// Nothing for a type without bets, a game beyond the panel's positions or a
// missing list; "指标代码有误！" as above.
std::variant<std::monostate, plan_bet_condition, plan_condition_refusal> plan_bet_condition_of(const plan_forecast& f);

// Whether the bet panel serves the current game: up to five positions of a
// lotto game, up to three of a digit game.
bool plan_bets_allowed();

// Every candidate of the current game that satisfies the condition, as bet
// texts: digit games the numbers written together ("381") in lexicographic
// order; lotto games the distinct numbers ascending, two digits each, joined
// by blanks ("01 02 03"). All candidates are judged as one batch
// (candidate_batch). 组选大底 bets are reduced to group bets.
struct plan_bets_result {
    bool computed = false;  // false: no bets for this plan (nothing to show)
    std::string message;    // "指标代码有误！"
    std::vector<std::string> bets;
};
plan_bets_result PlanBets(const plan_forecast& f);

// The panel's text: bets each followed by a blank, a new line after every
// per_row bets, lines trimmed on the right. per_row below 1 counts as 1.
std::string bet_panel_text(const std::vector<std::string>& bets, std::int32_t per_row);
// "计划组号：" + count + "注".
std::string bet_count_label(std::size_t count);

// 滤除组号 on a list: the bets equal to none of removed, in their order.
std::vector<std::string> without_bets(const std::vector<std::string>& bets, const std::vector<std::string>& removed);

}  // namespace luvaro
