#pragma once
// Doubles of the account and hive services: accounts from a table, hives
// loaded into a MemoryRegistry, with every load and unload recorded.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doubles/MemoryRegistry.h"
#include "system/Hives.h"
#include "system/Profiles.h"

namespace zelkora::testing {

class FakeAccounts final : public IAccounts {
 public:
  std::optional<UserInfo> LookupSid(std::u16string_view sidText) override {
    const auto found = bySid.find(std::u16string(sidText));
    if (found == bySid.end()) return std::nullopt;
    return found->second;
  }
  std::optional<UserInfo> LoggedInUser() override { return loggedIn; }
  // %USERS% stands for the one variable the double knows.
  std::u16string ExpandText(std::u16string_view text) override {
    std::u16string result(text);
    if (const std::size_t at = result.find(u"%USERS%"); at != std::u16string::npos) {
      result.replace(at, 7, u"C:\\Users");
    }
    return result;
  }

  std::map<std::u16string, UserInfo> bySid;
  std::optional<UserInfo> loggedIn;
};

class FakeHiveLoader final : public IHiveLoader {
 public:
  explicit FakeHiveLoader(MemoryRegistry& registry) : registry_(registry) {}

  std::unique_ptr<ILoadedHive> Load(std::u16string_view name, std::u16string_view file) override {
    try {
      registry_.LoadHive(name, file);
    } catch (const RegistryError&) {
      return nullptr;
    }
    // A profile's hive holds its user's Environment key.
    registry_.CreateKey(RegRoot::Users, std::u16string(name) + u"\\Environment");
    loads.emplace_back(name);
    return std::make_unique<Hive>(*this, std::u16string(name));
  }

  std::vector<std::u16string> loads;
  std::vector<std::u16string> unloads;

 private:
  struct Hive final : ILoadedHive {
    Hive(FakeHiveLoader& loader, std::u16string name) : loader(loader), name(std::move(name)) {}
    ~Hive() override {
      loader.registry_.DeleteKeyTree(RegRoot::Users, name);
      loader.unloads.push_back(name);
    }
    FakeHiveLoader& loader;
    std::u16string name;
  };
  MemoryRegistry& registry_;
};

}  // namespace zelkora::testing
