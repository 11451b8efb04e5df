#pragma once
// A captioned panel: a title bar with an image, a caption and small buttons
// (and optionally a close button), above one content control that fills the
// rest. Button clicks reach the parent as WM_COMMAND with the button's id.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "kit/Window.h"
#include "kit/GdiObjects.h"

namespace zelkora::kit {

class Panel final : public Window {
 public:
  struct TitleButton {
    int id;
    int image;          // in the title-bar image list
    std::wstring hint;  // tooltip
  };

  // Adds the close button's cross to `images` and returns its index; -1 when
  // it cannot be drawn.
  static int AppendCloseGlyph(HIMAGELIST images);

  // `images` is not owned; it must outlive the panel. `closeImage` is the
  // cross that AppendCloseGlyph added. Throws as Window's CreateChild when
  // the panel cannot be made; without its title-bar buttons it still works.
  void Create(HWND parent, int id, HIMAGELIST images, int captionImage, std::wstring caption,
              std::vector<TitleButton> buttons, int closeCommandId, int closeImage = -1);

  void SetCaption(std::wstring caption);
  void SetButtonHint(int id, std::wstring hint);
  void SetContent(HWND content);
  void ShowButton(int id, bool visible);
  // Greys or enables the title-bar button `id`; other ids change nothing.
  void EnableButton(int id, bool enabled);
  // The title bar's buttons.
  HWND buttons() const { return toolbar_; }
  int TitleHeight() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPaint();
  void OnSize(int width, int height);
  LRESULT OnNotify(const NMHDR& header);
  void UpdateDpi();

  HIMAGELIST images_ = nullptr;
  int captionImage_ = -1;
  std::wstring caption_;
  std::vector<TitleButton> buttons_;
  int closeCommandId_ = 0;
  int closeImage_ = -1;
  HWND toolbar_ = nullptr;
  HWND content_ = nullptr;
  int captionEnd_ = 0;  // where the title bar's buttons begin
  UINT dpi_ = 96;
  UniqueFont captionFont_;
};

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
