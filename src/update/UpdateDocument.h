#pragma once
// The update server's answer: a small XML document whose document element
// holds the children `version`, `history` and `size`. Only their texts are
// read; the document element's name, attributes and other children are not.
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

struct UpdateDocument {
  // nullopt: the document element has no child of that name.
  std::optional<std::u16string> version;
  std::optional<std::u16string> history;
  std::optional<std::u16string> size;
};

// Reads a UTF-8 document (a byte-order mark is allowed). The text of an
// element is all the character data inside it, references decoded; the
// first child of a name counts. A document that is not well-formed, has a
// document type declaration (no entities of the server's own are expanded)
// or nests deeper than a few hundred elements gives nullopt.
std::optional<UpdateDocument> ParseUpdateDocument(std::string_view bytes);

}  // namespace zelkora
