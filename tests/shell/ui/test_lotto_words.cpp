// On 双色球 no window speaks of digits: every window, page and dialog the
// menus and the pages' commands reach shows no digit-game word (百位, 组三,
// ABB ...) and offers no picker of the ten digits 0..9, except the few places
// where the word is right on a lotto too; also with a play way of three
// positions, which are three reds. The other way round, 福彩3D with a play
// way of two positions names no red or blue.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "shipped_main_window.h"
#include "support/ui/window_fit.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

// Words that only mean something for a game of three digits.
const QStringList& digit_words() {
    static const QStringList words = {"百位", "十位", "个位", "单选号码", "组选号码", "尾数", "ABB", "ABA",
                                      "BBA",  "AAA",  "AAB", "组三",     "组六",     "豹子"};
    return words;
}

// A place where a word is right on the game walked: the place's path
// contains place, the widget's path contains widget, and word is what it
// shows there.
struct allowed_word {
    const char* place;
    const char* widget;
    const char* word;
    const char* reason;
};

const std::vector<allowed_word>& allowed_words() {
    static const std::vector<allowed_word> table = {
        {"(取值选择)", "cb_ws", "尾数", "takes the last digit of the indicator's value, which every game's indicators have"},
        {"[辅助输入]", "lb_computor", "尾数", "the formula functions yy, dx, dzx, lwr work on an indicator value's last digit"},
        {"冷温热设置", "", "尾数", "cold, warm and hot of an indicator value's last digit"},
        {"[指标派生]", "f_zbps/", "尾数", "derives an indicator from the last digit of an indicator's value, swing or miss"},
        {"[指标加工]", "cb_style", "尾数", "除10余数 of an indicator's value"},
        {"综合分析(n_fxd)", "cb_zbzs_tz", "尾数", "a feature of the charted indicator's value"},
        {"综合分析(n_fxd)", "rb_ftc_wsd", "尾数", "the chart of the dissected indicator's last digits"},
        {"综合分析(n_fxd)", "pc_redfxd/qt_tabwidget_tabbar", "尾数",
         "尾数遗漏图表 is about the reds' last digits, an analysis a lotto has too"},
        {"综合分析(n_fxd)", "cb_morezhzb", "尾数", "同位尾数 shapes: the last digit of the red in the same place, on purpose"},
        {"综合分析(n_fxd)", "cb_c_twyc_1", "尾数", "同位尾数 shapes: the last digit of the red in the same place, on purpose"},
        {"更多图表(n_moredb)", "/ts_zhxt/", "尾数", "综合形态 reads the reds' last digits, as its note says (14 counts as 4)"},
        // lotto words on a digit game
        {"将选号导入到预测区", "qt_msgbox_label", "红号",
         "选号区红号个数应为n个 is worded so on every game and play way, three digits included"},
        // pickers of 0..9 that pick no number of the game
        {"[走势图编辑器]", "combo_szws", "0..9", "数值指定位数: how many digits a value is written with"},
        {"[隔期处理]", "gb_qwh", "0..9", "期尾号: the last digit of the issue number, which every game's issues have"},
    };
    return table;
}

bool allowed(const QString& place, const QString& line, const QString& word) {
    const QString widget = line.section(": ", 0, 0);
    for (const allowed_word& a : allowed_words())
        if (place.contains(QString::fromUtf8(a.place)) && widget.contains(QString::fromUtf8(a.widget)) &&
            word == QString::fromUtf8(a.word))
            return true;
    return false;
}

bool shown(const QWidget* w, const QWidget* page) {
    if (!w->isVisible() || w->window() != page->window()) return false;
    for (const QWidget* p = w; p != nullptr && p != page; p = p->parentWidget())
        if (qobject_cast<const QMenu*>(p)) return false;
    return true;
}

// The texts an item view shows: its headers and the cells of its first rows.
QStringList view_texts(const QAbstractItemView* v) {
    QStringList out;
    const QAbstractItemModel* m = v->model();
    if (m == nullptr) return out;
    const auto* table = qobject_cast<const QTableView*>(v);
    const auto* tree = qobject_cast<const QTreeView*>(v);
    const int columns = std::min(m->columnCount(), 80);
    const int rows = std::min(m->rowCount(), 300);
    auto column_hidden = [&](int c) {
        return (table != nullptr && table->isColumnHidden(c)) || (tree != nullptr && tree->isColumnHidden(c));
    };
    for (int c = 0; c < columns; ++c)
        if (!column_hidden(c)) out << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < rows; ++r) {
        if (table != nullptr && table->isRowHidden(r)) continue;
        if (table != nullptr && table->verticalHeader()->isVisible())
            out << m->headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
        for (int c = 0; c < columns; ++c)
            if (!column_hidden(c)) out << m->index(r, c).data(Qt::DisplayRole).toString();
    }
    return out;
}

bool the_ten_digits(QStringList captions) {
    for (QString& c : captions) c = c.trimmed();
    if (captions.size() != 10) return false;
    std::set<QString> set(captions.begin(), captions.end());
    for (int d = 0; d <= 9; ++d)
        if (!set.contains(QString::number(d))) return false;
    return true;
}

// Words that only mean something for a lotto's numbers: the reds and the
// blue of 双色球 by their names.
const QStringList& lotto_words() {
    static const QStringList words = {"红号", "蓝号"};
    return words;
}

// What page shows that is one of words, or, with pickers, a picker of the
// ten digits: one line per fault, "widget: word 「text」".
std::vector<std::pair<QString, QString>> word_faults(QWidget* page, const QStringList& words, bool pickers) {
    std::vector<std::pair<QString, QString>> faults;  // (word, line)
    auto check = [&](const QWidget* w, const QString& raw) {
        const QString text = luvaro::test::fit_detail::plain(raw);
        for (const QString& word : words)
            if (text.contains(word))
                faults.emplace_back(word, test::widget_path(w, page) + ": " + word + " 「" + text.simplified().left(60) + "」");
    };
    if (page->isWindow() && page->windowTitle() != QString()) check(page, page->windowTitle());
    std::map<QWidget*, QStringList> button_rows;  // number captions of the buttons under one parent
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!shown(w, page)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) check(w, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            check(w, b->text());
            const QString t = b->text().trimmed();
            bool number = false;
            t.toInt(&number);
            if (number) button_rows[b->parentWidget()] << t;
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) check(w, g->title());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) check(w, t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
            for (const QString& item : items) check(w, item);
            if (pickers && the_ten_digits(items)) faults.emplace_back("0..9", test::widget_path(w, page) + ": offers the digits 0..9");
        }
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v != nullptr && qobject_cast<QHeaderView*>(w) == nullptr) {
            const QStringList texts = view_texts(v);
            for (const QString& text : texts) check(w, text);
            if (pickers && qobject_cast<QListView*>(w) != nullptr && the_ten_digits(texts))
                faults.emplace_back("0..9", test::widget_path(w, page) + ": offers the digits 0..9");
        }
    }
    for (const auto& [parent, captions] : button_rows)
        if (pickers && the_ten_digits(captions))
            faults.emplace_back("0..9", test::widget_path(parent, page) + ": buttons of the digits 0..9");
    return faults;
}

std::vector<std::pair<QString, QString>> digit_faults(QWidget* page) { return word_faults(page, digit_words(), true); }
std::vector<std::pair<QString, QString>> lotto_faults(QWidget* page) { return word_faults(page, lotto_words(), false); }

// A small window of its own: the finder sees digit words in each kind of
// text and the pickers of 0..9, and nothing in a lotto's own words.
TEST(LottoWordFinder, SeesEachKindOfTextAndTheDigitPickers) {
    QDialog d;
    d.setObjectName("d");
    auto* layout = new QVBoxLayout(&d);
    auto* label = new QLabel("红号一 百位", &d);
    label->setObjectName("label");
    auto* box = new QGroupBox("豹子", &d);
    box->setObjectName("box");
    auto* grid = new QGridLayout(box);
    for (int i = 0; i <= 9; ++i) grid->addWidget(new QCheckBox(QString::number(i), box), 0, i);
    auto* lotto_box = new QGroupBox("红号", &d);
    lotto_box->setObjectName("lotto_box");
    auto* lotto_grid = new QGridLayout(lotto_box);
    // 0..10 is not the ten digits: a count
    for (int i = 0; i <= 10; ++i) lotto_grid->addWidget(new QCheckBox(QString::number(i), lotto_box), 0, i);
    auto* digits = new QComboBox(&d);
    digits->setObjectName("digits");
    for (int i = 9; i >= 0; --i) digits->addItem(QString::number(i));
    auto* reds = new QComboBox(&d);
    reds->setObjectName("reds");
    for (int i = 1; i <= 33; ++i) reds->addItem(QString::asprintf("%02d", i));
    auto* shapes = new QComboBox(&d);
    shapes->setObjectName("shapes");
    shapes->addItems({"奇偶", "组六"});
    auto* tabs = new QTabWidget(&d);
    tabs->setObjectName("tabs");
    tabs->addTab(new QWidget, "十位走势");
    tabs->addTab(new QWidget, "红号走势");
    auto* table = new QTableWidget(2, 2, &d);
    table->setObjectName("table");
    table->setHorizontalHeaderLabels({"期号", "尾数和"});
    table->setItem(1, 1, new QTableWidgetItem("ABB"));
    auto* hidden = new QLabel("个位", &d);
    auto* button = new QPushButton("&AAA", &d);
    button->setObjectName("button");
    for (QWidget* w : std::initializer_list<QWidget*>{label, box, lotto_box, digits, reds, shapes, tabs, table, hidden,
                                                      button})
        layout->addWidget(w);
    hidden->hide();
    d.show();
    QApplication::processEvents();

    std::multiset<std::string> found;
    for (const auto& [word, line] : digit_faults(&d)) found.insert(word.toStdString() + " " + line.section(':', 0, 0).section('/', -1).toStdString());
    const std::multiset<std::string> expected = {
        "百位 label", "豹子 box", "0..9 box", "0..9 digits", "组六 shapes", "十位 tabs", "尾数 table", "ABB table",
        "AAA button",
    };
    // the tab bar is a part of the tab control: its path ends in the bar
    std::multiset<std::string> seen;
    for (const std::string& f : found)
        seen.insert(f.starts_with("十位 ") ? std::string("十位 tabs") : f);
    EXPECT_EQ(seen, expected);
}

// The shipped program on 双色球, walked whole.
class LottoWords : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }

    // Every window walked on the game in force; each fault faults_of finds
    // once, with the first place that showed it.
    void expect_no_word_faults(
        const std::function<std::vector<std::pair<QString, QString>>(QWidget*)>& faults_of,
        const std::function<void(const QString&, QWidget*)>& shoot = {}) {
        std::map<QString, QString> faults;
        int dialogs = 0;
        test::walk_windows(*window_, [&](const test::walk_stop& s) {
            if (s.what != test::walk_stop::kind::module_page) ++dialogs;
            const QString place = s.place();
            if (shoot) shoot(place, s.window);
            for (const auto& [word, line] : faults_of(s.page)) {
                if (allowed(place, line, word)) continue;
                const QString key = s.path.section(" > ", 0, 1) + " :: " + line;
                faults.emplace(key, place);
            }
        });
        EXPECT_GT(dialogs, 0);
        for (const auto& [key, place] : faults)
            ADD_FAILURE() << place.toStdString() << "\n    " << key.section(" :: ", 1).toStdString();
    }
};

TEST_F(LottoWords, NoWindowOnALottoSpeaksOfDigits) {
    choose_game(2);
    expect_no_word_faults(digit_faults, [](const QString& place, QWidget* window) {
        // pictures of the places that were repaired, with LUVARO_SCREENSHOT_DIR set
        if (place == "功能组件 > rizu(n_zh)") test::save_png(window, "lotto_rizu.png");
        if (place.endsWith("> [指标收集]")) test::save_png(window, "lotto_zbcollect.png");
    });
}

// A play way of three positions on 双色球 is three reds, not three digits.
TEST_F(LottoWords, NoWindowOnALottoSpeaksOfDigitsWithAPlayWayOfThree) {
    choose_game(2);
    ASSERT_NO_FATAL_FAILURE(choose_play_way("前三", "123"));
    expect_no_word_faults(digit_faults, [](const QString& place, QWidget* window) {
        if (place == "功能组件 > rizu(n_zh)") test::save_png(window, "lotto_rizu_three_positions.png");
    });
}

// A play way of two positions on 福彩3D is two digits, not two reds.
TEST_F(LottoWords, NoWindowOnADigitGameSpeaksOfRedsWithAPlayWayOfTwo) {
    ASSERT_NO_FATAL_FAILURE(choose_play_way("前二", "12"));
    expect_no_word_faults(lotto_faults, [](const QString& place, QWidget* window) {
        if (place == "功能组件 > rizu(n_zh)") test::save_png(window, "digits_rizu_two_positions.png");
    });
}

}  // namespace
