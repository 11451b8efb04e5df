#pragma once
// The rules of the completion popup that need no window: when it opens and
// in which mode, which span of the text it completes, and what it offers.
//
// Positions follow the edit control: `caret` is the number of characters
// before the caret; an anchor is the 1-based position of the first
// character of the completed span (0 for the hints of an empty text).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class IFileSystem;
class IVariablesGetter;

enum class TContentAssistType : std::uint8_t { Path = 0, Variable = 1, Hints = 2 };

struct CompletionAnchor {
  int position = 0;
  TContentAssistType mode = TContentAssistType::Path;
  bool operator==(const CompletionAnchor&) const = default;
};

// The trigger rule after a key: where the popup anchors and in which mode,
// or nothing when it must close. `expandable` is the type of the edited
// value's variable; `explicitRequest` is Ctrl+Space.
std::optional<CompletionAnchor> CompletionTrigger(bool expandable, std::u16string_view text, int caret,
                                                  bool explicitRequest);

// The text from the anchor up to the caret; nothing when the caret stands
// left of the anchor (the popup closes then).
std::optional<std::u16string> CompletionPrefix(std::u16string_view text, int anchor, int caret);

// One offered file or folder.
struct PathCandidate {
  std::u16string path;
  bool directory = false;
};

// Files and folders whose path starts with `prefix` ("/" taken as "\",
// wildcards kept): hidden ones included, system ones, "." and ".." never.
// With a folder in the prefix the entries carry it; without, they are bare
// names of the current folder.
std::vector<PathCandidate> PathCandidates(IFileSystem& fileSystem, std::u16string_view prefix);

// The edited tree's references, then those of the resolving tree that are
// not offered yet (compared ignoring case).
std::vector<std::u16string> VariableCandidates(IVariablesGetter& getter, std::u16string_view prefix);

// The two entries of an empty value: the keys that insert a path.
std::vector<std::u16string> HintCandidates();

}  // namespace zelkora
