// What the user types into the boxes of the main window's pages and their
// dialogs is taken whole or refused where it was typed: the message names the
// box, the box is marked, the dialog stays open with everything typed, and
// nothing the box feeds changes. Runs on the shipped folder (福彩3D, then
// 双色球 where the game matters).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/data_commands.h"
#include "app/ui/module_windows.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_set.h"
#include "data/data_globals.h"
#include "data/ui/tf_cpstyle.h"
#include "platform/ui/typed_box.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/distribution_page.h"
#include "trend/ui/tf_fxd.h"

using namespace luvaro;

namespace {

using test::when_modal;

using test::save_png;

class TypedInput : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped([](Tf_main& m) { install_data_commands(m); });
        notes_.messages.clear();
    }
    void switch_to(int index) {
        choose_game(index);
        notes_.messages.clear();
    }
    std::string last_message() const { return notes_.messages.empty() ? std::string() : notes_.messages.back().text; }
};

// 冷热设置 of 分布图: a box that does not read keeps the dialog open on all
// three boxes as typed; nothing is taken until all three read.
TEST_F(TypedInput, TheColdHotDialogOfTheDistributionChartStaysOpenOnARefusedBox) {
    for (int game : {0, 2}) {
        if (game != 0) {
            ASSERT_NO_FATAL_FAILURE(switch_to(game));
        }
        window_->run_command("n_fxd");
        QApplication::processEvents();
        f_fxd->pc_redfxd->setCurrentWidget(f_fxd->ts_fbd);
        QApplication::processEvents();
        distribution_page& page = *f_fxd->fbd_page;
        page.registry_path = home_ + "/registry.ini";
        page.rb_fbd_lwr->click();
        const auto before = lwr_settings;
        struct typed_case {
            const char* periods;
            const char* cold;
            const char* hot;
            std::string message;
            int marked;  // 0 periods, 1 cold, 2 hot
        };
        // 25 periods of three digits (福彩3D) or six reds (双色球): a number
        // is counted at most 75 or 150 times
        const std::string most = game == 0 ? "75" : "150";
        const std::string below = game == 0 ? "74" : "149";
        const typed_case cases[] = {
            {"25", "abc", "9", "冷号的出现次数必须是0到" + below + "之间的整数（25期中一个值最多出现" + most + "次），“abc”不行。", 1},
            {"25", "", "9", "请输入冷号的出现次数。", 1},
            {"0", "2", "9", "统计期数必须是1到100000之间的整数，“0”不行。", 0},
            {"-4", "2", "9", "统计期数必须是1到100000之间的整数，“-4”不行。", 0},
            {"99999999999", "2", "9", "统计期数必须是1到100000之间的整数，“99999999999”不行。", 0},
            {"25", "2", "9x", "热号的出现次数必须是0到" + most + "之间的整数（25期中一个值最多出现" + most + "次），“9x”不行。", 2},
        };
        bool answered = false;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_coldhotset*>(w);
            ASSERT_NE(d, nullptr);
            QLineEdit* boxes[3] = {d->e_qsfield, d->e_cold, d->e_hot};
            for (const typed_case& c : cases) {
                d->e_qsfield->setText(c.periods);
                d->e_cold->setText(c.cold);
                d->e_hot->setText(c.hot);
                d->b_ok->click();
                EXPECT_TRUE(d->isVisible()) << c.message;
                EXPECT_EQ(last_message(), c.message);
                // what was typed is still there, the bad box marked
                EXPECT_EQ(d->e_qsfield->text().toStdString(), c.periods);
                EXPECT_EQ(d->e_cold->text().toStdString(), c.cold);
                EXPECT_EQ(d->e_hot->text().toStdString(), c.hot);
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(box_mark(boxes[k]).isEmpty(), k != c.marked) << c.message << " box " << k;
                EXPECT_EQ(lwr_settings, before) << c.message;
                if (std::string(c.cold) == "abc") save_png(d, "coldhot_refused_" + std::to_string(game) + ".png");
            }
            d->e_qsfield->setText(" 25 ");
            d->e_cold->setText("2");
            d->e_hot->setText("9");
            d->b_ok->click();
            EXPECT_FALSE(d->isVisible());
            for (QLineEdit* b : boxes) EXPECT_TRUE(box_mark(b).isEmpty());
            answered = true;
        });
        page.b_fbd_lwr->click();
        ASSERT_TRUE(answered);
        EXPECT_EQ(lwr_settings[0], 25);
        EXPECT_EQ(lwr_settings[1], 2);
        EXPECT_EQ(lwr_settings[2], 9);
        std::ifstream registry(page.registry_path);
        std::string text((std::istreambuf_iterator<char>(registry)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("qs=25"), std::string::npos) << text;
        lwr_settings = before;
        std::remove(page.registry_path.c_str());
    }
}

}  // namespace
