// The command-line help window: its columns follow the measured texts, and
// its OK button is the default one.
#include <gtest/gtest.h>

#include <vector>

#include "DialogDriver.h"
#include "cmdline/FormCmdHelp.h"

namespace zelkora::ui {
namespace {

// Label order of the window: header, link, then the set heading, its syntax
// and argument, four switches each with its explanation, and the heading,
// syntax and argument of insert, append, remove and delete, and the heading
// and four syntax lines of the forms for scripts.
constexpr std::size_t kLabelCount = 30;
constexpr std::size_t kSetSyntax = 3;
constexpr std::size_t kFirstSwitch = 5;

TEST(HelpWindow, ColumnsStandApartHoweverWideTheTextsAre) {
  for (const UINT dpi : {96u, 144u}) {
    for (const int extra : {0, 40, 400}) {
      // Every text wider than designed by `extra` pixels.
      const std::vector<int> designWidths{215, 248, 105, 97, 67, 11, 270, 10, 254, 11, 185, 12, 170,
                                          72,  95,  67,  80, 98, 67, 84, 77,  67, 89,  55, 38,
                                          190, 180, 290, 165, 225};
      std::vector<int> widths;
      for (int width : designWidths) widths.push_back(MulDiv(width, static_cast<int>(dpi), 96) + extra);
      const TfrmCmdHelp::Layout layout = TfrmCmdHelp::LayOut(widths, dpi);
      ASSERT_EQ(layout.boxes.size(), kLabelCount);
      for (std::size_t i = 0; i < kLabelCount; ++i) {
        const RECT& box = layout.boxes[i];
        EXPECT_GE(box.right - box.left, widths[i]) << i << " at " << dpi;
        EXPECT_LE(box.right, layout.clientWidth) << i << " at " << dpi;
        for (std::size_t j = i + 1; j < kLabelCount; ++j) {
          RECT overlap{};
          EXPECT_FALSE(IntersectRect(&overlap, &box, &layout.boxes[j])) << i << " and " << j << " at " << dpi;
        }
      }
      // The switches' explanations share one column.
      for (std::size_t i = kFirstSwitch; i < kFirstSwitch + 8; i += 2)
        EXPECT_EQ(layout.boxes[i + 1].left, layout.boxes[kFirstSwitch + 1].left) << i;
      EXPECT_GT(layout.boxes[kSetSyntax + 1].left, layout.boxes[kSetSyntax].right) << "argument after its syntax";
      if (extra == 0) {
        EXPECT_EQ(layout.clientWidth, MulDiv(586, static_cast<int>(dpi), 96));
      }
    }
  }
}

TEST(HelpWindow, ReturnAndEscapeCloseItAsOkDoes) {
  for (const WORD key : {WORD{VK_RETURN}, WORD{VK_ESCAPE}}) {
    test::WhenDialogOpens([key](HWND window) {
      test::PressKey(window, key);
      // Should the key not close it, the close box does, and the answer tells.
      test::ClickCloseBox(window);
    });
    EXPECT_EQ(TfrmCmdHelp::createAndShowModal(), IDOK) << key;
  }
}

}  // namespace
}  // namespace zelkora::ui
