/*
 * Passes messages and Yes/No questions from logic code to one installed notifier, after bringing
 * them down to a bounded length. notify and confirm send text and caption through shown_text,
 * which shortens long quoted passages first and then the whole. Two records hold back repeats: the
 * start-up set, used while start_up_messages_held is true, and the set of faults told in this run.
 * The installed pointer and the fault set are plain process-wide state without a lock.
 */
#include "platform/notifier.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/fault_notice.h"
#include "platform/platform_globals.h"
#include "platform/shown_text.h"

namespace luvaro {
namespace {

class stderr_notifier final : public notifier {
public:
    // ask_yes_no is left to the base class, so a question is printed here and answered No.
    void show_message(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    }
};

stderr_notifier fallback;
notifier* installed = &fallback;

// The faults told in this run (notify_fault), caption and text.
std::set<std::string>& faults_told() {
    static std::set<std::string> told;
    return told;
}

// The UTF-8 characters of text (a stray byte counts as one).
std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The bytes of the first n characters of text.
std::size_t bytes_of_first(std::string_view text, std::size_t n) {
    // Stops at the lead byte of character n, counted from 0, so the character before it stays
    // whole: for "“a" and n = 1 the result is 3. A text of n characters or fewer gives its full
    // size.
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return at;
}

constexpr std::string_view open_quote = "“";
constexpr std::string_view close_quote = "”";

// A quote that is too long or holds a line break keeps at most half of max_quote_characters,
// followed by the character count of the whole quote.
std::string shortened_quote(std::string_view quote) {
    const bool long_one = characters(quote) > max_quote_characters;
    const bool broken = quote.find_first_of("\r\n") != std::string_view::npos;
    if (!long_one && !broken) return std::string(quote);
    std::string out;
    const std::string_view head = quote.substr(0, bytes_of_first(quote, max_quote_characters / 2));
    for (std::size_t i = 0; i < head.size(); ++i) {
        // CR LF becomes one mark: the CR is dropped and the LF draws it.
        if (head[i] == '\r' && i + 1 < head.size() && head[i + 1] == '\n') continue;
        if (head[i] == '\n' || head[i] == '\r')
            out += "↵";
        else
            out += head[i];
    }
    if (head.size() < quote.size()) out += "…";
    return out + "（共" + std::to_string(characters(quote)) + "个字符）";
}

}  // namespace

std::string shown_text(std::string_view text) {
    std::string out;
    out.reserve(std::min<std::size_t>(text.size(), 4 * max_message_characters));
    for (;;) {
        const std::size_t open = text.find(open_quote);
        if (open == std::string_view::npos) break;
        const std::size_t from = open + open_quote.size();
        const std::size_t close = text.find(close_quote, from);
        // an unclosed quote runs to the end of the text
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        // The closing quote stays at the front of text, so it goes out with the next piece or the
        // final append.
        out.append(text.substr(0, from));
        out += shortened_quote(text.substr(from, end - from));
        text.remove_prefix(end);
    }
    out.append(text);
    const std::size_t total = characters(out);
    std::size_t cut = bytes_of_first(out, max_message_characters);
    std::size_t lines = 1;
    // Moves the cut back to the line break that would open line max_message_lines + 1.
    for (std::size_t i = 0; i < cut; ++i)
        if (out[i] == '\n' && ++lines > max_message_lines) {
            cut = i;
            break;
        }
    if (cut < out.size()) {
        out.resize(cut);
        out += "……（全文共" + std::to_string(total) + "个字符，以上是开头部分）";
    }
    return out;
}

void set_notifier(notifier* n) {
    installed = n != nullptr ? n : &fallback;
    end_start_up_messages();
    faults_told().clear();
}

void replace_notifier(notifier* n) { installed = n != nullptr ? n : &fallback; }

void begin_start_up_messages() {
    start_up_messages_held = true;
    start_up_messages_shown.clear();
    faults_told().clear();
}

void end_start_up_messages() {
    start_up_messages_held = false;
    start_up_messages_shown.clear();
}

notifier* installed_notifier() { return installed; }

void notify(const std::string& text, const std::string& caption) {
    // The full text is compared, so two messages that look alike only once shortened are both
    // shown.
    if (start_up_messages_held && !start_up_messages_shown.insert(caption + '\n' + text).second) return;
    installed->show_message(shown_text(text), shown_text(caption));
}

void notify_fault(const std::string& text, const std::string& caption) {
    if (!faults_told().insert(caption + '\n' + text).second) return;
    notify(text, caption);
}

// Questions skip both records, since each call needs its own answer.
bool confirm(const std::string& text, const std::string& caption) {
    return installed->ask_yes_no(shown_text(text), shown_text(caption));
}

}  // namespace luvaro
