// The shipped skins on real controls: check boxes and radio buttons show
// their state, popup menus take the skin's menu images, spin boxes the
// skin's up-down image. With LUVARO_SCREENSHOT_DIR set the pictures are kept
// there (scripts/skin-screenshots runs this under Xvfb with a window manager).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "skin/skin_globals.h"
#include "skin/ui/skin_strip.h"
#include "skin/ui/skin_style.h"
#include "skin/ui/skin_ui.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// How many pixels of r stand out from the colour most of r has: a tick or a
// dot adds a run of them to the box's own outline.
int marked_pixels(const QImage& img, const QRect& r) {
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[img.pixel(x, y) & 0xFFFFFFu];
    QRgb mode = 0;
    int best = -1;
    for (const auto& [c, n] : counts)
        if (n > best) best = n, mode = c;
    int marked = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(mode)) + std::abs(qGreen(p) - qGreen(mode)) +
                          std::abs(qBlue(p) - qBlue(mode));
            if (d > 90) ++marked;
        }
    return marked;
}

// The colours of frame n (1-based) of an element's strip, its key colour left out.
std::set<QRgb> frame_colours(const strip& s, int n) {
    std::set<QRgb> out;
    const QRect f = s.frame(n);
    for (int y = f.top(); y <= f.bottom(); ++y)
        for (int x = f.left(); x <= f.right(); ++x)
            if (qAlpha(s.image.pixel(x, y)) != 0) out.insert(s.image.pixel(x, y) & 0xFFFFFFu);
    return out;
}

QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

class ShippedSkinControls : public ::testing::Test {
protected:
    void SetUp() override {
        reset_skin_globals();
        set_notifier(&notes_);
        plain_style_ = QApplication::style()->name();
        plain_palette_ = QApplication::palette();
        ASSERT_EQ(load_skin_shelf(shelf_, test::shipped_file("skins")), 4);
        dir_ = std::getenv("LUVARO_SCREENSHOT_DIR");
        on_screen_ = dir_ != nullptr && QGuiApplication::platformName() == "xcb";
    }
    void TearDown() override {
        QApplication::setStyle(QStyleFactory::create(plain_style_));
        QApplication::setPalette(plain_palette_);
        set_notifier(nullptr);
        reset_skin_globals();
    }
    // Skin i as the application shows it: its style and its palette. -1: no skin.
    void use_skin(int i) {
        if (i < 0) {
            QApplication::setStyle(QStyleFactory::create(plain_style_));
            QApplication::setPalette(plain_palette_);
            return;
        }
        source_ = std::make_unique<TSkinSource>();
        source_->LoadFromStore(shelf_, i);
        ASSERT_FALSE(source_->loading()) << i;
        auto* style = new skin_style(QStyleFactory::create(plain_style_), source_->data(), source_->DisableTag);
        style->set_skin_controls(source_->SkinControls);
        QApplication::setStyle(style);
        QApplication::setPalette(skin_palette(source_->data(), plain_palette_));
    }
    const skin_data& skin() const { return source_->data(); }
    static std::string name_of(int i) { return i < 0 ? "plain" : "skin" + std::to_string(i); }
    // The picture of a shown widget, rendered; the kept picture is taken
    // from the screen under a real display.
    QImage shoot(QWidget& w, const std::string& name) {
        QApplication::processEvents();
        if (on_screen_) QTest::qWait(300);
        const QImage img = w.grab().toImage();
        if (dir_ != nullptr) {
            const QImage kept = on_screen_ ? w.screen()->grabWindow(w.winId()).toImage() : img;
            kept.save(QString::fromStdString(std::string(dir_) + "/" + name + ".png"));
        }
        return img;
    }

    TSkinShelf shelf_;
    std::unique_ptr<TSkinSource> source_;
    test::recording_notifier notes_;
    QString plain_style_;
    QPalette plain_palette_;
    const char* dir_ = nullptr;
    bool on_screen_ = false;
};

// Eight boxes: check and radio, ticked and not, enabled and not.
struct box_form {
    QWidget form;
    QAbstractButton* boxes[2][2][2]{};  // [radio][ticked][disabled]
    QSpinBox* spin = nullptr;
    box_form() {
        auto* grid = new QGridLayout(&form);
        const char* captions[2][2] = {{"机选组号", "是否启动警报"}, {"三维图", "限制y轴最大值"}};
        for (int radio = 0; radio < 2; ++radio)
            for (int ticked = 0; ticked < 2; ++ticked)
                for (int disabled = 0; disabled < 2; ++disabled) {
                    QAbstractButton* b = nullptr;
                    const QString caption = QString::fromUtf8(radio ? (ticked ? "取值" : "出号") : captions[disabled][ticked]);
                    if (radio) {
                        auto* r = new QRadioButton(caption);
                        r->setAutoExclusive(false);
                        b = r;
                    } else {
                        b = new QCheckBox(caption);
                    }
                    b->setChecked(ticked != 0);
                    b->setEnabled(disabled == 0);
                    b->setFocusPolicy(Qt::NoFocus);
                    grid->addWidget(b, ticked * 2 + disabled, radio);
                    boxes[radio][ticked][disabled] = b;
                }
        grid->addWidget(new QLabel(QString::fromUtf8("延迟")), 4, 0);
        spin = new QSpinBox;
        spin->setRange(0, 3600);
        spin->setValue(30);
        spin->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(spin, 4, 1);
        form.setWindowTitle(QString::fromUtf8("控件"));
        form.move(40, 40);
        form.show();
    }
};

QRect indicator_of(QAbstractButton* b) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
    return b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &o, b);
}

}  // namespace

TEST_F(ShippedSkinControls, TickedAndUntickedBoxesLookDifferentInEverySkin) {
    for (int i = -1; i < shelf_.Store.Count(); ++i) {
        use_skin(i);
        box_form f;
        shoot(f.form, "boxes_" + name_of(i));
        for (int radio = 0; radio < 2; ++radio)
            for (int disabled = 0; disabled < 2; ++disabled) {
                QAbstractButton* on = f.boxes[radio][1][disabled];
                QAbstractButton* off = f.boxes[radio][0][disabled];
                const QRect r = indicator_of(on);
                ASSERT_EQ(r, indicator_of(off));
                const int marked_on = marked_pixels(on->grab().toImage(), r);
                const int marked_off = marked_pixels(off->grab().toImage(), r);
                // The tick or the dot is at least a run of six pixels more.
                EXPECT_GE(marked_on, marked_off + 6) << name_of(i) << (radio ? " radio" : " check")
                                                     << (disabled ? " disabled" : " enabled");
            }
        // A disabled box is told from an enabled one by its look.
        for (int radio = 0; radio < 2; ++radio) {
            const QRect r = indicator_of(f.boxes[radio][0][0]);
            EXPECT_NE(f.boxes[radio][0][0]->grab().toImage().copy(r), f.boxes[radio][0][1]->grab().toImage().copy(r))
                << name_of(i) << (radio ? " radio" : " check");
        }
        // The boxes of a check list (the value lists of 取值选择 and 出号设置).
        QListWidget list;
        for (int k = 0; k < 2; ++k) {
            auto* item = new QListWidgetItem(QString::number(k), &list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(k == 1 ? Qt::Checked : Qt::Unchecked);
        }
        list.resize(120, 80);
        list.show();
        QApplication::processEvents();
        const QImage rows = shoot(list, "checklist_" + name_of(i));
        const auto box_of = [&](int k) {
            const QRect row = list.visualItemRect(list.item(k)).translated(list.viewport()->pos());
            return QRect(row.left(), row.top(), row.height(), row.height());
        };
        EXPECT_GE(marked_pixels(rows, box_of(1)), marked_pixels(rows, box_of(0)) + 6) << name_of(i) << " check list";
        // Clicking an unticked box ticks it, and its picture says so.
        QAbstractButton* box = f.boxes[0][0][0];
        const QRect r = indicator_of(box);
        const int before = marked_pixels(box->grab().toImage(), r);
        QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
        ASSERT_TRUE(box->isChecked());
        EXPECT_GE(marked_pixels(box->grab().toImage(), r), before + 6) << name_of(i);
    }
}

TEST_F(ShippedSkinControls, PopupMenusTakeTheSkinsMenuImagesNotTheButtonStrip) {
    for (int i = -1; i < shelf_.Store.Count(); ++i) {
        use_skin(i);
        QMenu menu;
        QAction* first = menu.addAction(QString::fromUtf8("改变皮肤"));
        QAction* second = menu.addAction(QString::fromUtf8("载入皮肤"));
        QAction* separator = menu.addSeparator();
        QAction* ticked = menu.addAction(QString::fromUtf8("精简版皮肤"));
        ticked->setCheckable(true);
        ticked->setChecked(true);
        menu.addAction(QString::fromUtf8("不可用"))->setEnabled(false);
        menu.popup(QPoint(60, 60));
        menu.setActiveAction(second);
        const QImage img = shoot(menu, "menu_" + name_of(i));
        menu.close();
        if (i < 0) continue;
        ASSERT_TRUE(skin().MenuItem && skin().MenuBackground) << name_of(i);
        const strip item = strip_of(*skin().MenuItem), back = strip_of(*skin().MenuBackground);
        // The background's corner pixel at the menu's corner, its middle in the middle.
        const QRect b = back.frame(1);
        EXPECT_EQ(at(img, 0, 0), back.image.pixel(b.left(), b.top()) & 0xFFFFFFu) << name_of(i);
        EXPECT_EQ(at(img, img.width() - 1, img.height() - 1), back.image.pixel(b.right(), b.bottom()) & 0xFFFFFFu)
            << name_of(i);
        // An item that is not hot lies flat on the menu's background: down a
        // column past its caption every pixel is the background's middle colour,
        // no edge of a button at its top or bottom.
        const QRgb middle = back.image.pixel(b.right() - back.margins.right - 1, b.center().y()) & 0xFFFFFFu;
        const QRect a = menu.actionGeometry(first);
        const int x = a.right() - 6;
        int edge = 0;
        for (int y = a.top(); y <= a.bottom(); ++y) edge += at(img, x, y) == middle ? 0 : 1;
        EXPECT_EQ(edge, 0) << name_of(i);
        // The separator shows the lines of frame 2 across the menu.
        const std::set<QRgb> lines = frame_colours(item, 2);
        ASSERT_FALSE(lines.empty()) << name_of(i);
        const QRect sep = menu.actionGeometry(separator);
        int line_pixels = 0;
        for (int y = sep.top(); y <= sep.bottom(); ++y) line_pixels += lines.contains(at(img, sep.center().x(), y)) ? 1 : 0;
        EXPECT_GE(line_pixels, 1) << name_of(i);
        // The hot item: frame 4 of the menu-item image, whose colours are not the button strip's.
        const QRect h = menu.actionGeometry(second);
        const std::set<QRgb> hot = frame_colours(item, 4);
        const std::set<QRgb> buttons = [&] {
            std::set<QRgb> all;
            const strip s = strip_of(skin().Buttons);
            for (int n = 1; n <= s.count; ++n) all.merge(frame_colours(s, n));
            return all;
        }();
        EXPECT_TRUE(hot.contains(at(img, h.right() - 6, h.center().y()))) << name_of(i);
        EXPECT_FALSE(buttons.contains(at(img, h.right() - 6, h.center().y()))) << name_of(i);
        EXPECT_TRUE(hot.contains(at(img, h.left(), h.top()))) << name_of(i);
    }
}

TEST_F(ShippedSkinControls, SpinBoxArrowsComeFromTheSkinsUpDownImage) {
    for (int i = -1; i < shelf_.Store.Count(); ++i) {
        use_skin(i);
        box_form f;
        f.spin->setFixedSize(80, 24);
        const QImage img = shoot(*f.spin, "spin_" + name_of(i));
        if (i < 0) continue;
        ASSERT_TRUE(skin().UpDown_Vert) << name_of(i);
        const TDataSkinBorder& e = *skin().UpDown_Vert;
        const strip face = strip_of(e);
        const strip glyph{keyed_image(e.image2), std::max(1, e.frame_count), {}};
        ASSERT_EQ(face.count, 8);
        QStyleOptionSpinBox o;
        o.initFrom(f.spin);
        o.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        o.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        o.frame = true;
        // Every pixel of each half is the face's or the glyph's: frame 1 up, 5 down.
        for (const auto& [sc, n] : {std::pair{QStyle::SC_SpinBoxUp, 1}, std::pair{QStyle::SC_SpinBoxDown, 5}}) {
            const QRect r = f.spin->style()->subControlRect(QStyle::CC_SpinBox, &o, sc, f.spin);
            ASSERT_FALSE(r.isEmpty());
            std::set<QRgb> allowed = frame_colours(face, n);
            allowed.merge(frame_colours(glyph, n));
            int glyph_pixels = 0, foreign = 0;
            const std::set<QRgb> glyph_only = [&] {
                std::set<QRgb> g = frame_colours(glyph, n);
                for (QRgb c : frame_colours(face, n)) g.erase(c);
                return g;
            }();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    foreign += allowed.contains(at(img, x, y)) ? 0 : 1;
                    glyph_pixels += glyph_only.contains(at(img, x, y)) ? 1 : 0;
                }
            EXPECT_EQ(foreign, 0) << name_of(i) << " pixels not from the up-down image";
            EXPECT_GE(glyph_pixels, 3) << name_of(i) << " the arrow shows";
        }
    }
}
