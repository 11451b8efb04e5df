#include "doubles/MemoryRegistry.h"

#include <gtest/gtest.h>

namespace zelkora {
namespace {

using Names = std::vector<std::u16string>;
constexpr RegRoot kUser = RegRoot::CurrentUser;

TEST(MemoryRegistry, ValuesKeepTheRealRegistrysOrderAndSpelling) {
  MemoryRegistry registry;
  auto key = registry.Create(kUser, u"\\Environment");
  key->WriteText(u"Path", u"a", RegType::String);
  key->WriteText(u"TEMP", u"b", RegType::ExpandString);
  key->WriteDword(u"Count", 1);
  key->WriteText(u"PATH", u"c", RegType::ExpandString);  // rewritten: same place, old spelling
  key->DeleteValue(u"temp");
  key->WriteText(u"Temp", u"d", RegType::String);  // deleted then added: goes last, new spelling

  EXPECT_EQ(key->ValueNames(), (Names{u"Path", u"Count", u"Temp"}));
  EXPECT_EQ(key->ReadText(u"path"), u"c");
  EXPECT_EQ(key->ValueType(u"PATH"), RegType::ExpandString);
  EXPECT_EQ(registry.GetValueNames(kUser, u"environment"), (Names{u"Path", u"Count", u"Temp"}));
}

TEST(MemoryRegistry, KeysMatchWithoutCaseAndListSubkeysInFoldedOrder) {
  MemoryRegistry registry;
  registry.CreateKey(kUser, u"Software\\Zelkora\\b");
  registry.CreateKey(kUser, u"Software\\Zelkora\\_x");
  registry.CreateKey(kUser, u"SOFTWARE\\ZELKORA\\A\\deeper");
  registry.CreateKey(kUser, u"Software\\Zelkora0");

  auto key = registry.Open(kUser, u"\\software\\zelkora", RegAccess::Read);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->SubkeyNames(), (Names{u"A", u"b", u"_x"}));

  registry.DeleteKeyTree(kUser, u"software\\ZELKORA");
  EXPECT_FALSE(registry.HasKey(kUser, u"Software\\Zelkora\\A\\deeper"));
  EXPECT_TRUE(registry.HasKey(kUser, u"Software\\Zelkora0"));
  EXPECT_EQ(key->ValueNames(), Names{});
  EXPECT_THROW(key->WriteDword(u"x", 1), RegistryError);
}

TEST(MemoryRegistry, TextReadsUpToTheFirstNulAndOnlyFromStringTypes) {
  MemoryRegistry registry;
  registry.SetTextWithoutNul(kUser, u"k", u"bare", u"abc");
  registry.SetRaw(kUser, u"k", u"odd", RegType::String, {'a', 0, 'b'});
  registry.SetText(kUser, u"k", u"embedded", std::u16string(u"ab\0cd", 5));
  registry.SetRaw(kUser, u"k", u"multi", RegType::MultiString, {'a', 0, 0, 0, 0, 0});

  auto key = registry.Open(kUser, u"k", RegAccess::Read);
  EXPECT_EQ(key->ReadText(u"bare"), u"abc");
  EXPECT_EQ(key->ReadText(u"odd"), u"a");
  EXPECT_EQ(key->ReadText(u"embedded"), u"ab");
  EXPECT_EQ(key->ReadText(u"multi"), std::nullopt);
  EXPECT_EQ(key->ValueType(u"multi"), RegType::MultiString);
}

TEST(MemoryRegistry, ReadOnlyKeysAndDeniedOpensFail) {
  MemoryRegistry registry;
  registry.CreateKey(kUser, u"k");
  registry.DenyOpen(kUser, u"K", RegAccess::Full);

  EXPECT_EQ(registry.Open(kUser, u"k", RegAccess::Full), nullptr);
  EXPECT_EQ(registry.Open(kUser, u"missing", RegAccess::Read), nullptr);
  auto key = registry.Open(kUser, u"k", RegAccess::Read);
  ASSERT_NE(key, nullptr);
  EXPECT_THROW(key->WriteText(u"v", u"x", RegType::String), RegistryError);
  EXPECT_EQ(registry.GetRaw(kUser, u"k", u"v"), std::nullopt);
}

// Every write counts, whatever its kind; a failed write changes nothing.
TEST(MemoryRegistry, InjectedWriteFailures) {
  MemoryRegistry registry;
  registry.SetText(kUser, u"k", u"old", u"1");
  auto key = registry.Open(kUser, u"k", RegAccess::Full);

  registry.FailWriteNumber(2);
  key->WriteDword(u"a", 1);
  try {
    key->DeleteValue(u"old");
    FAIL() << "the second write should fail";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.code(), MemoryRegistry::kInjectedFailure);
  }
  key->WriteText(u"b", u"2", RegType::String);
  EXPECT_EQ(registry.WriteCount(), 3u);
  EXPECT_EQ(registry.GetValueNames(kUser, u"k"), (Names{u"old", u"a", u"b"}));

  registry.FailWritesFrom(4);
  EXPECT_THROW(key->WriteText(u"c", u"3", RegType::String), RegistryError);
  EXPECT_THROW(key->DeleteValue(u"a"), RegistryError);
  registry.ClearWriteFailures();
  key->DeleteValue(u"a");
  EXPECT_EQ(registry.WriteCount(), 6u);
  EXPECT_EQ(registry.GetValueNames(kUser, u"k"), (Names{u"old", u"b"}));
}

}  // namespace
}  // namespace zelkora
