/*
 * Rules of the completion popup that work only on text and caret positions, plus the listing of
 * candidates through IFileSystem and IVariablesGetter. After each key the trigger picks an anchor
 * and a mode. The prefix is then cut from that anchor up to the caret. The candidate functions
 * turn that prefix into the entries offered.
 */
#include "aids/Completion.h"

#include <algorithm>

#include "aids/VariablesGetter.h"
#include "i18n/Translate.h"
#include "base/FileSystem.h"
#include "base/TextServices.h"

namespace zelkora {

std::optional<CompletionAnchor> CompletionTrigger(bool expandable, std::u16string_view text, int caret,
                                                  bool explicitRequest) {
  if (!expandable) return CompletionAnchor{1, TContentAssistType::Path};
  const std::size_t before = static_cast<std::size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
  int count = 0;
  int last = 0;
  // Counts the percent signs before the caret, and an odd count means a reference is still open.
  // For "a%PA" with the caret at 4 there is one, at index 1, so the anchor is 2 and the mode is
  // Variable.
  for (std::size_t i = 0; i < before; ++i) {
    if (text[i] != u'%') continue;
    ++count;
    last = static_cast<int>(i) + 1;
  }
  if (count == 0) return CompletionAnchor{1, TContentAssistType::Path};
  if (count % 2 == 1) return CompletionAnchor{last, TContentAssistType::Variable};
  // A closed reference before the caret: only on request, then a new one
  // starts right at the caret.
  if (explicitRequest) return CompletionAnchor{static_cast<int>(before) + 1, TContentAssistType::Variable};
  return std::nullopt;
}

std::optional<std::u16string> CompletionPrefix(std::u16string_view text, int anchor, int caret) {
  // The anchor is 1-based, so anchor 2 starts at index 1. For "a%PA", caret 4 gives "%PA", caret 1
  // gives an empty prefix and caret 0 gives nothing.
  if (caret + 1 < anchor) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int first = std::clamp(anchor - 1, 0, size);
  const int end = std::clamp(caret, first, size);
  return std::u16string(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
}

std::vector<PathCandidate> PathCandidates(IFileSystem& fileSystem, std::u16string_view prefix) {
  std::vector<PathCandidate> candidates;
  // The system cannot take a name with a NUL inside; it names nothing.
  if (prefix.find(u'\0') != std::u16string_view::npos) return candidates;
  std::u16string mask(prefix);
  std::replace(mask.begin(), mask.end(), u'/', u'\\');
  mask.push_back(u'*');
  // The folder part ends at the last backslash or colon. "C:" becomes the mask "C:\*" with the
  // folder "C:\". "dir/su" becomes "dir\su*" with the folder "dir\", whose entries come back as
  // "dir\sub".
  const std::size_t cut = mask.find_last_of(u"\\:");
  std::u16string folder;
  if (cut != std::u16string::npos) {
    folder = mask.substr(0, cut + 1);
    // A bare drive: its root, not the drive's current folder.
    if (folder.back() != u'\\') {
      folder.push_back(u'\\');
      mask.insert(cut + 1, 1, u'\\');
    }
  }
  const ErrorModeGuard guard(fileSystem);
  for (DirectoryEntry& entry : fileSystem.FindEntries(mask)) {
    if (entry.system || entry.name == u"." || entry.name == u"..") continue;
    candidates.push_back({folder + entry.name, entry.directory});
  }
  return candidates;
}

std::vector<std::u16string> VariableCandidates(IVariablesGetter& getter, std::u16string_view prefix) {
  std::vector<std::u16string> candidates = getter.GetVariablesStartedWith(prefix);
  if (auto resolved = getter.GetResolvedVariablesStartedWith(prefix)) {
    for (std::u16string& name : *resolved) {
      // The check runs against the list as it grows, so a name repeated among the resolved ones is
      // also offered only once.
      const bool offered = std::any_of(candidates.begin(), candidates.end(),
                                       [&](const std::u16string& known) { return SameTextNoCase(known, name); });
      if (!offered) candidates.push_back(std::move(name));
    }
  }
  return candidates;
}

std::vector<std::u16string> HintCandidates() {
  return {u"F7 " + _(u"Insert directory path..."), u"F8 " + _(u"Insert file path...")};
}

}  // namespace zelkora
