/*
 * Answers clicks and mouse moves on a table of indicators. One action computes an indicator's
 * value over the history, writes it to a value column and opens the analysis view on it; another
 * edits the indicator's chosen values in a dialog and stores them in the entry once a check
 * accepts them. Both address the builder's loadzbinfo by an entry index that is not range-checked
 * here, so callers must pass a valid one. Neither draws the table again: that goes through reload
 * and the callback given to the constructor.
 */
#include "combination/ui/common_indicator_page.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QToolTip>
#include <algorithm>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "combination/common_indicators.h"
#include "combination/condition_door.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/result_tools_dialogs.h"
#include "controls/ui/image_view.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

common_indicator_page::common_indicator_page(combination_builder& builder, image_view* table, QTabBar* tabs,
                                             const t_s_grid& grid, std::function<void()> redraw, QObject* parent)
    : QObject(parent), builder_(builder), table_(table), tabs_(tabs), grid_(grid), redraw_(std::move(redraw)) {
    // A parent that is not a widget gives null here, and the two dialogs then have no owner. With
    // a widget parent it is that widget, not this object, that deletes them.
    auto* owner = qobject_cast<QWidget*>(parent);
    hint = new Tf_hint(owner);
    quickqz = new Tf_quickqz(owner);
    // Without tracking, Qt reports moves only while a button is held down, and the hints of
    // eventFilter would not follow the mouse.
    table_->setMouseTracking(true);
    table_->installEventFilter(this);
    // tabBarClicked also fires for the tab that is already current, so the summary can be opened
    // again and again. A click beside the tabs reports -1; with four tabs index 3 is the summary.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tabs_->count() - 1) show_summary();
    });
}

void common_indicator_page::reload() { redraw_(); }

void common_indicator_page::analyse_indicator(std::int32_t entry) {
    const tloadzbinfo_data& e = builder_.loadzbinfo().entries[static_cast<std::size_t>(entry)];
    // The indicator-management page shows what is being analysed.
    if (Tf_zbpx* page = f_zbpx) {
        page->e_yyzb->setText(q(e.code));
        page->e_zbmm->setText(q(e.name));
        page->me_zbqzfrom->clear();
        page->me_zbqzto->clear();
        page->rb_yyzb->setChecked(true);
    }
    Tf_zbpxz* view = standalone_zbpxz();
    if (view == nullptr) return;
    // A formula can fail by an error thrown or by an empty result; both end in the same notice,
    // before the column and the view are touched.
    std::optional<std::vector<std::int32_t>> values;
    try {
        values = indicator_value_column(e.code);
    } catch (const error&) {
        values.reset();
    }
    if (!values) {
        notify("指标公式有误，不能剖析。");
        return;
    }
    const std::optional<value_range> range = series_range(*values);
    if (!range) {
        notify("没有开奖数据，不能剖析。");
        return;
    }
    // The column, the code, the range and the name are all set before LoadIndicator runs, and the
    // view is shown last. cur_zb_code is shared state: addforselfzb of the custom-condition page
    // sets it too.
    view->value_column = 10;
    write_value_column(view->value_column, *values);
    cur_zb_code = e.code;
    view->qz_from = range->from;
    view->qz_to = range->to;
    move_cursor_before_end();
    view->setWindowTitle(q(e.name));
    view->zb_name = q(e.name);
    view->status_panel0->setText(q(e.name) + "的信号图");
    view->LoadIndicator();
    view->show_modal();
}

void common_indicator_page::type_values(std::int32_t entry) {
    tloadzbinfo_data& e = builder_.loadzbinfo().entries[static_cast<std::size_t>(entry)];
    std::int32_t lowest = 0, highest = 0;
    bool ok = false;
    // Stays empty when the range function merely answers false; a thrown error adds its text after
    // the colon.
    std::string why;
    try {
        ok = indicator_history_range(e.code, lowest, highest);
    } catch (const error& failure) {
        why = std::string("：") + failure.what();
    }
    if (!ok) {
        notify("指标(" + e.name + ")有误，不能取值" + why);
        return;
    }
    Tf_quickqz& d = *quickqz;
    d.regular_from = lowest;
    d.regular_to = highest;
    // The range boxes start from the first and last stored values: 2, 5, 9 gives 2 and 9. With
    // nothing chosen they start from the range of the history.
    const bool chosen = e.value_count > 0;
    d.gb_from->setCurrentText(QString::number(chosen ? e.values[0] : lowest));
    d.gb_to->setCurrentText(QString::number(chosen ? e.values[static_cast<std::size_t>(e.value_count - 1)] : highest));
    d.e_qz->setText(q(chosen_values_text(e)));
    // Each indicator opens in the mode of typed values, which show its
    // chosen values: the range mode of the one before would take the typing
    // into the range boxes.
    d.rb_qz->setChecked(true);
    for (QWidget* box : {static_cast<QWidget*>(d.e_qz), static_cast<QWidget*>(d.gb_from), static_cast<QWidget*>(d.gb_to)})
        mark_box(box, {});
    d.setWindowTitle(q(e.name));
    d.zb_code = e.code;
    d.zb_name = e.name;
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    if (d.exec() != 1) return;
    // Values beyond the limit are cut off before the check, so what is judged is exactly what gets
    // stored.
    const std::size_t n = std::min<std::size_t>(d.values.size(), max_condition_values);
    // judged as the same row of 自定义指标 would be: a refusal leaves the values as they were
    if (!common_values_accepted_told(e.name, e.code, std::span<const std::int32_t>(d.values.data(), n))) return;
    // The whole array is cleared first: five old values replaced by two would otherwise leave
    // three stale ones behind the new count.
    std::fill(e.values.begin(), e.values.end(), 0);
    std::copy_n(d.values.begin(), n, e.values.begin());
    e.value_count = static_cast<std::int32_t>(n);
}

void common_indicator_page::show_summary() {
    QStringList lines;
    for (const std::string& line : common_summary_lines(builder_.loadzbinfo(), builder_.loadallinfo()))
        lines << q(line);
    hint->m_hint->setPlainText(lines.join("\n"));
    hint->exec();
}

bool common_indicator_page::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const indicator_table_hit hit = indicator_table_cell(grid_, builder_.loadallinfo(), {at.x(), at.y()});
        // A negative entry means the mouse is over no indicator cell; the hint and the hand cursor
        // of the previous cell must go.
        if (hit.entry < 0) {
            QToolTip::hideText();
            table_->setCursor(Qt::ArrowCursor);
        } else {
            const tloadzbinfo_data& e = builder_.loadzbinfo().entries[static_cast<std::size_t>(hit.entry)];
            table_->setCursor(hit.column == column_name ? Qt::PointingHandCursor : Qt::ArrowCursor);
            QToolTip::showText(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(),
                               q(indicator_table_hint(e, hit.column)), table_);
        }
    }
    // The move is passed on, not consumed, so the table still handles it itself.
    return QObject::eventFilter(watched, event);
}

}  // namespace luvaro
