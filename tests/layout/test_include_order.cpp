// The folders of src/ include each other in one order only (folder_order.txt):
// an include against it, a core file reaching into a ui/ folder, or two files
// including each other in a loop fails here, with the file and the include named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each core folder with the folders it names directly.
using order_table = std::map<std::string, std::set<std::string>>;

order_table read_order(std::istream& in) {
    order_table table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        auto& names = table[line.substr(0, colon)];
        std::istringstream rest(line.substr(colon + 1));
        for (std::string name; rest >> name;) names.insert(name);
    }
    return table;
}

// Everything a core folder may include, itself left out.
std::set<std::string> below(const order_table& table, const std::string& folder) {
    std::set<std::string> seen;
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
        auto f = todo.back();
        todo.pop_back();
        auto it = table.find(f);
        if (it == table.end()) continue;
        for (const auto& n : it->second)
            if (n != folder && seen.insert(n).second) todo.push_back(n);
    }
    return seen;
}

bool is_ui(const std::string& node) { return node.ends_with("/ui"); }
std::string core_of(const std::string& node) { return is_ui(node) ? node.substr(0, node.size() - 3) : node; }

// A ui/ folder with a line of its own stands apart from its core: it is a node
// above the folders its line names, and no other folder reaches it.
bool stands_apart(const order_table& table, const std::string& node) { return is_ui(node) && table.contains(node); }

// Everything a node may include, itself left out. A core folder: what its line
// names and, through them, everything below. A ui/ folder: its core, what that
// core may include and the ui/ of those folders (but those standing apart); for
// a ui/ with a line of its own also each named folder and all it may include.
std::set<std::string> reach(const order_table& table, const std::string& from, std::set<std::string>& seen) {
    const std::string base = core_of(from);
    std::set<std::string> out = below(table, base);
    if (!is_ui(from) || !seen.insert(from).second) return out;
    std::set<std::string> cores = out;
    cores.insert(base);
    for (const auto& c : cores) {
        out.insert(c);
        if (!stands_apart(table, c + "/ui")) out.insert(c + "/ui");
    }
    if (auto extra = table.find(from); extra != table.end())
        for (const auto& n : extra->second) {
            out.insert(n);
            out.merge(reach(table, n, seen));
        }
    out.erase(from);
    return out;
}

bool may_include(const order_table& table, const std::string& from, const std::string& to) {
    if (from == to || from.empty()) return true;  // src/main.cpp stands above everything
    std::set<std::string> seen;
    return reach(table, from, seen).contains(to);
}

// The node of a file below src/: its folder, or "<folder>/ui"; "" for src/main.cpp.
std::string node_of(const fs::path& relative) {
    auto it = relative.begin();
    if (std::distance(relative.begin(), relative.end()) < 2) return "";
    std::string folder = it->string();
    ++it;
    if (std::distance(it, relative.end()) >= 2 && it->string() == "ui") return folder + "/ui";
    return folder;
}

struct include_report {
    std::vector<std::string> against_order;  // "a/b.cpp -> c/d.h"
    std::vector<std::string> file_cycles;    // one chain per loop found
};

include_report check_tree(const fs::path& src, const order_table& table) {
    static const std::regex include_line(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    include_report report;
    std::map<std::string, std::vector<std::string>> edges;  // file -> included files, relative to src
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const fs::path rel = fs::relative(entry.path(), src);
        std::ifstream in(entry.path());
        std::string line;
        auto& out = edges[rel.generic_string()];
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include_line)) continue;
            fs::path target = m[1].str();
            if (!fs::exists(src / target)) target = rel.parent_path() / target;
            if (!fs::exists(src / target)) continue;  // not one of ours
            target = target.lexically_normal();
            out.push_back(target.generic_string());
            const auto from = node_of(rel), to = node_of(target);
            if (!may_include(table, from, to))
                report.against_order.push_back(rel.generic_string() + " -> " + target.generic_string());
        }
    }
    // Loops between files: depth-first search, colouring files on the current path.
    std::map<std::string, int> colour;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& f) {
        colour[f] = 1;
        path.push_back(f);
        for (const auto& g : edges[f]) {
            if (colour[g] == 1) {
                // Written from its smallest file, so one loop reads the same wherever the search met it.
                std::vector<std::string> loop(std::find(path.begin(), path.end(), g), path.end());
                std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
                std::string chain;
                for (const auto& file : loop) chain += file + " -> ";
                report.file_cycles.push_back(chain + loop.front());
            } else if (colour[g] == 0) {
                visit(g);
            }
        }
        path.pop_back();
        colour[f] = 2;
    };
    for (const auto& [f, _] : edges)
        if (colour[f] == 0) visit(f);
    return report;
}

// Core headers that declare a window pointer ("extern Tf_x* f_x;"): a window is
// declared in the ui/ folder of its class, so a core file cannot reach it.
std::vector<std::string> window_pointers_in_core(const fs::path& src) {
    static const std::regex window_pointer(R"(^\s*extern\s+(class\s+)?Tf_\w+\s*\*)");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        const fs::path rel = fs::relative(entry.path(), src);
        if (is_ui(node_of(rel)) || node_of(rel).empty()) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, window_pointer)) found.push_back(rel.generic_string() + ": " + line);
    }
    std::sort(found.begin(), found.end());
    return found;
}

order_table the_order() {
    std::ifstream in(fs::path(LUVARO_SOURCE_DIR) / "tests/layout/folder_order.txt");
    return read_order(in);
}

// A small tree written by the test.
class planted_tree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("include_order_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        write("platform/file_io.h", "#pragma once\n");
        write("platform/ui/wait.h", "#include \"platform/file_io.h\"\n");
        write("data/draws.h", "#include \"platform/file_io.h\"\n#include <vector>\n");
        write("data/ui/dialog.cpp", "#include \"data/draws.h\"\n#include \"platform/ui/wait.h\"\n");
        write("shell/alarms.cpp", "#include \"alarms.h\"\n#include \"data/draws.h\"\n");
        write("shell/alarms.h", "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    fs::path root;
};

}  // namespace

TEST(IncludeOrder, TheTableReadsDirectNamesAndTheirClosure) {
    std::istringstream in("# comment\nplatform:\ndata: platform\nindicators: data\nanalysis: indicators\n");
    auto t = read_order(in);
    EXPECT_EQ(below(t, "analysis"), (std::set<std::string>{"indicators", "data", "platform"}));
    EXPECT_TRUE(below(t, "platform").empty());
    struct c { const char* from; const char* to; bool allowed; };
    for (auto [from, to, allowed] : {c{"data", "platform", true}, c{"platform", "data", false},
                                     c{"data", "platform/ui", false}, c{"data/ui", "platform/ui", true},
                                     c{"data/ui", "data", true}, c{"analysis/ui", "data/ui", true},
                                     c{"data/ui", "analysis", false}, c{"data/ui", "analysis/ui", false},
                                     c{"", "analysis/ui", true}})
        EXPECT_EQ(may_include(t, from, to), allowed) << from << " -> " << to;
}

TEST(IncludeOrder, AWindowFolderWithALineOfItsOwnStandsAboveAndApart) {
    std::istringstream in(
        "platform:\ndata: platform\nshell: data\ncontrols: data\nanalysis: shell controls\n"
        "combination: analysis\nshell/ui: combination/ui\n");
    auto t = read_order(in);
    struct c { const char* from; const char* to; bool allowed; };
    for (auto [from, to, allowed] : {
             // the named ui/, its core, and all they reach, transitively
             c{"shell/ui", "combination/ui", true}, c{"shell/ui", "combination", true},
             c{"shell/ui", "analysis/ui", true}, c{"shell/ui", "controls/ui", true}, c{"shell/ui", "data/ui", true},
             c{"shell/ui", "shell", true}, c{"shell/ui", "platform", true},
             // nothing below reaches it, though its core lies below them
             c{"analysis/ui", "shell/ui", false}, c{"combination/ui", "shell/ui", false},
             c{"controls/ui", "shell/ui", false}, c{"analysis", "shell/ui", false},
             c{"analysis/ui", "shell", true}, c{"", "shell/ui", true},
             // a folder not named stays out of reach
             c{"controls/ui", "combination/ui", false}})
        EXPECT_EQ(may_include(t, from, to), allowed) << from << " -> " << to;
}

TEST_F(planted_tree, AnOrderlyTreePasses) {
    auto r = check_tree(root, the_order());
    EXPECT_TRUE(r.against_order.empty()) << r.against_order.front();
    EXPECT_TRUE(r.file_cycles.empty());
}

TEST_F(planted_tree, AnUpwardIncludeIsNamed) {
    write("platform/ui/wait.cpp", "#include \"data/draws.h\"\n");
    auto r = check_tree(root, the_order());
    ASSERT_EQ(r.against_order, std::vector<std::string>{"platform/ui/wait.cpp -> data/draws.h"});
}

TEST_F(planted_tree, ACoreFileReachingIntoAWindowFolderIsNamed) {
    write("shell/status.cpp", "#include \"data/ui/dialog.cpp\"\n");
    auto r = check_tree(root, the_order());
    ASSERT_EQ(r.against_order, std::vector<std::string>{"shell/status.cpp -> data/ui/dialog.cpp"});
}

TEST_F(planted_tree, ALowerWindowFolderIncludingTheMainWindowIsNamed) {
    write("app/ui/tf_main.h", "#pragma once\n#include \"shell/ui/tf_help.h\"\n");
    write("app/ui/tf_main.cpp", "#include \"combination/ui/tf_zh.h\"\n#include \"skin/ui/skin_ui.h\"\n");
    write("shell/ui/tf_help.h", "#pragma once\n#include \"data/ui/dialog.cpp\"\n");
    write("combination/ui/tf_zh.h", "#pragma once\n#include \"analysis/ui/view.h\"\n");
    write("analysis/ui/view.h", "#pragma once\n#include \"shell/alarms.h\"\n");
    write("skin/ui/skin_ui.h", "#pragma once\n");
    EXPECT_TRUE(check_tree(root, the_order()).against_order.empty());
    write("combination/ui/tf_zh.cpp", "#include \"app/ui/tf_main.h\"\n");
    write("analysis/ui/view.cpp", "#include \"app/ui/tf_main.h\"\n");
    // The shell's own windows stand at the shell's level, below the builder.
    write("shell/ui/tf_help.cpp", "#include \"combination/ui/tf_zh.h\"\n");
    auto r = check_tree(root, the_order());
    std::sort(r.against_order.begin(), r.against_order.end());
    EXPECT_EQ(r.against_order, (std::vector<std::string>{"analysis/ui/view.cpp -> app/ui/tf_main.h",
                                                          "combination/ui/tf_zh.cpp -> app/ui/tf_main.h",
                                                          "shell/ui/tf_help.cpp -> combination/ui/tf_zh.h"}));
}

TEST_F(planted_tree, ACoreHeaderDeclaringAWindowIsNamed) {
    write("app/ui/tf_main.h", "#pragma once\nclass Tf_main;\nextern Tf_main* f_main;\n");
    EXPECT_TRUE(window_pointers_in_core(root).empty());
    write("shell/shell_globals.h", "#pragma once\nclass Tf_main;\nextern Tf_main* f_main;\n");
    EXPECT_EQ(window_pointers_in_core(root), std::vector<std::string>{"shell/shell_globals.h: extern Tf_main* f_main;"});
}

TEST_F(planted_tree, TwoHeadersIncludingEachOtherAreALoop) {
    write("shell/alarms.h", "#pragma once\n#include \"shell/list.h\"\n");
    write("shell/list.h", "#pragma once\n#include \"alarms.h\"\n");
    auto r = check_tree(root, the_order());
    ASSERT_EQ(r.file_cycles.size(), 1u);
    EXPECT_NE(r.file_cycles[0].find("shell/alarms.h"), std::string::npos);
    EXPECT_NE(r.file_cycles[0].find("shell/list.h"), std::string::npos);
}

// What the tree still holds against the order, listed so no new one slips in.
std::set<std::string> known_against_order() {
    std::ifstream in(fs::path(LUVARO_SOURCE_DIR) / "tests/layout/known_against_order.txt");
    std::set<std::string> known;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') known.insert(line);
    return known;
}

// The includes found but not listed, and the listed ones no longer found.
struct known_difference {
    std::string added, gone;
};
known_difference compare_with_known(const include_report& r, const std::set<std::string>& known) {
    std::set<std::string> found(r.against_order.begin(), r.against_order.end());
    for (const auto& loop : r.file_cycles) found.insert("loop: " + loop);
    known_difference d;
    for (const auto& s : found)
        if (!known.contains(s)) d.added += "  " + s + "\n";
    for (const auto& s : known)
        if (!found.contains(s)) d.gone += "  " + s + "\n";
    return d;
}

TEST_F(planted_tree, AListedIncludeThatIsGoneIsNamedAndANewOneToo) {
    write("data/ui/dialog.cpp", "#include \"shell/alarms.h\"\n");
    auto d = compare_with_known(check_tree(root, the_order()),
                                {"data/ui/dialog.cpp -> analysis/page.h"});
    EXPECT_EQ(d.added, "  data/ui/dialog.cpp -> shell/alarms.h\n");
    EXPECT_EQ(d.gone, "  data/ui/dialog.cpp -> analysis/page.h\n");
}

TEST(IncludeOrder, TheSourcesAddNothingAgainstTheOrder) {
    auto d = compare_with_known(check_tree(fs::path(LUVARO_SOURCE_DIR) / "src", the_order()), known_against_order());
    EXPECT_TRUE(d.added.empty()) << "includes against tests/layout/folder_order.txt:\n" << d.added;
    EXPECT_TRUE(d.gone.empty()) << "mended, delete from tests/layout/known_against_order.txt:\n" << d.gone;
}

TEST(IncludeOrder, NoCoreHeaderDeclaresAWindow) {
    auto found = window_pointers_in_core(fs::path(LUVARO_SOURCE_DIR) / "src");
    std::string lines;
    for (const auto& f : found) lines += "  " + f + "\n";
    EXPECT_TRUE(found.empty()) << "windows are declared in the ui/ folder of their class:\n" << lines;
}
