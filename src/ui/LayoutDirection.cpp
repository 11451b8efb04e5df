#include "ui/LayoutDirection.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zelkora::ui {
namespace {

// The class of `window`, for comparing with lstrcmpiW; asked once per
// window, as asking may cost a round trip to the window server.
std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  return GetClassNameW(window, name, 32) > 0 ? std::wstring(name) : std::wstring();
}

bool Is(const std::wstring& className, const wchar_t* name) { return lstrcmpiW(className.c_str(), name) == 0; }

void SetMirrored(HWND window, bool rightToLeft) {
  if (window == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  const LONG_PTR wanted = rightToLeft ? (style | WS_EX_LAYOUTRTL) : (style & ~LONG_PTR{WS_EX_LAYOUTRTL});
  if (wanted != style) SetWindowLongPtrW(window, GWL_EXSTYLE, wanted);
}

// The pop-ups a control keeps beside it: they are no children, so the
// enumeration of children misses them.
void MirrorOwnedPopups(HWND control, const std::wstring& className, bool rightToLeft) {
  if (Is(className, WC_COMBOBOXW)) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(control, &info)) SetMirrored(info.hwndList, rightToLeft);
    return;
  }
  UINT getTips = 0;
  if (Is(className, TOOLBARCLASSNAMEW)) getTips = TB_GETTOOLTIPS;
  if (Is(className, WC_TREEVIEWW)) getTips = TVM_GETTOOLTIPS;
  if (Is(className, WC_TABCONTROLW)) getTips = TCM_GETTOOLTIPS;
  if (Is(className, WC_LISTVIEWW)) getTips = LVM_GETTOOLTIPS;
  if (getTips != 0) SetMirrored(reinterpret_cast<HWND>(SendMessageW(control, getTips, 0, 0)), rightToLeft);
}

struct Placed {
  HWND window;
  RECT place;  // in the parent's client coordinates, from its leading edge
};

BOOL CALLBACK CollectChild(HWND child, LPARAM placed) {
  RECT place{};
  if (!GetWindowRect(child, &place)) return TRUE;
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
  // Mirrored, the mapped corners come back swapped.
  if (place.left > place.right) std::swap(place.left, place.right);
  reinterpret_cast<std::vector<Placed>*>(placed)->push_back({child, place});
  return TRUE;
}

void MirrorChild(HWND child, bool rightToLeft) {
  SetMirrored(child, rightToLeft);
  const std::wstring className = ClassOf(child);
  MirrorOwnedPopups(child, className, rightToLeft);
  // A list's off-screen buffer is not mirrored with it: its texts would
  // come out backwards, so a mirrored list paints directly.
  if (Is(className, WC_LISTVIEWW)) {
    const LRESULT wanted = rightToLeft ? 0 : LVS_EX_DOUBLEBUFFER;
    if ((SendMessageW(child, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_DOUBLEBUFFER) != wanted) {
      SendMessageW(child, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_DOUBLEBUFFER, wanted);
    }
  }
}

}  // namespace

void SetLayoutDirection(HWND window, bool rightToLeft) {
  // Every descendant, parents before their children.
  std::vector<Placed> placed;
  EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&placed));
  const auto isMirrored = [](HWND part) { return (GetWindowLongPtrW(part, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; };
  const bool turned = isMirrored(window) != rightToLeft ||
                      std::any_of(placed.begin(), placed.end(),
                                  [&](const Placed& child) { return isMirrored(child.window) != rightToLeft; });
  // A left-to-right window that stays so has nothing to set: its parts are
  // made left to right, and asking a control for its pop-ups may make them.
  if (!turned && !rightToLeft) return;
  // A part made later inside a mirrored window is mirrored already, but its
  // pop-ups and its list buffer are not: every part is looked at.
  SetMirrored(window, rightToLeft);
  for (const Placed& child : placed) MirrorChild(child.window, rightToLeft);
  // Nothing changed side (a start in a left-to-right language, a part made
  // later): laying every frame out anew would only cost time.
  if (!turned) return;
  // A child stays where it was in the coordinates of its parent, which now
  // count from the other edge; its own frame (borders, scroll bars) is laid
  // out anew for its side.
  for (const Placed& child : placed) {
    SetWindowPos(child.window, nullptr, child.place.left, child.place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // The frame and the menu bar are laid out anew only when told: without
  // this, the caption buttons and the menu titles keep the old side.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (GetMenu(window) != nullptr) DrawMenuBar(window);
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

UINT PopupMenuDirection(HWND owner) {
  return (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0 ? TPM_LAYOUTRTL : 0;
}

}  // namespace zelkora::ui
