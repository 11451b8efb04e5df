#pragma once
// Converting elements to the short or long form of their paths asks the
// file system about each, which may take as long as an unreachable share
// makes it. So the conversion is cut in three: the tree hands out the texts
// (TETree::BeginPathConversion), ConvertPaths asks the file system on any
// thread, and the tree takes the answers back as one step
// (TETree::FinishPathConversion) for the elements that still hold the
// text that was converted.
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace zelkora {

class IFileSystem;
class TreeNode;

enum class PathForm { Short, Long };

struct PathConversion {
  PathForm form = PathForm::Short;
  // Each element to convert, with its text when asked.
  std::vector<std::pair<const TreeNode*, std::u16string>> elements;
};

// Each text in `form`, in order; nullopt for one that could not be asked
// about (it stays as it is). Stops early, with nullopt for the rest, once
// `stop` is requested. `fileSystem` must outlive the call.
std::vector<std::optional<std::u16string>> ConvertPaths(IFileSystem& fileSystem,
                                                        const std::vector<std::u16string>& texts, PathForm form,
                                                        std::stop_token stop = {});

}  // namespace zelkora
