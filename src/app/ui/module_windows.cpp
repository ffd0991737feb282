#include "app/ui/module_windows.h"

namespace luvaro {

Tf_tdsh* f_tdsh = nullptr;

// Each window hears the messages it has a handler for; a handler that does
// nothing is left out.

Tf_tdsh::Tf_tdsh(QWidget* parent) : module_window("定胆杀号", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_tdsh");
    f_tdsh = this;
}
Tf_tdsh::~Tf_tdsh() {
    if (f_tdsh == this) f_tdsh = nullptr;
}

}  // namespace luvaro
