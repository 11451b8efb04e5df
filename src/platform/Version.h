#pragma once
// The program's own file version, from its version resource.
#include <cstdint>

namespace zelkora::platform {

struct ProgramVersionNumbers {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t release = 0;
  std::uint16_t build = 0;
};

// Read once and cached; a resource that cannot be read gives all zeros and is
// tried again on the next call.
ProgramVersionNumbers ProgramVersion();

}  // namespace zelkora::platform
