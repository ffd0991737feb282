/*
 * Runs the file dialogs for saving and loading a group page and turns the user's choices into a
 * file name with its extension, or a file name with the overwrite answer.
 */
#include "combination/ui/group_file_dialogs.h"

#include <QDir>
#include <QFileDialog>

#include "combination/group_condition_files.h"
#include "platform/notifier.h"
#include "data/data_globals.h"

namespace luvaro {

std::optional<std::string> ask_group_file_to_save(QWidget* parent, const QString& title, const QString& own_filter,
                                                  const char* own_ext) {
    // Qt splits this string at every ";;", so own_filter has to be a single filter. One containing
    // ";;" would never equal the selected filter below, and the own extension would never be
    // chosen.
    QFileDialog dialog(parent, title, QString::fromStdString(program_folder), own_filter + ";; 记事本格式(*.txt)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const std::string chosen = dialog.selectedFiles().front().toStdString();
    // The format comes from the selected filter: an exact match with own_filter gives own_ext,
    // anything else gives .txt.
    return with_extension(chosen, dialog.selectedNameFilter() == own_filter ? own_ext : ".txt");
}

std::optional<group_file_to_load> ask_group_file_to_load(QWidget* parent, const QString& title,
                                                         const QString& own_filter) {
    QFileDialog dialog(parent, title, QDir::currentPath(), own_filter + ";; 记事本格式(*.txt)");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Asked only after a file was accepted, so cancelling the dialog skips the question. 是 sets
    // overwrite, 否 leaves it false for appending.
    const bool overwrite = confirm("如果需覆盖载入请选“是”，如果需追加载入请选“否”。", "选择");
    return group_file_to_load{dialog.selectedFiles().front().toStdString(), overwrite};
}

}  // namespace luvaro
