#pragma once
// Which program a command name starts, and why: every file a new process
// would find for the name along the PATH it gets, in the order it searches.
//
// That PATH is the system PATH expanded in the system scope, then the user
// PATH expanded in the user scope, joined as the system joins them for a
// process it starts. Each directory is tried with the name as typed (when
// it carries an extension: a file without one is never started) and then
// with each extension of the effective PATHEXT. The first file found runs;
// every later one is shadowed by it.
//
// The trees are read as they stand, edits included, so the answer shows what
// would run once they are saved. Probes never throw: a probe that fails
// counts as nothing found.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class IFolderWatch;
class TETree;
class ImmediateProbes;

enum class PathScope : std::uint8_t { System, User };

// One element of a PATH variable as the search meets it.
struct PathElement {
  PathScope scope = PathScope::System;
  std::u16string variable;  // PATH as its tree spells it
  std::size_t index = 0;    // the element's position in its variable
  std::u16string text;      // as written
  // nullopt when its references cannot be expanded (a loop, or too long).
  std::optional<std::u16string> expanded;
};

// The elements of PATH, the system's first, then the user's.
std::vector<PathElement> EffectivePath(const TETree& system, const TETree& user);
// The extensions of PATHEXT that a program started now gets: the user's
// value replaces the system's, and without either the system's default
// applies. Empty pieces are dropped.
std::vector<std::u16string> EffectivePathExtensions(const TETree& system, const TETree& user);

enum class WhichKind : std::uint8_t {
  Runs,              // the first file found
  Shadowed,          // found after it: never started by this name
  MissingDirectory,  // skipped: no such directory
  ExpandsToNothing,  // skipped: the element names no directory at all
  NotExpanded,       // skipped: its references cannot be expanded
  SearchedBefore,    // skipped: the same directory came earlier
};

struct WhichRow {
  WhichKind kind = WhichKind::Runs;
  PathScope scope = PathScope::System;
  std::u16string variable;
  std::size_t index = 0;  // of the element in its variable
  std::u16string elementText;
  // The file found, or the directory a skipped row is about.
  std::u16string path;
  bool operator==(const WhichRow&) const = default;
};

// What a row's first column and its scope column say, translated.
std::u16string WhichKindText(WhichKind kind);
std::u16string PathScopeText(PathScope scope);

// A name the search can take: not empty, no folder, drive, quote or
// wildcard in it.
bool IsProgramName(std::u16string_view name);

// The rows in search order: files found and the elements skipped on the
// way. A name IsProgramName refuses gives none. Every probe goes through
// `probes`: kept from one search to the next, they let a search after an
// edit of the trees probe only the directories it has not met yet. Once `stop` is requested the search
// ends at the next element, its rows incomplete.
std::vector<WhichRow> FindProgram(std::u16string_view name, const std::vector<PathElement>& path,
                                  const std::vector<std::u16string>& extensions, ImmediateProbes& probes,
                                  const std::stop_token& stop = {});

// Watches the directories a search for `path` looks in, each or the
// nearest folder above it that exists, so that a file made or removed in
// one of them is reported. True when every one of them is watched; false
// when some cannot be (a network drive, too many folders), and only a
// search again from time to time would see a change there. Stops early on
// `stop`, answering false.
bool WatchSearchedDirectories(IFolderWatch& watch, const std::vector<PathElement>& path,
                              const std::stop_token& stop = {});

}  // namespace zelkora
