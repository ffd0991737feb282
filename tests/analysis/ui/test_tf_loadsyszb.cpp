// The dialog 追加系统指标 and the condition list file dialogs, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <cstdlib>
#include <set>

#include "analysis/ui/tf_loadsyszb.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

using lines_t = std::vector<std::string>;

// Fixture that refills the global zbcollect before each test, so rows in the dialog's check list
// have known numbers: 0 and 1 are the system groups 常用指标 and 位置, 2 is the custom group 自定一. The
// tests below tick rows by these numbers, so adding or reordering groups here shifts their
// meaning.
class group_dialog_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        zbcollect.clear();
        zbcollect.system_groups.resize(2);
        zbcollect.system_groups[0].name = "常用指标";
        zbcollect.system_groups[0].add_entry("和值", "z_hz");
        zbcollect.system_groups[0].add_entry("跨度", "z_kd");
        zbcollect.system_groups[1].name = "位置";
        zbcollect.system_groups[1].add_entry("百位", "z_num1");
        zbcollect.user_groups.resize(1);
        zbcollect.user_groups[0].name = "自定一";
        zbcollect.user_groups[0].add_entry("我的和", "z_hz%10");
    }
    void TearDown() override {
        // The dialog outlives the call that opened it (the first test reads its captions
        // afterwards), so it is deleted here, before the groups it was filled from are cleared. A
        // null pointer is fine for delete.
        delete f_loadsyszb;
        zbcollect.clear();
        program_folder_test::TearDown();
    }

    // Writes a PNG only when LUVARO_SCREENSHOT_DIR is set and not empty; otherwise it returns
    // without checking anything. Pending events run first so that layout is settled before the
    // grab.
    static void save_screenshot(QWidget* w, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString::fromStdString(std::string(dir) + "/" + name), "PNG"));
    }
};

// Ticks the items and presses the button.
void answer_groups(const std::vector<int>& items, bool ok, lines_t* names_seen = nullptr) {
    // The handler must be registered before the call that opens the dialog, because that call does
    // not return until the dialog closes. Everything is captured by value since answer_groups has
    // returned by then; names_seen is a copied pointer, so its target must still be alive.
    test::when_modal([=](QWidget* w) {
        auto* d = qobject_cast<Tf_loadsyszb*>(w);
        ASSERT_NE(d, nullptr);
        if (names_seen != nullptr)
            for (int i = 0; i < d->CheckListBox1->count(); ++i)
                names_seen->push_back(d->CheckListBox1->item(i)->text().toStdString());
        // The numbers are row indexes and must exist, as item() returns null for a row out of
        // range.
        for (int i : items) d->CheckListBox1->item(i)->setCheckState(Qt::Checked);
        (ok ? d->b_ok : d->b_cancel)->click();
    });
}

TEST_F(group_dialog_test, ticking_only_custom_group_one_appends_its_indicators_alone) {
    lines_t names;
    answer_groups({2}, true, &names);
    EXPECT_EQ(ask_group_indicator_lines(nullptr), (lines_t{"我的和    z_hz%10"}));
    EXPECT_EQ(names, (lines_t{"常用指标", "位置", "自定一"}));
    ASSERT_NE(f_loadsyszb, nullptr);
    EXPECT_EQ(f_loadsyszb->windowTitle(), "追加系统指标");
    EXPECT_EQ(f_loadsyszb->b_ok->text(), "确定");
    EXPECT_EQ(f_loadsyszb->b_cancel->text(), "取消");
}

TEST_F(group_dialog_test, system_groups_come_before_custom_groups_and_cancel_appends_nothing) {
    answer_groups({2, 0}, true);
    // Rows are ticked in the order 2, 0, yet the lines follow list order: both entries of row 0,
    // then the one of row 2. Each line is the caption, four spaces and the code.
    EXPECT_EQ(ask_group_indicator_lines(nullptr), (lines_t{"和值    z_hz", "跨度    z_kd", "我的和    z_hz%10"}));
    // the ticks of the last opening are gone: the list is filled afresh
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_loadsyszb*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ticked(), (std::vector<bool>{false, false, false}));
        d->CheckListBox1->item(1)->setCheckState(Qt::Checked);
        d->b_cancel->click();
    });
    EXPECT_TRUE(ask_group_indicator_lines(nullptr).empty());
}

TEST_F(group_dialog_test, the_check_list_runs_down_three_columns) {
    // Growing to 30 keeps 自定一 at index 0 and adds 29 groups, which with the two system groups
    // gives 32 rows, enough to fill several columns.
    zbcollect.user_groups.resize(30);
    for (int k = 1; k < 30; ++k) zbcollect.user_groups[k].name = "分组" + std::to_string(k);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_loadsyszb*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::processEvents();
        QListWidget* list = d->CheckListBox1;
        std::set<int> columns;
        // The set keeps the distinct left edges in ascending order, so its size is the number of
        // columns and its first two values are neighbouring columns.
        for (int i = 0; i < list->count(); ++i) columns.insert(list->visualItemRect(list->item(i)).x());
        // items run down first: the second item stands below the first
        EXPECT_EQ(list->visualItemRect(list->item(1)).x(), list->visualItemRect(list->item(0)).x());
        EXPECT_GT(list->visualItemRect(list->item(1)).y(), list->visualItemRect(list->item(0)).y());
        ASSERT_GE(columns.size(), 3u);
        const int first = *columns.begin();
        const int second = *std::next(columns.begin());
        // The two pixels allow for rounding: a viewport 400 wide gives 133, and a step of 131 to
        // 135 passes.
        EXPECT_NEAR(second - first, list->viewport()->width() / 3, 2);
        d->b_cancel->click();
    });
    ask_group_indicator_lines(nullptr);
}

// Picks path in the next file dialog and checks its title and filter.
void answer_file_dialog(const std::string& path, const char* title, const char* filter) {
    test::when_modal([=](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), QString::fromUtf8(title));
        EXPECT_EQ(fd->nameFilters(), QStringList{QString::fromUtf8(filter)});
        fd->selectFile(QString::fromStdString(path));
        // accept is protected in QFileDialog, so it is invoked by name. Queuing it lets this
        // handler return before the dialog closes.
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
}

TEST_F(group_dialog_test, a_list_saved_under_a_bare_name_gets_txt_and_loads_back_line_for_line) {
    const lines_t lines{"和值    z_hz", "", "跨度    z_kd", ""};
    answer_file_dialog(path("条件"), "保存条件", "保存条件(*.txt)");
    EXPECT_TRUE(save_condition_list(nullptr, lines));
    ASSERT_TRUE(file_exists(path("条件.txt")));
    // The file is GBK with CRLF after every line, the last included. The empty second and fourth
    // lines therefore appear as bare CRLF pairs, and loading must turn the final pair back into
    // one empty line, not two.
    EXPECT_EQ(read_bytes("条件.txt"), "\xBA\xCD\xD6\xB5    z_hz\r\n\r\n\xBF\xE7\xB6\xC8    z_kd\r\n\r\n");
    answer_file_dialog(path("条件.txt"), "载入条件", "载入条件(*.txt)");
    EXPECT_EQ(load_condition_list(nullptr), lines);
}

TEST_F(group_dialog_test, cancelled_file_dialogs_neither_write_nor_load) {
    test::when_modal([](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    EXPECT_FALSE(save_condition_list(nullptr, {"z_hz"}));
    test::when_modal([](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); });
    // Cancelling yields no value at all, which callers can tell apart from an empty list.
    EXPECT_FALSE(load_condition_list(nullptr).has_value());
    EXPECT_TRUE(notes_.messages.empty());
}

TEST(text_box_lines, appending_keeps_empty_lines_and_the_lines_already_there) {
    QPlainTextEdit box;
    // QPlainTextEdit holds one empty block even when blank; it must count as no lines, or the
    // first append would gain an extra empty line.
    EXPECT_TRUE(text_box_lines(box).empty());
    append_text_box_lines(box, {"", "和值    z_hz"});
    EXPECT_EQ(text_box_lines(box), (lines_t{"", "和值    z_hz"}));
    append_text_box_lines(box, {"z_kd", ""});
    EXPECT_EQ(text_box_lines(box), (lines_t{"", "和值    z_hz", "z_kd", ""}));
    set_text_box_lines(box, {"a"});
    EXPECT_EQ(box.toPlainText(), "a");
    append_text_box_lines(box, {});
    // Appending nothing must not leave a trailing line break behind.
    EXPECT_EQ(box.toPlainText(), "a");
}

TEST_F(group_dialog_test, screenshot_on_the_shipped_groups_of_the_three_digit_game) {
    zbcollect.clear();
    // The shipped files are GBK and are converted to UTF-8 before parsing.
    parse_collection(gbk_to_utf8(test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc"))),
                     zbcollect.system_groups);
    parse_collection(gbk_to_utf8(test::file_bytes(test::shipped_file("save/selfzbcollect.zbc"))), zbcollect.user_groups);
    ASSERT_GE(zbcollect.system_count(), 5);
    lines_t lines;
    // Two handlers are queued for the two calls below and are used in order: the first ticks row 0
    // and cancels, the second confirms. Had the cancelled tick survived, the entries of group 0
    // would push the line count past the expected sum.
    answer_groups({0}, false);
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_loadsyszb*>(w);
        ASSERT_NE(d, nullptr);
        d->CheckListBox1->item(1)->setCheckState(Qt::Checked);
        // Custom groups follow the system ones, so system_count() is the row of the first custom
        // group.
        d->CheckListBox1->item(zbcollect.system_count())->setCheckState(Qt::Checked);
        save_screenshot(d, "tf_loadsyszb.png");
        d->b_ok->click();
    });
    (void)ask_group_indicator_lines(nullptr);  // cancelled
    lines = ask_group_indicator_lines(nullptr);
    const std::size_t expected = zbcollect.system_groups[1].entries.size() + zbcollect.user_groups[0].entries.size();
    ASSERT_EQ(lines.size(), expected);
    const auto& first = zbcollect.system_groups[1].entries.front();
    EXPECT_EQ(lines.front(), first.caption + "    " + first.code);
}

}  // namespace
}  // namespace luvaro
