#pragma once
// How the elements of a split value differ between two states: which were
// added, which removed and which moved, so that a change of a long PATH
// reads as the few elements it touches.
//
// Elements are matched by their exact text, equal texts in their order (the
// second "C:\a" before with the second after). Of the matched elements, the
// longest run that keeps its order stays; the others moved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelkora {

struct ElementChange {
  enum class Kind : std::uint8_t { Added, Removed, Moved };
  Kind kind{};
  std::u16string text;
  // Positions from 1: `from` before (Removed, Moved), `to` after (Added,
  // Moved); 0 where the element has none.
  std::size_t from = 0;
  std::size_t to = 0;

  bool operator==(const ElementChange&) const = default;
};

// The added elements by their new position, then the removed ones by their
// old position, then the moved ones by their new position. Empty when the
// two lists are equal.
std::vector<ElementChange> ElementDifference(const std::vector<std::u16string>& before,
                                             const std::vector<std::u16string>& after);

}  // namespace zelkora
