// On 双色球 the builder's pages for the reds offer no indicator of the blue:
// the candidates there are six reds with no blue, so a condition on the blue
// would remove every ticket or none. Whatever the common-indicator table and
// the indicator chooser of 自定义指标 list is evaluated after the real
// history on a few tickets of reds with each of the sixteen blues, and its
// value must not change with the blue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "shipped_main_window.h"

using namespace luvaro;

namespace {

struct offered {
    std::string place;
    std::string name;
    std::string code;
};

// The value of code on a draw after the history holding reds and blue;
// nothing where the evaluation fails. The draw goes again afterwards.
std::optional<std::int32_t> value_on(const std::string& code, const std::array<std::int32_t, 6>& reds,
                                     std::int32_t blue) {
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t cursor = working_draw_data.RecNo();
    const std::int32_t issue = working_draw_data.Record(count).fields[0] + 1;
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, issue);
    for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, reds[static_cast<std::size_t>(p)]);
    working_draw_data.SetFieldValue(7, blue);
    std::optional<std::int32_t> value;
    try {
        std::int32_t v = 0;
        if (code.starts_with("[q]")) {
            if (formula_interpreter.Evaluate(std::string_view(code).substr(3), v)) value = v;
        } else if (formula_handle f = formula_compiler.Compile(code)) {
            value = evaluate_formula(*f);
        }
    } catch (const error&) {
    }
    working_draw_data.SetRecordCount(count);
    working_draw_data.SetRecNo(cursor);
    return value;
}

class LottoRedConditions : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }

    // What rizu's two pages for the reds offer now: the rows of the
    // common-indicator table and the leaves of the chooser 添加 opens.
    std::vector<offered> offered_for_the_reds() {
        window_->run_command("n_zh");
        QApplication::processEvents();
        EXPECT_NE(f_zh, nullptr);
        std::vector<offered> out;
        if (f_zh == nullptr) return out;
        f_zh->ensure_built();
        const tloadzbinfo& info = f_zh->builder().loadzbinfo();
        for (std::int32_t i = 0; i < info.count; ++i) {
            const tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(i)];
            out.push_back({"常用指标", e.name, e.code});
        }
        bool chosen = false;
        test::when_modal([&](QWidget* w) {
            auto* chooser = qobject_cast<Tf_zbchoose*>(w);
            ASSERT_NE(chooser, nullptr);
            chosen = true;
            QTreeWidget* tree = chooser->tv_zbzs;
            for (int g = 0; g < tree->topLevelItemCount(); ++g)
                for (int k = 0; k < tree->topLevelItem(g)->childCount(); ++k) {
                    const QTreeWidgetItem* leaf = tree->topLevelItem(g)->child(k);
                    out.push_back({"自定义指标 > 指标选择", leaf->text(0).toStdString(),
                                   leaf->data(0, Qt::UserRole + 1).toString().toStdString()});
                }
            chooser->b_cancel->click();
        });
        f_zh->ts_zh_selfzb->b_addselfzb->click();
        EXPECT_TRUE(chosen);
        return out;
    }
};

TEST_F(LottoRedConditions, NothingOfferedForTheRedsChangesWithTheBlue) {
    choose_game(2);
    ASSERT_EQ(extra_count, 1);
    ASSERT_GT(working_draw_data.RecordCount(), 100);
    // the player's own formulas, one of either kind
    tzbcollect_node mine;
    mine.name = "我的指标";
    mine.add_entry("红号一加蓝号", "z_num1+f_num1");
    mine.add_entry("红号和值", "z_hz");
    zbcollect.user_groups.push_back(mine);

    const draw_record& last = working_draw_data.Record(working_draw_data.RecordCount());
    const std::vector<std::array<std::int32_t, 6>> tickets = {
        {last.fields[1], last.fields[2], last.fields[3], last.fields[4], last.fields[5], last.fields[6]},
        {1, 2, 3, 4, 5, 6},
        {28, 29, 30, 31, 32, 33},
        {3, 9, 12, 20, 28, 30},
    };
    const std::vector<offered> list = offered_for_the_reds();
    std::size_t common = 0;
    bool reds_offered = false, own_red_formula = false, red_omission_chosen = false;
    for (const offered& o : list) {
        common += o.place == "常用指标" ? 1 : 0;
        reds_offered = reds_offered || o.code == "z_num1";
        own_red_formula = own_red_formula || o.code == "z_hz";
        red_omission_chosen = red_omission_chosen || (o.place != "常用指标" && o.code == "[q]z_num1yl");
        for (const auto& reds : tickets) {
            const std::optional<std::int32_t> first = value_on(o.code, reds, 1);
            for (std::int32_t blue = 2; blue <= 16; ++blue)
                if (value_on(o.code, reds, blue) != first) {
                    ADD_FAILURE() << o.place << ": " << o.name << " " << o.code << " changes with the blue (" << blue
                                  << ")";
                    goto next;
                }
        }
    next:;
    }
    // the reds' own indicators are still there, on both pages: the group of
    // omissions, which holds the blue's omission too, keeps the reds' ones
    EXPECT_GT(common, 100u);
    EXPECT_TRUE(reds_offered);
    EXPECT_TRUE(own_red_formula);
    EXPECT_TRUE(red_omission_chosen);
}

}  // namespace
