#pragma once
// Typed errors of the program. Logic code raises them; the command (menu item,
// button) that started the work catches them at its top and shows the message.
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace luvaro {

class error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index or value outside a fixed table or a declared range.
class range_error : public error {
public:
    using error::error;
};

// Signed 32-bit arithmetic overflowed.
class overflow_error : public error {
public:
    using error::error;
};

// Integer division or remainder by zero.
class zero_divide_error : public error {
public:
    using error::error;
};

// Text that should be a number (or another typed value) is not.
class convert_error : public error {
public:
    using error::error;
};

// A file could not be read or written.
class io_error : public error {
public:
    using error::error;
};

// Memory ran out while a file was read or parsed: an error like the others,
// so a load that hits it names the file and the program goes on without it.
class out_of_memory_error : public error {
public:
    using error::error;
};

// Runs load(), raising out_of_memory_error naming path in place of
// std::bad_alloc, so every load boundary reports exhaustion the same way.
template <class F>
decltype(auto) guard_load_memory(const std::string& path, F&& load) {
    try {
        return std::forward<F>(load)();
    } catch (const std::bad_alloc&) {
        throw out_of_memory_error("内存不足，不能读取文件 " + path);
    }
}

}  // namespace luvaro
