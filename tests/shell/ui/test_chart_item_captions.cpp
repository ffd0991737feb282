// 纵向走势 › 设置 › 添加图表 on the shipped program: every indicator of the
// editor's tree is clicked after the first position's; one that does not
// compile (an interpreted "[q]" code of the system collection) leaves the
// caption, the formula and the tree's choice as the position's, so no item
// added then pairs a caption with another indicator's formula. Walked on
// 福彩3D and 双色球, over the tree as the program fills it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "shell/chart_system.h"
#include "shipped_main_window.h"
#include "trend/ui/chart_editor_dialogs.h"
#include "trend/ui/vertical_chart_page.h"

using namespace luvaro;

namespace {

// The role the editor keeps an indicator's code under.
constexpr int code_role = Qt::UserRole + 1;

class ChartItemCaptions : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }

    struct walk_figures {
        int indicators = 0;
        int refused = 0;  // clicks told "指标有误"
        int added = 0;
        std::vector<std::string> refused_captions;
    };

    // Opens 添加图表 and, in the editor, clicks every indicator after the
    // first position's, adding an item after every refused click; 确定.
    walk_figures walk(const std::string& position_caption) {
        show_every_page();
        auto* page = window_->findChild<vertical_chart_page*>();
        EXPECT_NE(page, nullptr);
        walk_figures f;
        if (page == nullptr) return f;
        // indicator code -> the captions the tree gives it
        std::multimap<std::string, std::string> pairs;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_grid_editor*>(w);
            ASSERT_NE(d, nullptr);
            std::vector<QTreeWidgetItem*> leaves;
            QTreeWidgetItem* position = nullptr;
            for (int g = 0; g < d->tv_zb->topLevelItemCount(); ++g)
                for (int e = 0; e < d->tv_zb->topLevelItem(g)->childCount(); ++e) {
                    QTreeWidgetItem* leaf = d->tv_zb->topLevelItem(g)->child(e);
                    leaves.push_back(leaf);
                    const std::string code = leaf->data(0, code_role).toString().toStdString();
                    pairs.emplace(code, leaf->text(0).toStdString());
                    if (position == nullptr && code == "z_num1") position = leaf;
                }
            ASSERT_NE(position, nullptr);
            ASSERT_EQ(position->text(0).toStdString(), position_caption);
            for (QTreeWidgetItem* leaf : leaves) {
                ++f.indicators;
                d->tv_zb->setCurrentItem(position);
                d->tv_zbClick();
                ASSERT_EQ(d->cur_formula, "z_num1");
                notes_.messages.clear();
                d->tv_zb->setCurrentItem(leaf);
                d->tv_zbClick();
                const std::string code = leaf->data(0, code_role).toString().toStdString();
                const std::string caption = leaf->text(0).toStdString();
                if (notes_.messages.empty()) {
                    EXPECT_EQ(d->e_zb_mm->text().toStdString(), caption);
                    EXPECT_EQ(d->cur_formula, code);
                    continue;
                }
                ++f.refused;
                f.refused_captions.push_back(caption);
                EXPECT_EQ(notes_.messages.front().text, "指标有误") << caption;
                EXPECT_EQ(d->e_zb_mm->text().toStdString(), position_caption) << caption << " " << code;
                EXPECT_EQ(d->cur_formula, "z_num1") << caption << " " << code;
                EXPECT_EQ(d->tv_zb->currentItem(), position) << caption;
                if (d->work_grid->chart_item_count < 60) {
                    d->b_add->click();
                    ++f.added;
                }
            }
            d->b_ok->click();
        });
        page->mi_addgrid->trigger();
        QApplication::processEvents();
        // Every item the chart holds carries a caption the tree gives its code.
        const tgrid_item& g = chart_system->grids[static_cast<std::size_t>(chart_system->grid_count - 1)];
        EXPECT_EQ(g.chart_item_count, f.added);
        for (std::int32_t i = 0; i < g.chart_item_count; ++i) {
            const titem_data_info& item = g.items[static_cast<std::size_t>(i)];
            bool paired = false;
            for (auto [at, end] = pairs.equal_range(item.str_zb); at != end; ++at) paired = paired || at->second == item.str_caption;
            EXPECT_TRUE(paired) << "item " << i << ": (" << item.str_caption << ", " << item.str_zb << ")";
        }
        return f;
    }
};

TEST_F(ChartItemCaptions, OnFc3dAnIndicatorThatDoesNotCompileKeepsTheCaptionWithItsFormula) {
    const walk_figures f = walk("百位");
    // The shipped 福彩3D collection interprets 线和2_1 and others.
    EXPECT_GT(f.refused, 0);
    EXPECT_NE(std::ranges::find(f.refused_captions, "线和2_1"), f.refused_captions.end());
    EXPECT_GT(f.added, 0);
    RecordProperty("indicators", f.indicators);
    RecordProperty("refused", f.refused);
    std::printf("福彩3D: %d indicators walked, %d refused, %d items added\n", f.indicators, f.refused, f.added);
}

TEST_F(ChartItemCaptions, OnSsqAnIndicatorThatDoesNotCompileKeepsTheCaptionWithItsFormula) {
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    const walk_figures f = walk("红号一");
    EXPECT_GT(f.refused, 0);
    EXPECT_NE(std::ranges::find(f.refused_captions, "蓝号遗漏"), f.refused_captions.end());
    EXPECT_GT(f.added, 0);
    RecordProperty("indicators", f.indicators);
    RecordProperty("refused", f.refused);
    std::printf("双色球: %d indicators walked, %d refused, %d items added\n", f.indicators, f.refused, f.added);
}

}  // namespace
