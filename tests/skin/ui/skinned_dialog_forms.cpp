/*
 * Builds a Tf_mlszh_set dialog the caller owns and passes back its cb_mlszh_index through the
 * reference.
 */
#include "skin/ui/skinned_dialog_forms.h"

#include "forecast/ui/tf_mlszh_set.h"

namespace luvaro::test {

std::unique_ptr<QDialog> make_magic_scheme_dialog(QWidget* parent, QComboBox*& list) {
    auto d = std::make_unique<Tf_mlszh_set>(parent);
    list = d->cb_mlszh_index;
    return d;
}

}  // namespace luvaro::test
