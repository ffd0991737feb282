#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/desktop_open.h"
#include "platform/ui/ui_job.h"
#include "platform/ui/workbook_export.h"
#include "support/xlsx_reader.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

class DesktopOpen : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        kept_ = desktop_url_opener;
        desktop_url_opener = [this](const QUrl& url) {
            asked_.push_back(url);
            return program_found_;
        };
    }
    void TearDown() override {
        desktop_url_opener = kept_;
        program_folder_test::TearDown();
    }
    std::function<bool(const QUrl&)> kept_;
    std::vector<QUrl> asked_;
    bool program_found_ = false;
};

}  // namespace

TEST_F(DesktopOpen, AWrittenFileGoesToTheDesktopsProgramAsAFileAddress) {
    write_bytes("database/showcond.txt", "x\r\n");
    program_found_ = true;
    EXPECT_TRUE(open_written_file(QString::fromStdString(path("database/showcond.txt"))));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(asked_[0].isLocalFile());
    EXPECT_EQ(asked_[0].toLocalFile().toStdString(), std::filesystem::path(path("database/showcond.txt")).lexically_normal().string());
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(DesktopOpen, WithoutAProgramTheMessageNamesTheFile) {
    write_bytes("temppadnote.txt", "123\r\n");
    // A name relative to the working folder is told in full.
    const QString old = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(path("")));
    EXPECT_FALSE(open_written_file("temppadnote.txt"));
    QDir::setCurrent(old);
    const std::string full = std::filesystem::path(path("temppadnote.txt")).lexically_normal().string();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "没有找到可以打开此文件的程序。文件已写入：" + full);
    EXPECT_EQ(notes_.messages[0].caption, "提示");
}

TEST_F(DesktopOpen, AnExportedWorkbookIsWrittenThenOpened) {
    program_found_ = true;
    const std::string file = path("导出.xlsx");
    EXPECT_TRUE(export_workbook(long_work::scheme_export, file, "方案综合", {{"方案", "号码"}, {"方案1", "12"}}));
    const test::xlsx_sheet sheet = test::read_first_sheet(file);
    EXPECT_EQ(sheet.name, "方案综合");
    EXPECT_EQ(sheet.at(0, 1), "号码");
    EXPECT_EQ(sheet.at(1, 0), "方案1");
    EXPECT_EQ(sheet.at(1, 1), "12");
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].toLocalFile().toStdString(), std::filesystem::path(file).lexically_normal().string());
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(DesktopOpen, AWorkbookThatCannotBeWrittenIsToldAndNotOpened) {
    program_found_ = true;
    const std::string file = path("no such folder/导出.xlsx");
    EXPECT_FALSE(export_workbook(long_work::scheme_export, file, "方案综合", {{"方案"}}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(asked_.empty());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_FALSE(notes_.messages[0].text.empty());
}

// Two files' bytes alike, or where they part: a size and the first byte that
// differs, never two whole workbooks printed.
::testing::AssertionResult same_bytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    return ::testing::AssertionFailure() << got.size() << " bytes against " << want.size()
                                         << ", first different at byte " << (at.first - got.begin());
}

// 取消 pressed while an export of rows already made is written: the older
// workbook at the place stays as it was, nothing is opened and the export
// says it did not write. Taken mid-way, and at the last point of all (the
// finished workbook about to go into place), in a sheet past 256 rows and in
// one under them, whose only points are its start and its end.
TEST_F(DesktopOpen, AStopPressedWhileAWorkbookIsWrittenLeavesTheOlderFileAndOpensNothing) {
    program_found_ = true;
    const std::string file = path("导出.xlsx");
    ASSERT_TRUE(export_workbook(long_work::chart_export, file, "纵向走势", {{"旧"}}));
    const std::string older = read_bytes("导出.xlsx");
    struct stop_case {
        const char* what;
        int rows;
        bool at_the_end;
    };
    for (const stop_case& k : {stop_case{"mid-way", 3000, false}, stop_case{"at the end", 3000, true},
                               stop_case{"a short sheet at the end", 10, true}}) {
        SCOPED_TRACE(k.what);
        asked_.clear();
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < k.rows; ++r) rows.push_back({std::to_string(r), "号码"});
        std::uint64_t stopped_at = 0, of = 0;
        long_job_watcher.progressed = [&](std::string_view, wait_job_control& c) {
            if (c.stop || c.done == 0 || (k.at_the_end && c.done < c.total)) return;
            stopped_at = c.done;
            of = c.total;
            c.stop = true;
        };
        const bool written = export_workbook(long_work::chart_export, file, "纵向走势", rows);
        long_job_watcher = {};
        EXPECT_FALSE(written);
        EXPECT_GT(stopped_at, 0u);
        if (k.at_the_end)
            EXPECT_EQ(stopped_at, of);
        else
            EXPECT_LT(stopped_at, of);
        EXPECT_TRUE(same_bytes(read_bytes("导出.xlsx"), older));
        EXPECT_TRUE(asked_.empty());
        EXPECT_TRUE(notes_.messages.empty());
    }
}
