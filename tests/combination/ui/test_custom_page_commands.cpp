// The commands of the custom-condition page that reach beyond it: packing
// conditions into a condition group, editing a stored group, and sorting the
// list by how many combinations each condition eliminates alone.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "combination/condition_tables_edit.h"
#include "combination/builder_fixture.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/tf_zh.h"
#include "shell/shell_globals.h"
#include "combination/ui/wait_window_watch.h"
#include "platform/ui/tf_formwait.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// Runs the page's commands on a real window over a three-draw history. Results are read twice:
// codes() takes the condition table, lines() the list widget, so a command that changes one
// without the other is noticed.
class custom_page_commands_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 3, 5}, {3, 1, 3}, {1, 3, 6}});
        window = std::make_unique<Tf_zh>(nullptr);
        page = window->ts_zh_selfzb;
    }
    void TearDown() override {
        // The page pointer is not cleared here, so nothing after this line may use it.
        window.reset();
        reset_shell_globals();
        builder_test::TearDown();
    }

    static std::vector<std::string> codes() {
        std::vector<std::string> out;
        // Table rows count from 1, the list widget's items from 0: row(1) is shown by item(0).
        for (std::int32_t i = 1; i <= selfzb_conds.count; ++i) out.push_back(selfzb_conds.row(i).code);
        return out;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < page->lb_selfzb->count(); ++i) out.push_back(page->lb_selfzb->item(i)->text().toStdString());
        return out;
    }
    // Must be called before the command that opens the box, because the modal box holds up the
    // caller until it is answered.
    static void answer_message_box(QMessageBox::StandardButton button) {
        test::when_modal([button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // QMessageBox::button gives null for a standard button the box does not have, so pass
            // only choices the command offers.
            box->button(button)->click();
        });
    }

    std::unique_ptr<Tf_zh> window;
    // Points into window and is valid only as long as it lives.
    custom_conditions_page* page = nullptr;
};

// Alone over the 1000 three-digit combinations: 百位 = 1 eliminates 900,
// 十位 in 0..4 eliminates 500, a sum anywhere in 0..27 eliminates none.
TEST_F(custom_page_commands_test, sorting_orders_the_conditions_by_what_each_eliminates) {
    std::vector<std::int32_t> every_sum(28);
    for (int v = 0; v <= 27; ++v) every_sum[static_cast<std::size_t>(v)] = v;
    // Added in the order 0, 900, 500 eliminated, which is sorted neither way, so both directions
    // have to move rows.
    add_formula("z_hz", every_sum);
    add_formula("z_num1", {1});
    add_formula("z_num2", {0, 1, 2, 3, 4});
    window->reload_condition_pages();

    answer_message_box(QMessageBox::Yes);  // from most to fewest
    page->N27->trigger();
    EXPECT_EQ(codes(), (std::vector<std::string>{"z_num1", "z_num2", "z_hz"}));
    ASSERT_EQ(page->lb_selfzb->count(), 3);
    EXPECT_TRUE(page->lb_selfzb->item(0)->text().startsWith("z_num1"));

    answer_message_box(QMessageBox::No);  // from fewest to most
    page->N27->trigger();
    EXPECT_EQ(codes(), (std::vector<std::string>{"z_hz", "z_num2", "z_num1"}));

    // Cancel must leave the order of the previous sort, not the order in which the rows were
    // added.
    answer_message_box(QMessageBox::Cancel);
    page->N27->trigger();
    EXPECT_EQ(codes(), (std::vector<std::string>{"z_hz", "z_num2", "z_num1"}));
    EXPECT_EQ(working_draw_data.RecordCount(), 3);  // the history is whole again
}

TEST_F(custom_page_commands_test, sorting_shows_the_wait_window_and_its_stop_leaves_the_order) {
    // Sums 0 and 1 keep 1 + 3 = 4 combinations, so this row eliminates 996. The rows start from
    // most to fewest (996, 900, 500); a finished ascending sort reverses them, which sets it apart
    // from a stopped one.
    add_formula("z_hz", {0, 1});
    add_formula("z_num1", {1});
    add_formula("z_num2", {0, 1, 2, 3, 4});
    window->reload_condition_pages();

    {
        // The block ends this watch before the next one is made, so each records the wait window
        // of its own run only.
        test::wait_window_watch watch(true);
        answer_message_box(QMessageBox::No);  // from fewest to most: 500, 900, 996
        page->N27->trigger();
        EXPECT_EQ(watch.shown, QStringList{"正在排序中，请稍候..."});
    }
    EXPECT_EQ(codes(), (std::vector<std::string>{"z_hz", "z_num1", "z_num2"}));  // stopped: as it was
    EXPECT_TRUE(page->lb_selfzb->item(0)->text().startsWith("z_hz"));
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
    EXPECT_EQ(f_formwait->windowModality(), Qt::NonModal);
    EXPECT_EQ(working_draw_data.RecordCount(), 3);

    // The same sort again, this time left to finish: the earlier stop must not carry over into a
    // new run.
    test::wait_window_watch watch(false);
    answer_message_box(QMessageBox::No);
    page->N27->trigger();
    EXPECT_EQ(watch.shown, QStringList{"正在排序中，请稍候..."});
    EXPECT_EQ(codes(), (std::vector<std::string>{"z_num2", "z_num1", "z_hz"}));
    EXPECT_FALSE(f_formwait->isVisible());
}

TEST_F(custom_page_commands_test, selected_conditions_are_packed_into_one_group_and_the_rest_stay) {
    add_formula("z_num1", {1, 2});
    add_formula("z_kd", {3});
    add_formula("z_num2", {3});
    window->reload_condition_pages();
    // Rows 0 and 2 are picked around z_kd, so the packing has to cope with a selection that is not
    // contiguous.
    page->lb_selfzb->item(0)->setSelected(true);
    page->lb_selfzb->item(2)->setSelected(true);

    // Stays false if no dialog opens, which makes the test fail instead of skipping the checks
    // inside the handler.
    bool shown = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->lb_tjfz->count(), 2);
        d->e_fzcaption->setText("K");
        d->b_ok->click();
    });
    page->n_selfzb_selectto->trigger();
    ASSERT_TRUE(shown);
    const std::vector<std::string> c = codes();
    ASSERT_EQ(c.size(), 2u);
    // The unselected row moves up to the front and the group lands after it. Each member is
    // written as in(code,values), so z_num1 with 1 and 2 becomes in(z_num1,1,2).
    EXPECT_EQ(c[0], "z_kd");
    EXPECT_TRUE(c[1].starts_with("combine_cond(")) << c[1];
    EXPECT_NE(c[1].find("in(z_num1,1,2)"), std::string::npos) << c[1];
    EXPECT_NE(c[1].find("in(z_num2,3)"), std::string::npos) << c[1];
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(custom_page_commands_test, modify_on_a_group_row_opens_the_group_with_its_members) {
    const std::int32_t retained[] = {1};
    // The group is stored as one row whose code carries its members. Only the two in(...) parts
    // count as members, not the trailing 0,1.
    ASSERT_TRUE(append_formula_condition(
        editable_main_conditions(), {"E|0-1,K-A{[百位],[十位]},容错", "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)", true, retained}));
    window->reload_condition_pages();
    page->lb_selfzb->setCurrentRow(0);
    // Starts at -1 so that a dialog that never opened differs from one opened with an empty list.
    int members = -1;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        members = d->lb_tjfz->count();
        d->b_cancel->click();
    });
    page->b_selfzb_modifyClick();
    EXPECT_EQ(members, 2);
    EXPECT_EQ(selfzb_conds.row(1).code, "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)");  // cancel keeps it
}

}  // namespace
}  // namespace luvaro
