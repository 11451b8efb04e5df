/*
 * Places the main window's child controls from the client rectangle, the toolbar and status bar
 * heights, the information options and a stored width proportion. Arrange does all the placing and
 * records the inputs it used in arranged_. OnSize compares fresh inputs against that record and
 * skips redundant work. The two splitter handlers turn a dragged position into a new proportion or
 * information height, then call Arrange.
 */
#include "ui/MainLayout.h"

#include <algorithm>

#include "editor/PanelLayout.h"
#include "kit/Dpi.h"

namespace zelkora::ui {
namespace {

// Sizes at 96 DPI; each use goes through Scale at dpi_.
constexpr int kSplitterWidth = 5;
constexpr int kSpacerHeight = 9;
constexpr int kInformationHeight = 163;
// The information panel shows its tabs and a few rows, the trees a few rows.
constexpr int kInformationMinimum = 80;

}  // namespace

MainLayout::MainLayout(MainLayoutParts parts, UINT dpi) : parts_(parts), dpi_(dpi) {}

void MainLayout::ShareEvenly() {
  RECT client{};
  GetClientRect(parts_.window, &client);
  const int splitterWidth = Scale(kSplitterWidth, dpi_);
  // The system panel takes half of what the splitter leaves: at 96 DPI a 631-pixel client gives
  // (631 - 5) / 2 = 313.
  proportion_ = ProportionOf((client.right - splitterWidth) / 2, client.right, splitterWidth);
}

MainLayout::Inputs MainLayout::CurrentInputs() const {
  RECT client{};
  GetClientRect(parts_.window, &client);
  return {client.right,
          client.bottom,
          parts_.toolbar.Height(),
          parts_.statusBar.Height(),
          parts_.options.showInformation,
          parts_.options.informationHeight,
          proportion_};
}

void MainLayout::OnSize() {
  // arranged_ starts with width -1, which no client rectangle reports, so the first OnSize always
  // arranges.
  if (CurrentInputs() == arranged_) return;
  Arrange();
}

void MainLayout::Arrange() {
  RECT client{};
  GetClientRect(parts_.window, &client);
  // Without a rebar nothing is placed and arranged_ stays as it was.
  if (parts_.toolbar.rebar() == nullptr) return;
  // The rebar refits to the new width first, so the Height read below includes any rows it wrapped
  // into.
  SendMessageW(parts_.toolbar.rebar(), WM_SIZE, 0, 0);
  // The rows paint only what a resize uncovers, which leaves old band edges
  // behind: they repaint whole.
  RedrawWindow(parts_.toolbar.rebar(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  parts_.statusBar.Resize();
  const int top = parts_.toolbar.Height() + Scale(kSpacerHeight, dpi_);
  int bottom = client.bottom - parts_.statusBar.Height();
  if (parts_.options.showInformation) {
    const int bar = Scale(kSplitterWidth, dpi_);
    // The last argument is the room between toolbars and status bar once the bar above the panel
    // is taken out.
    const int height = InformationPanelHeight(parts_.options.informationHeight, Scale(kInformationHeight, dpi_),
                                              Scale(kInformationMinimum, dpi_), bottom - top - bar);
    // The panel sits on the status bar and its bar directly above it: client bottom 570, status 22
    // and height 163 put the panel at 385, the bar at 380 and the trees' bottom at 380.
    parts_.informationPanel.Move(0, bottom - height, client.right, height);
    parts_.informationSplitter.Move(0, bottom - height - bar, client.right, bar);
    bottom -= height + bar;
  }
  ShowWindow(parts_.informationPanel.hwnd(), parts_.options.showInformation ? SW_SHOWNA : SW_HIDE);
  ShowWindow(parts_.informationSplitter.hwnd(), parts_.options.showInformation ? SW_SHOWNA : SW_HIDE);
  const int height = bottom - top;
  const PanelColumns columns = ArrangePanelColumns(client.right, Scale(kSplitterWidth, dpi_), proportion_);
  parts_.systemPanel.Move(0, top, columns.systemWidth, height);
  parts_.splitter.Move(columns.splitterLeft, top, Scale(kSplitterWidth, dpi_), height);
  parts_.userPanel.Move(columns.userLeft, top, columns.userWidth, height);
  // Inputs are read again after arranging, because the rebar's height may have changed above.
  arranged_ = CurrentInputs();
}

void MainLayout::OnSplitterMoved(int left) {
  RECT client{};
  GetClientRect(parts_.window, &client);
  const int splitterWidth = Scale(kSplitterWidth, dpi_);
  // The max(0, ...) keeps the upper bound from dropping below zero in a window narrower than the
  // splitter, which std::clamp requires.
  const int systemWidth = std::clamp(left, 0, std::max(0, static_cast<int>(client.right) - splitterWidth));
  proportion_ = ProportionOf(systemWidth, client.right, splitterWidth);
  Arrange();
}

void MainLayout::OnInformationSplitterMoved(int top) {
  RECT client{};
  GetClientRect(parts_.window, &client);
  const int panelBottom = client.bottom - parts_.statusBar.Height();
  // The height is the distance from the bar's bottom edge to the status bar, at least 1.
  parts_.options.informationHeight = std::max(1, panelBottom - (top + Scale(kSplitterWidth, dpi_)));
  Arrange();
  RECT panel{};
  GetWindowRect(parts_.informationPanel.hwnd(), &panel);
  // The height Arrange actually applied is read back, so the option keeps the bounded value rather
  // than the dragged one.
  parts_.options.informationHeight = panel.bottom - panel.top;
}

void MainLayout::ToggleInformation() {
  parts_.options.showInformation = !parts_.options.showInformation;
  Arrange();
}

}  // namespace zelkora::ui
