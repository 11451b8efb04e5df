#pragma once
// The history of saves: before each save, what the keys it writes held then,
// as a registry script in a folder of its own. A file's name tells the time
// (UTC) and the scopes it holds, so that the history is listed without
// reading the files. A file is never overwritten: a name already taken gets
// a number. Only files named so are ever deleted: the oldest, once there are
// more than kHistoryLength.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/RegScript.h"

namespace zelkora {

constexpr std::size_t kHistoryLength = 50;

struct UtcTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  auto operator<=>(const UtcTime&) const = default;
};

// One file of the history, as its name tells.
struct HistoryEntry {
  std::u16string fileName;
  UtcTime time;
  bool system = false;
  bool user = false;
  // 0, or the number after the scopes of a later file of the same time.
  int sequence = 0;
};

// "history_2026-12-13_06-06-46-123Z_system+user.reg"; at least one scope.
// A sequence above 0 follows the scopes: "..._user_2.reg".
std::u16string HistoryFileName(const UtcTime& time, bool system, bool user, int sequence = 0);
// nullopt for a name this program did not give.
std::optional<HistoryEntry> ParseHistoryFileName(std::u16string_view name);

// The folder the history lives in. Failures throw std::runtime_error with
// the file's name and the system's reason.
class IHistoryFolder {
 public:
  virtual ~IHistoryFolder() = default;
  // The names of the files in the folder; none when it does not exist.
  virtual std::vector<std::u16string> FileNames() = 0;
  // Creates the folder when needed and a file of that name holding `bytes`
  // whole; false, with nothing changed, when a file of that name exists.
  virtual bool Create(std::u16string_view name, std::span<const std::uint8_t> bytes) = 0;
  virtual void Remove(std::u16string_view name) = 0;
};

// The history's files, newest first.
std::vector<HistoryEntry> ListHistory(IHistoryFolder& folder);

// Writes `sections` as a new history file and deletes the oldest of ours
// beyond kHistoryLength. Throws when the file cannot be written; a file that
// cannot be deleted stays, and is tried again at the next save. `leftOut`
// receives the names of values the script cannot hold (see WriteRegScript).
std::u16string RecordHistory(IHistoryFolder& folder, std::span<const RegScriptSection> sections,
                             const AnsiEncoder& toAnsi, const UtcTime& now, bool system, bool user,
                             std::vector<std::u16string>* leftOut = nullptr);

}  // namespace zelkora
