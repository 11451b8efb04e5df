#include "model/WhichProgram.h"

#include <unordered_set>

#include "model/ETree.h"
#include "model/EnvironmentMerge.h"
#include "model/FolderWatch.h"
#include "model/ImmediateProbes.h"
#include "base/TextServices.h"
#include "model/ValueList.h"
#include "i18n/Translate.h"

namespace zelkora {
namespace {

constexpr std::u16string_view kPathName = u"PATH";
constexpr std::u16string_view kPathExtName = u"PATHEXT";
// What the system uses when neither scope sets PATHEXT.
constexpr std::u16string_view kDefaultPathExt = u".COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC";

void AppendElements(const TETree& tree, PathScope scope, std::vector<PathElement>& path) {
  const TreeNode* variable = tree.FindVariable(kPathName);
  if (variable == nullptr) return;
  std::vector<std::optional<std::u16string>> expanded = tree.GetElementsEx(*variable);
  const auto& elements = variable->Children();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    path.push_back({scope, tree.GetVariableName(*variable), i, tree.GetElement(*elements[i]), std::move(expanded[i])});
  }
}

// The value of `name` in `tree`, expanded; nullopt when unset or broken.
std::optional<std::u16string> ExpandedValue(const TETree& tree, std::u16string_view name) {
  const TreeNode* variable = tree.FindVariable(name);
  if (variable == nullptr) return std::nullopt;
  std::u16string value;
  for (const std::optional<std::u16string>& element : tree.GetElementsEx(*variable)) {
    if (!element) return std::nullopt;
    if (!value.empty()) value += u';';
    value += *element;
  }
  return value;
}

bool HasExtension(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot != std::u16string_view::npos && dot + 1 < name.size();
}

// Quotes only group a directory's text: the system drops them.
std::u16string Unquoted(std::u16string_view piece) {
  std::u16string text;
  text.reserve(piece.size());
  for (const char16_t c : piece) {
    if (c != u'"') text += c;
  }
  return text;
}

bool IsBlank(std::u16string_view text) { return text.find_first_not_of(u" \t") == std::u16string_view::npos; }

// The directories an expanded element names: its pieces unquoted, blank
// ones left out, as the system searches them.
std::vector<std::u16string> DirectoriesOf(std::u16string_view expanded) {
  std::vector<std::u16string> pieces;
  SplitValue(expanded, pieces);
  std::vector<std::u16string> directories;
  for (const std::u16string& piece : pieces) {
    std::u16string directory = Unquoted(piece);
    if (!IsBlank(directory)) directories.push_back(std::move(directory));
  }
  return directories;
}

std::u16string InDirectory(std::u16string_view directory, std::u16string_view name) {
  std::u16string path(directory);
  if (!path.ends_with(u'\\') && !path.ends_with(u'/')) path += u'\\';
  path += name;
  return path;
}

class Search {
 public:
  Search(std::u16string_view name, const std::vector<std::u16string>& extensions, ImmediateProbes& probes)
      : probes_(probes) {
    if (HasExtension(name)) candidates_.emplace_back(name);
    for (const std::u16string& extension : extensions) candidates_.push_back(std::u16string(name) + extension);
    mask_ = std::u16string(name) + u"*";
  }

  void Element(const PathElement& element) {
    if (!element.expanded) {
      Skip(element, WhichKind::NotExpanded, element.text);
      return;
    }
    const std::vector<std::u16string> directories = DirectoriesOf(*element.expanded);
    for (const std::u16string& directory : directories) Directory(element, directory);
    if (directories.empty()) Skip(element, WhichKind::ExpandsToNothing, *element.expanded);
  }

  std::vector<WhichRow> TakeRows() { return std::move(rows_); }

 private:
  void Directory(const PathElement& element, const std::u16string& directory) {
    if (!searched_.insert(PathKey(directory)).second) {
      Skip(element, WhichKind::SearchedBefore, directory);
      return;
    }
    if (!probes_.DirectoryExists(directory)) {
      Skip(element, WhichKind::MissingDirectory, directory);
      return;
    }
    const std::vector<DirectoryEntry>& entries = probes_.FindEntries(InDirectory(directory, mask_));
    std::unordered_set<std::u16string> found;
    for (const std::u16string& candidate : candidates_) {
      for (const DirectoryEntry& entry : entries) {
        if (entry.directory || !SameName(entry.name, candidate)) continue;
        if (found.insert(FoldName(entry.name)).second) Found(element, InDirectory(directory, entry.name));
        break;
      }
    }
  }

  void Found(const PathElement& element, std::u16string file) {
    const WhichKind kind = anyFound_ ? WhichKind::Shadowed : WhichKind::Runs;
    anyFound_ = true;
    rows_.push_back({kind, element.scope, element.variable, element.index, element.text, std::move(file)});
  }

  void Skip(const PathElement& element, WhichKind kind, std::u16string_view about) {
    rows_.push_back({kind, element.scope, element.variable, element.index, element.text, std::u16string(about)});
  }

  ImmediateProbes& probes_;
  std::vector<std::u16string> candidates_;
  std::u16string mask_;
  std::unordered_set<std::u16string> searched_;
  std::vector<WhichRow> rows_;
  bool anyFound_ = false;
};

}  // namespace

std::vector<PathElement> EffectivePath(const TETree& system, const TETree& user) {
  std::vector<PathElement> path;
  const bool userSetsIt = user.FindVariable(kPathName) != nullptr;
  if (!userSetsIt || UserValueExtendsSystem(kPathName)) AppendElements(system, PathScope::System, path);
  AppendElements(user, PathScope::User, path);
  return path;
}

std::vector<std::u16string> EffectivePathExtensions(const TETree& system, const TETree& user) {
  const std::optional<std::u16string> value =
      MergedValue(kPathExtName, ExpandedValue(system, kPathExtName), ExpandedValue(user, kPathExtName));
  std::vector<std::u16string> pieces;
  SplitValue(value ? *value : kDefaultPathExt, pieces);
  std::vector<std::u16string> extensions;
  for (std::u16string& piece : pieces) {
    if (!IsBlank(piece)) extensions.push_back(Unquoted(piece));
  }
  return extensions;
}

std::u16string WhichKindText(WhichKind kind) {
  switch (kind) {
    case WhichKind::Runs:
      return _(u"Runs");
    case WhichKind::Shadowed:
      return _(u"Shadowed");
    case WhichKind::MissingDirectory:
      return _(u"Skipped: directory not found");
    case WhichKind::ExpandsToNothing:
      return _(u"Skipped: expands to nothing");
    case WhichKind::NotExpanded:
      return _(u"Skipped: references cannot be expanded");
    case WhichKind::SearchedBefore:
      return _(u"Skipped: directory searched before");
  }
  return {};
}

std::u16string PathScopeText(PathScope scope) { return scope == PathScope::System ? _(u"System") : _(u"User"); }

bool IsProgramName(std::u16string_view name) {
  return !IsBlank(name) && name.find_first_of(u"\\/:\"*?<>|") == std::u16string_view::npos;
}

std::vector<WhichRow> FindProgram(std::u16string_view name, const std::vector<PathElement>& path,
                                  const std::vector<std::u16string>& extensions, ImmediateProbes& probes,
                                  const std::stop_token& stop) {
  if (!IsProgramName(name)) return {};
  Search search(name, extensions, probes);
  IPathProbes::PassScope scope(probes);
  for (const PathElement& element : path) {
    if (stop.stop_requested()) break;
    search.Element(element);
  }
  return search.TakeRows();
}

bool WatchSearchedDirectories(IFolderWatch& watch, const std::vector<PathElement>& path, const std::stop_token& stop) {
  bool covered = true;
  std::unordered_set<std::u16string> met;
  for (const PathElement& element : path) {
    if (stop.stop_requested()) return false;
    if (!element.expanded) continue;
    for (const std::u16string& directory : DirectoriesOf(*element.expanded)) {
      if (!met.insert(PathKey(directory)).second) continue;
      // A relative directory depends on the folder a program starts in.
      const bool absolute = (directory.size() >= 3 && directory[1] == u':' && directory[2] == u'\\') ||
                            directory.starts_with(u"\\\\");
      if (!absolute || WatchNearest(watch, directory).empty()) covered = false;
    }
  }
  return covered;
}

}  // namespace zelkora
