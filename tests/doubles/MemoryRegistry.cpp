#include "doubles/MemoryRegistry.h"

#include <algorithm>

#include "base/TextServices.h"

namespace zelkora {
namespace {

std::u16string_view WithoutLeadingBackslash(std::u16string_view path) {
  if (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
  return path;
}

MemoryRegistry::KeyId IdOf(RegRoot root, std::u16string_view path) {
  return {root, FoldName(WithoutLeadingBackslash(path))};
}

std::vector<std::uint8_t> TextBytes(std::u16string_view text, bool withNul) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve((text.size() + 1) * 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  if (withNul) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

bool IsText(std::uint32_t type) { return type == RegType::String || type == RegType::ExpandString; }

// Up to the first NUL; a dangling odd byte is dropped.
std::optional<std::u16string> DecodeText(const RawRegValue& raw) {
  if (!IsText(raw.type)) return std::nullopt;
  std::u16string text;
  for (std::size_t i = 0; i + 1 < raw.bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(raw.bytes[i] | (raw.bytes[i + 1] << 8));
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

std::optional<std::uint32_t> DecodeDword(const RawRegValue& raw) {
  if (raw.type != RegType::Dword || raw.bytes.size() != 4) return std::nullopt;
  return static_cast<std::uint32_t>(raw.bytes[0] | (raw.bytes[1] << 8) | (raw.bytes[2] << 16) |
                                    (static_cast<std::uint32_t>(raw.bytes[3]) << 24));
}

const RawRegValue* FindValue(const MemoryRegistry::Key* key, std::u16string_view name) {
  if (key == nullptr) return nullptr;
  const auto found = std::find_if(key->values.begin(), key->values.end(),
                                  [name](const MemoryRegistry::Value& v) { return SameName(v.name, name); });
  return found == key->values.end() ? nullptr : &found->raw;
}

// A rewritten value keeps its place and its first spelling.
void StoreValue(MemoryRegistry::Key& key, std::u16string_view name, RawRegValue raw) {
  const auto found = std::find_if(key.values.begin(), key.values.end(),
                                  [name](const MemoryRegistry::Value& v) { return SameName(v.name, name); });
  if (found != key.values.end()) {
    found->raw = std::move(raw);
  } else {
    key.values.push_back({std::u16string(name), std::move(raw)});
  }
}

class MemoryRegistryKey final : public IRegistryKey {
 public:
  MemoryRegistryKey(MemoryRegistry& registry, MemoryRegistry::KeyId id, RegAccess access)
      : registry_(registry), id_(std::move(id)), access_(access) {}

  std::vector<std::u16string> ValueNames() const override {
    std::vector<std::u16string> names;
    if (registry_.ListingFails(id_)) return names;
    if (const MemoryRegistry::Key* key = registry_.FindKey(id_)) {
      for (const MemoryRegistry::Value& value : key->values) names.push_back(value.name);
    }
    return names;
  }

  std::optional<std::vector<RegValue>> ReadValues() const override {
    const MemoryRegistry::Key* key = registry_.FindKey(id_);
    if (key == nullptr || registry_.ListingFails(id_)) return std::nullopt;
    std::vector<RegValue> values;
    for (const MemoryRegistry::Value& value : key->values) values.push_back({value.name, value.raw.type, value.raw.bytes});
    return values;
  }

  std::vector<std::u16string> SubkeyNames() const override { return registry_.SubkeysOf(id_); }

  std::optional<std::uint32_t> ValueType(std::u16string_view name) const override {
    const RawRegValue* raw = FindValue(registry_.FindKey(id_), name);
    if (raw == nullptr) return std::nullopt;
    return raw->type;
  }

  std::optional<std::u16string> ReadText(std::u16string_view name) const override {
    const RawRegValue* raw = FindValue(registry_.FindKey(id_), name);
    if (raw == nullptr) return std::nullopt;
    return DecodeText(*raw);
  }

  std::optional<std::uint32_t> ReadDword(std::u16string_view name) const override {
    const RawRegValue* raw = FindValue(registry_.FindKey(id_), name);
    if (raw == nullptr) return std::nullopt;
    return DecodeDword(*raw);
  }

  void WriteText(std::u16string_view name, std::u16string_view text, std::uint32_t type) override {
    if (!IsText(type)) throw RegistryError("Failed to set data for a value of a non-text type", 87);
    StoreValue(WritableKey(name), name, {type, TextBytes(text, true)});
  }

  void WriteDword(std::u16string_view name, std::uint32_t value) override {
    StoreValue(WritableKey(name), name,
               {RegType::Dword,
                {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)}});
  }

  void WriteValue(const RegValue& value) override {
    StoreValue(WritableKey(value.name), value.name, {value.type, value.bytes});
  }

  void DeleteValue(std::u16string_view name) override {
    MemoryRegistry::Key& key = WritableKey(name);
    std::erase_if(key.values, [name](const MemoryRegistry::Value& v) { return SameName(v.name, name); });
  }

 private:
  MemoryRegistry::Key& WritableKey(std::u16string_view name) {
    registry_.CountWrite(name);
    if (access_ == RegAccess::Read) {
      throw RegistryError("Access denied to a key opened for reading", MemoryRegistry::kAccessDenied);
    }
    MemoryRegistry::Key* key = registry_.FindKey(id_);
    if (key == nullptr) throw RegistryError("The key has been deleted", MemoryRegistry::kKeyDeleted);
    return *key;
  }

  MemoryRegistry& registry_;
  MemoryRegistry::KeyId id_;
  RegAccess access_;
};

}  // namespace

std::unique_ptr<IRegistryKey> MemoryRegistry::Open(RegRoot root, std::u16string_view path, RegAccess access) {
  KeyId id = IdOf(root, path);
  if (denied_.contains({id.first, id.second, access})) return nullptr;
  if (id.second.empty()) MakeKey(root, path);
  if (FindKey(id) == nullptr) return nullptr;
  return std::make_unique<MemoryRegistryKey>(*this, std::move(id), access);
}

std::unique_ptr<IRegistryKey> MemoryRegistry::Create(RegRoot root, std::u16string_view path) {
  KeyId id = IdOf(root, path);
  if (denied_.contains({id.first, id.second, RegAccess::Full})) {
    throw RegistryError("Access denied creating a key", kAccessDenied);
  }
  MakeKey(root, path);
  return std::make_unique<MemoryRegistryKey>(*this, std::move(id), RegAccess::Full);
}

void MemoryRegistry::DeleteKeyTree(RegRoot root, std::u16string_view path) {
  const KeyId id = IdOf(root, path);
  if (id.second.empty()) throw RegistryError("Refusing to delete a root", 87);
  const std::u16string prefix = id.second + u'\\';
  std::erase_if(keys_, [&](const auto& entry) {
    const KeyId& k = entry.first;
    return k.first == root && (k.second == id.second || k.second.starts_with(prefix));
  });
}

void MemoryRegistry::LoadHive(std::u16string_view name, std::u16string_view file) {
  const bool known = std::any_of(hiveFiles_.begin(), hiveFiles_.end(),
                                 [file](const std::u16string& f) { return SameName(f, file); });
  if (!known) throw RegistryError("Failed to load a hive", kFileNotFound);
  MakeKey(RegRoot::Users, name);
  loadedHives_.emplace_back(name);
}

void MemoryRegistry::FailListing(RegRoot root, std::u16string_view path) { failingLists_.insert(IdOf(root, path)); }

bool MemoryRegistry::ListingFails(const KeyId& id) const { return failingLists_.contains(id); }

void MemoryRegistry::CreateKey(RegRoot root, std::u16string_view path) { MakeKey(root, path); }

void MemoryRegistry::SetRaw(RegRoot root, std::u16string_view path, std::u16string_view name, std::uint32_t type,
                            std::vector<std::uint8_t> bytes) {
  StoreValue(MakeKey(root, path), name, {type, std::move(bytes)});
}

void MemoryRegistry::SetText(RegRoot root, std::u16string_view path, std::u16string_view name,
                             std::u16string_view text, std::uint32_t type) {
  SetRaw(root, path, name, type, TextBytes(text, true));
}

void MemoryRegistry::SetTextWithoutNul(RegRoot root, std::u16string_view path, std::u16string_view name,
                                       std::u16string_view text, std::uint32_t type) {
  SetRaw(root, path, name, type, TextBytes(text, false));
}

void MemoryRegistry::SetDword(RegRoot root, std::u16string_view path, std::u16string_view name,
                              std::uint32_t value) {
  SetRaw(root, path, name, RegType::Dword,
         {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
}

void MemoryRegistry::AddHiveFile(std::u16string_view file) { hiveFiles_.emplace_back(file); }

bool MemoryRegistry::HasKey(RegRoot root, std::u16string_view path) const {
  return FindKey(IdOf(root, path)) != nullptr;
}

std::optional<RawRegValue> MemoryRegistry::GetRaw(RegRoot root, std::u16string_view path,
                                                  std::u16string_view name) const {
  const RawRegValue* raw = FindValue(FindKey(IdOf(root, path)), name);
  if (raw == nullptr) return std::nullopt;
  return *raw;
}

std::optional<std::u16string> MemoryRegistry::GetText(RegRoot root, std::u16string_view path,
                                                      std::u16string_view name) const {
  const RawRegValue* raw = FindValue(FindKey(IdOf(root, path)), name);
  if (raw == nullptr) return std::nullopt;
  return DecodeText(*raw);
}

std::optional<std::uint32_t> MemoryRegistry::GetType(RegRoot root, std::u16string_view path,
                                                     std::u16string_view name) const {
  const RawRegValue* raw = FindValue(FindKey(IdOf(root, path)), name);
  if (raw == nullptr) return std::nullopt;
  return raw->type;
}

std::optional<std::uint32_t> MemoryRegistry::GetDword(RegRoot root, std::u16string_view path,
                                                      std::u16string_view name) const {
  const RawRegValue* raw = FindValue(FindKey(IdOf(root, path)), name);
  if (raw == nullptr) return std::nullopt;
  return DecodeDword(*raw);
}

std::vector<std::u16string> MemoryRegistry::GetValueNames(RegRoot root, std::u16string_view path) const {
  std::vector<std::u16string> names;
  if (const Key* key = FindKey(IdOf(root, path))) {
    for (const Value& value : key->values) names.push_back(value.name);
  }
  return names;
}

void MemoryRegistry::DenyOpen(RegRoot root, std::u16string_view path, RegAccess access) {
  KeyId id = IdOf(root, path);
  denied_.insert({id.first, std::move(id.second), access});
}

void MemoryRegistry::ClearWriteFailures() {
  failFrom_.reset();
  failOnly_.reset();
}

MemoryRegistry::Key* MemoryRegistry::FindKey(const KeyId& id) {
  const auto found = keys_.find(id);
  return found == keys_.end() ? nullptr : &found->second;
}

const MemoryRegistry::Key* MemoryRegistry::FindKey(const KeyId& id) const {
  const auto found = keys_.find(id);
  return found == keys_.end() ? nullptr : &found->second;
}

std::vector<std::u16string> MemoryRegistry::SubkeysOf(const KeyId& id) const {
  // The map orders folded paths, so direct children come in folded name order.
  const std::u16string prefix = id.second.empty() ? std::u16string() : id.second + u'\\';
  std::vector<std::u16string> names;
  if (FindKey(id) == nullptr) return names;
  for (const auto& [k, key] : keys_) {
    if (k.first != id.first || k.second.size() <= prefix.size() || !k.second.starts_with(prefix)) continue;
    if (k.second.find(u'\\', prefix.size()) != std::u16string::npos) continue;
    names.push_back(key.name);
  }
  return names;
}

void MemoryRegistry::CountWrite(std::u16string_view name) {
  ++writes_;
  if ((failFrom_ && writes_ >= *failFrom_) || (failOnly_ && writes_ == *failOnly_)) {
    std::string ascii;
    for (const char16_t c : name) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    throw RegistryError("Failed to set data for '" + ascii + "'", kInjectedFailure);
  }
}

MemoryRegistry::Key& MemoryRegistry::MakeKey(RegRoot root, std::u16string_view path) {
  path = WithoutLeadingBackslash(path);
  Key* key = &keys_[{root, std::u16string()}];
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    const auto [entry, added] = keys_.try_emplace(IdOf(root, path.substr(0, end)));
    if (added) entry->second.name = std::u16string(path.substr(start, end - start));
    key = &entry->second;
    start = end + 1;
  }
  return *key;
}

}  // namespace zelkora
