#pragma once
// Where the options live, decided once before they are made: its readers
// need no more of the options than this.
#include <cstdint>

namespace zelkora {

enum class OptionsMode : std::uint8_t { Registry, Portable, ReadOnlyMedia };

// What the system knows of the INI file beside the program.
enum class IniFileState : std::uint8_t { Missing, Writable, ReadOnly };
OptionsMode OptionsModeOf(IniFileState ini);

}  // namespace zelkora
