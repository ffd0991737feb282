#pragma once
// The system's reason a file could not be read or written, in the words the
// user reads (the C library's own texts are English).
#include <string>
#include <system_error>

namespace luvaro {

// The reason for errno value err; an unusual one is named by its number.
std::string system_error_text(int err);
// The same for an error code of the system (std::filesystem's).
std::string system_error_text(const std::error_code& ec);

}  // namespace luvaro
