#include "app/ui/module_windows.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/extend_links_page.h"
#include "shell/shell_globals.h"

namespace luvaro {

Tf_fxd* f_fxd = nullptr;
Tf_tdsh* f_tdsh = nullptr;
Tf_predict* f_predict = nullptr;
Tf_zhgl* f_zhgl = nullptr;

// Each window hears the messages it has a handler for; a handler that does
// nothing is left out.

Tf_fxd::Tf_fxd(QWidget* parent)
    : module_window("综合分析", {WM_DATACHANGED, WM_SETTINGSLOADED, WM_INDICATORSCHANGED}, parent) {
    setObjectName("f_fxd");
    p_zbpxz = new QWidget(this);
    p_zbpxz->setObjectName("p_zbpxz");
    new QVBoxLayout(p_zbpxz);
    p_zbpxz->layout()->setContentsMargins(0, 0, 0, 0);
    p_zbpxz->hide();  // the embedded view shows only when a page of the window asks for it
    layout()->addWidget(p_zbpxz);
    f_fxd = this;
    trend_analysis_window = this;
    // The embedded indicator analysis view waits for the first showing of
    // this window (or the first reader of f_fxd_zbpxz).
    f_fxd_zbpxz = nullptr;
    f_fxd_zbpxz.maker = [this] {
        auto* view = new Tf_zbpxz(p_zbpxz);
        p_zbpxz->layout()->addWidget(view);
        view->value_column = 9;
        return view;
    };
}
Tf_fxd::~Tf_fxd() {
    if (f_fxd == this) {
        f_fxd = nullptr;
        f_fxd_zbpxz.maker = nullptr;
    }
    if (trend_analysis_window == this) trend_analysis_window = nullptr;
}

void Tf_fxd::showEvent(QShowEvent* event) {
    f_fxd_zbpxz.get();
    module_window::showEvent(event);
}

Tf_tdsh::Tf_tdsh(QWidget* parent) : module_window("定胆杀号", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_tdsh");
    f_tdsh = this;
}
Tf_tdsh::~Tf_tdsh() {
    if (f_tdsh == this) f_tdsh = nullptr;
}

Tf_predict::Tf_predict(QWidget* parent) : module_window("预测集锦", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_predict");
    f_predict = this;
}
Tf_predict::~Tf_predict() {
    if (f_predict == this) f_predict = nullptr;
}

Tf_zhgl::Tf_zhgl(QWidget* parent) : module_window("追号攻略", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_zhgl");
    f_zhgl = this;
}
Tf_zhgl::~Tf_zhgl() {
    if (f_zhgl == this) f_zhgl = nullptr;
}

}  // namespace luvaro
