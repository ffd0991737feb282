#pragma once
// Choosing the file of a group page's 保存 and 载入: the page's own group
// format or a text file.
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

namespace luvaro {

// Asks where to save, starting in the program folder. `own_filter` names the
// group format whose extension is `own_ext`; the other choice is "记事本格式"
// (.txt). The chosen name with the extension of the chosen format; nullopt
// when cancelled.
std::optional<std::string> ask_group_file_to_save(QWidget* parent, const QString& title, const QString& own_filter,
                                                  const char* own_ext);

struct group_file_to_load {
    std::string file;
    bool overwrite = false;  // otherwise appended to the table
};

// Asks which existing file to load, starting in the current folder, then
// whether it overwrites the table or is appended; nullopt when cancelled.
std::optional<group_file_to_load> ask_group_file_to_load(QWidget* parent, const QString& title,
                                                         const QString& own_filter);

}  // namespace luvaro
