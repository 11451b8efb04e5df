#include "model/ValueList.h"

#include <unordered_set>

#include "base/TextServices.h"
#include "model/EnvironmentMerge.h"

namespace zelkora {
namespace {

constexpr char16_t kSeparator = u';';
constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';

}  // namespace

// "C:\" keeps its backslash: "C:" alone is the drive's current folder, not
// its root.
std::u16string PathKey(std::u16string_view element) {
  const bool driveRoot = element.size() == 3 && element[1] == u':';
  if (!driveRoot && element.ends_with(kBackslash)) element.remove_suffix(1);
  return FoldName(element);
}

void SplitValue(std::u16string_view value, std::vector<std::u16string>& list) {
  list.clear();
  // Quote and separator are never part of a surrogate pair nor a combining
  // mark, so looking at code units finds the same boundaries as stepping
  // over whole characters.
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t pos = 0; pos < value.size(); ++pos) {
    if (value[pos] == kQuote) {
      quoted = !quoted;
    } else if (value[pos] == kSeparator && !quoted) {
      list.emplace_back(value.substr(start, pos - start));
      start = pos + 1;
    }
  }
  list.emplace_back(value.substr(start));
}

std::u16string JoinValue(const std::vector<std::u16string>& elements) {
  std::u16string value;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) value += kSeparator;
    value += elements[i];
  }
  return value;
}

std::u16string CleanupValue(std::u16string_view name, std::u16string_view value) {
  std::vector<std::u16string> elements;
  SplitValue(value, elements);
  const bool dropEmpty = EmptyElementsMeanNothing(name);
  std::unordered_set<std::u16string> seen;
  std::vector<std::u16string> kept;
  for (const std::u16string& element : elements) {
    if (element.empty() ? dropEmpty : !seen.insert(PathKey(element)).second) continue;
    kept.push_back(element);
  }
  return JoinValue(kept);
}

}  // namespace zelkora
