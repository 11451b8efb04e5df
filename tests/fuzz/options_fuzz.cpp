// Loads options from an arbitrary INI file and checks that loading never
// fails and that what it loaded survives a save and a second load; reads
// the same text with the INI line reader and checks that every name it
// finds, and every line taken whole as a name (blanks, ";", "[" and "="
// included), survives the key escape, in both kinds of file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "doubles/MemoryIniFile.h"
#include "settings/IniOptionsStore.h"
#include "settings/IniText.h"
#include "settings/Options.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Lines of "key=value"; a line "[name]" starts a section.
void Fill(zelkora::MemoryIniFile& file, std::u16string_view text) {
  std::u16string section = u"Zelkora";
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(u'\n'), text.size());
    const std::u16string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      section = line.substr(1, line.size() - 2);
      file.AddSectionCopy(section);
      continue;
    }
    const std::size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) continue;
    file.AddLine(section, line.substr(0, equals), line.substr(equals + 1));
  }
}

// A name stored through the escape comes back as it was.
void RequireKeySurvives(std::u16string_view name) {
  for (const bool asciiOnly : {false, true}) {
    const std::u16string key = zelkora::EscapeIniKey(name, asciiOnly);
    Require(zelkora::UnescapeIniKey(key) == name);
    const std::optional<zelkora::IniLine> stored = zelkora::IniKeyLine(key + u"=1");
    Require(name.empty() || (stored && stored->key == key && stored->value == u"1"));
    if (asciiOnly) {
      for (const char16_t unit : key) Require(unit < 0x80);
    }
  }
}

const std::vector<zelkora::ToolbarRecord> kToolbars{{u"tbMain", true, u"tbxDockToolbar", 0, 0},
                                                    {u"tbTools", false, u"tbxDockToolbar", 1, 200}};

struct Loaded {
  explicit Loaded(std::unique_ptr<zelkora::MemoryIniFile> owned) : file(owned.get()) {
    options = std::make_unique<zelkora::TOptions>(
        zelkora::OptionsMode::Portable, std::make_unique<zelkora::IniOptionsStore>(std::move(owned)), 7, kToolbars);
    options->Load();
  }
  zelkora::MemoryIniFile* file;
  std::unique_ptr<zelkora::TOptions> options;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  const std::vector<std::u16string_view> lines = zelkora::IniSplitLines(text);
  for (const zelkora::IniLine& line : zelkora::IniSectionLines(lines, u"Exclusions")) RequireKeySurvives(line.key);
  for (const std::u16string_view line : lines) RequireKeySurvives(line);

  auto owned = std::make_unique<zelkora::MemoryIniFile>();
  if (size % 2 == 1) owned->SetAnsi();
  Fill(*owned, text);
  Loaded first(std::move(owned));
  first.options->Save();

  auto copy = std::make_unique<zelkora::MemoryIniFile>(*first.file);
  Loaded second(std::move(copy));
  const zelkora::TOptions& a = *first.options;
  const zelkora::TOptions& b = *second.options;
  Require(a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.id == b.id);
  Require(a.skin == b.skin && a.language() == b.language() && a.isMaximized == b.isMaximized);
  Require(a.onExitConfirmation == b.onExitConfirmation && a.onDeleteConfirmation == b.onDeleteConfirmation &&
          a.isAnimation == b.isAnimation && a.checkForUpdates == b.checkForUpdates &&
          a.showInformation == b.showInformation && a.showReadonly == b.showReadonly &&
          a.keepHistory == b.keepHistory);
  for (const zelkora::ToolbarRecord& designed : kToolbars) {
    const zelkora::ToolbarRecord* loaded = first.options->FindToolbar(designed.name);
    const zelkora::ToolbarRecord* reloaded = second.options->FindToolbar(designed.name);
    Require(loaded != nullptr && reloaded != nullptr);
    Require(loaded->visible == reloaded->visible && loaded->dock == reloaded->dock &&
            loaded->dockRow == reloaded->dockRow && loaded->dockPos == reloaded->dockPos);
    // Only the visibility is the user's; the place is as designed.
    Require(loaded->dock == designed.dock && loaded->dockRow == designed.dockRow &&
            loaded->dockPos == designed.dockPos);
  }
  Require(a.GetExclusions().Count() == b.GetExclusions().Count());
  for (std::size_t i = 0; i < a.GetExclusions().Count(); ++i) {
    const std::u16string name = a.GetExclusions().GetKey(i);
    Require(name == b.GetExclusions().GetKey(i));
    Require(a.GetExclusions().isSplit(name) == b.GetExclusions().isSplit(name));
    Require(a.GetExclusions().isCheck(name) == b.GetExclusions().isCheck(name));
  }
  return 0;
}
