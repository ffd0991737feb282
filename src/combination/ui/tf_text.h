#pragma once
// The text entry dialog: one labelled line, 确定 and 取消. Callers show a
// request and take the line back only when it was confirmed.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>

#include "combination/text_entry.h"

namespace luvaro {

class Tf_text final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_text(QWidget* parent = nullptr);
    QLabel* l_text;
    QLineEdit* e_text;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // Sets every text of the request (the OK caption only when it gives one).
    void show_request(const text_entry_request& r);

protected:
    void showEvent(QShowEvent* e) override;

private:
    text_entry_state state_;
};

Tf_text& text_dialog();

// Shows the request modally; the typed line after 确定, else nothing.
std::optional<std::string> ask_text(const text_entry_request& r);

}  // namespace luvaro
