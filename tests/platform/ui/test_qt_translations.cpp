/*
 * Checks that Qt's own dialogs speak Chinese: button captions, file dialog labels, the type
 * column, and file sizes and dates. The fixture tests run with the translators from
 * install_qt_chinese_translations, which are removed after each test. The FileDialogTexts tests
 * use no fixture and check the size and time formatters directly, then through real dialogs after
 * write_file_dialogs_in_chinese. File details arrive from a worker, so the tests that read them
 * keep the event loop running until the cells are filled.
 */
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
#include <QTreeView>

#include "platform/ui/file_dialog_texts.h"
#include "platform/ui/qt_translations.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

// Installs the translations for one test and takes them away after it, so
// the other tests of this suite see what they always saw.
class QtTranslations : public ::testing::Test {
protected:
    void SetUp() override { installed_ = install_qt_chinese_translations(); }
    // Translators and the default locale belong to the whole process, so both are put back here;
    // the fixture deletes the translators it was handed.
    void TearDown() override {
        for (QTranslator* t : installed_) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(locale_);
    }
    std::vector<QTranslator*> installed_;
    // Initialised when the fixture is constructed, which gtest does before SetUp, so it copies the
    // default locale before the installation can change it.
    QLocale locale_;  // the default before the test
};

}  // namespace

TEST_F(QtTranslations, StandardButtonsOfAMessageBoxAreChinese) {
    // Stops here with the missing package named, instead of a row of caption mismatches that would
    // hide the cause.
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
    // A native dialog has no Qt child widgets, so findChildren could not read its labels and
    // buttons.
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
        // The inner block closes the file, so its content is on disk before the dialog's model
        // looks at the folder.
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
    // Column 2 is the type. The macro processes events between tries, which lets the worker's
    // results reach the model, and fails the test after 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!kind(text).isEmpty() && !kind(sub).isEmpty(), 5000);
    EXPECT_EQ(kind(text), "纯文本文档");
    EXPECT_EQ(kind(sub), "文件夹");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "类型");
}

// Sizes and dates of the file dialogs are written in Chinese whatever the
// system's language: Qt writes "2.44 KiB" and "3/1/26 9:05 AM" under an
// English system.
TEST(FileDialogTexts, SizesAreWrittenInBytesThenOneDecimalOfTheUnit) {
    struct case_t {
        qint64 bytes;
        const char* text;
    };
    // A 64-bit unit keeps the products below from overflowing an int: 5 * kb * kb * kb is already
    // 5368709120.
    const qint64 kb = 1024;
    // The values sit at the unit borders. 2500 / 1024 is 2.44, shown as 2.4 KB; one byte under a
    // megabyte is 1023.999 KB, which would round to 1024.0 KB and so must move up to 1.0 MB.
    for (const case_t& c : {case_t{0, "0 字节"}, case_t{1023, "1023 字节"}, case_t{1024, "1.0 KB"},
                            case_t{2500, "2.4 KB"}, case_t{kb * kb - 1, "1.0 MB"}, case_t{13 * kb * kb / 2, "6.5 MB"},
                            case_t{5 * kb * kb * kb + 512 * kb * kb, "5.5 GB"}})
        EXPECT_EQ(luvaro::chinese_file_size(c.bytes).toStdString(), c.text) << c.bytes;
    // Month, day and hour are padded to two digits, and the hour is on the 24-hour clock.
    EXPECT_EQ(luvaro::chinese_file_time(QDateTime(QDate(2026, 3, 1), QTime(9, 5))).toStdString(), "2026/03/01 09:05");
}

TEST(FileDialogTexts, EveryFileDialogShowsChineseSizesAndDates) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("开奖号码.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2500, 'x'));
    }
    {
        // The time is set through a second, read-only opening, after the writing one has closed;
        // writing later would replace it with the current time. setFileTime needs an open file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(9, 5)), QFileDevice::FileModificationTime));
    }
    // Called before either dialog is built, so that the one made here and the one Qt makes inside
    // its helper are both covered.
    luvaro::write_file_dialogs_in_chinese();
    // Read off the detail view as the user sees it, once the dialog's
    // worker has gathered the file.
    auto shown = [&path](QWidget* dialog) {
        // Qt's widget dialog names its detail view treeView. If it is missing or a wait runs out,
        // the pair stays empty and the caller's comparison fails without a null view being used.
        auto* view = dialog->findChild<QTreeView*>("treeView");
        std::pair<std::string, std::string> texts;
        if (view == nullptr) return texts;
        QAbstractItemModel* m = view->model();
        if (!QTest::qWaitFor([&] { return m->rowCount(view->rootIndex()) > 0; }, 5000)) return texts;
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
            const QModelIndex name = m->index(r, 0, view->rootIndex());
            // The row is found by file name, so the result does not depend on sorting or on other
            // entries.
            if (name.data().toString() != QFileInfo(path).fileName()) continue;
            // The name can be listed before its details are there, so size (column 1) and date
            // (column 3) are read only once the date is filled.
            if (!QTest::qWaitFor([&] { return !m->index(r, 3, view->rootIndex()).data().toString().isEmpty(); }, 5000))
                return texts;
            texts = {m->index(r, 1, view->rootIndex()).data().toString().toStdString(),
                     m->index(r, 3, view->rootIndex()).data().toString().toStdString()};
        }
        return texts;
    };
    {
        QFileDialog dialog(nullptr, "载入", folder.path(), "文本文件(*.txt)");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        EXPECT_EQ(shown(&dialog), std::make_pair(std::string("2.4 KB"), std::string("2026/03/01 09:05")));
    }
    // Qt's own helpers build their dialog inside; it is written the same way.
    std::pair<std::string, std::string> from_helper;
    // getOpenFileName blocks and never hands out its dialog, so the waiter is set first and does
    // the work from inside: it switches to the detail view, reads the texts, then closes the
    // dialog to let the helper return.
    luvaro::test::when_modal([&](QWidget* dialog) {
        if (auto* d = qobject_cast<QFileDialog*>(dialog)) d->setViewMode(QFileDialog::Detail);
        from_helper = shown(dialog);
        dialog->close();
    });
    QFileDialog::getOpenFileName(nullptr, "载入", folder.path(), "文本文件(*.txt)", nullptr,
                                 QFileDialog::DontUseNativeDialog);
    luvaro::test::settle_modal_waiters();
    EXPECT_EQ(from_helper, std::make_pair(std::string("2.4 KB"), std::string("2026/03/01 09:05")));
}
