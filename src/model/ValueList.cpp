#include "model/ValueList.h"

#include <set>

#include "model/TextServices.h"

namespace zelkora {
namespace {

constexpr char16_t kSeparator = u';';
constexpr char16_t kQuote = u'"';

// The index just behind the element that starts at `pos`.
std::size_t ElementEnd(std::u16string_view value, std::size_t pos) {
  if (value[pos] == kQuote) {
    std::size_t next = NextCharPos(value, pos);
    while (next < value.size() && value[next] != kQuote) next = NextCharPos(value, next);
    // The closing quote belongs to the element, with any marks that combine
    // with it; an unclosed quote runs to the end.
    return NextCharPos(value, next);
  }
  while (pos < value.size() && value[pos] != kSeparator) pos = NextCharPos(value, pos);
  return pos;
}

}  // namespace

void SplitValue(std::u16string_view value, std::vector<std::u16string>& list) {
  list.clear();
  if (value.empty()) {
    list.emplace_back();
    return;
  }
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t end = ElementEnd(value, pos);
    list.emplace_back(value.substr(pos, end - pos));
    pos = end;
    if (pos < value.size() && value[pos] == kSeparator) {
      if (pos + 1 == value.size()) list.emplace_back();
      // Only the separator itself is stepped over: a combining mark behind
      // it starts the next element instead of being lost with the ";".
      ++pos;
    }
  }
}

std::u16string JoinValue(const std::vector<std::u16string>& elements) {
  std::u16string value;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) value += kSeparator;
    value += elements[i];
  }
  return value;
}

std::u16string CleanupValue(std::u16string_view value) {
  std::vector<std::u16string> elements;
  SplitValue(value, elements);
  // Ordered by the locale's comparison, so a long value is not compared
  // element against element.
  const auto byLocale = [](std::u16string_view a, std::u16string_view b) { return CompareTextNoCase(a, b) < 0; };
  std::set<std::u16string_view, decltype(byLocale)> seen(byLocale);
  std::vector<std::u16string> kept;
  for (const std::u16string& element : elements) {
    if (element.empty() || !seen.insert(element).second) continue;
    kept.push_back(element);
  }
  return JoinValue(kept);
}

}  // namespace zelkora
