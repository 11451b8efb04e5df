/*
 * Reads the program file's fixed file version from its version resource and caches it; any failure
 * gives all zeros.
 */
#include "platform/Version.h"

#include <windows.h>

#include <vector>

#include "platform/ProgramFile.h"

namespace zelkora::platform {
namespace {

// The four numbers are the high and low words of two DWORDs: dwFileVersionMS 0x00020005 and
// dwFileVersionLS 0x00010003 give 2.5.1.3.
ProgramVersionNumbers ReadVersionResource() {
  const std::wstring fileName = ProgramFilePath();
  if (fileName.empty()) return {};
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<std::byte> block(size);
  if (!GetFileVersionInfoW(fileName.c_str(), 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || fixed == nullptr ||
      fixedSize < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  return {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
          LOWORD(fixed->dwFileVersionLS)};
}

bool IsUnread(const ProgramVersionNumbers& v) { return v.major == 0 && v.minor == 0 && v.release == 0 && v.build == 0; }

}  // namespace

ProgramVersionNumbers ProgramVersion() {
  static ProgramVersionNumbers cached;
  // All zeros means the resource could not be read: try again next time.
  if (IsUnread(cached)) cached = ReadVersionResource();
  return cached;
}

}  // namespace zelkora::platform
