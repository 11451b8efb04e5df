#include "system/WriteAccess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/RegistryWin.h"

namespace zelkora::platform {
namespace {

constexpr std::u16string_view kSessionManager = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr std::u16string_view kProbeValue = u"check_for_admin_access";

bool ProbeValueLeft() {
  WinRegistry registry;
  auto key = registry.Open(RegRoot::LocalMachine, kSessionManager, RegAccess::Read);
  return key == nullptr || key->ValueType(kProbeValue).has_value();
}

// The real key, whose deletes are refused `refusedDeletes` times.
class StubbornKey final : public IRegistryKey {
 public:
  StubbornKey(std::unique_ptr<IRegistryKey> key, int refusedDeletes) : key_(std::move(key)), refused_(refusedDeletes) {}
  std::vector<std::u16string> ValueNames() const override { return key_->ValueNames(); }
  std::optional<std::vector<RegValue>> ReadValues() const override { return key_->ReadValues(); }
  std::vector<std::u16string> SubkeyNames() const override { return key_->SubkeyNames(); }
  std::optional<std::uint32_t> ValueType(std::u16string_view name) const override { return key_->ValueType(name); }
  std::optional<std::u16string> ReadText(std::u16string_view name) const override { return key_->ReadText(name); }
  std::optional<std::uint32_t> ReadDword(std::u16string_view name) const override { return key_->ReadDword(name); }
  void WriteText(std::u16string_view name, std::u16string_view text, std::uint32_t type) override {
    key_->WriteText(name, text, type);
  }
  void WriteDword(std::u16string_view name, std::uint32_t value) override { key_->WriteDword(name, value); }
  void WriteValue(const RegValue& value) override { key_->WriteValue(value); }
  void DeleteValue(std::u16string_view name) override {
    if (refused_-- > 0) throw RegistryError("delete refused", ERROR_ACCESS_DENIED);
    key_->DeleteValue(name);
  }

 private:
  std::unique_ptr<IRegistryKey> key_;
  int refused_;
};

// Wine grants every user everything: this registry stands for the system of
// a user without administrator rights, or with a key that refuses deletes.
class RestrictedRegistry final : public IRegistry {
 public:
  enum class Rule { DenyMachineWrites, RefuseFirstDelete };
  explicit RestrictedRegistry(Rule rule) : rule_(rule) {}

  std::unique_ptr<IRegistryKey> Open(RegRoot root, std::u16string_view path, RegAccess access) override {
    if (rule_ == Rule::DenyMachineWrites && root == RegRoot::LocalMachine && access != RegAccess::Read) return nullptr;
    return real_.Open(root, path, access);
  }
  std::unique_ptr<IRegistryKey> Create(RegRoot root, std::u16string_view path) override {
    if (rule_ == Rule::DenyMachineWrites && root == RegRoot::LocalMachine) {
      throw RegistryError("access denied", ERROR_ACCESS_DENIED);
    }
    return std::make_unique<StubbornKey>(real_.Create(root, path), rule_ == Rule::RefuseFirstDelete ? 1 : 0);
  }
  void DeleteKeyTree(RegRoot root, std::u16string_view path) override { real_.DeleteKeyTree(root, path); }
  void LoadHive(std::u16string_view name, std::u16string_view file) override { real_.LoadHive(name, file); }

 private:
  Rule rule_;
  WinRegistry real_;
};

TEST(WriteAccessWin, WithAccessTheProbeAnswersYesAndLeavesNothing) {
  WinRegistry registry;
  WriteAccessCheck check(registry);
  EXPECT_TRUE(check.HasWriteAccess());
  EXPECT_FALSE(ProbeValueLeft());
}

TEST(WriteAccessWin, WithoutAccessOrWithARefusedDeleteTheAnswerIsNoAndNothingIsLeft) {
  for (const auto rule : {RestrictedRegistry::Rule::DenyMachineWrites, RestrictedRegistry::Rule::RefuseFirstDelete}) {
    RestrictedRegistry registry(rule);
    WriteAccessCheck check(registry);
    EXPECT_FALSE(check.HasWriteAccess()) << static_cast<int>(rule);
    EXPECT_FALSE(ProbeValueLeft()) << static_cast<int>(rule);
  }
}

}  // namespace
}  // namespace zelkora::platform
