#include "platform/OptionsWin.h"

#include <windows.h>

#include "platform/ProgramFile.h"
#include "platform/WideText.h"
#include "platform/IniFileWin.h"
#include "settings/IniOptionsStore.h"
#include "settings/RegistryOptionsStore.h"

namespace zelkora::platform {
namespace {

// Seconds from 1970-01-01 00:00 to now, counted in local time, rounded.
std::int32_t LocalSecondsSince1970() {
  FILETIME utc{};
  FILETIME local{};
  GetSystemTimeAsFileTime(&utc);
  if (!FileTimeToLocalFileTime(&utc, &local)) local = utc;
  const ULONGLONG ticks = (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
  constexpr ULONGLONG kTicksTo1970 = 116444736000000000ULL;
  constexpr ULONGLONG kTicksPerSecond = 10000000ULL;
  if (ticks < kTicksTo1970) return 0;
  return static_cast<std::int32_t>((ticks - kTicksTo1970 + kTicksPerSecond / 2) / kTicksPerSecond);
}

}  // namespace

std::u16string ProgramIniPath() {
  std::wstring path = platform::ProgramFilePath();
  if (path.empty()) return {};
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::size_t dot = path.find_last_of(L'.');
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
  return ToUtf16(path + L".ini");
}

std::unique_ptr<TOptions> CreateOptions(std::u16string_view iniPath, IRegistry& registry,
                                        std::vector<ToolbarRecord> toolbars) {
  const IniFileState ini = iniPath.empty() ? IniFileState::Missing : ProbeIniFile(iniPath);
  const OptionsMode mode = OptionsModeOf(ini);
  std::unique_ptr<IOptionsStore> store;
  if (mode == OptionsMode::Registry) {
    store = std::make_unique<RegistryOptionsStore>(registry);
  } else {
    store = std::make_unique<IniOptionsStore>(std::make_unique<WinIniFile>(std::u16string(iniPath)));
  }
  return std::make_unique<TOptions>(mode, std::move(store), LocalSecondsSince1970(), std::move(toolbars));
}

}  // namespace zelkora::platform
