#pragma once
// The builder's page "扩展条件": links that open the pages of the trend-analysis
// window where conditions are set from charts. A click makes the named page
// the active page of that window's page control pc_redfxd and then runs the
// main menu command "综合分析", which brings the window forward. A page the
// trend-analysis window does not have shows its link disabled, naming it.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

namespace luvaro {

// A label that works as a link: blue and underlined; while the mouse is over
// it, red with the hand cursor. Disabled it is grey and does nothing.
class trend_link final : public QLabel {
    Q_OBJECT
public:
    trend_link(const char* name, const QString& caption, const char* page, const QString& page_caption,
               QWidget* parent);

    const char* page() const { return page_; }
    const QString& caption() const { return caption_; }
    // Enabled with its caption, or disabled with the caption and the missing
    // page's name.
    void set_available(bool available);
    QColor colour() const;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paint(const QColor& c);
    const char* page_;
    QString caption_;
    QString page_caption_;
};

class extend_links_page final : public QWidget {
    Q_OBJECT
public:
    explicit extend_links_page(QWidget* parent);

    trend_link* l_xtzs = nullptr;
    trend_link* l_xtdb = nullptr;
    trend_link* l_zbzh = nullptr;
    trend_link* l_extend1 = nullptr;
    trend_link* l_extend2 = nullptr;
    trend_link* l_vergrid = nullptr;
    trend_link* l_hns = nullptr;
    std::vector<trend_link*> links() const;

    // Enables the links whose page exists now; run whenever the page shows.
    void refresh_links();
    // What a click runs after switching the page: the main menu command
    // "综合分析" (open_trend_analysis), when there is a main window.
    std::function<void()> run_trend_command;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open(trend_link* link);
};

// The page named name (its object name) of the trend-analysis window's page
// control pc_redfxd, its pages built first if they wait for their first use;
// null while the window or the page does not exist.
QWidget* trend_analysis_page(std::string_view name);

// The trend-analysis window and the main menu command that brings it forward
// belong to the shell's windows, above the builder: the trend-analysis window
// sets itself here while it exists, the main window sets the command.
extern QWidget* trend_analysis_window;
extern std::function<void()> open_trend_analysis;
// Builds the trend-analysis window's pages; set by that window while they
// wait for their first use.
extern std::function<void()> build_trend_analysis_pages;

}  // namespace luvaro
