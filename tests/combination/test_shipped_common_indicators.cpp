// Every indicator of the shipped 福彩3D system collection, ticked on the
// common-indicator table with one value, filters a run: the draw whose value
// it is survives, and the run keeps exactly the combinations that the
// condition test passes one by one.
#include <gtest/gtest.h>

#include <algorithm>

#include "combination/builder_fixture.h"
#include "combination/common_indicators.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

class shipped_common_indicators_test : public test::builder_test {};

// The value of a code with the numbers standing in a record appended after
// the history, as the builder judges a candidate; the record goes again.
std::int32_t value_for_numbers(const std::string& code, const std::array<std::int32_t, 3>& n) {
    const std::int32_t count = working_draw_data.RecordCount();
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111110);
    for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, n[static_cast<std::size_t>(p)]);
    std::int32_t v = 0;
    bool ok = false;
    if (code.starts_with("[q]")) {
        ok = formula_interpreter.Evaluate(std::string_view(code).substr(3), v);
    } else if (formula_handle f = formula_compiler.Compile(code)) {
        v = evaluate_formula(*f);
        ok = true;
    }
    working_draw_data.SetRecordCount(count);
    EXPECT_TRUE(ok) << code;
    return v;
}

TEST_F(shipped_common_indicators_test, every_shipped_code_ticked_with_a_value_filters_the_run) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    ASSERT_GT(working_draw_data.RecordCount(), 300);
    working_draw_data.SetRecordCount(300);  // enough history, and the test stays quick
    write_bytes("database/syszbcollect_p30.zbc", test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc")));
    tloadzbinfo& info = builder->loadzbinfo();
    tloadallinfo& all = builder->loadallinfo();
    std::vector<std::string> series;
    ASSERT_TRUE(load_common_indicators(info, all, series));
    ASSERT_EQ(info.count, 139 + 34);  // the catalogue codes and the identifiers it does not describe

    const draw_record& last = working_draw_data.Record(300);
    const std::array<std::int32_t, 3> drawn{last.fields[1], last.fields[2], last.fields[3]};
    const int drawn_number = drawn[0] * 100 + drawn[1] * 10 + drawn[2];
    for (std::int32_t i = 0; i < info.count; ++i) {
        tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(i)];
        SCOPED_TRACE(e.name + " " + e.code);
        for (std::int32_t k = 0; k < info.count; ++k) info.entries[static_cast<std::size_t>(k)].selected = 0;
        e.selected = 1;
        e.values[0] = value_for_numbers(e.code, drawn);
        e.value_count = 1;
        const run_outcome o = builder->regular_filter(filter_settings{});
        ASSERT_EQ(o.status, run_status::completed);
        const std::vector<int> survivors = result_numbers();
        ASSERT_FALSE(survivors.empty());
        EXPECT_TRUE(std::binary_search(survivors.begin(), survivors.end(), drawn_number));

        // Against the condition test, candidate by candidate (every seventh).
        std::int32_t index = 0;
        std::string name;
        ASSERT_TRUE(builder->CollectCommonConditions(index, name));
        ASSERT_TRUE(builder->CheckConditions());
        for (int c = 0; c < 1000; c += 7) {
            set_candidate(c);
            const bool passes = builder->TestCondition(1) == -1;
            EXPECT_EQ(passes, std::binary_search(survivors.begin(), survivors.end(), c)) << c;
        }
        builder->FreeCompiledConditions();
        e.selected = 0;
    }
    EXPECT_EQ(working_draw_data.RecordCount(), 300);
}

}  // namespace
}  // namespace luvaro
