/*
 * Checks the length a paste or drop would lead to before the base class inserts anything; a
 * refusal leaves text and selection untouched.
 */
#include "platform/ui/bounded_memo.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/notifier.h"

namespace luvaro {

bounded_memo::bounded_memo(QWidget* parent, std::size_t most_characters,
                           std::function<std::string(std::size_t)> refusal)
    : QPlainTextEdit(parent), most_(most_characters), refusal_(std::move(refusal)) {}

// Exactly most_ characters still fit. refusal_ must be callable, as it is called unchecked beyond
// that.
bool bounded_memo::takes(std::size_t characters) const {
    if (characters <= most_) return true;
    notify(refusal_(characters));
    return false;
}

void bounded_memo::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText()) {
        // the document counts one paragraph end more than the text holds;
        // the selection is replaced by what comes
        const auto held = static_cast<std::size_t>(std::max(document()->characterCount() - 1, 0));
        // With a limit of 10, 8 held, 3 selected and 5 coming make 10 and pass. The min below
        // keeps the unsigned subtraction from wrapping.
        const auto replaced = static_cast<std::size_t>(textCursor().selectionEnd() - textCursor().selectionStart());
        const auto coming = static_cast<std::size_t>(source->text().size());
        if (!takes(held - std::min(held, replaced) + coming)) return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace luvaro
