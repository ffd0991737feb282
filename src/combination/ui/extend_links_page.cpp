/*
 * Shows the builder's links to chart pages and turns a click into a page switch in the
 * trend-analysis window. The clicked signal of each link leads to open, which looks the page up
 * through trend_analysis_page, makes it current and then runs run_trend_command. Which links are
 * enabled is worked out at construction and again whenever the page is shown. The three globals
 * are the only tie to the other window; while trend_analysis_window is null every link is
 * disabled.
 */
#include "combination/ui/extend_links_page.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace luvaro {

// A plain pointer tested only for null before it is dereferenced, so whoever sets it has to put it
// back to null before the window is destroyed.
QWidget* trend_analysis_window = nullptr;
std::function<void()> open_trend_analysis;
std::function<void()> build_trend_analysis_pages;

namespace {

const QColor link_blue(0, 0, 255);
const QColor link_red(255, 0, 0);
const QColor link_grey(128, 128, 128);

}  // namespace

// ---------------------------------------------------------------- trend_link

trend_link::trend_link(const char* name, const QString& caption, const char* page, const QString& page_caption,
                       QWidget* parent)
    : QLabel(caption, parent), page_(page), caption_(caption), page_caption_(page_caption) {
    setObjectName(name);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    paint(link_blue);
}

QColor trend_link::colour() const { return palette().color(QPalette::WindowText); }

// All three palette groups get the colour, because Qt draws a disabled label from Disabled and one
// in an inactive window from Inactive. With only one group set, the grey or the hover red would be
// lost on such a change.
void trend_link::paint(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, c);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, c);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, c);
    setPalette(pal);
}

void trend_link::set_available(bool available) {
    setEnabled(available);
    QFont f = font();
    f.setUnderline(available);
    setFont(f);
    if (available) {
        setText(caption_);
        // The link may be enabled while the pointer already rests on it, and no enter event
        // follows then, so the hover colour is chosen here.
        paint(underMouse() ? link_red : link_blue);
    } else {
        // Built from the stored caption, not from the text now shown, so that repeated calls do
        // not append the note twice.
        setText(caption_ + "（“" + page_caption_ + "”页尚未完成）");
        paint(link_grey);
        unsetCursor();
    }
}

void trend_link::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    // Without this test, hovering would turn a disabled grey link red and give it the hand cursor.
    if (!isEnabled()) return;
    paint(link_red);
    setCursor(Qt::PointingHandCursor);
}

void trend_link::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (!isEnabled()) return;
    paint(link_blue);
    setCursor(Qt::ArrowCursor);
}

void trend_link::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A click counts on release and only inside the label: pressing the link, dragging off it and
    // letting go does nothing.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---------------------------------------------------------------- the page

QWidget* trend_analysis_page(std::string_view name) {
    if (trend_analysis_window == nullptr) return nullptr;
    // Has to run before the lookup below, which can only find widgets that exist by then.
    if (build_trend_analysis_pages) build_trend_analysis_pages();
    auto* pc = trend_analysis_window->findChild<QTabWidget*>("pc_redfxd");
    if (pc == nullptr) return nullptr;
    // The view need not end in a null character, hence the explicit size. The search stops at the
    // first page of this name, so a hidden match gives null just as a missing one does.
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // A page the window hides is no link's to show.
    for (int i = 0; i < pc->count(); ++i)
        if (pc->widget(i)->objectName() == wanted) return pc->isTabVisible(i) ? pc->widget(i) : nullptr;
    return nullptr;
}

extend_links_page::extend_links_page(QWidget* parent) : QWidget(parent) {
    setObjectName("ts_extend");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 20);
    l->setSpacing(16);
    auto add = [&](const char* name, const char* caption, const char* page, const char* page_caption) {
        auto* link = new trend_link(name, caption, page, page_caption, this);
        // The pointer link is captured by value because the local variable is gone when the click
        // arrives; the label itself lives on as a child of this page.
        connect(link, &trend_link::clicked, this, [this, link] { open(link); });
        l->addWidget(link);
        return link;
    };
    l_xtzs = add("l_xtzs", "通过形态走势图设置形态条件", "ts_zbzhxt", "形态走势");
    l_xtdb = add("l_xtdb", "通过形态图表设置形态条件", "ts_zhxtdb", "形态图表");
    l_zbzh = add("l_zbzh", "通过指标组合走势图设置过滤条件", "ts_zbzhfx", "指标组合");
    l_extend1 = add("l_extend1", "通过扩展系列一走势图设置过滤条件", "ts_extend", "扩展系列一");
    l_extend2 = add("l_extend2", "通过扩展系列二走势图设置过滤条件", "ts_extend2", "扩展系列二");
    l_vergrid = add("l_vergrid", "通过纵向图表设置过滤条件", "ts_ver_zsd", "纵向走势");
    l_hns = add("l_hns", "通过行列式图表设置行列条件", "ts_hns", "行列式");
    l->addStretch();
    // Looks at open_trend_analysis when the click happens instead of copying it now, so a command
    // set after this page was built is still run.
    run_trend_command = [] {
        if (open_trend_analysis) open_trend_analysis();
    };
    // Must come after all seven links are assigned, since refresh_links dereferences every pointer
    // that links() returns.
    refresh_links();
}

std::vector<trend_link*> extend_links_page::links() const {
    return {l_xtzs, l_xtdb, l_zbzh, l_extend1, l_extend2, l_vergrid, l_hns};
}

void extend_links_page::refresh_links() {
    // Drawing the links builds nothing: pages that wait for their first use
    // are offered, and built by a click.
    const bool waiting = trend_analysis_window != nullptr && build_trend_analysis_pages;
    // While waiting is true the || skips the lookup, which would run the builder. A link can
    // therefore be enabled although its page turns out to be missing; open deals with that on the
    // click.
    for (trend_link* link : links()) link->set_available(waiting || trend_analysis_page(link->page()) != nullptr);
}

void extend_links_page::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh_links();
}

void extend_links_page::open(trend_link* link) {
    QWidget* page = trend_analysis_page(link->page());
    if (page == nullptr) {
        // The window lost the page since the links were drawn.
        link->set_available(false);
        return;
    }
    // A page was found, so trend_analysis_window is not null here. The page is made current before
    // the command runs.
    if (auto* pc = trend_analysis_window->findChild<QTabWidget*>("pc_redfxd")) pc->setCurrentWidget(page);
    if (run_trend_command) run_trend_command();
}

}  // namespace luvaro
