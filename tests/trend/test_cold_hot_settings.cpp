// 冷热设置: the three texts parsed all or none, and their copy in the
// registry stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/ini_file.h"
#include "support/test_support.h"
#include "trend/cold_hot_settings.h"

namespace luvaro {
namespace {

// Checks that three typed numbers are read together or refused together, and that the triple lands
// in its own section of a registry.ini that may hold other sections. The file tests compare raw
// bytes, so line ends and the place of a key count as well as its value. The last test changes an
// environment variable of the whole process and puts it back.
TEST(ColdHotTexts, AllThreeOrNone) {
    EXPECT_EQ(parse_cold_hot_texts("30", " 3 ", "8"), (cold_hot_triple{30, 3, 8}));
    EXPECT_EQ(parse_cold_hot_texts("+40", "-2", "12"), (cold_hot_triple{40, -2, 12}));
    struct bad_case {
        const char* periods;
        const char* cold;
        const char* hot;
    };
    // Each row spoils a single text and leaves the other two good: letters, nothing at all, a
    // fraction, a trailing letter, and a number too large for 32 bits.
    const bad_case bad[] = {{"30", "x", "8"}, {"30", "3", ""}, {"3.5", "3", "8"}, {"30", "3", "8a"},
                            {"99999999999", "3", "8"}};
    for (const bad_case& b : bad)
        EXPECT_EQ(parse_cold_hot_texts(b.periods, b.cold, b.hot), std::nullopt)
            << b.periods << "|" << b.cold << "|" << b.hot;
}

class ColdHotRegistry : public test::program_folder_test {};

TEST_F(ColdHotRegistry, WritesTheThreeValuesAndKeepsTheRestOfTheFile) {
    write_bytes("registry.ini", "[other]\r\nkey=1\r\n[software\\ssqsettings]\r\nqs=10\r\n");
    write_cold_hot_registry(path("registry.ini"), {30, 3, 8});
    const std::string bytes = read_bytes("registry.ini");
    // rfind with position 0 matches only at the start of the bytes, so this pins the foreign
    // section, the CRLF ends and the new qs standing where the old one stood.
    EXPECT_EQ(bytes.rfind("[other]\r\nkey=1\r\n[software\\ssqsettings]\r\nqs=30\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("coldcs=3\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("hotcs=8\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("qs=10"), std::string::npos);
}

TEST_F(ColdHotRegistry, AMissingFileAndFolderAreCreated) {
    write_cold_hot_registry(path("cfg/luvaro/registry.ini"), {25, 2, 9});
    const std::string bytes = read_bytes("cfg/luvaro/registry.ini");
    EXPECT_NE(bytes.find("[software\\ssqsettings]\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("qs=25\r\n"), std::string::npos) << bytes;
}

TEST_F(ColdHotRegistry, ThePathFollowsTheConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied before setenv runs, because setenv may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> kept = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_CONFIG_HOME", "/tmp/cfg-test", 1);
    EXPECT_EQ(user_registry_path(), "/tmp/cfg-test/luvaro/registry.ini");
    if (kept) setenv("XDG_CONFIG_HOME", kept->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace luvaro
