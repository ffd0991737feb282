#pragma once
// The tab pages of the main window: which module page has a visible tab, in
// which order, and which one is active. The main window mirrors this state in
// its tab widget; the rules live here so that they can be tested without one.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

// The tab sheets of the main window, in the order the window declares them.
enum class module_page : std::uint8_t { tjq, zh, fxd, moredb, zbpx, zbpxz, tdsh, set, predict, zhgl };
inline constexpr int module_page_count = 10;

struct tab_sheet_info {
    module_page page;
    std::string_view sheet;      // ts_tjq ...
    std::string_view caption;    // the tab's text
    int image_index;             // tab image
    std::string_view menu_item;  // the command that shows it ("" when none does)
    bool drops_forecast;         // the command first deletes the forecast record of the working history
    bool closes_update_dialog;   // the command first closes the data-update dialog
    bool sound_before_visible;   // the click sound plays before the tab is made visible
};

// One entry per module_page, in enum order.
const std::array<tab_sheet_info, module_page_count>& tab_sheets();
const tab_sheet_info& tab_sheet(module_page page);
// The page whose command is menu_item (n_zh, n_fxd ...), if any.
std::optional<module_page> page_of_menu_item(std::string_view menu_item);

// The visible tabs in order and the active one. A newly shown tab goes after
// the tabs already visible; closing hides the active tab. The visible-tab
// counter always equals the number of visible tabs, so closing a page can
// never count twice and the counter never falls below 0.
class page_road {
public:
    // Makes page's tab visible (at the end) when it is not, and active.
    // Returns true when the tab was hidden before.
    bool show(module_page page);
    // Hides the active tab; the next visible tab (or the previous one, when it
    // was the last) becomes active. Returns the page closed, or nothing when no
    // tab is visible.
    std::optional<module_page> close_active();
    // Makes an already visible page active; false when its tab is hidden.
    bool activate(module_page page);

    const std::vector<module_page>& visible() const { return visible_; }
    bool is_visible(module_page page) const;
    std::optional<module_page> active() const { return active_; }
    std::uint8_t visible_tab_counter() const { return static_cast<std::uint8_t>(visible_.size()); }
    // Every tab hidden, counter 0 (start-up).
    void reset();

private:
    std::vector<module_page> visible_;
    std::optional<module_page> active_;
};

// Deletes the forecast record (issue 2111111111) of table when it holds one.
// The history may be unsorted, so the issue is looked up exactly, from the
// newest record back. The cursor then stands where the deletion leaves it.
// Returns true when a record was deleted.
bool drop_forecast_record(t_s_dm& table);

}  // namespace luvaro
