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

  void OnGrown(int extra) override;

  void Paint(HDC dc, const RECT& client) const;
  // A label of the window's texts at its designed place, given the room its
  // text takes in `textFont`: moved left towards the logo first, and the
  // window grows for what is still missing.
  HWND AddText(const std::wstring& text, POINT at, HFONT textFont, int id);
  LRESULT LabelColours(HDC dc, HWND label) const;
  RECT LinkRect() const;

  UrlOpener openUrl_;
  std::wstring versionLine_;
  std::wstring notice_;
  std::wstring specialThanks_;
  std::wstring address_;
  UniqueFont titleFont_;
  UniqueFont linkFont_;
  HWND link_ = nullptr;
  HWND ok_ = nullptr;
  CreditsBox credits_;
};

}  // namespace zelkora::ui
