// 在线更新 of the data-update dialog and the wait window's stop: the notice
// server is asked on a worker thread and the windows keep answering meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/notice.h"
#include "platform/ui/tf_formwait.h"
#include "data/ui/tf_gxsjq.h"
#include "platform/text_codec.h"
#include "support/http_test_server.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;
using namespace std::chrono_literals;

namespace {

class OnlineUpdate : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        for (int k = 0; k < game_slot_count; ++k) game_table[static_cast<std::size_t>(k)] = default_game(k);
        game_table[0] = digit_game("福彩3D");
        select_game(0);
        data_settings.games[0].playway_site = "123";
        raw_draw_data.Append();
        raw_draw_data.SetFieldValue(0, 2009001);
        notice_update_list = "old list";
        dialog_ = std::make_unique<Tf_gxsjq>();
    }
    void TearDown() override {
        dialog_.reset();
        delete f_formwait;
        program_folder_test::TearDown();
    }
    bool waiting() const { return f_formwait != nullptr && f_formwait->isVisible(); }

    test::http_test_server server_;
    std::unique_ptr<Tf_gxsjq> dialog_;
};

const std::string served_notice = "download:new.dat:download\r\n21info1:{{{消息|||http://example.com/}}}:21info1";

TEST_F(OnlineUpdate, TheDialogKeepsAnsweringWhileTheServerIsSilentAndStopDropsTheFetch) {
    server_.serve("/notice.txt", test::canned_response::stalled());
    notice_address = server_.url("/notice.txt");
    dialog_->show();
    int ran = 0;
    dialog_->b_server1Click([&ran] { ++ran; });
    // Back at once; the wait window with its stop button comes once the
    // server has kept the player waiting a moment.
    EXPECT_TRUE(dialog_->online_update_running());
    EXPECT_FALSE(waiting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting(); }, 5000));
    EXPECT_EQ(f_formwait->Label1->text(), QStringLiteral("在线更新中，请稍候..."));
    EXPECT_TRUE(f_formwait->b_stop->isVisible());
    ASSERT_TRUE(server_.wait_for_requests(1, 5s));
    // The dialog still works: a second click is ignored, a selection is taken.
    dialog_->Button1Click([&ran] { ran += 100; });
    dialog_->select_record(1);
    QTest::qWait(50);
    EXPECT_EQ(dialog_->selected_record(), 1);
    EXPECT_EQ(ran, 0);

    QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton);
    EXPECT_FALSE(dialog_->online_update_running());
    EXPECT_FALSE(waiting());
    EXPECT_EQ(ran, 1);  // the caller goes on
    EXPECT_EQ(notice_update_list, "old list");
}

TEST_F(OnlineUpdate, AnAnswerArrivingAfterTheStopIsDropped) {
    server_.serve("/notice.txt", test::canned_response::ok(utf8_to_gbk(served_notice)).typed("text/plain").delayed(1500ms));
    notice_address = server_.url("/notice.txt");
    dialog_->Button1Click();
    ASSERT_TRUE(server_.wait_for_requests(1, 5s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting(); }, 5000));
    f_formwait->b_stopClick();
    QTest::qWait(2000);  // the server has answered by now
    EXPECT_EQ(notice_update_list, "old list");
    EXPECT_EQ(notice_news1.item_count, 0);
    EXPECT_FALSE(waiting());
}

TEST_F(OnlineUpdate, AnAnswerIsStoredAndTheGridRefreshed) {
    // longer by the wall than the window's delay: only the runner's clock counts
    server_.serve("/notice.txt", test::canned_response::ok(utf8_to_gbk(served_notice)).typed("text/plain").delayed(400ms));
    notice_address = server_.url("/notice.txt");
    dialog_->show();
    dialog_->select_record(0);
    bool done = false;
    // an answer within the wait window's delay: the window never shows (the
    // runner's clock stands still, however long the answer takes by the wall)
    set_wait_window_clock([] { return std::chrono::steady_clock::time_point(std::chrono::seconds(1000)); });
    struct clock_back {
        ~clock_back() { set_wait_window_clock({}); }
    } const at_end;
    int shown = 0;
    struct showings final : QObject {
        int* count;
        explicit showings(int* c) : count(c) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && o == f_formwait) ++*count;
            return false;
        }
    } watch(&shown);
    qApp->installEventFilter(&watch);
    dialog_->Button1Click([&done] { done = true; });
    EXPECT_FALSE(done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(notice_update_list, "new.dat");
    ASSERT_EQ(notice_news1.item_count, 1);
    EXPECT_EQ(notice_news1.item(1).title, "消息");
    EXPECT_FALSE(waiting());
    EXPECT_EQ(dialog_->selected_record(), 1);  // refreshed: the last row is selected
}

// Opened modally, as the menu opens it: the wait window must take the stop
// click although a modal dialog is open.
TEST_F(OnlineUpdate, TheStopButtonWorksWhileTheDialogIsModal) {
    server_.serve("/notice.txt", test::canned_response::stalled());
    notice_address = server_.url("/notice.txt");
    bool stopped = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_gxsjq*>(w);
        ASSERT_NE(d, nullptr);
        d->b_server1->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return waiting(); }, 5000));
        EXPECT_TRUE(d->online_update_running());
        // A window outside the modal dialog's family would get no clicks.
        EXPECT_EQ(f_formwait->parentWidget(), d);
        QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton);
        stopped = !d->online_update_running();
        d->b_return->click();
    });
    dialog_->exec();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(waiting());
}

TEST(WaitWindow, AStoppableWaitShowsItsButtonAndRepaintsAfterEveryShow) {
    int stops = 0;
    show_wait(QStringLiteral("正在计算中，请稍候..."));
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->b_stop->isVisible());
    const int plain_width = f_formwait->width();
    show_wait(QString());
    EXPECT_FALSE(f_formwait->Timer1->isActive());
    // Shown again: it repaints itself once a second again.
    show_wait(QStringLiteral("正在计算中，请稍候..."), [&stops] { ++stops; });
    EXPECT_TRUE(f_formwait->Timer1->isActive());
    EXPECT_TRUE(f_formwait->b_stop->isVisible());
    EXPECT_EQ(f_formwait->b_stop->text(), QStringLiteral("取消"));
    EXPECT_GT(f_formwait->width(), plain_width);
    EXPECT_TRUE(f_formwait->rect().contains(f_formwait->b_stop->geometry()));
    QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(f_formwait->isVisible());
    // A wait without a stop forgets the earlier one.
    show_wait(QStringLiteral("正在计算中，请稍候..."), [&stops] { ++stops; });
    show_wait(QStringLiteral("正在计算中，请稍候..."));
    EXPECT_FALSE(f_formwait->b_stop->isVisible());
    f_formwait->b_stopClick();
    EXPECT_EQ(stops, 1);
    delete f_formwait;
}

}  // namespace
