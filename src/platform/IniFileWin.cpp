#include "platform/IniFileWin.h"

#include <windows.h>

#include <exception>
#include <vector>

#include "platform/WideText.h"
#include "platform/UniqueHandle.h"
#include "platform/IniFileLinesWin.h"

namespace zelkora::platform {
namespace {

// The profile functions tell truncation only by the length they return:
// `margin` less than the buffer (1 for a value, 2 for a list of names).
std::wstring ReadProfile(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, const wchar_t* file,
                         DWORD margin) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD length = GetPrivateProfileStringW(section, key, fallback, buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file);
    if (length + margin < buffer.size()) return std::wstring(buffer.data(), length);
    if (buffer.size() >= (1u << 24)) return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 4);
  }
}

constexpr char kUtf16Mark[] = "\xFF\xFE";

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

std::vector<IniLine> WinIniFile::ReadSection(std::u16string_view section) const {
  try {
    return IniSectionLines(IniFileLines::Read(path_).Texts(), section);
  } catch (const std::exception&) {
    // A file too large for memory reads as one without the section.
    return {};
  }
}

bool WinIniFile::HoldsUnicode() const {
  const FileHandle handle(CreateFileW(AsWide(path_.c_str()), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  // A missing file is made a Unicode one by the first write.
  if (!handle.Valid()) return GetLastError() == ERROR_FILE_NOT_FOUND;
  char mark[2]{};
  DWORD read = 0;
  if (!ReadFile(handle.Get(), mark, sizeof mark, &read, nullptr)) return false;
  return read == 0 || (read == 2 && mark[0] == kUtf16Mark[0] && mark[1] == kUtf16Mark[1]);
}

void WinIniFile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  PrimeUnicodeIniFile(path_);
  if (!WritePrivateProfileStringW(ToWide(section).c_str(), ToWide(key).c_str(), ToWide(value).c_str(),
                                  AsWide(path_.c_str()))) {
    ThrowUnableToWrite(path_);
  }
}

void WinIniFile::WriteSection(std::u16string_view section, const std::vector<IniLine>& lines) {
  PrimeUnicodeIniFile(path_);
  const std::wstring sectionName = ToWide(section);
  BOOL written = FALSE;
  if (lines.empty()) {
    written = WritePrivateProfileStringW(sectionName.c_str(), nullptr, nullptr, AsWide(path_.c_str()));
  } else {
    // "key=value" strings one after the other, each ended by a null, and a
    // null after the last.
    std::u16string block;
    for (const IniLine& line : lines) {
      block += line.key;
      block += u'=';
      block += line.value;
      block += u'\0';
    }
    block += u'\0';
    written = WritePrivateProfileSectionW(sectionName.c_str(), AsWide(block.c_str()), AsWide(path_.c_str()));
  }
  if (!written) ThrowUnableToWrite(path_);

  // The system wrote the first copy of a repeated section; the later ones go
  // now, after the new lines are safe in the file.
  const IniFileLines file = IniFileLines::Read(path_);
  std::vector<IniLineRange> copies = IniSectionCopies(file.Texts(), section);
  const std::size_t kept = lines.empty() ? 0 : 1;
  if (copies.size() <= kept) return;
  copies.erase(copies.begin(), copies.begin() + static_cast<std::ptrdiff_t>(kept));
  file.WriteWithout(path_, copies);
}

void PrimeUnicodeIniFile(std::u16string_view path) {
  const std::wstring file = ToWide(path);
  const FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // A file that cannot be opened cannot be written either: the write that
  // follows reports it.
  if (!handle.Valid()) return;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.Get(), &size)) ThrowUnableToWrite(path);
  if (size.QuadPart != 0) return;
  DWORD written = 0;
  if (!WriteFile(handle.Get(), kUtf16Mark, 2, &written, nullptr) || written != 2) ThrowUnableToWrite(path);
}

IniFileState ProbeIniFile(std::u16string_view path) {
  const std::wstring file = ToWide(path);
  DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return IniFileState::Missing;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link: what counts is the file it leads to.
    const FileHandle handle(CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid()) return IniFileState::Missing;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle.Get(), &information)) return IniFileState::Missing;
    attributes = information.dwFileAttributes;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return IniFileState::Missing;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? IniFileState::ReadOnly : IniFileState::Writable;
}

}  // namespace zelkora::platform
