/*
 * Holds the fixed table of module pages and tracks which of them are visible, in the order they
 * were opened, and which one is active. show appends and activates, activate only moves between
 * visible pages, and close_active removes the active page and picks its successor. A separate
 * routine deletes a forecast record from a draw table.
 */
#include "shell/page_road.h"

#include <algorithm>

#include "platform/errors.h"

namespace luvaro {

namespace {

// tab_sheet uses the page's value as an index, so the rows must stand in the order of the
// module_page values.
constexpr std::array<tab_sheet_info, module_page_count> sheets{{
    {module_page::tjq, "ts_tjq", "统计区", 0, "n_tjq", false, true, false},
    {module_page::zh, "ts_zh", "rizu", 2, "n_zh", false, true, false},
    {module_page::fxd, "ts_fxd", " 综合分析", 1, "n_fxd", false, true, false},
    {module_page::moredb, "ts_moredb", "更多图表", 3, "n_moredb", false, true, false},
    {module_page::zbpx, "ts_zbpx", "指标管理", 8, "n_zbpx", false, true, false},
    {module_page::zbpxz, "ts_zbpxz", "指标剖析", 5, "", false, false, false},
    {module_page::tdsh, "ts_tdsh", "定胆杀号", 6, "n_tdsh", true, true, false},
    {module_page::set, "ts_set", "设置", 4, "n_set", false, false, true},
    {module_page::predict, "ts_predict", "预测集锦", 9, "n_predict", true, true, false},
    {module_page::zhgl, "ts_zhgl", "追号攻略", 10, "n_zhgl", true, true, false},
}};

}  // namespace

const std::array<tab_sheet_info, module_page_count>& tab_sheets() { return sheets; }

const tab_sheet_info& tab_sheet(module_page page) {
    const auto i = static_cast<std::size_t>(page);
    if (i >= sheets.size()) throw range_error("模块页编号越界");
    return sheets[i];
}

std::optional<module_page> page_of_menu_item(std::string_view menu_item) {
    // Without this test an empty text would match a row that has an empty menu_item.
    if (menu_item.empty()) return std::nullopt;
    for (const auto& s : sheets) {
        if (s.menu_item == menu_item) return s.page;
    }
    return std::nullopt;
}

bool page_road::show(module_page page) {
    const bool was_hidden = !is_visible(page);
    // A page already visible keeps its place; only the active page changes.
    if (was_hidden) visible_.push_back(page);
    active_ = page;
    return was_hidden;
}

std::optional<module_page> page_road::close_active() {
    if (!active_ || visible_.empty()) return std::nullopt;
    const module_page closed = *active_;
    auto it = std::find(visible_.begin(), visible_.end(), closed);
    if (it == visible_.end()) return std::nullopt;
    // erase returns the page that followed. With A, B, C visible, closing B activates C; closing
    // C, which has no follower, activates B, the new last one.
    it = visible_.erase(it);
    if (visible_.empty())
        active_.reset();
    else if (it != visible_.end())
        active_ = *it;
    else
        active_ = visible_.back();
    return closed;
}

bool page_road::activate(module_page page) {
    if (!is_visible(page)) return false;
    active_ = page;
    return true;
}

bool page_road::is_visible(module_page page) const {
    return std::find(visible_.begin(), visible_.end(), page) != visible_.end();
}

void page_road::reset() {
    visible_.clear();
    active_.reset();
}

bool drop_forecast_record(t_s_dm& table) {
    // Records are numbered from 1. The search runs from the last one back and stops at the first
    // match, so at most one record is deleted per call.
    for (std::int32_t r = table.RecordCount(); r >= 1; --r) {
        if (table.Record(r).fields[0] == forecast_issue) {
            table.SetRecNo(r);
            table.Delete(false);
            return true;
        }
    }
    return false;
}

}  // namespace luvaro
