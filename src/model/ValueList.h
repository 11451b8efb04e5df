#pragma once
// A variable's value as a list of elements: split on ";" outside double
// quotes. Splitting and joining give the value back exactly.
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

// Clears `list` and appends the elements of `value`, empty ones included.
// Each quote opens or closes a quoted run wherever it stands in an element;
// only a ";" outside such a run ends the element, and an unclosed quote runs
// to the end. Never yields zero elements: the empty value is one empty
// element. Quotes stay in their elements and nothing is trimmed.
void SplitValue(std::u16string_view value, std::vector<std::u16string>& list);

// The elements with ";" between neighbours: the value they were split from.
std::u16string JoinValue(const std::vector<std::u16string>& elements);

// The key under which two elements name the same path: compared as the file
// system compares names (ordinal, each code unit upper-cased), after dropping
// one trailing "\" unless it follows a drive ("C:\").
std::u16string PathKey(std::u16string_view element);

// The value of variable `name` without elements that name the same path as
// one kept before: compared as the file system compares names (ordinal, each
// code unit upper-cased), after dropping one trailing "\". Empty elements go
// only where they mean nothing (PATH). The first of equal elements keeps its
// spelling. Nothing left to keep gives the empty string.
std::u16string CleanupValue(std::u16string_view name, std::u16string_view value);

}  // namespace zelkora
