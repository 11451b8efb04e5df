#include "ui/UserSelector.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/WideText.h"

namespace zelkora::ui {

UserSelector::UserSelector(HWND list, UserSelectorParts parts) : list_(list), parts_(std::move(parts)) {}

void UserSelector::Attach(ChildRouter& children) {
  // An accelerator's command carries 1 in the high word too, the value of
  // CBN_SELCHANGE: only the list's own notification (with its handle) is a
  // selection.
  children.OnCommand(list_, [this](WORD code) {
    if (code != CBN_SELCHANGE) return false;
    OnSelected();
    return true;
  });
}

void UserSelector::Fill() {
  const MainWindowServices& services = parts_.services;
  std::optional<UserInfo> loggedIn;
  if (services.accounts != nullptr) loggedIn = services.accounts->LoggedInUser();
  if (!loggedIn) {
    // The program's own environment names the account when the system
    // cannot.
    loggedIn.emplace();
    loggedIn->Name = services.readProcessVariable(u"USERNAME");
    loggedIn->Domain = services.readProcessVariable(u"USERDOMAIN");
  }
  // Without write access the profile list is not read at all.
  const bool canSwitch = services.hasWriteAccess && services.accounts != nullptr && services.hives != nullptr;
  std::vector<UserInfo> profiles;
  if (canSwitch) profiles = GetUsers(services.registry, *services.accounts);
  users_ = BuildUserSelector(profiles, loggedIn, canSwitch, services.fileSystem);
  if (users_.loggedIn) currentUser_ = static_cast<int>(*users_.loggedIn);
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& caption : users_.captions) {
    SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::ToWide(caption).c_str()));
  }
  SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(currentUser_), 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  EnableWindow(list_, users_.enabled);
}

void UserSelector::OnSelected() {
  const LRESULT picked = SendMessageW(list_, CB_GETCURSEL, 0, 0);
  if (picked < 0 || static_cast<std::size_t>(picked) >= users_.users.size() || picked == currentUser_) return;
  parts_.finishEdit();
  bool switched = false;
  try {
    const auto index = static_cast<std::size_t>(picked);
    switched = parts_.editor.SwitchUser(users_.users[index], users_.loggedIn == index);
  } catch (const std::exception& error) {
    parts_.reportError(error);
  }
  if (switched) {
    currentUser_ = static_cast<int>(picked);
    parts_.switched();
  } else {
    SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(currentUser_), 0);
  }
  parts_.idle();
}

}  // namespace zelkora::ui
