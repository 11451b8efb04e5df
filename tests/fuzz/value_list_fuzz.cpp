// Splits arbitrary UTF-16 and checks what the rest of the program relies
// on: a split is never empty, joining gives the value back (with one ";"
// added behind a closing quote that had text right behind it), and
// clean-up keeps no empty or repeated element.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/TextServices.h"
#include "model/ValueList.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsClosedQuote(const std::u16string& element) {
  return !element.empty() && element.front() == u'"' && element.find(u'"', 1) != std::u16string::npos;
}

void CheckSplitJoin(std::u16string_view value) {
  std::vector<std::u16string> elements;
  zelkora::SplitValue(value, elements);
  Require(!elements.empty());

  // Walk the value along the elements, building what the join must give.
  std::u16string expected;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const std::u16string& element = elements[i];
    Require(value.substr(pos, element.size()) == element);
    pos += element.size();
    expected += element;
    if (i + 1 == elements.size()) break;
    expected += u';';
    if (pos < value.size() && value[pos] == u';') {
      ++pos;
    } else {
      Require(IsClosedQuote(element));
    }
  }
  Require(pos == value.size());
  Require(zelkora::JoinValue(elements) == expected);
}

void CheckCleanup(std::u16string_view value) {
  const std::u16string cleaned = zelkora::CleanupValue(value);
  std::vector<std::u16string> elements;
  if (cleaned.empty()) {
    zelkora::SplitValue(value, elements);
    for (const auto& element : elements) Require(element.empty());
    return;
  }
  zelkora::SplitValue(cleaned, elements);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Require(!elements[i].empty());
    for (std::size_t j = 0; j < i; ++j) Require(!zelkora::SameTextNoCase(elements[i], elements[j]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string value(size / 2, u'\0');
  for (std::size_t i = 0; i < value.size(); ++i)
    value[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  CheckSplitJoin(value);
  CheckCleanup(value);
  return 0;
}
