/*
 * Guards fixed arrays with a count: each write checks for room before it touches storage, so a
 * refused call leaves the container as it was. Clearing only resets the count, and old values stay
 * in their slots until overwritten. The sequence readers take 1-based positions, raise a range
 * error below 1 and return a default past the end, while the hash takes 0-based slots and refuses
 * both sides.
 */
#include "data/containers.h"

#include <algorithm>
#include <cmath>

#include "platform/errors.h"

namespace luvaro {

namespace {

[[noreturn]] void capacity_exceeded() { throw range_error("容器已满，超出容量"); }
[[noreturn]] void bad_index() { throw range_error("下标越界"); }

}  // namespace

// ---------------------------------------------------------------- tsortseqlist

void tsortseqlist::Add(float score) {
    if (count_ >= capacity) capacity_exceeded();
    item& it = items_[static_cast<std::size_t>(count_)];
    ++count_;
    // The count is already raised here, so the first entry gets number 1. Sort moves whole items,
    // so the number travels with its score.
    it.number = count_;
    it.score = score;
}

void tsortseqlist::AddWithData(void* data, float score) {
    Add(score);
    // Add has raised the count, so the new entry sits at count_ - 1. When Add throws on a full
    // list, this line is not reached and no slot changes.
    items_[static_cast<std::size_t>(count_ - 1)].data = data;
}

void tsortseqlist::Sort(bool descending) {
    auto first = items_.begin();
    auto last = items_.begin() + count_;
    // The scores only decide order: an exchange happens when the later score
    // is strictly greater (descending) or smaller (ascending), so equal scores
    // keep their order. A stable sort gives the same order in n log n, except
    // with NaN scores, which order nothing; those lists take the exchange
    // passes themselves.
    bool has_nan = std::any_of(first, last, [](const item& it) { return std::isnan(it.score); });
    if (!has_nan) {
        if (descending)
            std::stable_sort(first, last, [](const item& a, const item& b) { return a.score > b.score; });
        else
            std::stable_sort(first, last, [](const item& a, const item& b) { return a.score < b.score; });
        return;
    }
    // Pass p runs from the end towards the front and, without NaN, leaves the right score at index
    // p - 1. Descending 1, 3, 2 becomes 3, 1, 2 after pass 1 and 3, 2, 1 after pass 2. Comparisons
    // with NaN are false, so a NaN is never exchanged and 1, NaN, 2 stays as it is.
    for (std::int32_t p = 1; p <= count_ - 1; ++p) {
        bool exchanged = false;
        for (std::int32_t j = count_ - 1; j >= p; --j) {
            item& a = items_[static_cast<std::size_t>(j - 1)];
            item& b = items_[static_cast<std::size_t>(j)];
            if (descending ? b.score > a.score : b.score < a.score) {
                std::swap(a, b);
                exchanged = true;
            }
        }
        // Later passes compare a subset of the same pairs, so they would change nothing either.
        if (!exchanged) break;
    }
}

tsortseqlist::item tsortseqlist::Get(std::int32_t i) const {
    if (i < 1) bad_index();
    if (i > count_) return item{};
    return items_[static_cast<std::size_t>(i - 1)];
}

// ---------------------------------------------------------------- tseqlist

void tseqlist::Add(std::int32_t v) {
    if (count_ >= capacity) capacity_exceeded();
    items_[static_cast<std::size_t>(count_)] = v;
    ++count_;
}

std::int32_t tseqlist::Get(std::int32_t i) const {
    if (i < 1) bad_index();
    // A stored -1 looks the same as this result; only Count() tells them apart.
    if (i > count_) return -1;
    return items_[static_cast<std::size_t>(i - 1)];
}

// ---------------------------------------------------------------- tdictionary

void tdictionary::Add(std::string_view name, std::int32_t value) {
    // Names are not checked for duplicates: a repeated name takes another slot, and lookups keep
    // finding the first.
    if (count_ >= capacity) capacity_exceeded();
    entry& e = entries_[static_cast<std::size_t>(count_)];
    e.name.assign(name);
    e.value = value;
    ++count_;
}

bool tdictionary::Contains(std::string_view name) const {
    for (std::int32_t i = 0; i < count_; ++i)
        if (entries_[static_cast<std::size_t>(i)].name == name) return true;
    return false;
}

std::int32_t tdictionary::ValueOf(std::string_view name) const {
    for (std::int32_t i = 0; i < count_; ++i)
        if (entries_[static_cast<std::size_t>(i)].name == name) return entries_[static_cast<std::size_t>(i)].value;
    return -1;
}

// ---------------------------------------------------------------- tmystack

void tmystack::Push(std::int32_t v) {
    // top_ is the index of the last value, -1 when empty; at 10 all 11 slots are taken and the
    // push is refused.
    if (top_ + 1 >= capacity) capacity_exceeded();
    ++top_;
    items_[static_cast<std::size_t>(top_)] = v;
}

std::int32_t tmystack::Pop() {
    if (top_ < 0) throw range_error("栈为空，无法弹出");
    std::int32_t v = items_[static_cast<std::size_t>(top_)];
    --top_;
    return v;
}

// ---------------------------------------------------------------- thash

thash::thash()
    : slots_(std::make_unique_for_overwrite<std::int32_t[]>(slot_count)),
      flags_(std::make_unique<std::uint8_t[]>(slot_count)) {
    // The slots were allocated uninitialised, so they must be filled before any read; the flags
    // were already zeroed by make_unique.
    std::fill_n(slots_.get(), slot_count, -1);
}

std::int32_t thash::Slot(std::int32_t i) const {
    if (i < 0 || i >= slot_count) bad_index();
    return slots_[static_cast<std::size_t>(i)];
}

std::uint8_t thash::Flag(std::int32_t i) const {
    if (i < 0 || i >= slot_count) bad_index();
    return flags_[static_cast<std::size_t>(i)];
}

}  // namespace luvaro
