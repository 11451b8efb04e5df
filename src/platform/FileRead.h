#pragma once
// Reading a whole file that is known to be small (a registry script).
#include <cstdint>
#include <string_view>
#include <vector>

namespace zelkora::platform {

// The file's bytes. Throws std::runtime_error naming the file when it
// cannot be read or is larger than a registry script of the environment.
std::vector<std::uint8_t> ReadWholeFile(std::u16string_view path);

}  // namespace zelkora::platform
