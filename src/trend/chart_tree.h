#pragma once
// The chart tree of 纵向走势: one node per class with its charts below, and
// the tree's commands on the chart system (adding, deleting and moving charts
// and classes, the file names of the chart files). The page shows the nodes
// and asks; everything it changes in the chart system goes through here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/chart_system.h"

namespace luvaro {

// One node in the order the tree shows them (its absolute index). A class
// node carries its class index and no chart; a chart node its chart and the
// chart's class. Class nodes carry their index rather than being looked up by
// name, so that of two classes of one name the second can be acted on.
struct chart_tree_node {
    std::int32_t class_index = 0;
    std::int32_t chart_index = -1;  // -1: a class node
    std::string text;
    bool is_chart() const { return chart_index >= 0; }
    bool operator==(const chart_tree_node&) const = default;
};

// Classes in index order, each followed by its charts in array order.
std::vector<chart_tree_node> chart_tree_nodes(const tgrid_admin& charts);

// The class of the node at absolute index k (-1 when k names no node).
std::int32_t chart_tree_class(const std::vector<chart_tree_node>& nodes, std::int32_t k);

// The class 添加图表 preselects: that of the selected node, the last class
// when nothing is selected (k = -1).
std::int32_t chart_tree_default_class(const tgrid_admin& charts, const std::vector<chart_tree_node>& nodes,
                                      std::int32_t k);

// A chart belongs to a class the tree lists: before the first chart of a
// chart system without classes, this makes its first class, named
// first_chart_class_name. True when it made one.
inline constexpr const char* first_chart_class_name = "我的图表";
bool ensure_chart_class(tgrid_admin& charts);

// The class a chart added or changed in the editor goes to: the editor's
// choice when it names a class, else the last class (-1 when there is none).
std::int32_t chosen_chart_class(const tgrid_admin& charts, std::int32_t choice);

// Takes the next chart slot for 添加图表, emptied: its index, or -1 with
// grid_count unchanged when every slot is in use.
std::int32_t take_chart_slot(tgrid_admin& charts);
inline constexpr const char* chart_slots_full_text = "图表系统最多只能有501个图表，无法再添加图表。";

// Drops chart j, the charts after it moving down one slot.
void delete_chart(tgrid_admin& charts, std::int32_t j);

// Swaps the chart of node k with the one before (up) or after it. Nothing
// happens at either end of the tree or when the neighbour is a class node, so
// a chart never leaves its class. Returns the moved chart's new absolute
// index, or -1 when nothing moved.
std::int32_t move_chart(tgrid_admin& charts, const std::vector<chart_tree_node>& nodes, std::int32_t k, bool up);

// The node selected after deleting the chart at absolute index k from a tree
// that now has node_count nodes: the same index, or the last node when k is
// now past it (-1 for an empty tree).
std::int32_t selection_after_delete(std::int32_t k, std::int32_t node_count);

// Drops class c with all its charts; the other charts keep their order, those
// of later classes moving down one class.
void delete_chart_class(tgrid_admin& charts, std::int32_t c);

// Swaps class c with the one before (up) or after it: the two classes' charts
// trade class indexes (their array order stays) and the names swap. False,
// with nothing changed, at either end.
bool move_chart_class(tgrid_admin& charts, std::int32_t c, bool up);

// The file name as typed when it holds ext anywhere, else with ext appended.
std::string with_chart_extension(std::string name, std::string_view ext);

// 载入图表系统: refuses a file that does not exist (a missing file would be
// created empty and empty the chart system, which the next save would write
// over the game's file) with a message; otherwise loads it (which refuses a
// damaged file and changes nothing then). True when the chart system was replaced.
bool load_chart_system_file(const std::string& file_name);
// The message for a missing file.
std::string chart_system_missing_text(const std::string& file_name);

// 查看指标代码: an item's formula with its feature applied, and the label
// "<caption><feature>的指标代码". Nothing for a 分布图 or 列表 item, which is no
// indicator.
struct chart_item_code {
    std::string code;
    std::string label;
};
std::optional<chart_item_code> item_code_of(const titem_data_info& item);
inline constexpr const char* not_an_indicator_text = "分布图或列表图都不是指标!";
// The name an item carries into the indicator analysis and into conditions:
// its caption and feature name, preceded by the chart's name and "之" when
// the tree's selection is a chart (chart_name not null).
std::string item_indicator_name(const titem_data_info& item, const std::string* chart_name);

}  // namespace luvaro
