#pragma once
// Where the completion popup gets its variable references: the tree being
// edited and the tree it resolves its references against.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class IVariablesGetter {
 public:
  virtual ~IVariablesGetter() = default;

  // "%NAME%" of the edited tree's variables that start with `s`.
  virtual std::vector<std::u16string> GetVariablesStartedWith(std::u16string_view s) = 0;
  // The same of the resolving tree; none when the tree has no such tree.
  virtual std::optional<std::vector<std::u16string>> GetResolvedVariablesStartedWith(std::u16string_view s) = 0;
};

}  // namespace zelkora
