// The formula compilers (user text of conditions, charts and plans): the
// integer language and the real-valued one, each compiled and evaluated once
// over a small history.
#include "fuzz_support.h"

#include "data/data_globals.h"
#include "indicators/float_formulas.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/errors.h"

namespace {

// Runs each input through the integer compiler and then the real-valued one, evaluating whatever
// compiles against one 30-draw history. That history lives in library globals, is built on the
// first call and is shared by all later inputs. A luvaro::error in the first pass does not keep
// the second from running.
void set_up_history() {
    luvaro::reset_indicator_globals();
    luvaro::fill_operator_dictionary();
    luvaro::main_count = 3;
    luvaro::position_count = 3;
    luvaro::main_min = 0;
    luvaro::main_max = 9;
    luvaro::extra_count = 0;
    luvaro::build_zone_tables();
    luvaro::working_draw_data.Clear(false);
    luvaro::working_draw_data.Edit();
    for (std::int32_t issue = 1; issue <= 30; ++issue) {
        luvaro::working_draw_data.Append();
        luvaro::working_draw_data.SetFieldValue(0, 2024000 + issue);
        // The remainder keeps numbers within main_min to main_max: issue 1 gives 4, 6, 8.
        for (int k = 1; k <= 3; ++k) luvaro::working_draw_data.SetFieldValue(k, (issue * (k + 2) + k) % 10);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    // A static initialiser runs once per process, so later inputs skip the setup.
    static const bool ready = (set_up_history(), true);
    (void)ready;
    const std::string_view text = luvaro::fuzz::as_text(data, size);
    luvaro::working_draw_data.SetRecNo(luvaro::working_draw_data.RecordCount());
    try {
        (void)luvaro::check_formula_syntax(text);
        if (const luvaro::formula_handle f = luvaro::formula_compiler.Compile(text)) (void)f->Evaluate();
    } catch (const luvaro::error&) {
    }
    // Back to the newest draw, so the second pass does not depend on where the first left the
    // cursor.
    luvaro::working_draw_data.SetRecNo(luvaro::working_draw_data.RecordCount());
    try {
        if (const luvaro::float_formula_handle f = luvaro::compile_float(text)) (void)luvaro::evaluate_float_formula(*f);
    } catch (const luvaro::error&) {
    }
    return 0;
}
