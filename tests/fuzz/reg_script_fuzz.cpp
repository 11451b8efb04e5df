// Reads arbitrary bytes as a registry script and checks what the restore
// relies on: the reader never fails on content, and what it read, written
// again by the backup's writer, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "doubles/ScriptCodePages.h"
#include "system/RegScript.h"
#include "system/RegScriptReader.h"

namespace {

using zelkora::testing::FromLatin1;
using zelkora::testing::ToLatin1;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The writer has no escape for a line break in a name.
bool HasLineBreak(std::u16string_view text) { return text.find_first_of(u"\r\n") != std::u16string_view::npos; }

bool Writable(const std::vector<zelkora::RegScriptSection>& sections) {
  for (const auto& section : sections) {
    for (const auto& value : section.values) {
      if (HasLineBreak(value.name)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zelkora::RegScriptContent content = zelkora::ReadRegScript({data, size}, FromLatin1);
  Require(content.recognised || content.sections.empty());
  if (!content.recognised || !Writable(content.sections)) return 0;
  const std::vector<std::uint8_t> written = zelkora::WriteRegScript(content.sections, ToLatin1);
  const zelkora::RegScriptContent again = zelkora::ReadRegScript(written, FromLatin1);
  Require(again.recognised && again.problems.empty());
  Require(again.sections.size() == content.sections.size());
  for (std::size_t i = 0; i < again.sections.size(); ++i) {
    Require(again.sections[i].key == content.sections[i].key);
    Require(again.sections[i].values == content.sections[i].values);
  }
  return 0;
}
