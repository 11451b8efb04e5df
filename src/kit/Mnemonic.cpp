/*
 * Finds the letter that a caption's single "&" marks and compares it with a key, ignoring case
 * under the user's locale.
 */
#include "kit/Mnemonic.h"

namespace zelkora::kit {
namespace {

bool SameLetter(wchar_t a, wchar_t b) {
  return CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, &a, 1, &b, 1, nullptr, nullptr, 0) == CSTR_EQUAL;
}

}  // namespace

wchar_t MnemonicOf(std::wstring_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] != L'&') return caption[i + 1];
    // A doubled "&&" is a literal ampersand, so both halves are skipped.
    ++i;
  }
  return 0;
}

bool HasMnemonic(std::wstring_view caption, wchar_t key) {
  const wchar_t letter = MnemonicOf(caption);
  return letter != 0 && SameLetter(letter, key);
}

}  // namespace zelkora::kit
