#pragma once
// The list of users on the toolbar: which users it offers, and switching
// the user tree to the one the user picks.
#include <windows.h>

#include <exception>
#include <functional>

#include "editor/Editor.h"
#include "kit/ChildRouter.h"
#include "system/Profiles.h"
#include "ui/MainWindowServices.h"

namespace zelkora::ui {

struct UserSelectorParts {
  const MainWindowServices& services;
  Editor& editor;
  // Typed text is taken before the tree changes under it.
  std::function<void()> finishEdit;
  std::function<void(const std::exception&)> reportError;
  // The user tree now shows another user.
  std::function<void()> switched;
  // The window's state follows.
  std::function<void()> idle;
};

class UserSelector {
 public:
  UserSelector(HWND list, UserSelectorParts parts);

  HWND list() const { return list_; }
  // Rebuilds the list and selects the logged-in user.
  void Fill();
  // The list's selection comes here.
  void Attach(ChildRouter& children);

 private:
  void OnSelected();

  HWND list_;
  UserSelectorParts parts_;
  // The entries, and the one whose variables the user tree shows.
  UserSelectorEntries users_;
  int currentUser_ = 0;
};

}  // namespace zelkora::ui
