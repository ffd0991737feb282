#include "analysis/ui/series_view.h"

#include <QEventLoop>
#include <QPointer>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "platform/notifier.h"
#include "platform/ui/module_window.h"

namespace luvaro {

void chart_series_modally(const std::string& caption, std::int32_t lo, std::int32_t hi) {
    QPointer<Tf_zbpxz> view = standalone_zbpxz();
    if (view == nullptr) {
        notify(not_available_text("指标剖析").toStdString());
        return;
    }
    view->close();
    const QString title = QString::fromStdString(caption);
    view->qz_from = lo;
    view->qz_to = hi;
    view->zb_name = title;
    view->setWindowTitle(title);
    // the series is no formula: the view's formula commands have nothing to take
    cur_zb_code.clear();
    cur_zb_gs.clear();
    view->LoadIndicator();
    // The series stands in the working history only while the caller waits,
    // so the view is run to its end like a modal dialog.
    QEventLoop loop;
    QObject::connect(view, &Tf_zbpxz::closed, &loop, &QEventLoop::quit);
    QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
    view->show_modal();
    if (view != nullptr && view->isVisible()) loop.exec();
}

}  // namespace luvaro
