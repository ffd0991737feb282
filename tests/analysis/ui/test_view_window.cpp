// The stand-alone indicator analysis view as a window: where it opens, the
// skin's frame, and the dialogs it opens belonging to it.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>

#include "analysis/ui/pattern_page.h"
#include "analysis/ui/remainder_page.h"
#include "analysis/ui/signal_page.h"
#include "controls/controls_globals.h"
#include "controls/ui/tf_chart_set.h"
#include "short_history_view.h"
#include "skin/ui/skin_frame.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

class ViewWindow : public test::short_history_view {
protected:
    void SetUp() override {
        short_history_view::SetUp();
        main_ = std::make_unique<QMainWindow>();
        main_->setObjectName("f_main");
        main_->setGeometry(0, 0, 500, 400);
        main_->show();
    }
    void TearDown() override {
        delete f_filter_zbpxz;
        delete f_zbcode;
        delete f_chart_set;
        delete f_zj1;
        short_history_view::TearDown();
        main_.reset();
    }
    // The view with z_hz of a few draws loaded, as a window of the main window's.
    void open_view() {
        view_ = std::make_unique<Tf_zbpxz>(main_.get());
        set_draws({{1, 1, 1}, {3, 3, 3}, {0, 0, 0}, {1, 2, 2}});
        ASSERT_TRUE(load_formula_column("z_hz", view_->value_column, 0, 9).has_value());
        load(0, 9, "和值");
        view_->show_modal();
    }
    // Records the window that owns the next modal dialog, then closes it.
    QWidget* owner_of_next_dialog(const std::function<void()>& open) {
        QWidget* owner = nullptr;
        test::when_modal([&owner](QWidget* w) {
            owner = w->parentWidget();
            static_cast<QDialog*>(w)->reject();
        });
        open();
        test::settle_modal_waiters();
        return owner;
    }
    std::unique_ptr<QMainWindow> main_;
};

TEST_F(ViewWindow, ItOpensInsideTheScreensFreeAreaAsLargeAsItAllows) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // the start-up's screen size: larger than this screen
    screen_width = area.width() + 800;
    screen_height = area.height() + 400;
    open_view();
    EXPECT_TRUE(view_->isWindow());
    EXPECT_TRUE(view_->isVisible());
    EXPECT_TRUE(area.contains(view_->frameGeometry())) << view_->frameGeometry().x() << "," << view_->frameGeometry().y();
    EXPECT_EQ(view_->frameGeometry().size(), area.size());
}

TEST_F(ViewWindow, ASmallerScreenSizeIsCentredInTheFreeArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    screen_width = area.width() - 200;
    screen_height = area.height();  // 80 less high: area height - 80
    open_view();
    EXPECT_EQ(view_->geometry(), QRect(area.x() + 100, area.y() + 40, area.width() - 200, area.height() - 80));
}

TEST_F(ViewWindow, ItTakesTheSkinsFrameLikeTheOtherForms) {
    open_view();
    EXPECT_TRUE(frame_skin_client::wants_frame(view_.get()));
    // embedded in a page it has no caption to skin
    QWidget host;
    Tf_zbpxz docked(&host);
    EXPECT_FALSE(frame_skin_client::wants_frame(&docked));
}

TEST_F(ViewWindow, ClosingItTellsTheLoadingPageOnce) {
    open_view();
    QSignalSpy closed(view_.get(), &Tf_zbpxz::closed);
    view_->close();
    EXPECT_FALSE(view_->isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(ViewWindow, ItsDialogsBelongToItNotToTheMainWindow) {
    open_view();
    Tf_zbpxz* view = view_.get();
    // 过滤设置 and 指标代码 of the signal chart, created by the main window's rule
    filter_zbpxz_dialog();
    zbcode_dialog();
    EXPECT_EQ(owner_of_next_dialog([&] { view->ftc->b_ftc_filter->click(); }), view);
    EXPECT_EQ(owner_of_next_dialog([&] { view->ftc->b_zbcode->click(); }), view);
    EXPECT_EQ(owner_of_next_dialog([&] { view->ftc->n_chart_set->trigger(); }), view);
    // 组件设置 of 特性图表 and 导出指标值
    EXPECT_EQ(owner_of_next_dialog([&] { view->txd->b_txd_set->click(); }), view);
    EXPECT_EQ(owner_of_next_dialog([&] { b_dczbzClick(*view); }), view);
}

}  // namespace
