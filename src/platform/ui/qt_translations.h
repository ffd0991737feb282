#pragma once
// Qt's own texts (file dialogs, the standard buttons of message boxes) in
// Chinese, like the rest of the program, whatever the system's language.
#include <vector>

class QTranslator;

namespace luvaro {

// Loads Qt's zh_CN translations from Qt's translation folder (Debian's
// qt6-translations-l10n) and installs them on the application, which owns
// them, with the few texts of the file dialogs that catalogue lacks; zh_CN
// becomes the default locale. Returns the translators installed; without
// Qt's files only the program's own few, and Qt's other texts stay English.
std::vector<QTranslator*> install_qt_chinese_translations();

}  // namespace luvaro
