#pragma once
// 智能搜索公式 (Tf_zhgl_searchgs): searches random formulas for the plan item
// the chase window gives it and lists those within the user's limits.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "forecast/plan_search.h"

namespace luvaro {

class Tf_zhgl_searchgs final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zhgl_searchgs(QWidget* parent = nullptr);
    ~Tf_zhgl_searchgs() override;

    // What the chase window gives: the selected item's replay settings, and
    // for the library the plan name, style text and the fixed start text.
    plan_run_settings settings;
    std::string plan_name;
    std::string style_text;
    std::string start_issue_text;
    // The source of the random formulas; clock-seeded unless a test sets one.
    uniform_source uniform;

    QLineEdit* e_zql_from = nullptr;
    QLineEdit* e_zql_to = nullptr;
    QCheckBox* cb_maxwrong = nullptr;
    QLineEdit* e_maxwrong = nullptr;
    QCheckBox* cb_curwrong = nullptr;
    QLineEdit* e_curwrong_from = nullptr;
    QLineEdit* e_curwrong_to = nullptr;
    QCheckBox* cb_curright = nullptr;
    QLineEdit* e_curright_from = nullptr;
    QLineEdit* e_curright_to = nullptr;
    QCheckBox* cb_left = nullptr;
    QLineEdit* e_left_from = nullptr;
    QLineEdit* e_left_to = nullptr;
    QLineEdit* e_gs_count = nullptr;
    QTableWidget* sg_result = nullptr;
    QPlainTextEdit* m_state = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_stop = nullptr;
    QPushButton* b_apply = nullptr;
    QPushButton* b_cancel = nullptr;
    QPushButton* b_saveall = nullptr;
    QPushButton* b_tj = nullptr;

    // The limits as typed (read_search_limits); when one is refused, its box
    // is marked, the message names it and nothing is returned.
    std::optional<search_limits> limits() const;
    void b_okClick();
    void b_saveallClick();
    void b_tjClick();
    // A header click on column k (1..9): ascending, then descending on the
    // same column again, and so on.
    void SortGrid(int column);
    // The formula taken (应用 or a double click).
    std::string chosen_formula() const;
    void reject() override;

    const std::vector<search_row>& rows() const { return rows_; }

private:
    void show_rows();
    std::vector<search_row> rows_;
    int sorted_column_ = -1;
    bool descending_ = false;
    bool stop_ = false;
    bool searching_ = false;
    QGroupBox* limits_box = nullptr;
};

}  // namespace luvaro
