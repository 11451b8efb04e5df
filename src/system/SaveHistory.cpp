#include "system/SaveHistory.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "base/TextServices.h"

namespace zelkora {
namespace {

constexpr std::u16string_view kPrefix = u"history_";
constexpr std::u16string_view kExtension = u".reg";
// "2026-12-13_06-06-46-123Z": fixed width, so that names sort by time.
constexpr std::size_t kTimeLength = 24;
// Names tried for one file before giving up.
constexpr int kCreateAttempts = 1000;

void AppendNumber(std::u16string& text, int number, int digits) {
  std::u16string part;
  for (int i = 0; i < digits; ++i) {
    part.insert(part.begin(), static_cast<char16_t>(u'0' + number % 10));
    number /= 10;
  }
  text += part;
}

std::optional<int> NumberAt(std::u16string_view text, std::size_t at, std::size_t digits) {
  int number = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    number = number * 10 + (text[i] - u'0');
  }
  return number;
}

std::u16string_view ScopeText(bool system, bool user) {
  if (system && user) return u"system+user";
  return system ? u"system" : u"user";
}

}  // namespace

std::u16string HistoryFileName(const UtcTime& time, bool system, bool user, int sequence) {
  std::u16string name(kPrefix);
  AppendNumber(name, time.year, 4);
  name += u'-';
  AppendNumber(name, time.month, 2);
  name += u'-';
  AppendNumber(name, time.day, 2);
  name += u'_';
  AppendNumber(name, time.hour, 2);
  name += u'-';
  AppendNumber(name, time.minute, 2);
  name += u'-';
  AppendNumber(name, time.second, 2);
  name += u'-';
  AppendNumber(name, time.millisecond, 3);
  name += u"Z_";
  name += ScopeText(system, user);
  if (sequence > 0) name += u'_' + DecimalText(sequence);
  name += kExtension;
  return name;
}

std::optional<HistoryEntry> ParseHistoryFileName(std::u16string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) return std::nullopt;
  std::u16string_view rest = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
  if (rest.size() < kTimeLength + 1 || rest.substr(kTimeLength - 1, 2) != u"Z_") return std::nullopt;
  HistoryEntry entry;
  entry.fileName = std::u16string(name);
  // Field offsets in "2026-12-13_06-06-46-123".
  const struct {
    int UtcTime::*field;
    std::size_t at;
    std::size_t digits;
    char16_t after;
  } fields[] = {{&UtcTime::year, 0, 4, u'-'},   {&UtcTime::month, 5, 2, u'-'},  {&UtcTime::day, 8, 2, u'_'},
                {&UtcTime::hour, 11, 2, u'-'},  {&UtcTime::minute, 14, 2, u'-'}, {&UtcTime::second, 17, 2, u'-'},
                {&UtcTime::millisecond, 20, 3, u'Z'}};
  for (const auto& field : fields) {
    const std::optional<int> number = NumberAt(rest, field.at, field.digits);
    if (!number || rest[field.at + field.digits] != field.after) return std::nullopt;
    entry.time.*field.field = *number;
  }
  std::u16string_view scope = rest.substr(kTimeLength + 1);
  if (const std::size_t mark = scope.rfind(u'_'); mark != std::u16string_view::npos) {
    const std::u16string_view digits = scope.substr(mark + 1);
    // Numbers as HistoryFileName writes them: 2 and up, no leading zero.
    if (digits.empty() || digits.size() > 6 || digits.front() == u'0') return std::nullopt;
    const std::optional<int> sequence = NumberAt(digits, 0, digits.size());
    if (!sequence || *sequence < 2) return std::nullopt;
    entry.sequence = *sequence;
    scope = scope.substr(0, mark);
  }
  entry.system = scope == u"system" || scope == u"system+user";
  entry.user = scope == u"user" || scope == u"system+user";
  if (!entry.system && !entry.user) return std::nullopt;
  return entry;
}

std::vector<HistoryEntry> ListHistory(IHistoryFolder& folder) {
  std::vector<HistoryEntry> entries;
  for (const std::u16string& name : folder.FileNames()) {
    if (std::optional<HistoryEntry> entry = ParseHistoryFileName(name)) entries.push_back(std::move(*entry));
  }
  std::sort(entries.begin(), entries.end(), [](const HistoryEntry& a, const HistoryEntry& b) {
    if (a.time != b.time) return a.time > b.time;
    return a.sequence != b.sequence ? a.sequence > b.sequence : a.fileName > b.fileName;
  });
  return entries;
}

std::u16string RecordHistory(IHistoryFolder& folder, std::span<const RegScriptSection> sections,
                             const AnsiEncoder& toAnsi, const UtcTime& now, bool system, bool user,
                             std::vector<std::u16string>* leftOut) {
  const std::vector<HistoryEntry> before = ListHistory(folder);
  // Two saves stamped alike, or a clock set back, still get a file each:
  // the next free number, checked by the creation itself, as another
  // instance may be saving at the same moment.
  int sequence = 0;  // none, then 2, 3, ...
  for (const HistoryEntry& entry : before) {
    if (entry.time == now) sequence = std::max(sequence, std::max(entry.sequence, 1) + 1);
  }
  const std::vector<std::uint8_t> bytes = WriteRegScript(sections, toAnsi, leftOut);
  std::u16string name;
  for (int attempt = 0;; ++attempt) {
    if (attempt == kCreateAttempts) throw std::runtime_error("Can not find a free name for the history file");
    name = HistoryFileName(now, system, user, sequence);
    if (folder.Create(name, bytes)) break;
    sequence = std::max(sequence, 1) + 1;
  }
  // The new file is the newest: of the older ones, kHistoryLength - 1 stay.
  for (std::size_t i = kHistoryLength - 1; i < before.size(); ++i) {
    try {
      folder.Remove(before[i].fileName);
    } catch (const std::exception&) {
      // Kept for now; the next save tries again.
    }
  }
  return name;
}

}  // namespace zelkora
