#pragma once
// RegKey: a move-only owner of one open registry key (HKEY).
//
// Vocabulary:
//   root   one of the predefined keys (HKEY_CURRENT_USER, HKEY_USERS, ...);
//   path   the key's path below a root; one leading backslash is dropped, so
//          "\Environment" and "Environment" name the same key, and an empty
//          path opens the root itself;
//   value  a named datum of a key: a type code plus raw bytes; the unnamed
//          (default) value has the empty name;
//   text   the data of a REG_SZ or REG_EXPAND_SZ value read up to its first
//          NUL, or up to its end when it has none.
//
// Failure guarantees:
//   - every fallible call is [[nodiscard]] and returns the Win32 error code
//     (ERROR_SUCCESS on success);
//   - an out-parameter is not touched on failure;
//   - a failed Open or Create leaves the object closed (any key it held
//     before is closed first);
//   - a name or path holding a NUL is refused with ERROR_INVALID_PARAMETER,
//     since Win32 would cut it there and act on another value or key.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace zelkora::platform {

class RegKey {
 public:
  RegKey() = default;
  ~RegKey();
  RegKey(RegKey&& other) noexcept;
  RegKey& operator=(RegKey&& other) noexcept;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  // Read access: KEY_READ; when that is denied, query-and-enumerate, then
  // query alone. `view` may add KEY_WOW64_64KEY or KEY_WOW64_32KEY.
  [[nodiscard]] LONG OpenForRead(HKEY root, std::wstring_view path, REGSAM view = 0);
  // Exactly the access asked for, KEY_ALL_ACCESS for instance.
  [[nodiscard]] LONG Open(HKEY root, std::wstring_view path, REGSAM access);
  // Opens the key, creating it and its missing parents.
  [[nodiscard]] LONG Create(HKEY root, std::wstring_view path, REGSAM access);
  void Close();

  bool Valid() const { return key_ != nullptr; }
  HKEY Handle() const { return key_; }
  // The access the key was opened with (after any read fall-back).
  REGSAM Access() const { return access_; }

  // Names in the registry's enumeration order, of any length.
  [[nodiscard]] LONG ValueNames(std::vector<std::wstring>& names) const;
  [[nodiscard]] LONG SubkeyNames(std::vector<std::wstring>& names) const;

  // One value as stored, for ReadValues.
  struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
  };
  // Every value with its type and data in one pass of the enumeration.
  [[nodiscard]] LONG ReadValues(std::vector<Value>& values) const;

  [[nodiscard]] LONG ReadValueType(std::wstring_view name, DWORD& type) const;
  // Text of a REG_SZ or REG_EXPAND_SZ value, of any length; a value of
  // another type gives ERROR_UNSUPPORTED_TYPE. A dangling odd byte is
  // dropped.
  [[nodiscard]] LONG ReadText(std::wstring_view name, std::wstring& text) const;
  // A REG_DWORD value; another type gives ERROR_UNSUPPORTED_TYPE.
  [[nodiscard]] LONG ReadDword(std::wstring_view name, DWORD& value) const;

  // Stores length + 1 code units: the terminating NUL is part of the data.
  [[nodiscard]] LONG WriteText(std::wstring_view name, std::wstring_view text, DWORD type);
  [[nodiscard]] LONG WriteDword(std::wstring_view name, DWORD value);
  [[nodiscard]] LONG DeleteValue(std::wstring_view name);

 private:
  HKEY key_ = nullptr;
  REGSAM access_ = 0;
};

// Deletes the key at `path` below `root` with all its subkeys and values.
// `view` may add KEY_WOW64_64KEY or KEY_WOW64_32KEY.
[[nodiscard]] LONG DeleteRegKeyTree(HKEY root, std::wstring_view path, REGSAM view = 0);

// Loads a hive file as the key `name` of HKEY_USERS, and unloads it. Both
// need privileges (restore, and backup to save one) that the caller enables.
[[nodiscard]] LONG LoadUserHive(std::wstring_view name, std::wstring_view file);
[[nodiscard]] LONG UnloadUserHive(std::wstring_view name);

}  // namespace zelkora::platform
