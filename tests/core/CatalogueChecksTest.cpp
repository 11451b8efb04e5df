// The catalogues under resources/locale against the template and the menus:
// every text translated, placeholders and accelerators kept, every menu item,
// label and button with an accelerator and no accelerator letter twice in
// one menu, dialog or window, and a catalogue for every language of the
// table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/PoFile.h"
#include "i18n/LanguageSelection.h"
#include "i18n/Languages.h"
#include "i18n/MoCatalogue.h"
#include "base/TextServices.h"
#include "editor/MenuLayout.h"

namespace zelkora {
namespace {

namespace fs = std::filesystem;
using testing::PoFile;

const fs::path kLocale = fs::path(ZELKORA_SOURCE_DIR) / "resources" / "locale";

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t unit : text) {
    if (unit < 0x80) {
      narrow += static_cast<char>(unit);
    } else if (unit < 0x800) {
      narrow += static_cast<char>(0xC0 | (unit >> 6));
      narrow += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      narrow += static_cast<char>(0xE0 | (unit >> 12));
      narrow += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      narrow += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return narrow;
}

// "%s", "%d" and "%1" to "%9", sorted: a translation may move them.
std::vector<std::u16string> Placeholders(std::u16string_view text) {
  std::vector<std::u16string> found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'%') continue;
    const char16_t next = text[i + 1];
    if (next == u'%') {
      ++i;
    } else if (next == u's' || next == u'd' || (next >= u'1' && next <= u'9')) {
      found.emplace_back(text.substr(i, 2));
      ++i;
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The letters after single '&'s ("&&" is a plain ampersand), folded.
std::vector<char16_t> Accelerators(std::u16string_view text) {
  std::vector<char16_t> letters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (i + 1 < text.size() && text[i + 1] == u'&') {
      ++i;
      continue;
    }
    if (i + 1 < text.size()) letters.push_back(FoldNameUnit(text[i + 1]));
  }
  return letters;
}

// "TRANSLATORS: dialog: Options" and "menu: Edit; menu: tree context" name
// the groups whose accelerators must differ.
std::vector<std::string> GroupsOf(const testing::PoEntry& entry) {
  std::vector<std::string> groups;
  for (std::string comment : entry.comments) {
    const std::string tag = "TRANSLATORS: ";
    if (comment.rfind(tag, 0) != 0) continue;
    std::stringstream parts(comment.substr(tag.size()));
    std::string part;
    while (std::getline(parts, part, ';')) {
      part.erase(0, part.find_first_not_of(' '));
      for (const char* kind : {"menu: ", "dialog: ", "window: "}) {
        if (part.rfind(kind, 0) == 0) groups.push_back(part);
      }
    }
  }
  return groups;
}

struct Catalogue {
  std::string code;
  PoFile file;
  std::u16string Translate(const char16_t* english) const {
    const testing::PoEntry* entry = file.Find(english);
    return entry != nullptr && !entry->translated.empty() ? entry->translated : std::u16string(english);
  }
};

class CatalogueChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto read = testing::ReadPoFile((kLocale / "default.pot").string());
#ifdef _WIN32
    // Under Wine the source tree may not be reachable; the native run checks.
    if (!read) GTEST_SKIP() << "no source tree here";
#endif
    ASSERT_TRUE(read) << "resources/locale/default.pot is missing";
    templ = *read;
    for (const fs::directory_entry& folder : fs::directory_iterator(kLocale)) {
      if (!folder.is_directory()) continue;
      const auto po = testing::ReadPoFile((folder.path() / "default.po").string());
      ASSERT_TRUE(po) << folder.path() << " has no readable default.po";
      catalogues.push_back({folder.path().filename().string(), *po});
    }
    std::sort(catalogues.begin(), catalogues.end(), [](auto& a, auto& b) { return a.code < b.code; });
  }

  // The catalogues and English, the language of the sources.
  std::vector<Catalogue> AllLanguages() const {
    std::vector<Catalogue> all{Catalogue{"en", {}}};
    all.insert(all.end(), catalogues.begin(), catalogues.end());
    return all;
  }

  PoFile templ;
  std::vector<Catalogue> catalogues;
};

const char* const kMenuNames[] = {"menu bar",      "menu File", "menu Edit",        "menu View",
                                  "menu Toolbars", "menu Help", "tree context menu"};

TEST_F(CatalogueChecks, EveryLanguageOfTheTableHasACatalogue) {
  std::vector<std::u16string> codes;
  for (const Catalogue& catalogue : catalogues) codes.emplace_back(catalogue.code.begin(), catalogue.code.end());
  for (const Language& language : Languages()) {
    if (language.code == u"en") continue;
    // Its own catalogue, not one found by the first two letters.
    const std::optional<std::u16string> found = CatalogueCodeFor(language.code, codes);
    EXPECT_TRUE(found && SameCodeIgnoringCase(*found, language.code)) << "no catalogue for " << Narrow(language.code);
  }
}

TEST_F(CatalogueChecks, EveryTextIsTranslatedWithItsPlaceholdersAndAccelerators) {
  for (const Catalogue& catalogue : catalogues) {
    for (const testing::PoEntry& key : templ.entries) {
      const std::string where = catalogue.code + ": \"" + Narrow(key.english) + "\"";
      const testing::PoEntry* entry = catalogue.file.Find(key.english);
      if (entry == nullptr || entry->translated.empty()) {
        ADD_FAILURE() << where << " has no translation";
        continue;
      }
      EXPECT_FALSE(entry->fuzzy) << where << " is marked fuzzy";
      EXPECT_EQ(Placeholders(entry->translated), Placeholders(key.english)) << where << " changes its placeholders";
      EXPECT_EQ(Accelerators(entry->translated).size(), Accelerators(key.english).size())
          << where << " changes its number of accelerators";
    }
  }
}

// A menu item, or a label or button that the template's comments tag with
// its menu, dialog or window, is reached from the keyboard by its letter:
// exactly one, in English and in every catalogue.
TEST_F(CatalogueChecks, EveryMenuItemLabelAndButtonHasOneAccelerator) {
  for (const Catalogue& catalogue : AllLanguages()) {
    const auto check = [&](const std::string& group, const std::u16string& text) {
      EXPECT_EQ(Accelerators(text).size(), 1u)
          << catalogue.code << ": \"" << Narrow(text) << "\" in " << group << " needs one accelerator (&)";
    };
    for (const MenuId menu : kAllMenus) {
      for (const MenuLine& line : MenuLines(menu)) {
        if (const char16_t* caption = MenuLineCaption(line)) {
          check(kMenuNames[static_cast<std::size_t>(menu)], catalogue.Translate(caption));
        }
      }
    }
    for (const testing::PoEntry& key : templ.entries) {
      for (const std::string& group : GroupsOf(key)) check(group, catalogue.Translate(key.english.c_str()));
    }
  }
}

TEST_F(CatalogueChecks, NoAcceleratorTwiceInOneMenuDialogOrWindow) {
  for (const Catalogue& catalogue : AllLanguages()) {
    std::map<std::string, std::map<char16_t, std::u16string>> taken;
    const auto claim = [&](const std::string& group, const std::u16string& text) {
      for (char16_t letter : Accelerators(text)) {
        const auto [at, fresh] = taken[group].emplace(letter, text);
        if (!fresh && at->second != text) {
          ADD_FAILURE() << catalogue.code << ": \"" << Narrow(at->second) << "\" and \"" << Narrow(text)
                        << "\" share an accelerator in " << group;
        }
      }
    };
    // The menus as the program builds them.
    for (const MenuId menu : kAllMenus) {
      const std::string group = kMenuNames[static_cast<std::size_t>(menu)];
      for (const MenuLine& line : MenuLines(menu)) {
        if (const char16_t* caption = MenuLineCaption(line)) claim(group, catalogue.Translate(caption));
      }
    }
    // Dialogs and the main window, as the template's comments group them.
    for (const testing::PoEntry& key : templ.entries) {
      for (const std::string& group : GroupsOf(key)) claim(group, catalogue.Translate(key.english.c_str()));
    }
  }
}

TEST_F(CatalogueChecks, CompiledCataloguesReadBackAsWritten) {
  for (const Catalogue& catalogue : catalogues) {
    const fs::path compiled = fs::path(ZELKORA_LOCALE_DIR) / catalogue.code / "LC_MESSAGES" / "default.mo";
    std::ifstream in(compiled, std::ios::binary);
    ASSERT_TRUE(in) << compiled;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto read = MoCatalogue::Parse(bytes);
    ASSERT_TRUE(read) << compiled;
    for (const testing::PoEntry& entry : catalogue.file.entries) {
      if (entry.translated.empty() || entry.fuzzy) continue;
      EXPECT_EQ(read->Find(entry.english).value_or(u""), entry.translated)
          << catalogue.code << ": \"" << Narrow(entry.english) << "\"";
    }
  }
}

// The checks themselves: each catches the fault it is there for.
TEST(CatalogueCheckRules, PlaceholdersAndAccelerators) {
  EXPECT_EQ(Placeholders(u"'%s' from '%s' (%d%%)"), (std::vector<std::u16string>{u"%d", u"%s", u"%s"}));
  EXPECT_EQ(Placeholders(u"%2 before %1"), Placeholders(u"%1 then %2"));
  EXPECT_NE(Placeholders(u"Variable '%s'"), Placeholders(u"Variable '%d'"));
  EXPECT_TRUE(Placeholders(u"(for example, '%PATH%')").empty());
  EXPECT_EQ(Accelerators(u"Save && &exit"), std::vector<char16_t>{u'E'});
  EXPECT_EQ(Accelerators(u"\u7DE8\u96C6(&E)"), std::vector<char16_t>{u'E'});
  testing::PoEntry entry{u"&Edit", u"", {"TRANSLATORS: menu: Edit; menu: tree context", "other note"}, false};
  EXPECT_EQ(GroupsOf(entry), (std::vector<std::string>{"menu: Edit", "menu: tree context"}));
}

}  // namespace
}  // namespace zelkora
