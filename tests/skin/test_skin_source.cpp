/*
 * Follows a skin from a shelf or file into a TSkinSource and on, through the shared skin_manager,
 * to its clients. The first skin is applied directly, while later changes wait for a timer, which
 * the fixture replaces with a recorder and fires by hand. Source, shelf and manager are globals,
 * so the fixture resets the skin globals before and after its tests. A skin is recognised by the
 * red value of its button face. Further tests cover default settings, item names and reading a
 * folder of skins.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "skin/skin_globals.h"
#include "skin/skin_source.h"
#include "skin_test_files.h"
#include "support/test_support.h"

using namespace luvaro;
using luvaro::test::skin_file;

namespace {

// Records what the manager tells it.
class recording_client final : public skin_client {
public:
    // The colour is logged as a plain number. Red is its lowest byte, so a face of "20 0 0" is
    // logged as "applied 20".
    void skin_applied(const TSkinSource& skin) override {
        log.push_back("applied " + std::to_string(skin.data().colours[sc_button_face]));
    }
    void skin_removed() override { log.push_back("removed"); }
    std::vector<std::string> log;
};

// A complete packed skin file with a single setting. Green and blue stay 0 so that the colour's
// number is r itself.
std::string face_skin(int r) { return skin_file("[Colours]\r\nButtonFace=" + std::to_string(r) + " 0 0\r\n"); }

class SkinSourceTest : public luvaro::test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_skin_globals();
        // Only records the requested delay. Nothing is shown later unless the test calls fire().
        skin_timer_start = [this](int delay) { timer_starts.push_back(delay); };
        // Indexes 0, 1 and 2 of the shelf hold the red values 10, 20 and 30, which the tests below
        // count on.
        for (int r : {10, 20, 30}) SkinShelf1.Store.Add().DataStream = face_skin(r);
    }
    void TearDown() override {
        // The manager was given the address of a fixture member, so the client is withdrawn while
        // it still exists. A test may also end without a manager, hence the check.
        if (skin_manager) skin_manager->remove_client(&client);
        reset_skin_globals();
        program_folder_test::TearDown();
    }
    // Loaded() has to come first, because the next line already needs a manager to register with.
    void attach() {
        SkinSource1.Loaded();
        skin_manager->add_client(&client);
    }
    // The timer fires.
    void fire() { skin_manager->RunAction(); }

    recording_client client;
    std::vector<int> timer_starts;
};

}  // namespace

TEST_F(SkinSourceTest, StartUpSkinsAtOnceBeforeAnyWindowIsShown) {
    attach();
    SkinSource1.LoadFromStore(SkinShelf1, 1);
    EXPECT_FALSE(SkinSource1.loading());
    SkinSource1.SetActive(true);
    // Loading and activating together give exactly one notification, and no timer is requested for
    // it.
    EXPECT_EQ(client.log, std::vector<std::string>{"applied 20"});
    EXPECT_TRUE(timer_starts.empty());
    EXPECT_EQ(skin_manager->state, 1);
    EXPECT_EQ(skin_manager->current(), &SkinSource1);
}

TEST_F(SkinSourceTest, AChangedSkinIsShownWhenTheTimerFires) {
    attach();
    SkinSource1.LoadFromStore(SkinShelf1, 0);
    SkinSource1.SetActive(true);
    int changed = 0;
    // Set only after the first skin is in place, so the count covers the second load alone.
    SkinSource1.OnSkinChanged = [&changed](TSkinSource&) { ++changed; };
    SkinSource1.LoadFromStore(SkinShelf1, 2);
    // The new skin is already loaded, but the client has heard nothing more; the request for a
    // delay of 250 is the only effect so far.
    EXPECT_EQ(timer_starts, std::vector<int>{250});
    EXPECT_EQ(client.log.size(), 1u);
    fire();
    EXPECT_EQ(client.log.back(), "applied 30");
    EXPECT_EQ(changed, 1);
}

TEST_F(SkinSourceTest, SwitchingOffAndOnAgain) {
    attach();
    SkinSource1.LoadFromStore(SkinShelf1, 0);
    SkinSource1.SetActive(true);
    SkinSource1.SetActive(false);
    // Switching off also goes through the timer: the client is told of the removal when it fires.
    fire();
    EXPECT_EQ(client.log.back(), "removed");
    EXPECT_EQ(skin_manager->current(), nullptr);
    // A refresh while skinning is off shows nothing.
    SkinSource1.LoadFromStore(SkinShelf1, 1);
    fire();
    EXPECT_EQ(client.log.back(), "removed");
    // Switching on after the load: the last request wins, and it skins.
    SkinSource1.LoadFromStore(SkinShelf1, 2);
    SkinSource1.SetActive(true);
    fire();
    EXPECT_EQ(client.log.back(), "applied 30");
    // The three entries are "applied 10", "removed" and "applied 30". The skin loaded while
    // switched off, red 20, never reached the client.
    EXPECT_EQ(client.log.size(), 3u);
}

TEST_F(SkinSourceTest, ActiveBeforeAnySkinDoesNothingAndStaysTrue) {
    attach();
    SkinSource1.SetActive(true);
    // The load step ran in attach(), before activation, so the setting survives without a skin.
    // The next test has the opposite order and ends inactive.
    EXPECT_TRUE(SkinSource1.Active());
    EXPECT_TRUE(client.log.empty());
    EXPECT_FALSE(skin_manager->enabled);
    SkinSource1.SetActive(true);  // unchanged: nothing
    EXPECT_TRUE(client.log.empty());
}

TEST_F(SkinSourceTest, ALoadStepWithActiveButNoSkinEndsInactive) {
    // Activation comes before the load step here, so Loaded() finds the setting on with no skin to
    // show and turns it off.
    SkinSource1.SetActive(true);
    SkinSource1.Loaded();
    EXPECT_FALSE(SkinSource1.Active());
}

TEST_F(SkinSourceTest, StoreIndexesOutsideTheStoreChangeNothing) {
    attach();
    SkinSource1.LoadFromStore(SkinShelf1, 0);
    // The store holds items 0 to 2, so 3 is the first index past its end.
    for (int index : {-1, 3, 40}) {
        SkinSource1.LoadFromStore(SkinShelf1, index);
        EXPECT_FALSE(SkinSource1.loading());
        EXPECT_EQ(SkinSource1.data().colours[sc_button_face], make_colour(10, 0, 0));
    }
    // Only the valid load is counted; the three refused indexes leave the counter alone.
    EXPECT_EQ(SkinSource1.loads(), 1);
}

TEST_F(SkinSourceTest, ADamagedSkinFileIsReportedAndTheCurrentSkinStays) {
    attach();
    SkinSource1.LoadFromStore(SkinShelf1, 1);
    SkinSource1.SetActive(true);
    // Kept for comparison, because a refused file must leave the packed bytes as well as the
    // decoded colours untouched.
    const std::string held = SkinSource1.packed();

    std::string damaged = face_skin(99);
    // Byte 3 is the high byte of the little-endian size word, so 01 there adds 1 << 24, or
    // 16777216, to the claimed size.
    damaged[3] = '\x01';  // 16 MiB more than the stream can hold
    write_bytes("bad.skn", damaged);
    SkinSource1.SetSkinFile(path("bad.skn"));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text.rfind("皮肤文件 " + path("bad.skn") + " 已损坏，不能载入：", 0), 0u)
        << notes_.messages[0].text;
    EXPECT_EQ(SkinSource1.packed(), held);
    EXPECT_EQ(SkinSource1.data().colours[sc_button_face], make_colour(20, 0, 0));
    EXPECT_FALSE(SkinSource1.loading());
    // The file name is kept although its contents were refused, so SkinFile() need not name the
    // skin in use.
    EXPECT_EQ(SkinSource1.SkinFile(), path("bad.skn"));

    // A package of another version: the format's own message.
    std::string foreign = pack_skin_file(std::string("\x10\x27\x00\x00", 4) + std::string(12, '\0'));
    write_bytes("foreign.skn", foreign);
    SkinSource1.SetSkinFile(path("foreign.skn"));
    EXPECT_EQ(notes_.messages.back().text, "This is Older Skin File\rPlease update to new version !");
    EXPECT_EQ(SkinSource1.data().colours[sc_button_face], make_colour(20, 0, 0));

    // A missing file changes nothing and says nothing.
    SkinSource1.SetSkinFile(path("none.skn"));
    // Still the two messages from the damaged and the foreign file.
    EXPECT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(SkinSource1.data().colours[sc_button_face], make_colour(20, 0, 0));
}

TEST_F(SkinSourceTest, AGoodSkinFileIsLoadedAndShown) {
    attach();
    SkinSource1.LoadFromStore(SkinShelf1, 0);
    SkinSource1.SetActive(true);
    write_bytes("good.skn", face_skin(77));
    // With a skin already active, a file takes the same delayed route as a load from the shelf.
    SkinSource1.SetSkinFile(path("good.skn"));
    fire();
    EXPECT_EQ(client.log.back(), "applied 77");
    // The source holds the file's packed bytes unchanged, not a repacked copy.
    EXPECT_EQ(SkinSource1.packed(), face_skin(77));
}

TEST_F(SkinSourceTest, TheDefaultSettingsOfTheComponent) {
    TSkinSource s;
    EXPECT_EQ(s.DisableTag, 99);
    EXPECT_FALSE(s.Active());
    EXPECT_TRUE(s.loading());
    EXPECT_EQ(s.SkinControls & skin_bit(xcMenuItem), 0u);
    EXPECT_EQ(s.SkinControls & skin_bit(xcFastReport), 0u);
    EXPECT_NE(s.SkinControls & skin_bit(xcSystemMenu), 0u);
    EXPECT_EQ(s.Options, skin_bit(xoPreview) | skin_bit(xoToolbarBK) | skin_bit(xoCaptionButtonHint));
    // The load step of a main-form component drops the system menu when
    // the main menu is skinned... and keeps it out otherwise.
    s.Loaded();
    EXPECT_NE(s.SkinControls & skin_bit(xcMainMenu), 0u);
    EXPECT_EQ(s.SkinControls & skin_bit(xcMenuItem), 0u);
    // A second component is needed because s has already been through its load step.
    TSkinSource t;
    // The system menu bit is set by default, so its absence below is the work of Loaded(),
    // prompted by the cleared main menu bit.
    t.SkinControls &= ~skin_bit(xcMainMenu);
    t.Loaded();
    EXPECT_EQ(t.SkinControls & skin_bit(xcSystemMenu), 0u);
}

TEST(SkinStore, ItemsAreNamedByIdAndNamesAreUnique) {
    TSkinCollection c;
    c.Add();
    c.Add();
    // Numbering starts at 0, so the second item added is "SkinItem1".
    EXPECT_EQ(c.Items(1).Name, "SkinItem1");
    EXPECT_EQ(c.Items(0).SkinSource(), "Load Skin");
    try {
        c.SetItemName(0, "SkinItem1");
        // Reached only if the duplicate name is accepted. The try block is used so that the exact
        // text of the error can be compared.
        FAIL();
    } catch (const range_error& e) {
        EXPECT_STREQ(e.what(), "The name SkinItem1 is already used.");
    }
    EXPECT_EQ(c.Items(0).Name, "SkinItem0");
    c.SetItemName(0, "skinitem1");  // the comparison is exact
    // Giving an item the name it already has must not count as a clash with itself.
    c.SetItemName(0, "skinitem1");
    EXPECT_EQ(c.Items(0).Name, "skinitem1");
    c.Items(1).DataStream = "abc";
    TSkinCollection copy;
    copy.Assign(c);
    EXPECT_EQ(copy.Items(1).DataStream, "abc");
    EXPECT_EQ(copy.Items(1).DataSize(), 3);
    EXPECT_EQ(copy.Items(0).Name, "skinitem1");
}

TEST_F(SkinSourceTest, TheShelfReadsTheSkinFilesOfAFolderInNumberOrder) {
    make_folders(path("skins"));
    // Each file contains its own name, which shows where it ended up. As text "SkinItem10" sorts
    // before "SkinItem2", so only ordering by number gives 0, 2, 10. The shelf takes these bytes
    // without decoding them, since none is a valid skin.
    for (const char* name : {"SkinItem10.skn", "SkinItem2.skn", "SkinItem0.skn", "notes.txt"}) write_bytes(std::string("skins/") + name, name);
    TSkinShelf shelf;
    // "notes.txt" is passed over, leaving three items.
    EXPECT_EQ(load_skin_shelf(shelf, path("skins")), 3);
    EXPECT_EQ(shelf.Store.Items(0).Name, "SkinItem0");
    EXPECT_EQ(shelf.Store.Items(1).Name, "SkinItem2");
    EXPECT_EQ(shelf.Store.Items(2).Name, "SkinItem10");
    EXPECT_EQ(shelf.Store.Items(2).DataStream, "SkinItem10.skn");
    EXPECT_EQ(load_skin_shelf(shelf, path("no such folder")), 0);
}

// A skin file that cannot be read keeps its place on the shelf, so that the
// stored index names the same skin; loading it names the file and what is
// wrong, and the skin shown before stays.
TEST_F(SkinSourceTest, AnUnreadableSkinFileKeepsItsPlaceAndLoadingItNamesTheFile) {
    make_folders(path("skins"));
    write_bytes("skins/SkinItem0.skn", face_skin(40));
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
    // opened it would hang this test.
    ASSERT_EQ(::mkfifo(path("skins/SkinItem1.skn").c_str(), 0600), 0);
    make_folders(path("skins/SkinItem2.skn"));
    // The link's target does not exist, so the name is listed in the folder but there is nothing
    // behind it to read.
    std::filesystem::create_symlink("gone.skn", path("skins/SkinItem3.skn"));
    write_bytes("skins/SkinItem4.skn", "");
    // Extends the empty file to one byte over the packed limit without writing the contents out.
    std::filesystem::resize_file(path("skins/SkinItem4.skn"), static_cast<std::uintmax_t>(skin_limits::max_packed) + 1);
    write_bytes("skins/SkinItem5.skn", "abc");  // shorter than any skin
    write_bytes("good.skn", face_skin(50));
    // A relative target is resolved from the folder holding the link, hence the step up to reach
    // "good.skn".
    std::filesystem::create_symlink("../good.skn", path("skins/SkinItem6.skn"));
    TSkinShelf shelf;
    // All seven names count, including the five that cannot be loaded. Dropping one would move
    // "SkinItem6" to a lower index.
    ASSERT_EQ(load_skin_shelf(shelf, path("skins")), 7);
    attach();
    SkinSource1.LoadFromStore(shelf, 0);
    ASSERT_EQ(SkinSource1.data().colours[sc_button_face], make_colour(40, 0, 0));
    // Each bad item must add exactly one message naming its own file and leave the red 40 of item
    // 0 in place.
    for (int index = 1; index <= 5; ++index) {
        const std::string file = path("skins/SkinItem" + std::to_string(index) + ".skn");
        const std::size_t before = notes_.messages.size();
        SkinSource1.LoadFromStore(shelf, index);
        ASSERT_EQ(notes_.messages.size(), before + 1) << index;
        EXPECT_NE(notes_.messages.back().text.find(file), std::string::npos) << notes_.messages.back().text;
        EXPECT_EQ(SkinSource1.data().colours[sc_button_face], make_colour(40, 0, 0)) << index;
    }
    // The last message belongs to index 5, the three-byte file. It can be read, so it is reported
    // as damaged.
    EXPECT_NE(notes_.messages.back().text.find("已损坏"), std::string::npos) << notes_.messages.back().text;
    // a link to a good skin is that skin
    SkinSource1.LoadFromStore(shelf, 6);
    EXPECT_EQ(SkinSource1.data().colours[sc_button_face], make_colour(50, 0, 0));
}
