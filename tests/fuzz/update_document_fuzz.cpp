// Feeds arbitrary bytes to the update document reader and the verdict built
// on it: no crash, no endless loop, and an offer always carries a usable
// size and a history whose line breaks are CR LF only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/UpdateCheckRules.h"
#include "update/UpdateDocument.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto document = zelkora::ParseUpdateDocument(bytes);
  const zelkora::UpdateAnswer answer = zelkora::JudgeUpdateAnswer(bytes, u"1.0.0.1");
  if (!document) Require(answer.verdict == zelkora::UpdateVerdict::Failed);
  if (answer.verdict == zelkora::UpdateVerdict::Offer) {
    Require(answer.size > 0);
    const std::u16string& history = answer.history;
    for (std::size_t i = 0; i < history.size(); ++i) {
      if (history[i] == u'\r') Require(i + 1 < history.size() && history[i + 1] == u'\n');
      if (history[i] == u'\n') Require(i > 0 && history[i - 1] == u'\r');
    }
  }
  return 0;
}
