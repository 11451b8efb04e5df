#pragma once
// How the two scope panels share the window's width.
namespace zelkora {

struct PanelColumns {
  int systemWidth;
  int splitterLeft;
  int userLeft;
  int userWidth;
};

// The system panel keeps `proportion` of the width left beside the splitter,
// rounded to the nearest pixel (halves to even).
PanelColumns ArrangePanelColumns(int clientWidth, int splitterWidth, double proportion);

// The proportion that a system panel of `systemWidth` pixels stands for.
double ProportionOf(int systemWidth, int clientWidth, int splitterWidth);

// The information panel's height out of `available` pixels between the
// toolbars and the status bar: `stored`, or `designed` when nothing usable
// is stored (-1, zero or less), kept between `minimum` and what leaves the
// trees above it `minimum` as well.
int InformationPanelHeight(int stored, int designed, int minimum, int available);

}  // namespace zelkora
