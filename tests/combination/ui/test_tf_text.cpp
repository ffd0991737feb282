// The text entry dialog as its callers use it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "combination/ui/tf_text.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// Opens the modal text box through ask_text and checks what comes back to the caller. Each
// when_modal handler is set up before the ask_text call it serves, because that call returns only
// after the handler has closed the box.
TEST(tf_text, cancel_leaves_the_callers_text_whatever_was_typed) {
    std::string code = "z_hz";
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_text*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_text->text(), "z_hz");
        EXPECT_EQ(d->windowTitle(), "指标代码");
        EXPECT_EQ(d->l_text->text(), "代码");
        d->e_text->setText("被改过");
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    // Cancel gives back an empty result, so the assignment is skipped and code keeps "z_hz"
    // although the box held other text.
    if (auto typed = ask_text({"指标代码", "代码", code, ""})) code = *typed;
    EXPECT_EQ(code, "z_hz");
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_text*>(w);
        ASSERT_NE(d, nullptr);
        d->e_text->setText("z_kd");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    if (auto typed = ask_text({"指标代码", "代码", code, ""})) code = *typed;
    EXPECT_EQ(code, "z_kd");
    test::settle_modal_waiters();
}

TEST(tf_text, an_ok_caption_stays_for_the_next_caller) {
    QString seen;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_text*>(w);
        ASSERT_NE(d, nullptr);
        seen = d->b_ok->text();
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) d->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("tf_text.png"));
        // Closes with 2, which is neither QDialog::Rejected (0) nor QDialog::Accepted (1).
        d->done(2);
    });
    (void)ask_text({"查看代码", "文本内容", "z_num1", "复制"});
    EXPECT_EQ(seen, "复制");
    test::when_modal([&](QWidget* w) {
        seen = qobject_cast<Tf_text*>(w)->b_ok->text();
        qobject_cast<Tf_text*>(w)->done(2);
    });
    (void)ask_text({"命中个数", "个数", "2", ""});
    // An empty fourth argument leaves the button's caption alone, so 复制 from the call before is
    // still there.
    EXPECT_EQ(seen, "复制");
    test::settle_modal_waiters();
}

}  // namespace
}  // namespace luvaro
