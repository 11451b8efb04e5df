/*
 * Climbs from a folder to the nearest one that can be watched: ParentOf takes one step up a path,
 * and WatchNearest asks the watch about each step until it answers Watched.
 */
#include "model/FolderWatch.h"

#include <exception>
#include <utility>

namespace zelkora {

std::optional<std::u16string> ParentOf(std::u16string_view path) {
  while (path.size() > 3 && path.back() == u'\\') path.remove_suffix(1);
  const std::size_t slash = path.rfind(u'\\');
  if (slash == std::u16string_view::npos || slash + 1 >= path.size()) return std::nullopt;
  if (slash == 2 && path[1] == u':') return std::u16string(path.substr(0, 3));
  // A backslash at position 0 or 1, as in "\a", ends the climb.
  if (slash < 2) return std::nullopt;
  return std::u16string(path.substr(0, slash));
}

std::u16string WatchNearest(IFolderWatch& watch, std::u16string_view folder) {
  try {
    std::optional<std::u16string> candidate(folder);
    for (; candidate; candidate = ParentOf(*candidate)) {
      switch (watch.Watch(*candidate)) {
        case IFolderWatch::Outcome::Watched: return std::move(*candidate);
        // Refused stops the climb, because a parent would be refused too.
        case IFolderWatch::Outcome::Refused: return {};
        case IFolderWatch::Outcome::Missing: break;
      }
    }
  } catch (const std::exception&) {
    // Unwatched: the caller looks again from time to time instead.
  }
  return {};
}

}  // namespace zelkora
