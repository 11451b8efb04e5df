#pragma once
// A variable's value as a list of elements: split on ";", where a quote at
// the start of an element protects the separators up to the next quote.
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

// Clears `list` and appends the elements of `value`, empty ones included.
// Never yields zero elements: the empty value is one empty element. Quotes
// stay in their elements and nothing is trimmed.
void SplitValue(std::u16string_view value, std::vector<std::u16string>& list);

// The elements with ";" between neighbours. Gives back the value they were
// split from, except that a ";" appears behind a closing quote that had
// text right behind it ("a"b splits into "a" and b and joins as "a";b).
std::u16string JoinValue(const std::vector<std::u16string>& elements);

// The value without empty elements and without elements equal, by the
// user's locale and ignoring case, to one kept before; the first keeps
// its case. Nothing left to keep gives the empty string.
std::u16string CleanupValue(std::u16string_view value);

}  // namespace zelkora
