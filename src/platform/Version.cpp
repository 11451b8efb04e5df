#include "platform/Version.h"

#include <windows.h>

#include <vector>

namespace zelkora::platform {
namespace {

ProgramVersionNumbers ReadVersionResource() {
  std::vector<wchar_t> fileName(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, fileName.data(), static_cast<DWORD>(fileName.size()));
    if (length == 0) return {};
    if (length < fileName.size()) break;
    fileName.resize(fileName.size() * 2);
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(fileName.data(), &ignored);
  if (size == 0) return {};
  std::vector<std::byte> block(size);
  if (!GetFileVersionInfoW(fileName.data(), 0, size, block.data())) return {};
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
