#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notifier.h"
#include "platform/platform_globals.h"
#include "platform/shown_text.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

std::vector<std::string> texts(const test::recording_notifier& n) {
    std::vector<std::string> out;
    for (const auto& m : n.messages) out.push_back(m.caption + ":" + m.text);
    return out;
}

}  // namespace

// Windows built at start-up read some files more than once; each fault is
// told once then, and every message is shown again after start-up.
TEST(StartUpMessages, EachMessageIsShownOnceWhileStartUpRuns) {
    test::recording_notifier n;
    set_notifier(&n);
    begin_start_up_messages();
    notify("a");
    notify("b");
    notify("a");
    notify("a", "错误");  // another caption is another message
    notify("b");
    end_start_up_messages();
    notify("a");
    notify("a");
    EXPECT_EQ(texts(n), (std::vector<std::string>{"提示:a", "提示:b", "错误:a", "提示:a", "提示:a"}));
    // a new notifier ends a start-up that never finished
    begin_start_up_messages();
    notify("c");
    test::recording_notifier other;
    set_notifier(&other);
    notify("c");
    notify("c");
    EXPECT_EQ(texts(other), (std::vector<std::string>{"提示:c", "提示:c"}));
    set_notifier(nullptr);
    reset_platform_globals();
}

// A message fits a message box whatever it quotes: a long quote keeps its
// first 30 characters and says how long it was, line breaks drawn; a long
// text without quotes is cut at 1,500 characters or 30 lines, saying its
// length. Short messages are shown as they are.
TEST(ShownText, ALongQuoteIsShortenedSayingHowLongItWas) {
    EXPECT_EQ(shown_text("公式“z_num1+”有误。"), "公式“z_num1+”有误。");
    const std::string sixty(60, 'a');
    EXPECT_EQ(shown_text("“" + sixty + "”"), "“" + sixty + "”");
    const std::string big = std::string(2 * 1024 * 1024 - 1, '1') + "x";
    EXPECT_EQ(shown_text("公式“" + big + "”有误：第2097152个字符处。"),
              "公式“" + std::string(30, '1') + "…（共2097152个字符）”有误：第2097152个字符处。");
    // characters, not bytes: 61 Chinese characters, cut after the 30th
    std::string han;
    for (int i = 0; i < 61; ++i) han += "和";
    std::string han30;
    for (int i = 0; i < 30; ++i) han30 += "和";
    EXPECT_EQ(shown_text("“" + han + "”"), "“" + han30 + "…（共61个字符）”");
    // a line break in a short quote is drawn, and the quote says its length
    EXPECT_EQ(shown_text("名称“首\n末和”不行"), "名称“首↵末和（共4个字符）”不行");
    EXPECT_EQ(shown_text("名称“a\r\nb”不行"), "名称“a↵b（共4个字符）”不行");
    // two quotes, each on its own; an unclosed one runs to the end
    EXPECT_EQ(shown_text("“" + sixty + "b”和“" + sixty + "c"),
              "“" + std::string(30, 'a') + "…（共61个字符）”和“" + std::string(30, 'a') + "…（共61个字符）");
}

TEST(ShownText, ALongTextIsCutSayingItsLength) {
    const std::string text(2000, 'x');
    EXPECT_EQ(shown_text(text), std::string(1500, 'x') + "……（全文共2000个字符，以上是开头部分）");
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "第" + std::to_string(i) + "行\n";
    std::string first30;
    for (int i = 0; i < 30; ++i) first30 += "第" + std::to_string(i) + "行\n";
    first30.pop_back();
    const std::size_t chars = 10 * 4 + 30 * 5;  // "第i行\n": 4 characters under 10, 5 from 10
    EXPECT_EQ(shown_text(lines), first30 + "……（全文共" + std::to_string(chars) + "个字符，以上是开头部分）");
}

// What the notifier is given is the text shortened; so is a question.
TEST(ShownText, EveryMessageAndQuestionIsShownShortened) {
    test::recording_notifier n;
    set_notifier(&n);
    const std::string big(100000, '9');
    notify("“" + big + "”不行。");
    confirm("替换“" + big + "”吗？");
    ASSERT_EQ(n.messages.size(), 1U);
    ASSERT_EQ(n.questions.size(), 1U);
    EXPECT_EQ(n.messages[0].text, "“" + std::string(30, '9') + "…（共100000个字符）”不行。");
    EXPECT_EQ(n.questions[0].text, "替换“" + std::string(30, '9') + "…（共100000个字符）”吗？");
    set_notifier(nullptr);
    reset_platform_globals();
}
