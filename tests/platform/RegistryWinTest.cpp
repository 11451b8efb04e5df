#include "platform/RegistryWin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ScratchKey.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class WinRegistryTest : public ScratchKeyTest {
 protected:
  std::u16string Path16(std::u16string_view below = {}) const {
    std::u16string path = u"\\";
    path.append(ToUtf16(Path())).append(below);
    return path;
  }
  WinRegistry registry_;
};

long CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RegistryError& error) {
    return error.code();
  }
  return ERROR_SUCCESS;
}

TEST_F(WinRegistryTest, WritesAndReadsThroughTheCoreInterface) {
  auto key = registry_.Create(RegRoot::CurrentUser, Path16(u"\\Environment"));
  ASSERT_NE(key, nullptr);
  key->WriteText(u"Path", u"C:\\Tools;\U0001F600", RegType::ExpandString);
  key->WriteText(u"", u"default", RegType::String);
  key->WriteDword(u"Count", 42);

  auto read = registry_.Open(RegRoot::CurrentUser, Path16(u"\\environment"), RegAccess::Read);
  ASSERT_NE(read, nullptr);
  EXPECT_THAT(read->ValueNames(), UnorderedElementsAre(u"Path", u"", u"Count"));
  EXPECT_EQ(read->ReadText(u"PATH"), u"C:\\Tools;\U0001F600");
  EXPECT_EQ(read->ValueType(u"Path"), RegType::ExpandString);
  EXPECT_EQ(read->ReadText(u""), u"default");
  EXPECT_EQ(read->ReadDword(u"Count"), 42u);
  EXPECT_EQ(read->ReadText(u"Count"), std::nullopt);
  EXPECT_EQ(read->ReadDword(u"Path"), std::nullopt);
  EXPECT_EQ(read->ValueType(u"missing"), std::nullopt);

  auto parent = registry_.Open(RegRoot::CurrentUser, Path16(), RegAccess::Full64View);
  ASSERT_NE(parent, nullptr);
  EXPECT_THAT(parent->SubkeyNames(), ElementsAre(u"Environment"));
}

TEST_F(WinRegistryTest, FailuresAreReportedByTheirWin32Codes) {
  EXPECT_EQ(registry_.Open(RegRoot::CurrentUser, Path16(u"\\missing"), RegAccess::Read), nullptr);
  EXPECT_EQ(registry_.Open(RegRoot::CurrentUser, Path16(u"\\missing"), RegAccess::Full), nullptr);

  auto read = registry_.Open(RegRoot::CurrentUser, Path16(), RegAccess::Read);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(CodeOf([&] { read->WriteText(u"v", u"x", RegType::String); }), ERROR_ACCESS_DENIED);
  EXPECT_EQ(CodeOf([&] { read->WriteDword(u"v", 1); }), ERROR_ACCESS_DENIED);

  auto full = registry_.Open(RegRoot::CurrentUser, Path16(), RegAccess::Full);
  ASSERT_NE(full, nullptr);
  full->WriteText(u"v", u"x", RegType::String);
  EXPECT_EQ(CodeOf([&] { read->DeleteValue(u"v"); }), ERROR_ACCESS_DENIED);
  EXPECT_EQ(read->ReadText(u"v"), u"x");
  try {
    read->WriteText(u"Named", u"x", RegType::String);
    FAIL() << "a read-only key took a write";
  } catch (const RegistryError& error) {
    EXPECT_STREQ(error.what(), "Failed to set data for 'Named'");
  }

  EXPECT_NE(CodeOf([&] { registry_.LoadHive(u"ZelkoraNoHive", u"C:\\no\\such\\ntuser.dat"); }), ERROR_SUCCESS);
  EXPECT_EQ(CodeOf([&] { registry_.DeleteKeyTree(RegRoot::CurrentUser, u""); }), ERROR_INVALID_PARAMETER);
}

// Deleting what is already gone is no error: a save must not stop on a value
// that another program removed a moment earlier.
TEST_F(WinRegistryTest, DeletingWhatIsGoneSucceeds) {
  auto key = registry_.Create(RegRoot::CurrentUser, Path16(u"\\Exclusions\\deeper"));
  key->WriteDword(u"PATH", 1);
  key->DeleteValue(u"path");
  key->DeleteValue(u"path");
  EXPECT_THAT(key->ValueNames(), ElementsAre());

  registry_.DeleteKeyTree(RegRoot::CurrentUser, Path16(u"\\Exclusions"));
  registry_.DeleteKeyTree(RegRoot::CurrentUser, Path16(u"\\Exclusions"));
  EXPECT_EQ(registry_.Open(RegRoot::CurrentUser, Path16(u"\\Exclusions"), RegAccess::Read), nullptr);
}

}  // namespace
}  // namespace zelkora::platform
