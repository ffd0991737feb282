// The parameter text of an alarm condition (str_param of the alarm file), read
// back into the editor's settings and built into conditions again.
#include "fuzz_support.h"

#include "platform/errors.h"
#include "shell/alarm_editor.h"
#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    const luvaro::alarm_editor_input base;
    std::string message;
    try {
        const std::string text = luvaro::gbk_to_utf8(luvaro::fuzz::as_text(data, size));
        const auto in = luvaro::alarm_input_from_param(text, base, message);
        if (in) (void)luvaro::build_alarm_conditions(*in, 3);
        // the same text of a lotto's file: reds 01..33 on six positions
        const luvaro::alarm_number_range reds{1, 33, 16};
        const auto lotto = luvaro::alarm_input_from_param(text, base, message, reds);
        if (lotto) (void)luvaro::build_alarm_conditions(*lotto, 6, reds);
    } catch (const luvaro::error&) {
    }
    return 0;
}
