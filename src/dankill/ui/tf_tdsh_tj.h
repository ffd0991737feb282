#pragma once
// The two statistics dialogs of the 不定位杀号 panel: 统计 (多期统计) counts,
// on the last issues of the panel's run, the numbers that many formulas kill
// at once; 随机统计演绎 fills schemes with random formulas again and again and
// keeps the numbers that hold through three passes (dankill/dankill_stats.h).
#include <QDialog>
#include <memory>
#include <random>

#include "dankill/dankill_stats.h"
#include "platform/ui/number_box.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace luvaro {

class Tf_tdsh_tj final : public QDialog {
    Q_OBJECT
public:
    // values[i][j]: formula i of the panel's run at row j of rows (the
    // forecast row last); lo..hi the numbers counted.
    Tf_tdsh_tj(QWidget* parent, std::vector<std::vector<std::int32_t>> values, std::vector<stats_row> rows,
               std::int32_t lo, std::int32_t hi);

    number_box* e_tjqs = nullptr;
    QLineEdit* e_tjcs_from = nullptr;
    QLineEdit* e_tjcs_to = nullptr;
    QPushButton* b_starttj = nullptr;
    QPlainTextEdit* m_tj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();

    std::vector<std::vector<std::int32_t>> values_;
    std::vector<stats_row> rows_;
    std::int32_t lo_;
    std::int32_t hi_;
    bool shown_once_ = false;
};

class Tf_tdsh_dctj final : public QDialog {
    Q_OBJECT
public:
    // lo..hi: the numbers the random formulas give; table: the schemes filled.
    Tf_tdsh_dctj(QWidget* parent, std::int32_t lo, std::int32_t hi, std::vector<std::string>& table);
    ~Tf_tdsh_dctj() override;

    QComboBox* combo_fa_from = nullptr;
    QComboBox* combo_fa_to = nullptr;
    QLineEdit* e_cs = nullptr;
    QComboBox* cb_gsgs = nullptr;
    number_box* e_tjqs = nullptr;
    QLineEdit* e_1_csfrom = nullptr;
    QLineEdit* e_1_csto = nullptr;
    QLineEdit* e_2_csfrom = nullptr;
    QLineEdit* e_2_csto = nullptr;
    QLineEdit* e_3_csfrom = nullptr;
    QLineEdit* e_3_csto = nullptr;
    QPushButton* b_starttj = nullptr;
    QPushButton* b_save = nullptr;
    QPushButton* b_stop = nullptr;
    QProgressBar* pb = nullptr;
    QPlainTextEdit* m_tj = nullptr;

    // The generator of the random formulas (tests seed their own).
    std::mt19937* generator = nullptr;
    // Whether a run changed the schemes.
    bool changed() const { return changed_; }
    bool running() const { return running_; }
    // The settings in the boxes; nullopt (after a message) when one is no number.
    std::optional<dctj_settings> settings() const;
    // Writes the memo to the file (".txt" added when missing); false after a message.
    bool save_result(std::string path);
    // Closing while a run goes on stops it first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void start();

    std::int32_t lo_;
    std::int32_t hi_;
    std::vector<std::string>& table_;
    bool dctj_stop_ = false;
    bool running_ = false;
    bool changed_ = false;
};

}  // namespace luvaro
