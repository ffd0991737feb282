/*
 * Checks the skin style and the skinned window frames by painting real widgets and looking for
 * known colours, sizes and flags. SkinStyle tests install a skin_style over a hand-made skin_data
 * whose frames are solid colours, so a colour found in a picture tells which frame was painted.
 * SkinSwitching tests start the main window in a test folder with the shipped skins, trigger its
 * menu commands and call settle() before reading the result, because the skin manager may still
 * have a request pending. Both fixtures change application-wide state and put the plain look back
 * in TearDown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <cstdlib>
#include <set>
#include <vector>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/ui/tf_gxsjq.h"
#include "shell/shell_fixture.h"
#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_frame.h"
#include "skin/ui/skin_style.h"
#include "skin/ui/skin_ui.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

// A skin of our own making: a button face of four solid frames, a check
// strip of four and a sunken edge, each frame its own colour.
skin_data test_skin() {
    // Each frame has a colour of its own, so one matching pixel is enough to name the frame.
    // Optional parts such as Progress, MenuItem and UpDown_Vert are not set here; a test that
    // needs one adds it to its own skin_data.
    skin_data d;
    d.colours[sc_button_face] = make_colour(200, 200, 200);
    d.Buttons.image = rgb_image(20, 10, 0);
    d.Buttons.frame_count = 5;
    // The strip is 20 pixels wide with 5 frames, so a frame is 4 wide: x = 9 gives faces[9 / 4] =
    // faces[2], which is frame 3 counted from 1. The tests count frames from 1.
    const std::uint32_t faces[5] = {0xFF112233u, 0xFF223344u, 0xFF334455u, 0xFF445566u, 0xFF556677u};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) d.Buttons.image.pixels[static_cast<std::size_t>(y * 20 + x)] = faces[x / 4];
    // 52 pixels in 4 frames make cells of 13 x 13. They share one colour, so a test can tell that
    // a check cell was painted but not which one.
    d.Buttons.check_image = rgb_image(52, 13, 0xFF00AA00u);
    d.Buttons.check_frame_count = 4;
    return d;
}

// Paints the widget straight into an image with one pixel per logical unit, so widget coordinates
// can be used as pixel coordinates. The fill comes first because a new QImage holds undefined
// pixels, which could match a colour by chance.
QImage render(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w.render(&img);
    return img;
}

// Compares the colour channels and masks the alpha out, so 0xFF112233 and 0x00112233 count as
// equal. One exact match is enough. A null image has no pixels and gives false.
bool holds_colour(const QImage& img, QRgb c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) == (c & 0xFFFFFFu)) return true;
    return false;
}

// Keeps the plain style by name and not by pointer, because QApplication::setStyle deletes the
// style it replaces; TearDown builds a new one from the name. Without that step the next test
// would start in this test's skin.
class SkinStyle : public ::testing::Test {
protected:
    void SetUp() override { plain_ = QApplication::style()->name(); }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(plain_)); }
    QString plain_;
};

}  // namespace

TEST_F(SkinStyle, AButtonIsPaintedFromTheSkinFramesUnlessItsTagSaysNo) {
    // The last argument is the disable tag that the properties below are compared with. The
    // application takes ownership of the style, so nothing here deletes it.
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), test_skin(), 99));
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* button = new QPushButton("确定");
    auto* check = new QCheckBox("选项");
    button->setFocusPolicy(Qt::NoFocus);  // a focused button shows frame 5
    layout->addWidget(button);
    layout->addWidget(check);
    form.resize(200, 120);
    form.show();
    // Lets the pending show and layout events run, so the controls have their final sizes before
    // they are rendered.
    QApplication::processEvents();

    EXPECT_TRUE(holds_colour(render(*button), 0xFF112233u));     // frame 1: normal
    EXPECT_TRUE(holds_colour(render(*check), 0xFF00AA00u));      // the check cell
    button->setEnabled(false);
    EXPECT_TRUE(holds_colour(render(*button), 0xFF334455u));     // frame 3: disabled
    // The normal face has to be gone as well, which shows that frame 3 took its place instead of
    // being added somewhere beside it.
    EXPECT_FALSE(holds_colour(render(*button), 0xFF112233u));
    button->setEnabled(true);

    button->setProperty(skin_tag_property, 99);  // the disable tag
    EXPECT_FALSE(holds_colour(render(*button), 0xFF112233u));
    // The tag sits on the button alone, so its neighbour on the same form is still painted from
    // the skin.
    EXPECT_TRUE(holds_colour(render(*check), 0xFF00AA00u));
    // Cleared before the form is tagged, so that what follows is due to the form's tag and not to
    // one left on the button.
    button->setProperty(skin_tag_property, 0);

    form.setProperty(skin_tag_property, 99);  // a form with Tag 99 is not skinned at all
    EXPECT_FALSE(holds_colour(render(*button), 0xFF112233u));
    EXPECT_FALSE(holds_colour(render(*check), 0xFF00AA00u));
}

TEST_F(SkinStyle, ControlsTheSkinDoesNotListStayPlain) {
    auto* style = new skin_style(QStyleFactory::create(plain_), test_skin(), 99);
    // All bits set except the one for check boxes: every other kind of control stays listed. The
    // button therefore serves as the control case, showing that the skin is in force while the
    // check box is plain.
    style->set_skin_controls(~0u & ~skin_bit(xcCheckBox));
    QApplication::setStyle(style);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* button = new QPushButton("确定");
    auto* check = new QCheckBox("选项");
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    layout->addWidget(check);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(holds_colour(render(*button), 0xFF112233u));
    EXPECT_FALSE(holds_colour(render(*check), 0xFF00AA00u));
}

TEST_F(SkinStyle, EmptyRangesPaintWithoutDividing) {
    // Adds the two strips whose painting depends on a range, a progress bar and a horizontal
    // thumb, each in a single colour.
    skin_data d = test_skin();
    d.Progress = TDataSkinBorder{};
    d.Progress->image = rgb_image(20, 10, 0xFF0000FFu);
    d.Progress->frame_count = 2;
    d.HorzScrollThumb = TDataSkinObject{};
    d.HorzScrollThumb->image = rgb_image(30, 10, 0xFF00FF00u);
    d.HorzScrollThumb->frame_count = 3;
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* bar = new QProgressBar;
    // Minimum and maximum are equal, so a share worked out as (value - minimum) / (maximum -
    // minimum) would be 0 / 0. The values are 5 and not 0 because Qt treats the range 0 to 0 as a
    // busy indicator, which is a different case.
    bar->setRange(5, 5);
    bar->setValue(5);
    auto* scroll = new QScrollBar(Qt::Horizontal);
    // Nothing to scroll: the span a thumb position would be divided by is 0.
    scroll->setRange(0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll);
    form.resize(200, 80);
    form.show();
    QApplication::processEvents();
    // Getting through both render calls is the point here, since an integer division by zero while
    // painting would normally end the whole run. The null checks themselves just confirm that the
    // widgets had a size.
    EXPECT_FALSE(render(*bar).isNull());
    EXPECT_FALSE(render(*scroll).isNull());
    // The same scroll bar with a real range shows that the thumb strip is in use, so the calls
    // above went through the skin's scroll bar code.
    scroll->setRange(0, 100);
    EXPECT_TRUE(holds_colour(render(*scroll), 0xFF00FF00u));  // now a thumb shows
}

// ---------------------------------------------------------------- the main window

namespace {

// Runs the main window with the shipped skins in a test folder. A test calls start() once with a
// stored index, or -1 for no skin, then triggers menu commands and waits with settle() after each.
class SkinSwitching : public test::shell_folder_test {
protected:
    // The base class goes first because the files below are written into the folder it prepares.
    void SetUp() override {
        shell_folder_test::SetUp();
        remove_skin_engine();
        reset_skin_globals();
        // The plain palette and style are read after the skin engine is removed and the globals
        // are reset, so that a look left over from earlier is not recorded as the plain one.
        plain_ = QApplication::palette();
        plain_style_ = QApplication::style()->name();
        write_program_folder(20);
        copy_shipped_pictures();
        copy_shipped_skins();
    }
    // Taken down from the top: the window first, then the skin engine its commands work with, then
    // the globals. The plain style and palette follow once the engine is gone, and the base class
    // comes last, after everything that uses its folder.
    void TearDown() override {
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        QApplication::setStyle(QStyleFactory::create(plain_style_));
        QApplication::setPalette(plain_);
        shell_folder_test::TearDown();
    }
    void start(int skin_index) {
        // The index has to be in the settings file before the window is made and the commands are
        // installed, as the skin to start with is taken from there. The section is appended and
        // not replaced, so a second call in the same test would leave two of them in the file.
        write_bytes("save/datainfo.ini", read_bytes("save/datainfo.ini") + "[cp_show]\r\ni_skin_index=" +
                                             std::to_string(skin_index) + "\r\n");
        window_ = std::make_unique<Tf_main>();
        install_skin_commands(*window_);
        window_->resize(900, 600);
        window_->show();
        QApplication::processEvents();
    }
    // The macro keeps the event loop running while it polls, which the manager's deferred request
    // needs in order to fire. It gives up after 3 seconds.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!skin_manager->timer_enabled, 3000); }
    // A skin's look in force: the skin style, not taking the plain look.
    static bool skinned_style() {
        // Two cases count as unskinned: another style altogether, where the cast gives null, and a
        // skin_style that is still installed but reports plain().
        const auto* style = dynamic_cast<skin_style*>(QApplication::style());
        return style != nullptr && !style->plain();
    }
    // Every shown top-level window renders to more than one colour.
    static void expect_all_painted() {
        // Hidden top-level windows are passed over, as they have no picture to judge.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            const QImage img = w->grab().toImage();
            ASSERT_FALSE(img.isNull()) << w->objectName().toStdString();
            // Samples every seventh pixel both ways and stops at the third colour. A 900 x 600
            // window has at most 129 x 86 = 11094 samples; one left black or in a single flat
            // colour gives 1 and fails the check for 3.
            std::set<QRgb> colours;
            for (int y = 0; y < img.height() && colours.size() < 3; y += 7)
                for (int x = 0; x < img.width() && colours.size() < 3; x += 7) colours.insert(img.pixel(x, y));
            EXPECT_GE(colours.size(), 3u) << w->objectName().toStdString();
        }
    }

    std::unique_ptr<Tf_main> window_;
    QPalette plain_;
    QString plain_style_;
};

}  // namespace

TEST_F(SkinSwitching, TenSwitchesLeaveEveryWindowPaintedAndNoWidgetBehind) {
    start(0);
    EXPECT_TRUE(skinned_style());
    // A dialog and a popup menu stay open through the switches.
    QDialog dialog(window_.get());
    // The dialog has the main window as parent but lives on the stack. It is destroyed when the
    // test body ends, before TearDown deletes the window, so it is not deleted twice.
    dialog.setWindowTitle("对话框");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit("12"));
    layout->addWidget(new QPushButton("确定"));
    dialog.show();
    QMenu menu;
    menu.addAction("第一项");
    menu.addSeparator();
    menu.addAction("第二项")->setCheckable(true);
    // popup() returns at once, unlike exec(), so the commands below run while the menu is open.
    menu.popup(QPoint(20, 20));
    window_->item("n_changeskin")->trigger();
    settle();
    expect_all_painted();
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_TRUE(menu.isVisible());
    // Counted after one switch, so that widgets made once for the first change are already
    // included. A frame part left behind by each later switch would make the count grow.
    const auto widgets = QApplication::allWidgets().size();
    // Ten switches over four stored skins go round more than twice: from index 1 they end at (1 +
    // 10) % 4 = 3, so the step from the last skin back to the first is covered too.
    for (int i = 0; i < 10; ++i) {
        window_->item("n_changeskin")->trigger();
        settle();
        EXPECT_TRUE(skinned_style());
        expect_all_painted();
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_TRUE(dialog.isVisible());
    // Still frameless after all the switches: the open dialog followed them and was not given the
    // desktop's frame on the way.
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    menu.close();
}

TEST_F(SkinSwitching, TheLightSkinCommandGivesThePlainLookBack) {
    start(1);
    EXPECT_TRUE(skinned_style());
    window_->item("n_forbiddenskin")->trigger();
    settle();
    EXPECT_FALSE(skinned_style());
    // every control as the plain style paints it
    const auto picture = [](QStyle* style) {
        // Builds the same small page on each call. With no style given the controls use the
        // application's style, otherwise each gets the given one. The page is not shown; grab()
        // lays it out and paints it off screen.
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        for (QWidget* w : std::initializer_list<QWidget*>{new QPushButton("确定"), new QCheckBox("选择"),
                                                          new QLineEdit("12"), new QScrollBar(Qt::Horizontal)}) {
            // QWidget::setStyle does not take ownership, so the style has to outlive the page. The
            // caller holds it in a unique_ptr.
            if (style != nullptr) w->setStyle(style);
            layout->addWidget(w);
        }
        page.resize(160, 140);
        return page.grab().toImage();
    };
    std::unique_ptr<QStyle> plain(QStyleFactory::create(plain_style_));
    // The two pictures must match pixel for pixel. The page behind the controls takes the
    // application's style in both, so a difference points to the controls.
    EXPECT_EQ(picture(nullptr), picture(plain.get()));
    expect_all_painted();
    // Skinning can be turned on again after it was off.
    window_->item("n_changeskin")->trigger();
    settle();
    EXPECT_TRUE(skinned_style());
}

namespace {

// Delivers the event directly and at once, without going through the window system. `button` is
// the one that caused the event and `held` those still down after it, so a move passes NoButton
// with LeftButton held and a release passes LeftButton with none held.
void send_mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The window's own frame parts (its dialogs have theirs).
frame_part* part_of(QWidget& window, frame_part::side s) {
    // Looks at direct children only: a dialog is itself a child of the main window, and a deeper
    // search could return the dialog's caption in place of the window's.
    for (auto* p : window.findChildren<frame_part*>(QString(), Qt::FindDirectChildrenOnly))
        if (p->which() == s) return p;
    // Null means the window has no such part. The tests use this to tell that the desktop's frame
    // is in use.
    return nullptr;
}

}  // namespace

TEST_F(SkinSwitching, TheMainWindowGetsTheSkinnedFrameAndItWorksWithTheMouse) {
    start(0);
    QApplication::processEvents();
    ASSERT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
    frame_part* caption = part_of(*window_, frame_part::side::caption);
    frame_part* right = part_of(*window_, frame_part::side::right);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(right, nullptr);
    // The caption lies inside the window, so the top margin must be exactly its height; a smaller
    // one would let the caption cover the window's content.
    EXPECT_EQ(window_->contentsMargins().top(), caption->height());
    EXPECT_GT(caption->height(), 0);

    // Our skins put close at 24 and maximise / restore at 44 pixels from the
    // right edge, 6 from the top.
    const int w = window_->width();
    // Three pixels into the button both ways: with a width of 900, x is 900 - 44 + 3 = 859 and y
    // is 6 + 3 = 9.
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(w - 44 + 3, 9));
    QTRY_VERIFY_WITH_TIMEOUT(window_->isMaximized(), 2000);
    // The width is read again because the buttons are placed from the right edge, and that edge
    // has moved now that the window is maximised. The same button restores it.
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(window_->width() - 44 + 3, 9));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isMaximized(), 2000);

    // Pressing a button and letting go elsewhere does nothing.
    send_mouse(caption, QEvent::MouseButtonPress, QPoint(window_->width() - 24 + 3, 9), Qt::LeftButton, Qt::LeftButton);
    // The press was on the close button, but x = 200 is far from it, so the window must stay open.
    send_mouse(caption, QEvent::MouseButtonRelease, QPoint(200, 9), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(window_->isVisible());

    // Dragging the right border sizes the window.
    const int width_before = window_->width();
    const QPoint grip(right->width() / 2, right->height() / 2);
    send_mouse(right, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // The move reports the left button as held, which makes it a drag and not a hover. 100 pixels
    // to the left must take exactly 100 off the width, so 900 would become 800.
    send_mouse(right, QEvent::MouseMove, grip + QPoint(-100, 0), Qt::NoButton, Qt::LeftButton);
    send_mouse(right, QEvent::MouseButtonRelease, grip + QPoint(-100, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window_->width(), width_before - 100);

    // Switching skinning off gives the desktop's frame back.
    window_->item("n_forbiddenskin")->trigger();
    settle();
    EXPECT_FALSE(window_->windowFlags() & Qt::FramelessWindowHint);
    // The frame parts must be gone and the top margin back to 0, otherwise an empty band would
    // stay where the caption was.
    EXPECT_EQ(part_of(*window_, frame_part::side::caption), nullptr);
    EXPECT_EQ(window_->contentsMargins().top(), 0);
}

TEST_F(SkinSwitching, AWindowTaggedNinetyNineKeepsItsFrame) {
    window_ = nullptr;
    // Does the work of start() by hand, because the tag has to be set between making the window
    // and installing the commands.
    write_bytes("save/datainfo.ini", read_bytes("save/datainfo.ini") + "[cp_show]\r\ni_skin_index=0\r\n");
    window_ = std::make_unique<Tf_main>();
    // Set before the skin is laid on, so the window is already marked when the choice of frame is
    // made.
    window_->setProperty(skin_tag_property, unskinned_form_tag);
    install_skin_commands(*window_);
    window_->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(window_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(part_of(*window_, frame_part::side::caption), nullptr);
}

TEST_F(SkinSwitching, EverySkinLooksItsOwnAndUnlikeThePlainLook) {
    start(-1);
    // Collects five pictures: the plain look at 0 and the stored skins at 1 to 4.
    std::vector<QImage> shots;
    const auto shoot = [&](const std::string& name) {
        QApplication::processEvents();
        shots.push_back(window_->grab().toImage());
        // Set LUVARO_SKIN_SHOTS to a folder to keep the pictures.
        if (const char* dir = std::getenv("LUVARO_SKIN_SHOTS")) {
            shots.back().save(QString::fromStdString(std::string(dir) + "/main_" + name + ".png"));
            // And the pages with the most controls.
            if (auto* tabs = window_->findChild<QTabBar*>()) {
                // The page is remembered and put back below. Without that the next picture would
                // show another page, and two skins could differ just because of the page.
                const int was = tabs->currentIndex();
                for (int t = 0; t < tabs->count(); ++t) {
                    if (tabs->tabText(t) != "rizu" && tabs->tabText(t) != "设置") continue;
                    tabs->setCurrentIndex(t);
                    QApplication::processEvents();
                    window_->grab().save(QString::fromStdString(std::string(dir) + "/page" + std::to_string(t) + "_" +
                                                                name + ".png"));
                }
                tabs->setCurrentIndex(was);
                QApplication::processEvents();
            }
        }
    };
    shoot("plain");
    // From -1 the first change brings stored skin 0, and the next three bring 1, 2 and 3.
    for (int i = 0; i < 4; ++i) {
        window_->item("n_changeskin")->trigger();
        settle();
        shoot("skin" + std::to_string(i));
    }
    // Compares each pair once: 5 pictures give 5 * 4 / 2 = 10 comparisons.
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b) EXPECT_NE(shots[a], shots[b]) << a << " vs " << b;
}

TEST_F(SkinStyle, ScrollBarsFollowTheSkinsThumbRules) {
    skin_data d = test_skin();
    d.HorzScrollThumb = TDataSkinObject{};
    d.HorzScrollThumb->image = rgb_image(30, 10, 0xFF00FF00u);
    d.HorzScrollThumb->frame_count = 3;
    auto* style = new skin_style(QStyleFactory::create(plain_), d, 99);
    QApplication::setStyle(style);
    // Length 200, arrows 17, range 0..100 with a page of 10 (Qt counts the
    // page out of the maximum), position 50: the thumb runs from 100 to 115.
    QScrollBar bar(Qt::Horizontal);
    // The maximum of 91 stands for the range 0 to 100, as 91 + 10 - 1 = 100. Two arrows of 17
    // leave a track of 200 - 34 = 166 pixels, from x = 17 up to 183.
    bar.setRange(0, 91);
    bar.setPageStep(10);
    bar.setValue(50);
    bar.resize(200, 17);
    QStyleOptionSlider o;
    // Filled by hand because the scroll bar's own initStyleOption is protected. The range, page
    // and position have to be copied, as initFrom sets just the general widget state.
    o.initFrom(&bar);
    o.orientation = Qt::Horizontal;
    o.minimum = bar.minimum();
    o.maximum = bar.maximum();
    o.pageStep = bar.pageStep();
    o.sliderPosition = bar.sliderPosition();
    o.sliderValue = bar.value();
    o.rect = QRect(0, 0, 200, 17);
    const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, &bar);
    EXPECT_EQ(thumb.left(), 100);
    // QRect::right() is the last pixel inside, left + width - 1, so 1 is added to get the end.
    // From 100 to 115 the thumb is 15 pixels wide.
    EXPECT_EQ(thumb.right() + 1, 115);
    // One point in each part from left to right: 10 is in the first arrow (below 17), 50 between
    // the arrow and the thumb, 105 on the thumb (100 to 115), 150 between the thumb and 183, and
    // 190 in the last arrow.
    const std::pair<int, QStyle::SubControl> hits[] = {
        {10, QStyle::SC_ScrollBarSubLine}, {50, QStyle::SC_ScrollBarSubPage}, {105, QStyle::SC_ScrollBarSlider},
        {150, QStyle::SC_ScrollBarAddPage}, {190, QStyle::SC_ScrollBarAddLine}};
    for (const auto& [x, part] : hits)
        EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &o, QPoint(x, 8), &bar), part) << x;
}

TEST_F(SkinStyle, TheHotMenuItemShowsTheSkinsMenuItemFrame) {
    skin_data d = test_skin();
    d.MenuItem = TDataSkinObject{};
    d.MenuItem->image = rgb_image(50, 10, 0);
    d.MenuItem->frame_count = 5;
    // Frames are 10 pixels wide, so x / 10 == 3 picks pixels 30 to 39, which is frame 4 counted
    // from 1. The other frames share a second colour, and the marked colour can come from frame 4
    // alone.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 50; ++x)
            d.MenuItem->image.pixels[static_cast<std::size_t>(y * 50 + x)] = x / 10 == 3 ? 0xFF0A0B0Cu : 0xFF010101u;
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QMenu menu;
    QAction* first = menu.addAction("第一项");
    menu.addAction("第二项");
    menu.popup(QPoint(10, 10));
    QApplication::processEvents();
    // Checked before an item is made active, so that the match further down is due to the hot
    // item.
    EXPECT_FALSE(holds_colour(menu.grab().toImage(), 0xFF0A0B0Cu));
    menu.setActiveAction(first);
    QApplication::processEvents();
    EXPECT_TRUE(holds_colour(menu.grab().toImage(), 0xFF0A0B0Cu));  // frame 4: hot
    menu.close();
}

// ---------------------------------------------------------------- dialogs, system menu, hints, shape

TEST_F(SkinSwitching, AModalDialogGetsTheFrameBeforeItShowsAndSkinChangesNeverEndItsRun) {
    start(0);
    QDialog dialog(window_.get());
    dialog.setWindowTitle("数据更新");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton("确定"));
    bool answered = false;
    // Registered before exec(), which does not return until the dialog ends. The checks in here
    // run while the dialog's own event loop is running.
    test::when_modal([&](QWidget* w) {
        EXPECT_EQ(w, &dialog);
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        frame_part* caption = part_of(dialog, frame_part::side::caption);
        EXPECT_NE(caption, nullptr);
        // Tested with an if and not an ASSERT: an ASSERT would leave the callback before accept()
        // is reached, and the dialog would stay open.
        if (caption != nullptr) {
            EXPECT_EQ(dialog.contentsMargins().top(), caption->height());
        }
        // Another skin while it runs: the frame follows, the dialog stays.
        window_->item("n_changeskin")->trigger();
        // Runs a further event loop inside the dialog's own, so the change is complete before the
        // checks that follow.
        settle();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(part_of(dialog, frame_part::side::caption), nullptr);
        // Skinning off: the desktop's frame is back and the run goes on.
        window_->item("n_forbiddenskin")->trigger();
        settle();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(part_of(dialog, frame_part::side::caption), nullptr);
        EXPECT_EQ(dialog.contentsMargins().top(), 0);
        answered = true;
        dialog.accept();
    });
    // Changing window flags hides a widget in Qt, and hiding a modal dialog ends its exec() with
    // Rejected. Getting Accepted shows that the run lasted until accept() was called.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Confirms that the callback ran to its end and that the checks in it were not skipped.
    EXPECT_TRUE(answered);
}

TEST_F(SkinSwitching, ADialogTaggedNinetyNineKeepsTheDesktopsFrame) {
    start(0);
    QDialog dialog(window_.get());
    // Set before the first showing, because a dialog is given its frame ahead of that.
    dialog.setProperty(skin_tag_property, unskinned_form_tag);
    test::when_modal([&](QWidget*) {
        EXPECT_FALSE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(part_of(dialog, frame_part::side::caption), nullptr);
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // The dialog is closed by now but still exists; a later skin change must not give it a frame
    // either.
    window_->item("n_changeskin")->trigger();
    settle();
    EXPECT_FALSE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(part_of(dialog, frame_part::side::caption), nullptr);
}

TEST_F(SkinSwitching, ADialogsFrameGoesAroundItsClientAndItsMissingBoxesDoNothing) {
    start(0);
    QDialog dialog(window_.get());
    dialog.resize(300, 200);
    dialog.show();
    QApplication::processEvents();
    frame_part* caption = part_of(dialog, frame_part::side::caption);
    ASSERT_NE(caption, nullptr);
    // Borders of 4, a caption of 26: the client keeps 300 x 200.
    EXPECT_EQ(dialog.size(), QSize(308, 230));
    // The frame is added outside the size asked for: 300 + 4 + 4 = 308 across, and 200 + 26 + 4 =
    // 230 down.
    EXPECT_EQ(dialog.contentsRect().size(), QSize(300, 200));
    // Action 0 must be present and enabled, 1 and 2 may appear but must be disabled, and 3 must be
    // absent. A set counts an action once even if two buttons share it.
    std::set<int> actions;
    for (const auto& b : caption->frame().buttons()) {
        actions.insert(b.element->action);
        if (b.element->action == 1 || b.element->action == 2) {
            EXPECT_FALSE(b.enabled) << b.element->action;
        }
        if (b.element->action == 0) {
            EXPECT_TRUE(b.enabled);
        }
    }
    EXPECT_EQ(actions.count(3), 0u);  // no system icon on a dialog
    EXPECT_EQ(actions.count(0), 1u);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(dialog.width() - 44 + 3, 9));  // maximise: no box
    QApplication::processEvents();
    // The button is drawn but disabled, so the click at 308 - 44 + 3 = 267 must have no effect.
    EXPECT_FALSE(dialog.isMaximized());
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(dialog.width() - 24 + 3, 9));  // close
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 2000);
}

TEST_F(SkinSwitching, TheCaptionOpensTheSystemMenuAndShowsButtonHints) {
    start(0);
    frame_part* caption = part_of(*window_, frame_part::side::caption);
    ASSERT_NE(caption, nullptr);
    skinned_frame& frame = caption->frame();
    // The program starts maximised; the menu is read from a normal window.
    window_->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isMaximized(), 2000);
    QTest::mouseClick(caption, Qt::RightButton, {}, QPoint(300, 9));
    QMenu* menu = frame.system_menu();
    ASSERT_NE(menu, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
    QStringList texts;
    std::vector<bool> enabled;
    // The separator is an action too. It has an empty text and counts as enabled, which is why
    // both expected lists hold five entries.
    for (QAction* a : menu->actions()) {
        texts << a->text();
        enabled.push_back(a->isEnabled());
    }
    EXPECT_EQ(texts, (QStringList{" Restore ", " Maximize ", " Minimize ", "", " Close \tALT+F4"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, true, true}));
    // Index 1 is Maximize and index 0 is Restore, in the order just checked.
    menu->actions()[1]->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window_->isMaximized(), 2000);
    // Triggering an action from code does not close the popup. It is closed here so that the next
    // visibility check can pass only if Alt+Space opened it.
    menu->close();
    // Alt+Space opens it again; now restore is the one to take.
    QTest::keyClick(window_.get(), Qt::Key_Space, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
    // The two entries swap with the window's state: now that it is maximised, Restore is enabled
    // and Maximize is not.
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    menu->actions()[0]->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isMaximized(), 2000);
    menu->close();
    QApplication::processEvents();

    // Resting on the close button: its hint after twice the hint pause, 250 ms a tick.
    const QPoint close_at(window_->width() - 24 + 3, 9);
    // The real cursor is moved as well as the event sent, because hover_tick has to find the
    // pointer still resting on the button.
    QCursor::setPos(caption->mapToGlobal(close_at));
    send_mouse(caption, QEvent::MouseMove, close_at, Qt::NoButton, Qt::NoButton);
    // An index of 0 or more means the pointer is on a button; -1 means it is on none.
    ASSERT_GE(frame.hot_button, 0);
    // The ticks are called directly, so the test need not wait for the hint in real time. Three of
    // them are one short of the pause.
    for (int i = 0; i < 3; ++i) frame.hover_tick();  // 750 ms
    EXPECT_TRUE(frame.hint().isEmpty());
    frame.hover_tick();  // 1000 ms
    EXPECT_EQ(frame.hint(), "Close");
    // Leaving the button takes the hint away.
    QCursor::setPos(caption->mapToGlobal(QPoint(300, 9)));
    // No mouse event was sent this time, so the tick has to notice from the cursor's place that
    // the button was left.
    frame.hover_tick();
    EXPECT_TRUE(frame.hint().isEmpty());
    EXPECT_EQ(frame.hot_button, -1);
}

TEST_F(SkinSwitching, TransparentCaptionCornersShapeTheWindow) {
    start(0);  // rounded top corners, cut in the key colour
    const QRegion shape = window_->mask();
    // Qt gives an empty region for a window without a mask. Checked first, because contains() on
    // an empty region is false and the corner checks would pass for the wrong reason.
    ASSERT_FALSE(shape.isEmpty());
    const int w = window_->width();
    // Each top corner loses the pixels less than five steps (x + y) from the
    // window's corner, across the side border and the title alike.
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    // The sum x + y decides: (4, 0), (0, 4) and (2, 2) give 4 and are cut, while (5, 0), (1, 4)
    // and (3, 2) give 5 and are kept.
    EXPECT_FALSE(shape.contains(QPoint(4, 0)));
    EXPECT_TRUE(shape.contains(QPoint(5, 0)));
    EXPECT_FALSE(shape.contains(QPoint(0, 4)));
    EXPECT_TRUE(shape.contains(QPoint(1, 4)));
    EXPECT_TRUE(shape.contains(QPoint(0, 5)));
    EXPECT_FALSE(shape.contains(QPoint(2, 2)));
    EXPECT_TRUE(shape.contains(QPoint(3, 2)));
    // The right corner mirrors the left one, with w - 1 - x in place of x: w - 5 is 4 steps in and
    // cut, w - 6 is 5 steps in and kept.
    EXPECT_FALSE(shape.contains(QPoint(w - 1, 0)));
    EXPECT_FALSE(shape.contains(QPoint(w - 5, 0)));
    EXPECT_TRUE(shape.contains(QPoint(w - 6, 0)));
    EXPECT_FALSE(shape.contains(QPoint(w - 1, 4)));
    EXPECT_TRUE(shape.contains(QPoint(w - 1, 5)));
    EXPECT_TRUE(shape.contains(QPoint(w / 2, window_->height() / 2)));
    // The next skin has square corners: no shape.
    window_->item("n_changeskin")->trigger();
    settle();
    // An empty mask is Qt's sign for a plain rectangle. The rounded shape of the skin before must
    // have been taken off.
    EXPECT_TRUE(window_->mask().isEmpty());
}

// A dialog framed ahead of its first showing is shaped when it shows, to the
// size it shows at: a shape built while hidden would be thrown away.
TEST_F(SkinSwitching, AHiddenDialogIsShapedWhenItShows) {
    start(0);  // rounded top corners
    QDialog dialog(window_.get());
    dialog.setWindowTitle("对话框");
    dialog.resize(400, 300);
    // Sends the polish event without showing the dialog, which is enough for the frame to be put
    // on.
    dialog.ensurePolished();
    ASSERT_NE(part_of(dialog, frame_part::side::caption), nullptr);  // framed already
    EXPECT_TRUE(dialog.mask().isEmpty());
    // Changing the size while hidden must not build a shape either; the one for this size is due
    // at the showing.
    dialog.resize(420, 280);
    EXPECT_TRUE(dialog.mask().isEmpty());

    dialog.show();
    QApplication::processEvents();
    // Takes the size as it is at the moment of the call. The far edges are the last pixels inside,
    // so a width of 420 must give a right edge of 419. An edge short of that means the shape was
    // built for a smaller size.
    const auto expect_shaped = [&dialog](int w, int h) {
        const QRegion shape = dialog.mask();
        ASSERT_FALSE(shape.isEmpty());
        EXPECT_EQ(shape.boundingRect().right(), w - 1);
        EXPECT_EQ(shape.boundingRect().bottom(), h - 1);
        EXPECT_FALSE(shape.contains(QPoint(0, 0)));
        EXPECT_FALSE(shape.contains(QPoint(w - 1, 0)));
        EXPECT_TRUE(shape.contains(QPoint(w / 2, h / 2)));
    };
    expect_shaped(dialog.width(), dialog.height());

    // Resized while hidden, it takes the new size's shape when shown again.
    dialog.hide();
    // A shape kept from the first showing would now be 60 pixels too narrow and 40 too short, and
    // the edge checks would catch it.
    dialog.resize(dialog.width() + 60, dialog.height() + 40);
    dialog.show();
    QApplication::processEvents();
    expect_shaped(dialog.width(), dialog.height());
}

// ---------------------------------------------------------------- menus, spin buttons, status bars

namespace {

// Puts the frames side by side, one solid colour each, in the order given. Five colours with a
// cell width of 10 make an image 50 wide with frame 4 at pixels 30 to 39. The caller sets
// frame_count itself, and it has to match the number of colours.
rgb_image strip_image(int cell_w, int h, std::initializer_list<std::uint32_t> colours) {
    rgb_image img(cell_w * static_cast<int>(colours.size()), h, 0);
    int f = 0;
    for (std::uint32_t c : colours) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < cell_w; ++x) img.set_pixel(f * cell_w + x, y, c);
        ++f;
    }
    return img;
}

// Looks for a colour near blue and not an exact one, as the edge of a drawn mark may be blended
// with what lies behind it. Pure blue passes; half blue over (250, 250, 240) is about (125, 125,
// 247) and does not. The rectangle is cut to the image, so one that reaches past it is allowed.
bool blue_in(const QImage& img, const QRect& r) {
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qBlue(p) > 150 && qRed(p) < 80 && qGreen(p) < 80) return true;
        }
    return false;
}

}  // namespace

TEST_F(SkinStyle, PopupMenusShowTheSkinsItemFramesSeparatorAndCheckMark) {
    skin_data d = test_skin();
    // The background and the black text are chosen so that blue_in takes neither for the mark: the
    // first has too much red and green, the second too little blue.
    d.colours[sc_menu] = make_colour(250, 250, 240);
    d.colours[sc_menu_text] = make_colour(0, 0, 0);
    d.colours[sc_button_text] = make_colour(0, 0, 255);  // the check mark's colour
    d.MenuItem = TDataSkinObject{};
    // Frames 1, 2 and 4 have colours of their own, as these are the ones looked for. Frames 3 and
    // 5 share one that is not checked.
    d.MenuItem->image = strip_image(10, 10, {0xFF102030u, 0xFF405060u, 0xFF010101u, 0xFF0A0B0Cu, 0xFF010101u});
    d.MenuItem->frame_count = 5;
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QMenu menu;
    QAction* plain = menu.addAction("第一项");
    menu.addSeparator();
    QAction* checked = menu.addAction("第二项");
    checked->setCheckable(true);
    checked->setChecked(true);
    menu.popup(QPoint(10, 10));
    QApplication::processEvents();
    const QImage img = menu.grab().toImage();
    EXPECT_TRUE(holds_colour(img, 0xFF102030u));   // frame 1 behind the items
    EXPECT_TRUE(holds_colour(img, 0xFF405060u));   // frame 2: the separator
    EXPECT_FALSE(holds_colour(img, 0xFF0A0B0Cu));  // nothing hot yet
    // The check mark sits in the glyph column of the checked item only.
    const QRect on = menu.actionGeometry(checked), off = menu.actionGeometry(plain);
    EXPECT_TRUE(blue_in(img, QRect(on.left(), on.top(), 24, on.height())));
    EXPECT_FALSE(blue_in(img, QRect(off.left(), off.top(), 24, off.height())));
    menu.close();
}

TEST_F(SkinStyle, SpinButtonsTakeTheSkinsUpDownFramesOrADrawnFace) {
    skin_data d = test_skin();
    // As hex these are the colours looked for below: (32, 48, 64) is 0x203040 and (7, 8, 9) is
    // 0x070809.
    d.colours[sc_button_shadow] = make_colour(32, 48, 64);
    d.colours[sc_button_dk_shadow] = make_colour(7, 8, 9);
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* spin = new QSpinBox;
    spin->setRange(0, 99);
    spin->setValue(50);
    spin->setFocusPolicy(Qt::NoFocus);
    auto* arrow = new QToolButton;
    arrow->setArrowType(Qt::UpArrow);
    arrow->setFixedSize(16, 11);
    layout->addWidget(spin);
    layout->addWidget(arrow);
    form.show();
    QApplication::processEvents();
    // Without up-down images: faces outlined in the dark shadow, and the
    // edit's border (the shadow outside, white inside) around.
    EXPECT_TRUE(holds_colour(render(*spin), 0xFF070809u));
    EXPECT_TRUE(holds_colour(render(*spin), 0xFF203040u));
    // Read at fixed places and not searched for: column 0 must be the shadow and column 1 white,
    // which also checks the order of the two border lines.
    EXPECT_EQ(render(*spin).pixel(0, spin->height() / 2) & 0xFFFFFFu, 0x203040u);
    EXPECT_EQ(render(*spin).pixel(1, spin->height() / 2) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_TRUE(holds_colour(render(*arrow), 0xFF070809u));

    // With the skin's strip of eight: frame 1 for the up half, 5 for the down half.
    d.UpDown_Vert = TDataSkinBorder{};
    // The last digit of each colour is its frame number, so 0xFF300005 can come from frame 5
    // alone.
    d.UpDown_Vert->image = strip_image(8, 8, {0xFF300001u, 0xFF300002u, 0xFF300003u, 0xFF300004u, 0xFF300005u,
                                              0xFF300006u, 0xFF300007u, 0xFF300008u});
    d.UpDown_Vert->frame_count = 8;
    // The new strip is brought in with a new style; setting it on the application also reaches the
    // widgets that are already shown.
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QApplication::processEvents();
    const QImage img = render(*spin);
    // With 50 in the range 0 to 99 both steps are possible, so both halves are in their normal
    // frame.
    EXPECT_TRUE(holds_colour(img, 0xFF300001u));
    EXPECT_TRUE(holds_colour(img, 0xFF300005u));
    EXPECT_FALSE(holds_colour(img, 0xFF300002u));
    // At the lower limit the down half is disabled: frame 7.
    spin->setValue(0);
    // The down half starts at frame 5 and its disabled look is the third of its four, so 5 + 2 =
    // 7.
    EXPECT_TRUE(holds_colour(render(*spin), 0xFF300007u));
    // A tool button with an up arrow uses the same strip as the upper half of a spin box.
    EXPECT_TRUE(holds_colour(render(*arrow), 0xFF300001u));
}

TEST_F(SkinStyle, EditsMemosAndDateEditsTakeTheEditBorder) {
    skin_data d = test_skin();
    d.colours[sc_button_shadow] = make_colour(32, 48, 64);
    d.colours[sc_button_dk_shadow] = make_colour(7, 8, 9);
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit("12");
    auto* memo = new QPlainTextEdit("一\n二");
    auto* date = new QDateTimeEdit(QDate(2009, 1, 20));
    // The casts give the list one element type; three different pointer types would not deduce.
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo), static_cast<QWidget*>(date)}) {
        w->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(w);
    }
    form.show();
    QApplication::processEvents();
    // The shadow outside, white inside, at the middle of the left edge.
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo), static_cast<QWidget*>(date)}) {
        const QImage img = render(*w);
        EXPECT_EQ(img.pixel(0, w->height() / 2) & 0xFFFFFFu, 0x203040u) << w->metaObject()->className();
        EXPECT_EQ(img.pixel(1, w->height() / 2) & 0xFFFFFFu, 0xFFFFFFu) << w->metaObject()->className();
    }
    // The date edit's arrows are the drawn spin faces.
    EXPECT_TRUE(holds_colour(render(*date), 0xFF070809u));
    // A control with the disable tag keeps the plain frame.
    edit->setProperty(skin_tag_property, 99);
    // With the tag set, the skin's outer shadow line must be gone from the place where it was
    // found above.
    EXPECT_NE(render(*edit).pixel(0, edit->height() / 2) & 0xFFFFFFu, 0x203040u);
}

TEST_F(SkinStyle, StatusBarPanelsTakeTheSkinsLoweredEdge) {
    skin_data d = test_skin();
    d.StatusBarEdges = TDataSkinObject{};
    // The last digit is the frame number again. One panel is shown and it must be painted from
    // frame 1, so the colour of frame 2 must be missing.
    d.StatusBarEdges->image = strip_image(10, 16, {0xFF556601u, 0xFF556602u, 0xFF556603u});
    d.StatusBarEdges->frame_count = 3;
    // In a frame of 10 x 16, margins of 2 on each side leave a middle of 6 x 12.
    d.StatusBarEdges->margins = {2, 2, 2, 2};
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QStatusBar bar;
    bar.addWidget(new QLabel("就绪"));
    bar.resize(300, 24);
    bar.show();
    QApplication::processEvents();
    const QImage img = render(bar);
    EXPECT_TRUE(holds_colour(img, 0xFF556601u));
    EXPECT_FALSE(holds_colour(img, 0xFF556602u));
    // 0xC8 is 200, the button face colour set in test_skin.
    EXPECT_TRUE(holds_colour(img, 0xFFC8C8C8u));  // the bar in the skin's face colour
}

// ---------------------------------------------------------------- pictures of every skin

namespace {

// A window shown whole: its picture holds at least three colours in a
// sample of every seventh pixel.
void expect_painted(const QImage& img, const std::string& what) {
    // A failed ASSERT ends this helper and not the test that called it. The name in `what` tells
    // which picture it was.
    ASSERT_FALSE(img.isNull()) << what;
    std::set<QRgb> colours;
    for (int y = 0; y < img.height() && colours.size() < 3; y += 7)
        for (int x = 0; x < img.width() && colours.size() < 3; x += 7) colours.insert(img.pixel(x, y));
    EXPECT_GE(colours.size(), 3u) << what;
}

}  // namespace

// With LUVARO_SCREENSHOT_DIR set the pictures are kept there; under a real
// display (scripts/skin-screenshots runs Xvfb with a window manager) they
// are taken from the screen, the desktop's frame included.
TEST_F(SkinSwitching, TheMainWindowTheDataUpdateDialogAndTheBuilderInEverySkin) {
    start(-1);
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    // Pictures come from the screen when a folder is given and the platform is X11; otherwise the
    // widget is painted off screen by grab().
    const bool on_screen = dir != nullptr && QGuiApplication::platformName() == "xcb";
    const auto shoot = [&](QWidget* w, const std::string& name) {
        QApplication::processEvents();
        if (on_screen) QTest::qWait(500);  // the window manager frames and draws it
        QImage img;
        if (on_screen) {
            // A skinned window draws its own frame; the desktop's frame is
            // taken from the screen around the window.
            if (w->windowFlags() & Qt::FramelessWindowHint) {
                img = w->screen()->grabWindow(w->winId()).toImage();
            } else {
                // frameGeometry() includes the title bar and borders the desktop adds, which a
                // picture of the window by its id would leave out.
                const QRect g = w->frameGeometry();
                img = w->screen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
            }
        } else {
            img = w->grab().toImage();
        }
        if (dir != nullptr) img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
        expect_painted(img, name);
    };
    auto* tabs = window_->pagecontrol1;
    ASSERT_NE(tabs, nullptr);
    // Round 0 is the plain look and rounds 1 to 4 are stored skins 0 to 3, so the name uses round
    // - 1.
    for (int round = 0; round < 5; ++round) {
        const bool skinned = round > 0;
        const std::string name = skinned ? "skin" + std::to_string(round - 1) : "plain";
        if (skinned) {
            window_->item("n_changeskin")->trigger();
            settle();
        }
        EXPECT_EQ(static_cast<bool>(window_->windowFlags() & Qt::FramelessWindowHint), skinned) << name;
        // The round before left the builder's page in front, so the first page is chosen again for
        // the main picture.
        tabs->setCurrentIndex(0);
        // On a screen: the whole window in view, whatever the frame change did to its place.
        if (on_screen) {
            window_->showNormal();
            window_->resize(900, 600);
            window_->move(30 + round, 40);
        }
        shoot(window_.get(), "main_" + name);
        // The builder's page.
        int builder = -1;
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->tabText(t) == "rizu") builder = t;
        // The page is opened by its command if no tab has it yet, and the tabs are searched again
        // for its index. A later round finds it in the first search if it is still open.
        if (builder < 0) {
            window_->item("n_zh")->trigger();
            QApplication::processEvents();
            for (int t = 0; t < tabs->count(); ++t)
                if (tabs->tabText(t) == "rizu") builder = t;
        }
        ASSERT_GE(builder, 0);
        tabs->setCurrentIndex(builder);
        shoot(window_.get(), "rizu_" + name);
        // The data-update dialog runs modally in the skin's frame.
        bool seen = false;
        // Registered anew in each round, ahead of the exec() below that it has to end by closing
        // the dialog.
        test::when_modal([&](QWidget* d) {
            EXPECT_EQ(static_cast<bool>(d->windowFlags() & Qt::FramelessWindowHint), skinned) << name;
            shoot(d, "gxsjq_" + name);
            seen = true;
            d->close();
        });
        data_update_dialog().exec();
        // Without this a dialog that did not reach the callback would let the round pass with its
        // checks unmade.
        EXPECT_TRUE(seen) << name;
    }
}
