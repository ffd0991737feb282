#pragma once
// The built-in indicators that look at the current draw alone: each routine
// reads the record under the cursor of working_draw_data and the game globals
// (position_count, extra_count, main_min, main_max, the zone tables) and
// returns one signed 32-bit value. None moves the cursor or allocates.
//
// Notation: P = position_count (0..7), x1..xP the numbers at the working
// positions (fields 1..P, in position order), the tail of a number is the
// number mod 10. A number is big when it lies above the first bound of
// zone_table_2, small otherwise. Arithmetic is checked: an overflow raises
// overflow_error, an index outside a fixed table range_error, a division of the
// mean by zero positions zero_divide_error.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/draw_table.h"
#include "indicators/formula_nodes.h"

namespace luvaro {

// The fields the routines of the current draw read (0..10 at most), packed:
// 48 bytes a record instead of 248, so a whole history of them stays in the
// processor's cache while a column is read.
inline constexpr int compact_field_count = 12;
struct compact_record {
    std::array<std::int32_t, compact_field_count> fields{};
};

// Fields 0..11 of every record of working_draw_data, packed; the records
// changed since the last use are copied again.
class compact_history {
public:
    // Record first (1..RecordCount()) and the ones after it, packed.
    const compact_record* records(std::int32_t first);
    // Field i (0..11) of record first and the ones after it, one after the other.
    const std::int32_t* field(int i, std::int32_t first);
    void clear();

private:
    void refresh();
    std::vector<compact_record> records_;  // records_[r - 1] for record r
    std::array<std::vector<std::int32_t>, compact_field_count> columns_;  // columns_[i][r - 1]
    std::uint64_t since_ = 0;  // the change stamp of the table when last brought up to date
    bool built_ = false;
};

// A routine of the current draw in two more forms: its values for an array of
// records, whole or packed (the fast paths of candidate batches and whole
// columns). Same values, same errors. Beside the packed records, columns
// may hold the same fields one column after the other (field f of record k at
// columns[f * n + k]; a candidate batch has them), or be nullptr.
struct current_draw_forms {
    indicator_callback routine;
    void (*over_records)(const draw_record* records, std::size_t n, std::int32_t* out);
    void (*over_compact)(const compact_record* records, const std::int32_t* columns, std::size_t n,
                         std::int32_t* out);
};

// The one prime test of the program: 1 counts as prime, 0 and negative numbers
// do not.
bool is_prime(std::int32_t n);

// The routine of every name that is not built in: invalid_value.
std::int32_t default_indicator();

namespace builtin {

// Constants and fields.
std::int32_t zqs();     // record number of the current period
std::int32_t jgf();     // 2000000000, the group separator of list-taking functions
std::int32_t test();    // field 10, the scratch slot windows chart
std::int32_t z_num1();  // field k: the number at working position k
std::int32_t z_num2();
std::int32_t z_num3();
std::int32_t z_num4();
std::int32_t z_num5();
std::int32_t z_num6();
std::int32_t z_num7();
std::int32_t f_num1();  // field P+1, the first extra number
std::int32_t f_num2();  // field P+2, the second extra number

// Sums and whole-draw values.
std::int32_t z_hz();    // sum
std::int32_t z_hw();    // tail of the sum
std::int32_t z_wh();    // sum of the tails
std::int32_t z_aver();  // mean, halves rounded up
std::int32_t z_zds();   // largest number
std::int32_t z_zxs();   // smallest number
std::int32_t z_kd();    // span: largest - smallest
std::int32_t z_zjs();   // the number nearest the mean, the earlier on a tie
std::int32_t z_dxhm();  // the draw read as one decimal number
std::int32_t z_zxhm();  // the draw sorted ascending as one number
std::int32_t z_js();    // product
std::int32_t z_wjh();   // sum of position times number
std::int32_t z_fwjh();  // sum of (P - position + 1) times number
std::int32_t z_jwh();   // sum over pairs of the tail of their product

// Sums over a class of numbers.
std::int32_t z_jshe();      // odd numbers
std::int32_t z_oshe();      // even numbers
std::int32_t z_zshe();      // prime numbers
std::int32_t z_hshe();      // numbers that are not prime
std::int32_t z_dxqdshe();   // big numbers
std::int32_t z_dxqxshe();   // small numbers
std::int32_t z_dzxqxshe();  // numbers of the small third (zone_table_3)
std::int32_t z_dzxqzshe();  // numbers of the middle third
std::int32_t z_dzxqdshe();  // numbers of the big third
std::int32_t z_c3yshe();    // sum of the remainders mod 3
std::int32_t z_c4yshe();    // ... mod 4
std::int32_t z_c5yshe();    // ... mod 5
std::int32_t z_0lhe();      // numbers of route 0 (mod 3)
std::int32_t z_1lhe();
std::int32_t z_2lhe();
std::int32_t z_gwhe();  // tails of 5 or more (the tails are added)
std::int32_t z_xjhe();  // odd and small
std::int32_t z_djhe();  // odd and big
std::int32_t z_xohe();  // even and small
std::int32_t z_dohe();  // even and big
std::int32_t z_xzhe();  // prime and small
std::int32_t z_dzhe();  // prime and big
std::int32_t z_xhhe();  // not prime and small
std::int32_t z_dhhe();  // not prime and big

// Counts of numbers in a class.
std::int32_t z_jsgs();  // odd
std::int32_t z_zsgs();  // prime
std::int32_t z_dsgs();  // big: x - main_min + 1 > (main_max - main_min + 1) div 2
std::int32_t z_ymgs();  // tail 1, 2, 5, 8 or 9
std::int32_t z_gwgs();  // tail of 5 or more
std::int32_t z_wzgs();  // distinct tails
std::int32_t z_c3y0();  // remainder mod 3 is 0
std::int32_t z_c3y1();
std::int32_t z_c3y2();
std::int32_t z_c4y0();
std::int32_t z_c4y1();
std::int32_t z_c4y2();
std::int32_t z_c4y3();
std::int32_t z_c5y0();
std::int32_t z_c5y1();
std::int32_t z_c5y2();
std::int32_t z_c5y3();
std::int32_t z_c5y4();
std::int32_t z_3fq_1qgs();  // in the small third (indicator code only)
std::int32_t z_3fq_2qgs();  // in the middle third (indicator code only)
std::int32_t z_3fq_3qgs();  // in the big third (indicator code only)

// Remainders of the tails read as one decimal number.
std::int32_t z_c3ys();
std::int32_t z_c4ys();
std::int32_t z_c6ys();
std::int32_t z_c7ys();
std::int32_t z_c8ys();
std::int32_t z_c9ys();

// Gaps, runs and shape.
std::int32_t z_zdjj();   // largest adjacent distance, at least 1
std::int32_t z_zxjj();   // smallest adjacent distance, at most 999
std::int32_t z_jjgs();   // distinct adjacent distances
std::int32_t z_dxmj();   // largest of x1 - xP + 9 and the adjacent distances
std::int32_t z_zxmj();   // the same on the sorted draw
std::int32_t z_dds();    // adjacent positions with different numbers
std::int32_t z_lmzs();   // adjacent pairs rising by exactly one
std::int32_t z_maxlh();  // longest run rising by one, at least 1
std::int32_t z_jhlx();   // adjacent pairs both odd
std::int32_t z_ohlx();   // both even
std::int32_t z_zhlx();   // both prime
std::int32_t z_hhlx();   // both not prime
std::int32_t z_ac();     // distinct differences over all pairs, 0 included
std::int32_t z_sd();     // largest distance of a number to its nearest neighbour

// Extra numbers (indicator codes only).
std::int32_t f_hz();    // sum of the extra numbers
std::int32_t f_aver();  // their mean, halves rounded up
std::int32_t f_cz();    // second extra number minus the first

// The forms of routine when it is one of the routines above of the current
// draw alone (not zqs, which is the period itself, nor jgf); else nullptr.
const current_draw_forms* forms_of(indicator_callback routine);

}  // namespace builtin
}  // namespace luvaro
