/*
 * Checks how the chart system, a global table of classes, charts and chart items, is read from and
 * written to GBK-encoded XML files. The tests fill the table by hand or write a file byte for
 * byte, run one load, import or save, then compare the table, the file bytes and the messages told
 * to the user. Two rules recur: input that is refused leaves the table exactly as it was, and a
 * file that was refused is not written over by a later save. Since the table is global, the
 * fixture resets it before and after every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/text_codec.h"
#include "platform/xml_dom.h"
#include "shell/chart_system.h"
#include "shell/user_data_stores.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// Files declare GB2312, so Chinese text in them has to be given as GBK bytes, either through
// utf8_to_gbk or as hex escapes. Plain ASCII content can be appended as it is.
const std::string decl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

class ChartSystem : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_user_data_stores();
        reset_chart_system();
        clear_read_only();
        // These two counts yield the p30 in save/vergrid_p30.vg, the game file the tests below
        // expect. With other values LoadGameChartSystem would look for a different name.
        position_count = 3;
        extra_count = 0;
        std::filesystem::create_directories(path("save"));
    }
    void TearDown() override {
        // One test switches the run to read-only; that state and the global table must not outlast
        // the test that set them.
        clear_read_only();
        reset_chart_system();
        reset_user_data_stores();
        program_folder_test::TearDown();
    }

    // Writes into the slot at class_count and then raises the count. There is no bounds check, so
    // a caller must stay within the table; the fullest use below is 51 classes.
    static void add_class(tgrid_admin& g, const std::string& name) {
        g.class_names[static_cast<std::size_t>(g.class_count++)] = name;
    }
    // Clears the slot before filling it, so nothing of an earlier chart shows through. The class
    // index is stored unchecked, which lets a test make a chart whose class does not exist. The
    // returned reference points into the table itself, so changes made through it are what gets
    // saved.
    static tgrid_item& add_chart(tgrid_admin& g, const std::string& name, int cls, int items = 0) {
        tgrid_item& c = g.grids[static_cast<std::size_t>(g.grid_count++)];
        c = tgrid_item{};
        c.str_grid_mm = name;
        c.grid_class = cls;
        c.chart_item_count = items;
        return c;
    }
    // Every message ends in a newline, so comparing the whole result with one line also proves
    // that exactly one message was told.
    std::string texts() const {
        std::string out;
        for (const auto& m : notes_.messages) out += m.text + "\n";
        return out;
    }
};

}  // namespace

TEST_F(ChartSystem, AMissingGameFileIsCreatedWithTheRootOnlyAndReadsEmpty) {
    // Leaves something in memory, so the zero counts below show that loading a missing file
    // empties the table.
    add_class(*chart_system, "old");
    ASSERT_TRUE(LoadGameChartSystem());
    EXPECT_EQ(read_bytes("save/vergrid_p30.vg"), decl + "<ver_grid/>\r\n");
    EXPECT_EQ(chart_system->class_count, 0);
    EXPECT_EQ(chart_system->grid_count, 0);
}

TEST_F(ChartSystem, AHandWrittenFileIsReadByPositionWithItsDefaults) {
    // 走势 = D7 DF CA C6, 镕 = E9 46
    write_bytes("save/x.tbx",
                decl +
                    "<ver_grid><grid_class0 str_grid_class_mm=\"\xD7\xDF\xCA\xC6\">"
                    "<grid0 str_grid_mm=\"\xE9\x46\">"
                    "<grid_item0 str_caption=\"c\" str_zb=\"z_hz\" str_note=\"l1&#13;&#10;l2\" str_a=\"a\\b\" "
                    "str_b=\"B\" str_c=\"C\" str_num_param=\"1\\0\\3\\2\\-1\\9\\2\\1\\1\"/>"
                    "<whatever str_num_param=\"\"/>"
                    "<grid_item2 str_num_param=\"0\\1\\259\\260\\0\\0\\0\\0\\0\\77\"/>"
                    "</grid0><grid1 bln_tjq=\"False\"/></grid_class0>"
                    "<grid_class1/></ver_grid>");
    ASSERT_TRUE(LoadChartSystem(path("save/x.tbx")));
    const tgrid_admin& g = *chart_system;
    ASSERT_EQ(g.class_count, 2);
    EXPECT_EQ(g.class_names[0], "走势");
    // A class without a name attribute still takes its place in the table, with an empty name.
    EXPECT_EQ(g.class_names[1], "");
    ASSERT_EQ(g.grid_count, 2);
    const tgrid_item& chart = g.grids[0];
    EXPECT_EQ(chart.str_grid_mm, "镕");
    EXPECT_TRUE(chart.bln_tjq);  // absent: true
    EXPECT_EQ(chart.grid_class, 0);
    // The element called "whatever" counts as the second item: its place among its siblings
    // decides, not its tag.
    ASSERT_EQ(chart.chart_item_count, 3);
    const titem_data_info& a = chart.items[0];
    EXPECT_EQ(a.str_caption, "c");
    EXPECT_EQ(a.str_zb, "z_hz");
    EXPECT_EQ(a.str_note, "l1\r\nl2");
    EXPECT_EQ(a.str_a, "a\\b");
    EXPECT_EQ(a.str_b, "B");
    EXPECT_EQ(a.str_c, "C");
    // The list 1\0\3\2\-1\9\2\1\1 fills nine fields in a fixed order: bln_zx 1, bln_ylz 0,
    // tz_style 3, grid_style 2, zbqz_from -1, zbqz_to 9, szws 2, then bln_cyli and
    // bln_vari_bgcolor, both 1.
    EXPECT_TRUE(a.bln_zx);
    EXPECT_FALSE(a.bln_ylz);
    EXPECT_EQ(a.tz_style, 3);
    EXPECT_EQ(a.grid_style, 2);
    EXPECT_EQ(a.zbqz_from, -1);
    EXPECT_EQ(a.zbqz_to, 9);
    EXPECT_EQ(a.szws, 2);
    EXPECT_TRUE(a.bln_cyli);
    EXPECT_TRUE(a.bln_vari_bgcolor);
    EXPECT_EQ(chart.items[1], titem_data_info{});  // an empty list: nine zeros
    EXPECT_EQ(chart.items[2].tz_style, 3);         // 259: the low 8 bits
    // 260 - 256 = 4. The same list carries a tenth number, 77, which belongs to no field and does
    // not make the load fail.
    EXPECT_EQ(chart.items[2].grid_style, 4);
    EXPECT_TRUE(chart.items[2].bln_ylz);
    EXPECT_FALSE(g.grids[1].bln_tjq);
    EXPECT_EQ(g.grids[1].chart_item_count, 0);
}

TEST_F(ChartSystem, ChartsAreSavedGroupedByClassAndARoundTripIsByteIdentical) {
    tgrid_admin& g = *chart_system;
    add_class(g, "甲");
    add_class(g, "乙");
    add_class(g, "空");
    // A is added first but belongs to class 1, so it must come after B, the chart of class 0, in
    // the file.
    tgrid_item& first = add_chart(g, "A", 1, 1);
    first.items[0].str_caption = "镕";
    first.items[0].str_note = "x\r\ny";
    first.items[0].bln_zx = true;
    first.items[0].grid_style = 1;
    first.items[0].zbqz_from = 0;
    first.items[0].zbqz_to = 27;
    first.items[0].szws = 2;
    first.items[0].bln_vari_bgcolor = true;
    add_chart(g, "B", 0).bln_tjq = false;
    add_chart(g, "C", 1);
    add_chart(g, "orphan", 7);  // no such class: not written
    ASSERT_TRUE(SaveChartSystem(path("save/s.tbx")));
    const std::string first_bytes = read_bytes("save/s.tbx");
    // Chart numbers start again at 0 within each class: A and C become grid0 and grid1 of
    // grid_class1. The class without charts is still written, so its name survives.
    EXPECT_EQ(first_bytes,
              decl + utf8_to_gbk("<ver_grid><grid_class0 str_grid_class_mm=\"甲\"><grid0 str_grid_mm=\"B\" "
                                 "bln_tjq=\"False\"/></grid_class0><grid_class1 str_grid_class_mm=\"乙\"><grid0 "
                                 "str_grid_mm=\"A\" bln_tjq=\"True\"><grid_item0 str_caption=\"镕\" str_zb=\"\" "
                                 "str_note=\"x&#13;&#10;y\" str_a=\"\" str_b=\"\" str_c=\"\" "
                                 "str_num_param=\"1\\0\\0\\1\\0\\27\\2\\0\\1\"/></grid0><grid1 str_grid_mm=\"C\" "
                                 "bln_tjq=\"True\"/></grid_class1><grid_class2 str_grid_class_mm=\"空\"/></ver_grid>") +
                  "\r\n");

    ASSERT_TRUE(LoadChartSystem(path("save/s.tbx")));
    // Four charts were in memory, but the orphan never reached the file. After loading, the charts
    // stand in class order B, A, C instead of the order they were added in.
    ASSERT_EQ(chart_system->grid_count, 3);
    EXPECT_EQ(chart_system->grids[0].str_grid_mm, "B");
    EXPECT_EQ(chart_system->grids[1].str_grid_mm, "A");
    EXPECT_EQ(chart_system->grids[2].str_grid_mm, "C");
    EXPECT_EQ(chart_system->grids[1].items[0].str_note, "x\r\ny");
    EXPECT_EQ(chart_system->class_count, 3);
    ASSERT_TRUE(SaveChartSystem(path("save/s.tbx")));
    EXPECT_EQ(read_bytes("save/s.tbx"), first_bytes);
}

TEST_F(ChartSystem, OneClassIsSavedAsGridClass0WithOnlyItsCharts) {
    tgrid_admin& g = *chart_system;
    add_class(g, "甲");
    add_class(g, "乙");
    add_chart(g, "A", 1);
    add_chart(g, "B", 0);
    SaveChartClass(path("save/one.ltb"), 1);
    EXPECT_EQ(read_bytes("save/one.ltb"),
              decl + utf8_to_gbk("<ver_grid><grid_class0 str_grid_class_mm=\"乙\"><grid0 str_grid_mm=\"A\" "
                                 "bln_tjq=\"True\"/></grid_class0></ver_grid>") +
                  "\r\n");
    // Valid indexes of a table of 51 classes run from 0 to 50, so these are the nearest values
    // outside on either side. The index is checked before the file is created.
    for (int bad : {-1, 51}) {
        EXPECT_THROW(SaveChartClass(path("save/two.ltb"), bad), range_error);
        EXPECT_FALSE(std::filesystem::exists(path("save/two.ltb")));
    }
}

TEST_F(ChartSystem, ImportMatchesClassNamesExactlyAndAppendsTheCharts) {
    tgrid_admin& g = *chart_system;
    add_class(g, "甲");
    add_class(g, "abc");
    add_chart(g, "first", 0);
    // Both classes carry the tag grid_class0, so only the name can tell them apart. "abc" joins
    // the existing class 1, while "ABC" differs in case and is appended as class 2.
    write_bytes("save/in.ltb", decl +
                                   "<ver_grid><grid_class0 str_grid_class_mm=\"abc\"><grid0 str_grid_mm=\"n1\"/>"
                                   "<grid1 str_grid_mm=\"n2\"/></grid_class0><grid_class0 "
                                   "str_grid_class_mm=\"ABC\"><grid0 str_grid_mm=\"n3\"/></grid_class0></ver_grid>");
    ASSERT_TRUE(ImportChartClass(path("save/in.ltb")));
    ASSERT_EQ(g.class_count, 3);
    EXPECT_EQ(g.class_names[2], "ABC");
    ASSERT_EQ(g.grid_count, 4);
    EXPECT_EQ(g.grids[0].str_grid_mm, "first");
    EXPECT_EQ(g.grids[1].str_grid_mm, "n1");
    EXPECT_EQ(g.grids[1].grid_class, 1);
    EXPECT_EQ(g.grids[2].grid_class, 1);
    EXPECT_EQ(g.grids[3].str_grid_mm, "n3");
    EXPECT_EQ(g.grids[3].grid_class, 2);
    // One message covers the whole import, and of the two classes it names the later one.
    EXPECT_EQ(texts(), "已加载《ABC》分类图表到图表系统\n");
}

TEST_F(ChartSystem, AnEmptyClassFileChangesNothingAndAMissingOneIsReported) {
    add_class(*chart_system, "甲");
    const tgrid_admin before = *chart_system;
    write_bytes("save/empty.ltb", decl + "<ver_grid/>");
    ASSERT_TRUE(ImportChartClass(path("save/empty.ltb")));
    EXPECT_EQ(*chart_system, before);
    EXPECT_EQ(texts(), "已加载《》分类图表到图表系统\n");

    notes_.messages.clear();
    EXPECT_FALSE(ImportChartClass(path("save/none.ltb")));
    // Unlike the game file, a missing class file is not created by the attempt to read it.
    EXPECT_FALSE(std::filesystem::exists(path("save/none.ltb")));
    EXPECT_EQ(*chart_system, before);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(texts().find(path("save/none.ltb")), std::string::npos);
}

TEST_F(ChartSystem, AFileBeyondTheTablesIsRefusedWithAMessageAndChangesNothing) {
    // Builds a file with the given number of classes, charts in each class and items in each
    // chart, so that one limit at a time can be overstepped.
    auto charts = [](int classes, int charts_per_class, int items) {
        std::string s = decl + "<ver_grid>";
        for (int k = 0; k < classes; ++k) {
            s += "<grid_class" + std::to_string(k) + " str_grid_class_mm=\"c" + std::to_string(k) + "\">";
            for (int j = 0; j < charts_per_class; ++j) {
                s += "<grid" + std::to_string(j) + ">";
                for (int n = 0; n < items; ++n) s += "<grid_item" + std::to_string(n) + "/>";
                s += "</grid" + std::to_string(j) + ">";
            }
            s += "</grid_class" + std::to_string(k) + ">";
        }
        return s + "</ver_grid>";
    };
    // One number to start with and 51 more from the loop make 52.
    std::string numbers52 = "0";
    for (int j = 1; j < 52; ++j) numbers52 += "\\0";
    struct row {
        const char* what;
        std::string bytes;
    };
    // The tags a, b and c stand for class, chart and item by depth. The value 256 is in seventh
    // place, szws, where it is refused, whereas 259 in third place was cut to its low 8 bits in
    // the test above.
    const row rows[] = {
        {"52 classes", charts(52, 0, 0)},
        {"502 charts", charts(2, 251, 0)},
        {"62 items", charts(1, 1, 62)},
        {"digit count 256", decl + "<ver_grid><a><b><c str_num_param=\"0\\0\\0\\0\\0\\0\\256\"/></b></a></ver_grid>"},
        {"52 numbers", decl + "<ver_grid><a><b><c str_num_param=\"" + numbers52 + "\"/></b></a></ver_grid>"},
        {"not a number", decl + "<ver_grid><a><b><c str_num_param=\"1\\y\"/></b></a></ver_grid>"},
        {"bad flag", decl + "<ver_grid><a><b bln_tjq=\"maybe\"/></a></ver_grid>"},
        {"malformed", decl + "<ver_grid><a></ver_grid>"},
        {"wrong root", decl + "<predict/>"},
    };
    // The largest file the tables hold is read.
    write_bytes("save/vergrid_p30.vg", charts(51, 9, 0));
    ASSERT_TRUE(LoadGameChartSystem());
    EXPECT_EQ(chart_system->class_count, 51);
    // 51 classes of 9 charts each: 51 * 9 = 459.
    EXPECT_EQ(chart_system->grid_count, 459);

    for (const row& r : rows) {
        reset_chart_system();
        notes_.messages.clear();
        // A class and a chart in memory would reveal a load that cleared or partly filled the
        // table before it failed.
        add_class(*chart_system, "保留");
        add_chart(*chart_system, "图", 0);
        const tgrid_admin before = *chart_system;
        write_bytes("save/vergrid_p30.vg", r.bytes);
        EXPECT_FALSE(LoadGameChartSystem()) << r.what;
        EXPECT_EQ(*chart_system, before) << r.what;
        ASSERT_EQ(notes_.messages.size(), 1u) << r.what;
        EXPECT_NE(texts().find(path("save/vergrid_p30.vg")), std::string::npos) << r.what;
        // After a refused load, memory does not hold what the file holds, so a save would replace
        // the user's charts with unrelated ones. It has to fail and leave the bytes alone.
        EXPECT_FALSE(SaveGameChartSystem()) << r.what;
        EXPECT_EQ(read_bytes("save/vergrid_p30.vg"), r.bytes) << r.what;
    }
}

TEST_F(ChartSystem, AnImportPastFiftyOneClassesIsRefusedAndChangesNothing) {
    for (int k = 0; k < 51; ++k) add_class(*chart_system, numbered("c", k));
    const tgrid_admin before = *chart_system;
    // The table is already full, so "new" would need a 52nd slot. The chart under c3, which comes
    // first in the file, must not be left behind either: an import is taken whole or not at all.
    write_bytes("save/in.ltb", decl + "<ver_grid><grid_class0 str_grid_class_mm=\"c3\"><grid0/></grid_class0>"
                                      "<grid_class0 str_grid_class_mm=\"new\"/></ver_grid>");
    EXPECT_FALSE(ImportChartClass(path("save/in.ltb")));
    EXPECT_EQ(*chart_system, before);
    EXPECT_EQ(texts().find("已加载"), std::string::npos);
}

TEST_F(ChartSystem, AReadOnlyRunDoesNotCreateTheGameFile) {
    set_read_only(home_, "只读");
    // The load still succeeds without the file; only its creation is left out.
    ASSERT_TRUE(LoadGameChartSystem());
    EXPECT_FALSE(std::filesystem::exists(path("save/vergrid_p30.vg")));
}

TEST_F(ChartSystem, AFileWithTwoRootsOrTextAfterTheRootIsRefusedAndNoSaveOfTheRunWritesOverIt) {
    const std::string element = "<ver_grid><grid_class0 str_grid_class_mm=\"c\"><grid0 str_grid_mm=\"g\"/></grid_class0></ver_grid>";
    const std::string whole = decl + element + "\r\n";
    struct row {
        const char* what;
        std::string bytes;
    };
    // The last two rows begin with a complete, empty root. A reader that stopped there would
    // report an empty chart system, and the next save would wipe out the real one behind it.
    const row rows[] = {
        {"two roots", decl + element + element},
        {"text after the root", whole + "trailing text"},
        {"an empty root, then the whole chart system", decl + "<ver_grid/>" + element},
        {"an empty root, then the whole file", "<ver_grid/>\r\n" + whole},
    };
    for (const row& r : rows) {
        // The same bytes are tried as the game file, as a chart system under another name and as a
        // class file.
        for (const char* name : {"save/vergrid_p30.vg", "save/copy.tbx", "save/one.ltb"}) {
            reset_chart_system();
            set_notifier(&notes_);  // each case a run of its own: its fault is told
            notes_.messages.clear();
            add_class(*chart_system, "保留");
            add_chart(*chart_system, "图", 0);
            const tgrid_admin before = *chart_system;
            write_bytes(name, r.bytes);
            const std::string file = path(name);
            // The ending picks the reader: .ltb files go through the class import, the others
            // through the full load.
            const bool is_class = std::string(name).ends_with(".ltb");
            EXPECT_FALSE(is_class ? ImportChartClass(file) : LoadChartSystem(file)) << r.what << " " << name;
            EXPECT_EQ(*chart_system, before) << r.what << " " << name;
            ASSERT_EQ(notes_.messages.size(), 1u) << r.what << " " << name;
            EXPECT_NE(texts().find(file), std::string::npos) << texts();
            EXPECT_NE(texts().find("不是有效的 XML 文件"), std::string::npos) << texts();
            EXPECT_EQ(texts().find("已加载"), std::string::npos) << texts();

            // Neither the save of the run nor a save of a class into the file writes over it.
            EXPECT_FALSE(SaveChartSystem(file)) << r.what << " " << name;
            // Class 0 exists here, so the exception comes from the refused file and not from the
            // index.
            EXPECT_THROW(SaveChartClass(file, 0), error) << r.what << " " << name;
            EXPECT_EQ(read_bytes(name), r.bytes) << r.what << " " << name;
        }
    }
}
