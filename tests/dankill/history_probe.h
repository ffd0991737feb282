#pragma once
// What a backtest must leave alone and what it must agree with, over the
// working history: its records with the cursor, and a formula's own values
// period by period.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"

namespace luvaro::test {

struct history_snapshot {
    std::vector<std::array<std::int32_t, draw_field_count>> fields;
    std::int32_t recno = 0;
    bool operator==(const history_snapshot&) const = default;
};

inline history_snapshot take_snapshot() {
    history_snapshot s;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) s.fields.push_back(working_draw_data.Record(r).fields);
    s.recno = working_draw_data.RecNo();
    return s;
}

// The values of a formula at every record and at an appended forecast record
// (all zero but its issue), the cursor moved to each in turn and put back.
inline std::vector<std::int32_t> per_period(const std::string& text) {
    const formula_handle f = formula_compiler.Compile(text);
    EXPECT_TRUE(f) << text;
    const std::int32_t recno = working_draw_data.RecNo();
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    std::vector<std::int32_t> out;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        working_draw_data.SetRecNo(r);
        out.push_back(f->Evaluate());
    }
    working_draw_data.SetRecNo(working_draw_data.RecordCount());
    working_draw_data.Delete(false);
    working_draw_data.SetRecNo(recno);
    return out;
}

}  // namespace luvaro::test
