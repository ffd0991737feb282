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

bool may_include(const order_table& table, const std::string& from, const std::string& to) {
    if (from == to || from.empty()) return true;  // src/main.cpp stands above everything
    const std::string base = core_of(from);
    auto lower = below(table, base);
    if (!is_ui(from)) return lower.contains(to);
    if (to == base) return true;
    if (lower.contains(to)) return true;
    if (is_ui(to) && lower.contains(core_of(to))) return true;
    auto extra = table.find(from);
    return extra != table.end() && extra->second.contains(to);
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

TEST(IncludeOrder, TheSourcesAddNothingAgainstTheOrder) {
    auto r = check_tree(fs::path(LUVARO_SOURCE_DIR) / "src", the_order());
    std::set<std::string> found(r.against_order.begin(), r.against_order.end());
    for (const auto& loop : r.file_cycles) found.insert("loop: " + loop);
    auto known = known_against_order();
    std::string added, gone;
    for (const auto& s : found)
        if (!known.contains(s)) added += "  " + s + "\n";
    for (const auto& s : known)
        if (!found.contains(s)) gone += "  " + s + "\n";
    EXPECT_TRUE(added.empty()) << "includes against tests/layout/folder_order.txt:\n" << added;
    EXPECT_TRUE(gone.empty()) << "mended, delete from tests/layout/known_against_order.txt:\n" << gone;
}
