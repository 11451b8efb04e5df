#include "settings/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "doubles/MemoryIniFile.h"
#include "doubles/MemoryRegistry.h"
#include "settings/IniOptionsStore.h"
#include "settings/RegistryOptionsStore.h"

namespace zelkora {
namespace {

constexpr std::int32_t kFreshId = 1765000000;
constexpr std::u16string_view kKey = u"Software\\Zelkora";
constexpr std::u16string_view kExclusionsKey = u"Software\\Zelkora\\Exclusions";

std::vector<ToolbarRecord> Toolbars() { return {{u"tbMain", true, u"tbxDockToolbar", 0, 0}}; }

std::unique_ptr<TOptions> OverRegistry(MemoryRegistry& registry) {
  auto options = std::make_unique<TOptions>(OptionsMode::Registry, std::make_unique<RegistryOptionsStore>(registry),
                                            kFreshId, Toolbars());
  options->Load();
  return options;
}

// The INI options over a file that the test keeps an eye on.
struct IniOptions {
  explicit IniOptions(OptionsMode mode = OptionsMode::Portable) {
    auto owned = std::make_unique<MemoryIniFile>();
    file = owned.get();
    options = std::make_unique<TOptions>(mode, std::make_unique<IniOptionsStore>(std::move(owned)), kFreshId,
                                         Toolbars());
  }
  MemoryIniFile* file;
  std::unique_ptr<TOptions> options;
};

std::vector<std::u16string> Keys(const TExclusions& list) {
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list.GetKey(i));
  return names;
}

TEST(Options, ModeFollowsTheIniFile) {
  EXPECT_EQ(OptionsModeOf(IniFileState::Missing), OptionsMode::Registry);
  EXPECT_EQ(OptionsModeOf(IniFileState::Writable), OptionsMode::Portable);
  EXPECT_EQ(OptionsModeOf(IniFileState::ReadOnly), OptionsMode::ReadOnlyMedia);
  IniOptions cd(OptionsMode::ReadOnlyMedia);
  EXPECT_TRUE(cd.options->isCD());
  EXPECT_FALSE(cd.options->isUSB());
}

TEST(Options, FirstRunHasDefaultsAndTheFirstSaveStoresThemAll) {
  MemoryRegistry registry;
  auto options = OverRegistry(registry);
  EXPECT_FALSE(options->onExitConfirmation);
  EXPECT_FALSE(options->onDeleteConfirmation);
  EXPECT_TRUE(options->checkForUpdates);
  EXPECT_TRUE(options->isAnimation);
  EXPECT_TRUE(options->showInformation);
  EXPECT_TRUE(options->showReadonly);
  EXPECT_TRUE(options->keepHistory);
  EXPECT_FALSE(options->isMaximized);
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->height, -1);
  EXPECT_EQ(options->informationHeight, -1);
  EXPECT_EQ(options->skin, u"Default");
  EXPECT_EQ(options->language(), u"English");
  EXPECT_EQ(options->id, kFreshId);
  EXPECT_EQ(options->GetExclusions().Count(), 0u);
  EXPECT_FALSE(registry.HasKey(RegRoot::CurrentUser, kKey)) << "loading creates nothing";

  options->Save();
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kKey),
            (std::vector<std::u16string>{u"onExitConfirmation", u"onDeleteConfirmation", u"checkForUpdates",
                                         u"isAnimation", u"showInformation", u"showReadOnly", u"keepHistory", u"skin",
                                         u"isMaximized", u"left", u"top", u"width", u"height", u"informationHeight",
                                         u"language", u"id"}));
  EXPECT_EQ(registry.GetType(RegRoot::CurrentUser, kKey, u"skin"), RegType::String);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kKey, u"left"), 0xFFFFFFFFu);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kKey, u"checkForUpdates"), 1u);
  EXPECT_TRUE(registry.HasKey(RegRoot::CurrentUser, kExclusionsKey));
  EXPECT_TRUE(registry.GetValueNames(RegRoot::CurrentUser, kExclusionsKey).empty());
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\tbMain", u"Rev"), 2000u);
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, u"Software\\Zelkora\\tbMain", u"DockedTo"), u"tbxDockToolbar");

  // The identifier, once stored, stays.
  auto later = std::make_unique<TOptions>(OptionsMode::Registry, std::make_unique<RegistryOptionsStore>(registry),
                                          kFreshId + 100, Toolbars());
  later->Load();
  EXPECT_EQ(later->id, kFreshId);
}

TEST(Options, EveryFieldSurvivesASaveInBothStores) {
  MemoryRegistry registry;
  auto viaRegistry = OverRegistry(registry);
  IniOptions viaIni;
  viaIni.options->Load();
  for (TOptions* options : {viaRegistry.get(), viaIni.options.get()}) {
    options->onExitConfirmation = true;
    options->onDeleteConfirmation = true;
    options->checkForUpdates = false;
    options->isAnimation = false;
    options->showInformation = false;
    options->showReadonly = false;
    options->keepHistory = false;
    options->skin = u"Office";
    options->setLanguage(u"Deutsch");
    options->left = -20;
    options->top = 30;
    options->width = 640;
    options->height = 480;
    options->informationHeight = 210;
    options->isMaximized = true;
    options->FindToolbar(u"tbMain")->visible = false;
    options->GetExclusions().Add(u"PATH", false, true);
    options->GetExclusions().Add(u"INCLUDE", true, false);
    options->Save();
  }
  EXPECT_EQ(viaIni.file->ReadString(u"Zelkora", u"left"), u"-20");
  EXPECT_EQ(viaIni.file->ReadString(u"Toolbars_tbMain", u"Visible"), u"0");
  EXPECT_EQ(viaIni.file->ReadSection(u"Exclusions"), (std::vector<IniLine>{{u"INCLUDE", u"2"}, {u"PATH", u"1"}}));

  viaRegistry = OverRegistry(registry);
  viaIni.options->GetExclusions().Clear();
  viaIni.options->Load();
  for (TOptions* options : {viaRegistry.get(), viaIni.options.get()}) {
    EXPECT_TRUE(options->onExitConfirmation);
    EXPECT_TRUE(options->onDeleteConfirmation);
    EXPECT_FALSE(options->checkForUpdates);
    EXPECT_FALSE(options->isAnimation);
    EXPECT_FALSE(options->showInformation);
    EXPECT_FALSE(options->showReadonly);
    EXPECT_FALSE(options->keepHistory);
    EXPECT_EQ(options->skin, u"Office");
    EXPECT_EQ(options->language(), u"Deutsch");
    EXPECT_EQ(options->left, -20);
    EXPECT_EQ(options->top, 30);
    EXPECT_EQ(options->width, 640);
    EXPECT_EQ(options->height, 480);
    EXPECT_EQ(options->informationHeight, 210);
    EXPECT_TRUE(options->isMaximized);
    EXPECT_FALSE(options->FindToolbar(u"tbMain")->visible);
    EXPECT_EQ(Keys(options->GetExclusions()), (std::vector<std::u16string>{u"INCLUDE", u"PATH"}));
    EXPECT_FALSE(options->GetExclusions().isSplit(u"Path"));
    EXPECT_FALSE(options->GetExclusions().isCheck(u"include"));
  }
}

TEST(Options, ReadingRulesOfTheRegistry) {
  MemoryRegistry registry;
  registry.SetText(RegRoot::CurrentUser, kKey, u"left", u"100");  // a number, but as text
  registry.SetDword(RegRoot::CurrentUser, kKey, u"top", 7);
  registry.SetText(RegRoot::CurrentUser, kKey, u"skin", u"");
  registry.SetDword(RegRoot::CurrentUser, kKey, u"language", 5);
  registry.SetDword(RegRoot::CurrentUser, kKey, u"isAnimation", 2);
  registry.SetText(RegRoot::CurrentUser, kKey, u"showInformation", u"0");
  registry.SetRaw(RegRoot::CurrentUser, kKey, u"id", RegType::Dword, {1, 2});  // too short
  auto options = OverRegistry(registry);
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->top, 7);
  EXPECT_EQ(options->skin, u"Default");
  EXPECT_EQ(options->language(), u"English");
  EXPECT_TRUE(options->isAnimation) << "any number but 0 is true";
  EXPECT_TRUE(options->showInformation);
  EXPECT_EQ(options->id, kFreshId);
}

TEST(Options, ReadingRulesOfTheIniFile) {
  IniOptions ini;
  ini.file->AddLine(u"Zelkora", u"skin", u"");
  ini.file->AddLine(u"zelkora", u"LEFT", u"12");
  ini.file->AddLine(u"Zelkora", u"top", u"abc");
  ini.file->AddLine(u"Zelkora", u"width", u"99999999999");
  ini.file->AddLine(u"Zelkora", u"height", u"-300");
  ini.file->AddLine(u"Zelkora", u"informationHeight", u"tall");
  ini.file->AddLine(u"Zelkora", u"isMaximized", u"-1");
  ini.file->AddLine(u"Zelkora", u"checkForUpdates", u"");
  ini.options->Load();
  EXPECT_EQ(ini.options->skin, u"") << "an empty INI text stays empty";
  EXPECT_EQ(ini.options->language(), u"English");
  EXPECT_EQ(ini.options->left, 12);
  EXPECT_EQ(ini.options->top, -1);
  EXPECT_EQ(ini.options->width, -1);
  EXPECT_EQ(ini.options->height, -300);
  EXPECT_EQ(ini.options->informationHeight, -1);
  EXPECT_TRUE(ini.options->isMaximized);
  EXPECT_TRUE(ini.options->checkForUpdates);
}

TEST(Options, IntegerTexts) {
  struct Case {
    std::u16string_view text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {{u"0", 0},
                        {u"-1", -1},
                        {u"+15", 15},
                        {u"2147483647", 2147483647},
                        {u"-2147483648", -2147483647 - 1},
                        {u"2147483648", std::nullopt},
                        {u"", std::nullopt},
                        {u"-", std::nullopt},
                        {u"1x", std::nullopt},
                        {u"1 ", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInteger(c.text), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(Options, StoredExclusionsLoadWithTheirFlags) {
  IniOptions ini;
  ini.file->AddLine(u"Exclusions", u"BOTH", u"3");
  ini.file->AddLine(u"Exclusions", u"TEXT", u"abc");
  ini.file->AddLine(u"Exclusions", u"HIGH", u"5");  // bits beyond the two are ignored
  ini.file->AddLine(u"Exclusions", u"Path", u"1");
  ini.file->AddLine(u"Exclusions", u"PATH", u"2");  // hand-edited: the first one wins
  ini.file->AddLine(u"Exclusions", u"ZERO", u"0");
  ini.options->Load();
  const TExclusions& list = ini.options->GetExclusions();
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"BOTH", u"HIGH", u"Path", u"TEXT", u"ZERO"}));
  EXPECT_FALSE(list.isSplit(u"BOTH"));
  EXPECT_FALSE(list.isCheck(u"BOTH"));
  EXPECT_TRUE(list.isSplit(u"TEXT"));
  EXPECT_TRUE(list.isCheck(u"TEXT"));
  EXPECT_FALSE(list.isSplit(u"HIGH"));
  EXPECT_TRUE(list.isCheck(u"HIGH"));
  EXPECT_FALSE(list.isSplit(u"PATH"));

  MemoryRegistry registry;
  registry.SetText(RegRoot::CurrentUser, kExclusionsKey, u"TEXT", u"3");
  registry.SetDword(RegRoot::CurrentUser, kExclusionsKey, u"BOTH", 3);
  registry.SetDword(RegRoot::CurrentUser, kExclusionsKey, u"", 1);  // the key's default value names no variable
  auto options = OverRegistry(registry);
  EXPECT_EQ(Keys(options->GetExclusions()), (std::vector<std::u16string>{u"BOTH", u"TEXT"}));
  EXPECT_TRUE(options->GetExclusions().isSplit(u"TEXT"));
}

TEST(Options, SavedExclusionsEqualTheList) {
  MemoryRegistry registry;
  registry.SetDword(RegRoot::CurrentUser, kExclusionsKey, u"OLD", 1);
  auto options = OverRegistry(registry);
  options->GetExclusions().Remove(u"OLD");
  options->GetExclusions().Add(u"z", true, false);
  options->GetExclusions().Add(u"A_B", false, false);
  options->GetExclusions().Add(u"a", true, true);
  options->Save();
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kExclusionsKey),
            (std::vector<std::u16string>{u"a", u"A_B", u"z"}));
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kExclusionsKey, u"A_B"), 3u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kExclusionsKey, u"a"), 0u);

  IniOptions ini;
  ini.file->AddLine(u"Exclusions", u"OLD", u"1");
  ini.options->Load();
  ini.options->GetExclusions().Clear();
  ini.options->Save();
  EXPECT_FALSE(ini.file->HasSection(u"Exclusions"));
  EXPECT_TRUE(ini.file->HasSection(u"Zelkora"));
  EXPECT_TRUE(ini.file->HasSection(u"Toolbars_tbMain"));
}

TEST(Options, ExclusionNamesSurviveTheIniSyntax) {
  const std::u16string_view names[] = {u" PATH ", u";LIB", u"A=B", u"[X", u"%", u"50%",
                                       u"\u03B1\u03B2", u"\u4E2D", u"\U0001F600", u"PLAIN"};
  for (const bool ansi : {false, true}) {
    IniOptions ini;
    if (ansi) ini.file->SetAnsi();
    ini.options->Load();
    std::int32_t flags = 0;
    for (std::u16string_view name : names) {
      ini.options->GetExclusions().Add(name, (flags & 1) == 0, (flags & 2) == 0);
      flags = (flags + 1) % 4;
    }
    ini.options->Save();
    // The stored keys are ones the INI syntax keeps as they are.
    for (const IniLine& line : ini.file->ReadSection(u"Exclusions")) {
      ASSERT_FALSE(line.key.empty());
      EXPECT_EQ(std::u16string_view(u";[ ").find(line.key.front()), std::u16string_view::npos);
      EXPECT_NE(line.key.back(), u' ');
      EXPECT_EQ(line.key.find(u'='), std::u16string::npos);
      if (ansi) {
        EXPECT_TRUE(std::all_of(line.key.begin(), line.key.end(), [](char16_t c) { return c < 0x80; }));
      }
    }

    IniOptions reloaded;
    for (const MemoryIniFile::Section& section : ini.file->Sections()) {
      for (const auto& [key, value] : section.lines) reloaded.file->AddLine(section.name, key, value);
    }
    reloaded.options->Load();
    const TExclusions& list = reloaded.options->GetExclusions();
    EXPECT_EQ(Keys(list), Keys(ini.options->GetExclusions()));
    flags = 0;
    for (std::u16string_view name : names) {
      EXPECT_EQ(list.isSplit(name), (flags & 1) == 0);
      EXPECT_EQ(list.isCheck(name), (flags & 2) == 0);
      flags = (flags + 1) % 4;
    }
  }
}

TEST(Options, ARepeatedExclusionsSectionIsOneList) {
  IniOptions ini;
  ini.file->AddLine(u"Exclusions", u"PATH", u"1");
  ini.file->AddLine(u"Exclusions", u"INCLUDE", u"2");
  ini.file->AddLine(u"Zelkora", u"left", u"5");
  ini.file->AddSectionCopy(u"Exclusions");
  ini.file->AddLine(u"Exclusions", u"path", u"3");  // stale: the first copy wins
  ini.file->AddLine(u"Exclusions", u"LIB", u"3");
  ini.options->Load();
  const TExclusions& list = ini.options->GetExclusions();
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"INCLUDE", u"LIB", u"PATH"}));
  EXPECT_TRUE(list.isCheck(u"PATH"));

  ini.options->GetExclusions().Remove(u"LIB");
  ini.options->Save();
  std::size_t copies = 0;
  for (const MemoryIniFile::Section& section : ini.file->Sections()) copies += section.name == u"Exclusions" ? 1 : 0;
  EXPECT_EQ(copies, 1u);
  EXPECT_EQ(ini.file->ReadSection(u"Exclusions"), (std::vector<IniLine>{{u"INCLUDE", u"2"}, {u"PATH", u"1"}}))
      << "the removed entry of the later copy does not come back";
}

TEST(Options, TheExclusionsGoInOneWrite) {
  IniOptions few;
  few.options->Load();
  few.options->GetExclusions().Add(u"PATH", true, true);
  few.options->Save();
  IniOptions many;
  many.options->Load();
  for (int i = 0; i < 500; ++i) {
    const std::string name = "VAR" + std::to_string(i);
    many.options->GetExclusions().Add(std::u16string(name.begin(), name.end()), false, true);
  }
  many.options->Save();
  EXPECT_EQ(many.file->WriteCount(), few.file->WriteCount());
  EXPECT_EQ(many.file->ReadSection(u"Exclusions").size(), 500u);
}

TEST(Options, AnInterruptedRegistrySaveKeepsEveryStoredExclusion) {
  MemoryRegistry registry;
  registry.SetDword(RegRoot::CurrentUser, kExclusionsKey, u"OLD", 1);
  registry.SetDword(RegRoot::CurrentUser, kExclusionsKey, u"path", 2);
  auto options = OverRegistry(registry);
  options->GetExclusions().Remove(u"OLD");
  options->GetExclusions().Remove(u"path");
  options->GetExclusions().Add(u"PATH", false, true);  // respelled
  options->GetExclusions().Add(u"A", true, true);
  options->GetExclusions().Add(u"B", true, true);

  // The fourteen settings and the removal of the respelled name go first:
  // fail at the first new value.
  registry.FailWriteNumber(14 + 2);
  EXPECT_THROW(options->Save(), RegistryError);
  std::vector<std::u16string> stored = registry.GetValueNames(RegRoot::CurrentUser, kExclusionsKey);
  EXPECT_NE(std::find(stored.begin(), stored.end(), u"OLD"), stored.end()) << "nothing went before the new values";

  options->Save();
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kExclusionsKey),
            (std::vector<std::u16string>{u"A", u"B", u"PATH"}));
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kExclusionsKey, u"PATH"), 1u);
}

TEST(Options, ReadOnlyMediaWritesNothing) {
  IniOptions cd(OptionsMode::ReadOnlyMedia);
  cd.file->AddLine(u"Zelkora", u"left", u"5");
  cd.options->Load();
  EXPECT_EQ(cd.options->left, 5);
  cd.options->left = 50;
  cd.options->GetExclusions().Add(u"PATH", false, true);
  cd.file->RefuseWrites(true);
  EXPECT_NO_THROW(cd.options->Save());
  EXPECT_EQ(cd.file->WriteCount(), 0u);
}

TEST(Options, SaveStopsAtTheFirstFailedWrite) {
  MemoryRegistry registry;
  auto options = OverRegistry(registry);
  options->onExitConfirmation = true;
  options->skin = u"Office";
  registry.FailWriteNumber(3);
  EXPECT_THROW(options->Save(), RegistryError);
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kKey),
            (std::vector<std::u16string>{u"onExitConfirmation", u"onDeleteConfirmation"}));

  IniOptions ini;
  ini.options->Load();
  ini.file->RefuseWrites(true);
  EXPECT_THROW(ini.options->Save(), std::runtime_error);
}

}  // namespace
}  // namespace zelkora
