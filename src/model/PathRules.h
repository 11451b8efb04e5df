#pragma once
// How the environment model looks at an element as a file-system path: the
// form of a local path, and the long name of each component of a path.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

// A to Z and a to z only; every code unit above 255 is no letter.
bool IsAsciiLetter(char16_t c);

// True when the text, without the blanks and control characters around it,
// is a local absolute path: "C:\...", "\..." from the current drive's root,
// or a bare "C:". UNC, relative, drive-relative, forward-slash and quoted
// forms are not.
bool LooksLikePath(std::u16string_view s);

// Answers the name of the first entry a directory search for `pattern`
// finds (wildcards are not escaped), or nullopt when it finds none.
using FindFirstNameFn = std::function<std::optional<std::u16string>(std::u16string_view pattern)>;

// The path with every component replaced by the name the search finds for
// it, from the left, as far as components are found; the rest stays as it
// was written. The drive ("C:") or UNC share prefix is kept as written, and
// so are "." and ".." components and a trailing backslash.
std::u16string ResolveLongPath(std::u16string_view path, const FindFirstNameFn& findFirstName);

}  // namespace zelkora
