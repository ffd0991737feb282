// The chart tree of 纵向走势: the page shows the chart picked in the tree, and
// the tree's menu adds, modifies, deletes and moves charts and classes, saves
// the chart system and resets the range with 更新.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>
#include <filesystem>

#include "platform/text_codec.h"
#include "shell/chart_system.h"
#include "support/fc3d_history.h"
#include "trend/chart_tree.h"
#include "combination/ui/tf_text.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/chart_editor_dialogs.h"
#include "trend/ui/trend_window_fixture.h"
#include "trend/ui/vertical_chart_page.h"

namespace luvaro {
namespace {

// Fixture for the chart tree. A test fills the global chart_system, usually with two_charts, then
// calls show_page, which builds the window over generated draws and brings the chart page to the
// front. From there it fires the page's menu actions and reads the outcome back from three places:
// chart_system itself, the tree flattened by tree_text, and the caption row of the grid through
// header. Messages and questions land in notes_, and a dialog is answered by a handler registered
// with test::when_modal before the action that opens it.
class ChartTreePage : public test::trend_window_fixture {
protected:
    // chart_system is a global that outlives a test, so it is emptied on both sides of each one.
    // Without that, LoadedSettingsRefillTheTree, which starts from an empty tree, would depend on
    // the test run before it.
    void SetUp() override {
        trend_window_fixture::SetUp();
        reset_chart_system();
    }
    void TearDown() override {
        reset_chart_system();
        trend_window_fixture::TearDown();
    }
    // Classes 甲 and 乙; chart 0 "图一" (百位) lies in 乙, chart 1 "图二" (和值)
    // in 甲, so the tree is [甲] 图二 [乙] 图一.
    static void two_charts() {
        // Nodes are numbered from the top down, classes and charts alike: 0 is 甲, 1 is 图二, 2 is 乙,
        // 3 is 图一. Slot order and tree order run opposite ways, node 1 being grids[1] and node 3
        // being grids[0], so a mix-up of node, slot and class numbers shows in the tests.
        tgrid_admin& g = *chart_system;
        g.class_names[0] = "甲";
        g.class_names[1] = "乙";
        g.class_count = 2;
        g.grids[0].str_grid_mm = "图一";
        g.grids[0].grid_class = 1;
        g.grids[0].items[0].str_caption = "百位";
        g.grids[0].items[0].str_zb = "z_num1";
        g.grids[0].items[0].grid_style = 1;
        g.grids[0].items[0].zbqz_to = 9;
        g.grids[0].chart_item_count = 1;
        g.grids[1].str_grid_mm = "图二";
        g.grids[1].grid_class = 0;
        g.grids[1].items[0].str_caption = "和值";
        g.grids[1].items[0].str_zb = "z_hz";
        g.grids[1].chart_item_count = 1;
        // The count decides which slots are charts. A test that wants a third one fills grids[2]
        // and then raises the count itself.
        g.grid_count = 2;
    }
    // Charts meant to be there at opening must be in chart_system before this call. The ASSERT
    // below leaves just this function, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null page.
    void show_page(std::int32_t draws = 150) {
        set_issues(draws);
        make_window();
        window->receive(WM_DATACHANGED);
        window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
        show_window();
        // A plain copy of the window's pointer. A test that rebuilds the window has to call
        // show_page again to get the new page.
        page = window->ver_zsd_page;
        ASSERT_NE(page, nullptr);
    }
    // Flattens the tree into one line: each class in brackets, followed by its charts, with single
    // blanks between. A class without charts leaves just its brackets, as in "[甲] [乙] 图一", and an
    // empty tree gives "".
    std::string tree_text() const {
        std::string s;
        for (int i = 0; i < page->tv_grid->topLevelItemCount(); ++i) {
            QTreeWidgetItem* c = page->tv_grid->topLevelItem(i);
            if (!s.empty()) s += ' ';
            s.append("[").append(c->text(0).toStdString()).append("]");
            for (int k = 0; k < c->childCount(); ++k) s.append(" ").append(c->child(k)->text(0).toStdString());
        }
        return s;
    }
    // Row 0 holds the captions. Column 2 is where the tests expect the caption of the first item,
    // after the two leading columns, so it tells which chart is on display.
    std::string header(std::int32_t col) const { return window->ver_zsd_grid->GetCellText(col, 0); }

    // Points the last right click at grid column col of the first draw row.
    void click_column(std::int32_t col) {
        const t_s_grid& g = *window->ver_zsd_grid;
        const t_s_cell& c = g.cells(col, 2);
        // Columns 0 and 1 stay put, while the others move with the horizontal scroll and sit one
        // pixel further right. With c.x 100 and scroll_x 30 the result is 100 - 30 + 1 + 2 = 73;
        // in a fixed column c.x 50 gives 52. The final 2 moves the point off the cell's edge into
        // its inside.
        const std::int32_t x = col < 2 ? c.x + 2 : c.x - g.scroll_x + 1 + 2;
        // No mouse event is sent. The menu action reads this stored point to find the item, so it
        // must be set before the action is triggered.
        page->ver_zsd_click_point = {g.client_rect.left + x, g.client_rect.top + c.y + 2};
    }

    // Borrowed from the window and set by show_page; null until then.
    vertical_chart_page* page = nullptr;
};

// Opening the page selects node 1, not node 0, because node 0 is a class and has no chart to show.
// Picking node 3 then shows slot 0, and going on to a class node leaves that chart in place.
TEST_F(ChartTreePage, ShowsTheFirstChartOfTheTreeAndThenTheOnePicked) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图一");
    EXPECT_EQ(page->selected_node(), 1);
    EXPECT_EQ(page->cur_grid_index, 1);
    EXPECT_EQ(header(2), "和值");
    page->select_node(3);
    EXPECT_EQ(page->cur_grid_index, 0);
    EXPECT_EQ(header(2), "百位");
    screenshot("chart_tree.png");
    // a class node shows no other chart
    page->select_node(2);
    EXPECT_EQ(page->cur_grid_index, 0);
}

TEST_F(ChartTreePage, LoadedSettingsRefillTheTree) {
    ASSERT_NO_FATAL_FAILURE(show_page());
    EXPECT_EQ(tree_text(), "");
    // This changes just the global; the open page learns of it through the message that follows.
    // The first chart of the tree is then shown as it would be at opening.
    two_charts();
    window->receive(WM_SETTINGSLOADED);
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图一");
    EXPECT_EQ(header(2), "和值");
}

TEST_F(ChartTreePage, CancellingAddChartGivesTheSlotBack) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    test::when_modal([](QWidget* w) {
        auto* editor = qobject_cast<Tf_grid_editor*>(w);
        ASSERT_NE(editor, nullptr);
        // Slots 0 and 1 are taken, so the editor works on slot 2. Cancelling has to bring the
        // count back to 2, or an unnamed chart would stay behind.
        EXPECT_EQ(editor->grid_index, 2);
        editor->b_cancel->click();
    });
    page->mi_addgrid->trigger();
    EXPECT_EQ(chart_system->grid_count, 2);
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图一");
}

TEST_F(ChartTreePage, AddingAChartPutsItIntoTheClassOfTheSelectionWithItsTrimmedName) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    page->select_node(2);  // class 乙
    // Starts at a value no class has, so the check below fails as well when the editor never
    // opened.
    int preselected = -1;
    test::when_modal([&preselected](QWidget* w) {
        auto* editor = qobject_cast<Tf_grid_editor*>(w);
        ASSERT_NE(editor, nullptr);
        preselected = editor->cb_grid_class->currentIndex();
        // The blanks around the name test the trimming: what is stored and listed is 图三 without
        // them.
        editor->e_grid_mm->setText("  图三 ");
        editor->b_ok->click();
    });
    page->mi_addgrid->trigger();
    EXPECT_EQ(preselected, 1);
    ASSERT_EQ(chart_system->grid_count, 3);
    EXPECT_EQ(chart_system->grids[2].str_grid_mm, "图三");
    EXPECT_EQ(chart_system->grids[2].grid_class, 1);
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图一 图三");
    // The selection stays on class 乙; the new chart, now node 4, is not jumped to. With the very
    // first chart it is different, see TheFirstChartOfANewUserMakesTheFirstClassAndIsSaved.
    EXPECT_EQ(page->selected_node(), 2);
}

TEST_F(ChartTreePage, AddingIsRefusedWhenEverySlotIsInUse) {
    two_charts();
    // Raising the count is enough to make the slots look used up; the slots after the first two
    // keep their reset contents. It has to happen before the page opens, since the page reads the
    // charts then.
    chart_system->grid_count = chart_slots;
    ASSERT_NO_FATAL_FAILURE(show_page());
    // Drops whatever opening the page may have reported, so that the count of one below belongs to
    // the refused command.
    notes_.messages.clear();
    page->mi_addgrid->trigger();  // no editor opens: a modal would hang here
    EXPECT_EQ(chart_system->grid_count, chart_slots);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, chart_slots_full_text);
}

TEST_F(ChartTreePage, CommandsOnAChartNeedAChartNode) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    // Node 0 is class 甲. Modifying, deleting and moving up each refuse it with one message and no
    // dialog, and moving up uses the same text as modifying.
    page->select_node(0);
    notes_.messages.clear();
    page->mi_modifygrid->trigger();
    page->mi_deletegrid->trigger();
    page->n_tv_grid_up->trigger();
    ASSERT_EQ(notes_.messages.size(), 3u);
    EXPECT_EQ(notes_.messages[0].text, "请先选择要修改的图表");
    EXPECT_EQ(notes_.messages[1].text, "请先选择要删除的图表");
    EXPECT_EQ(notes_.messages[2].text, "请先选择要修改的图表");
    EXPECT_EQ(chart_system->grid_count, 2);
}

TEST_F(ChartTreePage, DeletingAChartAsksByNameAndShowsTheNextNode) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    // notes_.answer is the reply given to each question. The first pass refuses, and both charts
    // must survive; the second agrees.
    notes_.answer = false;
    page->mi_deletegrid->trigger();  // 图二 selected
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].text, "是否删除图表：图二");
    EXPECT_EQ(notes_.questions[0].caption, "退出提示");
    EXPECT_EQ(chart_system->grid_count, 2);
    notes_.answer = true;
    page->mi_deletegrid->trigger();
    EXPECT_EQ(chart_system->grid_count, 1);
    // Class 甲 stays in the tree although its last chart is gone; deleting a chart does not delete
    // its class.
    EXPECT_EQ(tree_text(), "[甲] [乙] 图一");
    // node 1 is now class 乙: nothing else is shown until a chart is picked
    EXPECT_EQ(page->selected_node(), 1);
    page->select_node(2);
    EXPECT_EQ(page->cur_grid_index, 0);
    EXPECT_EQ(header(2), "百位");
}

TEST_F(ChartTreePage, MovingChartsAndClassesFromTheMenu) {
    two_charts();
    // Slot 2 is prepared first and counted in afterwards. Class 乙 then holds two charts, which
    // gives the move upwards something to swap: node 4 is 图三 and node 3 is 图一.
    chart_system->grids[2].str_grid_mm = "图三";
    chart_system->grids[2].grid_class = 1;
    chart_system->grid_count = 3;
    ASSERT_NO_FATAL_FAILURE(show_page());
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图一 图三");
    page->select_node(4);
    page->n_tv_grid_up->trigger();
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图三 图一");
    EXPECT_EQ(page->selected_node(), 3);
    page->n_tv_grid_up->trigger();  // first of its class: stays
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图三 图一");
    // A chart is selected, not a class: the class command moves the class that chart lies in,
    // together with its charts in their order.
    page->select_node(3);
    page->n_ltbup->trigger();
    EXPECT_EQ(tree_text(), "[乙] 图三 图一 [甲] 图二");
    // The names themselves have changed places in the list, so the new order is in the data and
    // not merely in the display.
    EXPECT_EQ(chart_system->class_names[0], "乙");
}

TEST_F(ChartTreePage, DeletingTheSecondOfTwoClassesOfOneName) {
    two_charts();
    // With both classes called 甲, the name cannot tell which one is meant. A deletion that looked
    // the class up by name would hit the first and take 图二 away; node 2 has to lead to the second
    // class and its 图一.
    chart_system->class_names[1] = "甲";
    ASSERT_NO_FATAL_FAILURE(show_page());
    page->select_node(2);
    notes_.answer = true;
    page->n_deleteltb->trigger();
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].text, "是否删除当前分类的所有图表？");
    EXPECT_EQ(tree_text(), "[甲] 图二");
    EXPECT_EQ(chart_system->grid_count, 1);
    // 图二 was in slot 1 and has moved down to slot 0: the charts that remain close the gap, so a
    // slot number held from before a deletion may mean another chart.
    EXPECT_EQ(chart_system->grids[0].str_grid_mm, "图二");
}

TEST_F(ChartTreePage, SavingTheChartSystemAppendsTheExtension) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    const std::string base = path("mine");
    test::when_modal([&base](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "保存图表系统");
        d->selectFile(QString::fromStdString(base));
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    page->n_savetbsys->trigger();
    ASSERT_TRUE(std::filesystem::exists(base + ".tbx"));
    // Emptied so that the values checked below can come from nowhere but the file.
    reset_chart_system();
    ASSERT_TRUE(LoadChartSystem(base + ".tbx"));
    EXPECT_EQ(chart_system->grid_count, 2);
    EXPECT_EQ(chart_system->class_names[1], "乙");
}

TEST_F(ChartTreePage, AClassSavedAndLoadedAgainJoinsTheClassOfItsName) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    const std::string base = path("cls");
    const auto choose = [](const std::string& file, const char* title) {
        // The handler runs after choose has returned, so it holds copies. One caller passes base +
        // ".ltb", a temporary that is gone by the time the dialog opens; a reference would dangle.
        test::when_modal([file, title](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), title);
            d->selectFile(QString::fromStdString(file));
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    page->select_node(3);  // 图一 of 乙
    choose(base, "保存分类图表");
    page->n_savecurclass->trigger();
    ASSERT_TRUE(std::filesystem::exists(base + ".ltb"));
    // The selection is moved to 甲 before loading. That the loaded chart still ends up under 乙
    // shows that the class name in the file decides, not the selection.
    page->select_node(1);
    choose(base + ".ltb", "加载分类图表文件");
    page->n_loadtbclass->trigger();
    // The chart loaded is appended even though one of the same name is already there; chart names
    // need not be unique.
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图一 图一");
    EXPECT_EQ(chart_system->grid_count, 3);
    EXPECT_EQ(page->selected_node(), 1);
}

TEST_F(ChartTreePage, LoadingAChartSystemReplacesTheTreeAndShowsItsFirstChart) {
    reset_chart_system();
    chart_system->class_names[0] = "丙";
    chart_system->class_count = 1;
    chart_system->grids[0].str_grid_mm = "图九";
    chart_system->grids[0].items[0].str_caption = "十位";
    chart_system->grids[0].items[0].str_zb = "z_num2";
    chart_system->grids[0].chart_item_count = 1;
    chart_system->grid_count = 1;
    const std::string file = path("other.tbx");
    // The file is written from a system of one class and one chart. It is then replaced in memory
    // by two_charts, so the load below has something different to overwrite.
    ASSERT_TRUE(SaveChartSystem(file));
    reset_chart_system();
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    // Node 3 does not exist in the loaded tree, which has just nodes 0 and 1. The selection must
    // therefore be set anew, to the first chart.
    page->select_node(3);
    test::when_modal([file](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "载入图表系统");
        d->selectFile(QString::fromStdString(file));
        QMetaObject::invokeMethod(d, "accept");
    });
    page->n_loadtbsys->trigger();
    EXPECT_EQ(tree_text(), "[丙] 图九");
    EXPECT_EQ(page->selected_node(), 1);
    EXPECT_EQ(page->cur_grid_index, 0);
    EXPECT_EQ(header(2), "十位");
}

TEST_F(ChartTreePage, ClassCommandsNeedASelection) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    // Refilling the tree drops the selection made when the page opened. A selected chart would be
    // enough for these four commands, since they work on the class it lies in.
    page->fill_tv_grid();  // nothing selected
    notes_.messages.clear();
    page->n_savecurclass->trigger();
    page->n_deleteltb->trigger();
    page->n_ltbup->trigger();
    page->n_ltbdown->trigger();
    ASSERT_EQ(notes_.messages.size(), 4u);
    EXPECT_EQ(notes_.messages[0].text, "请先选中要保存的分类或该分类的某个图，再进行保存．");
    EXPECT_EQ(notes_.messages[1].text, "请先选中要删除的分类或该分类的某个图，再进行删除．");
    EXPECT_EQ(notes_.messages[2].text, "请先选中要上移的分类或该分类的某个图，再进行上移．");
    EXPECT_EQ(notes_.messages[3].text, "请先选中要下移的分类或该分类的某个图，再进行下移．");
    EXPECT_EQ(tree_text(), "[甲] 图二 [乙] 图一");
}

TEST_F(ChartTreePage, TheCodeOfAnItemIsShownAndCopiedAsEdited) {
    two_charts();
    // This setting turns the indicator z_hz into jo(z_hz) and the label 和值 into 和值奇偶; both are
    // checked below.
    chart_system->grids[1].items[0].tz_style = 1;  // 奇偶 of the sum
    ASSERT_NO_FATAL_FAILURE(show_page());
    click_column(2);
    QString title, label, ok, code;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_text*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        label = d->l_text->text();
        ok = d->b_ok->text();
        code = d->e_text->text();
        // What reaches the clipboard is the text as edited in the dialog, with the blanks around
        // it removed, not the code first offered.
        d->e_text->setText("  jo(z_num2) ");
        d->b_ok->click();
    });
    page->n_verzsd_zbcode->trigger();
    EXPECT_EQ(title, "指标代码显示");
    EXPECT_EQ(label, "和值奇偶的指标代码");
    EXPECT_EQ(ok, "复制代码");
    EXPECT_EQ(code, "jo(z_hz)");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "jo(z_num2)");
    // The button was renamed to 复制代码 for this one use. It must be called 确定 again afterwards, or
    // the next user of the dialog would show the wrong caption.
    EXPECT_EQ(text_dialog().b_ok->text(), "确定");
}

TEST_F(ChartTreePage, NoCodeOutsideEveryItemNorForADistributionItem) {
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page());
    // A known text that must still be there at the end, which shows that neither attempt copied
    // anything.
    QGuiApplication::clipboard()->setText("before");
    page->ver_zsd_click_point = {-5, -5};
    page->n_verzsd_zbcode->trigger();  // no dialog: a modal would hang here
    EXPECT_TRUE(notes_.messages.empty());
    window->ver_zsd_grid->items[0].grid_style = 2;  // the working copy says what the item is
    click_column(2);
    page->n_verzsd_zbcode->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "分布图或列表图都不是指标!");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

// One history length and the issues expected in the two range boxes after 更新.
struct update_case {
    std::int32_t draws;
    const char* from;
    const char* to;
};

class ChartTreeUpdate : public ChartTreePage, public ::testing::WithParamInterface<update_case> {};

TEST_P(ChartTreeUpdate, SelectsTheLast100Draws) {
    const update_case c = GetParam();
    two_charts();
    ASSERT_NO_FATAL_FAILURE(show_page(c.draws));
    // Both boxes are first moved away from the expected range, so the click has to set them. Their
    // lists must still hold each draw of the history: the range is narrowed, not the choice.
    window->cb_ver_zsd_from->setCurrentIndex(3);
    window->cb_ver_zsd_to->setCurrentIndex(5);
    page->b_tv_grid_gx->click();
    EXPECT_EQ(window->cb_ver_zsd_from->count(), c.draws);
    EXPECT_EQ(window->cb_ver_zsd_from->currentText().toStdString(), c.from);
    EXPECT_EQ(window->cb_ver_zsd_to->currentText().toStdString(), c.to);
}

// With 250 draws the last 100 begin at 250 - 100 + 1 = 151. With 80 there are fewer than 100, so
// the range starts at the first draw instead of before it.
INSTANTIATE_TEST_SUITE_P(Draws, ChartTreeUpdate,
                         ::testing::Values(update_case{80, "2026001", "2026080"},
                                           update_case{250, "2026151", "2026250"}));

// A new user has no chart class yet: the first chart brings the first class
// with it, so that it is listed, shown, saved and found again. On 福彩3D and
// 双色球 alike the editor's class box offers that class.
class FirstChart : public ChartTreePage {
protected:
    void TearDown() override {
        // The loop over the games changes globals that outlive the test, so 福彩3D is put back
        // before the base class cleans up.
        test::use_fc3d_game();
        extra_count = 0;
        ChartTreePage::TearDown();
    }
    // Answers the chart editor with one 百位 item and OK; notes the class box.
    void answer_editor(const char* name) {
        // The handler runs after answer_editor has returned, so name is captured by value. Just
        // the pointer is copied, which is enough for the string literals passed here.
        test::when_modal([this, name](QWidget* w) {
            auto* editor = qobject_cast<Tf_grid_editor*>(w);
            ASSERT_NE(editor, nullptr);
            class_items = editor->cb_grid_class->count();
            class_shown = editor->cb_grid_class->currentText().toStdString();
            titem_data_info& it = editor->work_grid->items[0];
            it.str_caption = "百位";
            it.str_zb = "z_num1";
            it.grid_style = 1;
            it.zbqz_to = 9;
            // The item is written straight into the editor's working grid, so the count has to be
            // raised by hand for it to belong to the chart.
            editor->work_grid->chart_item_count = 1;
            editor->e_grid_mm->setText(name);
            editor->b_ok->click();
        });
    }
    // The selection row of the chart shown, and a point inside cell (col, row).
    std::int32_t selection_row() const {
        // Looks down column 0 from the first draw row. The row's place depends on how many draws
        // are shown, so it is searched for; -1 means the chart has no such row.
        const t_s_grid& g = *window->ver_zsd_grid;
        for (std::int32_t r = 2; r < g.row_count; ++r)
            if (g.GetCellText(0, r) == "选号区") return r;
        return -1;
    }
    QPoint point_of(std::int32_t column, std::int32_t row) const {
        // Asks CellAt about points two pixels apart until one falls into the cell, so scrolling
        // and fixed columns need no arithmetic here. When nothing matches, the failure is recorded
        // but the test goes on with a point outside the widget.
        const t_s_grid& g = *window->ver_zsd_grid;
        for (int y = 0; y < page->i_ver_zsd->height(); y += 2)
            for (int x = 0; x < page->i_ver_zsd->width(); x += 2)
                if (g.CellAt({x, y}) == std::pair<std::int32_t, std::int32_t>{column, row}) return {x, y};
        ADD_FAILURE() << "no point in cell " << column << ", " << row;
        return {-1, -1};
    }
    // Stays -1 when the editor was never shown, which no real count of classes equals.
    int class_items = -1;
    std::string class_shown;
};

TEST_F(FirstChart, TheFirstChartOfANewUserMakesTheFirstClassAndIsSaved) {
    // Number layout of a game and the chart file it uses. In both rows the digits in the file name
    // are the positions and the extra numbers: 3 and 0 give p30, 6 and 1 give p61.
    struct game_case {
        const char* game;
        std::int32_t positions, lo, hi, extras;
        const char* file;
    };
    const game_case games[] = {{"福彩3D", 3, 0, 9, 0, "save/vergrid_p30.vg"},
                               {"双色球", 6, 1, 33, 1, "save/vergrid_p61.vg"}};
    for (const game_case& g : games) {
        SCOPED_TRACE(g.game);
        // The second pass must begin like the first, with no class and no chart. The old window
        // goes before the game's numbers change, so it never works with the layout of another
        // game.
        reset_chart_system();
        window.reset();
        main_count = position_count = g.positions;
        main_min = g.lo;
        main_max = g.hi;
        extra_count = g.extras;
        ASSERT_NO_FATAL_FAILURE(show_page());
        ASSERT_EQ(chart_system->class_count, 0);
        answer_editor("图一");
        page->mi_addgrid->trigger();
        // The box already offers one class although chart_system had none when the menu was
        // opened.
        EXPECT_EQ(class_items, 1);
        EXPECT_EQ(class_shown, first_chart_class_name);
        ASSERT_EQ(chart_system->grid_count, 1);
        EXPECT_EQ(chart_system->grids[0].grid_class, 0);
        EXPECT_EQ(tree_text(), std::string("[") + first_chart_class_name + "] 图一");
        // the new chart is shown
        EXPECT_EQ(page->selected_node(), 1);
        EXPECT_EQ(page->cur_grid_index, 0);
        EXPECT_EQ(header(2), "百位");
        // and written at once into the game's chart file
        ASSERT_EQ(game_chart_system_file(), path(g.file));
        // The file is GBK while the literals here are UTF-8, so the bytes are converted before
        // searching.
        const std::string text = gbk_to_utf8(read_bytes(g.file));
        EXPECT_NE(text.find("图一"), std::string::npos) << text;
        EXPECT_NE(text.find(first_chart_class_name), std::string::npos) << text;
        // read back, it is the same chart system
        const tgrid_admin before = *chart_system;
        ASSERT_TRUE(LoadGameChartSystem());
        EXPECT_EQ(*chart_system, before);
    }
}

TEST_F(FirstChart, CancellingTheFirstChartLeavesNoClass) {
    ASSERT_NO_FATAL_FAILURE(show_page());
    test::when_modal([](QWidget* w) {
        auto* editor = qobject_cast<Tf_grid_editor*>(w);
        ASSERT_NE(editor, nullptr);
        // The class is on offer before anything is confirmed. Cancelling has to withdraw it
        // together with the slot, or an empty class would remain in the tree.
        EXPECT_EQ(editor->cb_grid_class->count(), 1);
        editor->b_cancel->click();
    });
    page->mi_addgrid->trigger();
    EXPECT_EQ(chart_system->grid_count, 0);
    EXPECT_EQ(chart_system->class_count, 0);
    EXPECT_EQ(tree_text(), "");
}

// A pick in the selection row belongs to its chart: after a game switch to a
// game without charts, the next first chart starts with an empty row.
TEST_F(FirstChart, APickOfAnEarlierChartDoesNotComeBackInALaterOne) {
    ASSERT_NO_FATAL_FAILURE(show_page());
    answer_editor("图一");
    page->mi_addgrid->trigger();
    const std::int32_t sel = selection_row();
    ASSERT_GT(sel, 2);
    const std::int32_t col = page->chart().items.at(0).col_from + 4;  // the value 4
    page->n_xhq_gl_hint->setChecked(false);
    QTest::mouseClick(page->i_ver_zsd, Qt::LeftButton, {}, point_of(col, sel));
    // Makes sure the click really marked the cell; otherwise the check for an empty row at the end
    // would prove nothing.
    ASSERT_EQ(window->ver_zsd_grid->cells(col, sel).tag, 1);
    // the other game's chart system holds no chart yet
    reset_chart_system();
    window->receive(WM_SETTINGSLOADED);
    EXPECT_EQ(tree_text(), "");
    answer_editor("图二");
    page->mi_addgrid->trigger();
    // The same cell is read before and after, so the row must lie where it did. If it had moved, a
    // tag of 0 would merely describe another cell.
    ASSERT_EQ(selection_row(), sel);
    EXPECT_EQ(header(2), "百位");
    EXPECT_EQ(window->ver_zsd_grid->cells(col, sel).tag, 0);
    EXPECT_EQ(window->ver_zsd_grid->cells(col, sel).text, "");
}

}  // namespace
}  // namespace luvaro
