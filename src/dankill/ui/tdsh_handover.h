#pragma once
// The commands by which the panels of 提胆与杀号 hand their results on: the
// forecast as a condition of the combination builder, the builder's own
// condition dialogs, the base numbers as a condition or as bets, the
// frequency of one row's values (Tf_resultjq) and the scheme window
// (方案综合). Each command reads the panel, asks the core
// (dankill_handover.h, dankill_frequency.h) and writes the builder's tables.
#include <QDialog>
#include <functional>

#include "dankill/dankill_frequency.h"
#include "dankill/ui/tf_tdsh.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace luvaro {

// Brings the combination builder's page forward; set by the main window.
extern std::function<void()> show_combination_builder;

// The panel's buttons of these commands and the entries of its menu.
void build_handover_commands(Tf_tdsh& w, dankill_panel& pn);
// A completed run enables what needs a grid.
void enable_handover_commands(dankill_panel& pn);
// A click on a row of the base panel enables 形成条件 and 转至投注.
void base_row_listed(dankill_panel& pn);

void forecast_to_condition(Tf_tdsh& w, panel_kind p);  // 预测转至过滤
void open_builder_condition(Tf_tdsh& w, panel_kind p);  // 过滤条件
void base_to_condition(Tf_tdsh& w);                     // 形成条件
void base_to_bets(Tf_tdsh& w);                          // 转至投注
void show_row_frequency(Tf_tdsh& w, panel_kind p);      // 当前行频率统计

// The result window of the row statistics.
class Tf_resultjq final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_resultjq(QWidget* parent = nullptr);
    void show_lines(const frequency_lines& lines);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* m_resultjq_1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* m_resultjq_2 = nullptr;
    QPushButton* Button1 = nullptr;  // 返回
};

}  // namespace luvaro
