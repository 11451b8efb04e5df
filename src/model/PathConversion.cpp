/*
 * Converts each text, in order, to its short or long form, with one ErrorModeGuard held across the
 * whole loop. The result has one slot per text, so slot i answers texts[i]. A text whose
 * conversion throws, or one not reached before a stop request, keeps nullopt.
 */
#include "model/PathConversion.h"

#include <exception>

#include "base/FileSystem.h"

namespace zelkora {

std::vector<std::optional<std::u16string>> ConvertPaths(IFileSystem& fileSystem,
                                                        const std::vector<std::u16string>& texts, PathForm form,
                                                        std::stop_token stop) {
  std::vector<std::optional<std::u16string>> converted(texts.size());
  const ErrorModeGuard guard(fileSystem);
  for (std::size_t i = 0; i < texts.size() && !stop.stop_requested(); ++i) {
    try {
      converted[i] = form == PathForm::Short ? fileSystem.GetShortPath(texts[i]) : fileSystem.GetLongPath(texts[i]);
    } catch (const std::exception&) {
      // A path the system cannot convert keeps its text.
    }
  }
  return converted;
}

}  // namespace zelkora
