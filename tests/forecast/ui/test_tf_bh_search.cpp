// 变换荐杀 and 胆变荐杀 of the transformation window: the settings dialog,
// the report written to the program folder and opened, the scratch draw
// file, and the history left as it was.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>
#include <filesystem>

#include "data/data_globals.h"
#include "forecast/ui/tf_bh.h"
#include "forecast/ui/tf_bh_search_set.h"
#include "indicators/formula_test_draws.h"
#include "platform/text_codec.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// One number out of 1..2, as in the core tests: real draws 1 2 1 2 1 2 2 1.
std::vector<draw_record> eight_draws() {
    // The position in the array is the draw order. The draw at index 5 is a 2 and becomes issue
    // 106, the block the report test looks for.
    const std::int32_t d[8] = {1, 2, 1, 2, 1, 2, 2, 1};
    std::vector<draw_record> out(8);
    for (int r = 0; r < 8; ++r) {
        out[static_cast<std::size_t>(r)].fields[0] = 101 + r;
        out[static_cast<std::size_t>(r)].fields[1] = d[r];
    }
    return out;
}

// Runs the window against fixed draws with its outside effects caught. SetUp swaps the globals the
// window works with for known ones, and TearDown puts them back, so one test can't colour the
// next. A test queues an answer for the settings dialog, calls a button handler of the window,
// then looks at opened_, notes_ and the files in the program folder.
class tf_bh_search_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        saved_collection_ = zbcollect;
        zbcollect.system_groups.clear();
        kept_opener_ = desktop_url_opener;
        // Stands in for the desktop: a report is noted instead of launched, and true tells the
        // caller it was opened. The lambda holds this, so it has to be replaced again before the
        // fixture goes.
        desktop_url_opener = [this](const QUrl& url) {
            opened_.push_back(url.toLocalFile().toStdString());
            return true;
        };
        use_game(1, 1, 2);
        bh_style = 0;
        window_ = std::make_unique<Tf_bh>();
        // The window gets its draws from this function, while the working history below is filled
        // separately with the same eight.
        window_->source = eight_draws;
        working_draw_data.Clear(false);
        const auto src = eight_draws();
        working_draw_data.AppendRecords(src);
        // A cursor in the middle, neither first nor last, makes it visible if a search moves it
        // and doesn't bring it back.
        working_draw_data.SetRecNo(4);
        window_->FormShow();
    }
    void TearDown() override {
        // Waiters are settled while the window still exists, and the window goes before the
        // globals are put back. The base class is torn down last, the reverse of SetUp.
        test::settle_modal_waiters();
        window_.reset();
        desktop_url_opener = kept_opener_;
        zbcollect = saved_collection_;
        bh_style = 0;
        transform_map_data.Clear(false);
        formula_draws_test::TearDown();
    }
    // Answers the settings dialog: limit 2, parameters 1..2, issues from the
    // third draw to the undrawn one.
    void answer_settings(bool* diagonals_shown = nullptr) {
        // Must be queued before the button handler is called, because that call doesn't return
        // until the dialog is closed. The pointer is written during that call, so it has to point
        // to something that outlives it.
        test::when_modal([diagonals_shown](QWidget* w) {
            auto* d = qobject_cast<Tf_bh_search_set*>(w);
            ASSERT_NE(d, nullptr);
            // Read before Button1 is clicked: once the dialog closes, isVisible is false for its
            // children whatever was offered.
            if (diagonals_shown != nullptr) *diagonals_shown = d->cb_zx->isVisible() && d->cb_yx->isVisible();
            d->combo_cs->setEditText("2");
            d->combo_param_from->setEditText("1");
            d->combo_param->setEditText("2");
            // Index 2 is issue 103. The end issue is left at its default, the undrawn one.
            d->combo_qsfrom->setCurrentIndex(2);
            d->Button1->click();
        });
    }
    std::unique_ptr<Tf_bh> window_;
    tzbcollect saved_collection_;
    std::function<bool(const QUrl&)> kept_opener_;
    std::vector<std::string> opened_;
};

TEST_F(tf_bh_search_test, the_settings_dialog_offers_the_issues_and_the_defaults) {
    std::vector<QString> seen;
    test::when_modal([&seen](QWidget* w) {
        auto* d = qobject_cast<Tf_bh_search_set*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "变换搜索条件设置");
        seen = {d->combo_qsfrom->itemText(0), d->combo_qsfrom->currentText(), d->combo_qsto->currentText(),
                d->combo_cs->currentText(), d->combo_param_from->currentText(), d->combo_param->currentText()};
        // Eight drawn issues and the undrawn one.
        EXPECT_EQ(d->combo_qsto->count(), 9);
        EXPECT_TRUE(d->cb_repeat->isChecked());
        d->Button2->click();
    });
    window_->b_zntjClick();
    // eight draws: the fifth from the end is the fourth draw
    EXPECT_EQ(seen, (std::vector<QString>{"101", "104", "未开奖期", "5", "1", "20"}));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(tf_bh_search_test, bad_settings_keep_the_dialog_open_with_a_message) {
    // from and to are positions in the issue lists, not issues: {5, 3} asks for 106 to 104, and 8
    // is the undrawn issue. The "30" case leaves the upper limit at its default of 20, which is
    // what makes it too large.
    struct bad_case {
        int from;
        int to;
        const char* params_from;
        const char* message;
    };
    const std::vector<bad_case> cases = {
        {5, 3, "1", "终止期数不能小于起始期数，请重新设置。"},
        {0, 8, "1", "起始期之前没有可供分析的开奖数据，请从第二期或以后开始预测。"},
        {2, 8, "x", "可用变换参数的下限必须是1到800之间的整数，“x”不行。"},
        {2, 8, "30", "可用变换参数的起始值不能大于终止值，请重新设置。"},
    };
    for (const bad_case& c : cases) {
        bool still_open = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_bh_search_set*>(w);
            ASSERT_NE(d, nullptr);
            d->combo_qsfrom->setCurrentIndex(c.from);
            d->combo_qsto->setCurrentIndex(c.to);
            d->combo_param_from->setEditText(c.params_from);
            d->Button1->click();
            // Read between the two clicks: Button1 has to leave the dialog up, and Button2 then
            // closes it so that the window's handler can return.
            still_open = d->isVisible();
            d->Button2->click();
        });
        window_->b_zntjClick();
        EXPECT_TRUE(still_open) << c.message;
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_EQ(notes_.messages.back().text, c.message);
    }
    EXPECT_TRUE(opened_.empty());
}

// The parameter lists offer 1..800: a typed parameter outside them (99999999
// would search for days) is refused naming its box, which is marked, and no
// search starts; the ends of the lists are taken.
TEST_F(tf_bh_search_test, a_parameter_past_the_list_is_refused_naming_its_box) {
    struct param_case {
        const char* from;
        const char* to;
        // A pointer to member, since the dialog whose box is meant doesn't exist until the case
        // runs.
        QComboBox* Tf_bh_search_set::*marked;  // null: taken
        const char* message;
    };
    const std::vector<param_case> cases = {
        {"1", "99999999", &Tf_bh_search_set::combo_param, "可用变换参数的上限必须是1到800之间的整数，“99999999”不行。"},
        {"1", "801", &Tf_bh_search_set::combo_param, "可用变换参数的上限必须是1到800之间的整数，“801”不行。"},
        {"0", "20", &Tf_bh_search_set::combo_param_from, "可用变换参数的下限必须是1到800之间的整数，“0”不行。"},
        {"801", "20", &Tf_bh_search_set::combo_param_from, "可用变换参数的下限必须是1到800之间的整数，“801”不行。"},
        {"800", "800", nullptr, ""},
    };
    for (const param_case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        notes_.messages.clear();
        bool still_open = false;
        QString kept_to, from_mark, to_mark;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_bh_search_set*>(w);
            ASSERT_NE(d, nullptr);
            // Index 7 is issue 108, so the accepted case has just that draw and the undrawn issue
            // to work through, even with a parameter of 800.
            d->combo_qsfrom->setCurrentIndex(7);
            d->combo_param_from->setEditText(c.from);
            d->combo_param->setEditText(c.to);
            d->Button1->click();
            still_open = d->isVisible();
            kept_to = d->combo_param->currentText();
            from_mark = box_mark(d->combo_param_from);
            to_mark = box_mark(d->combo_param);
            // The accepted case has already closed the dialog with Button1, so there is nothing
            // left to cancel.
            if (still_open) d->Button2->click();
        });
        window_->b_zntjClick();
        test::settle_modal_waiters();
        if (c.marked == nullptr) {
            EXPECT_FALSE(still_open);
            EXPECT_TRUE(from_mark.isEmpty());
            EXPECT_TRUE(to_mark.isEmpty());
            // The accepted case ends here and stands last in the table: a report it opens would
            // stay in opened_ and fail the emptiness check of a case after it.
            continue;
        }
        EXPECT_TRUE(still_open);
        EXPECT_EQ(kept_to, QString(c.to));
        const bool to_box = c.marked == &Tf_bh_search_set::combo_param;
        EXPECT_EQ((to_box ? to_mark : from_mark).toStdString(), c.message);
        EXPECT_TRUE((to_box ? from_mark : to_mark).isEmpty());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, c.message);
        EXPECT_TRUE(opened_.empty());
    }
}

TEST_F(tf_bh_search_test, transform_search_writes_and_opens_its_report) {
    bool diagonals = false;
    answer_settings(&diagonals);
    window_->b_zntjClick();
    EXPECT_TRUE(diagonals);
    const std::string report = "智能荐杀结果（源于数据变换）.txt";
    ASSERT_EQ(opened_.size(), 1U);
    // equivalent asks whether both paths lead to the same file, so a different spelling of the
    // path doesn't matter.
    EXPECT_TRUE(std::filesystem::equivalent(opened_[0], path(report))) << opened_[0];
    // The report is written in GBK and is converted so that the UTF-8 literals here can be found
    // in it.
    const std::string text = gbk_to_utf8(read_bytes(report));
    // the block of draw 106 (hand-worked in the core tests) and the closing lines
    EXPECT_NE(text.find("106期  开奖号：2\r\n所杀号码：02  (杀错1个)\r\n绝杀号码：02  (杀错1个)\r\n"), std::string::npos);
    // An undrawn issue has no winning number to compare with, so its block carries neither 开奖号 nor
    // a count of wrong kills.
    EXPECT_NE(text.find("未开奖期\r\n所杀号码：01  \r\n"), std::string::npos);
    // The limit of 2 comes out as >=2 for 杀号 and one more, >=3, for 绝杀. The text compared stops
    // before the elapsed time, which differs from run to run.
    EXPECT_NE(text.find("以上结果源于对以下特性的分析：重复特性，\r\n杀号标准：次数>=2\r\n绝杀标准：次数>=3\r\n1<=使用参数范围<=2\r\n共耗时："),
              std::string::npos);
    // the scratch draw file: the eight draws (fewer than the forecast range and a hundred)
    EXPECT_EQ(read_bytes("database/temp.rec").size(), 8 * draw_record_size);
    // the history is as it was, cursor and all
    EXPECT_EQ(working_draw_data.RecordCount(), 8);
    EXPECT_EQ(working_draw_data.Record(2).fields[1], 2);
    EXPECT_EQ(working_draw_data.RecNo(), 4);
    EXPECT_EQ(bh_style, 0);
}

TEST_F(tf_bh_search_test, dan_search_hides_the_diagonals_and_stops_on_a_bad_formula) {
    std::vector<std::string> formulas(150, "1");
    // Captured by reference, so the formula mended further down reaches the window without setting
    // the function again.
    window_->dan_formulas = [&formulas] { return formulas; };
    // Fifteen formulas to a scheme: index 2 * 15 + 4 = 34 is the fifth formula of the third
    // scheme, the one the message has to name.
    formulas[2 * 15 + 4] = "";
    // Starts as true, the opposite of what is expected, so the check also fails if the dialog
    // never came up.
    bool diagonals = true;
    answer_settings(&diagonals);
    window_->b_wjjsClick();
    EXPECT_FALSE(diagonals);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "第3方案第5个公式有误");
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(working_draw_data.RecordCount(), 8);

    formulas[2 * 15 + 4] = "2";
    answer_settings();
    window_->b_wjjsClick();
    // One report from two runs: the refused one opened nothing.
    ASSERT_EQ(opened_.size(), 1U);
    EXPECT_TRUE(std::filesystem::equivalent(opened_[0], path("胆变荐杀结果（源于数据变换及胆变挖掘）.txt"))) << opened_[0];
    const std::string text = gbk_to_utf8(read_bytes("胆变荐杀结果（源于数据变换及胆变挖掘）.txt"));
    EXPECT_NE(text.find("105期  开奖号：1\r\n所杀号码：01  (杀错1个)\r\n"), std::string::npos);
    EXPECT_NE(text.find("(变换1,参数1,方案1,公式1)1,"), std::string::npos);
}

}  // namespace
}  // namespace luvaro
