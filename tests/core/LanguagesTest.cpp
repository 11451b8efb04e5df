#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "i18n/LanguageSelection.h"
#include "i18n/Languages.h"
#include "i18n/Translate.h"
#include "editor/Skins.h"

namespace zelkora {
namespace {

// A catalogue of one text per code, written as msgfmt writes it.
std::string OneTextCatalogue(const std::string& english, const std::string& translated) {
  std::string bytes(28 + 16, '\0');
  const auto put = [&bytes](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  };
  put(0, 0x950412DEu);
  put(8, 1);
  put(12, 28);
  put(16, 36);
  put(28, static_cast<std::uint32_t>(english.size()));
  put(32, static_cast<std::uint32_t>(bytes.size()));
  bytes += english + '\0';
  put(36, static_cast<std::uint32_t>(translated.size()));
  put(40, static_cast<std::uint32_t>(bytes.size()));
  bytes += translated + '\0';
  return bytes;
}

class FakeCatalogues final : public CatalogueSource {
 public:
  std::map<std::u16string, std::string> files;
  std::vector<std::u16string> Codes() const override {
    std::vector<std::u16string> codes;
    for (const auto& [code, bytes] : files) codes.push_back(code);
    return codes;
  }
  std::optional<std::string> Read(std::u16string_view code) const override {
    const auto found = files.find(std::u16string(code));
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
};

class LanguageSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogues.files[u"de"] = OneTextCatalogue("&File", "&Datei");
    catalogues.files[u"pt_BR"] = OneTextCatalogue("&File", "&Arquivo");
    catalogues.files[u"ru"] = "not a catalogue";
  }
  void TearDown() override { SelectLanguage(u"en", FakeCatalogues{}); }
  FakeCatalogues catalogues;
};

TEST_F(LanguageSelectionTest, FindsTheCatalogueByCodeThenByItsFirstTwoLetters) {
  struct Case {
    std::u16string_view code;
    std::u16string_view expected;  // empty: English
  };
  const Case cases[] = {
      {u"de", u"de"},       {u"DE", u"de"},       {u"pt_br", u"pt_BR"}, {u"de_AT", u"de"},
      {u"en", u""},         {u"en_US", u""},      {u"german", u""},     {u"ru", u""},  // unreadable
      {u"d", u""},          {u"", u""},
  };
  for (const Case& c : cases) {
    const std::u16string code(c.code);
    EXPECT_EQ(SelectLanguage(c.code, catalogues), c.expected) << std::string(code.begin(), code.end());
    EXPECT_EQ(_(u"&File"), c.expected == u"de"      ? u"&Datei"
                           : c.expected == u"pt_BR" ? u"&Arquivo"
                                                    : u"&File");
  }
}

TEST_F(LanguageSelectionTest, ASecondSelectionReplacesTheFirst) {
  SelectLanguage(u"de", catalogues);
  SelectLanguage(u"xx", catalogues);
  EXPECT_EQ(_(u"&File"), u"&File");
  EXPECT_EQ(SelectedLanguageCode(), u"xx");
}

TEST(Languages, TableMatchesNamesExactly) {
  EXPECT_EQ(Languages().front().name, u"English");
  EXPECT_EQ(FindLanguageRow(u"German"), 11u);
  EXPECT_EQ(Languages()[11].code, u"de");
  EXPECT_FALSE(FindLanguageRow(u"german"));
  EXPECT_FALSE(FindLanguageRow(u""));
  EXPECT_TRUE(IsRightToLeftLanguage(u"ar"));
  EXPECT_FALSE(IsRightToLeftLanguage(u"de"));
}

// The list shows each language by its own name and its English one; the
// English name alone stays what the options store.
TEST(Languages, TheListNamesEachLanguageInItselfAndInEnglish) {
  EXPECT_EQ(LanguageListText(Languages()[*FindLanguageRow(u"German")]), u"Deutsch (German)");
  EXPECT_EQ(LanguageListText(Languages()[*FindLanguageRow(u"Japanese")]), u"日本語 (Japanese)");
  EXPECT_EQ(LanguageListText(Languages()[*FindLanguageRow(u"Arabic")]), u"العربية (Arabic)");
  EXPECT_EQ(LanguageListText(Languages().front()), u"English");
  std::set<std::u16string_view> ownNames;
  for (const Language& language : Languages()) {
    EXPECT_FALSE(language.ownName.empty()) << std::string(language.name.begin(), language.name.end());
    EXPECT_TRUE(ownNames.insert(language.ownName).second) << "two languages with one name";
  }
}

TEST(Skins, ListIsSortedWithDefaultFirst) {
  const std::vector<std::u16string> expected{u"Default",     u"Aluminum",         u"Athen",
                                             u"Dream",       u"Eos",              u"Human",
                                             u"Leopard",     u"Office 2003",      u"Office 2007 Black",
                                             u"Office 2007 Blue", u"Office 2007 Silver", u"Office XP",
                                             u"Xito"};
  EXPECT_EQ(SkinListNames(), expected);
  for (const SkinPalette& skin : Skins()) EXPECT_EQ(skin.colours.has_value(), skin.name != u"Default");
}

TEST(Skins, SwitchIgnoresCaseAndKeepsTheSkinOnAnUnknownName) {
  EXPECT_TRUE(SwitchSkin(u"office xp"));
  EXPECT_EQ(ActiveSkin().name, u"Office XP");
  EXPECT_FALSE(SwitchSkin(u"Windows 95"));
  EXPECT_EQ(ActiveSkin().name, u"Office XP");
  EXPECT_TRUE(SwitchSkin(u"Default"));
  EXPECT_FALSE(ActiveSkin().colours);
}

}  // namespace
}  // namespace zelkora
