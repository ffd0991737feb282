// The shipped help describes the program as the main menu offers it: every
// module window the menu opens has its page, reached from the contents page,
// no page speaks of a window as unfinished, and no link leads nowhere.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "platform/file_io.h"
#include "shell/page_road.h"
#include "shell/shell_fixture.h"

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

// Words that tell the reader a window is not there yet.
const char* const unfinished_words[] = {"未完成", "暂时不能使用", "还没有完成", "尚未实现", "以后的版本"};

// What is wrong with a help folder, one line a fault; empty when nothing is.
// modules are the captions of the main menu's module windows.
std::vector<std::string> help_faults(const std::map<QString, help_page>& pages, const std::vector<QString>& modules) {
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

class ShippedHelp : public test::shell_folder_test {
protected:
    // The captions of the module windows the main menu opens: every command
    // of 功能组件, and the commands of the other menus that show a module page.
    std::vector<QString> module_windows() {
        write_program_folder(20);
        auto window = std::make_unique<Tf_main>();
        std::vector<QString> out;
        for (QAction* menu : window->menuBar()->actions()) {
            if (menu->menu() == nullptr) continue;
            for (QAction* a : menu->menu()->actions()) {
                if (a->isSeparator() || !a->isVisible()) continue;
                if (menu->menu() == window->N1 || page_of_menu_item(a->objectName().toStdString()))
                    out.push_back(a->text().trimmed());
            }
        }
        return out;
    }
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

TEST_F(ShippedHelp, TheShippedHelpDescribesEveryModuleWindowAndEveryLinkLeadsToAPage) {
    const auto pages = read_help(std::filesystem::path(LUVARO_SOURCE_DIR) / "data/program/help");
    const std::vector<std::string> faults = help_faults(pages, module_windows());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(LUVARO_SOURCE_DIR) / "data/program/help/help.css"));
}

// The check itself finds each kind of fault in a small help written here.
TEST(HelpFaults, EachKindOfFaultIsFound) {
    const std::vector<QString> modules = {"统计区", "rizu"};
    std::map<QString, help_page> good;
    good = with_page(good, "index.html", "帮助",
                     "<a href=\"tjq.html\">统计区</a> <a href=\"rizu.html#zh\">rizu</a> <a href=\"#top\">目录</a><p id=\"top\"></p>");
    good = with_page(good, "tjq.html", "统计区", "<a href=\"index.html\">目录</a>");
    good = with_page(good, "rizu.html", "组号（rizu）", "<h2 id=\"zh\">条件集</h2>");
    EXPECT_EQ(help_faults(good, modules), std::vector<std::string>{});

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
    };
    for (const row& r : rows) {
        const std::vector<std::string> faults = help_faults(r.pages, modules);
        EXPECT_NE(std::find(faults.begin(), faults.end(), r.fault), faults.end())
            << r.fault << " not in " << ::testing::PrintToString(faults);
    }
}
