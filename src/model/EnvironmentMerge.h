#pragma once
// How Windows makes the value a program gets from the two scopes. A user
// variable replaces the system variable of the same name, except the search
// paths, where the user's value is appended to the system's. Everything
// that judges "what a program sees" (duplicate marks, clean-up, the Which
// page, --check) asks this rule rather than special-casing PATH.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

// The longest value Windows gives a program for one variable, in UTF-16
// code units.
inline constexpr std::size_t kMaxProgramValueLength = 32767;

enum class UserValueMerge { Replaces, Extends };

// Names compare as the registry compares them (ordinal, ignoring case).
UserValueMerge MergeOf(std::u16string_view name);
inline bool UserValueExtendsSystem(std::u16string_view name) { return MergeOf(name) == UserValueMerge::Extends; }

// The value a program started now gets for `name`, from the two scopes'
// (already expanded) values; nullopt when neither scope sets it.
std::optional<std::u16string> MergedValue(std::u16string_view name, const std::optional<std::u16string>& system,
                                          const std::optional<std::u16string>& user);

// Whether clean-up may drop an empty element of this variable: only in PATH,
// where an empty element names nothing. Elsewhere ("a;;b" in LUA_PATH) it
// may mean something to the program that reads it.
bool EmptyElementsMeanNothing(std::u16string_view name);

}  // namespace zelkora
