#pragma once
// What an update check asks and how its answer is judged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

// The running version as the server names versions: "1.2.3.45".
std::u16string VersionText(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build);

// "/en/updates?build=45": nothing that tells one installation from another.
std::u16string UpdateRequestPath(std::uint16_t build);

// The server's base address with `path` after it: one "/" between them.
std::u16string JoinAddress(std::u16string_view base, std::u16string_view path);

// The size of the setup program: decimal digits, blanks around them
// allowed, above 0 and within a 32-bit signed integer.
std::optional<std::int32_t> ParseAnnouncedSize(std::u16string_view text);

enum class UpdateVerdict { Latest, Offer, Failed };

struct UpdateAnswer {
  UpdateVerdict verdict = UpdateVerdict::Failed;
  // With an offer: the server's version, its history (lines ending in CR LF
  // for the history box) and the announced size.
  std::u16string version;
  std::u16string history;
  std::int32_t size = 0;
};

// Any version text other than the running one is offered, an older one too;
// the comparison is exact, blanks around the text aside. A document that
// cannot be read, lacks an element or announces no usable size fails.
UpdateAnswer JudgeUpdateAnswer(std::string_view document, std::u16string_view runningVersion);

}  // namespace zelkora
