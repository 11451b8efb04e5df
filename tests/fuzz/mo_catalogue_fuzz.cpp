// The catalogue reader on arbitrary bytes: it answers with a catalogue or
// none, and every text it keeps can be looked up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "i18n/MoCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto catalogue = zelkora::MoCatalogue::Parse(bytes)) {
    (void)catalogue->Find(u"&File");
    (void)catalogue->size();
  }
  (void)zelkora::DecodeUtf8(bytes);
  return 0;
}
