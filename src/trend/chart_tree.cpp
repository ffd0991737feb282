/*
 * Builds the flat node list of the chart tree from a tgrid_admin and edits that chart system in
 * place. Charts and class names sit in arrays whose leading entries, as many as grid_count and
 * class_count say, are in use. A chart names its class by index, so removing or swapping classes
 * renumbers the charts too. A node list is a snapshot holding array indexes and has to be built
 * again after a change, before the next command uses it. The last functions derive an item's
 * formula, label and name.
 */
#include "trend/chart_tree.h"

#include <algorithm>
#include <utility>

#include "indicators/attribute_kinds.h"
#include "platform/file_io.h"
#include "platform/notifier.h"

namespace luvaro {

namespace {

// Both counts are clamped to the number of slots, so a stored count out of range cannot lead the
// loops past the arrays.
std::int32_t chart_count(const tgrid_admin& charts) { return std::clamp(charts.grid_count, 0, chart_slots); }
std::int32_t class_count(const tgrid_admin& charts) { return std::clamp(charts.class_count, 0, chart_class_slots); }

}  // namespace

std::vector<chart_tree_node> chart_tree_nodes(const tgrid_admin& charts) {
    std::vector<chart_tree_node> nodes;
    const std::int32_t n = chart_count(charts);
    for (std::int32_t i = 0; i < class_count(charts); ++i) {
        nodes.push_back({i, -1, charts.class_names[static_cast<std::size_t>(i)]});
        for (std::int32_t j = 0; j < n; ++j) {
            const tgrid_item& g = charts.grids[static_cast<std::size_t>(j)];
            // Charts are matched by class index: classes A and B with chart 0 in B, 1 in A and 2
            // in B give the nodes A, 1, B, 0, 2. A chart whose grid_class names no class in use
            // gets no node.
            if (g.grid_class == i) nodes.push_back({i, j, g.str_grid_mm});
        }
    }
    return nodes;
}

std::int32_t chart_tree_class(const std::vector<chart_tree_node>& nodes, std::int32_t k) {
    if (k < 0 || k >= static_cast<std::int32_t>(nodes.size())) return -1;
    return nodes[static_cast<std::size_t>(k)].class_index;
}

std::int32_t chart_tree_default_class(const tgrid_admin& charts, const std::vector<chart_tree_node>& nodes,
                                      std::int32_t k) {
    const std::int32_t c = chart_tree_class(nodes, k);
    return c >= 0 ? c : class_count(charts) - 1;
}

bool ensure_chart_class(tgrid_admin& charts) {
    if (class_count(charts) > 0) return false;
    charts.class_names[0] = first_chart_class_name;
    charts.class_count = 1;
    return true;
}

std::int32_t chosen_chart_class(const tgrid_admin& charts, std::int32_t choice) {
    return choice >= 0 && choice < class_count(charts) ? choice : class_count(charts) - 1;
}

std::int32_t take_chart_slot(tgrid_admin& charts) {
    const std::int32_t j = chart_count(charts);
    if (j >= chart_slots) return -1;
    // The slot is reset before it counts as used, so nothing left in it shows up in the new chart.
    charts.grids[static_cast<std::size_t>(j)] = tgrid_item{};
    charts.grid_count = j + 1;
    return j;
}

void delete_chart(tgrid_admin& charts, std::int32_t j) {
    const std::int32_t n = chart_count(charts);
    if (j < 0 || j >= n) return;
    // The tail moves front to back, which is right for a destination before its source; for the
    // last chart the range is empty. The freed slot is reset because a moved-from item may still
    // hold old contents.
    std::move(charts.grids.begin() + j + 1, charts.grids.begin() + n, charts.grids.begin() + j);
    charts.grids[static_cast<std::size_t>(n - 1)] = tgrid_item{};
    charts.grid_count = n - 1;
}

std::int32_t move_chart(tgrid_admin& charts, const std::vector<chart_tree_node>& nodes, std::int32_t k, bool up) {
    const auto count = static_cast<std::int32_t>(nodes.size());
    if (k < 0 || k >= count || !nodes[static_cast<std::size_t>(k)].is_chart()) return -1;
    const std::int32_t other = up ? k - 1 : k + 1;
    if (other < 0 || other >= count || !nodes[static_cast<std::size_t>(other)].is_chart()) return -1;
    // Neighbours in the tree need not be neighbours in the array, so the slots come from the
    // nodes. With charts 0 and 2 in one class and 1 in another, moving 2 up swaps slots 0 and 2
    // and leaves 1 alone. Adjacent chart nodes share a class, so the tree keeps its shape and the
    // returned index also holds in the rebuilt list.
    std::swap(charts.grids[static_cast<std::size_t>(nodes[static_cast<std::size_t>(k)].chart_index)],
              charts.grids[static_cast<std::size_t>(nodes[static_cast<std::size_t>(other)].chart_index)]);
    return other;
}

std::int32_t selection_after_delete(std::int32_t k, std::int32_t node_count) {
    if (node_count <= 0) return -1;
    // With 4 nodes left, k = 4 gives 3; a k of -1 gives 0.
    return std::clamp(k, 0, node_count - 1);
}

void delete_chart_class(tgrid_admin& charts, std::int32_t c) {
    const std::int32_t classes = class_count(charts);
    if (c < 0 || c >= classes) return;
    const std::int32_t n = chart_count(charts);
    // Compacts in place: kept is the next slot to fill and never passes j, so no chart still to be
    // read is overwritten. Deleting class 1 from charts of classes 0, 1, 2, 1, 2 leaves three
    // charts of classes 0, 1, 1.
    std::int32_t kept = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        tgrid_item& g = charts.grids[static_cast<std::size_t>(j)];
        if (g.grid_class == c) continue;
        if (g.grid_class > c) --g.grid_class;
        // Until a chart has been dropped kept equals j, and the item must not be moved onto
        // itself.
        if (kept != j) charts.grids[static_cast<std::size_t>(kept)] = std::move(g);
        ++kept;
    }
    for (std::int32_t j = kept; j < n; ++j) charts.grids[static_cast<std::size_t>(j)] = tgrid_item{};
    charts.grid_count = kept;
    for (std::int32_t i = c; i + 1 < classes; ++i)
        charts.class_names[static_cast<std::size_t>(i)] = std::move(charts.class_names[static_cast<std::size_t>(i + 1)]);
    // This entry held the deleted name or one already moved down, so it is emptied before the
    // count drops.
    charts.class_names[static_cast<std::size_t>(classes - 1)].clear();
    charts.class_count = classes - 1;
}

bool move_chart_class(tgrid_admin& charts, std::int32_t c, bool up) {
    const std::int32_t classes = class_count(charts);
    if (c < 0 || c >= classes) return false;
    const std::int32_t other = up ? c - 1 : c + 1;
    if (other < 0 || other >= classes) return false;
    for (std::int32_t j = 0; j < chart_count(charts); ++j) {
        std::int32_t& g = charts.grids[static_cast<std::size_t>(j)].grid_class;
        // The else is needed: two separate tests would turn a chart of class c into other and
        // straight back into c.
        if (g == c)
            g = other;
        else if (g == other)
            g = c;
    }
    std::swap(charts.class_names[static_cast<std::size_t>(c)], charts.class_names[static_cast<std::size_t>(other)]);
    return true;
}

std::string with_chart_extension(std::string name, std::string_view ext) {
    if (name.find(ext) == std::string::npos) name += ext;
    return name;
}

std::string chart_system_missing_text(const std::string& file_name) {
    return "图表系统文件《" + file_name + "》不存在，图表系统未改变。";
}

bool load_chart_system_file(const std::string& file_name) {
    if (!file_exists(file_name)) {
        notify(chart_system_missing_text(file_name));
        return false;
    }
    return LoadChartSystem(file_name, true);
}

std::optional<chart_item_code> item_code_of(const titem_data_info& item) {
    if (item.grid_style == 2 || item.grid_style == 3) return std::nullopt;
    chart_item_code r;
    // Set beforehand so that the plain formula stands wherever attribute_formula writes nothing.
    r.code = item.str_zb;
    attribute_formula(item.str_zb, item.tz_style, r.code);
    std::string feature;
    attribute_kind_name(item.tz_style, feature);
    r.label = item.str_caption + feature + "的指标代码";
    return r;
}

std::string item_indicator_name(const titem_data_info& item, const std::string* chart_name) {
    std::string feature;
    attribute_kind_name(item.tz_style, feature);
    std::string name;
    if (chart_name != nullptr) name.append(*chart_name).append("之");
    name.append(item.str_caption).append(feature);
    return name;
}

}  // namespace luvaro
