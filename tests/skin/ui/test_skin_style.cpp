#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <cstdlib>
#include <set>
#include <vector>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "shell/shell_fixture.h"
#include "shell/ui/skin_commands.h"
#include "shell/ui/tf_main.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_frame.h"
#include "skin/ui/skin_style.h"
#include "skin/ui/skin_ui.h"

using namespace luvaro;

namespace {

// A skin of our own making: a button face of four solid frames, a check
// strip of four and a sunken edge, each frame its own colour.
skin_data test_skin() {
    skin_data d;
    d.colours[sc_button_face] = make_colour(200, 200, 200);
    d.Buttons.image = rgb_image(20, 10, 0);
    d.Buttons.frame_count = 5;
    const std::uint32_t faces[5] = {0xFF112233u, 0xFF223344u, 0xFF334455u, 0xFF445566u, 0xFF556677u};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) d.Buttons.image.pixels[static_cast<std::size_t>(y * 20 + x)] = faces[x / 4];
    d.Buttons.check_image = rgb_image(52, 13, 0xFF00AA00u);
    d.Buttons.check_frame_count = 4;
    return d;
}

QImage render(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w.render(&img);
    return img;
}

bool holds_colour(const QImage& img, QRgb c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) == (c & 0xFFFFFFu)) return true;
    return false;
}

class SkinStyle : public ::testing::Test {
protected:
    void SetUp() override { plain_ = QApplication::style()->name(); }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(plain_)); }
    QString plain_;
};

}  // namespace

TEST_F(SkinStyle, AButtonIsPaintedFromTheSkinFramesUnlessItsTagSaysNo) {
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
    QApplication::processEvents();

    EXPECT_TRUE(holds_colour(render(*button), 0xFF112233u));     // frame 1: normal
    EXPECT_TRUE(holds_colour(render(*check), 0xFF00AA00u));      // the check cell
    button->setEnabled(false);
    EXPECT_TRUE(holds_colour(render(*button), 0xFF334455u));     // frame 3: disabled
    EXPECT_FALSE(holds_colour(render(*button), 0xFF112233u));
    button->setEnabled(true);

    button->setProperty(skin_tag_property, 99);  // the disable tag
    EXPECT_FALSE(holds_colour(render(*button), 0xFF112233u));
    EXPECT_TRUE(holds_colour(render(*check), 0xFF00AA00u));
    button->setProperty(skin_tag_property, 0);

    form.setProperty(skin_tag_property, 99);  // a form with Tag 99 is not skinned at all
    EXPECT_FALSE(holds_colour(render(*button), 0xFF112233u));
    EXPECT_FALSE(holds_colour(render(*check), 0xFF00AA00u));
}

TEST_F(SkinStyle, ControlsTheSkinDoesNotListStayPlain) {
    auto* style = new skin_style(QStyleFactory::create(plain_), test_skin(), 99);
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
    bar->setRange(5, 5);
    bar->setValue(5);
    auto* scroll = new QScrollBar(Qt::Horizontal);
    scroll->setRange(0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll);
    form.resize(200, 80);
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(render(*bar).isNull());
    EXPECT_FALSE(render(*scroll).isNull());
    scroll->setRange(0, 100);
    EXPECT_TRUE(holds_colour(render(*scroll), 0xFF00FF00u));  // now a thumb shows
}

// ---------------------------------------------------------------- the main window

namespace {

class SkinSwitching : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        remove_skin_engine();
        reset_skin_globals();
        plain_ = QApplication::palette();
        plain_style_ = QApplication::style()->name();
        write_program_folder(20);
        copy_shipped_pictures();
        std::filesystem::create_directories(path("skins"));
        for (int i = 0; i < 4; ++i) {
            const std::string name = "skins/SkinItem" + std::to_string(i) + ".skn";
            std::filesystem::copy_file(test::shipped_file(name), path(name));
        }
    }
    void TearDown() override {
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        QApplication::setStyle(QStyleFactory::create(plain_style_));
        QApplication::setPalette(plain_);
        shell_folder_test::TearDown();
    }
    void start(int skin_index) {
        write_bytes("save/datainfo.ini", read_bytes("save/datainfo.ini") + "[cp_show]\r\ni_skin_index=" +
                                             std::to_string(skin_index) + "\r\n");
        window_ = std::make_unique<Tf_main>();
        install_skin_commands(*window_);
        window_->resize(900, 600);
        window_->show();
        QApplication::processEvents();
    }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!skin_manager->timer_enabled, 3000); }
    static bool skinned_style() { return dynamic_cast<skin_style*>(QApplication::style()) != nullptr; }
    // Every shown top-level window renders to more than one colour.
    static void expect_all_painted() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            const QImage img = w->grab().toImage();
            ASSERT_FALSE(img.isNull()) << w->objectName().toStdString();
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
    window_->item("n_changeskin")->trigger();
    settle();
    expect_all_painted();
    const auto widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 10; ++i) {
        window_->item("n_changeskin")->trigger();
        settle();
        EXPECT_TRUE(skinned_style());
        expect_all_painted();
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

TEST_F(SkinSwitching, TheLightSkinCommandGivesThePlainLookBack) {
    start(1);
    EXPECT_TRUE(skinned_style());
    window_->item("n_forbiddenskin")->trigger();
    settle();
    EXPECT_FALSE(skinned_style());
    EXPECT_EQ(QApplication::style()->name(), plain_style_);
    expect_all_painted();
    window_->item("n_changeskin")->trigger();
    settle();
    EXPECT_TRUE(skinned_style());
}

namespace {

void send_mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

frame_part* part_of(QWidget& window, frame_part::side s) {
    for (auto* p : window.findChildren<frame_part*>())
        if (p->which() == s) return p;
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
    EXPECT_EQ(window_->contentsMargins().top(), caption->height());
    EXPECT_GT(caption->height(), 0);

    // Our skins put close at 24 and maximise / restore at 44 pixels from the
    // right edge, 6 from the top.
    const int w = window_->width();
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(w - 44 + 3, 9));
    QTRY_VERIFY_WITH_TIMEOUT(window_->isMaximized(), 2000);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(window_->width() - 44 + 3, 9));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isMaximized(), 2000);

    // Pressing a button and letting go elsewhere does nothing.
    send_mouse(caption, QEvent::MouseButtonPress, QPoint(window_->width() - 24 + 3, 9), Qt::LeftButton, Qt::LeftButton);
    send_mouse(caption, QEvent::MouseButtonRelease, QPoint(200, 9), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(window_->isVisible());

    // Dragging the right border sizes the window.
    const int width_before = window_->width();
    const QPoint grip(right->width() / 2, right->height() / 2);
    send_mouse(right, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    send_mouse(right, QEvent::MouseMove, grip + QPoint(-100, 0), Qt::NoButton, Qt::LeftButton);
    send_mouse(right, QEvent::MouseButtonRelease, grip + QPoint(-100, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window_->width(), width_before - 100);

    // Switching skinning off gives the desktop's frame back.
    window_->item("n_forbiddenskin")->trigger();
    settle();
    EXPECT_FALSE(window_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(part_of(*window_, frame_part::side::caption), nullptr);
    EXPECT_EQ(window_->contentsMargins().top(), 0);
}

TEST_F(SkinSwitching, AWindowTaggedNinetyNineKeepsItsFrame) {
    window_ = nullptr;
    write_bytes("save/datainfo.ini", read_bytes("save/datainfo.ini") + "[cp_show]\r\ni_skin_index=0\r\n");
    window_ = std::make_unique<Tf_main>();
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
    std::vector<QImage> shots;
    const auto shoot = [&](const std::string& name) {
        QApplication::processEvents();
        shots.push_back(window_->grab().toImage());
        // Set LUVARO_SKIN_SHOTS to a folder to keep the pictures.
        if (const char* dir = std::getenv("LUVARO_SKIN_SHOTS")) {
            shots.back().save(QString::fromStdString(std::string(dir) + "/main_" + name + ".png"));
            // And the pages with the most controls.
            if (auto* tabs = window_->findChild<QTabBar*>()) {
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
    for (int i = 0; i < 4; ++i) {
        window_->item("n_changeskin")->trigger();
        settle();
        shoot("skin" + std::to_string(i));
    }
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
    bar.setRange(0, 91);
    bar.setPageStep(10);
    bar.setValue(50);
    bar.resize(200, 17);
    QStyleOptionSlider o;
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
    EXPECT_EQ(thumb.right() + 1, 115);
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
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 50; ++x)
            d.MenuItem->image.pixels[static_cast<std::size_t>(y * 50 + x)] = x / 10 == 3 ? 0xFF0A0B0Cu : 0xFF010101u;
    QApplication::setStyle(new skin_style(QStyleFactory::create(plain_), d, 99));
    QMenu menu;
    QAction* first = menu.addAction("第一项");
    menu.addAction("第二项");
    menu.popup(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_FALSE(holds_colour(menu.grab().toImage(), 0xFF0A0B0Cu));
    menu.setActiveAction(first);
    QApplication::processEvents();
    EXPECT_TRUE(holds_colour(menu.grab().toImage(), 0xFF0A0B0Cu));  // frame 4: hot
    menu.close();
}
