// The builders 数据类型 and 定位匹配 as the page 高级条件 opens them: the
// choices, the list commands, 确定 and 关闭, the files, the import and the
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
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "platform/ui/typed_box.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/window_fit.h"

namespace luvaro {
namespace {

// With LUVARO_SCREENSHOT_DIR set, the widget as it shows now, for a look under Xvfb.
void shoot(QWidget* w, const char* name) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    // Unset and empty both mean no picture. The result of save is dropped, so an unwritable folder
    // does not fail a test, and a second call with the same name replaces the first picture.
    if (dir != nullptr && *dir != '\0') w->grab().save(QString::fromUtf8(dir) + "/" + name);
}

class advanced_builder_ui_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        // The order of the two names fixes the row indexes used by the tests. The file has to
        // exist in GBK before the page is made from the builder.
        write_bytes("database/funcpart.fp", utf8_to_gbk("数据类型\r\n定位匹配\r\n"));
        page = std::make_unique<advanced_rows_page>(*builder, nullptr);
        // A fatal failure here leaves SetUp and gtest skips the test body, so neither the loop
        // below nor a test indexes a row that is not there.
        ASSERT_EQ(page->rows.size(), 2u);
        for (int r = 0; r < 2; ++r) page->rows[static_cast<std::size_t>(r)].select->click();
    }
    // The page was built on *builder, so it goes before the base class tears down.
    void TearDown() override {
        // f_zbpxz only borrows the view. It is cleared before the view is destroyed, or the global
        // would point at a dead window in the next test; a view that this test did not set is left
        // alone.
        if (f_zbpxz == view.get()) f_zbpxz = nullptr;
        view.reset();
        page.reset();
        delete f_getchoiceextend_plus;
        builder_test::TearDown();
    }

    // The texts in the order they were given, since the last clear of notes_.messages. Tests that
    // loop over cases clear that list at the start of each round, so a comparison sees one round
    // only.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
    // The condition lines as shown, from top to bottom; each ends in its own semicolon and carries
    // no tolerance prefix.
    static std::vector<std::string> lines(const QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
        return out;
    }
    // Unticks every item first, so the rows passed are the whole final state and not an addition;
    // an empty list leaves nothing ticked.
    static void tick(QListWidget* l, std::initializer_list<int> rows) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
        for (int r : rows) l->item(r)->setCheckState(Qt::Checked);
    }
    static std::vector<int> ticked(const QListWidget* l) {
        std::vector<int> out;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked) out.push_back(i);
        return out;
    }
    // setCurrentRow moves the selection but sends no click, so the click handler that reads the
    // line back into the inputs is called by hand.
    static void select(Tf_adv_frame& d, int row) {
        d.ListBox1->setCurrentRow(row);
        d.ListBox1Click();
    }
    // Opens the row's builder and runs fn on it while it shows.
    template <typename D>
    void open_row(int row, const std::function<void(D&)>& fn) {
        // Stays false if no dialog came up or it was of another type, so a test cannot pass with
        // its checks never run.
        bool ran = false;
        // Registered before the click on set, because that click comes back only once the modal
        // dialog has closed. Everything in fn therefore runs inside the click.
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<D*>(w);
            ASSERT_NE(d, nullptr);
            ran = true;
            fn(*d);
            // A builder that fn left open, or whose 确定 was refused, is closed by 关闭 here;
            // otherwise the modal loop would not end. Nothing is taken over into the row in that
            // case.
            if (d->isVisible()) d->b_cancel->click();
        });
        page->rows[static_cast<std::size_t>(row)].set->click();
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<advanced_rows_page> page;
    // Owns the chart window; set only by the tests that use the helper, which also point f_zbpxz
    // at it.
    std::unique_ptr<Tf_zbpxz> view;
};

TEST_F(advanced_builder_ui_test, datastyle_builds_the_worked_row_and_reopens_with_it) {
    open_row<Tf_adv_datastyle>(0, [&](Tf_adv_datastyle& d) {
        EXPECT_EQ(d.windowTitle(), "数据类型");
        EXPECT_EQ(d.l_total->text(), "0/0");
        EXPECT_EQ(d.clb_hm->count(), 5);
        // Item n stands for class value n+1: items 0 and 3 are ABB and AAA, and become the 1,4 at
        // the end of the first in(...) below.
        tick(d.clb_hm, {0, 3});
        d.b_add->click();
        // The index of the type is the last argument of e_3zbtz, so 4 gives
        // e_3zbtz(z_num1,z_num2,z_num3,4).
        d.combo_style->setCurrentIndex(4);
        EXPECT_TRUE(ticked(d.clb_hm).empty());  // a new type starts with nothing ticked
        tick(d.clb_hm, {3});
        // A line to delete gets the prefix D instead of K, and its formula the ending =0: the
        // condition holds when the class does not occur.
        d.rb_delete->click();
        d.b_add->click();
        EXPECT_EQ(d.l_total->text(), "2/2");
        // The tolerance 0 to 1 shows up twice in the result: as the prefix E|0-1, of the text and
        // as the last two arguments of combine_cond.
        d.cb_rc->setChecked(true);
        d.e_rc_from->setText("0");
        d.e_rc_to->setText("1");
        d.b_ok->click();
    });
    const tfuncpart_data& row = builder->funcpart().rows[0];
    // The text is the prefix followed by the list lines joined without a separator, as each line
    // already ends in a semicolon.
    EXPECT_EQ(row.text, "E|0-1,K-基本类型:ABB,AAA;D-号码区段:D区;");
    EXPECT_EQ(row.formula,
              "combine_cond(in(e_3zbtz(z_num1,z_num2,z_num3,0),1,4),in(e_3zbtz(z_num1,z_num2,z_num3,4),4)=0,0,1)");
    EXPECT_EQ(page->rows[0].text->text().toStdString(), row.text);

    // Reopened with those texts: the same lines and tolerance; a line read
    // back switches the type and ticks its classes; 关闭 changes nothing.
    open_row<Tf_adv_datastyle>(0, [&](Tf_adv_datastyle& d) {
        EXPECT_EQ(lines(d.ListBox1), (std::vector<std::string>{"K-基本类型:ABB,AAA;", "D-号码区段:D区;"}));
        EXPECT_TRUE(d.cb_rc->isChecked());
        EXPECT_EQ(d.e_rc_to->text(), "1");
        // The formulas run parallel to the lines, index for index; they hold the bare conditions,
        // without the combine_cond around them.
        EXPECT_EQ(d.list().formulas.at(1), "in(e_3zbtz(z_num1,z_num2,z_num3,4),4)=0");
        select(d, 1);
        EXPECT_EQ(d.combo_style->currentIndex(), 4);
        EXPECT_EQ(ticked(d.clb_hm), (std::vector<int>{3}));
        EXPECT_TRUE(d.rb_delete->isChecked());
        EXPECT_EQ(d.l_total->text(), "2/2");
        // Clearing and then closing with 关闭 shows that the dialog works on its own copy of the
        // list: the row must keep both conditions.
        d.b_clear->click();
        d.b_cancel->click();
    });
    EXPECT_EQ(builder->funcpart().rows[0].text, "E|0-1,K-基本类型:ABB,AAA;D-号码区段:D区;");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(messages().empty()) << messages().front();
}

TEST_F(advanced_builder_ui_test, datastyle_messages_and_replace) {
    open_row<Tf_adv_datastyle>(0, [&](Tf_adv_datastyle& d) {
        // Nothing is ticked yet, so this gives the first of the three messages and adds no line;
        // the replace that follows finds no selected line and gives the second.
        d.b_add->click();
        d.b_replace->click();  // nothing selected
        d.combo_style->setCurrentIndex(3);
        tick(d.clb_hm, {0});
        d.b_add->click();
        d.combo_style->setCurrentIndex(1);
        d.Button1->click();  // 全选
        // The number of items follows the type: type 1 has seven classes, against five for the
        // type the builder opens with.
        EXPECT_EQ(ticked(d.clb_hm).size(), 7u);
        d.Button3->click();  // 反选
        EXPECT_TRUE(ticked(d.clb_hm).empty());
        // Reading the line back switches from type 1 to type 3 and ticks its class again, so
        // Button2 has to empty the ticks before replace can meet a selected line without values.
        select(d, 0);
        EXPECT_EQ(d.combo_style->currentIndex(), 3);
        d.Button2->click();
        d.b_replace->click();  // selected, nothing ticked
        tick(d.clb_hm, {1, 5});
        d.b_replace->click();
        // Replace rewrites the selected line in place, so there is still one. Items 1 and 5 become
        // the values 2,6 in the formula.
        EXPECT_EQ(lines(d.ListBox1), (std::vector<std::string>{"K-升降组合:降组合,偏组合;"}));
        d.b_ok->click();
    });
    EXPECT_EQ(messages(), (std::vector<std::string>{"添加条件前请先选择好取值!", "请先在右边列表中选择要替换的条件。",
                                                    "替换条件前请先选择好取值!"}));
    // With no tolerance set, combine_cond ends in 0,0 and the text has no E| prefix.
    EXPECT_EQ(builder->funcpart().rows[0].formula, "combine_cond(in(e_3zbtz(z_num1,z_num2,z_num3,3),2,6),0,0)");
}

TEST_F(advanced_builder_ui_test, ok_refuses_a_tolerance_that_is_no_whole_number_range) {
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        d.e_bai->setText("1");
        d.e_shi->setText("2");
        d.e_ge->setText("3");
        tick(d.clb_gs, {0});
        d.b_add->click();
        d.cb_rc->setChecked(true);
        // the box at fault is marked with the message and keeps its text
        const struct {
            const char* from;
            const char* to;
            // The box expected to carry the mark. When both values are numbers but in the wrong
            // order, it is the box of the starting value.
            QLineEdit* marked;
            const char* message;
        } refused[] = {
            {"z_hz", "0", d.e_rc_from, "本级容错的两个值必须是不小于0的整数!"},
            {"2", "x", d.e_rc_to, "本级容错的两个值必须是不小于0的整数!"},
            {"2", "1", d.e_rc_from, "本级容错的起始值不能大于结束值!"},
        };
        for (const auto& r : refused) {
            notes_.messages.clear();
            d.e_rc_from->setText(r.from);
            d.e_rc_to->setText(r.to);
            d.b_ok->click();
            // A refused 确定 keeps the dialog open, which is what lets the next round go on in the
            // same dialog.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(messages(), std::vector<std::string>{r.message});
            EXPECT_EQ(box_mark(r.marked).toStdString(), r.message) << r.from << ".." << r.to;
            // The other box must be free of a mark, including one left by the round before: the
            // first case marks e_rc_from, and the second must clear it when it marks e_rc_to.
            EXPECT_TRUE(box_mark(r.marked == d.e_rc_from ? d.e_rc_to : d.e_rc_from).isEmpty());
            EXPECT_EQ(d.e_rc_from->text().toStdString(), r.from);
        }
        notes_.messages.clear();
        // e_rc_from still holds the 2 of the last refused case, so the range is now 2 to 3 and 确定
        // closes the dialog.
        d.e_rc_to->setText("3");
        d.b_ok->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(builder->funcpart().rows[1].text, "E|2-3,K-1,2,3:0;");
    // Each position adds 1 when its digit matches, so the inner sum is the number of positions
    // hit. Item 0 of clb_gs asks for a count of 0, the last argument of the outer in.
    EXPECT_EQ(builder->funcpart().rows[1].formula, "combine_cond(in(in(z_num1,1)+in(z_num2,2)+in(z_num3,3),0),2,3)");
}

TEST_F(advanced_builder_ui_test, dwpp_edits_lines_delete_and_messages) {
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        EXPECT_EQ(d.clb_gs->count(), 4);
        d.Button1->click();
        d.Button3->click();  // 反选 of every digit empties the edits
        EXPECT_EQ(d.e_ge->text(), "");
        // A count is ticked but the three boxes are empty, so the add is refused with the message
        // about 百位, the first box checked.
        tick(d.clb_gs, {1});
        d.b_add->click();
        // Typed key by key: the semicolon, which ends a condition in the row text, does not get
        // in, while the blank stays.
        QTest::keyClicks(d.e_bai, "9 3;4");
        EXPECT_EQ(d.e_bai->text(), "9 34");
        // The same filter works on text set by the program: the comma and the colon, both
        // separators of a condition line, are dropped.
        d.e_shi->setText("4,5:6");
        EXPECT_EQ(d.e_shi->text(), "456");
        d.e_ge->setText("0");
        // Now the boxes are filled but no count is chosen, which gives the second message.
        tick(d.clb_gs, {});
        d.b_add->click();
        tick(d.clb_gs, {2, 3});
        // Three lines that differ only in the last digit, so that e_ge tells below which line is
        // selected.
        for (const char* ge : {"0", "1", "2"}) {
            d.e_ge->setText(ge);
            d.b_add->click();
        }
        // l_total shows the selected line and the number of lines, counted from 1; an added line
        // becomes the selected one.
        EXPECT_EQ(d.l_total->text(), "3/3");
        select(d, 1);
        EXPECT_EQ(d.e_bai->text(), "9 34");
        EXPECT_EQ(d.e_ge->text(), "1");
        EXPECT_EQ(ticked(d.clb_gs), (std::vector<int>{2, 3}));
        d.b_delete->click();  // the second-last of three: the first is selected
        EXPECT_EQ(d.l_total->text(), "1/2");
        EXPECT_EQ(d.e_ge->text(), "0");
        select(d, 1);
        d.b_delete->click();  // the last: the new last
        EXPECT_EQ(d.l_total->text(), "1/1");
        // Deleting the only line leaves no selection, shown as 0/0.
        d.b_delete->click();
        EXPECT_EQ(d.l_total->text(), "0/0");
        EXPECT_EQ(d.ListBox1->count(), 0);
        // This builder's helper analyses the selected line, so with an empty list it only gives
        // the third message.
        d.N1->trigger();
        d.b_ok->click();
    });
    EXPECT_EQ(messages(), (std::vector<std::string>{"百位号码不能为空!", "添加条件前须选择好匹配个数!",
                                                    "请先在右边列表中选择要分析的条件。"}));
    // 确定 with an empty list: two empty texts.
    EXPECT_EQ(builder->funcpart().rows[1].text, "");
    EXPECT_EQ(builder->funcpart().rows[1].formula, "");
}

// Under a play way of two positions the builder's boxes are the play way's
// positions, named as it names them, with no third box; a row matches those
// two positions alone, and an empty box is told by its name.
TEST_F(advanced_builder_ui_test, dwpp_boxes_are_the_play_ways_positions) {
    const struct {
        const char* site;
        QStringList names;
    } ways[] = {{"23", {"十位", "个位"}}, {"13", {"百位", "个位"}}};
    // A reference into the global settings, so each assignment to site changes the play way
    // itself. It and position_count are put back at the end for the tests that follow.
    std::string& site = data_settings.games[static_cast<std::size_t>(current_game)].playway_site;
    const std::string kept = site;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.site);
        site = w.site;
        position_count = 2;
        notes_.messages.clear();
        // Without this the second round would open with the condition that the first one stored.
        builder->funcpart().rows[1].text.clear();
        builder->funcpart().rows[1].formula.clear();
        open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
            // isVisibleTo asks whether a label was hidden within the dialog, and does not depend
            // on the dialog being on screen.
            QStringList shown;
            for (QLabel* l : d.position_labels)
                if (l->isVisibleTo(&d)) shown << l->text();
            EXPECT_EQ(shown, w.names);
            EXPECT_FALSE(d.e_ge->isVisibleTo(&d));
            EXPECT_FALSE(d.Button6->isVisibleTo(&d));
            tick(d.clb_gs, {2});
            // e_bai and e_shi are the first and second position of the play way whatever their
            // labels say: under 23 they stand for 十位 and 个位.
            d.e_bai->setText("1");
            d.b_add->click();
            EXPECT_EQ(box_mark(d.e_shi).toStdString(), w.names[1].toStdString() + "号码不能为空!");
            d.e_shi->setText("2");
            d.b_add->click();
            d.b_ok->click();
        });
        EXPECT_EQ(messages(), std::vector<std::string>{w.names[1].toStdString() + "号码不能为空!"});
        // The third place of the text stays empty but keeps its comma, while the formula has no
        // term for it. Both positions must hit, as item 2 is a count of 2.
        EXPECT_EQ(builder->funcpart().rows[1].text, "K-1,2,:2;");
        EXPECT_EQ(builder->funcpart().rows[1].formula, "combine_cond(in(in(z_num1,1)+in(z_num2,2),2),0,0)");
    }
    site = kept;
    position_count = 3;
}

TEST_F(advanced_builder_ui_test, dwpp_refuses_a_position_that_holds_no_number_of_the_game) {
    struct row {
        const char* bai;
        const char* shi;
        const char* ge;
        // A pointer to a member, because the table is made before any dialog exists; d.*r.marked
        // finds the box in the dialog of the current round.
        QLineEdit* Tf_adv_dwpp::*marked;
        const char* message;
    };
    const row rows[] = {
        {"ab", "12", "3", &Tf_adv_dwpp::e_bai, "百位号码中的“ab”不是号码，请重新输入。"},
        {"1", "   ", "3", &Tf_adv_dwpp::e_shi, "十位号码不能为空!"},
        {"1", "2", "-3", &Tf_adv_dwpp::e_ge, "个位号码中的“-3”不是号码，请重新输入。"},
        // the row keeps the text: a digit written again is refused, not kept
        {"99999999999", "2", "3", &Tf_adv_dwpp::e_bai, "百位号码中的“9”写了不止一次，请重新输入。"},
        {"1", "2", "3 0 3", &Tf_adv_dwpp::e_ge, "个位号码中的“3”写了不止一次，请重新输入。"},
    };
    // Each case opens a new builder on a row that is still empty. A box of blanks counts as empty,
    // and a digit written twice is found both within one run, as in 99999999999, and across
    // blanks, as in 3 0 3.
    for (const row& r : rows) {
        notes_.messages.clear();
        open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
            d.e_bai->setText(r.bai);
            d.e_shi->setText(r.shi);
            d.e_ge->setText(r.ge);
            tick(d.clb_gs, {1});
            d.b_add->click();
            EXPECT_EQ(messages(), std::vector<std::string>{r.message}) << r.bai << "," << r.shi << "," << r.ge;
            // Open with the input, nothing added, the box marked with the reason.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.ListBox1->count(), 0);
            EXPECT_EQ(d.e_bai->text(), r.bai);
            EXPECT_EQ(d.e_ge->text(), r.ge);
            EXPECT_EQ(box_mark(d.*r.marked).toStdString(), r.message);
            // Every round writes to the same name, so the picture that remains is that of the last
            // case.
            shoot(&d, "dwpp_refused.png");
            // The list is empty, so 确定 leaves two empty texts; a refused input that had slipped
            // into the list would show in the row here.
            d.b_ok->click();
        });
        EXPECT_EQ(builder->funcpart().rows[1].text, "");
        EXPECT_EQ(builder->funcpart().rows[1].formula, "");
    }
    // On 双色球 the row is out of reach: hidden, and its 设置 opens no builder.
    test::use_ssq_zones();
    // The page takes in the new game on reload.
    page->reload();
    EXPECT_FALSE(page->rows[1].set->isVisibleTo(page.get()));
    bool opened = false;
    page->run_builder = [&](advanced_builder, const std::string&, const advanced_row_setting&)
        -> std::optional<advanced_row_setting> {
        opened = true;
        return std::nullopt;
    };
    // The handler is called directly because the button is hidden; it must refuse on its own and
    // not rely on the button being out of reach.
    page->b_adv_set_testClick(1);
    EXPECT_FALSE(opened);
    // The game is global, so it is set back before the next test.
    test::use_fc3d_game();
}

TEST_F(advanced_builder_ui_test, a_foreign_formula_is_said_and_rebuilt) {
    tfuncpart_data& row = builder->funcpart().rows[1];
    row.text = "K-1,2,3:1;K-4,5,6:0;";
    row.formula = "in(z_num1,1)";
    // The row was changed behind the page, which has to read it again before its builder is
    // opened.
    page->reload();
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        EXPECT_EQ(d.ListBox1->count(), 2);
        d.b_ok->click();
    });
    // One message for the whole row, although the text holds two conditions.
    ASSERT_EQ(messages().size(), 1u);
    // The formula is built anew from the text lines: K-1,2,3:1; gives the first in(...) with count
    // 1 and K-4,5,6:0; the second with count 0. Nothing of the old formula remains.
    EXPECT_EQ(row.formula,
              "combine_cond(in(in(z_num1,1)+in(z_num2,2)+in(z_num3,3),1),in(in(z_num1,4)+in(z_num2,5)+in(z_num3,6),0),0,0)");
}

TEST_F(advanced_builder_ui_test, a_settings_file_of_dwpp_loads_into_datastyle_and_import_adds_all_or_none) {
    const std::string fsf = path("定位匹配.fsf");
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        // The import needs a count, as the file gives digits only; with none ticked it stops with
        // a message before a file is chosen.
        d.b_dr->click();  // no count
        tick(d.clb_gs, {0, 1});
        // One bet to a line, one digit to a position: 358 becomes 3,5,8, and the ticked counts 0
        // and 1 are attached to every imported line.
        write_bytes("bets.txt", "358\r\n012\r\n");
        d.choose_import_file = [&] { return QString::fromStdString(path("bets.txt")); };
        d.b_dr->click();
        EXPECT_EQ(lines(d.ListBox1), (std::vector<std::string>{"K-3,5,8:0,1;", "K-0,1,2:0,1;"}));
        EXPECT_EQ(d.l_total->text(), "2/2");
        // The first line is good and the second is one digit short. The list must stay at two
        // lines, so the good line is not added on its own.
        write_bytes("bad.txt", "111\r\n22\r\n");
        d.choose_import_file = [&] { return QString::fromStdString(path("bad.txt")); };
        d.b_dr->click();
        EXPECT_EQ(d.ListBox1->count(), 2);
        d.cb_rc->setChecked(true);
        d.e_rc_to->setText("1");
        QString proposed;
        d.choose_save_file = [&](const QString& p) {
            proposed = p;
            // Given without an extension; the file is nevertheless written as 定位匹配.fsf.
            return QString::fromStdString(path("定位匹配"));
        };
        d.b_save->click();
        EXPECT_EQ(proposed, "定位匹配");
    });
    // The format: the number of conditions, then a text line and a formula line for each, then the
    // tolerance as 1 for on, followed by its from and to values.
    EXPECT_EQ(read_bytes("定位匹配.fsf"),
              "2\r\nK-3,5,8:0,1;\r\nin(in(z_num1,3)+in(z_num2,5)+in(z_num3,8),0,1)\r\n"
              "K-0,1,2:0,1;\r\nin(in(z_num1,0)+in(z_num2,1)+in(z_num3,2),0,1)\r\n1\r\n0\r\n1\r\n");
    open_row<Tf_adv_datastyle>(0, [&](Tf_adv_datastyle& d) {
        d.choose_open_file = [&] { return QString::fromStdString(fsf); };
        d.b_load->click();
        // The lines are taken over word for word, although this builder could not have made them
        // from its own types.
        EXPECT_EQ(lines(d.ListBox1), (std::vector<std::string>{"K-3,5,8:0,1;", "K-0,1,2:0,1;"}));
        EXPECT_TRUE(d.cb_rc->isChecked());
        d.choose_save_file = [&](const QString&) { return QString::fromStdString(path("again.fsf")); };
        d.b_save->click();
        d.b_ok->click();
    });
    // Loading and saving again gives the same bytes, so formulas and tolerance survive the trip
    // through the other builder as well.
    EXPECT_EQ(read_bytes("again.fsf"), read_bytes("定位匹配.fsf"));
    EXPECT_EQ(builder->funcpart().rows[0].formula,
              "combine_cond(in(in(z_num1,3)+in(z_num2,5)+in(z_num3,8),0,1),in(in(z_num1,0)+in(z_num2,1)+in(z_num3,2),0,1),0,1)");
    const std::vector<std::string> m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "导入文件前请先选择好匹配个数!");
    // The message names the line at fault, 22 being the second line of bad.txt.
    EXPECT_NE(m[1].find("第2行"), std::string::npos) << m[1];
}

TEST_F(advanced_builder_ui_test, a_bad_settings_file_leaves_the_list) {
    // The count says 3, but the file ends after one text and its formula.
    write_bytes("bad.fsf", "3\r\nK-1,2,3:1;\r\nf\r\n");
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        d.e_bai->setText("1");
        d.e_shi->setText("2");
        d.e_ge->setText("3");
        tick(d.clb_gs, {0});
        d.b_add->click();
        d.choose_open_file = [&] { return QString::fromStdString(path("bad.fsf")); };
        d.b_load->click();
        // The list still holds the line added by hand, and the readable first condition of the
        // file was not taken over.
        EXPECT_EQ(lines(d.ListBox1), (std::vector<std::string>{"K-1,2,3:0;"}));
    });
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("bad.fsf"), std::string::npos);
}

TEST_F(advanced_builder_ui_test, the_helper_charts_the_type_and_puts_the_cursor_back) {
    // In type 3 these four draws give 1, 5, 2 and 3: rising, all equal, falling, and lowest in the
    // middle.
    set_draws({{1, 2, 3}, {5, 5, 5}, {3, 2, 1}, {9, 0, 1}});
    view = std::make_unique<Tf_zbpxz>(nullptr);
    // The field of the draw record that takes the computed values; they are read back below from
    // fields[10].
    view->value_column = 10;
    f_zbpxz = view.get();
    // The cursor is set to a draw in the middle, so that the check at the end would notice if it
    // were left on the first or last record after the run over all draws.
    working_draw_data.SetRecNo(2);
    open_row<Tf_adv_datastyle>(0, [&](Tf_adv_datastyle& d) {
        d.combo_style->setCurrentIndex(3);
        // No class is ticked and the list is empty: this builder's helper charts the chosen type
        // and needs no condition.
        d.N1->trigger();
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->windowTitle(), "升降组合(1:升组合;2:降组合;3:凹组合;4:凸组合;5:平组合;6:偏组合;)");
        EXPECT_EQ(view->zb_name, "升降组合");
        // The range spans the values that occurred, 1 to 5, and not the 1 to 6 that the title
        // lists for the type.
        EXPECT_EQ(view->qz_from, 1);  // 升, 平, 降, 凹
        EXPECT_EQ(view->qz_to, 5);
        std::vector<std::int32_t> values;
        for (std::int32_t r = 1; r <= 4; ++r) values.push_back(working_draw_data.Record(r).fields[10]);
        EXPECT_EQ(values, (std::vector<std::int32_t>{1, 5, 2, 3}));
        // Four draws, fewer than the 36 the view starts before the end: its
        // window of draws starts at the first.
        view->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_jzzs);
        QApplication::processEvents();
        EXPECT_EQ(view->scroll_bars[Tf_zbpxz::ts_jzzs].position, 1);
        view->close();
    });
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(advanced_builder_ui_test, choosing_digits_through_the_value_picker) {
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        d.e_shi->setText("x7 2");
        // Registered while the builder itself is modal: the picker opens on top of it, and this
        // callback runs inside the click on Button5.
        test::when_modal([&](QWidget* w) {
            auto* p = qobject_cast<Tf_getchoiceextend_plus*>(w);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->windowTitle(), "十位(取值选择)");
            EXPECT_EQ(p->zb_code, "z_num2");
            EXPECT_FALSE(p->cb_selfzbrc->isVisible());
            // Only the digits of the box count: the x is passed over, and 7 and 2 come back in
            // rising order.
            EXPECT_EQ(p->ticked_values(), (std::vector<std::int32_t>{2, 7}));
            p->set_ticked(0, true);
            p->b_ok->click();
        });
        d.Button5->click();
        // The picker's choice replaces the whole text, in rising order and without blanks, so the
        // x is gone too.
        EXPECT_EQ(d.e_shi->text(), "027");
    });
}

// ---------------------------------------------------------------- real history

TEST_F(advanced_builder_ui_test, screenshots_on_the_real_history) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "LUVARO_SCREENSHOT_DIR not set";
    // A fatal failure inside a helper ends only that helper; the macro makes it end this test as
    // well, before pictures are taken without a history.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const QString folder = QString::fromUtf8(dir) + "/";
    view = std::make_unique<Tf_zbpxz>(nullptr);
    view->value_column = 10;
    view->resize(1000, 650);
    f_zbpxz = view.get();
    open_row<Tf_adv_datastyle>(0, [&](Tf_adv_datastyle& d) {
        tick(d.clb_hm, {0, 3});
        d.b_add->click();
        d.combo_style->setCurrentIndex(4);
        // Ticked after the type is chosen, because a change of type empties the ticks.
        tick(d.clb_hm, {2, 3});
        d.rb_delete->click();
        d.b_add->click();
        d.combo_style->setCurrentIndex(1);
        tick(d.clb_hm, {6});
        d.rb_retain->click();
        d.b_add->click();
        d.cb_rc->setChecked(true);
        d.e_rc_to->setText("1");
        select(d, 1);
        // Lets pending layout and paint events run, so that the picture shows the state just set.
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(folder + "datastyle_builder.png", "PNG"));
        // The selected line had switched the type to 4; the helper charts the type that is chosen
        // now, so it is set to 1 for the second picture.
        d.combo_style->setCurrentIndex(1);
        d.N1->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(view->grab().save(folder + "datastyle_helper_view.png", "PNG"));
        view->close();
    });
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        // A position may hold several digits, here four, one and five; the bets imported below add
        // lines with one digit for each position.
        d.e_bai->setText("0123");
        d.e_shi->setText("4");
        d.e_ge->setText("56789");
        tick(d.clb_gs, {2, 3});
        d.b_add->click();
        write_bytes("bets.txt", "358\r\n012\r\n947\r\n");
        tick(d.clb_gs, {0, 1});
        d.choose_import_file = [&] { return QString::fromStdString(path("bets.txt")); };
        d.b_dr->click();
        // Back to the first line, since the helper charts the selected line and the import added
        // others after it.
        select(d, 0);
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(folder + "dwpp_builder.png", "PNG"));
        d.N1->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(view->grab().save(folder + "dwpp_helper_view.png", "PNG"));
        view->close();
    });
}

// Each builder opens with every caption whole, the titles of its boxes too.
TEST_F(advanced_builder_ui_test, builders_show_their_captions_whole) {
    open_row<Tf_adv_datastyle>(0, [&](Tf_adv_datastyle& d) {
        // The layout has to settle first, or sizes would be measured before the captions have
        // their final places.
        QApplication::processEvents();
        // One entry for each fault found; joined by line breaks, they are printed when the check
        // fails.
        const QStringList faults = test::fit_faults(&d);
        EXPECT_TRUE(faults.isEmpty()) << "数据类型:\n" << faults.join('\n').toStdString();
    });
    open_row<Tf_adv_dwpp>(1, [&](Tf_adv_dwpp& d) {
        QApplication::processEvents();
        const QStringList faults = test::fit_faults(&d);
        EXPECT_TRUE(faults.isEmpty()) << "定位匹配:\n" << faults.join('\n').toStdString();
    });
}

}  // namespace
}  // namespace luvaro
