// Every reader of a user's file, from the draw file up to the chase plans,
// refuses a file over its limit, a huge sparse file and a device without
// reading it: nothing of the file's size is ever allocated, the reader says
// no (an error, a message or its own refusal) and a store in memory stays as
// it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "analysis/custom_groups.h"
#include "analysis/distribution_charts.h"
#include "analysis/indicator_lines.h"
#include "combination/condition_groups.h"
#include "combination/group_condition_files.h"
#include "combination/notepad_groups.h"
#include "controls/more_charts.h"
#include "dankill/dankill_schemes.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "data/draw_table.h"
#include "forecast/chase_plans.h"
#include "forecast/prediction_analysis.h"
#include "forecast/recommendation.h"
#include "forecast/recommendation_search.h"
#include "indicators/value_choice.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/pictures.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/xml_dom.h"
#include "shell/alarms.h"
#include "shell/chart_system.h"
#include "shell/playway_list.h"
#include "shell/user_data_stores.h"
#include "support/test_support.h"
#include "trend/chart_editor.h"
#include "trend/trend_frame.h"

using namespace luvaro;

// The largest single allocation made while tracking is on: a file refused
// unread allocates nothing near its size.
// While tracking, an allocation of refuse_from bytes or more fails as it
// would when memory runs out.
namespace {
std::atomic<bool> tracking{false};
std::atomic<std::size_t> largest_allocation{0};
std::atomic<std::size_t> refuse_from{SIZE_MAX};
}  // namespace

void* operator new(std::size_t n) {
    if (tracking.load(std::memory_order_relaxed)) {
        std::size_t seen = largest_allocation.load();
        while (n > seen && !largest_allocation.compare_exchange_weak(seen, n)) {
        }
        if (n >= refuse_from.load()) throw std::bad_alloc();
    }
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// These replace the program's own pair, so malloc and free do belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

class allocation_watch {
public:
    explicit allocation_watch(std::size_t fail_from = SIZE_MAX) {
        largest_allocation = 0;
        refuse_from = fail_from;
        tracking = true;
    }
    ~allocation_watch() {
        tracking = false;
        refuse_from = SIZE_MAX;
    }
    std::size_t largest() const { return largest_allocation.load(); }
};

// Runs read; true when it raised one of the program's errors.
bool raises(const std::function<void()>& read) {
    try {
        read();
    } catch (const error&) {
        return true;
    }
    return false;
}

// One reader: where its file lies below the program folder, its limit, and a
// check that runs it on that file and tells whether it refused the file and
// left what it loads into as it was.
struct reader_case {
    const char* name;
    std::string relative;
    std::uintmax_t limit;
    std::function<bool(const std::string& path)> refuses;
};

enum class hostile { over_limit, sparse_3gib, device };

const char* hostile_name(hostile h) {
    switch (h) {
    case hostile::over_limit: return "one byte over the limit";
    case hostile::sparse_3gib: return "3 GiB sparse";
    case hostile::device: return "/dev/zero";
    }
    return "";
}

class ReaderLimits : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_user_data_stores();
        reset_chart_system();
        set_default_store_paths();
    }
    void TearDown() override {
        reset_user_data_stores();
        reset_chart_system();
        program_folder_test::TearDown();
    }

    // Puts the hostile file at relative (sparse files take no disk space; the
    // device is reached through a link, as a chosen file name could be).
    void place(const std::string& relative, hostile h, std::uintmax_t limit) const {
        const std::string p = path(relative);
        fs::create_directories(fs::path(p).parent_path());
        std::error_code ec;
        fs::remove(p, ec);
        if (h == hostile::device) {
            fs::create_symlink("/dev/zero", p);
            return;
        }
        write_bytes(relative, "");
        const std::uintmax_t size = h == hostile::over_limit ? limit + 1 : std::uintmax_t{3} << 30;
        ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(size)), 0);
    }

    bool told_about(const std::string& p) const {
        for (const auto& m : notes_.messages)
            if (m.text.find(p) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ReaderLimits, EveryReaderRefusesAFileOverItsLimitAHugeSparseFileAndADevice) {
    const zntj_schemes zntj_defaults = default_zntj_schemes(10, [](std::int32_t lo, std::int32_t) { return lo; });
    static constexpr std::uint8_t numbers[] = {1, 2};
    static constexpr std::int32_t hits[] = {1};
    // the tables and the chart system are made before any allocation is watched
    tail_group_table tails;
    number_group_table groups;
    append_group_condition(tails, {numbers, false, false, hits});
    append_group_condition(groups, {numbers, false, false, hits});
    chart_system->class_count = 0;
    const std::vector<reader_case> cases = {
        {"draw file", "database/basedata0.rec", max_draw_file_bytes,
         [](const std::string& p) {
             t_s_dm t;
             t.SetFileName(p);
             bool opened = false;
             const bool refused = raises([&] { opened = t.Open(); });
             return (refused || !opened) && t.RecordCount() == 0;
         }},
        {"plan formula library", "save/zhgl_ssjh_gs_library.txt", max_plan_library_bytes,
         [this](const std::string& p) {
             load_plan_formula_library();
             return ssjh_gs_library.empty() && file_refused(plan_formula_library_file()) && told_about(p);
         }},
        {"dan-kill scheme file", "save/tdsh/hmsh0.txt", max_scheme_file_bytes,
         [](const std::string& p) {
             std::optional<std::vector<std::string>> lines;
             return raises([&] { lines = load_scheme_file(p, 10, nullptr); }) || !lines;
         }},
        {"xtjs_zb list", "save/tdsh/xtjs_zb.txt", max_scheme_file_bytes,
         [](const std::string&) { return raises([] { (void)load_xtjs_zb_list(); }); }},
        {"recommendation scheme .dz", "save/dztj0.dz", max_zntj_file_bytes,
         [&](const std::string& p) {
             const zntj_page_load r = load_zntj_page(p, zntj_defaults);
             return !r.message.empty() && r.schemes == zntj_defaults;
         }},
        {"tail group file .whs", "t.whs", max_group_condition_file_bytes,
         [&](const std::string& p) {
             return !load_tail_group_file(tails, p, true) && tails.count == 1;
         }},
        {"number group file .chs", "n.chs", max_group_condition_file_bytes,
         [&](const std::string& p) {
             return !load_number_group_file(groups, p, false) && groups.count == 1;
         }},
        {"condition group .fz", "g.fz", max_condition_group_file_bytes,
         [](const std::string& p) { return !read_condition_group_file(p).has_value(); }},
        {"matrix style list", "save/tyzsdstyle.txt", max_style_list_bytes,
         [](const std::string& p) { return raises([&] { (void)load_style_list(p); }); }},
        {"chart system", "save/vergrid_p30.vg", max_chart_system_bytes,
         [](const std::string& p) {
             chart_system->class_count = 2;
             return !LoadChartSystem(p) && chart_system->class_count == 2 && file_refused(p) &&
                    !SaveChartSystem(p);
         }},
        {"plan store", "save/zhgl_xml_file.xml", max_store_file_bytes,
         [](const std::string&) {
             ssjh_items.items[0].str_ssjh_mm = "计划一";
             const tzhgl_ssjh_item before = ssjh_items;
             return !LoadPlanItems() && ssjh_items == before && !SavePlanItems();
         }},
        {"alarm history", "save/alarm_calc.xml", 16u << 20,
         [](const std::string&) {
             // refused or not there, the history is empty
             talarm_calc ring;
             (void)read_alarm_history(ring);
             return ring == talarm_calc{};
         }},
        {"typed values", "v.txt", 1u << 20,
         [](const std::string& p) { return raises([&] { (void)load_typed_values_text(p); }); }},
        {"play-way list", "save/cpplaywayset.cps", max_playway_list_bytes,
         [](const std::string&) { return raises([] { (void)load_playway_list(3); }); }},
        {"user indicator collection", "save/selfzbcollect.zbc", max_collection_file_bytes,
         [](const std::string&) {
             load_user_collection();
             return zbcollect.user_groups.empty();
         }},
        {"cold/warm/hot settings", "save/lwrset.lwr", max_lwr_settings_bytes,
         [](const std::string&) {
             lwr_settings[0] = 99;
             load_lwr_settings();
             return lwr_settings == lwr_default_settings;
         }},
        {"custom indicator group", "g.txt", max_group_file_bytes,
         [](const std::string& p) {
             tzbcollect_node group;
             group.add_entry("和值", "z_hz");
             const tzbcollect_node before = group;
             return !import_group_file(p, group) && group == before;
         }},
        {"condition list", "c.txt", max_condition_list_bytes,
         [](const std::string& p) { return !read_condition_list(p).has_value(); }},
        {"field chart rows", "database/tyzsd3.txt", max_field_chart_bytes,
         [](const std::string& p) {
             field_chart_rows rows{};
             const bool refused = raises([&] { rows = load_field_rows(3, 0, 9); });
             // a device is no file of rows: the defaults of the indicator stand
             return refused || (fs::is_symlink(p) && rows[0][0] == default_field_rows(3, 0, 9)[0]);
         }},
        {"plan item list", "items.txt", max_condition_list_bytes,
         [](const std::string& p) { return !read_item_list_file(p).has_value(); }},
        {"magic key formulas", "save/mlszh_key.txt", 1u << 20,
         [](const std::string& p) { return raises([&] { load_magic_key_formulas(p); }); }},
        {"recommendation conditions .dyt", "d.dyt", dztj_max_conditions * dztj_record_size,
         [](const std::string& p) {
             const dztj_read r = read_dztj_file(p);
             return !r.message.empty() && r.conditions.empty();
         }},
        {"text list", "list.txt", text_list_max_bytes,
         [](const std::string& p) { return !load_text_list(p).has_value(); }},
        {"trend list file", "save/matrixlist.txt", list_file_limit,
         [](const std::string& p) { return raises([&] { (void)open_list_file(p, {"a"}); }); }},
        {"notepad groups", "np.chs", 16u << 20,
         [](const std::string& p) { return !read_notepad_file(p).has_value(); }},
        {"number matrix .jz", "m.jz", 64 * 1024,
         [](const std::string& p) { return !read_number_matrix_file(p, 10).has_value(); }},
        {"picture", "pic/a.bmp", static_cast<std::uintmax_t>(max_picture_file_bytes),
         [](const std::string& p) { return raises([&] { (void)load_picture_file(p); }); }},
        {"settings file .ini", "save/x.ini", max_ini_file_bytes,
         [](const std::string& p) {
             ini_file f;
             const bool refused = raises([&] { f = ini_file::load(p); });
             return refused || f.read_string("a", "b", "none") == "none";
         }},
        {"XML document", "x.xml", 1u << 20,
         [](const std::string& p) { return raises([&] { (void)xml_document::load(p, "r", 1u << 20); }); }},
    };
    for (const reader_case& c : cases)
        for (hostile h : {hostile::over_limit, hostile::sparse_3gib, hostile::device}) {
            SCOPED_TRACE(std::string(c.name) + ", " + hostile_name(h));
            place(c.relative, h, c.limit);
            notes_.messages.clear();
            bool refused = false;
            std::size_t largest = 0;
            {
                allocation_watch watch;
                refused = c.refuses(path(c.relative));
                largest = watch.largest();
            }
            EXPECT_TRUE(refused);
            EXPECT_LT(largest, std::size_t{1} << 20);
        }
}

// Memory running out while a store loads is an error like the others: the
// user is told which file, the store in memory stays as it was (or empty,
// for the library read at start-up) and no save of the run replaces the file.
TEST_F(ReaderLimits, MemoryRunningOutAtALoadIsTheProgramsErrorNamingTheFile) {
    struct store_case {
        const char* name;
        std::string relative;
        std::string bytes;  // within every limit, but more than memory allows
        std::function<bool(const std::string& path)> refuses;
    };
    chart_system->class_count = 0;  // made before any allocation is watched
    std::string library;
    for (int i = 0; i < 40000; ++i) library += "z_hz\\100\\不定位胆码\\定码\\福彩3D\\5\\3\\统计\r\n";
    const std::string spaces(3u << 20, ' ');
    const std::vector<store_case> cases = {
        {"plan formula library", "save/zhgl_ssjh_gs_library.txt", utf8_to_gbk(library),
         [](const std::string&) {
             load_plan_formula_library();
             const bool refused = ssjh_gs_library.empty() && file_refused(plan_formula_library_file());
             save_plan_formula_library();
             return refused;
         }},
        {"plan store", "save/zhgl_xml_file.xml", "<zhgl/>" + spaces,
         [](const std::string&) {
             ssjh_items.items[0].str_ssjh_mm = "计划一";
             const tzhgl_ssjh_item before = ssjh_items;
             return !LoadPlanItems() && ssjh_items == before && !SavePlanItems();
         }},
        {"chart system", "save/vergrid_p30.vg", "<ver_grid/>" + spaces,
         [](const std::string& p) {
             chart_system->class_count = 2;
             return !LoadChartSystem(p) && chart_system->class_count == 2 && !SaveChartSystem(p);
         }},
        {"user indicator collection", "save/selfzbcollect.zbc", "<A>组\r\n" + spaces,
         [](const std::string&) {
             load_user_collection();
             const bool refused = zbcollect.user_groups.empty() && zbcollect.user_file_unread;
             save_user_collection();
             return refused;
         }},
        {"draw file", "database/basedata0.rec", std::string(std::size_t{10000} * draw_record_size, '\0'),
         [](const std::string& p) {
             t_s_dm t;
             t.SetFileName(p);
             const bool refused = raises([&] { (void)t.Open(); }) && t.RecordCount() == 0;
             // a save of the refused table raises or writes nothing: the bytes are checked below
             (void)raises([&] { t.Save(); });
             return refused;
         }},
    };
    for (const store_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(c.relative, c.bytes);
        notes_.messages.clear();
        bool refused = false;
        {
            allocation_watch watch(1u << 20);
            refused = c.refuses(path(c.relative));
        }
        EXPECT_TRUE(refused);
        if (std::string(c.name) != "draw file") {
            EXPECT_TRUE(told_about(path(c.relative)));
        }
        EXPECT_EQ(test::file_bytes(path(c.relative)), c.bytes);
    }
}

// The line readers stop at their line or row limit while reading: a file of
// short lines within the byte limit but with more entries than fit is
// refused, and what is held meanwhile stays far below the file's entries.
TEST_F(ReaderLimits, TheLibraryStopsAtItsEntryLimit) {
    const std::string line = "z_hz\\100\\不定位胆码\\定码\\福彩3D\\5\\3\\统计";
    std::string bytes;
    for (std::size_t i = 0; i < max_plan_library_lines + 1; ++i) bytes += line + "\r\n";
    ASSERT_LT(bytes.size(), max_plan_library_bytes);
    write_bytes("save/zhgl_ssjh_gs_library.txt", utf8_to_gbk(bytes));
    ssjh_gs_library.push_back({});
    load_plan_formula_library();
    EXPECT_TRUE(ssjh_gs_library.empty());
    EXPECT_TRUE(file_refused(plan_formula_library_file()));
    EXPECT_TRUE(told_about(path("save/zhgl_ssjh_gs_library.txt")));
    // no save of this run replaces it
    save_plan_formula_library();
    EXPECT_EQ(test::file_bytes(path("save/zhgl_ssjh_gs_library.txt")), utf8_to_gbk(bytes));

    // one entry less is the whole library
    bytes.erase(0, bytes.find('\n') + 1);
    write_bytes("save/zhgl_ssjh_gs_library.txt", utf8_to_gbk(bytes));
    notes_.messages.clear();
    load_plan_formula_library();
    EXPECT_EQ(ssjh_gs_library.size(), max_plan_library_lines);
    EXPECT_FALSE(file_refused(plan_formula_library_file()));
    EXPECT_TRUE(notes_.messages.empty());
}

// A group file of a million rows is refused with the count of its rows, and
// only the rows that fit are ever parsed.
TEST_F(ReaderLimits, GroupFilesParseNoMoreRowsThanFit) {
    struct group_case {
        const char* name;
        std::function<bool(const std::string&)> load;
        int capacity;
        const char* what;
    };
    const std::vector<group_case> cases = {
        {"t.whs", [](const std::string& p) { tail_group_table t; return load_tail_group_file(t, p, true); },
         tail_group_table::capacity, "个出号条件"},
        {"n.chs", [](const std::string& p) { number_group_table t; return load_number_group_file(t, p, true); },
         number_group_table::capacity, "个出号条件"},
    };
    std::string bytes;
    for (int i = 0; i < 1000000; ++i) bytes += "1 2=1\n";
    for (const group_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(c.name, bytes);
        notes_.messages.clear();
        std::size_t largest = 0;
        bool loaded = true;
        {
            allocation_watch watch;
            loaded = c.load(path(c.name));
            largest = watch.largest();
        }
        EXPECT_FALSE(loaded);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("中有1000000个条件"), std::string::npos) << notes_.messages[0].text;
        EXPECT_NE(notes_.messages[0].text.find("最多可添加的" + std::to_string(c.capacity)), std::string::npos);
        // the decoded text of the file, and nothing the size of a million rows
        EXPECT_LT(largest, 2 * bytes.size());
    }
}

// A condition group keeps five settings and two lines a member: past a
// thousand members the file is refused as before, without splitting the rest.
TEST_F(ReaderLimits, AConditionGroupSplitsNoMoreLinesThanAGroupHolds) {
    const std::string head = "组\r\n0\r\n1\r\n0\r\n5\r\n";
    std::string members;
    for (int i = 0; i < 1000; ++i) members += "条件\r\n和值\\z_hz\\1,2\r\n";
    struct shape {
        const char* name;
        std::string bytes;
        std::string want;  // the refusal's words; empty: read
    };
    std::string many = head + members;
    for (int i = 0; i < 500000; ++i) many += "x\r\n";
    const std::vector<shape> shapes = {
        {"a thousand members and blank lines", head + members + "\r\n\r\n\r\n", ""},
        {"a member too many", head + members + "条件\r\n和值\\z_hz\\1\r\n", "第2006行有误：一个条件分组最多只能有1000个条件"},
        {"a line after the last member", head + members + "x\r\n", "第2007行有误：缺少条件的名称、公式和取值"},
        {"blank lines, then more", head + members + "\r\n\r\nx\r\n", "第2006行有误：一个条件分组最多只能有1000个条件"},
        {"half a million lines more", many, "第2006行有误：一个条件分组最多只能有1000个条件"},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        write_bytes("g.fz", utf8_to_gbk(s.bytes));
        std::size_t largest = 0;
        std::expected<condition_group, std::string> g;
        {
            allocation_watch watch;
            g = read_condition_group_file(path("g.fz"));
            largest = watch.largest();
        }
        if (s.want.empty()) {
            ASSERT_TRUE(g.has_value()) << g.error();
            EXPECT_EQ(g->members.size(), 1000u);
        } else {
            ASSERT_FALSE(g.has_value());
            EXPECT_NE(g.error().find(s.want), std::string::npos) << g.error();
        }
        EXPECT_LT(largest, 2 * s.bytes.size() + (1u << 20));
    }
}

}  // namespace
