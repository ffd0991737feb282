#pragma once
// Program dialogs the skin tests open, made in a file of their own: the
// headers of some (their canvas) and the skin's headers name colours alike.
#include <memory>

class QComboBox;
class QDialog;
class QWidget;

namespace luvaro::test {

// 魔力定杀方案设置 and its 妙算/巧算 list.
std::unique_ptr<QDialog> make_magic_scheme_dialog(QWidget* parent, QComboBox*& list);

}  // namespace luvaro::test
