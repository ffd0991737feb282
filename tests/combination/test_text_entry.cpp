// The text entry dialog's request and answer.
#include <gtest/gtest.h>

#include "combination/text_entry.h"

namespace luvaro {
namespace {

// Checks that a request fills the dialog state, where an empty OK caption keeps the one set
// before, and that an answer comes back only for result code 1.
TEST(text_entry, ok_caption_lasts_until_another_caller_sets_one) {
    text_entry_state s;
    EXPECT_EQ(s.ok_caption, "确定");
    apply_text_request(s, {"指标代码", "代码", "z_hz", "复制"});
    EXPECT_EQ(s.ok_caption, "复制");
    EXPECT_EQ(s.label, "代码");
    apply_text_request(s, {"命中个数", "个数", "2", ""});
    EXPECT_EQ(s.ok_caption, "复制");
    EXPECT_EQ(s.text, "2");
    EXPECT_EQ(s.caption, "命中个数");
    apply_text_request(s, {"x", "y", "z", "确定"});
    EXPECT_EQ(s.ok_caption, "确定");
}

TEST(text_entry, only_a_confirmed_dialog_answers) {
    EXPECT_EQ(text_entry_answer(1, "abc"), std::optional<std::string>("abc"));
    // A confirmed empty text is an answer in its own right, distinct from the empty optional of a
    // dialog that was not confirmed.
    EXPECT_EQ(text_entry_answer(1, ""), std::optional<std::string>(""));
    EXPECT_FALSE(text_entry_answer(2, "abc").has_value());
    EXPECT_FALSE(text_entry_answer(0, "abc").has_value());
}

}  // namespace
}  // namespace luvaro
