#pragma once
// The notifications children send their parent (WM_COMMAND, WM_NOTIFY,
// WM_DRAWITEM), handed to the object that owns the child, found by the
// child's handle: the parent's window procedure only passes them on.
#include <windows.h>

#include <functional>
#include <optional>
#include <unordered_map>

namespace zelkora::kit {

class ChildRouter {
 public:
  // True when the owner took the notification `code`.
  using CommandHandler = std::function<bool(WORD code)>;
  using NotifyHandler = std::function<LRESULT(NMHDR& header)>;
  using DrawHandler = std::function<void(const DRAWITEMSTRUCT& item)>;

  // Each replaces the handler `child` had; none of these fail.
  void OnCommand(HWND child, CommandHandler handler);
  void OnNotify(HWND child, NotifyHandler handler);
  void OnDraw(HWND child, DrawHandler handler);
  // No child is routed any more: its owner is going away.
  void Clear();

  // True when the child's owner took it; menus and accelerators (no child)
  // never are.
  bool RouteCommand(WPARAM wParam, LPARAM lParam) const;
  // Nothing when no owner is known for the sender.
  std::optional<LRESULT> RouteNotify(NMHDR& header) const;
  bool RouteDraw(const DRAWITEMSTRUCT& item) const;

 private:
  std::unordered_map<HWND, CommandHandler> commands_;
  std::unordered_map<HWND, NotifyHandler> notifications_;
  std::unordered_map<HWND, DrawHandler> drawings_;
};

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
