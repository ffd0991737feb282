// Boxes of the main window's tools on the shipped folder, 福彩3D and 双色球:
// what does not read is refused where it was typed, naming and marking the
// box, with the dialog open on the input and nothing taken or written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ui/data_commands.h"
#include "app/ui/tf_main.h"
#include "app/ui/transform_commands.h"
#include "data/data_globals.h"
#include "forecast/ui/tf_jgcl.h"
#include "platform/ui/typed_box.h"
#include "shell/ui/tf_hmtj.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

using test::save_png;

class TypedToolInput : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped([](Tf_main& m) {
            install_data_commands(m);
            install_transform_commands(m);
        });
        notes_.messages.clear();
    }
    // The file's bytes, or a word no file holds when there is none.
    std::string bytes_of(const std::string& relative) const {
        std::ifstream in(path(relative), std::ios::binary);
        if (!in) return "(no file)";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
};

// 频率统计器: each of its three boxes read whole, the one at fault named and
// marked, the last result kept.
TEST_F(TypedToolInput, TheFrequencyCounterNamesAndMarksTheBoxAtFault) {
    for (int game : {0, 2}) {
        if (game != 0) {
            ASSERT_NO_FATAL_FAILURE(choose_game(game));
        }
        struct row {
            const char* from;
            const char* to;
            const char* numbers;
            int marked;  // 0 最小值, 1 最大值, 2 the numbers
            const char* message;
        };
        const row rows[] = {
            {"abc", "9", "1 2", 0, "号码取值范围的最小值必须是0到1000之间的整数，“abc”不行。"},
            {"", "9", "1 2", 0, "请输入号码取值范围的最小值。"},
            {"0", "-1", "1 2", 1, "号码取值范围的最大值必须是0到1000之间的整数，“-1”不行。"},
            {"0", "99999999999", "1 2", 1, "号码取值范围的最大值必须是0到1000之间的整数，“99999999999”不行。"},
            {"0", "\xef\xbc\x99", "1 2", 1, "号码取值范围的最大值必须是0到1000之间的整数，“\xef\xbc\x99”不行。"},
            {"0", "2.5", "1 2", 1, "号码取值范围的最大值必须是0到1000之间的整数，“2.5”不行。"},
            {"9", "1", "1 2", 1, "号码取值范围有误：最小值不能大于最大值。"},
            {"0", "9", "1 abc", 2, "要统计的号码组中的“abc”不是整数。"},
            {"0", "9", "1 1001", 2, "要统计的号码组中的1001超出了0到1000的范围。"},
        };
        bool answered = false;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_hmtj*>(w);
            ASSERT_NE(d, nullptr);
            // the game's own range to start with
            EXPECT_EQ(d->e_qzfrom->text(), game == 0 ? "0" : "1");
            EXPECT_EQ(d->e_qzto->text(), game == 0 ? "9" : "33");
            d->e_qzfrom->setText("1");
            d->e_qzto->setText("3");
            d->memo1->setPlainText("01 02\n02 03");
            d->Button1->click();
            // four numbers over the three values 1..3: 1.33 on average
            const QString counted = game == 0 ? "======一共4次，平均1.33次=====\n共1次:1,3,\n共2次:2,"
                                              : "======一共4次，平均1.33次=====\n共1次:01,03,\n共2次:02,";
            EXPECT_EQ(d->Memo2->toPlainText(), counted);
            QWidget* boxes[3] = {d->e_qzfrom, d->e_qzto, d->memo1};
            for (const row& r : rows) {
                notes_.messages.clear();
                d->e_qzfrom->setText(QString::fromUtf8(r.from));
                d->e_qzto->setText(QString::fromUtf8(r.to));
                d->memo1->setPlainText(r.numbers);
                d->Button1->click();
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(messages(), std::vector<std::string>{r.message});
                for (int k = 0; k < 3; ++k) EXPECT_EQ(box_mark(boxes[k]).isEmpty(), k != r.marked) << r.message << " " << k;
                EXPECT_EQ(d->e_qzfrom->text().toStdString(), r.from);
                EXPECT_EQ(d->e_qzto->text().toStdString(), r.to);
                EXPECT_EQ(d->Memo2->toPlainText(), counted) << r.message;
                if (std::string(r.from).empty()) save_png(d, "hmtj_empty_refused_" + std::to_string(game) + ".png");
            }
            d->Button2->click();
            answered = true;
        });
        window_->run_command("n_pltjq");
        ASSERT_TRUE(answered);
    }
}

// 隔期处理: a period that would leave one draw is refused in the box, Enter
// applies the box and opens no file dialog, and nothing is stored or written.
TEST_F(TypedToolInput, AnIntervalLeavingOneDrawIsRefusedAndEnterOpensNothingElse) {
    for (int game : {0, 2}) {
        if (game != 0) {
            ASSERT_NO_FATAL_FAILURE(choose_game(game));
        }
        const std::string datainfo = bytes_of("save/datainfo.ini");
        const tcpdatainfotype before = data_settings.games[current_game];
        const std::int32_t draws = working_draw_data.RecordCount();
        ASSERT_GT(draws, 2);
        ASSERT_LT(draws, 99999);
        notes_.messages.clear();
        std::vector<QString> opened;  // modal windows over the dialog, closed at once
        bool answered = false;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_jgcl*>(w);
            ASSERT_NE(d, nullptr);
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&opened, d] {
                QWidget* m = QApplication::activeModalWidget();
                if (m != nullptr && m != d) {
                    opened.push_back(m->metaObject()->className());
                    m->close();
                }
            });
            watch.start(5);
            // the box offers 1 (a period it can use); 99999 typed before the mode is chosen
            {
                const QSignalBlocker quiet(d->gb_jgqs);
                d->gb_jgqs->setEditText("99999");
            }
            notes_.messages.clear();
            d->rb_jgqs->click();  // refused at once; Enter on the same text tells nothing more
            QTest::keyClick(d->gb_jgqs->lineEdit(), Qt::Key_Return);
            QApplication::processEvents();
            // 99999 + 1 is past the last draw: the walk starts at the first and keeps only it
            const std::string refused = "间隔期数99999、位移" + std::to_string(before.interval_offset) +
                                        "只留下1期开奖数据，至少要留下两期，没有采用。";
            EXPECT_EQ(messages(), std::vector<std::string>{refused});
            EXPECT_EQ(box_mark(d->gb_jgqs).toStdString(), refused);
            EXPECT_EQ(d->gb_jgqs->currentText(), "99999");
            EXPECT_TRUE(d->isVisible());
            EXPECT_GT(working_draw_data.RecordCount(), 1);
            save_png(d, "jgcl_refused_" + std::to_string(game) + ".png");
            d->b_ok->click();  // 返回 with the box refused: told again, still open
            EXPECT_EQ(notes_.messages.size(), 2u);
            EXPECT_TRUE(d->isVisible());
            watch.stop();
            d->rb_nojg->click();
            d->b_ok->click();
            EXPECT_FALSE(d->isVisible());
            answered = true;
        });
        window_->run_command("n_gqcl");
        ASSERT_TRUE(answered);
        EXPECT_TRUE(opened.empty()) << opened.front().toStdString();
        EXPECT_EQ(data_settings.games[current_game].interval_period, before.interval_period);
        EXPECT_EQ(working_draw_data.RecordCount(), draws);
        EXPECT_EQ(bytes_of("save/datainfo.ini"), datainfo);
    }
}

}  // namespace
