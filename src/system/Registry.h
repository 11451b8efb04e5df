#pragma once
// The core's view of the Windows registry. The system layer implements it
// over Win32 (platform/RegistryWin), tests over an in-memory double.
//
// Vocabulary: a root is one of the predefined keys; a key path below it may
// start with a backslash, which is dropped. A value is read as text up to its
// first NUL, whatever its length. Opening reports failure with nullptr;
// reading reports a missing or unreadable value with std::nullopt; writing,
// creating and deleting throw RegistryError.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

enum class RegRoot : std::uint8_t { CurrentUser, LocalMachine, Users, ClassesRoot };

// Registry type codes as the system numbers them.
namespace RegType {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t String = 1;        // REG_SZ
constexpr std::uint32_t ExpandString = 2;  // REG_EXPAND_SZ
constexpr std::uint32_t Binary = 3;        // REG_BINARY
constexpr std::uint32_t Dword = 4;         // REG_DWORD
constexpr std::uint32_t MultiString = 7;   // REG_MULTI_SZ
constexpr std::uint32_t Qword = 11;        // REG_QWORD
}  // namespace RegType

// One value of a key as stored: its exact name, type code and raw data.
struct RegValue {
  std::u16string name;
  std::uint32_t type = RegType::None;
  std::vector<std::uint8_t> bytes;

  bool operator==(const RegValue&) const = default;
};

// The text of a REG_SZ or REG_EXPAND_SZ value's data: up to its first NUL,
// or its end; a dangling odd byte is dropped.
std::u16string DecodeRegText(std::span<const std::uint8_t> bytes);
// The data the system stores for `text`: its code units and a NUL.
std::vector<std::uint8_t> EncodeRegText(std::u16string_view text);
inline bool IsRegTextType(std::uint32_t type) { return type == RegType::String || type == RegType::ExpandString; }

enum class RegAccess : std::uint8_t {
  Read,        // read; on denial query-and-enumerate, then query alone
  Full,        // KEY_ALL_ACCESS
  Full64View,  // KEY_ALL_ACCESS | KEY_WOW64_64KEY
};

class RegistryError : public std::runtime_error {
 public:
  RegistryError(const std::string& what, long code) : std::runtime_error(what), code_(code) {}
  long code() const noexcept { return code_; }

 private:
  long code_;
};

class IRegistryKey {
 public:
  virtual ~IRegistryKey() = default;

  // Names in the registry's enumeration order; empty when they cannot be
  // listed.
  virtual std::vector<std::u16string> ValueNames() const = 0;
  // Every value with its type and data, in enumeration order; nullopt when
  // the listing fails at any point, so that a partial view is never taken
  // for the whole key.
  virtual std::optional<std::vector<RegValue>> ReadValues() const = 0;
  virtual std::vector<std::u16string> SubkeyNames() const = 0;

  // The value's type code, or nullopt when it is missing or unreadable.
  virtual std::optional<std::uint32_t> ValueType(std::u16string_view name) const = 0;
  // The value's data as text, ending at its first NUL; nullopt when missing
  // or not of type String or ExpandString (check ValueType first to tell
  // these apart).
  virtual std::optional<std::u16string> ReadText(std::u16string_view name) const = 0;
  // A REG_DWORD value; nullopt when missing or of another type.
  virtual std::optional<std::uint32_t> ReadDword(std::u16string_view name) const = 0;

  // Writes `text` with its terminating NUL; `type` is String or ExpandString.
  virtual void WriteText(std::u16string_view name, std::u16string_view text, std::uint32_t type) = 0;
  virtual void WriteDword(std::u16string_view name, std::uint32_t value) = 0;
  // Writes the value's type and data exactly as given.
  virtual void WriteValue(const RegValue& value) = 0;
  // A value that is already missing counts as deleted.
  virtual void DeleteValue(std::u16string_view name) = 0;
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;

  [[nodiscard]] virtual std::unique_ptr<IRegistryKey> Open(RegRoot root, std::u16string_view path,
                                                           RegAccess access) = 0;
  // Opens the key with full access, creating it and its parents as needed.
  [[nodiscard]] virtual std::unique_ptr<IRegistryKey> Create(RegRoot root, std::u16string_view path) = 0;
  // Deletes the key with all its subkeys and values; a missing key counts as
  // deleted. An empty path (the root itself) is refused.
  virtual void DeleteKeyTree(RegRoot root, std::u16string_view path) = 0;
  // Loads a hive file as the key `name` of RegRoot::Users. The caller enables
  // the privilege this needs.
  virtual void LoadHive(std::u16string_view name, std::u16string_view file) = 0;
};

}  // namespace zelkora
