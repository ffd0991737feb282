// The builders 自由匹配 and 二码过滤 as the page 高级条件 opens them: the
// choices, reading lines back, the value picks, the import, 确定 and the
// filter helper; screenshots on the real 福彩3D history when
// LUVARO_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/builder_fixture.h"
#include "combination/ui/advanced_builder_dialogs.h"
#include "combination/ui/advanced_rows_page.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/window_fit.h"

namespace luvaro {
namespace {

// Drives the two builder dialogs through the page's own buttons and checks what comes out: the
// line list, the messages, the row's saved text and formula, and the chart values. SetUp writes
// the function list and makes a page with both rows switched on. A test then hands its steps to
// open_row, which runs them while the dialog is up, so checks on the saved row belong after
// open_row returns. The page works on the base fixture's builder and must be destroyed before that
// fixture is torn down.
class match_builder_ui_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        // Written before the page is made, since the page gets its rows from it: 自由匹配 comes out as
        // row 0 and 二码过滤 as row 1, the indexes that the tests pass to open_row.
        write_bytes("database/funcpart.fp", utf8_to_gbk("自由匹配\r\n二码过滤\r\n"));
        page = std::make_unique<advanced_rows_page>(*builder, nullptr);
        // Guards the indexing in the next line; a fatal failure here also keeps the test body from
        // running.
        ASSERT_EQ(page->rows.size(), 2u);
        for (int r = 0; r < 2; ++r) page->rows[static_cast<std::size_t>(r)].select->click();
    }
    void TearDown() override {
        // f_zbpxz is a plain global pointer that does not own the window, so it is cleared before
        // the view dies; otherwise the next test would find a dangling pointer. A pointer to some
        // other window is left alone.
        if (f_zbpxz == view.get()) f_zbpxz = nullptr;
        view.reset();
        page.reset();
        builder_test::TearDown();
    }

    // Texts in the order they were raised, collected over the whole test, so a comparison also
    // proves that no further message appeared.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
    static std::vector<std::string> lines(const QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        return out;
    }
    // Leaves exactly the given rows ticked, because everything is unticked first. The arguments
    // are row indexes, not values, and each must exist: item() gives null past the end.
    static void tick(QListWidget* l, std::initializer_list<int> rows) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
        for (int r : rows) l->item(r)->setCheckState(Qt::Checked);
    }
    // Rows come out ascending whatever order they were ticked in, so expected lists are written
    // ascending.
    static std::vector<int> ticked(const QListWidget* l) {
        std::vector<int> out;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked) out.push_back(i);
        return out;
    }
    // The texts of the ticked items.
    static std::vector<std::string> ticked_texts(const QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked) out.push_back(l->item(i)->text().toStdString());
        return out;
    }
    // Setting the current row is not a mouse click, so the click handler is called by hand; it
    // reads the line back into the choices.
    static void select(Tf_adv_frame& d, int row) {
        d.ListBox1->setCurrentRow(row);
        d.ListBox1Click();
    }
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent here after the index is in place.
    static void choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Clicks the row's set button and runs fn on the dialog that opens. The callback is registered
    // before the click because the click does not return until the modal dialog has closed.
    template <typename D>
    void open_row(int row, const std::function<void(D&)>& fn) {
        bool ran = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<D*>(w);
            ASSERT_NE(d, nullptr);
            ran = true;
            fn(*d);
            // A test that pressed b_ok has already closed the dialog. In other cases, also after
            // an assertion cut fn short, cancelling ends the modal loop.
            if (d->isVisible()) d->b_cancel->click();
        });
        page->rows[static_cast<std::size_t>(row)].set->click();
        // Without this a dialog that never opened would skip all the checks inside fn and the test
        // would still pass.
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<Tf_zbpxz> view;
    std::unique_ptr<advanced_rows_page> page;
};

// ---------------------------------------------------------------- 自由匹配

TEST_F(match_builder_ui_test, zypp_builds_lines_and_reopens_with_them) {
    open_row<Tf_adv_zypp>(0, [&](Tf_adv_zypp& d) {
        EXPECT_EQ(d.windowTitle(), "自由匹配");
        EXPECT_TRUE(d.rb_lj->isChecked());
        // Two refusals in turn: first no number is ticked, then numbers but no count. Neither adds
        // a line; the messages are compared after the dialog closes.
        d.b_add->click();
        tick(d.clb_hm, {0, 3, 6, 9});
        d.b_add->click();
        tick(d.clb_gs, {1, 2});
        d.b_add->click();
        // The line reads K for rb_retain (D for rb_delete), 0 for rb_lj (1 for rb_notlj), the
        // digits, then the counts after the colon.
        EXPECT_EQ(lines(d.ListBox1), std::vector<std::string>{"K-0|0369:1,2;"});
        // A 不累加 line selected: the next add is 不累加 too.
        d.Button2->click();  // 全清
        EXPECT_TRUE(ticked(d.clb_hm).empty());
        tick(d.clb_hm, {2, 5, 8});
        d.rb_notlj->click();
        d.rb_delete->click();
        // 全清 cleared only the numbers; counts 1 and 2 are still ticked, so this adds D-1|258:1,2;
        // without ticking them again.
        d.b_add->click();
        // Both options are set to the opposite of the new line, so the checks after select can
        // pass only if the line is really read back.
        d.rb_lj->click();
        d.rb_retain->click();
        select(d, 1);
        EXPECT_TRUE(d.rb_notlj->isChecked());
        EXPECT_TRUE(d.rb_delete->isChecked());
        EXPECT_EQ(ticked(d.clb_hm), (std::vector<int>{2, 5, 8}));
        EXPECT_EQ(d.l_total->text(), "2/2");
        d.Button3->click();  // 反选
        EXPECT_EQ(ticked(d.clb_hm), (std::vector<int>{0, 1, 3, 4, 6, 7, 9}));
        tick(d.clb_hm, {4});
        d.b_add->click();
        EXPECT_EQ(lines(d.ListBox1).back(), "D-1|4:1,2;");
        select(d, 0);
        EXPECT_TRUE(d.rb_lj->isChecked());
        // Replacing a line with what was just read from it must give the same text and leave the
        // count at 3.
        d.b_replace->click();
        EXPECT_EQ(lines(d.ListBox1).front(), "K-0|0369:1,2;");
        EXPECT_EQ(d.l_total->text(), "3/3");
        d.b_ok->click();
    });
    EXPECT_EQ(messages(), (std::vector<std::string>{"添加条件前须选择好组选复式号码!", "添加条件前须选择好匹配个数!"}));
    const tfuncpart_data& row = builder->funcpart().rows[0];
    // Each line ends with its own semicolon, so the saved text is the lines joined with nothing
    // between them.
    EXPECT_EQ(row.text, "K-0|0369:1,2;D-1|258:1,2;D-1|4:1,2;");
    // The 0 or 1 after the dash becomes the second argument of e_whzh and the digits follow one by
    // one: D-1|258:1,2; gives in(e_whzh(0,1,2,5,8),1,2)=0. The =0 turns the test round for a D
    // line; a K line has none.
    EXPECT_EQ(row.formula,
              "combine_cond(in(e_whzh(0,0,0,3,6,9),1,2),in(e_whzh(0,1,2,5,8),1,2)=0,in(e_whzh(0,1,4),1,2)=0,0,0)");
    open_row<Tf_adv_zypp>(0, [&](Tf_adv_zypp& d) {
        EXPECT_EQ(lines(d.ListBox1).size(), 3u);
        EXPECT_TRUE(ticked(d.clb_hm).empty());  // a new opening starts with nothing ticked
        EXPECT_EQ(d.list().formulas.at(2), "in(e_whzh(0,1,4),1,2)=0");
    });
}

TEST_F(match_builder_ui_test, zypp_import_adds_all_lines_or_none) {
    write_bytes("bets.txt", "853\r\n\r\n358\r\n");
    write_bytes("bad.txt", "123\r\n12 3\r\n");
    open_row<Tf_adv_zypp>(0, [&](Tf_adv_zypp& d) {
        int asked = 0;
        // Stands in for the file dialog and counts its calls: the first import gets bets.txt, the
        // second bad.txt.
        d.choose_import_file = [&] {
            ++asked;
            return QString::fromStdString(path(asked == 1 ? "bets.txt" : "bad.txt"));
        };
        d.b_dr->click();
        EXPECT_EQ(asked, 0);  // no count: no file asked for
        tick(d.clb_gs, {1});
        d.b_dr->click();
        // Digits keep the order of the file, 853 and not 358, and the blank line yields an entry
        // of its own with no digits. The ticked count 1 supplies the part after the colon.
        EXPECT_EQ(lines(d.ListBox1), (std::vector<std::string>{"K-0|853:1;", "K-0|:1;", "K-0|358:1;"}));
        EXPECT_EQ(d.list().formulas.at(0), "in(e_whzh(0,0,8,5,3),1)");
        EXPECT_EQ(d.l_total->text(), "3/3");
        select(d, 0);
        EXPECT_EQ(ticked(d.clb_hm), (std::vector<int>{3, 5, 8}));
        d.b_dr->click();  // the bad file: nothing added
        EXPECT_EQ(lines(d.ListBox1).size(), 3u);
    });
    const std::vector<std::string> said = messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "导入文件前请先选择好匹配个数!");
    EXPECT_NE(said[1].find("第2行"), std::string::npos) << said[1];
}

TEST_F(match_builder_ui_test, zypp_helper_charts_the_hits_of_the_ticked_group) {
    set_draws({{1, 1, 2}, {5, 8, 2}, {3, 4, 6}});
    view = std::make_unique<Tf_zbpxz>(nullptr);
    view->value_column = 10;
    f_zbpxz = view.get();
    // Set away from the first record so that the check at the end shows the chart puts the
    // position back.
    working_draw_data.SetRecNo(2);
    open_row<Tf_adv_zypp>(0, [&](Tf_adv_zypp& d) {
        tick(d.clb_hm, {1, 2, 5, 8});
        tick(d.clb_gs, {1});
        d.N1->trigger();  // no line selected
        EXPECT_FALSE(view->isVisible());
        d.b_add->click();
        select(d, 0);
        // The choices now differ from the selected line, which holds 1258. The title 1|258 and the
        // values show that the chart follows the ticks and options, not the stored line.
        tick(d.clb_hm, {2, 5, 8});
        d.rb_notlj->click();
        d.N1->trigger();
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->windowTitle(), "自由匹配(1|258)");
        EXPECT_EQ(view->zb_name, "自由匹配(1|258)");
        std::vector<std::int32_t> values;
        for (std::int32_t r = 1; r <= 3; ++r) values.push_back(working_draw_data.Record(r).fields[10]);
        // Hits of 2, 5 and 8 per draw: 1 1 2 has one, 5 8 2 has three, 3 4 6 has none.
        EXPECT_EQ(values, (std::vector<std::int32_t>{1, 3, 0}));
        view->close();
    });
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_EQ(messages(), std::vector<std::string>{"请先在右边列表中选择要分析的条件。"});
}

// ---------------------------------------------------------------- 二码过滤

TEST_F(match_builder_ui_test, twomgl_types_picks_and_tail_classes) {
    open_row<Tf_adv_2mgl>(1, [&](Tf_adv_2mgl& d) {
        EXPECT_EQ(d.windowTitle(), "二码过滤");
        EXPECT_FALSE(d.rb_retain->isVisible());
        EXPECT_EQ(d.clb_hm->count(), 100);
        EXPECT_EQ(d.clb_gs->count(), 2);
        EXPECT_EQ(d.clb_hm->item(7)->text(), "07");
        // ［匹配选择］ 5 after 全清: 19 values.
        d.b_hm_clear->click();
        // Entry 0 is "*", so digit 5 sits at index 6. Ten values start with 5 and ten end with it;
        // 55 is in both, hence 19.
        choose(d.combo_pp, 6);
        EXPECT_EQ(ticked_texts(d.clb_hm), (std::vector<std::string>{"05", "15", "25", "35", "45", "50", "51", "52", "53",
                                                                     "54", "55", "56", "57", "58", "59", "65", "75",
                                                                     "85", "95"}));
        // 组选二码: 55 values, counts 0..3, ticks cleared and "*" again.
        tick(d.clb_gs, {1});
        // Order does not count in this type: 45 pairs of different digits and 10 doubles make 55.
        // Row 10 is "11" because 10 is already there as 01.
        d.combo_style->setCurrentIndex(3);
        EXPECT_EQ(d.clb_hm->count(), 55);
        EXPECT_EQ(d.clb_hm->item(10)->text(), "11");
        EXPECT_EQ(d.clb_gs->count(), 4);
        EXPECT_TRUE(ticked(d.clb_hm).empty());
        EXPECT_TRUE(ticked(d.clb_gs).empty());
        EXPECT_EQ(d.combo_pp->currentText(), "*");
        choose(d.combo_pp, 6);
        EXPECT_EQ(ticked_texts(d.clb_hm),
                  (std::vector<std::string>{"05", "15", "25", "35", "45", "55", "56", "57", "58", "59"}));
        choose(d.combo_pp, 0);  // "*": every value
        EXPECT_EQ(ticked(d.clb_hm).size(), 55u);
        // 尾数 阴码 unticks the rest; 选号 changes nothing.
        choose(d.combo_ws_sel, 7);
        for (int i = 0; i < d.clb_hm->count(); ++i) {
            // Only the last digit decides: 14 stays ticked, 15 does not. Of the 55 values 25
            // remain, so the reversal below leaves 30.
            const int u = d.clb_hm->item(i)->text().toInt() % 10;
            EXPECT_EQ(d.clb_hm->item(i)->checkState() == Qt::Checked, u == 0 || u == 3 || u == 4 || u == 6 || u == 7)
                << i;
        }
        const std::vector<int> before = ticked(d.clb_hm);
        choose(d.combo_ws_sel, 0);
        EXPECT_EQ(ticked(d.clb_hm), before);
        d.b_hm_reverse->click();
        EXPECT_EQ(ticked(d.clb_hm).size(), 55u - before.size());
        d.combo_style->setCurrentIndex(1);
        EXPECT_EQ(d.clb_hm->count(), 100);
        EXPECT_EQ(d.clb_gs->count(), 2);
    });
}

TEST_F(match_builder_ui_test, twomgl_builds_lines_and_reads_a_group_line_back) {
    open_row<Tf_adv_2mgl>(1, [&](Tf_adv_2mgl& d) {
        // Three refusals in order: replace with no line selected, add with no value, add with
        // values but no count.
        d.b_replace->click();  // nothing selected
        d.b_add->click();
        tick(d.clb_hm, {12, 34});
        d.b_add->click();
        tick(d.clb_gs, {1});
        d.b_add->click();
        d.combo_style->setCurrentIndex(3);
        // Rows 0 to 9 are 00 to 09, rows 10 to 18 are 11 to 19, row 19 is 22, so row 20 is 23.
        tick(d.clb_hm, {1, 20});  // "01", "23"
        tick(d.clb_gs, {1, 2});
        d.b_add->click();
        EXPECT_EQ(lines(d.ListBox1), (std::vector<std::string>{"0|12,34:1;", "3|01,23:1,2;"}));
        EXPECT_EQ(d.l_total->text(), "2/2");
        d.combo_style->setCurrentIndex(0);
        // The type has to change before the values are ticked, since a change of type refills the
        // list and clears the ticks.
        select(d, 1);  // a type 3 line while type 0 shows
        EXPECT_EQ(d.combo_style->currentIndex(), 3);
        EXPECT_EQ(d.clb_hm->count(), 55);
        EXPECT_EQ(ticked_texts(d.clb_hm), (std::vector<std::string>{"01", "23"}));
        EXPECT_EQ(ticked(d.clb_gs), (std::vector<int>{1, 2}));
        select(d, 0);
        EXPECT_EQ(d.combo_style->currentIndex(), 0);
        EXPECT_EQ(ticked_texts(d.clb_hm), (std::vector<std::string>{"12", "34"}));
        tick(d.clb_gs, {0});
        d.b_replace->click();
        EXPECT_EQ(lines(d.ListBox1).front(), "0|12,34:0;");
        d.b_ok->click();
    });
    EXPECT_EQ(messages(), (std::vector<std::string>{"请先在右边列表中选择要替换的条件。", "添加条件前须选择二码!",
                                                    "添加条件前须选择命中个数!"}));
    const tfuncpart_data& row = builder->funcpart().rows[1];
    EXPECT_EQ(row.text, "0|12,34:0;3|01,23:1,2;");
    // Type 0 builds a two-digit number from the first two draws: 1 and 2 give 1*10+2=12. The inner
    // in yields 1 or 0, which the outer one compares with the ticked count, here 0. Type 3 passes
    // its pairs to e_zx2m instead.
    EXPECT_EQ(row.formula, "combine_cond(in(in(z_num1%10*10+z_num2%10,12,34),0),in(e_zx2m(01,23),1,2),0,0)");
}

TEST_F(match_builder_ui_test, twomgl_helper_charts_the_group_hits) {
    set_draws({{0, 1, 2}, {3, 2, 1}, {5, 5, 5}});
    view = std::make_unique<Tf_zbpxz>(nullptr);
    view->value_column = 10;
    f_zbpxz = view.get();
    open_row<Tf_adv_2mgl>(1, [&](Tf_adv_2mgl& d) {
        d.combo_style->setCurrentIndex(3);
        tick(d.clb_hm, {1, 20});  // 01, 23
        tick(d.clb_gs, {1});
        d.b_add->click();
        select(d, 0);
        d.N1->trigger();
        EXPECT_EQ(view->windowTitle(), "二码过滤(3|01,23)");
        std::vector<std::int32_t> values;
        for (std::int32_t r = 1; r <= 3; ++r) values.push_back(working_draw_data.Record(r).fields[10]);
        // 0 1 2 holds the pair 01, 3 2 1 holds 23 in reverse order, and 5 5 5 holds neither.
        EXPECT_EQ(values, (std::vector<std::int32_t>{1, 1, 0}));
        view->close();
        // The view was closed just before, so it would show again if the chart ran without values.
        d.b_hm_clear->click();  // no value: nothing to chart
        d.N1->trigger();
        EXPECT_FALSE(view->isVisible());
    });
    EXPECT_EQ(messages(), std::vector<std::string>{"请先选择要分析的二码。"});
}

// ---------------------------------------------------------------- real history

TEST_F(match_builder_ui_test, screenshots_on_the_real_history) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "LUVARO_SCREENSHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const QString folder = QString::fromUtf8(dir) + "/";
    open_row<Tf_adv_zypp>(0, [&](Tf_adv_zypp& d) {
        tick(d.clb_hm, {0, 3, 6, 9});
        tick(d.clb_gs, {1, 2});
        d.b_add->click();
        tick(d.clb_hm, {2, 5, 8});
        d.rb_notlj->click();
        d.rb_delete->click();
        d.b_add->click();
        d.cb_rc->setChecked(true);
        d.e_rc_to->setText("1");
        select(d, 1);
        // Lets pending layout and painting finish, so that the picture shows the final state.
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(folder + "zypp_builder.png", "PNG"));
    });
    open_row<Tf_adv_2mgl>(1, [&](Tf_adv_2mgl& d) {
        tick(d.clb_hm, {12, 34});
        tick(d.clb_gs, {1});
        d.b_add->click();
        d.combo_style->setCurrentIndex(3);
        // Ticks the ten group values that contain 5, which gives the picture a long line.
        choose(d.combo_pp, 6);
        tick(d.clb_gs, {1, 2});
        d.b_add->click();
        select(d, 1);
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(folder + "twomgl_builder.png", "PNG"));
    });
}

// Each builder opens with every caption whole, the titles of its boxes too.
TEST_F(match_builder_ui_test, builders_show_their_captions_whole) {
    open_row<Tf_adv_zypp>(0, [&](Tf_adv_zypp& d) {
        // The layout must have settled before the captions are measured.
        QApplication::processEvents();
        const QStringList faults = test::fit_faults(&d);
        EXPECT_TRUE(faults.isEmpty()) << "自由匹配:\n" << faults.join('\n').toStdString();
    });
    open_row<Tf_adv_2mgl>(1, [&](Tf_adv_2mgl& d) {
        QApplication::processEvents();
        const QStringList faults = test::fit_faults(&d);
        EXPECT_TRUE(faults.isEmpty()) << "二码过滤:\n" << faults.join('\n').toStdString();
    });
}

}  // namespace
}  // namespace luvaro
