#pragma once
// The mnemonic of a caption: the letter after its single "&", the key that
// Alt takes for it.
#include <windows.h>

#include <string_view>

namespace zelkora::kit {

// The letter after the single "&" of a caption; 0 when it has none.
wchar_t MnemonicOf(std::wstring_view caption);
// True when `caption` has a mnemonic and `key` is that letter, in either case.
bool HasMnemonic(std::wstring_view caption, wchar_t key);

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
