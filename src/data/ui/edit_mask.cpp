/*
 * Translates compact dialog masks into Qt input masks and keeps the cursor of a masked edit where
 * typing has an effect. set_edit_mask sets the translated mask and gives the edit one event
 * filter, which asks first_free_place on a mouse release how far right the cursor may stand.
 * first_free_place reads the blank character back from the ending that qt_input_mask wrote.
 */
#include "data/ui/edit_mask.h"

#include <QEvent>
#include <QLineEdit>
#include <string>

namespace luvaro {

// The blank comes from the third part, else it is "_"; the middle part is not used. "!9999999;1;_"
// gives "0000000;_", since 9 and 0 have swapped meanings in Qt.
QString qt_input_mask(std::string_view windows_mask) {
    const std::string text(windows_mask);
    const auto semicolon = text.find(';');
    const std::string mask = text.substr(0, semicolon);
    std::string blank = "_";
    if (semicolon != std::string::npos) {
        const auto second = text.find(';', semicolon + 1);
        if (second != std::string::npos && second + 1 < text.size()) blank = text.substr(second + 1, 1);
    }
    if (mask.empty()) return {};
    static constexpr std::string_view qt_specials = "AaNnXx90Dd#HhBb><!\\";
    std::string out;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        switch (c) {
            case '!': break;
            case '0': out += '9'; break;
            case '9': out += '0'; break;
            case '#': out += '#'; break;
            case 'L': out += 'A'; break;
            case 'l': out += 'a'; break;
            case 'A': out += 'N'; break;
            case 'a': out += 'n'; break;
            case 'C': out += 'X'; break;
            case 'c': out += 'x'; break;
            case '>':
            case '<': out += c; break;
            case '\\':
                // A quoted character that Qt would read as a mask code keeps its backslash, so
                // "\0" stays "\0" while "\-" becomes "-". A backslash at the very end is dropped.
                if (i + 1 < mask.size()) {
                    const char next = mask[++i];
                    if (qt_specials.find(next) != std::string_view::npos) out += '\\';
                    out += next;
                }
                break;
            default:
                if (qt_specials.find(c) != std::string_view::npos) out += '\\';
                out += c;
                break;
        }
    }
    return QString::fromStdString(out + ";" + blank);
}

namespace {

// A click into a masked edit to the right of what was typed would leave the
// cursor behind the free places, where typing does nothing: the cursor goes
// where the user clicked, or to the first free place when that lies before it.
class masked_click final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            // A selection made by dragging is left alone. With "12___" shown, a click at 4 moves
            // the cursor to 2 and a click at 1 stays.
            if (edit != nullptr && !edit->hasSelectedText()) {
                const int free = first_free_place(*edit);
                if (free >= 0 && edit->cursorPosition() > free) edit->setCursorPosition(free);
            }
        }
        return false;
    }
};

constexpr const char* click_filter_name = "masked_click";

}  // namespace

int first_free_place(const QLineEdit& edit) {
    const QString mask = edit.inputMask();
    if (mask.isEmpty()) return -1;
    const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
    const QChar blank = semicolon >= 0 && semicolon + 1 < mask.size() ? mask[semicolon + 1] : QLatin1Char(' ');
    return static_cast<int>(edit.displayText().indexOf(blank));
}

void set_edit_mask(QLineEdit* edit, std::string_view windows_mask) {
    edit->setInputMask(qt_input_mask(windows_mask));
    // The filter is a child of the edit and is found by name, so a later change of mask adds no
    // second one.
    if (edit->findChild<QObject*>(QString::fromLatin1(click_filter_name), Qt::FindDirectChildrenOnly) == nullptr) {
        auto* filter = new masked_click(edit);
        filter->setObjectName(QString::fromLatin1(click_filter_name));
        edit->installEventFilter(filter);
    }
}

QString masked_text(const QLineEdit* edit) { return edit->text().trimmed(); }

}  // namespace luvaro
