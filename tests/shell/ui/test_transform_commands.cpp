// 隔期处理 and 数据变换荐杀 from the main window: both close the indicator
// analysis view before their window opens, since that view reads the history
// these windows thin or transform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <filesystem>
#include <memory>

#include "analysis/ui/tf_zbpxz.h"
#include "app/ui/tf_main.h"
#include "app/ui/transform_commands.h"
#include "dankill/dankill_schemes.h"
#include "dankill/ui/tf_tdsh.h"
#include "forecast/ui/tf_bh.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "shell/shell_globals.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

class TransformCommands : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(install_transform_commands);
        view_ = std::make_unique<Tf_zbpxz>(nullptr);
        f_zbpxz = view_.get();
    }
    void TearDown() override {
        test::settle_modal_waiters();
        view_.reset();
        window_.reset();
        bh_style = 0;
        shipped_main_window_test::TearDown();
    }
    std::unique_ptr<Tf_zbpxz> view_;
};

TEST_F(TransformCommands, BothCommandsCloseTheIndicatorViewBeforeTheirWindowOpens) {
    for (const char* item : {"n_gqcl", "n_sjbh"}) {
        view_->show();
        ASSERT_TRUE(view_->isVisible());
        bool view_open_with_window = true;
        test::when_modal([this, &view_open_with_window](QWidget* w) {
            view_open_with_window = view_->isVisible();
            qobject_cast<QDialog*>(w)->reject();
        });
        window_->item(item)->trigger();
        test::settle_modal_waiters();
        EXPECT_FALSE(view_open_with_window) << item;
        EXPECT_FALSE(view_->isVisible()) << item;
    }
}

// 胆变荐杀 judges with the dan formulas of 定胆杀号's 不定位定胆 panel, also
// when that page was never shown (its panels not built): they are read from
// the scheme file then.
TEST_F(TransformCommands, TheDanSearchReadsTheDanSchemesWithoutTheDanWindow) {
    ASSERT_NE(f_tdsh, nullptr);
    ASSERT_FALSE(f_tdsh->content_built());
    std::fill(hmtd_formulas.begin(), hmtd_formulas.end(), std::string());
    std::vector<std::string> handed;
    test::when_modal([&handed](QWidget* w) {
        auto* d = qobject_cast<Tf_bh*>(w);
        ASSERT_NE(d, nullptr);
        handed = d->dan_formulas();
        d->reject();
    });
    window_->item("n_sjbh")->trigger();
    test::settle_modal_waiters();
    const std::string file = test::file_bytes(program_file("save/tdsh/hmtd0.txt"));
    ASSERT_FALSE(handed.empty());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(handed.front(), file.substr(0, file.find_first_of("\r\n")));
    EXPECT_FALSE(f_tdsh->content_built());
}

}  // namespace
