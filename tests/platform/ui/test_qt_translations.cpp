#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "platform/ui/qt_translations.h"

using namespace luvaro;

namespace {

// Installs the translations for one test and takes them away after it, so
// the other tests of this suite see what they always saw.
class QtTranslations : public ::testing::Test {
protected:
    void SetUp() override { installed_ = install_qt_chinese_translations(); }
    void TearDown() override {
        for (QTranslator* t : installed_) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(locale_);
    }
    std::vector<QTranslator*> installed_;
    QLocale locale_;  // the default before the test
};

}  // namespace

TEST_F(QtTranslations, StandardButtonsOfAMessageBoxAreChinese) {
    ASSERT_FALSE(installed_.empty()) << "Qt's zh_CN translations are not installed (qt6-translations-l10n)";
    QMessageBox box(QMessageBox::Question, "删除", "是否删除当前记录？", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString("是(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QString("否(&N)"));
    QMessageBox ok(QMessageBox::Information, "提示", "帮助文件丢失", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(ok.button(QMessageBox::Ok)->text(), QString("确定"));
    EXPECT_EQ(ok.button(QMessageBox::Cancel)->text(), QString("取消"));
}

TEST_F(QtTranslations, TheFileDialogIsChinese) {
    ASSERT_FALSE(installed_.empty());
    QFileDialog dialog(nullptr, "导出到文本文件");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("查找范围：")) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("文件名称(&N)：")) << labels.join('|').toStdString();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (QAbstractButton* b : buttons->buttons()) texts << b->text();
    EXPECT_TRUE(texts.contains("保存(&S)")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("取消")) << texts.join('|').toStdString();
}

// The type column of the file dialog names a text file and a folder in Chinese
// (the kinds come from the desktop's file descriptions and Qt's catalogue).
TEST_F(QtTranslations, TheFileDialogsTypeColumnIsChinese) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        QFile f(folder.filePath("开奖号码.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2026001 1 2 3\r\n");
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir("save"));
    QFileDialog dialog(nullptr, "导出到文本文件", folder.path(), "文本文件(*.txt)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex text = model->index(folder.filePath("开奖号码.txt"));
    const QModelIndex sub = model->index(folder.filePath("save"));
    ASSERT_TRUE(text.isValid());
    ASSERT_TRUE(sub.isValid());
    // The kinds are gathered on a worker thread; wait until they are there.
    const auto kind = [model](const QModelIndex& i) { return model->index(i.row(), 2, i.parent()).data().toString(); };
    QTRY_VERIFY_WITH_TIMEOUT(!kind(text).isEmpty() && !kind(sub).isEmpty(), 5000);
    EXPECT_EQ(kind(text), "纯文本文档");
    EXPECT_EQ(kind(sub), "文件夹");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "类型");
}
