#pragma once
// The program's small fixed-capacity containers: a scored list sorted on
// demand, an integer sequence, a name-to-number table, an integer stack and a
// large integer hash table. Storage is made once, at construction; exceeding a
// capacity or reading below index 1 raises luvaro::range_error, which aborts
// the command that was running.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace luvaro {

// Entries of (number, score, data). Add numbers each entry with its 1-based
// insertion position, so after Sort the numbers give the rank order of the
// inputs.
class tsortseqlist {
public:
    static constexpr std::int32_t capacity = 1000;

    struct item {
        std::int32_t number = -1;
        float score = -1.0f;
        void* data = nullptr;
    };

    tsortseqlist() = default;

    std::int32_t Count() const { return count_; }
    void Clear() { count_ = 0; }

    // Appends an entry scored score; its data is whatever the slot last held
    // (nil in a new list).
    void Add(float score);
    void AddWithData(void* data, float score);

    // Stable sort by score, ascending unless descending is set: equal scores
    // keep their order.
    void Sort(bool descending);

    // Entry i (1-based); (-1, -1.0, nil) for i > Count(). i < 1 is a range error.
    item Get(std::int32_t i) const;

private:
    std::array<item, capacity> items_{};
    std::int32_t count_ = 0;
};

// Up to 2001 signed 32-bit values.
class tseqlist {
public:
    static constexpr std::int32_t capacity = 2001;

    tseqlist() = default;

    std::int32_t Count() const { return count_; }
    void Clear() { count_ = 0; }
    void Add(std::int32_t v);
    // Value i (1-based); -1 for i > Count(). i < 1 is a range error.
    std::int32_t Get(std::int32_t i) const;

private:
    std::array<std::int32_t, capacity> items_{};
    std::int32_t count_ = 0;
};

// Up to 51 (name, value) entries in insertion order. Names compare byte-wise,
// with case.
class tdictionary {
public:
    static constexpr std::int32_t capacity = 51;

    tdictionary() = default;

    std::int32_t Count() const { return count_; }
    void Add(std::string_view name, std::int32_t value);
    bool Contains(std::string_view name) const;
    // Value of the first entry named name; -1 when there is none.
    std::int32_t ValueOf(std::string_view name) const;

private:
    struct entry {
        std::string name;
        std::int32_t value = 0;
    };
    std::array<entry, capacity> entries_{};
    std::int32_t count_ = 0;
};

// Up to 11 signed 32-bit values. A push on a full stack and a pop of an empty
// one are range errors.
class tmystack {
public:
    static constexpr std::int32_t capacity = 11;

    tmystack() = default;

    void Clear() { top_ = -1; }
    void Push(std::int32_t v);
    std::int32_t Pop();
    std::int32_t Count() const { return top_ + 1; }

private:
    std::array<std::int32_t, capacity> items_{};
    std::int32_t top_ = -1;
};

// 2^20 integer slots, each with a byte flag: slots start at -1, flags at 0.
// Five megabytes, so the storage lives on the heap and the object may sit on
// the stack.
class thash {
public:
    static constexpr std::int32_t slot_count = 1 << 20;

    thash();

    // Slot and flag i (0-based); i outside 0..slot_count-1 is a range error.
    std::int32_t Slot(std::int32_t i) const;
    std::uint8_t Flag(std::int32_t i) const;

private:
    std::unique_ptr<std::int32_t[]> slots_;
    std::unique_ptr<std::uint8_t[]> flags_;
};

}  // namespace luvaro
