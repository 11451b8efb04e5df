#pragma once
// Credits that the licences of what the program embeds ask for.
#include <string_view>

namespace zelkora::ui {

inline constexpr std::u16string_view kIconSetCredit =
    u"Silk icon set by Mark James, famfamfam.com, licensed under CC-BY 2.5";

}  // namespace zelkora::ui
