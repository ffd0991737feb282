// The check the window tests use to find cut controls: it sees each kind of
// cut it is meant to see, and nothing in a laid-out window at its own size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

#include "platform/ui/scroll_bars.h"
#include "support/ui/window_fit.h"

namespace luvaro {
namespace {

bool names(const QStringList& faults, const QString& what) {
    for (const QString& f : faults)
        if (f.contains(what)) return true;
    return false;
}

// A row of a caption, a number box with an issue, an editable combo with one,
// a button and a titled box, laid out.
struct sample_window {
    QWidget top;
    QLabel* caption;
    QLineEdit* number;
    QComboBox* issues;
    QPushButton* button;
    QGroupBox* box;
    sample_window() {
        auto* v = new QVBoxLayout(&top);
        auto* row = new QHBoxLayout;
        v->addLayout(row);
        caption = new QLabel("可用杀号公式个数", &top);
        caption->setObjectName("caption");
        row->addWidget(caption);
        number = new QLineEdit("2026046", &top);
        number->setObjectName("number");
        number->setMinimumWidth(number->fontMetrics().horizontalAdvance("2026046") + 16);
        row->addWidget(number);
        issues = new QComboBox(&top);
        issues->setObjectName("issues");
        issues->setEditable(true);
        issues->addItems({"2026045", "2026046"});
        row->addWidget(issues);
        button = new QPushButton("单个公式搜索", &top);
        button->setObjectName("button");
        row->addWidget(button);
        box = new QGroupBox("过滤操作", &top);
        box->setObjectName("box");
        auto* inner = new QHBoxLayout(box);
        inner->addWidget(new QLabel("保留", box));
        v->addWidget(box);
    }
};

TEST(WindowFitCheck, ALaidOutWindowAtItsOwnSizeHasNoFault) {
    sample_window w;
    w.top.resize(w.top.sizeHint());
    w.top.show();
    QApplication::processEvents();
    EXPECT_EQ(test::fit_faults(&w.top).join('\n').toStdString(), "");
}

TEST(WindowFitCheck, SeesEachKindOfCut) {
    struct cut_case {
        const char* name;
        std::function<void(sample_window&)> cut;
        const char* fault;  // part of the fault's text
    };
    const cut_case cases[] = {
        {"caption narrower than its text", [](sample_window& w) { w.caption->setFixedWidth(40); }, "caption: text needs"},
        {"number box narrower than its value", [](sample_window& w) { w.number->setMinimumWidth(0); w.number->setFixedWidth(30); },
         "number: \"2026046\" needs"},
        {"combo narrower than its issue", [](sample_window& w) { w.issues->setFixedWidth(50); }, "issues: \"2026045\" needs"},
        {"button narrower than its caption", [](sample_window& w) { w.button->setFixedWidth(40); }, "button: caption needs"},
        {"box narrower than its title", [](sample_window& w) { w.box->setFixedWidth(30); }, "box: title needs"},
        {"read-only box narrower than its name",
         [](sample_window& w) {
             w.number->setText("红号一 z_num1");
             w.number->setReadOnly(true);
             w.number->setMinimumWidth(0);
             w.number->setFixedWidth(40);
         },
         "number: \"红号一 z_num1\" needs"},
    };
    for (const cut_case& c : cases) {
        sample_window w;
        w.top.resize(w.top.sizeHint());
        c.cut(w);
        w.top.show();
        QApplication::processEvents();
        const QStringList faults = test::fit_faults(&w.top);
        EXPECT_TRUE(names(faults, c.fault)) << c.name << ":\n" << faults.join('\n').toStdString();
    }
}

// A name typed into a box scrolls in it as the player types: only a box that
// cannot be typed into stands for a label that must show whole.
TEST(WindowFitCheck, LetsATypedNameScrollInItsBox) {
    sample_window w;
    w.top.resize(w.top.sizeHint());
    w.number->setText("红号一 z_num1");
    w.number->setMinimumWidth(0);
    w.number->setFixedWidth(40);
    w.top.show();
    QApplication::processEvents();
    const QStringList faults = test::fit_faults(&w.top);
    EXPECT_FALSE(names(faults, "number:")) << faults.join('\n').toStdString();
}

TEST(WindowFitCheck, SeesAControlPastItsHolderOrOverAnotherButNotOneItsAreaScrollsTo) {
    QWidget top;
    top.resize(300, 200);
    auto* past = new QPushButton("确定", &top);
    past->setObjectName("past");
    past->setGeometry(250, 10, 80, 25);  // 30 px beyond the right edge
    auto* under = new QLabel("期统计", &top);
    under->setObjectName("under");
    under->setGeometry(10, 60, 60, 20);
    auto* over = new QPushButton("开始", &top);
    over->setObjectName("over");
    over->setGeometry(40, 55, 80, 25);
    auto* area = new QScrollArea(&top);
    area->setObjectName("area");
    area->setGeometry(10, 100, 120, 90);
    auto* content = new QWidget;
    content->setObjectName("content");
    content->setMinimumSize(400, 300);
    auto* far = new QPushButton("远处", content);
    far->setObjectName("far");
    far->setGeometry(300, 250, 80, 25);
    area->setWidget(content);
    top.show();
    QApplication::processEvents();
    const QStringList faults = test::fit_faults(&top);
    EXPECT_TRUE(names(faults, "QWidget/past: cut by QWidget")) << faults.join('\n').toStdString();
    EXPECT_TRUE(names(faults, "under and over(QPushButton): on one spot")) << faults.join('\n').toStdString();
    EXPECT_FALSE(names(faults, "far")) << faults.join('\n').toStdString();
    // the same content where the area may not scroll sideways is cut
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(names(test::fit_faults(&top), "content/far: cut by")) << test::fit_faults(&top).join('\n').toStdString();
}

// A command below the visible part of a page is in reach only by a bar that
// shows and can be dragged; one that lies in view needs none.
TEST(WindowFitCheck, SeesACommandBelowThePageWithNoBarToBringItIn) {
    QWidget top;
    top.resize(300, 200);
    auto* area = new QScrollArea(&top);
    area->setGeometry(0, 0, 300, 200);
    auto* content = new QWidget;
    content->setObjectName("page");
    content->setMinimumSize(280, 500);
    auto* near = new QPushButton("保存条件", content);
    near->setObjectName("near");
    near->setGeometry(10, 10, 80, 25);
    auto* below = new QPushButton("过滤操作", content);
    below->setObjectName("below");
    below->setGeometry(10, 400, 80, 25);
    area->setWidget(content);
    top.show();
    QApplication::processEvents();
    EXPECT_FALSE(names(test::fit_faults(&top), "below")) << test::fit_faults(&top).join('\n').toStdString();
    area->verticalScrollBar()->setEnabled(false);
    const QStringList faults = test::fit_faults(&top);
    EXPECT_TRUE(names(faults, "page/below: lies at (10,400) outside the visible")) << faults.join('\n').toStdString();
    EXPECT_FALSE(names(faults, "near")) << faults.join('\n').toStdString();
}

// A command inside a scroll area of the page, beyond the page's right edge,
// is in reach when that inner area's own bar brings it in: the page itself
// need not scroll that way. Without a working inner bar it is named.
TEST(WindowFitCheck, SeesACommandAnInnerAreaBringsInAsInReach) {
    QWidget top;
    top.resize(300, 200);
    auto* area = new QScrollArea(&top);
    area->setGeometry(0, 0, 300, 200);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName("page");
    content->setMinimumSize(200, 150);
    auto* inner = new QScrollArea(content);
    inner->setObjectName("inner");
    inner->setGeometry(100, 0, 180, 150);
    auto* wide = new QWidget;
    wide->setObjectName("wide");
    wide->setMinimumSize(600, 100);
    auto* far = new QPushButton("分区及范围", wide);
    far->setObjectName("far");
    far->setGeometry(500, 10, 90, 25);
    inner->setWidget(wide);
    area->setWidget(content);
    top.show();
    QApplication::processEvents();
    ASSERT_FALSE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(inner->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(names(test::fit_faults(&top), "far")) << test::fit_faults(&top).join('\n').toStdString();
    inner->horizontalScrollBar()->setEnabled(false);
    const QStringList faults = test::fit_faults(&top);
    EXPECT_TRUE(names(faults, "wide/far: lies at (500,10) outside the visible")) << faults.join('\n').toStdString();
}

// A page's own scroll bar that can be dragged has something to scroll; the
// page bar gives itself up while its range is empty, with signals blocked too.
TEST(WindowFitCheck, SeesAnOwnScrollBarWithNothingToScroll) {
    QWidget top;
    top.resize(300, 60);
    auto* plain = new QScrollBar(Qt::Horizontal, &top);
    plain->setObjectName("plain");
    plain->setGeometry(0, 0, 300, 16);
    plain->setRange(1, 1);
    auto* page = new page_scroll_bar(Qt::Horizontal, &top);
    page->setObjectName("page");
    page->setGeometry(0, 30, 300, 16);
    {
        const QSignalBlocker quiet(page);
        page->setRange(1, 1);
    }
    top.show();
    QApplication::processEvents();
    QStringList faults = test::fit_faults(&top);
    EXPECT_TRUE(names(faults, "QWidget/plain: shows a scroll bar with nothing to scroll")) << faults.join('\n').toStdString();
    EXPECT_FALSE(names(faults, "QWidget/page")) << faults.join('\n').toStdString();
    EXPECT_FALSE(page->isEnabled());
    {
        const QSignalBlocker quiet(page);
        page->setRange(1, 50);
    }
    EXPECT_TRUE(page->isEnabled());
    page->setEnabled(false);  // the page's own reason, kept
    page->setRange(1, 1);
    page->setRange(1, 80);
    EXPECT_FALSE(page->isEnabled());
}

// A header caption wider than its section, and one under the view's edge
// with no sideways bar to bring it in, are cut texts; the figures count them.
TEST(WindowFitCheck, SeesAHeaderCaptionCutOrUnderTheViewsEdge) {
    QWidget top;
    top.resize(300, 200);
    auto* view = new QTableView(&top);
    view->setObjectName("list");
    view->setGeometry(10, 10, 200, 150);
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({"红1", "这是一个很长的标题", "红6"});
    view->setModel(&model);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->resizeSection(0, 60);
    view->horizontalHeader()->resizeSection(1, 40);   // narrower than its caption
    view->horizontalHeader()->resizeSection(2, 300);  // its caption past the view's right edge
    top.show();
    QApplication::processEvents();
    test::text_counts() = {};
    const QStringList faults = test::hidden_text_faults(&top);
    EXPECT_TRUE(names(faults, "list: header \"这是一个很长的标题\" needs")) << faults.join('\n').toStdString();
    EXPECT_TRUE(names(faults, "list: header \"红6\" ends at")) << faults.join('\n').toStdString();
    EXPECT_FALSE(names(faults, "header \"红1\"")) << faults.join('\n').toStdString();
    EXPECT_GE(test::text_counts().measured, 3);
    EXPECT_EQ(test::text_counts().cut, 2);
    // with a sideways bar the last section is in reach
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->horizontalHeader()->resizeSection(1, 200);
    QApplication::processEvents();
    EXPECT_FALSE(names(test::hidden_text_faults(&top), "header \"红6\"")) << test::hidden_text_faults(&top).join('\n').toStdString();
}

// A text of its own wider than the page's view: its vertical bar is reached
// only by scrolling the page sideways. A page shown scrolled is seen too.
TEST(WindowFitCheck, SeesAnOwnBarOutsideTheWindowAndAPageNotAtItsTopLeft) {
    QWidget top;
    top.resize(300, 200);
    auto* area = new QScrollArea(&top);
    area->setObjectName("area");
    area->setGeometry(0, 0, 300, 200);
    auto* content = new QWidget;
    content->setObjectName("content");
    content->resize(700, 180);
    auto* report = new QTextEdit(content);
    report->setObjectName("report");
    report->setGeometry(0, 0, 690, 150);
    report->setPlainText(QString("一行\n").repeated(40));
    report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setWidget(content);
    top.show();
    QApplication::processEvents();
    QStringList faults = test::hidden_text_faults(&top);
    EXPECT_TRUE(names(faults, "report: its own vertical scroll bar lies outside the visible window"))
        << faults.join('\n').toStdString();
    EXPECT_FALSE(names(faults, "not its top left")) << faults.join('\n').toStdString();
    area->horizontalScrollBar()->setValue(40);
    QApplication::processEvents();
    faults = test::hidden_text_faults(&top);
    EXPECT_TRUE(names(faults, "area: shows its page scrolled to (40,0), not its top left")) << faults.join('\n').toStdString();
    // narrowed to the view, the bar is in it
    area->horizontalScrollBar()->setValue(0);
    report->setGeometry(0, 0, 250, 150);
    QApplication::processEvents();
    EXPECT_FALSE(names(test::hidden_text_faults(&top), "report:")) << test::hidden_text_faults(&top).join('\n').toStdString();
}

}  // namespace
}  // namespace luvaro
