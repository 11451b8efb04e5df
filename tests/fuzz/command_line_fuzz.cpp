// Reads arbitrary UTF-16 as a raw command line and checks what the mode
// relies on: the program name is skipped to a tail of the text before its
// NUL, parameters are never empty and never hold a quote or a NUL, the name
// and value come from the parameters, and removing a value leaves no element
// equal to it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmdline/CommandLine.h"
#include "base/TextServices.h"
#include "model/ValueList.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Contains(const std::vector<std::u16string>& list, const std::u16string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  const std::u16string_view line = std::u16string_view(text).substr(0, text.find(u'\0'));
  const std::u16string_view rest = zelkora::SkipProgramName(text);
  Require(line.ends_with(rest));

  const std::vector<std::u16string> parameters = zelkora::SplitParameters(text);
  for (const std::u16string& parameter : parameters) {
    Require(!parameter.empty());
    Require(parameter.find(u'"') == std::u16string::npos && parameter.find(u'\0') == std::u16string::npos);
  }

  zelkora::CommandLineRequest request = zelkora::ParseParameters(parameters);
  Require(request.name.empty() || Contains(parameters, request.name));
  Require(request.value.empty() || Contains(parameters, request.value));

  // The text itself stands in for the stored value.
  request.insert = request.append = request.cleanUp = false;
  request.remove = true;
  std::vector<std::u16string> kept;
  zelkora::SplitValue(zelkora::BuildValue(request, text), kept);
  for (const std::u16string& element : kept) {
    Require(element.empty() || zelkora::CompareAsciiFolded(element, request.value) != 0);
  }
  return 0;
}
