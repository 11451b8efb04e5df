#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ScratchKey.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "settings/IniFileWin.h"
#include "settings/OptionsWin.h"
#include "settings/RegistryOptionsStore.h"

namespace zelkora::platform {
namespace {

std::vector<ToolbarRecord> Toolbars() { return {{u"tbMain", true, u"tbxDockToolbar", 0, 0}}; }

// A file in the temporary folder with the given bytes, removed at the end.
class TempIni {
 public:
  explicit TempIni(const std::string& bytes) {
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    path_ = std::wstring(folder) + L"zelkora-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter_) + L".ini";
    std::ofstream(std::filesystem::path(path_), std::ios::binary) << bytes;
  }
  ~TempIni() {
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path_.c_str());
  }
  std::u16string Path() const { return ToUtf16(path_); }
  std::string Bytes() const {
    std::ifstream in(std::filesystem::path(path_), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void MakeReadOnly() const { SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY); }

 private:
  static inline int counter_ = 0;
  std::wstring path_;
};

TEST(OptionsIniFile, AnEmptyFileIsPortableAndTheFirstSaveFillsIt) {
  TempIni ini("");
  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  ASSERT_TRUE(options->isUSB());
  options->Load();
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->skin, u"Default");
  options->left = 10;
  options->Save();

  WinIniFile file(ini.Path());
  EXPECT_EQ(file.KeyNames(u"Zelkora"),
            (std::vector<std::u16string>{u"onExitConfirmation", u"onDeleteConfirmation", u"checkForUpdates",
                                         u"isAnimation", u"showInformation", u"showReadOnly", u"skin", u"isMaximized",
                                         u"left", u"top", u"width", u"height", u"language", u"id"}));
  EXPECT_EQ(file.ReadString(u"Zelkora", u"left"), u"10");
  EXPECT_EQ(file.ReadString(u"Toolbars_tbMain", u"Visible"), u"1");
  EXPECT_EQ(file.ReadString(u"Toolbars_tbMain", u"Rev"), u"2000");
  EXPECT_TRUE(file.KeyNames(u"Exclusions").empty()) << "no section for an empty list";
  EXPECT_EQ(ini.Bytes().find("[Exclusions]"), std::string::npos);

  options->GetExclusions().Add(u"PATH", false, true);
  options->Save();
  EXPECT_EQ(file.ReadString(u"Exclusions", u"PATH"), u"1");
  options->GetExclusions().Clear();
  options->Save();
  EXPECT_EQ(ini.Bytes().find("[Exclusions]"), std::string::npos) << "the removed entry does not survive";
}

TEST(OptionsIniFile, EmptyAndMissingTextsDiffer) {
  TempIni ini("[Zelkora]\r\nskin=\r\nleft=abc\r\ntop=  25  \r\n[Exclusions]\r\nPath=1\r\nPATH=2\r\nINCLUDE=abc\r\n");
  WinIniFile file(ini.Path());
  EXPECT_EQ(file.ReadString(u"Zelkora", u"skin"), u"");
  EXPECT_EQ(file.ReadString(u"Zelkora", u"language"), std::nullopt);
  EXPECT_EQ(file.ReadString(u"Nowhere", u"skin"), std::nullopt);

  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  options->Load();
  EXPECT_EQ(options->skin, u"");
  EXPECT_EQ(options->language(), u"English");
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->top, 25) << "the system trims the blanks around a value";
  EXPECT_EQ(options->GetExclusions().Count(), 2u);
  EXPECT_FALSE(options->GetExclusions().isSplit(u"PATH"));
  EXPECT_TRUE(options->GetExclusions().isCheck(u"INCLUDE"));
}

TEST(OptionsIniFile, AReadOnlyFileStaysUnchanged) {
  const std::string bytes = "; mine\r\n[Zelkora]\r\nleft=5\r\n";
  TempIni ini(bytes);
  ini.MakeReadOnly();
  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  ASSERT_TRUE(options->isCD());
  options->Load();
  EXPECT_EQ(options->left, 5);
  options->left = 77;
  options->GetExclusions().Add(u"PATH", false, false);
  options->Save();
  EXPECT_EQ(ini.Bytes(), bytes);
}

TEST(OptionsIniFile, NoFileMeansTheRegistry) {
  WinRegistry registry;
  EXPECT_EQ(CreateOptions(u"", registry, Toolbars())->mode(), OptionsMode::Registry);
  EXPECT_EQ(CreateOptions(u"C:\\no\\such\\zelkora.ini", registry, Toolbars())->mode(), OptionsMode::Registry);
  wchar_t folder[MAX_PATH]{};
  GetTempPathW(MAX_PATH, folder);
  EXPECT_EQ(ProbeIniFile(AsUtf16(folder)), IniFileState::Missing) << "a folder is no INI file";
}

class OptionsRegistryTest : public ScratchKeyTest {
 protected:
  std::unique_ptr<TOptions> Load() {
    auto options = std::make_unique<TOptions>(
        OptionsMode::Registry, std::make_unique<RegistryOptionsStore>(registry_, ToUtf16(Path())), 1, Toolbars());
    options->Load();
    return options;
  }
  WinRegistry registry_;
};

TEST_F(OptionsRegistryTest, SaveCreatesEveryValueAndTheExclusionsKey) {
  auto options = Load();
  options->Save();
  std::vector<std::wstring> names;
  ASSERT_EQ(Key().ValueNames(names), ERROR_SUCCESS);
  EXPECT_EQ(names.size(), 14u);
  DWORD left = 0;
  EXPECT_EQ(Key().ReadDword(L"left", left), ERROR_SUCCESS);
  EXPECT_EQ(left, 0xFFFFFFFFu);
  std::wstring skin;
  EXPECT_EQ(Key().ReadText(L"skin", skin), ERROR_SUCCESS);
  EXPECT_EQ(skin, L"Default");
  std::vector<std::wstring> subkeys;
  ASSERT_EQ(Key().SubkeyNames(subkeys), ERROR_SUCCESS);
  std::sort(subkeys.begin(), subkeys.end());
  EXPECT_EQ(subkeys, (std::vector<std::wstring>{L"Exclusions", L"tbMain"}));

  options->GetExclusions().Add(u"PATH", false, true);
  options->Save();
  EXPECT_FALSE(Load()->GetExclusions().isSplit(u"Path"));
}

TEST_F(OptionsRegistryTest, WrongTypesAndEmptyTextsReadAsDefaults) {
  ASSERT_EQ(Key().WriteText(L"left", L"100", REG_SZ), ERROR_SUCCESS);
  ASSERT_EQ(Key().WriteText(L"skin", L"", REG_SZ), ERROR_SUCCESS);
  ASSERT_EQ(Key().WriteDword(L"top", 40), ERROR_SUCCESS);
  auto options = Load();
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->top, 40);
  EXPECT_EQ(options->skin, u"Default");
}

}  // namespace
}  // namespace zelkora::platform
