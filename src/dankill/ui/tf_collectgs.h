#pragma once
// The window "已收集公式…条": formulas gathered from the panels of 提胆与杀号
// while the user works, kept as a list for as long as the program runs (no
// limit, no duplicate check), edited, saved to and loaded from formula set
// files. One instance, shown modeless.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace luvaro {

class Tf_collectgs final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_collectgs(QWidget* parent = nullptr);
    ~Tf_collectgs() override;

    QListWidget* l_gs = nullptr;
    QLineEdit* e_add = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_modify = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* b_clear = nullptr;
    QPushButton* b_save = nullptr;
    QPushButton* b_load = nullptr;

    void b_addClick();
    void b_modifyClick();
    void b_deleteClick();
    void b_clearClick();
    void b_saveClick();
    void b_loadClick();

    // The list's formulas in order.
    std::vector<std::string> formulas() const;
    // Shows the window (brought forward when it shows) and adds the text as
    // 添加 does.
    void collect(const QString& formula);

private:
    void show_count();
    // The formula typed in e_add, trimmed; a formula that cannot be computed
    // is refused, the box marked and the user told: nothing then.
    std::optional<std::string> typed_formula();
};

// The one collection window, created on first use (under the main window when there is one).
Tf_collectgs& collectgs_window();
extern Tf_collectgs* f_collectgs;

// A text file picked in a file dialog opened on save/ of the program folder:
// a save name gets ".txt" when it lacks it; nothing when cancelled.
std::optional<std::string> ask_save_folder_file(QWidget* parent, const char* title, const char* filter, bool save);
// The dialogs of formula set files (filter 公式集文件(*.txt)).
std::optional<std::string> ask_formula_set_to_save(QWidget* parent);
// The lines of a formula set file the user picks (its path into chosen);
// nothing when cancelled or when the file cannot be read (the user is told why).
std::optional<std::vector<std::string>> open_formula_set(QWidget* parent, std::string* chosen = nullptr);

}  // namespace luvaro
