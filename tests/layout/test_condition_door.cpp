// The filters' condition tables are written by the combination module alone:
// every other folder reads them through const references and hands a
// condition over through the door, so a second way in does not compile. The
// header that gives write access must therefore stay inside the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Files under root, outside src/combination/, that include the header.
std::vector<std::string> includers_outside_the_module(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (rel.starts_with("combination/")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("combination/condition_tables_edit.h") != std::string::npos) found.push_back(rel);
    }
    return found;
}

TEST(ConditionDoor, OnlyTheCombinationModuleWritesTheConditionTables) {
    EXPECT_EQ(includers_outside_the_module(fs::path(LUVARO_SOURCE_DIR) / "src"), std::vector<std::string>{});
}

TEST(ConditionDoor, AFileOutsideTheModuleIncludingTheWriteHeaderIsNamed) {
    const fs::path root = fs::temp_directory_path() / "luvaro_condition_door_tree";
    fs::remove_all(root);
    fs::create_directories(root / "trend/ui");
    fs::create_directories(root / "combination/ui");
    std::ofstream(root / "combination/ui/page.cpp") << "#include \"combination/condition_tables_edit.h\"\n";
    std::ofstream(root / "trend/ui/export.cpp") << "#include \"combination/condition_tables_edit.h\"\n";
    EXPECT_EQ(includers_outside_the_module(root), std::vector<std::string>{"trend/ui/export.cpp"});
    fs::remove_all(root);
}

}  // namespace
