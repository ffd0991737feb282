/*
 * Checks how the scheme and plan stores are created, read, refused and written back, largely by
 * comparing exact GBK bytes with the globals mlszh_fa_list and ssjh_items. Schemes lie under
 * cp<current_game> in a file named after position_count and extra_count; plans lie in one file,
 * under cp<current_game> and then p<position_count>. A load leaves state behind that the saves
 * depend on: schemes go to the path last loaded, and a refused load makes saves fail until a load
 * succeeds. That is why tests load before they save, and why the fixture resets this state around
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/data_globals.h"
#include "platform/folder_lock.h"
#include "platform/text_codec.h"
#include "platform/xml_dom.h"
#include "shell/game_switch.h"
#include "shell/user_data_stores.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// This matches the first line the stores write, carriage return and line feed included, so it
// serves both to build input and to compare output byte for byte.
const std::string decl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

// Gives each test a program folder with three positions, no extra ones and game 0, so the scheme
// file is save/predict_xml_file_30.xml unless the test changes the counts.
class UserDataStores : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        // The stores remember things between calls, such as the last loaded path and a refusal.
        // That memory is dropped before the default paths are set; loops that play several runs in
        // one test repeat the two calls in this order.
        reset_user_data_stores();
        clear_read_only();
        set_default_store_paths();
        position_count = 3;
        extra_count = 0;
        current_game = 0;
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT has ended a test early, so the global read-only
        // and store state is cleared here and not at the end of each test.
        clear_read_only();
        reset_user_data_stores();
        program_folder_test::TearDown();
    }

    // A scheme store holding branch cp<game> with the given mls content,
    // written as GBK bytes.
    void write_predict(const std::string& mls_content, int game = 0) const {
        // All 21 branches, cp0 to cp20, are written and only the one of the given game gets
        // content. The content is passed as UTF-8, since the branches are converted together at
        // the end.
        std::string cps;
        for (int k = 0; k < 21; ++k)
            cps += "<cp" + std::to_string(k) + "><mls>" + (k == game ? mls_content : "") + "</mls></cp" +
                   std::to_string(k) + ">";
        write_bytes("save/predict_xml_file_30.xml",
                    decl + "<predict><regular_set/><cpstyle>" + utf8_to_gbk(cps) + "</cpstyle></predict>\r\n");
    }

    // In a file the nine numbers of the item are joined in the order category, method, qz_from,
    // qz_to, mls_index, enabled, show_ws, justify, ws, so this one becomes 2\0\1\9\3\1\0\1\2. The
    // last character of the name is outside GB2312, so a conversion limited to the declared
    // encoding would lose it.
    static tmlszh_fa one_scheme() {
        tmlszh_fa fa;
        fa.fa_name = "方案镕";
        fa.count = 1;
        tmlszh_fa_data& d = fa.items[0];
        d.zb_code = "z_hz";
        d.zb_caption = "和值";
        d.category = 2;
        d.method = 0;
        d.qz_from = 1;
        d.qz_to = 9;
        d.mls_index = 3;
        d.enabled = true;
        d.show_ws = false;
        d.justify = 1;
        d.ws = 2;
        return fa;
    }
};

}  // namespace

TEST_F(UserDataStores, ANewInstallationCreatesBothStoresEmpty) {
    // Leftovers are placed in the globals first, because loading a missing file must also replace
    // what was in memory, not merely create the file.
    mlszh_fa_list.push_back(one_scheme());
    ssjh_items.items[0].str_ssjh_mm = "旧";
    ssjh_items.bln_ssjh_sort = false;
    ASSERT_TRUE(LoadPredictSchemes());
    ASSERT_TRUE(LoadPlanItems());

    std::string cps;
    for (int k = 0; k <= 20; ++k) cps += "<cp" + std::to_string(k) + "><mls/></cp" + std::to_string(k) + ">";
    EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"),
              decl + "<predict><regular_set/><cpstyle>" + cps + "</cpstyle></predict>\r\n");
    EXPECT_EQ(predict_store_file, path("save/predict_xml_file_30.xml"));
    EXPECT_TRUE(mlszh_fa_list.empty());

    // Each new branch gets 150 empty items directly under ssjh, with no p element around them. A p
    // element comes only with the first save for a position count.
    std::string plan_cps;
    for (int k = 0; k <= 20; ++k) {
        plan_cps += "<cp" + std::to_string(k) + "><ssjh>";
        for (int j = 0; j < 150; ++j) plan_cps += "<zhgl_ssjh_items" + std::to_string(j) + "/>";
        plan_cps += "</ssjh></cp" + std::to_string(k) + ">";
    }
    EXPECT_EQ(read_bytes("save/zhgl_xml_file.xml"),
              decl + "<zhgl><regular_set/><cpstyle>" + plan_cps + "</cpstyle></zhgl>\r\n");
    // The switches default to true, which here also undoes the false set for sorting above.
    EXPECT_TRUE(ssjh_items.bln_ssjh_sort && ssjh_items.bln_ssjh_nolong && ssjh_items.bln_ssjh_getzh);
    for (const auto& item : ssjh_items.items) EXPECT_TRUE(item.str_ssjh_mm.empty());
}

TEST_F(UserDataStores, SchemesAreReadFromHandWrittenBytesByPositionWithMissingNumbersZero) {
    // A game other than 0 is used, so a load that took the first branch whatever the game would
    // find nothing and fail the test.
    current_game = 4;
    // 方案 = B7 BD B0 B8, 和值 = BA CD D6 B5, 镕 = E9 46 (GBK only)
    const std::string mls =
        "<mlszh_fa0 str_fa_name=\"\xB7\xBD\xB0\xB8\xE9\x46\">"
        "<data0 str_caption=\"\xBA\xCD\xD6\xB5\" str_gs=\"g\" str_gs_caption=\"gc\" str_zb=\"z_hz\" "
        "str_num_param=\"1\\0\\3\\9\\2\\1\\0\\1\\2\"/>"
        "<other str_num_param=\"\"/>"
        "<data2 str_num_param=\"3\\1\\-4\"/>"
        "</mlszh_fa0><mlszh_fa1/>";
    std::string cps;
    for (int k = 0; k < 21; ++k)
        cps += "<cp" + std::to_string(k) + "><mls>" + (k == 4 ? mls : std::string()) + "</mls></cp" +
               std::to_string(k) + ">";
    write_bytes("save/predict_xml_file_30.xml", decl + "<predict><cpstyle>" + cps + "</cpstyle></predict>");
    ASSERT_TRUE(LoadPredictSchemes());
    ASSERT_EQ(mlszh_fa_list.size(), 2u);
    const tmlszh_fa& fa = mlszh_fa_list[0];
    EXPECT_EQ(fa.fa_name, "方案镕");
    // The children are called data0, other and data2, yet all three count: an item gets its place
    // from its position, not from its element name.
    ASSERT_EQ(fa.count, 3);
    const tmlszh_fa_data& a = fa.items[0];
    EXPECT_EQ(a.zb_code, "z_hz");
    EXPECT_EQ(a.zb_caption, "和值");
    EXPECT_EQ(a.gs_code, "g");
    EXPECT_EQ(a.gs_caption, "gc");
    // The string 1\0\3\9\2\1\0\1\2 is split at the backslashes and dealt out in order, so the
    // third number, 3, becomes qz_from and the fifth, 2, becomes mls_index.
    EXPECT_EQ(a.category, 1);
    EXPECT_EQ(a.method, 0);
    EXPECT_EQ(a.qz_from, 3);
    EXPECT_EQ(a.qz_to, 9);
    EXPECT_EQ(a.mls_index, 2);
    EXPECT_TRUE(a.enabled);
    EXPECT_FALSE(a.show_ws);
    EXPECT_EQ(a.justify, 1);
    EXPECT_EQ(a.ws, 2);
    EXPECT_EQ(fa.items[1], tmlszh_fa_data{});  // an empty str_num_param gives nine zeros
    const tmlszh_fa_data& c = fa.items[2];
    // This item has only the numbers 3\1\-4. They fill category, method and qz_from, a minus sign
    // being accepted there, and the fields after them stay zero, so enabled reads as false.
    EXPECT_EQ(c.category, 3);
    EXPECT_EQ(c.method, 1);
    EXPECT_EQ(c.qz_from, -4);
    EXPECT_EQ(c.qz_to, 0);
    EXPECT_FALSE(c.enabled);
    // A scheme element without children is still kept as a scheme, with no items.
    EXPECT_EQ(mlszh_fa_list[1].count, 0);
}

TEST_F(UserDataStores, SchemesAreWrittenIntoTheirGameBranchAndARoundTripIsByteIdentical) {
    current_game = 1;
    // This load creates the file and fixes the path that the save below writes to.
    ASSERT_TRUE(LoadPredictSchemes());
    mlszh_fa_list = {one_scheme()};
    ASSERT_TRUE(SavePredictSchemes());
    // The first save is the reference: after a load, a second save has to give these very bytes.
    const std::string first = read_bytes("save/predict_xml_file_30.xml");
    // An ordinary save puts str_caption first and str_zb after the two str_gs attributes. The
    // clone to all games, tested next, puts str_zb first, so each order is pinned on its own.
    const std::string branch =
        "<cp1><mls><mlszh_fa0 str_fa_name=\"\xB7\xBD\xB0\xB8\xE9\x46\"><data0 str_caption=\"\xBA\xCD\xD6\xB5\" "
        "str_gs=\"\" str_gs_caption=\"\" str_zb=\"z_hz\" str_num_param=\"2\\0\\1\\9\\3\\1\\0\\1\\2\"/>"
        "</mlszh_fa0></mls></cp1>";
    EXPECT_NE(first.find(branch), std::string::npos) << first;
    // Game 0 still has its empty mls, so saving game 1 did not spill over into it.
    EXPECT_NE(first.find("<cp0><mls/></cp0>"), std::string::npos);

    mlszh_fa_list.clear();
    ASSERT_TRUE(LoadPredictSchemes());
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0], one_scheme());
    ASSERT_TRUE(SavePredictSchemes());
    EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"), first);

    // An empty list leaves mls without children and reads back empty.
    mlszh_fa_list.clear();
    ASSERT_TRUE(SavePredictSchemes());
    EXPECT_NE(read_bytes("save/predict_xml_file_30.xml").find("<cp1><mls/></cp1>"), std::string::npos);
}

TEST_F(UserDataStores, TheCloneWritesTheListIntoEveryBranchWithTheCodeFirst) {
    ASSERT_TRUE(LoadPredictSchemes());
    mlszh_fa_list = {one_scheme()};
    ASSERT_TRUE(SavePredictSchemesToAllGames());
    const std::string text = read_bytes("save/predict_xml_file_30.xml");
    // Every branch must hold the scheme although current_game is 0 throughout. The failing branch
    // number is printed, since the texts differ in nothing else.
    for (int k = 0; k <= 20; ++k)
        EXPECT_NE(text.find("<cp" + std::to_string(k) +
                            "><mls><mlszh_fa0 str_fa_name=\"\xB7\xBD\xB0\xB8\xE9\x46\"><data0 str_zb=\"z_hz\" "
                            "str_caption=\"\xBA\xCD\xD6\xB5\" str_gs=\"\" str_gs_caption=\"\" "
                            "str_num_param=\"2\\0\\1\\9\\3\\1\\0\\1\\2\"/>"),
                  std::string::npos)
            << k;
}

TEST_F(UserDataStores, ThePathFollowsThePlayWaySizeAndSavesGoWhereTheLastLoadRead) {
    // Five positions and two extra ones give the suffix 52.
    position_count = 5;
    extra_count = 2;
    ASSERT_TRUE(LoadPredictSchemes());
    EXPECT_TRUE(std::filesystem::exists(path("save/predict_xml_file_52.xml")));
    // The counts change without a load in between, and the save still goes to the 52 file because
    // it follows the last loaded path. A change of play way therefore has to save the old lists
    // before it loads, and load before it saves the new ones.
    position_count = 3;
    extra_count = 0;
    mlszh_fa_list = {one_scheme()};
    ASSERT_TRUE(SavePredictSchemes());
    EXPECT_FALSE(std::filesystem::exists(path("save/predict_xml_file_30.xml")));
    EXPECT_NE(read_bytes("save/predict_xml_file_52.xml").find("mlszh_fa0"), std::string::npos);
}

TEST_F(UserDataStores, AStoreWithoutGameBranchesEmptiesTheListInsteadOfKeepingThePreviousGames) {
    // The scheme is there to be cleared: a load that returned early on finding no cp branch would
    // leave it in memory, and the next save would then store it under the wrong game.
    mlszh_fa_list = {one_scheme()};
    write_bytes("save/predict_xml_file_30.xml", decl + "<predict><cpstyle/></predict>");
    ASSERT_TRUE(LoadPredictSchemes());
    EXPECT_TRUE(mlszh_fa_list.empty());

    // The same holds for plans, where the switch must also return from false to its default, true.
    ssjh_items.items[0].str_ssjh_mm = "旧计划";
    ssjh_items.bln_ssjh_getzh = false;
    write_bytes("save/zhgl_xml_file.xml", decl + "<zhgl><cpstyle/></zhgl>");
    ASSERT_TRUE(LoadPlanItems());
    EXPECT_TRUE(ssjh_items.items[0].str_ssjh_mm.empty());
    EXPECT_TRUE(ssjh_items.bln_ssjh_getzh);
}

TEST_F(UserDataStores, ADamagedSchemeStoreChangesNothingIsNamedAndIsNotOverwritten) {
    struct row {
        const char* what;
        std::string mls;
        std::string whole;  // replaces the whole file when set
    };
    // The elements run from data0 to data100, which makes 101. A scheme cannot take that many, and
    // the load must refuse the file instead of cutting the list short.
    std::string items101 = "<mlszh_fa0>";
    for (int j = 0; j < 101; ++j) items101 += "<data" + std::to_string(j) + "/>";
    items101 += "</mlszh_fa0>";
    // One number to start with and 51 more from the loop make 52.
    std::string numbers52 = "0";
    for (int j = 1; j < 52; ++j) numbers52 += "\\0";
    // In the bad number row the first scheme is good and the fault sits in the second, so a load
    // that filled the global list while reading would be caught with a half-read list. In the byte
    // row, 256 is one more than a byte holds and must be refused, not wrapped to 0.
    const row rows[] = {
        {"malformed", "", decl + "<predict><cpstyle><cp0></predict>"},
        {"wrong root", "", decl + "<zhgl><cpstyle><cp0/></cpstyle></zhgl>"},
        {"bad number", "<mlszh_fa0/><mlszh_fa1><data0 str_num_param=\"1\\x\"/></mlszh_fa1>", ""},
        {"byte above 255", "<mlszh_fa0><data0 str_num_param=\"256\"/></mlszh_fa0>", ""},
        {"101 items", items101, ""},
        {"52 numbers", "<mlszh_fa0><data0 str_num_param=\"" + numbers52 + "\"/></mlszh_fa0>", ""},
    };
    for (const row& r : rows) {
        reset_user_data_stores();
        set_default_store_paths();
        set_notifier(&notes_);  // each case a run of its own: its fault is told
        notes_.messages.clear();
        // The damaged file of the previous case is removed, so that the next load creates a good
        // store in its place.
        std::filesystem::remove(path("save/predict_xml_file_30.xml"));
        ASSERT_TRUE(LoadPredictSchemes()) << r.what;  // a good store first: the kept path
        mlszh_fa_list = {one_scheme()};
        if (r.whole.empty())
            write_predict(r.mls);
        else
            write_bytes("save/predict_xml_file_30.xml", r.whole);
        const std::string before = read_bytes("save/predict_xml_file_30.xml");

        EXPECT_FALSE(LoadPredictSchemes()) << r.what;
        // The size is asserted and not merely expected, because the next line reads element 0,
        // which must not be touched in an empty list.
        ASSERT_EQ(mlszh_fa_list.size(), 1u) << r.what;
        EXPECT_EQ(mlszh_fa_list[0], one_scheme()) << r.what;
        ASSERT_EQ(notes_.messages.size(), 1u) << r.what;
        EXPECT_NE(notes_.messages[0].text.find(path("save/predict_xml_file_30.xml")), std::string::npos) << r.what;

        // Both kinds of save have to report failure here. Writing would replace the damaged file,
        // which a person might still mend, with whatever is in memory.
        EXPECT_FALSE(SavePredictSchemes()) << r.what;
        EXPECT_FALSE(SavePredictSchemesToAllGames()) << r.what;
        EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"), before) << r.what;
    }
}

TEST_F(UserDataStores, PlanItemsAreReadFromHandWrittenBytesWithTheirDefaults) {
    current_game = 2;
    // The two leftovers meet different ends. The formula of item 1 survives because its element in
    // the file has no a_str_ssjh_gs, while the name of item 3 is emptied because the file lists
    // only two items.
    ssjh_items.items[1].a_str_ssjh_gs[0] = "kept";
    ssjh_items.items[3].str_ssjh_mm = "stale";
    const std::string p3 =
        "<p3 bln_ssjh_sort=\"False\" bln_ssjh_nolong=\"0\" bln_ssjh_getzh=\"\">"
        "<zhgl_ssjh_items0 str_ssjh_mm=\"\xBA\xCD\xD6\xB5\" str_ssjh_item_type=\"\xE9\x46 z_hz\" b_ssjh_style=\"1\" "
        "b_ssjh_fa=\"19\" i_ssjh_qs=\"30\" b_ssjh_fix_qsq=\"0\" i_ssjh_fix_qsq=\"2009001\" i_ssjh_hmgs=\"4\" "
        "i_ssjh_zq=\"2\" a_str_ssjh_gs=\"f0\\\\f2\"/>"
        "<anything str_ssjh_mm=\"b\"/>"
        "</p3>";
    std::string cps;
    for (int k = 0; k < 21; ++k)
        cps += "<cp" + std::to_string(k) + "><ssjh>" + (k == 2 ? p3 : std::string()) + "</ssjh></cp" +
               std::to_string(k) + ">";
    write_bytes("save/zhgl_xml_file.xml", decl + "<zhgl><cpstyle>" + cps + "</cpstyle></zhgl>");
    ASSERT_TRUE(LoadPlanItems());

    // Both False and 0 read as false, and an empty value falls back to the default, true.
    EXPECT_FALSE(ssjh_items.bln_ssjh_sort);
    EXPECT_FALSE(ssjh_items.bln_ssjh_nolong);
    EXPECT_TRUE(ssjh_items.bln_ssjh_getzh);
    const tzhgl_ssjh_item_data& a = ssjh_items.items[0];
    EXPECT_EQ(a.str_ssjh_mm, "和值");
    EXPECT_EQ(a.str_ssjh_item_type, "镕 z_hz");
    EXPECT_EQ(a.b_ssjh_style, 1);
    EXPECT_EQ(a.b_ssjh_fa, 19);
    EXPECT_EQ(a.i_ssjh_qs, 30);
    EXPECT_EQ(a.b_ssjh_fix_qsq, 0);
    EXPECT_EQ(a.i_ssjh_fix_qsq, 2009001);
    EXPECT_EQ(a.i_ssjh_hmgs, 4);
    EXPECT_EQ(a.i_ssjh_zq, 2);
    // In the file the list is f0\\f2. The two separators side by side enclose an empty formula, so
    // f2 lands at index 2 and not at 1.
    EXPECT_EQ(a.a_str_ssjh_gs[0], "f0");
    EXPECT_EQ(a.a_str_ssjh_gs[1], "");
    EXPECT_EQ(a.a_str_ssjh_gs[2], "f2");
    const tzhgl_ssjh_item_data& b = ssjh_items.items[1];
    EXPECT_EQ(b.str_ssjh_mm, "b");
    EXPECT_EQ(b.b_ssjh_style, 0);
    EXPECT_EQ(b.b_ssjh_fa, 0);
    // An attribute missing from the element does not always mean zero: these five fields fall back
    // to 20, 1, 1, 3 and 5.
    EXPECT_EQ(b.i_ssjh_qs, 20);
    EXPECT_EQ(b.b_ssjh_fix_qsq, 1);
    EXPECT_EQ(b.i_ssjh_fix_qsq, 1);
    EXPECT_EQ(b.i_ssjh_hmgs, 3);
    EXPECT_EQ(b.i_ssjh_zq, 5);
    EXPECT_EQ(b.a_str_ssjh_gs[0], "kept");  // no formula list: the formulas stay
    EXPECT_TRUE(ssjh_items.items[3].str_ssjh_mm.empty());
}

TEST_F(UserDataStores, PlanItemsAreWrittenWithoutTheFixedStartAndARoundTripIsByteIdentical) {
    ASSERT_TRUE(LoadPlanItems());
    ssjh_items.bln_ssjh_nolong = false;
    // This is a reference and not a copy, so the change that the save itself makes to
    // i_ssjh_fix_qsq can be seen through d.
    tzhgl_ssjh_item_data& d = ssjh_items.items[0];
    d.str_ssjh_mm = "镕计划";
    d.str_ssjh_item_type = "组选复式";
    d.b_ssjh_style = 1;
    d.b_ssjh_fa = 2;
    d.i_ssjh_qs = 30;
    d.b_ssjh_fix_qsq = 1;
    d.i_ssjh_fix_qsq = 2009001;
    d.i_ssjh_hmgs = 4;
    d.i_ssjh_zq = 6;
    d.a_str_ssjh_gs[0] = "a";
    d.a_str_ssjh_gs[19] = "t";
    ssjh_items.items[2].str_ssjh_mm = "after a gap";  // never written: the list ends at the first empty name
    ASSERT_TRUE(SavePlanItems());
    // The 2009001 is not written to the file, and the save sets the field in memory to 1, the
    // value a load gives when the attribute is missing. Memory and file so agree after the save.
    EXPECT_EQ(d.i_ssjh_fix_qsq, 1);
    const std::string first = read_bytes("save/zhgl_xml_file.xml");
    // Twenty formulas need 19 separators: 18 follow the a for the empty places, and one more
    // stands before the t. The text runs on through the closing tags, so it also shows that item 0
    // is the last one in p3 and that p3 is the last child of its ssjh.
    const std::string p3 = utf8_to_gbk(
        "<p3 bln_ssjh_sort=\"True\" bln_ssjh_nolong=\"False\" bln_ssjh_getzh=\"True\"><zhgl_ssjh_items0 "
        "str_ssjh_mm=\"镕计划\" str_ssjh_item_type=\"组选复式\" b_ssjh_style=\"1\" b_ssjh_fa=\"2\" "
        "i_ssjh_qs=\"30\" b_ssjh_fix_qsq=\"1\" i_ssjh_hmgs=\"4\" i_ssjh_zq=\"6\" a_str_ssjh_gs=\"a" +
        std::string(18, '\\') + "\\t\"/></p3></ssjh></cp0>");
    EXPECT_NE(first.find(p3), std::string::npos);

    ASSERT_TRUE(LoadPlanItems());
    EXPECT_EQ(ssjh_items.items[0], d);
    ASSERT_TRUE(SavePlanItems());
    EXPECT_EQ(read_bytes("save/zhgl_xml_file.xml"), first);
}

TEST_F(UserDataStores, APositionCountNeverUsedReadsEmptyAndItsSaveAddsABranchBesideTheOthers) {
    ASSERT_TRUE(LoadPlanItems());
    ssjh_items.items[0].str_ssjh_mm = "三位";
    // Sorting is switched off for three positions only, as a mark by which the two branches can be
    // told apart later.
    ssjh_items.bln_ssjh_sort = false;
    ASSERT_TRUE(SavePlanItems());
    // The file stays the same and only the branch changes: the load looks for p4, finds none, and
    // gives empty items and default switches.
    position_count = 4;
    ASSERT_TRUE(LoadPlanItems());
    EXPECT_TRUE(ssjh_items.items[0].str_ssjh_mm.empty());
    EXPECT_TRUE(ssjh_items.bln_ssjh_sort);
    ssjh_items.items[0].str_ssjh_mm = "四位";
    ASSERT_TRUE(SavePlanItems());
    const std::string text = gbk_to_utf8(read_bytes("save/zhgl_xml_file.xml"));
    // The p3 branch keeps its False beside the True of p4, so the switches belong to a position
    // count and not to the game or the whole file.
    EXPECT_NE(text.find("<p3 bln_ssjh_sort=\"False\""), std::string::npos);
    EXPECT_NE(text.find("<p4 bln_ssjh_sort=\"True\""), std::string::npos);
    position_count = 3;
    ASSERT_TRUE(LoadPlanItems());
    EXPECT_EQ(ssjh_items.items[0].str_ssjh_mm, "三位");
}

TEST_F(UserDataStores, ADamagedPlanStoreChangesNothingAndIsNotOverwritten) {
    std::string items151;
    // This makes 151 items, one more than the 150 that a new store is given in each branch.
    for (int j = 0; j < 151; ++j) items151 += "<i str_ssjh_mm=\"x\"/>";
    // Twenty separators mean 21 formulas, one more than the 20 places of an item, index 0 to 19.
    const std::string formulas21 = "<i str_ssjh_mm=\"x\" a_str_ssjh_gs=\"" + std::string(20, '\\') + "\"/>";
    // The first three cases are well-formed XML and fail on a value or a count. The last closes p3
    // while its i element is still open, so it already fails in the parser.
    for (const std::string& p3 : {std::string("<i i_ssjh_qs=\"many\"/>"), items151, formulas21,
                                  std::string("<i b_ssjh_fa=\"1\"></p3>")}) {
        reset_user_data_stores();
        set_default_store_paths();
        set_notifier(&notes_);  // each case a run of its own: its fault is told
        notes_.messages.clear();
        ssjh_items.items[0].str_ssjh_mm = "在内存中";
        const std::string bytes = decl + "<zhgl><cpstyle><cp0><ssjh><p3>" + p3 + "</p3></ssjh></cp0></cpstyle></zhgl>";
        write_bytes("save/zhgl_xml_file.xml", bytes);
        EXPECT_FALSE(LoadPlanItems()) << p3;
        EXPECT_EQ(ssjh_items.items[0].str_ssjh_mm, "在内存中") << p3;
        ASSERT_EQ(notes_.messages.size(), 1u) << p3;
        EXPECT_NE(notes_.messages[0].text.find(path("save/zhgl_xml_file.xml")), std::string::npos);
        EXPECT_FALSE(SavePlanItems());
        EXPECT_EQ(read_bytes("save/zhgl_xml_file.xml"), bytes);
    }
}

TEST_F(UserDataStores, AReadOnlyRunReadsMissingStoresWithoutCreatingThemAndTheExitSavesNothing) {
    // The run is made read-only before the loads, since a load is what creates a missing file. The
    // loads must still succeed with empty lists, so that such a run can go on without any store.
    set_read_only(home_, "只读");
    ASSERT_TRUE(LoadPredictSchemes());
    ASSERT_TRUE(LoadPlanItems());
    EXPECT_TRUE(mlszh_fa_list.empty());
    EXPECT_FALSE(std::filesystem::exists(path("save/predict_xml_file_30.xml")));
    EXPECT_FALSE(std::filesystem::exists(path("save/zhgl_xml_file.xml")));
    // Memory is given something worth saving, as otherwise the missing files would say little
    // about the exit save.
    mlszh_fa_list = {one_scheme()};
    ssjh_items.items[0].str_ssjh_mm = "x";
    save_game_on_exit();
    EXPECT_FALSE(std::filesystem::exists(path("save/predict_xml_file_30.xml")));
    EXPECT_FALSE(std::filesystem::exists(path("save/zhgl_xml_file.xml")));
}

namespace {

// The ways a store file can hold a whole store and still not be one: the
// parser takes several roots and text after the root unless told not to.
std::vector<std::pair<const char*, std::string>> not_one_store(const std::string& root, const std::string& body) {
    // In the first two variants the first root holds the whole store, so reading it alone would
    // seem to work. In the last two the first root is empty, so reading it alone would pass for a
    // store without branches and clear the lists. The final variant also has the XML declaration
    // in the middle, because whole begins with it.
    const std::string element = "<" + root + ">" + body + "</" + root + ">";
    const std::string whole = decl + element + "\r\n";
    return {
        {"two roots", decl + element + element + "\r\n"},
        {"text after the root", whole + "trailing text\r\n"},
        {"an empty root, then the whole store", decl + "<" + root + "/>" + element + "\r\n"},
        {"an empty root, then the whole file", "<" + root + "/>\r\n" + whole},
    };
}

}  // namespace

TEST_F(UserDataStores, AStoreWithTwoRootsOrTextAfterTheRootIsRefusedAndNoSaveOfTheRunWritesOverIt) {
    // Only the name needs converting to GBK, as the tags around it are ASCII and have the same
    // bytes in both encodings.
    const std::string plans =
        "<cpstyle><cp0><ssjh><p3><i str_ssjh_mm=\"" + utf8_to_gbk("甲") + "\"/></p3></ssjh></cp0></cpstyle>";
    const std::string schemes = "<cpstyle><cp0><mls><mlszh_fa0 str_fa_name=\"x\"/></mls></cp0></cpstyle>";
    for (const auto& [what, bytes] : not_one_store("zhgl", plans)) {
        reset_user_data_stores();
        set_default_store_paths();
        set_notifier(&notes_);  // each case a run of its own: its fault is told
        notes_.messages.clear();
        write_bytes("save/zhgl_xml_file.xml", bytes);
        ssjh_items.items[0].str_ssjh_mm = "在内存中";
        EXPECT_FALSE(LoadPlanItems()) << what;
        EXPECT_EQ(ssjh_items.items[0].str_ssjh_mm, "在内存中") << what;
        ASSERT_EQ(notes_.messages.size(), 1u) << what;
        EXPECT_NE(notes_.messages[0].text.find(path("save/zhgl_xml_file.xml")), std::string::npos) << what;
        // Besides the path, the message must give the reason; the text looked for says that the
        // file is not a valid XML file.
        EXPECT_NE(notes_.messages[0].text.find("不是有效的 XML 文件"), std::string::npos) << notes_.messages[0].text;
        EXPECT_FALSE(SavePlanItems()) << what;
        EXPECT_EQ(read_bytes("save/zhgl_xml_file.xml"), bytes) << what;
    }
    for (const auto& [what, bytes] : not_one_store("predict", schemes)) {
        reset_user_data_stores();
        set_default_store_paths();
        set_notifier(&notes_);  // each case a run of its own: its fault is told
        notes_.messages.clear();
        // For schemes a good store is loaded first, so a save path is already known when the bad
        // file arrives. The later refusal must stop the saves in spite of that path.
        std::filesystem::remove(path("save/predict_xml_file_30.xml"));
        ASSERT_TRUE(LoadPredictSchemes()) << what;  // the kept path
        write_bytes("save/predict_xml_file_30.xml", bytes);
        mlszh_fa_list = {one_scheme()};
        EXPECT_FALSE(LoadPredictSchemes()) << what;
        ASSERT_EQ(mlszh_fa_list.size(), 1u) << what;
        EXPECT_EQ(mlszh_fa_list[0], one_scheme()) << what;
        ASSERT_EQ(notes_.messages.size(), 1u) << what;
        EXPECT_NE(notes_.messages[0].text.find(path("save/predict_xml_file_30.xml")), std::string::npos) << what;
        EXPECT_FALSE(SavePredictSchemes()) << what;
        EXPECT_FALSE(SavePredictSchemesToAllGames()) << what;
        EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"), bytes) << what;
    }
}

TEST_F(UserDataStores, AStoreRefusedOnceIsReadAgainWhenMendedAndThenSavedAsUsual) {
    const std::string good = decl + "<zhgl><cpstyle><cp0><ssjh><p3><i str_ssjh_mm=\"a\"/></p3></ssjh></cp0></cpstyle></zhgl>";
    // A single character after the closing root tag is enough for a refusal.
    write_bytes("save/zhgl_xml_file.xml", good + "x");
    EXPECT_FALSE(LoadPlanItems());
    // Nothing is reset in between, so this is still the run that refused the file. The successful
    // load alone has to lift the block on saving.
    write_bytes("save/zhgl_xml_file.xml", good);
    ASSERT_TRUE(LoadPlanItems());
    EXPECT_EQ(ssjh_items.items[0].str_ssjh_mm, "a");
    ssjh_items.items[0].str_ssjh_mm = "b";
    ASSERT_TRUE(SavePlanItems());
    EXPECT_NE(read_bytes("save/zhgl_xml_file.xml").find("str_ssjh_mm=\"b\""), std::string::npos);
}
