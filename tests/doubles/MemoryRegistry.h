#pragma once
// An in-memory registry for core tests, behaving like the real one where the
// core can tell: key paths and value names match by the registry's own
// rule (ordinal, ignoring case code unit by code unit), values keep their insertion order (a rewritten value keeps its
// place and its first spelling), subkeys list in case-folded name order, a
// key opened read-only refuses writes, and a deleted key's open handles fail.
//
// Test hooks set and inspect raw values, refuse chosen opens, and make the
// k-th write fail, where WriteText, WriteDword, WriteValue and DeleteValue calls all
// count as writes, numbered from 1 across every key of the registry.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "system/Registry.h"

namespace zelkora {

struct RawRegValue {
  std::uint32_t type = RegType::None;
  std::vector<std::uint8_t> bytes;
};

class MemoryRegistry final : public IRegistry {
 public:
  // The Win32 codes the double throws with.
  static constexpr long kAccessDenied = 5;
  static constexpr long kFileNotFound = 2;
  static constexpr long kKeyDeleted = 1018;
  static constexpr long kInjectedFailure = 1021;  // ERROR_CANTWRITE

  [[nodiscard]] std::unique_ptr<IRegistryKey> Open(RegRoot root, std::u16string_view path,
                                                   RegAccess access) override;
  [[nodiscard]] std::unique_ptr<IRegistryKey> Create(RegRoot root, std::u16string_view path) override;
  void DeleteKeyTree(RegRoot root, std::u16string_view path) override;
  // Succeeds for files announced with AddHiveFile, creating the key `name`
  // under RegRoot::Users; other files throw kFileNotFound.
  void LoadHive(std::u16string_view name, std::u16string_view file) override;

  // Setting state: each creates the key and its parents as needed, and
  // counts as no write.
  void CreateKey(RegRoot root, std::u16string_view path);
  void SetRaw(RegRoot root, std::u16string_view path, std::u16string_view name, std::uint32_t type,
              std::vector<std::uint8_t> bytes);
  // Text with its terminating NUL, as the system stores it.
  void SetText(RegRoot root, std::u16string_view path, std::u16string_view name, std::u16string_view text,
               std::uint32_t type = RegType::String);
  // Text without a terminating NUL, as a careless writer leaves it.
  void SetTextWithoutNul(RegRoot root, std::u16string_view path, std::u16string_view name, std::u16string_view text,
                         std::uint32_t type = RegType::String);
  void SetDword(RegRoot root, std::u16string_view path, std::u16string_view name, std::uint32_t value);
  void AddHiveFile(std::u16string_view file);

  // Inspecting state.
  bool HasKey(RegRoot root, std::u16string_view path) const;
  std::optional<RawRegValue> GetRaw(RegRoot root, std::u16string_view path, std::u16string_view name) const;
  // Read by the same rule as IRegistryKey::ReadText.
  std::optional<std::u16string> GetText(RegRoot root, std::u16string_view path, std::u16string_view name) const;
  std::optional<std::uint32_t> GetType(RegRoot root, std::u16string_view path, std::u16string_view name) const;
  std::optional<std::uint32_t> GetDword(RegRoot root, std::u16string_view path, std::u16string_view name) const;
  // Value names as stored, in enumeration order; empty for a missing key.
  std::vector<std::u16string> GetValueNames(RegRoot root, std::u16string_view path) const;
  std::vector<std::u16string> LoadedHives() const { return loadedHives_; }

  // Opening `path` under `root` with `access` gives nullptr (and Create with
  // RegAccess::Full throws kAccessDenied).
  void DenyOpen(RegRoot root, std::u16string_view path, RegAccess access);

  // Write failures: every write numbered `k` or later throws, or only the
  // write numbered `k`. A failed write changes nothing. Clearing keeps the
  // count.
  // Listing the key's values fails: ValueNames gives nothing, ReadValues
  // nullopt.
  void FailListing(RegRoot root, std::u16string_view path);

  void FailWritesFrom(std::size_t k) { failFrom_ = k; }
  void FailWriteNumber(std::size_t k) { failOnly_ = k; }
  void ClearWriteFailures();
  std::size_t WriteCount() const { return writes_; }

  // Used by the keys this registry hands out.
  struct Value {
    std::u16string name;
    RawRegValue raw;
  };
  struct Key {
    std::u16string name;  // last path component as first spelled
    std::vector<Value> values;
  };
  using KeyId = std::pair<RegRoot, std::u16string>;  // root and folded path
  Key* FindKey(const KeyId& id);
  const Key* FindKey(const KeyId& id) const;
  std::vector<std::u16string> SubkeysOf(const KeyId& id) const;
  bool ListingFails(const KeyId& id) const;
  // Counts one write and throws when it is to fail.
  void CountWrite(std::u16string_view name);

 private:
  Key& MakeKey(RegRoot root, std::u16string_view path);

  std::map<KeyId, Key> keys_;
  std::set<std::tuple<RegRoot, std::u16string, RegAccess>> denied_;
  std::set<KeyId> failingLists_;
  std::vector<std::u16string> hiveFiles_;
  std::vector<std::u16string> loadedHives_;
  std::size_t writes_ = 0;
  std::optional<std::size_t> failFrom_;
  std::optional<std::size_t> failOnly_;
};

}  // namespace zelkora
