// The value-choice dialog offscreen, on the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "indicators/zones.h"
#include "platform/ui/typed_box.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

class ValueChoiceDialog : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        test::use_fc3d_game();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        working_draw_data.Last();
        dialog_ = std::make_unique<Tf_getchoiceextend_plus>();
    }
    void TearDown() override {
        dialog_.reset();
        program_folder_test::TearDown();
    }

    // What a caller does before showing the dialog for an indicator.
    void prepare(const std::string& code, const QString& name) {
        dialog_->zb_code = code;
        dialog_->e_zbmm->setText(name);
        dialog_->setWindowTitle(name + "(取值选择)");
        std::int32_t lo = 0, hi = 0;
        ASSERT_TRUE(formula_max_min(code, 1, working_draw_data.RecordCount(), lo, hi));
        dialog_->SetValueRange(lo, hi);
    }

    QListWidgetItem* item_of(int v) { return dialog_->CheckListBox1->item(v - dialog_->value_lo()); }

    std::unique_ptr<Tf_getchoiceextend_plus> dialog_;
};

}  // namespace

TEST_F(ValueChoiceDialog, TickingThreeAndFiveOfTheSumReturnsTheirText) {
    prepare("z_hz", "和值");
    ASSERT_EQ(dialog_->CheckListBox1->count(), 28);
    for (int v = 0; v <= 27; ++v) EXPECT_EQ(item_of(v)->text(), QString::number(v));
    EXPECT_EQ(dialog_->CheckListBox1->font().pointSize(), 18);
    EXPECT_EQ(dialog_->me_qzfwto->currentText(), "27");

    QImage shot;
    test::when_modal([&](QWidget* w) {
        ASSERT_EQ(w, dialog_.get());
        item_of(3)->setCheckState(Qt::Checked);
        item_of(5)->setCheckState(Qt::Checked);
        dialog_->resize(dialog_->sizeHint());
        QApplication::processEvents();
        shot = dialog_->grab().toImage();
        dialog_->b_ok->click();
    });
    EXPECT_EQ(dialog_->exec(), QDialog::Accepted);
    EXPECT_EQ(dialog_->ticked_values_text(), "3,5");
    ASSERT_FALSE(shot.isNull());
    if (const char* out = std::getenv("LUVARO_SCREENSHOT"); out != nullptr && *out != '\0') {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    }
}

TEST_F(ValueChoiceDialog, ConditionsTickThroughTheControls) {
    prepare("z_hz", "和值");
    const std::int32_t current = working_draw_data.Record(working_draw_data.RecordCount()).fields[1] +
                                 working_draw_data.Record(working_draw_data.RecordCount()).fields[2] +
                                 working_draw_data.Record(working_draw_data.RecordCount()).fields[3];
    dialog_->show();
    dialog_->cb_sj->click();
    EXPECT_TRUE(dialog_->rb_sj_s->isEnabled());
    dialog_->rb_sj_j->click();  // 降: the current value and below
    dialog_->cb_cmys[3]->click();
    EXPECT_TRUE(dialog_->cb_cmyr[3][0]->isEnabled());
    dialog_->cb_cmyr[3][0]->click();
    dialog_->b_tjxz->click();
    std::vector<std::int32_t> expected;
    for (std::int32_t v = 0; v <= current; ++v)
        if (v % 3 == 0) expected.push_back(v);
    EXPECT_EQ(dialog_->ticked_values(), expected);
    for (std::int32_t v = 0; v <= 27; ++v)
        EXPECT_EQ(item_of(v)->checkState() == Qt::Checked, v <= current && v % 3 == 0) << v;

    // a missing amplitude bound: the message, the ticks kept
    dialog_->cb_change->click();
    QTest::keyClicks(dialog_->me_changefrom, "1");
    dialog_->b_tjxz->click();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "变化量未输入数据");
    EXPECT_EQ(dialog_->ticked_values(), expected);

    // "重置" unticks everything and resets the conditions
    dialog_->cb_selfzbrc->setChecked(true);
    dialog_->b_reset->click();
    EXPECT_TRUE(dialog_->ticked_values().empty());
    EXPECT_FALSE(dialog_->cb_selfzbrc->isChecked());
    EXPECT_FALSE(dialog_->cb_cmys[3]->isChecked());
    EXPECT_FALSE(dialog_->cb_cmyr[3][0]->isChecked());
    EXPECT_FALSE(dialog_->cb_cmyr[3][0]->isEnabled());
    EXPECT_FALSE(dialog_->me_changefrom->isEnabled());
    EXPECT_TRUE(dialog_->me_changefrom->text().isEmpty());
    dialog_->hide();
}

TEST_F(ValueChoiceDialog, AFaultyCodeIsReportedAndTheDialogStaysUsable) {
    prepare("z_hz", "和值");
    dialog_->zb_code = "z_hz+";
    dialog_->show();
    item_of(4)->setCheckState(Qt::Checked);
    dialog_->cb_sj->click();
    dialog_->b_tjxz->click();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "公式有误");
    EXPECT_EQ(dialog_->ticked_values_text(), "4");
    dialog_->zb_code = "";
    dialog_->b_tjxz->click();
    EXPECT_EQ(notes_.messages.back().text, "自定义公式不能为空");
    // without the rise/fall condition no current value is needed
    dialog_->cb_sj->click();
    dialog_->cb_jo->click();
    dialog_->b_tjxz->click();
    EXPECT_EQ(dialog_->ticked_values().size(), 14u);
    dialog_->hide();
}

// 扩展可选范围 widens the list to 0..2000 and keeps what the user ticked: 3
// and 5 ticked by hand stay ticked, in the list and in what 确定 takes.
TEST_F(ValueChoiceDialog, WideningTheRangeKeepsTheTicks) {
    prepare("z_hz", "和值");
    item_of(3)->setCheckState(Qt::Checked);
    item_of(5)->setCheckState(Qt::Checked);
    dialog_->b_extend_field->click();
    EXPECT_EQ(dialog_->value_lo(), 0);
    EXPECT_EQ(dialog_->value_hi(), 2000);
    EXPECT_EQ(dialog_->CheckListBox1->count(), 2001);
    EXPECT_EQ(dialog_->CheckListBox1->font().pointSize(), 8);
    EXPECT_EQ(dialog_->ticked_values(), (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(item_of(3)->checkState(), Qt::Checked);
    EXPECT_EQ(item_of(5)->checkState(), Qt::Checked);
    EXPECT_EQ(item_of(4)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog_->ticked_values_text(), "3,5");
    dialog_->b_allsel->click();
    EXPECT_EQ(dialog_->ticked_values().size(), 2001u);
    EXPECT_EQ(dialog_->CheckListBox1->item(2000)->checkState(), Qt::Checked);
    dialog_->b_reverse->click();
    EXPECT_TRUE(dialog_->ticked_values().empty());
}

TEST_F(ValueChoiceDialog, TheTypedListKeepsItsTextOnlyWhileTicked) {
    prepare("z_hz", "和值");
    dialog_->show();
    EXPECT_FALSE(dialog_->e_textsr->isEnabled());
    dialog_->cb_textsr->click();
    EXPECT_TRUE(dialog_->b_textsr_load->isEnabled());
    QTest::keyClicks(dialog_->e_textsr, "3, 5 7");
    dialog_->b_tjxz->click();
    EXPECT_EQ(dialog_->ticked_values_text(), "3,5,7");
    dialog_->cb_textsr->click();
    EXPECT_TRUE(dialog_->e_textsr->text().isEmpty());
    EXPECT_FALSE(dialog_->b_textsr_save->isEnabled());
    dialog_->hide();
}

// 文本方式输入 takes whole numbers of what the list is for and names the first
// it cannot take: letters, fractions, negatives, numbers outside the game. A
// refusal marks the box, keeps its text and leaves the ticks as they were; a
// number the history has not reached yet is still a number of the game.
TEST_F(ValueChoiceDialog, TheTypedListNamesWhatItCannotTakeAndTicksWholeNumbersOfTheGame) {
    struct typed_case {
        const char* text;
        const char* message;         // empty: taken
        std::vector<std::int32_t> ticked;  // after the click
    };
    const auto run = [&](const std::vector<typed_case>& cases) {
        dialog_->show();
        if (!dialog_->cb_textsr->isChecked()) dialog_->cb_textsr->click();
        for (const typed_case& c : cases) {
            SCOPED_TRACE(c.text);
            dialog_->b_allnotsel->click();
            dialog_->set_ticked(dialog_->value_lo(), true);
            notes_.messages.clear();
            dialog_->e_textsr->setText(QString::fromUtf8(c.text));
            dialog_->b_tjxz->click();
            EXPECT_EQ(dialog_->e_textsr->text().toStdString(), c.text);
            EXPECT_EQ(dialog_->ticked_values(), c.ticked);
            if (std::string(c.message).empty()) {
                EXPECT_TRUE(notes_.messages.empty());
                EXPECT_TRUE(box_mark(dialog_->e_textsr).isEmpty());
            } else {
                ASSERT_EQ(notes_.messages.size(), 1u);
                EXPECT_EQ(notes_.messages[0].text, c.message);
                EXPECT_EQ(box_mark(dialog_->e_textsr).toStdString(), c.message);
            }
        }
        dialog_->hide();
    };
    // 福彩3D's 百位: the digits 0..9
    prepare("z_num1", "百位");
    ASSERT_EQ(dialog_->value_lo(), 0);
    ASSERT_EQ(dialog_->value_hi(), 9);
    run({
        {"1 2 a", "文本方式输入中的“a”不是整数，请重新输入。", {0}},
        {"1.5", "文本方式输入中的“1.5”不是整数，请重新输入。", {0}},
        {"-3", "文本方式输入中的-3不在取值0至9之内，请重新输入。", {0}},
        {"12", "文本方式输入中的12不在取值0至9之内，请重新输入。", {0}},
        {"1,2，9", "", {1, 2, 9}},
    });
    // 双色球's 红号一, offered as far as its history reaches (1..24): 25 is one of its numbers
    test::use_ssq_zones();
    dialog_->zb_code = "z_num1";
    dialog_->e_zbmm->setText("红号一");
    dialog_->SetValueRange(1, 24);
    run({
        {"34", "文本方式输入中的34不在取值1至33之内，请重新输入。", {1}},
        {"0", "文本方式输入中的0不在取值1至33之内，请重新输入。", {1}},
        {"1 二", "文本方式输入中的“二”不是整数，请重新输入。", {1}},
        {"1 2 25", "", {1, 2, 25}},
    });
    EXPECT_EQ(dialog_->value_hi(), 25);
    EXPECT_EQ(dialog_->CheckListBox1->item(24)->text(), "25");
    EXPECT_EQ(dialog_->CheckListBox1->item(24)->checkState(), Qt::Checked);
}

// Squeezed to what an 800 px screen leaves it, the dialog shows its conditions
// whole beside a narrower list, with no sideways bar; given the room, the list
// takes its five columns back.
TEST_F(ValueChoiceDialog, TheConditionsStandWholeBesideTheListOnAnEightHundredPixelScreen) {
    prepare("z_hz", "和值");
    dialog_->show();
    dialog_->resize(780, 560);
    QApplication::processEvents();
    auto* content = dialog_->findChild<QScrollArea*>("content_area");
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->horizontalScrollBar()->isVisible())
        << "its content is " << content->widget()->width() << " px wide in a view of " << content->viewport()->width();
    const QRect view = content->viewport()->rect();
    // the ends of the widest rows: 除9余数's last remainder and 文本方式输入's second button
    for (QWidget* end : {static_cast<QWidget*>(dialog_->cb_cmyr[9][8]), static_cast<QWidget*>(dialog_->b_textsr_save)}) {
        const QRect at(end->mapTo(content->viewport(), QPoint(0, 0)), end->size());
        EXPECT_LE(at.right(), view.right()) << end->objectName().toStdString() << " ends at x " << at.right()
                                            << " of a view " << view.width() << " wide";
    }
    dialog_->resize(dialog_->sizeHint());
    QApplication::processEvents();
    EXPECT_GE(dialog_->CheckListBox1->viewport()->width(), 5 * 64);
}
