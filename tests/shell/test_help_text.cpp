// A help page's line breaks between Chinese text: HTML makes each a blank,
// which Chinese does not put between its characters or sentences.
#include <gtest/gtest.h>

#include <string>

#include "shell/help_text.h"

namespace luvaro {
namespace {

TEST(help_text, a_break_beside_wide_text_is_no_blank_and_others_stay) {
    struct row {
        std::string source, shown;
    };
    const row rows[] = {
        {"第一句。\n第二句。", "第一句。第二句。"},
        {"第一句。\r\n    第二句。", "第一句。第二句。"},          // the indentation of the next line goes too
        {"写出注数。\n<b>设置</b>", "写出注数。<b>设置</b>"},     // a tag after a Chinese sentence
        {"列表</b>\n中的", "列表</b>中的"},                       // Chinese after a tag
        {"word one\nword two", "word one\nword two"},             // Latin words keep their blank
        {"福彩3D 是", "福彩3D 是"},                               // a blank written on purpose stays
        {"命令。\nLuvaro", "命令。Luvaro"},                       // no blank after a Chinese full stop
        {"双色球  原始玩法", "双色球  原始玩法"},
        {"用“设置”\n中的", "用“设置”中的"},                       // Chinese quotation marks are Chinese text
        {"2026\n年", "2026\n年"},                                 // a Latin word before Chinese keeps its blank
        {"", ""},
    };
    for (const row& r : rows) EXPECT_EQ(join_wide_lines(r.source), r.shown) << r.source;
}

}  // namespace
}  // namespace luvaro
