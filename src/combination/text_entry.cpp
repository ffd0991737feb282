/*
 * Moves a request's texts into the dialog's state and turns its modal result into an answer; an
 * empty confirmed line still counts as one.
 */
#include "combination/text_entry.h"

namespace luvaro {

void apply_text_request(text_entry_state& s, const text_entry_request& r) {
    s.caption = r.caption;
    s.label = r.label;
    s.text = r.text;
    if (!r.ok_caption.empty()) s.ok_caption = r.ok_caption;
}

std::optional<std::string> text_entry_answer(int modal_result, const std::string& typed) {
    if (modal_result != 1) return std::nullopt;
    return typed;
}

}  // namespace luvaro
