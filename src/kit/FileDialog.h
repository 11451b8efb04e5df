#pragma once
// The system's dialogs that choose a file to open or a name to save as.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace zelkora::kit {

enum class FileDialogKind { Open, Save };

struct FileDialogAnswer {
  std::optional<std::u16string> path;  // nullopt: cancelled, or the dialog failed
  DWORD error = 0;                     // CommDlgExtendedError when it failed
};

// `filter` as the dialog takes it, "name\0pattern\0" pairs, empty for none;
// `proposed` starts the name box. `flags` come on top of OFN_EXPLORER and
// OFN_HIDEREADONLY.
FileDialogAnswer AskFile(HWND owner, FileDialogKind kind, const std::wstring& filter, std::u16string_view proposed,
                         DWORD flags);

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
