#pragma once
// Text in the system's ANSI code page, only where it is exact, and in
// UTF-8 for error messages.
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
// UTF-8 for the texts of exceptions; "?" when the text cannot be converted.
std::string ToUtf8(std::wstring_view text);
// The texts of exceptions back as UTF-16.
std::u16string FromUtf8(std::string_view text);
// The system's description of a Win32 error code, in UTF-8 without its line
// break; "error <code>" when the system has none.
std::string SystemErrorText(unsigned long error);

}  // namespace zelkora::platform
