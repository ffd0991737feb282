// The chart tree of 纵向走势: its nodes and the commands that add, delete and
// move charts and classes, the chart file names and the guarded load.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "shell/chart_system.h"
#include "support/test_support.h"
#include "trend/chart_tree.h"

namespace luvaro {
namespace {

// Three classes 甲 乙 丙; the charts A..F in array order lie in the classes
// 0 1 2 0 2 1. The tree is then (absolute index: node)
//   0 甲, 1 A, 2 D, 3 乙, 4 B, 5 F, 6 丙, 7 C, 8 E.
std::unique_ptr<tgrid_admin> six_charts() {
    auto g = std::make_unique<tgrid_admin>();
    g->class_names[0] = "甲";
    g->class_names[1] = "乙";
    g->class_names[2] = "丙";
    g->class_count = 3;
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    const int classes[] = {0, 1, 2, 0, 2, 1};
    for (int j = 0; j < 6; ++j) {
        g->grids[static_cast<std::size_t>(j)].str_grid_mm = names[j];
        g->grids[static_cast<std::size_t>(j)].grid_class = classes[j];
        g->grids[static_cast<std::size_t>(j)].chart_item_count = j;  // tells the slots apart beyond the name
    }
    // The helpers below walk the array only up to grid_count, so it has to equal the number of
    // slots filled above.
    g->grid_count = 6;
    return g;
}

// Names and classes of the charts in array order, as "A0 B1 …".
std::string layout(const tgrid_admin& g) {
    // Reads the array without regard to class_count, so it also shows charts that the tree leaves
    // out.
    std::string s;
    for (int j = 0; j < g.grid_count; ++j) {
        const tgrid_item& c = g.grids[static_cast<std::size_t>(j)];
        if (!s.empty()) s += ' ';
        s += c.str_grid_mm + std::to_string(c.grid_class);
    }
    return s;
}

// Class nodes are put in brackets, so a chart and a class of the same name stay distinct in the
// expected strings.
std::string tree_text(const std::vector<chart_tree_node>& nodes) {
    std::string s;
    for (const chart_tree_node& n : nodes) {
        if (!s.empty()) s += ' ';
        s += n.is_chart() ? n.text : "[" + n.text + "]";
    }
    return s;
}

TEST(ChartTree, ClassesInIndexOrderWithTheirChartsInArrayOrder) {
    const auto g = six_charts();
    const std::vector<chart_tree_node> nodes = chart_tree_nodes(*g);
    EXPECT_EQ(tree_text(nodes), "[甲] A D [乙] B F [丙] C E");
    ASSERT_EQ(nodes.size(), 9u);
    // A node holds the class index, the array index of the chart and the text. D is node 2 but
    // slot 3, so tree and array indexes must not be mixed; a class node has -1 for its slot.
    EXPECT_EQ(nodes[2], (chart_tree_node{0, 3, "D"}));
    EXPECT_EQ(nodes[6], (chart_tree_node{2, -1, "丙"}));
    EXPECT_EQ(nodes[5].chart_index, 5);
}

TEST(ChartTree, AChartOfAClassPastTheClassCountIsNotShown) {
    auto g = six_charts();
    // Slot 4 is E. With class_count 3 the valid classes are 0 to 2, so E drops out of the tree
    // while its slot stays in the array.
    g->grids[4].grid_class = 3;
    EXPECT_EQ(tree_text(chart_tree_nodes(*g)), "[甲] A D [乙] B F [丙] C");
}

TEST(ChartTree, DeletingTheMiddleClassKeepsTheOthersInOrder) {
    auto g = six_charts();
    // The charts of the class go with it: B and F vanish, and C and E are renumbered from class 2
    // to 1 to follow their class name down.
    delete_chart_class(*g, 1);
    EXPECT_EQ(layout(*g), "A0 C1 D0 E1");
    EXPECT_EQ(g->class_count, 2);
    EXPECT_EQ(g->class_names[0], "甲");
    EXPECT_EQ(g->class_names[1], "丙");
    EXPECT_EQ(g->class_names[2], "");
    // Four charts remain in slots 0 to 3, so slot 4, which held E, must be back to its default
    // state.
    EXPECT_EQ(g->grids[4], tgrid_item{});
    EXPECT_EQ(g->grids[1].chart_item_count, 2);  // C's slot moved whole
}

TEST(ChartTree, DeletingTheLastClassAndAClassOutsideTheCount) {
    auto g = six_charts();
    // Index 3 equals the class count and is therefore one past the last class; the call leaves
    // everything as it was.
    delete_chart_class(*g, 3);
    EXPECT_EQ(layout(*g), "A0 B1 C2 D0 E2 F1");
    delete_chart_class(*g, 2);
    EXPECT_EQ(layout(*g), "A0 B1 D0 F1");
    EXPECT_EQ(g->class_count, 2);
}

TEST(ChartTree, DeletingAChartMovesTheLaterOnesDown) {
    auto g = six_charts();
    delete_chart(*g, 1);
    EXPECT_EQ(layout(*g), "A0 C2 D0 E2 F1");
    // F, made with 5 items, moved from slot 5 to 4, which shows that the whole slot travels and
    // not just the name.
    EXPECT_EQ(g->grids[4].chart_item_count, 5);
    EXPECT_EQ(g->grids[5], tgrid_item{});
    delete_chart(*g, 4);
    EXPECT_EQ(layout(*g), "A0 C2 D0 E2");
    // Only four charts are left, so index 7 is out of range and the count must not fall.
    delete_chart(*g, 7);
    EXPECT_EQ(g->grid_count, 4);
}

TEST(ChartTree, ChartsMoveWithinTheirClassOnly) {
    // k and moved_to are positions in the tree, not array slots; moved_to is -1 when the move is
    // refused.
    struct step {
        std::int32_t k;
        bool up;
        std::int32_t moved_to;
        const char* tree;
    };
    // The steps run on one system, so each expected tree builds on the moves before it.
    const step steps[] = {
        {1, true, -1, "[甲] A D [乙] B F [丙] C E"},   // first chart of a class: the neighbour is its class
        {2, false, -1, "[甲] A D [乙] B F [丙] C E"},  // last chart of a class: the neighbour is the next class
        {8, false, -1, "[甲] A D [乙] B F [丙] C E"},  // the last node
        {0, false, -1, "[甲] A D [乙] B F [丙] C E"},  // a class node moves no chart
        {2, true, 1, "[甲] D A [乙] B F [丙] C E"},
        {4, false, 5, "[甲] D A [乙] F B [丙] C E"},
    };
    auto g = six_charts();
    for (const step& s : steps) {
        // The nodes are built anew for each move because a swap changes which chart a slot holds.
        // In the fifth step node 2 is D in slot 3 and node 1 is A in slot 0; those two slots are
        // exchanged although B and C lie between them.
        EXPECT_EQ(move_chart(*g, chart_tree_nodes(*g), s.k, s.up), s.moved_to) << s.k << s.up;
        EXPECT_EQ(tree_text(chart_tree_nodes(*g)), s.tree) << s.k << s.up;
    }
    // the slots swapped whole: D (3 items) now in slot 0
    EXPECT_EQ(g->grids[0].str_grid_mm, "D");
    EXPECT_EQ(g->grids[0].chart_item_count, 3);
    EXPECT_EQ(g->grids[3].chart_item_count, 0);
}

TEST(ChartTree, ClassMovesSwapIndexesAndNamesOnly) {
    auto g = six_charts();
    EXPECT_FALSE(move_chart_class(*g, 0, true));
    EXPECT_FALSE(move_chart_class(*g, 2, false));
    EXPECT_EQ(layout(*g), "A0 B1 C2 D0 E2 F1");
    // The charts keep their slots; only their class numbers change, 0 to 1 and 1 to 0, together
    // with the two names. Without the renumbering the charts would end up under the wrong name.
    EXPECT_TRUE(move_chart_class(*g, 0, false));
    EXPECT_EQ(layout(*g), "A1 B0 C2 D1 E2 F0");
    EXPECT_EQ(g->class_names[0], "乙");
    EXPECT_EQ(g->class_names[1], "甲");
    EXPECT_EQ(tree_text(chart_tree_nodes(*g)), "[乙] B F [甲] A D [丙] C E");
    // 甲 now has index 1, so moving 丙 up from 2 turns the class of A and D into 2 and that of C and
    // E into 1.
    EXPECT_TRUE(move_chart_class(*g, 2, true));
    EXPECT_EQ(layout(*g), "A2 B0 C1 D2 E1 F0");
    EXPECT_EQ(tree_text(chart_tree_nodes(*g)), "[乙] B F [丙] C E [甲] A D");
}

TEST(ChartTree, TheClassOfANodeAndTheClassPreselectedForAdding) {
    auto g = six_charts();
    g->class_names[2] = "甲";  // two classes of one name: the node tells them apart
    const auto nodes = chart_tree_nodes(*g);
    // With no node selected (-1) the result is 2, the last class here.
    EXPECT_EQ(chart_tree_default_class(*g, nodes, -1), 2);
    EXPECT_EQ(chart_tree_default_class(*g, nodes, 5), 1);  // chart F
    EXPECT_EQ(chart_tree_default_class(*g, nodes, 6), 2);  // the second 甲
    EXPECT_EQ(chart_tree_default_class(*g, nodes, 0), 0);
    // The nine nodes are numbered 0 to 8, so 9 lies past the end and belongs to no class.
    EXPECT_EQ(chart_tree_class(nodes, 9), -1);
    EXPECT_EQ(chart_tree_class(nodes, 8), 2);
}

TEST(ChartTree, TheSecondOfTwoClassesOfOneNameIsTheOneDeleted) {
    auto g = six_charts();
    g->class_names[2] = "甲";
    // Node 6 is the class with index 2. A lookup by name would find index 0 first and delete A and
    // D instead of C and E.
    delete_chart_class(*g, chart_tree_class(chart_tree_nodes(*g), 6));
    EXPECT_EQ(layout(*g), "A0 B1 D0 F1");
}

TEST(ChartTree, AddingTakesAnEmptySlotUntilAllAreInUse) {
    auto g = six_charts();
    // Slot 6 lies just past the count and still holds old content, which must be cleared before
    // the slot is handed out.
    g->grids[6].str_grid_mm = "left over";
    EXPECT_EQ(take_chart_slot(*g), 6);
    EXPECT_EQ(g->grid_count, 7);
    EXPECT_EQ(g->grids[6], tgrid_item{});
    // Setting the count directly reaches the limit without filling slots: index 500 is the last
    // one, and the next request gets -1 and leaves the count at 501.
    g->grid_count = 500;
    EXPECT_EQ(take_chart_slot(*g), 500);
    EXPECT_EQ(take_chart_slot(*g), -1);
    EXPECT_EQ(g->grid_count, 501);
}

TEST(ChartTree, SelectionAfterDeletingAChart) {
    EXPECT_EQ(selection_after_delete(3, 8), 3);
    // The second argument is the number of nodes left. With 8 left the last position is 7, so a
    // selection at 8 steps back by one; with none left the result is -1.
    EXPECT_EQ(selection_after_delete(8, 8), 7);
    EXPECT_EQ(selection_after_delete(1, 0), -1);
}

TEST(ChartTree, ExtensionAppendedUnlessContained) {
    EXPECT_EQ(with_chart_extension("/s/my", ".ltb"), "/s/my.ltb");
    EXPECT_EQ(with_chart_extension("/s/my.ltb", ".ltb"), "/s/my.ltb");
    // The extension counts wherever it occurs in the path, not only at the end, so nothing is
    // added here.
    EXPECT_EQ(with_chart_extension("/s/my.ltb.old", ".ltb"), "/s/my.ltb.old");
    EXPECT_EQ(with_chart_extension("/s/my.tbx", ".ltb"), "/s/my.tbx.ltb");
    EXPECT_EQ(with_chart_extension("/s/a.tbx", ".tbx"), "/s/a.tbx");
}

TEST(ChartTree, TheCodeOfAnItemHasItsFeatureApplied) {
    titem_data_info it;
    it.str_caption = "百位";
    it.str_zb = "z_num1";
    it.tz_style = 1;  // 奇偶
    std::optional<chart_item_code> c = item_code_of(it);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->code, "jo(z_num1)");
    EXPECT_EQ(c->label, "百位奇偶的指标代码");
    it.tz_style = 0;
    it.grid_style = 1;
    c = item_code_of(it);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->code, "z_num1");
    EXPECT_EQ(c->label, "百位的指标代码");
    // Items of these two kinds yield no code at all, so callers must test the optional before
    // using it.
    for (std::uint8_t kind : {2, 3}) {
        it.grid_style = kind;
        EXPECT_FALSE(item_code_of(it).has_value()) << int(kind);
    }
}

class ChartTreeFiles : public test::program_folder_test {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the global chart_system is reset
        // while the base is in place.
        program_folder_test::SetUp();
        reset_chart_system();
    }
    void TearDown() override {
        reset_chart_system();
        program_folder_test::TearDown();
    }
};

TEST_F(ChartTreeFiles, AMissingSystemFileIsRefusedAndNotCreated) {
    *chart_system = *six_charts();
    const std::string file = path("none.tbx");
    EXPECT_FALSE(load_chart_system_file(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The system loaded before must survive a refused load, so callers need no backup of their
    // own.
    EXPECT_EQ(layout(*chart_system), "A0 B1 C2 D0 E2 F1");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "图表系统文件《" + file + "》不存在，图表系统未改变。");
}

TEST_F(ChartTreeFiles, ADamagedSystemFileChangesNothing) {
    *chart_system = *six_charts();
    // The XML breaks off inside an attribute, so it cannot be parsed as a whole document.
    write_bytes("bad.tbx", "<?xml version=\"1.0\"?><ver_grid><grid_class0 name=");
    EXPECT_FALSE(load_chart_system_file(path("bad.tbx")));
    EXPECT_EQ(layout(*chart_system), "A0 B1 C2 D0 E2 F1");
    EXPECT_FALSE(notes_.messages.empty());
}

TEST_F(ChartTreeFiles, ASystemOfThreeClassesAndFiveChartsReadsBackEqual) {
    auto g = six_charts();
    // Removes F, leaving 乙 with B alone and five charts in all.
    delete_chart(*g, 5);
    g->grids[2].items[0].str_caption = "百位";
    g->grids[2].items[0].str_zb = "z_num1";
    g->grids[2].chart_item_count = 1;
    *chart_system = *g;
    ASSERT_TRUE(SaveChartSystem(path("three.tbx")));
    // Clears the memory first, so that whatever is found afterwards can only have come from the
    // file.
    reset_chart_system();
    ASSERT_TRUE(load_chart_system_file(path("three.tbx")));
    EXPECT_EQ(chart_system->class_count, 3);
    // the file holds the charts grouped by class
    EXPECT_EQ(tree_text(chart_tree_nodes(*chart_system)), "[甲] A D [乙] B [丙] C E");
    EXPECT_EQ(chart_system->grid_count, 5);
    // C is looked up by name because regrouping by class on saving may give it another slot than
    // the 2 it had before.
    bool found = false;
    for (int j = 0; j < 5; ++j)
        if (chart_system->grids[static_cast<std::size_t>(j)].str_grid_mm == "C") {
            found = true;
            EXPECT_EQ(chart_system->grids[static_cast<std::size_t>(j)].items[0].str_zb, "z_num1");
        }
    EXPECT_TRUE(found);
}

TEST(ChartTree, AnItemIsNamedByCaptionAndFeatureAfterTheSelectedChart) {
    titem_data_info item;
    item.str_caption = "百位";
    item.str_zb = "z_num1";
    const std::string chart = "图一";
    EXPECT_EQ(item_indicator_name(item, &chart), "图一之百位");
    EXPECT_EQ(item_indicator_name(item, nullptr), "百位");
    item.tz_style = 1;
    EXPECT_EQ(item_indicator_name(item, &chart), "图一之百位奇偶");
    // A feature's name follows the caption directly; the joining 之 appears only when a chart name
    // is passed.
    item.tz_style = 11;
    EXPECT_EQ(item_indicator_name(item, nullptr), "百位冷温热");
}

}  // namespace
}  // namespace luvaro
