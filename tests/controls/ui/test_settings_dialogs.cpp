// The chart-look dialog against data_settings and the matrix dialog's layout,
// answered through the shared modal helper.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "controls/ui/tf_chart_set.h"
#include "controls/ui/tf_jzset.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// Runs the chart-look and matrix dialogs as a user would and checks what they leave behind. For
// the chart look, the fixture loads default settings into the shared data_settings, builds one
// dialog and opens it through run, whose callback edits the controls and presses a button before
// the test compares data_settings. The matrix tests need no fixture: they build their own dialog
// and read its boxes, sizes and geometry directly.
class chart_set_dialog_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        load_data_info();  // no settings file: every key at its default
        dialog_ = std::make_unique<Tf_chart_set>();
    }
    // Opens the dialog modally, lets fn work on it and returns its result.
    int run(std::function<void(Tf_chart_set&)> fn) {
        // Registered before exec, because exec blocks until the dialog closes. The callback must
        // therefore end by closing the dialog, or run never returns.
        test::when_modal([this, fn](QWidget*) { fn(*dialog_); });
        return dialog_->exec();
    }
    std::unique_ptr<Tf_chart_set> dialog_;
};

TEST_F(chart_set_dialog_test, WithoutSettingsTheDialogShowsTheDefaultLook) {
    run([](Tf_chart_set& d) {
        EXPECT_TRUE(d.cb_show3d->isChecked());
        EXPECT_TRUE(d.cb_shownet->isChecked());
        EXPECT_TRUE(d.cb_showmark->isChecked());
        EXPECT_TRUE(d.cb_showpoint->isChecked());
        EXPECT_TRUE(d.cb_showpointborder->isChecked());
        EXPECT_EQ(d.e_point_width->text(), "4");
        EXPECT_EQ(d.e_point_height->text(), "4");
        EXPECT_EQ(d.e_pointborder_width->text(), "1");
        EXPECT_EQ(d.e_line_width->text(), "1");
        EXPECT_EQ(d.combo_point_style->currentText(), "圆形");
        EXPECT_EQ(d.ColorBox_point->colour(), rgb(255, 0, 0));
        EXPECT_EQ(d.ColorBox_line->colour(), rgb(255, 0, 0));
        EXPECT_EQ(d.colorbox_pointborder->colour(), 0);
        EXPECT_EQ(d.colorbox_mark_font->colour(), 0);
        EXPECT_EQ(d.e_mark_font_size->text(), "10");
        d.Button2->click();
    });
}

// The same edits are made twice, first ended by Button2 and then by Button1, so only the button
// can explain the different outcome.
TEST_F(chart_set_dialog_test, OkTakesEveryControlOverAndCancelNone) {
    const tcpdatainfo before = data_settings;
    auto edit = [](Tf_chart_set& d) {
        d.cb_show3d->setChecked(false);
        d.cb_showmark->setChecked(false);
        d.e_point_width->setText("7");
        // The blanks around the number are deliberate: the setting must still come out as 3.
        d.e_line_width->setText(" 3 ");
        d.combo_point_style->setCurrentIndex(6);
        d.ColorBox_line->set_colour(rgb(0, 0, 255));
        d.colorbox_mark_font->set_colour(rgb(12, 34, 56));  // not a listed colour
        d.e_mark_font_size->setText("255");
    };
    EXPECT_EQ(run([&](Tf_chart_set& d) {
                  edit(d);
                  d.Button2->click();
              }),
              QDialog::Rejected);
    // Compares the whole record, so a single field written before the cancel would fail here.
    EXPECT_EQ(data_settings, before);

    EXPECT_EQ(run([&](Tf_chart_set& d) {
                  edit(d);
                  d.Button1->click();
              }),
              QDialog::Accepted);
    EXPECT_EQ(data_settings.chart_show3d, 0);
    EXPECT_EQ(data_settings.chart_show_marks, 0);
    // The grid box is not touched by edit, so it must keep its default of 1.
    EXPECT_EQ(data_settings.chart_show_grid, 1);
    EXPECT_EQ(data_settings.chart_point_width, 7);
    EXPECT_EQ(data_settings.chart_line_width, 3);
    EXPECT_EQ(data_settings.chart_point_style, 6);
    EXPECT_EQ(data_settings.chart_line_colour, rgb(0, 0, 255));
    EXPECT_EQ(data_settings.chart_mark_font_colour, rgb(12, 34, 56));
    EXPECT_EQ(data_settings.chart_mark_font_size, 255);
    EXPECT_TRUE(notes_.messages.empty());
}

// Each row spoils one field and presses OK. The valid edits made beside it must not reach
// data_settings either, so a partly applied look fails the comparison.
TEST_F(chart_set_dialog_test, ABadSizeLeavesTheWholeLookAsItWasAndTheDialogOpen) {
    const tcpdatainfo before = data_settings;
    struct row {
        const char* field;
        const char* text;
    };
    const row rows[] = {{"e_point_height", "256"}, {"e_line_width", "abc"}, {"e_mark_font_size", ""},
                        {"e_pointborder_width", "-1"}, {"e_point_width", "1.5"}};
    for (const auto& r : rows) {
        notes_.messages.clear();
        bool still_open = false;
        run([&](Tf_chart_set& d) {
            d.cb_show3d->setChecked(false);          // read before the bad field
            // In the e_point_width row this 9 is overwritten by 1.5 just below; in the other rows
            // it stays as a valid change that must not be stored.
            d.e_point_width->setText("9");
            // The field is looked up by its Qt object name, so the names in rows must match those
            // set in the dialog.
            d.findChild<QLineEdit*>(r.field)->setText(r.text);
            d.Button1->click();
            // Read between the two clicks, since after Button2 the dialog is closed in either
            // case.
            still_open = d.isVisible();
            d.Button2->click();
        });
        EXPECT_TRUE(still_open) << r.field;
        ASSERT_EQ(notes_.messages.size(), 1u) << r.field;
        EXPECT_EQ(data_settings, before) << r.field;
    }
}

TEST(matrix_dialog, FewerColumnsEmptyAndHideTheRestAndShowingThemAgainBringsThemBackEmpty) {
    Tf_jzset d;
    // isVisible is true only once the parent window is shown, so the visibility checks below
    // depend on this.
    d.show();
    QApplication::processEvents();
    ASSERT_EQ(d.columns(), 6);
    ASSERT_EQ(d.rows(), 6);
    // The first index is the column and the second the row: this fills the third row with 10 to
    // 15.
    for (int i = 0; i < 6; ++i) d.matrix_boxes[static_cast<std::size_t>(i)][2]->setCurrentText(QString::number(10 + i));
    d.cb_jz_c->setCurrentText("3");
    // Columns 0 to 2 keep 10, 11 and 12. The loop runs on to column 9, so columns that were
    // already hidden are checked too.
    for (int i = 0; i < 10; ++i) {
        QComboBox* box = d.matrix_boxes[static_cast<std::size_t>(i)][2];
        EXPECT_EQ(box->isVisible(), i < 3) << i;
        EXPECT_EQ(box->currentText(), i < 3 ? QString::number(10 + i) : QString("空")) << i;
    }
    // Widening again must not restore 13, 14 and 15.
    d.cb_jz_c->setCurrentText("6");
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(d.matrix_boxes[static_cast<std::size_t>(i)][2]->isVisible());
        EXPECT_EQ(d.matrix_boxes[static_cast<std::size_t>(i)][2]->currentText(), "空");
    }
    // the panel holds 6 x 6 boxes: 2 + 6 x 50 + 5 x 10 + 2 across, 2 + 6 x 25 + 5 x 10 + 2 down
    EXPECT_EQ(d.Panel->width(), 354);
    EXPECT_EQ(d.Panel->height(), 204);
    EXPECT_EQ(d.Panel->y(), 10);
    EXPECT_EQ(d.gb_jzset->y(), 10 + 204 + 10);
    // QRect::bottom() is y + height - 1, hence the + 1 before the margin of 20.
    EXPECT_EQ(d.height(), d.gb_jzset->geometry().bottom() + 1 + 20);
    // Column 1, row 2: x = 2 + 1 x (50 + 10) = 62 and y = 2 + 2 x (25 + 10) = 72.
    EXPECT_EQ(d.matrix_boxes[1][2]->geometry(), QRect(62, 72, 50, 25));
}

TEST(matrix_dialog, ResetEmptiesEveryBoxAndShowingEmptiesThoseOutsideTheMatrix) {
    Tf_jzset d;
    d.cb_jz_c->setCurrentText("4");
    d.cb_jz_r->setCurrentText("2");
    d.matrix_boxes[0][0]->setCurrentText("7");
    // Column 3, row 1 is the last box inside a matrix of 4 columns and 2 rows, so it must survive
    // showing.
    d.matrix_boxes[3][1]->setCurrentText("99");
    // a value the opener left outside the matrix does not survive showing
    d.matrix_boxes[8][8]->setCurrentText("5");
    test::when_modal([&](QWidget*) {
        EXPECT_EQ(d.matrix_boxes[8][8]->currentText(), "空");
        EXPECT_EQ(d.matrix_boxes[0][0]->currentText(), "7");
        EXPECT_EQ(d.matrix_boxes[3][1]->currentText(), "99");
        d.b_reset->click();
        EXPECT_EQ(d.matrix_boxes[0][0]->currentText(), "空");
        EXPECT_EQ(d.matrix_boxes[3][1]->currentText(), "空");
        d.b_ok->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    // Reset empties the boxes but keeps the chosen size, still 4 by 2 after OK.
    EXPECT_EQ(d.columns(), 4);
    EXPECT_EQ(d.rows(), 2);
}

}  // namespace
}  // namespace luvaro
