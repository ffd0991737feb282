#include "app/ui/module_windows.h"

namespace luvaro {

Tf_predict* f_predict = nullptr;

// Each window hears the messages it has a handler for; a handler that does
// nothing is left out.

Tf_predict::Tf_predict(QWidget* parent) : module_window("预测集锦", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_predict");
    f_predict = this;
}
Tf_predict::~Tf_predict() {
    if (f_predict == this) f_predict = nullptr;
}

}  // namespace luvaro
