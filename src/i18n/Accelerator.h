#pragma once
// A menu caption without its accelerator, for where no letter can be
// pressed (a tooltip): "&Save" reads "Save", the CJK "保存(&S)" reads "保存",
// and "&&" stays one "&".
#include <string>
#include <string_view>

namespace zelkora {

std::u16string WithoutAccelerator(std::u16string_view caption);

}  // namespace zelkora
