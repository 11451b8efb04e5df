// Splits arbitrary UTF-16 and checks what the rest of the program relies
// on: a split is never empty, joining gives the value back exactly, only a
// ";" outside quotes ends an element, and clean-up keeps each path once, as
// it was written, dropping nothing else. Taken as entered text or as a
// chosen path, it becomes elements that a save and reload give back as they
// are, wherever they stand among others.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/TextServices.h"
#include "model/EnteredText.h"
#include "model/ValueList.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// True when the element holds no ";" outside quotes and, unless it is the
// last, leaves no quote open.
bool IsWholeElement(std::u16string_view element, bool last) {
  bool quoted = false;
  for (const char16_t c : element) {
    if (c == u'"') quoted = !quoted;
    if (c == u';' && !quoted) return false;
  }
  return last || !quoted;
}

void CheckSplitJoin(std::u16string_view value) {
  std::vector<std::u16string> elements;
  zelkora::SplitValue(value, elements);
  Require(!elements.empty());
  Require(zelkora::JoinValue(elements) == value);
  for (std::size_t i = 0; i < elements.size(); ++i) Require(IsWholeElement(elements[i], i + 1 == elements.size()));
}

// The same path for clean-up: folded by the registry's and file system's
// rule, one trailing backslash aside except a drive's root.
std::u16string PathKey(std::u16string_view element) {
  if (element.ends_with(u'\\') && !(element.size() == 3 && element[1] == u':')) element.remove_suffix(1);
  return zelkora::FoldName(element);
}

void CheckCleanup(std::u16string_view value) {
  std::vector<std::u16string> elements;
  zelkora::SplitValue(value, elements);
  std::vector<std::u16string> kept;
  const std::u16string cleaned = zelkora::CleanupValue(u"Path", value);
  if (!cleaned.empty()) zelkora::SplitValue(cleaned, kept);

  // The kept elements are the first of each path, in order, unchanged.
  std::unordered_set<std::u16string> seen;
  std::size_t next = 0;
  for (const std::u16string& element : elements) {
    if (element.empty() || !seen.insert(PathKey(element)).second) continue;
    Require(next < kept.size() && kept[next] == element);
    ++next;
  }
  Require(next == kept.size());
}

// Entered elements between two neighbours come back from the joined value
// as they were, neighbours included.
void CheckEntered(std::u16string_view text) {
  if (const auto entered = zelkora::ElementsOfEnteredText(text, true)) {
    std::vector<std::u16string> elements{u"C:\\before"};
    elements.insert(elements.end(), entered->begin(), entered->end());
    elements.push_back(u"C:\\after");
    std::vector<std::u16string> reloaded;
    zelkora::SplitValue(zelkora::JoinValue(elements), reloaded);
    Require(reloaded == elements);
  } else {
    Require(!zelkora::EnteredTextRefusal(text, true).empty());
  }
  // A path holds neither quotes nor control characters: as an element it
  // is one, whatever ";" it holds.
  if (text.find(u'"') != std::u16string_view::npos || zelkora::HasControlCharacter(text)) return;
  const auto path = zelkora::ElementsOfEnteredText(zelkora::PathAsElement(text), true);
  Require(path && path->size() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string value(size / 2, u'\0');
  for (std::size_t i = 0; i < value.size(); ++i)
    value[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  CheckSplitJoin(value);
  CheckCleanup(value);
  CheckEntered(value);
  return 0;
}
