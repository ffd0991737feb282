/*
 * Translates a Qt key code into a paging key by searching a small constant table, and returns an
 * empty result for any key that the table does not list.
 */
#include "analysis/ui/paging_keys.h"

#include <Qt>
#include <utility>

namespace luvaro {

std::optional<paging_key> paging_key_of(int qt_key) {
    static constexpr std::pair<int, paging_key> keys[] = {
        {Qt::Key_Home, paging_key::home},        {Qt::Key_End, paging_key::end},
        {Qt::Key_Left, paging_key::left},        {Qt::Key_Right, paging_key::right},
        {Qt::Key_PageUp, paging_key::page_left}, {Qt::Key_PageDown, paging_key::page_right},
    };
    for (const auto& [key, paging] : keys)
        if (key == qt_key) return paging;
    return std::nullopt;
}

}  // namespace luvaro
