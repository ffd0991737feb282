#include "platform/notifier.h"

#include <cstdio>
#include <set>

#include "platform/fault_notice.h"
#include "platform/platform_globals.h"

namespace luvaro {
namespace {

class stderr_notifier final : public notifier {
public:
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

}  // namespace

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
    if (start_up_messages_held && !start_up_messages_shown.insert(caption + '\n' + text).second) return;
    installed->show_message(text, caption);
}

void notify_fault(const std::string& text, const std::string& caption) {
    if (!faults_told().insert(caption + '\n' + text).second) return;
    notify(text, caption);
}

bool confirm(const std::string& text, const std::string& caption) { return installed->ask_yes_no(text, caption); }

}  // namespace luvaro
