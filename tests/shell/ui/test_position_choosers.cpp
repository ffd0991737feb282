// Every chooser and header of a position takes the play way's positions: on
// every window, page and dialog the menus and the pages' commands reach, a
// combo box, list or table header that shows position names (百位, 位2,
// 红号三, or such a name before its z_num code) shows each name once (once
// per draw where a grid sets a draw beside the next), none
// outside the play way, and, where it shows nothing but positions, exactly
// the play way's list. Walked on 福彩3D with the play ways "23" and "13".
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "combination/ui/tf_zh.h"
#include "shipped_main_window.h"
#include "support/ui/window_fit.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

// Every name a position has been given on some game or play way.
const std::set<QString>& position_words() {
    static const std::set<QString> words = [] {
        std::set<QString> w = {"百位", "十位", "个位"};
        const char* numerals[] = {"一", "二", "三", "四", "五", "六", "七"};
        for (int k = 1; k <= 7; ++k) {
            w.insert(QString("位%1").arg(k));
            w.insert(QString("红号%1").arg(k));
            w.insert(QString("红号") + QString::fromUtf8(numerals[k - 1]));
        }
        return w;
    }();
    return words;
}

// The position an item names: the item itself when it is a position word,
// or the word before a z_num code ("十位    z_num1"); empty for any other item.
QString position_of(const QString& raw) {
    const QString item = raw.trimmed();
    if (position_words().contains(item)) return item;
    const QString head = item.section(' ', 0, 0, QString::SectionSkipEmpty);
    const QString rest = item.section(' ', 1, -1, QString::SectionSkipEmpty).trimmed();
    if (position_words().contains(head) && rest.startsWith("z_num") && rest.size() > 5) {
        bool number = false;
        rest.mid(5).toInt(&number);
        if (number) return head;
    }
    return {};
}

bool shown(const QWidget* w, const QWidget* page) {
    if (!w->isVisible() || w->window() != page->window()) return false;
    for (const QWidget* p = w; p != nullptr && p != page; p = p->parentWidget())
        if (qobject_cast<const QMenu*>(p)) return false;
    return true;
}

// The items of each chooser and header page shows: combo boxes and lists by
// their items, tables and trees by their column headers.
std::vector<std::pair<QWidget*, QStringList>> chooser_items(QWidget* page) {
    std::vector<std::pair<QWidget*, QStringList>> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!shown(w, page)) continue;
        QStringList items;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        } else if (auto* l = qobject_cast<QListView*>(w); l != nullptr && l->model() != nullptr) {
            for (int r = 0; r < std::min(l->model()->rowCount(), 300); ++r)
                items << l->model()->index(r, 0).data(Qt::DisplayRole).toString();
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v != nullptr && v->model() != nullptr &&
                                                                  (qobject_cast<QTableView*>(w) || qobject_cast<QTreeView*>(w))) {
            for (int c = 0; c < std::min(v->model()->columnCount(), 80); ++c)
                items << v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        if (!items.isEmpty()) out.emplace_back(w, items);
    }
    return out;
}

// What is wrong with one chooser's items against the play way's names.
QString position_fault(const QStringList& items, const QStringList& names) {
    QStringList positions;
    bool all_positions = true;
    for (const QString& item : items) {
        const QString p = position_of(item);
        if (p.isEmpty()) {
            if (!item.trimmed().isEmpty()) all_positions = false;
            continue;
        }
        positions << p;
    }
    if (positions.isEmpty()) return {};
    for (const QString& p : positions) {
        if (!names.contains(p)) return "names " + p + ", not a position of the play way";
        if (positions.count(p) > 1) return "names " + p + " twice";
    }
    if (all_positions && positions != names) return "offers " + positions.join(",") + " where the play way has " + names.join(",");
    return {};
}

// A grid that sets a draw beside the next one (关联分析: 本期期号 and its
// positions, then 下期期号 and the same positions) names each position once
// per draw: each half is a list of its own.
QString draw_pairs_fault(const QStringList& items, const QStringList& names) {
    const qsizetype next = items.indexOf("下期期号");
    if (next <= 0) return position_fault(items, names);
    const QString first = position_fault(items.mid(0, next), names);
    return !first.isEmpty() ? first : position_fault(items.mid(next), names);
}

// A small window of its own: the finder sees a position twice, one outside
// the play way, a short list of positions and a header; mixed lists with a
// right position pass.
TEST(PositionChooserFinder, SeesEachFaultAndPassesTheRightLists) {
    const QStringList two = {"十位", "个位"};
    EXPECT_NE(position_fault({"十位    z_num1", "个位    z_num2", "个位    z_num3"}, two), QString());  // the old list
    EXPECT_NE(position_fault({"位1", "位2"}, two), QString());
    EXPECT_NE(position_fault({"十位"}, two), QString());
    EXPECT_NE(position_fault({"百位", "和值"}, two), QString());
    EXPECT_EQ(position_fault({"十位    z_num1", "个位    z_num2", "和值 z_hz"}, two), QString());
    EXPECT_EQ(position_fault({"序号", "十位", "个位", "中奖情况"}, two), QString());
    EXPECT_EQ(position_fault({"和值", "跨度"}, two), QString());
    EXPECT_EQ(position_of("十位振幅 z_num1zf"), QString());
    EXPECT_EQ(draw_pairs_fault({"本期期号", "十位", "个位", "下期期号", "十位", "个位"}, two), QString());
    EXPECT_NE(draw_pairs_fault({"本期期号", "十位", "个位", "下期期号", "十位", "个位", "个位"}, two), QString());
    EXPECT_NE(draw_pairs_fault({"本期期号", "百位", "十位", "个位", "下期期号", "十位", "个位"}, two), QString());
    EXPECT_NE(draw_pairs_fault({"本期期号", "十位", "个位", "十位"}, two), QString());
}

class PositionChoosers : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }

    // rizu's result list shows its columns once a page of it is shown.
    void show_result_columns() {
        window_->run_command("n_zh");
        QApplication::processEvents();
        ASSERT_NE(f_zh, nullptr);
        f_zh->ensure_built();
        ASSERT_NE(f_zh->b_zh_firstpage, nullptr);
        f_zh->b_zh_firstpage->click();
        QApplication::processEvents();
    }

    void expect_positions(const QStringList& names) {
        ASSERT_NO_FATAL_FAILURE(show_result_columns());
        std::map<QString, QString> faults;  // fault -> first place
        int choosers = 0;
        bool glfx_seen = false;
        test::walk_windows(*window_, [&](const test::walk_stop& s) {
            for (const auto& [w, items] : chooser_items(s.page)) {
                const QString fault = draw_pairs_fault(items, names);
                bool any = false;
                for (const QString& i : items) any = any || !position_of(i).isEmpty();
                if (any) ++choosers;
                if (test::widget_path(w, s.page).endsWith("ts_glfx/sg_glfx")) glfx_seen = glfx_seen || any;
                if (!fault.isEmpty()) faults.emplace(test::widget_path(w, s.page) + ": " + fault, s.place());
            }
        });
        EXPECT_GT(choosers, 0);
        // 更多图表's 关联分析 grid, whose header sets each draw beside the next
        EXPECT_TRUE(glfx_seen);
        for (const auto& [fault, place] : faults) ADD_FAILURE() << place.toStdString() << "\n    " << fault.toStdString();
    }
};

TEST_F(PositionChoosers, OnADigitGameWithThePlayWay23EveryChooserOffersTensAndUnits) {
    ASSERT_NO_FATAL_FAILURE(choose_play_way("后二", "23"));
    expect_positions({"十位", "个位"});
}

TEST_F(PositionChoosers, OnADigitGameWithThePlayWay13EveryChooserOffersHundredsAndUnits) {
    ASSERT_NO_FATAL_FAILURE(choose_play_way("百个", "13"));
    expect_positions({"百位", "个位"});
}

}  // namespace
