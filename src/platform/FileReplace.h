#pragma once
// Writing a whole file so that a failure never leaves half of it: the bytes
// go to a new file beside the target, which then takes the target's place.
#include <cstdint>
#include <span>
#include <string_view>

namespace zelkora::platform {

// Replaces or creates `path` with `bytes`. Throws std::runtime_error naming
// the file and the system's reason; the target is then as it was before and
// no temporary file is left.
void WriteWholeFile(std::u16string_view path, std::span<const std::uint8_t> bytes);

// Creates `path` with `bytes` the same way, but never replaces a file: false,
// with nothing changed, when `path` exists. Throws like WriteWholeFile.
bool CreateWholeFile(std::u16string_view path, std::span<const std::uint8_t> bytes);

}  // namespace zelkora::platform
