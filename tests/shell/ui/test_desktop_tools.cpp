// The tools of the main window that hand work to the desktop: 计算器, 记事本
// and 帮助主题, where the desktop has a program for them and where it has none.
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QThread>
#include <QTextBrowser>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/desktop_open.h"
#include "shell/ui/desktop_tools.h"
#include "shell/ui/tf_help.h"
#include <QScreen>
#include <QWindow>
#include "support/test_support.h"

using namespace luvaro;

namespace {

class DesktopTools : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        kept_opener_ = desktop_url_opener;
        desktop_url_opener = [this](const QUrl& url) {
            asked_.push_back(url);
            return browser_found_;
        };
        if (const char* p = std::getenv("PATH")) kept_path_ = p;
    }
    void TearDown() override {
        desktop_url_opener = kept_opener_;
        ::setenv("PATH", kept_path_.c_str(), 1);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tf_help*>(w) != nullptr) delete w;
        program_folder_test::TearDown();
    }
    // A PATH that holds no program at all.
    void no_programs() {
        std::filesystem::create_directories(path("empty_bin"));
        ::setenv("PATH", path("empty_bin").c_str(), 1);
    }
    void install_help() {
        std::filesystem::copy(std::string(LUVARO_SOURCE_DIR) + "/data/program/help", path("help"),
                              std::filesystem::copy_options::recursive);
    }
    static Tf_help* help_window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<Tf_help*>(w); h != nullptr && h->isVisible()) return h;
        return nullptr;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }

    std::function<bool(const QUrl&)> kept_opener_;
    std::string kept_path_;
    std::vector<QUrl> asked_;
    bool browser_found_ = false;
};

}  // namespace

TEST_F(DesktopTools, WithoutACalculatorOrEditorTheUserIsTold) {
    no_programs();
    EXPECT_FALSE(open_calculator());
    EXPECT_FALSE(open_text_editor());
    EXPECT_EQ(messages(), (std::vector<std::string>{calculator_missing_text, editor_missing_text}));
    EXPECT_NE(std::string(calculator_missing_text).find("没有找到计算器程序"), std::string::npos);
    EXPECT_NE(std::string(editor_missing_text).find("没有找到文本编辑器程序"), std::string::npos);
}

TEST_F(DesktopTools, TheFirstCalculatorOnThePathIsStarted) {
    no_programs();
    // A stand-in calculator that leaves a mark when it runs.
    const std::string mark = path("ran");
    write_bytes("empty_bin/galculator", "#!/bin/sh\n: > '" + mark + "'\n");
    std::filesystem::permissions(path("empty_bin/galculator"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(open_calculator());
    EXPECT_TRUE(messages().empty());
    for (int i = 0; i < 1000 && !std::filesystem::exists(mark); ++i) QThread::msleep(10);
    EXPECT_TRUE(std::filesystem::exists(mark));
}

TEST_F(DesktopTools, HelpOpensItsContentsInTheDesktopBrowser) {
    install_help();
    browser_found_ = true;
    open_help();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(std::filesystem::path(asked_[0].toLocalFile().toStdString()),
              std::filesystem::path(path("help/index.html")).lexically_normal());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(help_window(), nullptr);
}

TEST_F(DesktopTools, WithoutABrowserHelpShowsInTheProgramsOwnWindow) {
    install_help();
    open_help();
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(messages().empty());
    Tf_help* help = help_window();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->browser->documentTitle().toStdString(), "Luvaro 帮助");
    EXPECT_NE(help->browser->toPlainText().indexOf("综合分析"), -1);
    // A second call reuses the window.
    open_help();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) windows += qobject_cast<Tf_help*>(w) != nullptr ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

// The help window opens beside the program, smaller than the screen, as a
// tool window the program owns: the window manager keeps it above the
// program, so a click in the program leaves it in sight, and it is no
// dialog: the program still takes the click.
TEST_F(DesktopTools, TheHelpWindowOpensBesideTheProgramAndStaysAboveIt) {
    install_help();
    QWidget program;
    program.setObjectName("f_main");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    program.setGeometry(area.adjusted(0, 0, -area.width() / 3, 0));
    program.show();
    QApplication::processEvents();
    open_help();
    QApplication::processEvents();
    Tf_help* help = help_window();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(area.contains(help->frameGeometry()));
    EXPECT_LE(help->frameGeometry().width(), std::max(area.width() / 2, 360));
    EXPECT_LT(help->frameGeometry().height(), area.height() + 1);
    // beside, not over, where the screen leaves room at the program's right
    EXPECT_GE(help->frameGeometry().left(), program.frameGeometry().right() - help->frameGeometry().width() / 2);
    // a click in the program: the program takes it, the help stays shown
    // and owned, which is what keeps a window manager from putting it below
    int clicks = 0;
    struct counter : QObject {
        int* n;
        explicit counter(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++*n;
            return false;
        }
    } count(&clicks);
    program.installEventFilter(&count);
    QTest::mouseClick(&program, Qt::LeftButton, {}, QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isMinimized());
    EXPECT_EQ(help->windowType(), Qt::Tool);
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), program.windowHandle());
    EXPECT_EQ(help->parentWidget(), &program);
}

// The help window shows a page's Chinese lines as one text: no blank where
// the page's source breaks a line between two Chinese sentences, or between
// a sentence and a bold command; Latin words keep theirs.
TEST_F(DesktopTools, TheHelpWindowPutsNoBlankBetweenChineseLines) {
    std::filesystem::create_directories(path("help"));
    write_bytes("help/page.html", "<html><body><p>第一句。\n    第二句写<b>设置</b>\n命令。\nLuvaro help\nwindow</p></body></html>");
    Tf_help help;
    help.show_page(QString::fromStdString(path("help/page.html")));
    EXPECT_EQ(help.browser->toPlainText().toStdString(), "第一句。第二句写设置命令。Luvaro help window");
}

TEST_F(DesktopTools, WithoutTheHelpFilesTheUserIsTold) {
    open_help();
    EXPECT_EQ(messages(), std::vector<std::string>{"帮助文件丢失"});
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(help_window(), nullptr);
}

// Every page the contents page names is shipped, and no page links to one
// that is not.
TEST(HelpPages, EveryModulePageIsThereAndEveryLinkLeadsToAPage) {
    const std::filesystem::path folder = std::filesystem::path(LUVARO_SOURCE_DIR) / "data/program/help";
    for (const char* page : {"index.html", "zhfx.html", "tjq.html", "tdsh.html", "predict.html", "zhgl.html",
                             "zbpx.html", "rizu.html", "moredb.html", "set.html", "files.html", "formula.html"})
        EXPECT_TRUE(std::filesystem::exists(folder / page)) << page;
    int links = 0;
    EXPECT_TRUE(std::filesystem::exists(folder / "help.css"));  // the pages' shared style sheet
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".html") continue;
        QTextDocument doc;
        QFile file(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        doc.setHtml(QString::fromUtf8(file.readAll()));
        EXPECT_FALSE(doc.metaInformation(QTextDocument::DocumentTitle).isEmpty()) << entry.path();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                if (href.isEmpty()) continue;
                ++links;
                // A link to a place of a page names the page before its "#".
                const QString page = href.section('#', 0, 0);
                EXPECT_TRUE(page.isEmpty() || std::filesystem::exists(folder / page.toStdString()))
                    << entry.path() << " -> " << href.toStdString();
            }
    }
    EXPECT_GT(links, 20);
}
