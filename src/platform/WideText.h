#pragma once
// The boundary between the core's UTF-16 strings and Win32's wchar_t. None
// of these fail (but for want of memory).
#include <string>
#include <string_view>

#include "base/Utf8.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");

namespace zelkora::platform {

inline const wchar_t* AsWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* AsWide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }
inline const char16_t* AsUtf16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

inline std::wstring ToWide(std::u16string_view text) { return std::wstring(AsWide(text.data()), text.size()); }
inline std::u16string ToUtf16(std::wstring_view text) { return std::u16string(AsUtf16(text.data()), text.size()); }

// UTF-8 of a system path or name, for the texts of exceptions.
inline std::string ToUtf8(std::wstring_view text) { return EncodeUtf8(ToUtf16(text)); }

}  // namespace zelkora::platform
