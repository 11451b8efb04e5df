#include "editor/OpenFolder.h"

namespace zelkora {

std::u16string ExplorerParameters(std::u16string_view path, PathKind kind) {
  switch (kind) {
    case PathKind::Folder:
      return std::u16string(path);
    case PathKind::File:
      return u"/select, \"" + std::u16string(path) + u"\"";
    case PathKind::Missing:
      break;
  }
  const std::size_t cut = path.find_last_of(u"\\:");
  if (cut == std::u16string_view::npos) return std::u16string(path);
  // A drive keeps its colon; a folder loses its trailing backslash.
  return std::u16string(path.substr(0, cut + (path[cut] == u':' ? 1 : 0)));
}

}  // namespace zelkora
