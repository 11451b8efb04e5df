#include "kit/FileDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/WideText.h"

namespace zelkora::kit {

FileDialogAnswer AskFile(HWND owner, FileDialogKind kind, const std::wstring& filter, std::u16string_view proposed,
                         DWORD flags) {
  std::vector<wchar_t> path(32768, L'\0');
  std::copy_n(proposed.begin(), std::min(proposed.size(), path.size() - 1), path.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | flags;
  const BOOL chosen = kind == FileDialogKind::Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return {std::nullopt, CommDlgExtendedError()};
  return {platform::AsUtf16(path.data()), 0};
}

}  // namespace zelkora::kit
