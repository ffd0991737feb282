#pragma once
// Typed errors of the program. Logic code raises them; the command (menu item,
// button) that started the work catches them at its top and shows the message.
#include <stdexcept>
#include <string>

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

}  // namespace luvaro
