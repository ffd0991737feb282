/*
 * Reads the issue and digit sum of every history record into vectors, then fills the global
 * zbcollect and creates the page over it. Tests choose tree entries through pick and compare the
 * page's memo and charts with the vectors. The collection must be filled before the page is
 * created.
 */
#pragma once
// What the tests of the indicator trend page share: the shipped 福彩3D
// history, a small indicator collection and the page standing alone, shown.
#include <QTest>
#include <memory>

#include "analysis/ui/analysis_view_fixture.h"
#include "data/data_globals.h"
#include "trend/ui/indicator_trend_page.h"

namespace luvaro::test {

class trend_page_fixture : public analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(open_shipped_history());
        n = working_draw_data.RecordCount();
        for (std::int32_t r = 1; r <= n; ++r) {
            // Records count from 1 and the vectors from 0: record r is at index r - 1.
            working_draw_data.SetRecNo(r);
            issues.push_back(working_draw_data.FieldValue(0));
            sums.push_back(working_draw_data.FieldValue(1) + working_draw_data.FieldValue(2) +
                           working_draw_data.FieldValue(3));
        }
        working_draw_data.Last();
        zbcollect.clear();
        zbcollect.system_groups.resize(1);
        zbcollect.system_groups[0].name = "常用指标";
        zbcollect.system_groups[0].add_entry("和值", "z_hz");
        zbcollect.system_groups[0].add_entry("百位", "z_num1");
        zbcollect.user_groups.resize(1);
        zbcollect.user_groups[0].name = "自定义指标集一";
        // The unclosed parenthesis makes this formula malformed on purpose.
        zbcollect.user_groups[0].add_entry("坏指标", "z_hz+(");
        zbcollect.user_groups[0].add_entry("百减个", "z_num1-z_num3");
        page = std::make_unique<indicator_trend_page>(nullptr);
        page->resize(1100, 700);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override {
        // The page goes before the collection it was created over.
        page.reset();
        zbcollect.clear();
        analysis_view_fixture::TearDown();
    }

    QTreeWidgetItem* node(int group, int entry) const {
        QTreeWidgetItem* g = page->tv_zbzs->topLevelItem(group);
        // A negative entry means the group node itself.
        return entry < 0 ? g : g->child(entry);
    }
    void pick(int group, int entry) {
        page->tv_zbzs->setCurrentItem(node(group, entry));
        // setCurrentItem does not emit itemClicked, so the click is emitted by hand.
        emit page->tv_zbzs->itemClicked(node(group, entry), 0);
    }
    QStringList memo_lines() const { return page->m_zbzs_tj->toPlainText().split('\n'); }

    std::unique_ptr<indicator_trend_page> page;
    std::int32_t n = 0;
    std::vector<std::int32_t> issues;
    std::vector<std::int32_t> sums;
};

}  // namespace luvaro::test
