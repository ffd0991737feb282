// The shipped help describes the program as the main menu offers it: every
// module window the menu opens has its page, reached from the contents page,
// no page speaks of a window as unfinished, no link leads nowhere, no page puts
// a file of the program in another folder than the program's, and no page
// offers a tab that the program never shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "data/data_globals.h"
#include "data/ui/tf_cpstyle.h"
#include "platform/file_io.h"
#include "shell/page_road.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

struct help_link {
    QString text;    // what the reader clicks
    QString target;  // the page's file name, empty for the same page
    QString anchor;  // the part after "#"
};

struct help_page {
    QString html;
    QString title;
    QString text;  // what the reader sees
    std::vector<help_link> links;
};

// The links of a page in reading order; a link whose text the layout split
// into several fragments is one link.
std::vector<help_link> links_of(const QTextDocument& doc) {
    std::vector<help_link> links;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString last;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && href == last) {
                links.back().text += it.fragment().text();
                continue;
            }
            last = href;
            if (href.isEmpty()) continue;
            const qsizetype hash = href.indexOf('#');
            links.push_back({it.fragment().text(), hash < 0 ? href : href.left(hash), hash < 0 ? QString() : href.mid(hash + 1)});
        }
    }
    return links;
}

help_page page_of(const QString& html) {
    help_page page;
    page.html = html;
    QTextDocument doc;
    doc.setHtml(html);
    page.title = doc.metaInformation(QTextDocument::DocumentTitle);
    page.text = doc.toPlainText();
    page.links = links_of(doc);
    return page;
}

// Every page of a help folder by file name.
std::map<QString, help_page> read_help(const std::filesystem::path& folder) {
    std::map<QString, help_page> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".html") continue;
        pages[QString::fromStdString(entry.path().filename().string())] =
            page_of(QString::fromUtf8(read_file(entry.path().string(), 1u << 20)));
    }
    return pages;
}

// Where the program keeps its files: the folder below the program folder ("" is
// the program folder itself) and the start of the file's name. An empty start
// means that the folder holds files of that kind under any name.
struct file_place {
    const char* folder;
    const char* stem;
};
const file_place program_files[] = {
    {"database", "basedata"},      {"database", "cps.typ"},         {"database", "procinfo.ini"},
    {"database", "syszbcollect_p"}, {"database", "funcpart.fp"},    {"database", "tyzsd"},
    {"database", "notice.ini"},    {"database", "drawsync.ini"},    {"database", "showcond.txt"},
    {"database", "condlcgs.txt"},  {"database", "temp.rec"},        {"database", "libdrawsync.so"},
    {"save", "datainfo.ini"},      {"save", "control.ini"},         {"save", "predict_xml_file_"},
    {"save", "zhgl_xml_file.xml"}, {"save", "vergrid_p"},           {"save", "zhgl_ssjh_gs_library.txt"},
    {"save", "alarm_set_p"},       {"save", "alarm_calc.xml"},      {"save", "dztj"},
    {"save", "fstj"},              {"save", "cgset.zh"},            {"save", "lwrset.lwr"},
    {"save", "usinggs.mug"},       {"save", "tyzsdstyle.txt"},      {"save", "zbzhfx.txt"},
    {"save", "zbzhxt.txt"},        {"save", "wz_fq.txt"},           {"save", "hnssort.txt"},
    {"save", "selfzbcollect.zbc"}, {"save", "inthns"},              {"save", "cpplaywayset.cps"},
    {"save/tdsh", ""},             {"skins", ""},                   {"pic", ""},
    {"sound", ""},                 {"help", ""},                    {"", "exitset.zh"},
    {"", "hfset"},                 {"", "luvaro.lock"},             {"", "temppadnote.hls"},
    {"", "智能荐杀结果"},          {"", "胆变荐杀结果"},            {"", "特殊条件搜索历史验证结果"},
};

// The texts of a page's <code> elements that name a file below a folder of the
// program ("save/exitset.zh"), with the entities decoded.
std::vector<QString> file_paths_of(const QString& html) {
    static const QRegularExpression code("<code>(.*?)</code>", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression path("^(database|save|skins|pic|sound|help)(/[^/\\s]+)*/[^/\\s]+$");
    std::vector<QString> out;
    for (auto it = code.globalMatch(html); it.hasNext();) {
        QString text = it.next().captured(1);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        if (path.match(text).hasMatch()) out.push_back(text);
    }
    return out;
}

// What is wrong with the folder a page gives a file, or nothing.
std::optional<QString> misplaced(const QString& path, std::span<const file_place> places) {
    const qsizetype cut = path.lastIndexOf('/');
    const QString folder = path.left(cut), name = path.mid(cut + 1);
    QString elsewhere;
    for (const file_place& p : places) {
        const QString stem = QString::fromUtf8(p.stem);
        const bool kind = stem.isEmpty() ? folder == QString::fromUtf8(p.folder) : name.startsWith(stem);
        if (!kind) continue;
        if (folder == QString::fromUtf8(p.folder)) return std::nullopt;
        if (!stem.isEmpty()) elsewhere = QString::fromUtf8(p.folder);
    }
    if (elsewhere.isNull()) return "names " + path + ", a file the program does not keep there";
    return "names " + path + ", but the program keeps " + name + " in " +
           (elsewhere.isEmpty() ? QString("the program folder") : elsewhere + "/");
}

// The sentences of a page: each paragraph, list item, table row or heading,
// cut at "。", its tags taken away.
std::vector<QString> sentences_of(const QString& html) {
    static const QRegularExpression block("<(?:p|li|tr|h[1-6]|pre|ul|ol|table)\\b[^>]*>");
    static const QRegularExpression tag("<[^>]*>");
    std::vector<QString> out;
    for (QString part : html.split(block)) {
        part.remove(tag);
        part.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        for (const QString& s : part.split(QString::fromUtf8("。")))
            if (!s.trimmed().isEmpty()) out.push_back(s);
    }
    return out;
}

// Words with which a sentence says that a tab is not shown.
const char* const not_shown_words[] = {"不显示", "隐藏", "不出现"};

// Words that tell the reader a window is not there yet.
const char* const unfinished_words[] = {"未完成", "暂时不能使用", "还没有完成", "尚未实现", "以后的版本"};

// What the program shows, against which the help is read.
struct program_facts {
    std::vector<QString> modules;      // the captions of the main menu's module windows
    std::set<QString> hidden_tabs;     // captions of tabs that no window ever shows
    std::span<const file_place> files = program_files;
};

// What is wrong with a help folder, one line a fault; empty when nothing is.
std::vector<std::string> help_faults(const std::map<QString, help_page>& pages, const program_facts& facts) {
    const std::vector<QString>& modules = facts.modules;
    std::vector<std::string> faults;
    auto fault = [&faults](const QString& s) { faults.push_back(s.toStdString()); };
    const auto index = pages.find("index.html");
    if (index == pages.end()) {
        fault("no index.html");
        return faults;
    }
    for (const auto& [name, page] : pages) {
        if (page.title.isEmpty()) fault(name + " has no title");
        for (const char* w : unfinished_words)
            if (page.text.contains(QString::fromUtf8(w))) fault(name + " says " + QString::fromUtf8(w));
        for (const help_link& l : page.links) {
            if (l.target.startsWith("http://") || l.target.startsWith("https://")) continue;
            const QString file = l.target.isEmpty() ? name : l.target;
            const auto to = pages.find(file);
            if (to == pages.end()) {
                fault(name + " links to " + l.target + ", which is not there");
                continue;
            }
            const QRegularExpression mark("(id|name)\\s*=\\s*\"" + QRegularExpression::escape(l.anchor) + "\"");
            if (!l.anchor.isEmpty() && !to->second.html.contains(mark))
                fault(name + " links to " + file + "#" + l.anchor + ", which has no such place");
        }
        for (const QString& path : file_paths_of(page.html))
            if (const std::optional<QString> wrong = misplaced(path, facts.files)) fault(name + " " + *wrong);
        for (const QString& sentence : sentences_of(page.html)) {
            const bool says_hidden = std::any_of(std::begin(not_shown_words), std::end(not_shown_words),
                                                 [&](const char* w) { return sentence.contains(QString::fromUtf8(w)); });
            if (says_hidden) continue;
            for (const QString& tab : facts.hidden_tabs)
                if (sentence.contains(tab)) fault(name + " names the tab " + tab + ", which the program does not show");
        }
    }
    for (const QString& caption : modules) {
        bool found = false;
        for (const help_link& l : index->second.links) {
            if (l.text.trimmed() != caption || l.target.isEmpty()) continue;
            const auto to = pages.find(l.target);
            found = to != pages.end() && to->second.title.contains(caption);
        }
        if (!found) fault("the contents do not lead to a page on " + caption);
    }
    return faults;
}

std::map<QString, help_page> with_page(std::map<QString, help_page> pages, const QString& name, const QString& title,
                                       const QString& body) {
    pages[name] = page_of("<html><head><title>" + title + "</title></head><body>" + body + "</body></html>");
    return pages;
}

// The captions of the module windows the main menu opens: every command of
// 功能组件, and the commands of the other menus that show a module page.
std::vector<QString> menu_module_windows(Tf_main& window) {
    std::vector<QString> out;
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->menu() == nullptr) continue;
        for (QAction* a : menu->menu()->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            if (menu->menu() == window.N1 || page_of_menu_item(a->objectName().toStdString()))
                out.push_back(a->text().trimmed());
        }
    }
    return out;
}

class ShippedHelp : public test::shell_folder_test {
protected:
    std::vector<QString> module_windows() {
        write_program_folder(20);
        auto window = std::make_unique<Tf_main>();
        return menu_module_windows(*window);
    }
};

// The captions of the tabs of every module window on a shipped folder, by
// whether some game shows them: a tab counts as shown when it is shown on one
// of the shipped games.
class ShippedTabs : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }
    void walk_tabs() {
        for (const char* command : {"n_zh", "n_fxd", "n_moredb", "n_tjq", "n_tdsh", "n_predict", "n_zhgl", "n_set", "n_zbpx"}) {
            window_->run_command(command);
            QApplication::processEvents();
        }
        for (QWidget* w : QApplication::allWidgets()) {
            auto* bar = qobject_cast<QTabBar*>(w);
            if (bar == nullptr) continue;
            for (int i = 0; i < bar->count(); ++i) {
                const QString caption = bar->tabText(i).remove('&').trimmed();
                if (caption.isEmpty()) continue;
                (bar->isTabVisible(i) ? shown : hidden).insert(caption);
            }
        }
    }
    void switch_to(int index) {
        choose_game(index);
    }
    // The tabs that no shipped game shows.
    std::set<QString> never_shown() {
        walk_tabs();
        switch_to(2);  // 双色球: the pages of the extra number
        walk_tabs();
        switch_to(0);
        std::set<QString> out;
        for (const QString& t : hidden)
            if (!shown.contains(t)) out.insert(t);
        return out;
    }
    std::set<QString> shown, hidden;
};

}  // namespace

TEST_F(ShippedHelp, TheMenuOpensTheModuleWindowsTheHelpMustDescribe) {
    const std::vector<QString> modules = module_windows();
    // A sample that holds: the menu is read, not copied here.
    for (const char* c : {"rizu", "综合分析", "定胆杀号", "数据变换荐杀", "智能推荐", "极限条件搜索", "设置", "指标管理"})
        EXPECT_NE(std::find(modules.begin(), modules.end(), QString::fromUtf8(c)), modules.end()) << c;
    for (const char* c : {"数据更新", "计算器", "帮助主题"})
        EXPECT_EQ(std::find(modules.begin(), modules.end(), QString::fromUtf8(c)), modules.end()) << c;
}

TEST_F(ShippedTabs, TheShippedHelpDescribesWhatTheProgramShows) {
    const std::set<QString> hidden_tabs = never_shown();
    // A sample that holds: the windows are walked, not copied here.
    for (const char* t : {"扩展图表", "副区定胆", "大底推荐"}) EXPECT_TRUE(hidden_tabs.contains(QString::fromUtf8(t))) << t;
    for (const char* t : {"蓝码杀号", "双区号码", "遗漏图表", "田野走势图"}) EXPECT_TRUE(shown.contains(QString::fromUtf8(t))) << t;
    const auto pages = read_help(std::filesystem::path(LUVARO_SOURCE_DIR) / "data/program/help");
    program_facts facts;
    facts.modules = menu_module_windows(*window_);
    facts.hidden_tabs = hidden_tabs;
    const std::vector<std::string> faults = help_faults(pages, facts);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(LUVARO_SOURCE_DIR) / "data/program/help/help.css"));
}

// The check itself finds each kind of fault in a small help written here.
TEST(HelpFaults, EachKindOfFaultIsFound) {
    program_facts facts;
    facts.modules = {"统计区", "rizu"};
    facts.hidden_tabs = {"扩展图表"};
    std::map<QString, help_page> good;
    good = with_page(good, "index.html", "帮助",
                     "<a href=\"tjq.html\">统计区</a> <a href=\"rizu.html#zh\">rizu</a> <a href=\"#top\">目录</a><p id=\"top\"></p>");
    good = with_page(good, "tjq.html", "统计区",
                     "<a href=\"index.html\">目录</a><p>退出时写入 <code>exitset.zh</code>，常规条件在 <code>save/cgset.zh</code>，"
                     "方案在 <code>save/tdsh/hmsh0.txt</code>。</p><table><tr><td>扩展图表</td><td>附带的彩种都不显示</td></tr></table>");
    good = with_page(good, "rizu.html", "组号（rizu）", "<h2 id=\"zh\">条件集</h2>");
    EXPECT_EQ(help_faults(good, facts), std::vector<std::string>{});

    struct row {
        std::map<QString, help_page> pages;
        std::string fault;
    };
    const row rows[] = {
        {with_page(good, "tjq.html", "统计区", "“统计区”页面的内容尚未完成，暂时不能使用。"), "tjq.html says 未完成"},
        {with_page(good, "index.html", "帮助", "<a href=\"rizu.html#zh\">rizu</a>"), "the contents do not lead to a page on 统计区"},
        {with_page(good, "tjq.html", "统计与分析", ""), "the contents do not lead to a page on 统计区"},
        {with_page(good, "tjq.html", "统计区", "<a href=\"zhgl.html\">追号攻略</a>"), "tjq.html links to zhgl.html, which is not there"},
        {with_page(good, "tjq.html", "统计区", "<a href=\"rizu.html#zx\">x</a>"),
         "tjq.html links to rizu.html#zx, which has no such place"},
        {with_page(good, "rizu.html", "组号（rizu）", "<h2 id=\"zh\">条件集</h2><p>退出时写入 <code>save/exitset.zh</code>。</p>"),
         "rizu.html names save/exitset.zh, but the program keeps exitset.zh in the program folder"},
        {with_page(good, "rizu.html", "组号（rizu）", "<h2 id=\"zh\">条件集</h2><li><code>save/hfset0..4.zh</code></li>"),
         "rizu.html names save/hfset0..4.zh, but the program keeps hfset0..4.zh in the program folder"},
        {with_page(good, "rizu.html", "组号（rizu）", "<h2 id=\"zh\">条件集</h2><p><code>database/lwrset.lwr</code></p>"),
         "rizu.html names database/lwrset.lwr, but the program keeps lwrset.lwr in save/"},
        {with_page(good, "rizu.html", "组号（rizu）", "<h2 id=\"zh\">条件集</h2><p><code>save/nothing.ini</code></p>"),
         "rizu.html names save/nothing.ini, a file the program does not keep there"},
        {with_page(good, "rizu.html", "组号（rizu）",
                   "<h2 id=\"zh\">条件集</h2><table><tr><td>扩展图表</td><td>附加的统计图表。</td></tr></table>"),
         "rizu.html names the tab 扩展图表, which the program does not show"},
        {with_page(good, "rizu.html", "组号（rizu）", "<h2 id=\"zh\">条件集</h2><p>综合形态、扩展图表、田野走势图。不显示的页面。</p>"),
         "rizu.html names the tab 扩展图表, which the program does not show"},
    };
    for (const row& r : rows) {
        const std::vector<std::string> faults = help_faults(r.pages, facts);
        EXPECT_NE(std::find(faults.begin(), faults.end(), r.fault), faults.end())
            << r.fault << " not in " << ::testing::PrintToString(faults);
    }
}
