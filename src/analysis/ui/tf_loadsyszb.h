#pragma once
// The dialog 追加系统指标 (choose indicator groups) and the pieces the windows
// that gather indicator lines share: the lines of the ticked groups, the open
// and save dialogs of the condition list file, and the lines of a text box.
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

namespace luvaro {

// 追加系统指标: a check list of the indicator groups in three columns. Its caller
// fills it and reads the ticks after OK.
class Tf_loadsyszb final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_loadsyszb(QWidget* parent = nullptr);
    ~Tf_loadsyszb() override;

    QListWidget* CheckListBox1 = nullptr;
    QPushButton* b_ok = nullptr;      // 确定
    QPushButton* b_cancel = nullptr;  // 取消

    // Empties the list and adds the names, none ticked.
    void fill(const std::vector<std::string>& names);
    // The tick of every item, in list order.
    std::vector<bool> ticked() const;
};

// The one instance, created on first use.
extern Tf_loadsyszb* f_loadsyszb;
Tf_loadsyszb& loadsyszb_dialog();

// 追加系统指标 of either window: fills the dialog with the system and custom
// groups of zbcollect, shows it modally over owner and gives the lines of the
// ticked groups to append; nothing on cancel.
std::vector<std::string> ask_group_indicator_lines(QWidget* owner);

// The file dialogs of the condition list file, opened on the current folder.
// Save: the name with ".txt" appended unless it holds ".txt". Nothing when
// cancelled.
std::optional<std::string> ask_condition_list_to_load(QWidget* parent);
std::optional<std::string> ask_condition_list_to_save(QWidget* parent);

// 追加载入: asks for a file and gives its lines, empty ones included; nothing
// when cancelled or when the file was refused (told).
std::optional<std::vector<std::string>> load_condition_list(QWidget* parent);
// 保存: asks for a name and writes the lines there; a failure is told. True
// when written.
bool save_condition_list(QWidget* parent, const std::vector<std::string>& lines);

// The lines of a text box, one per paragraph (an empty box has none).
std::vector<std::string> text_box_lines(const QPlainTextEdit& box);
// Replaces the text of a box by the lines.
void set_text_box_lines(QPlainTextEdit& box, const std::vector<std::string>& lines);
// Appends the lines after the last line of the box, empty ones included.
void append_text_box_lines(QPlainTextEdit& box, const std::vector<std::string>& lines);

}  // namespace luvaro
