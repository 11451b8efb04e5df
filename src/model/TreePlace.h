#pragma once
// Where the user is in a tree: which variables are expanded and which node
// has the focus, taken before the tree is loaded again and put back on what
// is still there afterwards, so that a refresh does not lose the place.
//
// Variables are matched by name (the registry's rule) and whether they are
// read-only, since a read-only variable may have a registry twin of its
// name; an element by its text, the occurrence nearest its old position,
// else by its position alone.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zelkora {

class TETree;

struct TreePlace {
  struct Variable {
    std::u16string name;
    bool readOnly = false;
  };
  struct Focus {
    Variable variable;
    // Set when an element had the focus: its position and text.
    std::optional<std::size_t> element;
    std::u16string text;
  };
  std::vector<Variable> expanded;
  std::optional<Focus> focus;
};

TreePlace CapturePlace(const TETree& tree);

// Expands the variables of `place` that the tree has and focuses its node;
// when that node is gone or hidden, the nearest that is there (an element's
// variable), else the first visible variable. Other variables keep their
// state. Meant for the update batch of the load: its rebuild shows the
// expanded state, which SetExpanded alone does not tell the view.
void RestorePlace(TETree& tree, const TreePlace& place);

}  // namespace zelkora
