// Every command the crawler finds whose caption hands a condition over to a
// filter (转至, 导出, 导至, 过滤条件, 过滤设置, 转过滤, 形成条件 ...) has a
// row here, on both games and with a play way of two positions: the row says
// which test drives it through rizu's door (the list it lands on, the count
// after the filter against a plain count, the other zone refused), or why the
// caption hands nothing over. A source added later without a row fails here.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <map>
#include <set>
#include <string>

#include "app/ui/tf_main.h"
#include "shipped_main_window.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

// The words of a caption that hands a condition over.
bool hands_over(QString caption) {
    caption.remove('&');
    for (const char* word : {"转至", "导出", "导至", "过滤条件", "过滤设置", "转过滤", "形成条件", "转换成过滤", "到过滤"})
        if (caption.contains(QString::fromUtf8(word))) return true;
    return false;
}

// What covers each source, by "window | caption".
const std::map<std::string, const char*>& handover_rows() {
    static const std::map<std::string, const char*> rows = {
#include "shell/ui/handover_walk_rows.inc"
    };
    return rows;
}

class HandOverWalk : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }

    // Every hand-over caption the walk shows, keyed by its window and caption.
    std::set<std::string> sources_found() {
        std::set<std::string> found;
        test::walk_windows(*window_, [&](const test::walk_stop& s) {
            const QString window = s.path.section(" > ", 0, 1);
            const auto add = [&](const QString& caption) {
                if (!hands_over(caption)) return;
                QString c = caption;
                c.remove('&');
                found.insert((window + " | " + c.trimmed()).toStdString());
            };
            for (QAbstractButton* b : s.page->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(s.page)) add(b->text());
            for (QAction* a : s.page->findChildren<QAction*>())
                if (!a->isSeparator()) add(a->text());
        });
        return found;
    }

    void expect_every_source_has_a_row(const char* game) {
        const std::set<std::string> found = sources_found();
        std::cout << "[ handover walk ] " << game << ": " << found.size() << " hand-over sources\n";
        for (const std::string& f : found) {
            const auto row = handover_rows().find(f);
            if (row == handover_rows().end()) ADD_FAILURE() << game << ": no row for the hand-over source \"" << f << "\"";
            else std::cout << "  " << f << " -> " << row->second << "\n";
        }
        EXPECT_GT(found.size(), 0u);
    }
};

TEST_F(HandOverWalk, EveryHandOverSourceOnADigitGameHasARow) { expect_every_source_has_a_row("福彩3D"); }

TEST_F(HandOverWalk, EveryHandOverSourceOnALottoHasARow) {
    choose_game(2);
    expect_every_source_has_a_row("双色球");
}

TEST_F(HandOverWalk, EveryHandOverSourceWithAPlayWayOfTwoHasARow) {
    ASSERT_NO_FATAL_FAILURE(choose_play_way("前二", "12"));
    expect_every_source_has_a_row("福彩3D 前二");
}

}  // namespace
