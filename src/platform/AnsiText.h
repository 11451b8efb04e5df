#pragma once
// Text in the system's ANSI code page, only where it is exact, and the
// system's texts of its error codes.
#include <optional>
#include <string>
#include <string_view>

namespace zelkora::platform {

// nullopt when a character has no counterpart that converts back to it: a
// substitute or best-fit character would change the text.
std::optional<std::string> ToAnsiExactly(std::u16string_view text);
// Bytes in the ANSI code page as UTF-16, NULs included; a byte without a
// character of its own takes the system's substitute.
std::u16string FromAnsi(std::string_view bytes);
// The system's description of a Win32 error code, in UTF-8 without its line
// break; "error <code>" when the system has none.
std::string SystemErrorText(unsigned long error);

}  // namespace zelkora::platform
