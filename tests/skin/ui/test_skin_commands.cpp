#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QTest>
#include <filesystem>
#include <memory>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/folder_lock.h"
#include "shell/shell_fixture.h"
#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_ui.h"
#include "support/ui/step_clock.h"

using namespace luvaro;

namespace {

class SkinCommands : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        remove_skin_engine();
        reset_skin_globals();
        plain_ = QApplication::palette();
        write_program_folder(20);
        copy_shipped_pictures();
        copy_shipped_skins();
    }
    void TearDown() override {
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        QApplication::setPalette(plain_);
        clear_read_only();
        shell_folder_test::TearDown();
    }
    void start(int skin_index) {
        write_bytes("save/datainfo.ini", read_bytes("save/datainfo.ini") + "[cp_show]\r\ni_skin_index=" +
                                             std::to_string(skin_index) + "\r\n");
        window_ = std::make_unique<Tf_main>();
        install_skin_commands(*window_);
        window_->show();
        QApplication::processEvents();
    }
    // The ButtonFace of stored skin i, read from its file.
    static QColor face_of(int i) {
        TSkinShelf shelf;
        load_skin_shelf(shelf, test::shipped_file("skins"));
        TSkinSource s;
        s.LoadFromStore(shelf, i);
        const skin_colour c = s.data().colours[sc_button_face];
        return {colour_red(c), colour_green(c), colour_blue(c)};
    }
    QColor window_colour() const { return QApplication::palette().color(QPalette::Active, QPalette::Window); }
    // Waits for the skin manager's deferred request.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!skin_manager->timer_enabled, 3000); }
    std::string saved_index() const {
        const std::string ini = read_bytes("save/datainfo.ini");
        const auto at = ini.find("i_skin_index=");
        return at == std::string::npos ? "" : ini.substr(at + 13, ini.find_first_of("\r\n", at) - at - 13);
    }

    std::unique_ptr<Tf_main> window_;
    QPalette plain_;
};

}  // namespace

TEST_F(SkinCommands, TheSavedSkinIsShownAtStartUp) {
    start(1);
    EXPECT_TRUE(SkinSource1.Active());
    EXPECT_EQ(SkinShelf1.Store.Count(), 4);
    EXPECT_EQ(window_colour(), face_of(1));
    for (const char* name : {"n_changeskin", "N16", "n_forbiddenskin"}) EXPECT_TRUE(window_->item(name)->isEnabled()) << name;
    EXPECT_TRUE(window_->item("N16")->isVisible());
}

// The caption names the game and its data from the start, skins off (index
// -1) and in every shipped skin, whose frame paints the window's title.
TEST_F(SkinCommands, TheCaptionNamesTheGameAndItsDataFromTheStartInEverySkin) {
    for (int index : {-1, 0, 1, 2, 3}) {
        start(index);
        EXPECT_EQ(SkinSource1.Active(), index >= 0) << index;
        EXPECT_EQ(window_->windowTitle().toStdString(), "福彩3D(原始数据)") << index;
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        write_settings();
    }
}

TEST_F(SkinCommands, AnIndexOutsideTheStoreRunsUnskinned) {
    for (int index : {-1, 4}) {
        start(index);
        EXPECT_FALSE(SkinSource1.Active());
        EXPECT_EQ(window_colour(), plain_.color(QPalette::Active, QPalette::Window));
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        write_settings();
    }
}

// The chosen skin's file gone from a skins folder that holds the others (a
// link to nothing or into a folder that is gone in its place too): told once
// naming the file, and the run goes without a skin, not in the next one.
TEST_F(SkinCommands, AChosenSkinThatIsGoneIsToldOnceAndTheRunGoesUnskinned) {
    const std::string chosen = path("skins/SkinItem1.skn");
    const std::string good = read_bytes("skins/SkinItem1.skn");
    for (const std::string& link : {std::string(), path("pic/SkinItem1.skn"), path("gone/SkinItem1.skn")}) {
        SCOPED_TRACE(link);
        std::filesystem::remove(chosen);
        if (!link.empty()) std::filesystem::create_symlink(link, chosen);
        start(1);
        EXPECT_EQ(told_containing(chosen), 1u) << all_told();
        EXPECT_FALSE(SkinSource1.Active());
        EXPECT_EQ(window_colour(), plain_.color(QPalette::Active, QPalette::Window));
        // the choice stays for the file to come back
        EXPECT_EQ(saved_index(), "1");
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        write_settings();
        set_notifier(&notes_);
        notes_.messages.clear();
        std::filesystem::remove(chosen);
        write_bytes("skins/SkinItem1.skn", good);
    }
}

TEST_F(SkinCommands, ChangeSkinCyclesTheStoreAndSavesTheIndex) {
    start(2);
    window_->item("n_changeskin")->trigger();
    settle();
    EXPECT_EQ(data_settings.skin_index, 3);
    EXPECT_EQ(saved_index(), "3");
    EXPECT_EQ(window_colour(), face_of(3));
    window_->item("n_changeskin")->trigger();  // after the last comes the first
    settle();
    EXPECT_EQ(saved_index(), "0");
    EXPECT_EQ(window_colour(), face_of(0));
}

// Settings read again (a restored configuration) name another skin: it is
// shown at once, skin off is off, and an index no stored skin has leaves the
// skin shown; nothing is written.
TEST_F(SkinCommands, TheSkinTheSettingsNowNameIsShownAtOnce) {
    start(1);
    const std::string ini = read_bytes("save/datainfo.ini");
    data_settings.skin_index = 2;
    apply_stored_skin();
    settle();
    EXPECT_TRUE(SkinSource1.Active());
    EXPECT_EQ(window_colour(), face_of(2));
    data_settings.skin_index = 9;
    apply_stored_skin();
    settle();
    EXPECT_EQ(window_colour(), face_of(2));
    data_settings.skin_index = -1;
    apply_stored_skin();
    settle();
    EXPECT_FALSE(SkinSource1.Active());
    EXPECT_EQ(read_bytes("save/datainfo.ini"), ini);
}

TEST_F(SkinCommands, SkinOffThenChangeSkinStartsFromTheFirst) {
    start(2);
    window_->item("n_forbiddenskin")->trigger();
    settle();
    EXPECT_EQ(saved_index(), "-1");
    EXPECT_FALSE(SkinSource1.Active());
    EXPECT_EQ(window_colour(), plain_.color(QPalette::Active, QPalette::Window));
    window_->item("n_changeskin")->trigger();
    settle();
    EXPECT_EQ(saved_index(), "0");
    EXPECT_EQ(window_colour(), face_of(0));
}

TEST_F(SkinCommands, LoadSkinTakesAFileAndADamagedOneChangesNothing) {
    start(0);
    choose_skin_file = [this](Tf_main&) { return QString::fromStdString(path("skins/SkinItem2.skn")); };
    window_->item("N16")->trigger();
    settle();
    EXPECT_EQ(window_colour(), face_of(2));
    EXPECT_EQ(saved_index(), "0");  // a skin file is not a stored skin: the index stays

    std::string bad = read_bytes("skins/SkinItem3.skn");
    bad[40] = static_cast<char>(bad[40] ^ 0x5A);
    bad[41] = static_cast<char>(bad[41] ^ 0x3C);
    bad.resize(60);
    write_bytes("bad.skn", bad);
    choose_skin_file = [this](Tf_main&) { return QString::fromStdString(path("bad.skn")); };
    const std::size_t before = notes_.messages.size();
    window_->item("N16")->trigger();
    settle();
    EXPECT_EQ(notes_.messages.size(), before + 1);
    EXPECT_EQ(window_colour(), face_of(2));
    // Cancelling the dialog does nothing.
    choose_skin_file = [](Tf_main&) { return QString(); };
    window_->item("N16")->trigger();
    EXPECT_EQ(notes_.messages.size(), before + 1);
}

TEST_F(SkinCommands, AFileCutShortIsRefusedWithTheDamagedFileMessage) {
    start(0);
    const std::string whole = read_bytes("skins/SkinItem2.skn");
    for (std::size_t keep : {whole.size() - 1, whole.size() * 2 / 3}) {
        write_bytes("cut.skn", whole.substr(0, keep));
        choose_skin_file = [this](Tf_main&) { return QString::fromStdString(path("cut.skn")); };
        const std::size_t before = notes_.messages.size();
        window_->item("N16")->trigger();
        settle();
        ASSERT_EQ(notes_.messages.size(), before + 1) << keep;
        EXPECT_EQ(notes_.messages.back().text, "皮肤文件 " + path("cut.skn") + " 已损坏，不能载入：文件不完整") << keep;
        EXPECT_EQ(window_colour(), face_of(0)) << keep;
    }
}

TEST_F(SkinCommands, LoadSkinAfterSkinOffShowsTheChosenSkin) {
    start(1);
    window_->item("n_forbiddenskin")->trigger();
    settle();
    ASSERT_EQ(window_colour(), plain_.color(QPalette::Active, QPalette::Window));
    choose_skin_file = [this](Tf_main&) { return QString::fromStdString(path("skins/SkinItem3.skn")); };
    window_->item("N16")->trigger();
    settle();
    EXPECT_TRUE(SkinSource1.Active());
    EXPECT_EQ(window_colour(), face_of(3));
    EXPECT_EQ(saved_index(), "-1");  // a skin file is not a stored skin

    // A damaged file chosen while skinning is off leaves it off.
    window_->item("n_forbiddenskin")->trigger();
    settle();
    std::string bad = read_bytes("skins/SkinItem3.skn");
    bad.resize(bad.size() / 2);
    write_bytes("bad.skn", bad);
    choose_skin_file = [this](Tf_main&) { return QString::fromStdString(path("bad.skn")); };
    window_->item("N16")->trigger();
    settle();
    EXPECT_FALSE(SkinSource1.Active());
    EXPECT_EQ(window_colour(), plain_.color(QPalette::Active, QPalette::Window));
}

TEST_F(SkinCommands, AReadOnlyRunChangesTheSkinButWritesNothing) {
    start(0);
    const std::string settings = read_bytes("save/datainfo.ini");
    const std::size_t before = notes_.messages.size();
    set_read_only(home_, "只读");
    window_->item("n_changeskin")->trigger();
    settle();
    EXPECT_EQ(window_colour(), face_of(1));
    window_->item("n_forbiddenskin")->trigger();
    settle();
    EXPECT_EQ(read_bytes("save/datainfo.ini"), settings);
    EXPECT_EQ(notes_.messages.size(), before);
}

// 改变皮肤 and 精简版皮肤 lay the change on while they run, inside their step:
// a change that passes the delay while it is laid on over the windows brings
// the wait window up from its own points, and has been laid on when the
// command returns; a quick one shows nothing.
TEST_F(SkinCommands, AChangeThatLastsShowsItsWaitWindowWhileItIsLaidOn) {
    // a client of the skin engine, told last: the laying on "took" that long
    struct lasting final : skin_client {
        test::step_clock* clock = nullptr;
        std::int64_t ms = 0;
        void skin_applied(const TSkinSource&) override {
            if (clock != nullptr) clock->advance(ms);
        }
        void skin_removed() override {
            if (clock != nullptr) clock->advance(ms);
        }
    };
    start(2);
    lasting took;
    skin_manager->add_client(&took);
    test::step_clock clock;
    took.clock = &clock;
    const QColor plain = plain_.color(QPalette::Active, QPalette::Window);
    struct change {
        const char* command;
        std::int64_t ms;
        int showings;
        QColor then;
    };
    // from skin 2: the next, off, the first (after off), off again
    for (const change& c : {change{"n_changeskin", 100, 0, face_of(3)}, change{"n_forbiddenskin", 400, 1, plain},
                            change{"n_changeskin", 400, 1, face_of(0)}, change{"n_forbiddenskin", 100, 0, plain}}) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.ms) + " ms");
        took.ms = c.ms;
        const test::wait_window_showings shown;
        window_->item(c.command)->trigger();
        EXPECT_EQ(shown.count, c.showings);
        EXPECT_EQ(window_colour(), c.then);
        EXPECT_FALSE(f_formwait != nullptr && f_formwait->isVisible());
        settle();
    }
    took.clock = nullptr;
    skin_manager->remove_client(&took);
}

// The main window on the screen keeps its window, never hidden, as the
// skin's frame comes and goes (精简版皮肤, 改变皮肤 back): a window made anew
// or hidden and shown again shows black until it is painted, where the one
// on the screen keeps its last picture until the change is laid on. The
// frame itself does come and go.
TEST_F(SkinCommands, TheMainWindowKeepsItsWindowAsTheSkinsFrameComesAndGoes) {
    start(2);
    QApplication::processEvents();
    ASSERT_NE(window_->windowHandle(), nullptr);
    const WId id = window_->winId();
    const QWindow* const handle = window_->windowHandle();
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    for (const auto& [command, framed] : {std::pair{"n_forbiddenskin", false}, std::pair{"n_changeskin", true}}) {
        SCOPED_TRACE(command);
        struct hides final : QObject {
            QObject* window;
            int count = 0;
            explicit hides(QObject* w) : window(w) { qApp->installEventFilter(this); }
            ~hides() override { qApp->removeEventFilter(this); }
            bool eventFilter(QObject* o, QEvent* e) override {
                if ((o == window || o == static_cast<QWidget*>(window)->windowHandle()) && e->type() == QEvent::Hide) ++count;
                return false;
            }
        } const hidden(window_.get());
        window_->item(command)->trigger();
        settle();
        QApplication::processEvents();
        EXPECT_EQ(hidden.count, 0);
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(window_->windowHandle(), handle);
        EXPECT_EQ(window_->winId(), id);
        EXPECT_EQ(window_->windowFlags().testFlag(Qt::FramelessWindowHint), framed);
        EXPECT_EQ(window_->windowHandle()->flags().testFlag(Qt::FramelessWindowHint), framed);
    }
}

TEST_F(SkinCommands, WithoutStoredSkinsChangeSkinSaysSo) {
    std::filesystem::remove_all(path("skins"));
    start(0);
    const std::size_t before = notes_.messages.size();
    window_->item("n_changeskin")->trigger();
    ASSERT_EQ(notes_.messages.size(), before + 1);
    EXPECT_NE(notes_.messages.back().text.find("皮肤"), std::string::npos);
    EXPECT_EQ(data_settings.skin_index, 0);
}

TEST(SkinPalette, TheSkinColoursBecomeThePalette) {
    skin_data d;
    d.colours[sc_button_face] = make_colour(10, 20, 30);
    d.colours[sc_hilight] = make_colour(1, 2, 3);
    d.colours[sc_menu] = make_colour(7, 7, 7);
    d.colours[sc_menubar] = make_colour(8, 8, 8);
    const QPalette p = skin_palette(d, QPalette());
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Button), QColor(10, 20, 30));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor(1, 2, 3));
    EXPECT_EQ(skin_menu_palette(d, QPalette(), false).color(QPalette::Active, QPalette::Window), QColor(7, 7, 7));
    EXPECT_EQ(skin_menu_palette(d, QPalette(), true).color(QPalette::Active, QPalette::Window), QColor(8, 8, 8));
    rgb_image img(2, 1, 0xFF102030u);
    EXPECT_EQ(to_qimage(img).pixel(1, 0), qRgb(0x10, 0x20, 0x30));
}
