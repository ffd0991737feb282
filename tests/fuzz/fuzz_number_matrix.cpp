// The number matrix files of the 通用走势图 page (10 x 10 at most) and of the
// 行列式 page (up to 33 a side, 100 cells), and the style list
// (save/tyzsdstyle.txt).
#include "fuzz_support.h"

#include "controls/more_charts.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    const std::string path = home.write("save/fuzz.txt", luvaro::fuzz::as_text(data, size));
    try {
        if (const auto m = luvaro::read_number_matrix_file(path))
            for (std::int32_t n = 0; n < 100; n += 7) (void)luvaro::matrix_column_of(*m, n);
        if (const auto m = luvaro::read_number_matrix_file(path, luvaro::matrix_wide_side_max))
            for (std::int32_t r = 0; r < m->rows; ++r)
                for (std::int32_t c = 0; c < m->cols; ++c) (void)m->at(c, r);
        (void)luvaro::load_style_list(path);
    } catch (const luvaro::error&) {
    }
    return 0;
}
