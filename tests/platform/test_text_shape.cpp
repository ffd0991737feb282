#include <gtest/gtest.h>

#include <string>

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
