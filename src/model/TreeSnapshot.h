#pragma once
// The recorded content of one tree for undo and redo: one immutable chunk
// of bytes per variable (the variable's node, its elements, their records
// and states). Chunks are shared: a snapshot taken with an earlier one at
// hand reuses each of its chunks whose bytes are unchanged, so a step that
// edits one variable stores about one variable's worth of new bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "system/Registry.h"

namespace zelkora {

struct TreeSnapshot {
  using Chunk = std::shared_ptr<const std::vector<std::uint8_t>>;

  std::vector<Chunk> variables;
  // The tree's KeyValues, shared with the previous snapshot while unchanged.
  std::shared_ptr<const std::vector<RegValue>> keyValues;
};

}  // namespace zelkora
