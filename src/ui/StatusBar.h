#pragma once
// The status bar: four fields, each with an optional image and a text. The
// fields draw themselves, so that a text too long for its field ends in an
// ellipsis inside it.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>

#include "kit/GdiObjects.h"

namespace zelkora::ui {

class StatusBar {
 public:
  static constexpr int kFieldCount = 4;

  // `images` is not owned; it must outlive the status bar.
  void Create(HWND parent, int id, HIMAGELIST images);
  HWND hwnd() const { return hwnd_; }
  int Height() const;

  // image -1 shows no image; an unchanged field is not redrawn.
  void SetField(int field, int image, const std::wstring& text);
  const std::wstring& FieldText(int field) const { return fields_[field].text; }
  int FieldImage(int field) const { return fields_[field].image; }
  // The text as the field shows it at its present width.
  std::wstring ShownText(int field) const;

  // Lays the fields out for the parent's new size and repaints the whole bar.
  void Resize();
  // WM_DRAWITEM from the status bar, forwarded by its parent.
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  struct Field {
    int image = -1;
    std::wstring text;
  };
  // Where the text of `field` stands inside the part `part`.
  RECT TextRect(int field, RECT part) const;
  HWND hwnd_ = nullptr;
  HIMAGELIST images_ = nullptr;
  std::array<Field, kFieldCount> fields_;
};

}  // namespace zelkora::ui
