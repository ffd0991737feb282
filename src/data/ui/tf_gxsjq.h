#pragma once
// The data-update dialog: the raw history of the current game in a grid, with
// modify, delete, clear, import, export, manual entry and the per-game update
// limits. It edits raw_draw_data in memory; closing it saves the history when
// it changed (so a crash later loses nothing) and rebuilds the working
// history.
#include <QTimer>
#include <chrono>
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/draw_import.h"
#include "platform/background_job.h"
#include "platform/ui/number_box.h"

namespace luvaro {

// The rows of the grid: row r - 1 shows record r of the raw history.
class draw_grid_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void set_rows(std::vector<draw_row> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QColor header_colour() { return {255, 203, 179}; }
    static QColor first_column_colour() { return {251, 232, 210}; }
    static QColor cell_colour() { return {206, 255, 255}; }

private:
    std::vector<draw_row> rows_;
};

// Paints a cell in its own colours, the text centred and 4 pixels below the
// cell's top.
class draw_grid_delegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The dialog 更新数据库: the draws of the game, added, edited, imported and exported.
class Tf_gxsjq final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_gxsjq(QWidget* parent = nullptr);
    ~Tf_gxsjq() override;

    QTableView* sg_sjk = nullptr;
    draw_grid_model* grid_rows = nullptr;
    QPushButton* b_modify = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* Button4 = nullptr;      // 清空
    QPushButton* b_adddr = nullptr;      // 追加导入
    QPushButton* b_overlapdr = nullptr;  // 覆盖导入
    QPushButton* b_dc = nullptr;         // 导出
    QPushButton* Button1 = nullptr;      // the timed notice fetch, hidden
    QLineEdit* e_timelimit = nullptr;    // its time limit in seconds, hidden
    QPushButton* b_server1 = nullptr;    // 在线更新
    QPushButton* b_return = nullptr;
    QCheckBox* cb_gxsjq_limit = nullptr;
    number_box* e_over_qs = nullptr;    // with its up-down buttons
    number_box* e_retain_qs = nullptr;  // with its up-down buttons
    QCheckBox* cb_gxsjq_overjq = nullptr;
    QGroupBox* GroupBox2 = nullptr;  // 数据添加
    QLineEdit* e_qs = nullptr;
    QLineEdit* e_zh = nullptr;
    QLineEdit* e_spec = nullptr;
    QLabel* l_zh = nullptr;
    QLabel* l_spec = nullptr;
    QLabel* l_zh_hint = nullptr;
    QPushButton* Button2 = nullptr;  // 添加
    QPushButton* b_picadd = nullptr;  // 图形化添加, hidden until the group is double-clicked
    QLabel* Label4 = nullptr;         // 日期
    QPlainTextEdit* m_data = nullptr;  // hidden until the label is double-clicked

    // How the dialog asks the user; tests replace these. ask_yes_no returns
    // true for Yes; the file choosers return an empty text on Cancel.
    std::function<bool(const QString& text, const QString& caption)> ask_yes_no;
    std::function<QString(const QString& title, const QString& filter)> choose_open_file;
    std::function<QString(const QString& title, const QString& filter)> choose_save_file;

    // Refills the grid from the raw history and selects the last row.
    void RefreshGrid();
    // The record of the selected row; 0 when no row is selected.
    std::int32_t selected_record() const;
    void select_record(std::int32_t recno);

    void b_modifyClick();
    void b_deleteClick();
    void Button4Click();
    void b_adddrClick();
    void b_overlapdrClick();
    void b_dcClick();
    // 在线更新: the notice text is fetched on a worker thread under the wait
    // window "在线更新中，请稍候..." (its 取消 abandons the fetch); the dialog
    // and the main window keep answering meanwhile. When the fetch ends or is
    // abandoned, the grid is refreshed and then runs. A click while a fetch
    // runs is ignored.
    void Button1Click(std::function<void()> then = {});
    // Without a source of online updates says so, refreshes and runs then;
    // otherwise Button1Click.
    void b_server1Click(std::function<void()> then = {});
    bool online_update_running() const { return online_job_ != nullptr; }
    // What the wait window's 取消 does: the fetch's result is dropped.
    void stop_online_update();
    void Button2Click();
    void b_picaddClick();
    void cb_gxsjq_limitClick();
    void cb_gxsjq_overjqClick();
    void GroupBox2DblClick();
    void Label4DblClick();

    // The two halves of import and export without the file dialogs. A file
    // that cannot be read or a malformed line is reported and the history
    // keeps what it held; the grid is refreshed in every case.
    void import_file(const QString& path, import_mode mode);
    void export_file(const QString& path);

    // Closing, whatever the way: a changed history is saved (a failure is
    // reported and the edits stay in memory for the next save), then the
    // working history is rebuilt.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void import_with_mode(import_mode mode);
    void end_online_update();

    std::shared_ptr<job_ticket> online_job_;
    std::function<void()> online_then_;
    // The wait window of the online update is up (it shows only once the
    // server has kept the player wait_window_delay_ms).
    bool online_wait_shown_ = false;
    // looks at the wait window's clock while the server is asked: the window
    // shows once the player has waited its delay
    QTimer* online_delay_ = nullptr;
    std::chrono::steady_clock::time_point online_started_;

    // What the raw history looked like when the dialog was shown.
    std::vector<std::uint64_t> stamps_at_show_;
};

// The one data-update dialog, created on first use.
Tf_gxsjq& data_update_dialog();

// The room of count numbers of width digits joined by "-" ("88-88-88"): what
// a box of them is made wide enough to show.
std::string joined_number_room(int count, int width);
// Decimal digits of the largest of the values (at least 1).
int number_width(std::initializer_list<std::int32_t> values);

// Created on first use (null before); clears itself when destroyed.
extern Tf_gxsjq* f_gxsjq;

}  // namespace luvaro
