#include "update/UpdateCheckRules.h"

#include <limits>

#include "base/TextServices.h"
#include "update/UpdateDocument.h"

namespace zelkora {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The history box breaks lines at CR LF only.
std::u16string WithCrLf(std::u16string_view text) {
  std::u16string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines += u"\r\n";
    } else {
      lines += text[i];
    }
  }
  return lines;
}

}  // namespace

std::u16string VersionText(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build) {
  return DecimalText(major) + u'.' + DecimalText(minor) + u'.' + DecimalText(release) + u'.' + DecimalText(build);
}

std::u16string UpdateRequestPath(std::uint16_t build) { return u"/en/updates?build=" + DecimalText(build); }

std::u16string JoinAddress(std::u16string_view base, std::u16string_view path) {
  while (base.ends_with(u'/')) base.remove_suffix(1);
  while (path.starts_with(u'/')) path.remove_prefix(1);
  return std::u16string(base) + u'/' + std::u16string(path);
}

std::optional<std::int32_t> ParseAnnouncedSize(std::u16string_view text) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  std::int64_t size = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    size = size * 10 + (c - u'0');
    if (size > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  // Nothing to download is no installer.
  if (size == 0) return std::nullopt;
  return static_cast<std::int32_t>(size);
}

UpdateAnswer JudgeUpdateAnswer(std::string_view document, std::u16string_view runningVersion) {
  UpdateAnswer answer;
  const std::optional<UpdateDocument> parsed = ParseUpdateDocument(document);
  if (!parsed || !parsed->version) return answer;
  const std::u16string_view version = Trimmed(*parsed->version);
  if (version == runningVersion) {
    answer.verdict = UpdateVerdict::Latest;
    return answer;
  }
  if (!parsed->history || !parsed->size) return answer;
  const std::optional<std::int32_t> size = ParseAnnouncedSize(*parsed->size);
  if (!size) return answer;
  answer.verdict = UpdateVerdict::Offer;
  answer.version = std::u16string(version);
  answer.history = WithCrLf(Trimmed(*parsed->history));
  answer.size = *size;
  return answer;
}

}  // namespace zelkora
