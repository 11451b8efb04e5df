#pragma once
// The main toolbar inside the rebar at the top of the window. Buttons carry
// the command's menu id; their tooltips are the command's hint or caption.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "editor/CommandTable.h"
#include "ui/ToolRow.h"

namespace zelkora::ui {

// The rebar at the top of the window: the main toolbar in the first row, the
// interface toolbar and the user toolbar in the second.
class MainToolbar {
 public:
  enum class Band : UINT { Main = 0, Interface = 1, User = 2 };

  // `images` (the toolbar image list) is not owned.
  void Create(HWND parent, int rebarId, HIMAGELIST images, std::vector<ToolRow::List> interfaceLists,
              std::vector<ToolRow::List> userLists);
  HWND rebar() const { return rebar_; }
  HWND toolbar() const { return toolbar_; }
  HWND UserList(int id) const { return userRow_.ListWindow(id); }
  HWND InterfaceList(int id) const { return interfaceRow_.ListWindow(id); }
  // The tooltips and the interface labels again, in the language now in force.
  void Retranslate(const std::vector<std::wstring>& interfaceLabels);
  // The rebar's background from the skin in force.
  void ApplySkin();
  int Height() const;

  void UpdateCommand(CommandId id, bool enabled, bool checked);
  void SetBandVisible(Band band, bool visible);
  bool IsBandVisible(Band band) const;

 private:
  void FitBand(Band band, const ToolRow& row);

  HWND rebar_ = nullptr;
  HWND toolbar_ = nullptr;
  std::vector<std::wstring> tips_;
  ToolRow interfaceRow_;
  ToolRow userRow_;
};

}  // namespace zelkora::ui
