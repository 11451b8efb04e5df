// Loads options from an arbitrary INI file and checks that loading never
// fails and that what it loaded survives a save and a second load; reads
// the same text with the INI line reader and checks that every name it
// finds survives the key escape, in both kinds of file.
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

struct Loaded {
  explicit Loaded(std::unique_ptr<zelkora::MemoryIniFile> owned) : file(owned.get()) {
    options = std::make_unique<zelkora::TOptions>(
        zelkora::OptionsMode::Portable, std::make_unique<zelkora::IniOptionsStore>(std::move(owned)), 7,
        std::vector<zelkora::ToolbarRecord>{{u"tbMain", true, u"tbxDockToolbar", 0, 0}});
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
  for (const zelkora::IniLine& line : zelkora::IniSectionLines(lines, u"Exclusions")) {
    for (const bool asciiOnly : {false, true}) {
      const std::u16string key = zelkora::EscapeIniKey(line.key, asciiOnly);
      Require(zelkora::UnescapeIniKey(key) == line.key);
      const std::optional<zelkora::IniLine> stored = zelkora::IniKeyLine(key + u"=1");
      Require(line.key.empty() || (stored && stored->key == key));
    }
  }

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
  Require(a.GetExclusions().Count() == b.GetExclusions().Count());
  for (std::size_t i = 0; i < a.GetExclusions().Count(); ++i) {
    const std::u16string name = a.GetExclusions().GetKey(i);
    Require(name == b.GetExclusions().GetKey(i));
    Require(a.GetExclusions().isSplit(name) == b.GetExclusions().isSplit(name));
    Require(a.GetExclusions().isCheck(name) == b.GetExclusions().isCheck(name));
  }
  return 0;
}
