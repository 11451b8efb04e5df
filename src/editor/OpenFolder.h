#pragma once
// What the file manager is asked to show for "Open folder".
#include <string>
#include <string_view>

namespace zelkora {

enum class PathKind { Folder, File, Missing };

// The parameters for explorer.exe: a folder as it is, a file selected in
// its folder, and for anything else the folder part of the text, untested.
std::u16string ExplorerParameters(std::u16string_view path, PathKind kind);

}  // namespace zelkora
