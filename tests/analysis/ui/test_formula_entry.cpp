// A formula is checked before it leaves the formula input assistant or goes
// into a custom indicator group: one that does not compile is told with the
// place where it fails and goes nowhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "analysis/ui/indicator_page_fixture.h"
#include "analysis/ui/tf_fzsr.h"
#include "analysis/ui/tf_zbpx.h"
#include "platform/ui/dialog_owner.h"
#include "data/data_globals.h"
#include "indicators/indicator_catalogue.h"

using namespace luvaro;

namespace {

class FormulaEntry : public test::indicator_page_fixture {
protected:
    void SetUp() override {
        indicator_page_fixture::SetUp();
        zbcollect.user_groups[0].add_entry("和值", "z_hz");
    }
};

TEST_F(FormulaEntry, TheAssistantKeepsAFormulaThatDoesNotCompileAndSaysWhere) {
    Tf_fzsr d;
    d.show();
    d.e_fzsr->setText("Z_NUM1 +");
    QTest::mouseClick(d.b_ok, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());  // still open to mend the formula
    EXPECT_EQ(d.result(), QDialog::Rejected);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。");
    EXPECT_EQ(d.e_fzsr->text(), "z_num1+");
    EXPECT_EQ(d.e_fzsr->cursorPosition(), 7);

    d.e_fzsr->setText("z_num1+1");
    QTest::mouseClick(d.b_ok, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(notes_.messages.size(), 1u);
}

// The one assistant goes with the window that last owned it (a dialog closed
// and gone); the next use makes a new one instead of reaching the one gone.
TEST_F(FormulaEntry, TheAssistantOutlivesNoOwnerItWasLentTo) {
    QPointer<Tf_fzsr> first = &fzsr_dialog();
    {
        auto owner = std::make_unique<QDialog>();
        owned_by(fzsr_dialog(), owner.get());
    }
    EXPECT_TRUE(first.isNull()) << "the owner took the assistant with it";
    QPointer<Tf_fzsr> next = &fzsr_dialog();
    ASSERT_FALSE(next.isNull());
    next->e_fzsr->setText("z_num1");
    EXPECT_EQ(next->e_fzsr->text(), "z_num1");
}

TEST_F(FormulaEntry, AddingACustomIndicatorRefusesAFormulaThatDoesNotCompile) {
    page_ = std::make_unique<Tf_zbpx>(nullptr);
    page_->show();
    test::when_modal([](QWidget* w) {
        auto* gs = w->findChild<QLineEdit*>("e_gs");
        ASSERT_NE(gs, nullptr);
        gs->setText("z_num1+");
        w->findChild<QLineEdit*>("e_name")->setText("坏公式");
        static_cast<QDialog*>(w)->accept();
    });
    page_->b_addClick();
    test::settle_modal_waiters();
    ASSERT_EQ(zbcollect.user_groups[0].count(), 1);
    EXPECT_EQ(zbcollect.user_groups[0].entry(1).code, "z_hz");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。");
}

TEST_F(FormulaEntry, TheSearchFindsTheSpreadByItsCodeWithoutPrefix) {
    page_ = std::make_unique<Tf_zbpx>(nullptr);
    page_->resize(1000, 600);
    page_->show();
    page_->pg_zbcollect->setCurrentIndex(Tf_zbpx::page_search);
    page_->rb_js_zbcode->setChecked(true);
    page_->e_js_zbcode->setText("kd");
    QTest::mouseClick(page_->b_js, Qt::LeftButton);
    EXPECT_EQ(page_->m_js_result->toPlainText(), "指标所在分组：形态\n指标名称：跨度\n指标代码：z_kd");
    if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
        EXPECT_TRUE(page_->grab().save(QString(dir) + "/zbpx_search_kd.png", "PNG"));
    }
}

}  // namespace
