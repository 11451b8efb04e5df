/*
 * Converts between a stored proportion and pixel columns for the two panels, and clamps the
 * information panel's height.
 */
#include "editor/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace zelkora {

PanelColumns ArrangePanelColumns(int clientWidth, int splitterWidth, double proportion) {
  const int available = std::max(0, clientWidth - splitterWidth);
  const double wanted = static_cast<double>(available) * proportion;
  // nearbyint under the default rounding mode rounds halves to even.
  const int systemWidth = std::clamp(static_cast<int>(std::nearbyint(wanted)), 0, available);
  return {systemWidth, systemWidth, systemWidth + splitterWidth, std::max(0, clientWidth - systemWidth - splitterWidth)};
}

int InformationPanelHeight(int stored, int designed, int minimum, int available) {
  const int wanted = stored > 0 ? stored : designed;
  // The upper bound never drops below minimum, so clamp keeps lo <= hi even when available is
  // tiny.
  return std::clamp(wanted, minimum, std::max(minimum, available - minimum));
}

double ProportionOf(int systemWidth, int clientWidth, int splitterWidth) {
  const int available = clientWidth - splitterWidth;
  // Falls back to 0.5 when nothing is left beside the splitter.
  return available > 0 ? static_cast<double>(systemWidth) / available : 0.5;
}

}  // namespace zelkora
