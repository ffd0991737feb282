// The window crawler finds what a command opens by itself, walks one level
// further from a dialog, answers message boxes No, cancels, and leaves
// nothing open and nothing written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>
#include <string>
#include <vector>

#include "app/ui/data_commands.h"
#include "app/ui/tf_main.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

class WindowWalk : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(install_data_commands);
    }
    // Every place walked, as kind and path.
    std::vector<std::pair<test::walk_stop::kind, QString>> walk(const test::walk_options& options) {
        std::vector<std::pair<test::walk_stop::kind, QString>> seen;
        result_ = test::walk_windows(*window_, [&](const test::walk_stop& s) {
            EXPECT_TRUE(s.window->isVisible()) << s.place().toStdString();
            seen.emplace_back(s.what, s.place());
        }, options);
        return seen;
    }
    static bool has(const std::vector<std::pair<test::walk_stop::kind, QString>>& seen, test::walk_stop::kind k,
                    const QString& place) {
        for (const auto& [kind, p] : seen)
            if (kind == k && p == place) return true;
        return false;
    }
    void expect_nothing_left_open() const {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != window_.get()) ADD_FAILURE() << "left open: " << test::widget_path(w).toStdString();
    }
    test::walk_result result_;
};

}  // namespace

// A menu command added to the window, with a dialog of its own: the walk finds
// it without being told, clicks its button one level down, answers the
// question No, leaves its 确定 alone and cancels the dialog.
TEST_F(WindowWalk, FindsANewDialogAndAnswersWhatItAsks) {
    QAction* probe = window_->N7->addAction("试验");
    probe->setObjectName("t_probe");
    int exec_result = -1;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    bool accepted_by_button = false;
    QObject::connect(probe, &QAction::triggered, window_.get(), [&] {
        QDialog d(window_.get());
        d.setWindowTitle("试验对话框");
        auto* layout = new QVBoxLayout(&d);
        auto* ask = new QPushButton("询问", &d);
        ask->setObjectName("b_ask");
        auto* ok = new QPushButton("确定", &d);
        auto* off = new QPushButton("停用", &d);
        off->setEnabled(false);
        for (QWidget* b : {static_cast<QWidget*>(ask), static_cast<QWidget*>(ok), static_cast<QWidget*>(off)})
            layout->addWidget(b);
        QObject::connect(ask, &QPushButton::clicked, &d, [&] {
            answer = QMessageBox::question(&d, "试验询问", "删除吗？", QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::Yes);
        });
        QObject::connect(ok, &QPushButton::clicked, &d, [&] {
            accepted_by_button = true;
            d.accept();
        });
        QObject::connect(off, &QPushButton::clicked, &d, [&] { ADD_FAILURE() << "a disabled button was clicked"; });
        exec_result = d.exec();
    });
    test::walk_options options;
    options.menu_items = {"t_probe"};
    const auto seen = walk(options);

    const QString dialog = "工具 > 试验(t_probe) > [试验对话框]";
    EXPECT_TRUE(has(seen, test::walk_stop::kind::dialog, dialog));
    EXPECT_TRUE(has(seen, test::walk_stop::kind::message_box, dialog + " > 询问(b_ask) > [试验询问]"));
    EXPECT_EQ(seen.size(), 2U);
    // the default button is Yes: the walk picked No itself
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_FALSE(accepted_by_button);
    EXPECT_EQ(exec_result, QDialog::Rejected);
    EXPECT_EQ(result_.windows, 2);
    expect_nothing_left_open();
}

// A command that does not end within the deadline, and a dialog that refuses
// to be cancelled: each fails with the path of its command, and the walk goes on.
struct stubborn_dialog final : QDialog {
    using QDialog::QDialog;
    void reject() override {}
};

TEST_F(WindowWalk, ACommandThatDoesNotEndOrADialogThatStaysFailsWithItsPath) {
    QAction* slow = window_->N7->addAction("不停");
    slow->setObjectName("t_slow");
    QObject::connect(slow, &QAction::triggered, window_.get(), [] {
        QEventLoop loop;
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        loop.exec();
    });
    QAction* stays = window_->N7->addAction("不关");
    stays->setObjectName("t_stays");
    QObject::connect(stays, &QAction::triggered, window_.get(), [this] {
        stubborn_dialog d(window_.get());
        d.setWindowTitle("关不掉");
        d.exec();
    });
    test::walk_options options;
    options.menu_items = {"t_slow", "t_stays"};
    options.click_deadline_ms = 500;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        walk(options);
    }
    std::string all;
    for (int i = 0; i < failures.size(); ++i) all += failures.GetTestPartResult(i).message() + std::string("\n");
    EXPECT_NE(all.find("工具 > 不停(t_slow): the command did not end within 500 ms"), std::string::npos) << all;
    EXPECT_NE(all.find("工具 > 不关(t_stays): [关不掉] does not close"), std::string::npos) << all;
    expect_nothing_left_open();
}

// A module page whose inner page tells something in a message box when it is
// turned to (as a kill-number panel with no formulas does on 双色球): the walk
// answers the box, shows it as a place of the page turn, and goes on.
TEST_F(WindowWalk, AMessageBoxOpenedByTurningToAPageIsAnswered) {
    QAction* opens = window_->N7->addAction("试验页");
    opens->setObjectName("t_sheet");
    QTabWidget* pages = nullptr;
    int told = 0;
    bool left_open = false;
    QObject::connect(opens, &QAction::triggered, window_.get(), [&] {
        auto* sheet = new QWidget;
        auto* layout = new QVBoxLayout(sheet);
        pages = new QTabWidget(sheet);
        pages->addTab(new QWidget, "第一页");
        pages->addTab(new QWidget, "第二页");
        layout->addWidget(pages);
        QObject::connect(pages, &QTabWidget::currentChanged, sheet, [&, sheet](int index) {
            if (index != 1) return;
            // a box nobody answers would hold the walk for good: it is closed here after a while
            QMessageBox box(QMessageBox::Information, "翻页提示", "这一页还没有内容。", QMessageBox::Ok, sheet);
            QTimer::singleShot(3000, &box, [&] {
                left_open = true;
                box.reject();
            });
            box.exec();
            ++told;
        });
        window_->pagecontrol1->addTab(sheet, "试验页");
        window_->pagecontrol1->setCurrentWidget(sheet);
    });
    test::walk_options options;
    options.menu_items = {"t_sheet"};
    const auto seen = walk(options);

    EXPECT_EQ(told, 1);
    EXPECT_FALSE(left_open) << "the walk left the page turn's message box open";
    EXPECT_TRUE(has(seen, test::walk_stop::kind::message_box, "工具 > 试验页(t_sheet) > [turning to a page] > [翻页提示]"));
    // both pages were visited, the second after its box was answered
    EXPECT_TRUE(has(seen, test::walk_stop::kind::module_page, "工具 > 试验页(t_sheet) | 第二页"));
    expect_nothing_left_open();
}

// The data-update dialog of the shipped program: the walk reaches its export's
// file dialog one level down, cancels everything and writes no file.
TEST_F(WindowWalk, WalksTheDataUpdateDialogAndWritesNothing) {
    const auto files = test::files_below(home_);
    test::walk_options options;
    options.menu_items = {"n_gxsjq"};
    const auto seen = walk(options);
    bool dialog = false, file_dialog = false;
    for (const auto& [kind, place] : seen) {
        if (kind == test::walk_stop::kind::dialog && place.startsWith("数据维护 > 数据更新(n_gxsjq) > [")) dialog = true;
        if (kind == test::walk_stop::kind::file_dialog && place.contains("> 导出(b_dc) > [")) file_dialog = true;
    }
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(file_dialog);
    EXPECT_EQ(test::files_below(home_), files);
    expect_nothing_left_open();
}

// A visit runs a command of its own from its place: what that command opens
// is visited and closed, and its time is not charged to the command that
// opened the place. A command the options skip is not run.
TEST_F(WindowWalk, AVisitRunsItsOwnCommandsAndSkippedCommandsAreNotRun) {
    QAction* opens = window_->N7->addAction("试验");
    opens->setObjectName("t_probe");
    QAction* skipped = window_->N7->addAction("不跑");
    skipped->setObjectName("t_skipped");
    QObject::connect(skipped, &QAction::triggered, window_.get(), [] { ADD_FAILURE() << "a skipped command ran"; });
    QObject::connect(opens, &QAction::triggered, window_.get(), [this] {
        QDialog d(window_.get());
        d.setWindowTitle("试验对话框");
        d.exec();
    });
    test::walk_options options;
    options.menu_items = {"t_probe", "t_skipped"};
    options.also_skipped = {{"t_skipped", "fails when run"}};
    // each slow command stays well inside the deadline on a loaded machine; together they pass it
    options.click_deadline_ms = 1000;
    std::vector<QString> seen;
    result_ = test::walk_windows(*window_, [&](const test::walk_stop& s) {
        seen.push_back(s.place());
        if (s.what != test::walk_stop::kind::dialog) return;
        EXPECT_EQ(s.root, "t_probe");
        // three commands of 500 ms each, and a question: more than the opening command may take
        for (int k = 0; k < 3; ++k)
            s.run("慢", [] {
                QEventLoop loop;
                QTimer::singleShot(500, &loop, &QEventLoop::quit);
                loop.exec();
            });
        s.run("询问", [&] {
            const auto answer = QMessageBox::question(s.window, "试验询问", "删除吗？");
            EXPECT_EQ(answer, QMessageBox::No);
        });
    }, options);
    EXPECT_EQ(seen, (std::vector<QString>{"工具 > 试验(t_probe) > [试验对话框]",
                                          "工具 > 试验(t_probe) > [试验对话框] > 询问 > [试验询问]"}));
    EXPECT_EQ(result_.clicks, 5);  // the menu command and the visit's four
    expect_nothing_left_open();
}
