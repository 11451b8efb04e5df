/*
 * Writes the history entry that a save of the given trees needs. Each tree becomes a backup key
 * for its scope, those keys' sections are read from the registry, and they are recorded in the
 * history folder. The function returns whatever RecordHistory puts in its left-out list. Any
 * standard exception from that work becomes a TreeSaveError with a translated message, so the save
 * stops.
 */
#include "ui/SaveHistoryWriter.h"

#include <windows.h>

#include <exception>

#include "model/ETree.h"
#include "platform/AnsiText.h"
#include "platform/HistoryFolderWin.h"
#include "platform/WideText.h"
#include "system/Backup.h"
#include "system/SaveHistory.h"
#include "i18n/Translate.h"

namespace zelkora::ui {
namespace {

std::u16string Utf16Of(const char* text) {
  const int length = static_cast<int>(std::char_traits<char>::length(text));
  // Measures the converted length first, then converts into a buffer of exactly that size.
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), static_cast<int>(wide.size()));
  return platform::ToUtf16(wide);
}

}  // namespace

std::vector<std::u16string> WriteSaveHistory(IRegistry& registry, std::u16string_view folder, std::u16string_view userName,
                      const std::vector<const TETree*>& trees) {
  // The backup's keys and names: the user's first, then the system's.
  const std::vector<BackupKey> known = EnvironmentBackupKeys(userName);
  std::vector<BackupKey> keys;
  bool system = false;
  bool user = false;
  // User-scope trees go in before system-scope ones, whatever their order in `trees`.
  for (const bool systemScope : {false, true}) {
    for (const TETree* tree : trees) {
      if ((tree->GetRoot() == RegRoot::LocalMachine) != systemScope) continue;
      // The scope's template supplies the rest of the key; the root and path come from the tree.
      BackupKey key = known[systemScope ? 1 : 0];
      key.root = tree->GetRoot();
      key.path = tree->GetKey();
      keys.push_back(std::move(key));
      (systemScope ? system : user) = true;
    }
  }
  std::vector<std::u16string> leftOut;
  // With no trees there is nothing to record, so neither the registry nor the history folder is
  // touched.
  if (keys.empty()) return leftOut;
  try {
    const std::vector<RegScriptSection> sections = ReadBackupSections(registry, keys);
    platform::HistoryFolderWin history{std::u16string(folder)};
    RecordHistory(history, sections, platform::ToAnsiExactly, platform::UtcNow(), system, user, &leftOut);
  } catch (const std::exception& error) {
    throw TreeSaveError(FormatText(_(u"The history of this save could not be written, so nothing was saved:\r\n%s\r\n"
                                     u"To save without a history, turn it off in the options."),
                                   Utf16Of(error.what())));
  }
  return leftOut;
}

}  // namespace zelkora::ui
