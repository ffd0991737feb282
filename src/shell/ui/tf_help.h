#pragma once
// The program's own help window: the shipped help pages (help/ of the program
// folder) in a text browser, for desktops without a web browser.
#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>

namespace luvaro {

// The help window's browser: a page is read through the bounded read and
// shown with its Chinese lines joined (join_wide_lines).
class help_browser final : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class Tf_help final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_help(QWidget* parent = nullptr);

    QTextBrowser* browser = nullptr;
    QPushButton* b_back = nullptr;   // 后退
    QPushButton* b_home = nullptr;   // 目录
    QPushButton* b_close = nullptr;  // 关闭

    // Shows the page of file (an HTML file) and makes it the home page.
    void show_page(const QString& file);
};

// Shows file in the help window: a tool window the main window owns (kept
// above it, never modal), created on first use beside the main window
// (help_window_rect) and deleted with it; without a main window it is deleted
// when closed.
Tf_help& show_help_window(const QString& file);

}  // namespace luvaro
