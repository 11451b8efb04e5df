#pragma once
// TfrmAbout: the program's name, version, legal notice and web address over
// the patterned background, the logo, and the acknowledgements scrolling by.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "dialogs/CreditsBox.h"
#include "kit/ModalDialog.h"
#include "kit/GdiObjects.h"

namespace zelkora::ui {

class TfrmAbout final : public ModalDialog {
 public:
  // Opens an address; unset: the shell's "open", shown normally.
  using UrlOpener = std::function<void(std::u16string_view address)>;

  // Shows the window centred on `owner` until OK, Enter or Escape.
  static INT_PTR createAndShowModal(HWND owner, UrlOpener openUrl = {});

 private:
  explicit TfrmAbout(UrlOpener openUrl);

  HWND OnInit() override;
  bool OnCommand(int id, int notification, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  void Paint(HDC dc, const RECT& client) const;
  RECT LinkRect() const;

  UrlOpener openUrl_;
  std::wstring versionLine_;
  std::wstring notice_;
  std::wstring specialThanks_;
  std::wstring address_;
  UniqueFont titleFont_;
  UniqueFont linkFont_;
  CreditsBox credits_;
};

}  // namespace zelkora::ui
