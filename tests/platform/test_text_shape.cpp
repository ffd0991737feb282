#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/text_shape.h"

using namespace luvaro;

TEST(TextShape, GbkTextOfShortLinesIsTaken) {
    for (const std::string& text : {
             std::string(),
             std::string("ref(z_hw,1)\r\nz_hz\tx\r\n\r\n"),
             std::string("\xBA\xCD\xD6\xB5 z_hz\n"),         // 和值 in GBK
             std::string("\xE9\x46\x80\n"),                  // 镕 (outside GB2312) and € (one byte)
             std::string("abc\r\n") + std::string(11, 'x'),  // a last line without its end
             std::string(11, 'x') + "\r\n",                  // the CR of a full line does not count
         })
        EXPECT_EQ(text_shape_problem(text, "f.txt", 11), std::nullopt) << text;
}

TEST(TextShape, ControlBytesBrokenGbkAndLongLinesAreRefusedNamingTheFileAndLine) {
    struct row {
        std::string text;
        const char* where;  // the line and what is wrong
    };
    for (const row& r : {
             row{std::string("a\nb\0c\n", 6), "第 2 行含有控制字符"},
             row{"a\n\x1B[0m\n", "第 2 行含有控制字符"},
             row{"ok\r\nok\r\n\x7F", "第 3 行含有控制字符"},
             row{"\xFF\xFE", "第 1 行不是 GBK 编码的文字"},       // a UTF-16 mark
             row{"x\n\xBA\n", "第 2 行不是 GBK 编码的文字"},     // a lead byte cut by the line end
             row{"x\n\xBA", "第 2 行不是 GBK 编码的文字"},       // ... or by the end of the file
             row{"\xBA\x20", "第 1 行不是 GBK 编码的文字"},      // a trail byte below 0x40
             row{"a\n" + std::string(11, 'x'), "第 2 行长于 10 字节"},
             row{std::string(9, 'x') + "\xBA\xCD", "第 1 行长于 10 字节"},
         }) {
        const auto problem = text_shape_problem(r.text, "save/in.txt", 10);
        ASSERT_TRUE(problem.has_value()) << r.text;
        EXPECT_NE(problem->find("save/in.txt"), std::string::npos) << *problem;
        EXPECT_NE(problem->find(r.where), std::string::npos) << *problem;
    }
}

// What a box may put into a store: the first character the store cannot
// write and read back, with its place in the UTF-8 text.
TEST(TextShape, TheFirstCharacterAStoreCannotHoldIsFoundWithItsPlace) {
    struct row {
        std::string text;
        text_store_kind kind;
        bool lines;
        std::optional<std::size_t> at;  // byte offset of the character refused
        char32_t code;
        bool control;
    };
    const std::string nul("\xE7\xBB\x84\0B", 5);  // 组<NUL>B
    for (const row& r : {
             row{"组A", text_store_kind::gbk_text, false, std::nullopt, 0, false},
             row{"镕€", text_store_kind::gbk_text, false, std::nullopt, 0, false},  // in GBK, not in GB2312
             row{nul, text_store_kind::gbk_text, false, 3, 0, true},
             row{nul, text_store_kind::xml, true, 3, 0, true},
             row{"a\tb", text_store_kind::gbk_text, false, 1, 9, true},
             row{"a\tb\r\nc", text_store_kind::gbk_text, true, std::nullopt, 0, false},
             row{"a\nb", text_store_kind::gbk_text, false, 1, 10, true},
             row{"a\x7F", text_store_kind::gbk_text, true, 1, 0x7F, true},
             row{"一\xC2\x85", text_store_kind::gbk_text, true, 3, 0x85, true},  // 一 ends in 0x80: no C1 control
             row{"组😀A", text_store_kind::gbk_text, false, 3, 0x1F600, false},
             row{"组😀A", text_store_kind::xml, false, std::nullopt, 0, false},
             row{"玩法\xEF\xBF\xBD", text_store_kind::gbk_text, false, 6, 0xFFFD, false},
             row{"ab\xFF", text_store_kind::gbk_text, false, 2, 0xFFFD, false},  // no UTF-8
         }) {
        SCOPED_TRACE(r.text);
        const std::optional<unstorable_char> c = first_unstorable_char(r.text, r.kind, r.lines);
        ASSERT_EQ(c.has_value(), r.at.has_value());
        if (!c) continue;
        EXPECT_EQ(c->at.offset, *r.at);
        EXPECT_EQ(c->code, r.code);
        EXPECT_EQ(c->control, r.control);
    }
    const std::string emoji = "组😀A";
    EXPECT_EQ(unstorable_char_text(emoji, *first_unstorable_char(emoji, text_store_kind::gbk_text, false)), "字符“😀”");
    EXPECT_EQ(unstorable_char_text(nul, *first_unstorable_char(nul, text_store_kind::gbk_text, false)), "控制字符 U+0000");
    const std::string bad = "ab\xFF";
    EXPECT_EQ(unstorable_char_text(bad, *first_unstorable_char(bad, text_store_kind::gbk_text, false)), "字符 U+FFFD");
}

// A store's writer gives the bytes its reader takes, or refuses naming the
// file and the line, never a '?' or a text cut at a NUL.
TEST(TextShape, AStoreIsWrittenOnlyAsItsReaderTakesItBack) {
    EXPECT_EQ(gbk_text_for_store("<<<组A\r\n和值    z_hz\r\n", "save/s.zbc", 64),
              "<<<\xD7\xE9" "A\r\n\xBA\xCD\xD6\xB5    z_hz\r\n");
    struct row {
        std::string text;
        const char* where;
    };
    for (const row& r : {
             row{std::string("<<<a\r\n<<<\xE7\xBB\x84\0B\r\n", 14), "第 2 行含有控制字符 U+0000"},
             row{"<<<组😀A\r\n", "第 1 行的字符“😀”不能存为 GBK 编码的文字"},
             row{"ok\n" + std::string(65, 'x'), "第 2 行长于 64 字节"},
         }) {
        SCOPED_TRACE(r.where);
        try {
            gbk_text_for_store(r.text, "save/s.zbc", 64);
            ADD_FAILURE() << "written";
        } catch (const io_error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("未能保存文件 save/s.zbc"), std::string::npos) << m;
            EXPECT_NE(m.find(r.where), std::string::npos) << m;
        }
    }
}
