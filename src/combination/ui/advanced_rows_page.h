#pragma once
// The page "高级条件" of the builder: one row per line of database/funcpart.fp
// with its tick box (the caption), the read-only text the row's builder made,
// the button "设置" that opens the builder and the tolerance box. Every edit
// goes into the builder's tfuncpart at once; reload() shows the table again.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "combination/advanced_rows.h"
#include "combination/ui/advanced_builder_dialogs.h"
#include "combination/combination_builder.h"

namespace luvaro {

class advanced_rows_page final : public QWidget {
    Q_OBJECT
public:
    advanced_rows_page(combination_builder& builder, QWidget* parent);

    // Reads database/funcpart.fp and makes the rows (once, at creation).
    void LoadAdvancedParts();
    // The controls show the rows of tfuncpart again.
    void reload();

    void cb_adv_sel_testClick(int row);
    void b_adv_set_testClick(int row);

    // Runs the builder named by a row's caption on the row's current setting;
    // nullopt for cancel. Each caption opens its builder, made on first use.
    std::function<std::optional<advanced_row_setting>(advanced_builder, const std::string& caption,
                                                       const advanced_row_setting& current)>
        run_builder;

    struct row_controls {
        QCheckBox* select = nullptr;
        QLineEdit* text = nullptr;
        QPushButton* set = nullptr;
        QCheckBox* tolerant = nullptr;
    };
    std::vector<row_controls> rows;
    QScrollArea* sb_advance = nullptr;
    // Says why the page is empty on a game whose numbers reach 10.
    QLabel* l_adv_digits_only = nullptr;
    // Says, on a digit game, which rows the play way leaves out and why.
    QLabel* l_adv_playway = nullptr;
    Tf_adv_datastyle* f_adv_datastyle = nullptr;
    Tf_adv_dwpp* f_adv_dwpp = nullptr;
    Tf_adv_zypp* f_adv_zypp = nullptr;
    Tf_adv_2mgl* f_adv_2mgl = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enable_row(int row, bool on);
    // Places the shown rows in the page's view: the text takes the width the
    // caption, 设置 and 容错 leave, so that 设置 and 容错 stay in sight.
    void lay_rows();
    combination_builder& builder_;
    QWidget* inner_ = nullptr;
    QLabel* missing_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* tolerant_caption_ = nullptr;
    bool filling_ = false;
};

}  // namespace luvaro
