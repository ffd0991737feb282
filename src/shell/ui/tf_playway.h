#pragma once
// The play-way dialog "玩法设置": the list of play ways (save/cpplaywayset.cps)
// with editing commands, and the name and position string of the chosen one.
// 确定 writes the list file when the list changed; 取消 writes nothing and
// puts the list back as the file holds it.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

namespace luvaro {

// The dialog 玩法设置: the play way, which positions and extra numbers of the game are analysed.
class Tf_playway final : public QDialog {
    Q_OBJECT
public:
    // Reads the list file, creating it with its default line when missing; a
    // file that cannot be created or read is reported and the list keeps the
    // lines read.
    explicit Tf_playway(QWidget* parent = nullptr);
    ~Tf_playway() override;

    QListWidget* ListBox1 = nullptr;
    QLineEdit* e_name = nullptr;  // 玩法名称
    QLineEdit* e_site = nullptr;  // 数据位置
    QPushButton* b_add = nullptr;
    QPushButton* b_modify = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* b_up = nullptr;
    QPushButton* b_down = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;

    // The lines of the list, in order.
    std::vector<std::string> lines() const;

    void ListBox1Click();
    void ListBox1DblClick();
    // 添加 and 修改 take the name and position string only as 确定 takes
    // them: a name without blanks, the game's own positions each once; else
    // the box is marked, the user told and the list left as it is.
    void b_addClick();
    void b_modifyClick();
    void b_deleteClick();
    void b_upClick();
    void b_downClick();
    // Closes with OK when the position string holds only the game's own
    // positions, each once; else marks the box, says why and stays open.
    void b_okClick();
    void b_cancelClick();

    // Closing: see the class comment.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void move_selected(int step, const char* message);
    bool typed_line_taken();

    std::vector<std::string> stored_lines_;  // what the list file holds
    bool list_refused_ = false;
};

// The one play-way dialog, created on first use.
Tf_playway& playway_dialog();

// Created on first use (null before); it clears its own pointer when it is destroyed.
extern Tf_playway* f_playway;

}  // namespace luvaro
