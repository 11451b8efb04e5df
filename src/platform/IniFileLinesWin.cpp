#include "platform/IniFileLinesWin.h"

#include <windows.h>

#include <cstdint>
#include <stdexcept>

#include "base/Utf8.h"
#include "platform/WideText.h"
#include "platform/UniqueHandle.h"

namespace zelkora::platform {
namespace {

// The encodings the profile functions tell by the byte order mark.
enum class Encoding : std::uint8_t { Ansi, Utf8, Utf16Le, Utf16Be };

struct Layout {
  Encoding encoding;
  std::size_t markSize;
};

Layout LayoutOf(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return {Encoding::Utf16Le, 2};
  if (bytes.starts_with("\xFE\xFF")) return {Encoding::Utf16Be, 2};
  if (bytes.starts_with("\xEF\xBB\xBF")) return {Encoding::Utf8, 3};
  return {Encoding::Ansi, 0};
}

std::size_t UnitSize(Encoding encoding) {
  return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be ? 2 : 1;
}

char16_t UnitAt(std::string_view bytes, std::size_t at, Encoding encoding) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  switch (encoding) {
    case Encoding::Utf16Le:
      return static_cast<char16_t>(byte(at) | (byte(at + 1) << 8));
    case Encoding::Utf16Be:
      return static_cast<char16_t>((byte(at) << 8) | byte(at + 1));
    case Encoding::Ansi:
    case Encoding::Utf8:
      break;
  }
  return byte(at);
}

std::u16string Decode(std::string_view bytes, Encoding encoding) {
  if (bytes.empty()) return {};
  if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = UnitAt(bytes, 2 * i, encoding);
    return text;
  }
  // Lines are short of 2 GB: the whole file was read into memory.
  const UINT codePage = encoding == Encoding::Utf8 ? CP_UTF8 : CP_ACP;
  const int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size) != size) {
    return {};
  }
  return ToUtf16(text);
}

std::string ReadBytes(const std::wstring& file) {
  const FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.Valid()) return {};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.Get(), &size) || size.QuadPart <= 0 || size.QuadPart >= MAXDWORD) return {};
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!ReadFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return {};
  bytes.resize(read);
  return bytes;
}

}  // namespace

void ThrowUnableToWrite(std::u16string_view path) { throw std::runtime_error("Unable to write to " + EncodeUtf8(path)); }

IniFileLines IniFileLines::Read(std::u16string_view path) {
  IniFileLines lines;
  lines.bytes_ = ReadBytes(ToWide(path));
  const std::string_view bytes = lines.bytes_;
  const Layout layout = LayoutOf(bytes);
  const std::size_t unit = UnitSize(layout.encoding);
  lines.bodyStart_ = layout.markSize;
  std::size_t start = layout.markSize;
  std::size_t at = start;
  const auto endLine = [&](std::size_t textEnd, std::size_t lineEnd) {
    lines.texts_.push_back(Decode(bytes.substr(start, textEnd - start), layout.encoding));
    lines.spans_.emplace_back(start, lineEnd);
    start = lineEnd;
  };
  while (at + unit <= bytes.size()) {
    const char16_t c = UnitAt(bytes, at, layout.encoding);
    if (c != u'\r' && c != u'\n') {
      at += unit;
      continue;
    }
    std::size_t lineEnd = at + unit;
    if (c == u'\r' && lineEnd + unit <= bytes.size() && UnitAt(bytes, lineEnd, layout.encoding) == u'\n') {
      lineEnd += unit;
    }
    endLine(at, lineEnd);
    at = lineEnd;
  }
  // The last line, with an odd byte of a UTF-16 file if there is one.
  if (start < bytes.size()) endLine(at, bytes.size());
  lines.views_.assign(lines.texts_.begin(), lines.texts_.end());
  return lines;
}

void IniFileLines::WriteWithout(std::u16string_view path, const std::vector<IniLineRange>& ranges) const {
  std::vector<bool> dropped(spans_.size(), false);
  for (const IniLineRange& range : ranges) {
    for (std::size_t i = range.header; i < range.end && i < dropped.size(); ++i) dropped[i] = true;
  }
  std::string kept = bytes_.substr(0, bodyStart_);
  for (std::size_t i = 0; i < spans_.size(); ++i) {
    if (!dropped[i]) kept.append(bytes_, spans_[i].first, spans_[i].second - spans_[i].first);
  }

  // A new file beside the old one takes its place in one step: a process
  // ended half-way leaves one of the two whole.
  const std::wstring file = ToWide(path);
  const std::size_t slash = file.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : file.substr(0, slash);
  wchar_t temporary[MAX_PATH + 1]{};
  if (GetTempFileNameW(folder.c_str(), L"zel", 0, temporary) == 0) ThrowUnableToWrite(path);
  FileHandle handle(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  const bool complete = handle.Valid() &&
                        WriteFile(handle.Get(), kept.data(), static_cast<DWORD>(kept.size()), &written, nullptr) &&
                        written == kept.size() && FlushFileBuffers(handle.Get());
  handle.Close();
  if (!complete) {
    DeleteFileW(temporary);
    ThrowUnableToWrite(path);
  }
  // ReplaceFile keeps the old file's attributes and security.
  if (!ReplaceFileW(file.c_str(), temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    DeleteFileW(temporary);
    ThrowUnableToWrite(path);
  }
}

}  // namespace zelkora::platform
