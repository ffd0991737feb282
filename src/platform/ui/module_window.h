#pragma once
// The base of the module windows the main window embeds as its tab pages. Each
// is a window class of its own that hears the change messages; until a page's
// content is built it says plainly that it is not available yet. It lies low so
// the windows of every folder can derive from it.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

#include "platform/change_messages.h"

namespace luvaro {

class module_window : public QWidget, public change_receiver {
    Q_OBJECT
public:
    // title: the page's name as the user knows it; handled: the messages the
    // window acts on (the others it ignores).
    module_window(const QString& title, std::initializer_list<change_message> handled, QWidget* parent);
    ~module_window() override;

    // Puts the window into its place of the broadcast order; it leaves that
    // place again when it is destroyed.
    void attach_to(receiver_slot slot);

    // Acts on a handled message only while the window is showing: it then
    // recomputes its active page.
    void receive(change_message message) override;

    bool handles(change_message message) const;
    // How often the window acted on message, and how often it refreshed its
    // active page in all.
    int acted(change_message message) const;
    int refresh_count() const { return refreshes_; }

    QLabel* notice_label() const { return notice_; }

    // For a window that leaves its pages until it first shows: builds them
    // now, before it shows, from the command that opens it, where its step
    // may look in between pages (page_built). Built so, the window's showing
    // has only its active page to show. Nothing for a window built with its
    // pages, nor once built.
    virtual void build_before_showing() {}

protected:
    // Recomputes the active page; also run when the window is shown.
    virtual void refresh_active_page();
    // For a window that builds its pages on first use, once they are built
    // and filled: their long lists are measured when each first shows, and a
    // window already showing lays them out before they are painted, as pages
    // built at start would have been.
    void settle_built_pages();
    void showEvent(QShowEvent* event) override;
    // build runs with page_built's points on: for build_before_showing.
    void build_with_points(const std::function<void()>& build);
    // A page of the window is fully built: within build_with_points the
    // step's own point (the wait window may come up painted there); in a
    // build anywhere else (a constructor, a show, a reader's first use) it
    // does nothing, since turning the loop there runs posted work of a
    // half-built window.
    void page_built() const;

private:
    bool points_on_ = false;
    std::map<change_message, int> handled_;
    std::optional<receiver_slot> slot_;
    int refreshes_ = 0;
    QLabel* notice_ = nullptr;
};

// The text a page shows while its content is not built.
QString not_available_text(const QString& title);

}  // namespace luvaro
