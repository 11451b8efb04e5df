#pragma once
// Which names a variable may be stored under. Windows builds each process's
// environment from "name=value" strings: a name holding "=" or a NUL ends up
// split in the wrong place, and a system variable named so can keep Windows
// from starting. Every place where a name enters asks here first.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

// The registry takes value names of at most this many code units.
inline constexpr std::size_t kMaxVariableNameLength = 16383;

// Why `name` cannot be stored, translated; nullopt for a good name.
std::optional<std::u16string> VariableNameProblem(std::u16string_view name);

}  // namespace zelkora
