#include "platform/RegKey.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace zelkora::platform {
namespace {

// Win32 takes NUL-terminated names: one with a NUL inside would be cut there.
std::optional<std::wstring> Terminated(std::wstring_view text) {
  if (text.find(L'\0') != std::wstring_view::npos) return std::nullopt;
  return std::wstring(text);
}

std::optional<std::wstring> KeyPath(std::wstring_view path) {
  if (!path.empty() && path.front() == L'\\') path.remove_prefix(1);
  return Terminated(path);
}

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

enum class NameKind { Value, Subkey };

LONG LongestName(HKEY key, NameKind kind, DWORD& length) {
  DWORD maxSubkey = 0;
  DWORD maxValue = 0;
  const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSubkey, nullptr, nullptr,
                                       &maxValue, nullptr, nullptr, nullptr);
  if (result == ERROR_SUCCESS) length = kind == NameKind::Value ? maxValue : maxSubkey;
  return result;
}

LONG EnumerateNames(HKEY key, NameKind kind, std::vector<std::wstring>& names) {
  DWORD longest = 0;
  if (const LONG result = LongestName(key, kind, longest); result != ERROR_SUCCESS) return result;
  std::vector<wchar_t> buffer(std::size_t{longest} + 1);
  std::vector<std::wstring> found;
  for (DWORD index = 0;;) {
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG result = kind == NameKind::Value
                            ? RegEnumValueW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr)
                            : RegEnumKeyExW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result == ERROR_MORE_DATA) {
      // A longer name appeared since the lengths were asked for; grow at
      // least twofold so that a stale maximum cannot loop forever.
      if (const LONG info = LongestName(key, kind, longest); info != ERROR_SUCCESS) return info;
      buffer.resize(std::max(std::size_t{longest} + 1, buffer.size() * 2));
      continue;
    }
    if (result != ERROR_SUCCESS) return result;
    found.emplace_back(buffer.data(), length);
    ++index;
  }
  names = std::move(found);
  return ERROR_SUCCESS;
}

struct Longest {
  DWORD name = 0;
  DWORD data = 0;
};

LONG LongestValue(HKEY key, Longest& longest) {
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest.name,
                          &longest.data, nullptr, nullptr);
}

}  // namespace

LONG RegKey::ReadValues(std::vector<Value>& values) const {
  Longest longest;
  if (const LONG result = LongestValue(key_, longest); result != ERROR_SUCCESS) return result;
  std::vector<wchar_t> name(std::size_t{longest.name} + 1);
  std::vector<BYTE> data(std::max<std::size_t>(longest.data, 1));
  std::vector<Value> found;
  for (DWORD index = 0;;) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = REG_NONE;
    const LONG result = RegEnumValueW(key_, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result == ERROR_MORE_DATA) {
      // A value grew since the sizes were asked for; grow at least twofold
      // so that a stale maximum cannot loop forever.
      if (const LONG info = LongestValue(key_, longest); info != ERROR_SUCCESS) return info;
      name.resize(std::max(std::size_t{longest.name} + 1, name.size() * 2));
      data.resize(std::max(std::size_t{longest.data}, data.size() * 2));
      continue;
    }
    if (result != ERROR_SUCCESS) return result;
    found.push_back({std::wstring(name.data(), nameLength), type, std::vector<BYTE>(data.begin(), data.begin() + dataSize)});
    ++index;
  }
  values = std::move(found);
  return ERROR_SUCCESS;
}

RegKey::~RegKey() { Close(); }

RegKey::RegKey(RegKey&& other) noexcept
    : key_(std::exchange(other.key_, nullptr)), access_(std::exchange(other.access_, 0)) {}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
  if (this != &other) {
    Close();
    key_ = std::exchange(other.key_, nullptr);
    access_ = std::exchange(other.access_, 0);
  }
  return *this;
}

void RegKey::Close() {
  if (key_ != nullptr) RegCloseKey(key_);
  key_ = nullptr;
  access_ = 0;
}

LONG RegKey::OpenForRead(HKEY root, std::wstring_view path, REGSAM view) {
  LONG result = ERROR_ACCESS_DENIED;
  for (const REGSAM access : {REGSAM{KEY_READ}, REGSAM{KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS},
                              REGSAM{KEY_QUERY_VALUE}}) {
    result = Open(root, path, access | view);
    if (result != ERROR_ACCESS_DENIED) break;
  }
  return result;
}

LONG RegKey::Open(HKEY root, std::wstring_view path, REGSAM access) {
  Close();
  const std::optional<std::wstring> subkey = KeyPath(path);
  if (!subkey) return ERROR_INVALID_PARAMETER;
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExW(root, subkey->c_str(), 0, access, &opened);
  if (result != ERROR_SUCCESS) return result;
  key_ = opened;
  access_ = access;
  return ERROR_SUCCESS;
}

LONG RegKey::Create(HKEY root, std::wstring_view path, REGSAM access) {
  Close();
  const std::optional<std::wstring> subkey = KeyPath(path);
  if (!subkey) return ERROR_INVALID_PARAMETER;
  HKEY created = nullptr;
  const LONG result = RegCreateKeyExW(root, subkey->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                      &created, nullptr);
  if (result != ERROR_SUCCESS) return result;
  key_ = created;
  access_ = access;
  return ERROR_SUCCESS;
}

LONG RegKey::ValueNames(std::vector<std::wstring>& names) const {
  return EnumerateNames(key_, NameKind::Value, names);
}

LONG RegKey::SubkeyNames(std::vector<std::wstring>& names) const {
  return EnumerateNames(key_, NameKind::Subkey, names);
}

LONG RegKey::ReadValueType(std::wstring_view name, DWORD& type) const {
  const std::optional<std::wstring> valueName = Terminated(name);
  if (!valueName) return ERROR_INVALID_PARAMETER;
  DWORD found = REG_NONE;
  const LONG result = RegQueryValueExW(key_, valueName->c_str(), nullptr, &found, nullptr, nullptr);
  if (result != ERROR_SUCCESS) return result;
  type = found;
  return ERROR_SUCCESS;
}

LONG RegKey::ReadText(std::wstring_view name, std::wstring& text) const {
  const std::optional<std::wstring> valueName = Terminated(name);
  if (!valueName) return ERROR_INVALID_PARAMETER;
  DWORD type = REG_NONE;
  DWORD size = 0;
  LONG result = RegQueryValueExW(key_, valueName->c_str(), nullptr, &type, nullptr, &size);
  // The value may grow between the size query and the read: read until the
  // buffer holds it.
  std::wstring buffer;
  while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
    if (!IsTextType(type)) return ERROR_UNSUPPORTED_TYPE;
    buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    result = RegQueryValueExW(key_, valueName->c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                              &bytes);
    if (result == ERROR_SUCCESS) {
      if (!IsTextType(type)) return ERROR_UNSUPPORTED_TYPE;
      buffer.resize(bytes / sizeof(wchar_t));  // a dangling odd byte is dropped
      const std::size_t end = buffer.find(L'\0');
      if (end != std::wstring::npos) buffer.resize(end);
      text = std::move(buffer);
      return ERROR_SUCCESS;
    }
    size = bytes;
  }
  return result;
}

LONG RegKey::ReadDword(std::wstring_view name, DWORD& value) const {
  const std::optional<std::wstring> valueName = Terminated(name);
  if (!valueName) return ERROR_INVALID_PARAMETER;
  DWORD type = REG_NONE;
  DWORD data = 0;
  DWORD size = sizeof(data);
  const LONG result =
      RegQueryValueExW(key_, valueName->c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  if (result == ERROR_MORE_DATA) return ERROR_UNSUPPORTED_TYPE;
  if (result != ERROR_SUCCESS) return result;
  if (type != REG_DWORD || size != sizeof(data)) return ERROR_UNSUPPORTED_TYPE;
  value = data;
  return ERROR_SUCCESS;
}

LONG RegKey::WriteText(std::wstring_view name, std::wstring_view text, DWORD type) {
  const std::optional<std::wstring> valueName = Terminated(name);
  if (!valueName || !IsTextType(type)) return ERROR_INVALID_PARAMETER;
  if (text.size() >= std::numeric_limits<DWORD>::max() / sizeof(wchar_t) - 1) return ERROR_INVALID_PARAMETER;
  const std::wstring data(text);
  const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key_, valueName->c_str(), 0, type, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
}

LONG RegKey::WriteDword(std::wstring_view name, DWORD value) {
  const std::optional<std::wstring> valueName = Terminated(name);
  if (!valueName) return ERROR_INVALID_PARAMETER;
  return RegSetValueExW(key_, valueName->c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof(value));
}

LONG RegKey::DeleteValue(std::wstring_view name) {
  const std::optional<std::wstring> valueName = Terminated(name);
  if (!valueName) return ERROR_INVALID_PARAMETER;
  return RegDeleteValueW(key_, valueName->c_str());
}

LONG DeleteRegKeyTree(HKEY root, std::wstring_view path, REGSAM view) {
  const std::optional<std::wstring> subkey = KeyPath(path);
  if (!subkey) return ERROR_INVALID_PARAMETER;
  // An empty path would name the root itself: never empty a whole root.
  if (subkey->empty()) return ERROR_INVALID_PARAMETER;
  RegKey key;
  LONG result = key.Open(root, *subkey, DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | view);
  if (result != ERROR_SUCCESS) return result;
  result = RegDeleteTreeW(key.Handle(), nullptr);
  key.Close();
  if (result != ERROR_SUCCESS) return result;
  return RegDeleteKeyExW(root, subkey->c_str(), view, 0);
}

LONG LoadUserHive(std::wstring_view name, std::wstring_view file) {
  const std::optional<std::wstring> keyName = Terminated(name);
  const std::optional<std::wstring> fileName = Terminated(file);
  if (!keyName || !fileName || keyName->empty()) return ERROR_INVALID_PARAMETER;
  return RegLoadKeyW(HKEY_USERS, keyName->c_str(), fileName->c_str());
}

LONG UnloadUserHive(std::wstring_view name) {
  const std::optional<std::wstring> keyName = Terminated(name);
  if (!keyName || keyName->empty()) return ERROR_INVALID_PARAMETER;
  return RegUnLoadKeyW(HKEY_USERS, keyName->c_str());
}

}  // namespace zelkora::platform
