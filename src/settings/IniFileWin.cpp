/*
 * Implements WinIniFile over the Win32 private-profile functions; each call converts the path,
 * section and key to wide strings. Reads grow a buffer until the result fits, and each failed
 * write throws std::runtime_error naming the file in UTF-8. ProbeIniFile sorts a path into
 * Missing, ReadOnly or Writable, following a reparse point to its target.
 */
#include "settings/IniFileWin.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

// Deleter for the unique_ptr that owns the handle opened in ProbeIniFile.
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// The profile functions tell truncation only by the length they return:
// `margin` less than the buffer (1 for a value, 2 for a list of names).
std::wstring ReadProfile(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, const wchar_t* file,
                         DWORD margin) {
  // Starts at 256 and multiplies by 4: 256, 1024, 4096, up to 1 << 24. A 300-character value
  // returns 255 in 256 units; 255 + 1 is not below 256, so it is read again in 1024, where 300 + 1
  // fits. A list needs 2 because it ends with two nulls.
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD length = GetPrivateProfileStringW(section, key, fallback, buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file);
    if (length + margin < buffer.size()) return std::wstring(buffer.data(), length);
    // Past 16,777,216 units the text is returned as far as it was read.
    if (buffer.size() >= (1u << 24)) return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 4);
  }
}

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
  // An empty path gives "?" as well, since its size is 0.
  if (size <= 0) return "?";
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace

std::optional<std::u16string> WinIniFile::ReadString(std::u16string_view section, std::u16string_view key) const {
  const std::wstring file = ToWide(path_);
  const std::wstring sectionName = ToWide(section);
  const std::wstring keyName = ToWide(key);
  // A missing key gives back the default; only a key that is there gives the
  // same text for two different defaults.
  const std::wstring first = ReadProfile(sectionName.c_str(), keyName.c_str(), L"\x01", file.c_str(), 1);
  if (first == L"\x01") {
    const std::wstring second = ReadProfile(sectionName.c_str(), keyName.c_str(), L"\x02", file.c_str(), 1);
    if (second == L"\x02") return std::nullopt;
  }
  return ToUtf16(first);
}

std::vector<std::u16string> WinIniFile::KeyNames(std::u16string_view section) const {
  const std::wstring file = ToWide(path_);
  const std::wstring sectionName = ToWide(section);
  // A null key makes the call return every key name, each followed by a null. The loop splits at
  // the nulls and skips empty pieces, so "a\0b\0" gives "a" and "b".
  const std::wstring list = ReadProfile(sectionName.c_str(), nullptr, L"", file.c_str(), 2);
  std::vector<std::u16string> names;
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t end = list.find(L'\0', start);
    const std::size_t stop = end == std::wstring::npos ? list.size() : end;
    if (stop > start) names.push_back(ToUtf16(std::wstring_view(list).substr(start, stop - start)));
    start = stop + 1;
  }
  return names;
}

void WinIniFile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const std::wstring file = ToWide(path_);
  if (!WritePrivateProfileStringW(ToWide(section).c_str(), ToWide(key).c_str(), ToWide(value).c_str(),
                                  file.c_str())) {
    throw std::runtime_error("Unable to write to " + Utf8(file));
  }
}

void WinIniFile::EraseSection(std::u16string_view section) {
  const std::wstring file = ToWide(path_);
  // A null key with a null value deletes the whole section.
  if (!WritePrivateProfileStringW(ToWide(section).c_str(), nullptr, nullptr, file.c_str())) {
    throw std::runtime_error("Unable to write to " + Utf8(file));
  }
}

IniFileState ProbeIniFile(std::u16string_view path) {
  const std::wstring file = ToWide(path);
  DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return IniFileState::Missing;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link: what counts is the file it leads to.
    HANDLE raw = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (raw == INVALID_HANDLE_VALUE) return IniFileState::Missing;
    const std::unique_ptr<void, HandleCloser> handle(raw);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle.get(), &information)) return IniFileState::Missing;
    attributes = information.dwFileAttributes;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return IniFileState::Missing;
  // The read-only attribute is the only one that makes ReadOnly.
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? IniFileState::ReadOnly : IniFileState::Writable;
}

}  // namespace zelkora::platform
