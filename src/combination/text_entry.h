#pragma once
// The text entry dialog's request and answer: every caller sets the texts it
// shows, and takes the typed line back only when the user confirmed. The
// OK button's caption lasts until a caller sets another one.
#include <optional>
#include <string>

namespace luvaro {

struct text_entry_request {
    std::string caption;
    std::string label = "文本内容";
    std::string text;
    // Empty: the OK button keeps the caption the last caller gave it.
    std::string ok_caption;
};

// What the dialog shows between callers.
struct text_entry_state {
    std::string caption;
    std::string label = "文本内容";
    std::string text;
    std::string ok_caption = "确定";
};

// The state a request shows.
void apply_text_request(text_entry_state& s, const text_entry_request& r);

// The caller's answer: the typed line on modal result 1, nothing otherwise.
std::optional<std::string> text_entry_answer(int modal_result, const std::string& typed);

}  // namespace luvaro
