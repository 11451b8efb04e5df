#pragma once
// The information panel's content: the tab control with the Inspector grid
// and the Legend, each a ListView in report mode that asks for its texts as
// it paints. The Inspector's rows come from TInspector, the Legend's from
// its table; the window above decides when the rows are rebuilt.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <vector>

#include "aids/InformationRows.h"
#include "aids/Legend.h"
#include "kit/Window.h"

namespace zelkora::ui {

class InformationPanel final : public Window, public IInspectorGrid {
 public:
  struct Callbacks {
    std::function<void()> tabChanged;       // the user picked another tab
    std::function<bool()> hasFocusedNode;  // the active tree has a focused node: rows show images
  };

  InformationPanel() = default;
  // `tabImages` and `images` are not owned and outlive the panel.
  void Create(HWND parent, int id, HIMAGELIST tabImages, HIMAGELIST images, Callbacks callbacks);

  TInspector& Inspector() { return inspector_; }
  InformationTab SelectedTab() const;
  // As the user would, without the focus going anywhere.
  void SelectTab(InformationTab tab);
  HWND Tabs() const { return tabs_; }
  // The list shown under `tab`; null until it is made.
  HWND Grid(InformationTab tab) const;
  // Makes the lists of the tabs not shown yet: only the shown one is made
  // with the panel, the rest once the window has shown or their tab is
  // picked.
  void MakeGrids();
  // Shows `page`, a child of this panel, under `tab` in place of a list.
  void SetPage(InformationTab tab, HWND page);
  // Tab captions and the Legend again, in the language now in force.
  void Retranslate();

  // IInspectorGrid
  void SetRowCount(std::int32_t rows) override;
  void Invalidate() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND CreateGrid(InformationTab tab);
  // The list of `tab` if it has none yet.
  void MakeGrid(std::size_t index);
  void Layout();
  // Each column as wide as its widest text, the last at least to the edge.
  void FitColumns();
  void ShowSelectedGrid();
  LRESULT OnNotify(NMHDR& header);
  void OnGetDispInfo(InformationTab tab, NMLVDISPINFOW& info);
  LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);

  Callbacks callbacks_;
  HWND tabs_ = nullptr;
  std::vector<HWND> grids_;  // one per tab, in the tabs' order
  HIMAGELIST images_ = nullptr;
  TInspector inspector_{*this};
  std::wstring textBuffer_;
};

}  // namespace zelkora::ui
