#pragma once
// The window-less mode: one variable changed straight in the registry, the
// change broadcast, and the exit code as the only result.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cmdline/CommandLineParser.h"
#include "system/Registry.h"

namespace zelkora {

// The value to write, built from the variable's stored text by the steps the
// request sets, always in the order insert, append, remove, clean up; each
// step works on the value the steps before it built. Without any of them the
// request's value is written as it is.
std::u16string BuildValue(const CommandLineRequest& request, std::u16string_view stored);

// The type to write over a variable stored with `storedType` (nullopt: it
// does not exist). -E makes it expandable; otherwise an existing string keeps
// its type and a new one is a plain string. Values of any other type are
// never overwritten: the answer is then nullopt.
std::optional<std::uint32_t> TypeToWrite(bool expandable, std::optional<std::uint32_t> storedType);

// Tells the running programs that the environment changed.
using ChangeBroadcast = std::function<void()>;

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;

// Carries out the request in its scope's key, which is opened but never
// created. Returns the exit code: kExitFailed when the variable could not be
// read or written, when the request names none, when a write names a
// variable that cannot be stored or carries a control character other than
// a tab, and when the name holds a value of another type than a string,
// which is then left as it is. A
// delete is done when the variable is gone afterwards, also when it was
// never there.
[[nodiscard]] int RunCommandLine(const CommandLineRequest& request, IRegistry& registry,
                                 const ChangeBroadcast& broadcast);

}  // namespace zelkora
