#include "data/ui/edit_mask.h"

#include <QLineEdit>
#include <string>

namespace luvaro {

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

void set_edit_mask(QLineEdit* edit, std::string_view windows_mask) { edit->setInputMask(qt_input_mask(windows_mask)); }

QString masked_text(const QLineEdit* edit) { return edit->text().trimmed(); }

}  // namespace luvaro
