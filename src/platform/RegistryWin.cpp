#include "platform/RegistryWin.h"

#include <windows.h>

#include "base/Utf8.h"
#include "platform/RegKey.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

HKEY RootKey(RegRoot root) {
  switch (root) {
    case RegRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RegRoot::Users:
      return HKEY_USERS;
    case RegRoot::ClassesRoot:
      return HKEY_CLASSES_ROOT;
  }
  return HKEY_CURRENT_USER;
}

// The message is built only on failure: writes are the common case.
void ThrowOnError(LONG result, const char* what, std::u16string_view name) {
  if (result != ERROR_SUCCESS) throw RegistryError(what + (" '" + EncodeUtf8(name) + "'"), result);
}

std::vector<std::u16string> NamesToUtf16(const std::vector<std::wstring>& names) {
  std::vector<std::u16string> result;
  result.reserve(names.size());
  for (const std::wstring& name : names) result.push_back(ToUtf16(name));
  return result;
}

class WinRegistryKey final : public IRegistryKey {
 public:
  explicit WinRegistryKey(RegKey key) : key_(std::move(key)) {}

  std::vector<std::u16string> ValueNames() const override {
    std::vector<std::wstring> names;
    if (key_.ValueNames(names) != ERROR_SUCCESS) return {};
    return NamesToUtf16(names);
  }

  std::optional<std::vector<RegValue>> ReadValues() const override {
    std::vector<RegKey::Value> values;
    if (key_.ReadValues(values) != ERROR_SUCCESS) return std::nullopt;
    std::vector<RegValue> result;
    result.reserve(values.size());
    for (RegKey::Value& value : values) {
      result.push_back({ToUtf16(value.name), value.type, std::move(value.data)});
    }
    return result;
  }

  std::vector<std::u16string> SubkeyNames() const override {
    std::vector<std::wstring> names;
    if (key_.SubkeyNames(names) != ERROR_SUCCESS) return {};
    return NamesToUtf16(names);
  }

  std::optional<std::uint32_t> ValueType(std::u16string_view name) const override {
    DWORD type = REG_NONE;
    if (key_.ReadValueType(ToWide(name), type) != ERROR_SUCCESS) return std::nullopt;
    return type;
  }

  std::optional<std::u16string> ReadText(std::u16string_view name) const override {
    std::wstring text;
    if (key_.ReadText(ToWide(name), text) != ERROR_SUCCESS) return std::nullopt;
    return ToUtf16(text);
  }

  std::optional<std::uint32_t> ReadDword(std::u16string_view name) const override {
    DWORD value = 0;
    if (key_.ReadDword(ToWide(name), value) != ERROR_SUCCESS) return std::nullopt;
    return value;
  }

  void WriteText(std::u16string_view name, std::u16string_view text, std::uint32_t type) override {
    ThrowOnError(key_.WriteText(ToWide(name), ToWide(text), type), "Failed to set data for", name);
  }

  void WriteDword(std::u16string_view name, std::uint32_t value) override {
    ThrowOnError(key_.WriteDword(ToWide(name), value), "Failed to set data for", name);
  }

  void WriteValue(const RegValue& value) override {
    const std::wstring name = ToWide(value.name);
    // The system takes the name up to its first NUL: such a name would land
    // on another value.
    LONG result = ERROR_INVALID_PARAMETER;
    if (name.find(L'\0') == std::wstring::npos) {
      result = RegSetValueExW(key_.Handle(), name.c_str(), 0, value.type, value.bytes.data(),
                              static_cast<DWORD>(value.bytes.size()));
    }
    ThrowOnError(result, "Failed to set data for", value.name);
  }

  void DeleteValue(std::u16string_view name) override {
    const LONG result = key_.DeleteValue(ToWide(name));
    if (result == ERROR_FILE_NOT_FOUND) return;
    ThrowOnError(result, "Failed to delete the value", name);
  }

 private:
  RegKey key_;
};

}  // namespace

std::unique_ptr<IRegistryKey> WinRegistry::Open(RegRoot root, std::u16string_view path, RegAccess access) {
  RegKey key;
  LONG result = ERROR_SUCCESS;
  switch (access) {
    case RegAccess::Read:
      result = key.OpenForRead(RootKey(root), ToWide(path));
      break;
    case RegAccess::Full:
      result = key.Open(RootKey(root), ToWide(path), KEY_ALL_ACCESS);
      break;
    case RegAccess::Full64View:
      result = key.Open(RootKey(root), ToWide(path), KEY_ALL_ACCESS | KEY_WOW64_64KEY);
      break;
  }
  if (result != ERROR_SUCCESS) return nullptr;
  return std::make_unique<WinRegistryKey>(std::move(key));
}

std::unique_ptr<IRegistryKey> WinRegistry::Create(RegRoot root, std::u16string_view path) {
  RegKey key;
  ThrowOnError(key.Create(RootKey(root), ToWide(path), KEY_ALL_ACCESS), "Failed to create the key", path);
  return std::make_unique<WinRegistryKey>(std::move(key));
}

void WinRegistry::DeleteKeyTree(RegRoot root, std::u16string_view path) {
  const LONG result = DeleteRegKeyTree(RootKey(root), ToWide(path));
  if (result == ERROR_FILE_NOT_FOUND) return;
  ThrowOnError(result, "Failed to delete the key", path);
}

void WinRegistry::LoadHive(std::u16string_view name, std::u16string_view file) {
  ThrowOnError(LoadUserHive(ToWide(name), ToWide(file)), "Failed to load the hive", file);
}

}  // namespace zelkora::platform
