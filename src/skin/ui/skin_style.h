#pragma once
// The application-wide style that paints controls from the current skin's
// frames: push buttons, check and radio boxes, group boxes and panels,
// edits, progress bars, track bars, scroll bars, tab bars, combo boxes,
// list frames and headers. Everything else goes to the plain style it wraps.
//
// A window whose "Tag" property is 99 and a control whose "Tag" equals the
// skin's DisableTag are painted plainly.
#include <QProxyStyle>
#include <QString>
#include <cstdint>
#include <memory>

#include "skin/skin_geometry.h"
#include "skin/skin_manager.h"
#include "skin/skin_source.h"

class QWidget;
class QStyleOptionMenuItem;

namespace luvaro {

inline constexpr int unskinned_form_tag = 99;
// The name of the dynamic property that serves as a widget's Tag.
inline constexpr const char* skin_tag_property = "Tag";

class skin_style final : public QProxyStyle {
public:
    // Takes a copy of the skin's data: the style paints only from what it owns.
    skin_style(QStyle* base, const skin_data& skin, int disable_tag);
    ~skin_style() override;

    const skin_data& skin() const { return skin_; }
    // Another skin's look, or the plain look (every control painted by the
    // wrapped style), taken on in place: setting a new application style
    // repolishes every widget of every window in one go.
    void change_skin(const skin_data& skin, int disable_tag, std::uint32_t skin_controls);
    void set_plain(bool plain) { plain_ = plain; }
    bool plain() const { return plain_; }
    // The skin's SkinControls: which control classes it paints.
    void set_skin_controls(std::uint32_t flags) { skin_controls_ = flags; }
    // Whether w is painted from the skin (false for the exempt tags).
    bool skinned(const QWidget* w) const;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override;
    // Scroll bars: arrows, track and thumb placed by the skin's scroll-bar rules.
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override;
    SubControl hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, const QPoint& pt,
                                     const QWidget* w) const override;
    // Menu items take room for the skin's glyph column and item frame.
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override;
    // A popup menu with the skin's background keeps its items inside the
    // background's three-pixel frame.
    int pixelMetric(PixelMetric pm, const QStyleOption* opt, const QWidget* w) const override;
    void polish(QWidget* w) override;
    void unpolish(QWidget* w) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

private:
    struct images;
    // Whether the skin's classification gives w (or, drawn without a
    // widget, a control of class fallback) a painter.
    bool paints(const QWidget* w, control_class fallback) const;
    bool skins_scroll_bar(const QStyleOptionComplex* opt, const QWidget* w) const;
    bool draw_scroll_bar(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    bool draw_combo(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    bool draw_slider(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    bool draw_spin_box(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const;
    // One button of a spin box: the skin's up-down frames, or a drawn face with an arrow.
    void draw_up_down_half(QPainter* p, const QRect& r, int button, int state) const;
    bool draws_menus(const QWidget* w) const;
    // The skin's shadow colour round r, one pixel wide, nothing filled.
    void draw_shadow_outline(QPainter* p, const QRect& r) const;
    void draw_edit_border(QPainter* p, const QRect& r) const;
    void draw_menu_item(const QStyleOptionMenuItem& o, QPainter* p, const QWidget* w) const;

    void load_images();

    skin_data skin_;
    int disable_tag_;
    std::uint32_t skin_controls_ = ~0u;
    bool plain_ = false;
    std::unique_ptr<images> images_;
};

// Shows the skin's controls while skinning is on: a skin_style over the
// plain style, which takes each skin change (and the plain look when
// skinning is switched off) in place, so that the windows are only
// repainted, not repolished widget by widget in one go.
class style_skin_client final : public skin_client {
public:
    explicit style_skin_client(QString plain_style);
    void skin_applied(const TSkinSource& skin) override;
    void skin_removed() override;
    // Puts the skin_style, looking plain, over the plain style now, while
    // few widgets exist: the first skin of the run is then taken in place.
    void wrap_plain_style();
    // The plain style itself back (the engine's end).
    void restore_plain_style();

private:
    QString plain_;
};

}  // namespace luvaro
