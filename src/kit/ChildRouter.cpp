#include "kit/ChildRouter.h"

#include <utility>

namespace zelkora::kit {

void ChildRouter::OnCommand(HWND child, CommandHandler handler) { commands_[child] = std::move(handler); }
void ChildRouter::OnNotify(HWND child, NotifyHandler handler) { notifications_[child] = std::move(handler); }
void ChildRouter::OnDraw(HWND child, DrawHandler handler) { drawings_[child] = std::move(handler); }

void ChildRouter::Clear() {
  commands_.clear();
  notifications_.clear();
  drawings_.clear();
}

bool ChildRouter::RouteCommand(WPARAM wParam, LPARAM lParam) const {
  if (lParam == 0) return false;
  const auto found = commands_.find(reinterpret_cast<HWND>(lParam));
  return found != commands_.end() && found->second(HIWORD(wParam));
}

std::optional<LRESULT> ChildRouter::RouteNotify(NMHDR& header) const {
  const auto found = notifications_.find(header.hwndFrom);
  if (found == notifications_.end()) return std::nullopt;
  return found->second(header);
}

bool ChildRouter::RouteDraw(const DRAWITEMSTRUCT& item) const {
  const auto found = drawings_.find(item.hwndItem);
  if (found == drawings_.end()) return false;
  found->second(item);
  return true;
}

}  // namespace zelkora::kit
