#pragma once
// Where the options live: an INI file or a registry key. A store maps three
// kinds of section onto its own places; the options read and write single
// values through it and never see which store it is.
//
// Reads never throw: nullopt means "take the default", whatever the reason
// (missing file, key or value, wrong type, text that is not a number).
// Writes throw on the first failure; what was written before stays.
//
// A whole section of named integers (the exclusions) is read and written
// at once, so that many entries cost one pass over the store, and so that
// an interrupted save loses no stored entry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

struct OptionsSection {
  enum class Kind : std::uint8_t { Settings, Exclusions, Toolbar };
  Kind kind = Kind::Settings;
  std::u16string_view toolbar;  // the toolbar's component name, for Kind::Toolbar

  static OptionsSection Settings() { return {Kind::Settings, {}}; }
  static OptionsSection Exclusions() { return {Kind::Exclusions, {}}; }
  static OptionsSection Toolbar(std::u16string_view name) { return {Kind::Toolbar, name}; }
};

// A value as read: nullopt when it is no number.
struct StoredInteger {
  std::u16string name;
  std::optional<std::int32_t> value;
};

struct NamedInteger {
  std::u16string name;
  std::int32_t value = 0;
};

class IOptionsStore {
 public:
  virtual ~IOptionsStore() = default;

  virtual std::optional<std::int32_t> ReadInteger(OptionsSection section, std::u16string_view name) const = 0;
  // The stores differ here: the registry treats an empty text as missing,
  // the INI file gives it back empty.
  virtual std::optional<std::u16string> ReadText(OptionsSection section, std::u16string_view name) const = 0;
  // Every value of the section, in the store's order; a value that is no
  // number comes with nullopt.
  virtual std::vector<StoredInteger> ReadIntegers(OptionsSection section) const = 0;

  virtual void WriteInteger(OptionsSection section, std::u16string_view name, std::int32_t value) = 0;
  virtual void WriteText(OptionsSection section, std::u16string_view name, std::u16string_view text) = 0;
  // Makes `values` the section's whole content: values missing from it go.
  // The registry keeps an empty key, the INI file drops an empty section.
  virtual void ReplaceIntegers(OptionsSection section, const std::vector<NamedInteger>& values) = 0;
};

}  // namespace zelkora
