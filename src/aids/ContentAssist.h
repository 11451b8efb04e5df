#pragma once
// TContentAssist: the completion popup of one in-place editor. A borderless
// pop-up window with an owner-drawn, sorted list under the caret; it never
// takes the keyboard focus, the editor keeps it and forwards the keys that
// steer the list. What it offers and when is decided in aids/Completion.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "aids/BackgroundCandidates.h"
#include "aids/Completion.h"
#include "kit/ControlHook.h"
#include "kit/GdiObjects.h"

namespace zelkora {
class IFileSystem;
class IVariablesGetter;
}  // namespace zelkora

namespace zelkora::ui {

// Sent to our top-level windows when the main window is about to be
// resized: an open popup hides.
constexpr UINT kHideCompletionPopups = WM_USER + 999;
// Sends it to every top-level window of this thread whose class is ours.
void HideCompletionPopups();

class TContentAssist {
 public:
  // Neither the getter, the edit control nor the file system is owned;
  // all outlive the popup.
  TContentAssist(IVariablesGetter& varGetter, HWND editField, IFileSystem& fileSystem);
  ~TContentAssist();
  TContentAssist(const TContentAssist&) = delete;
  TContentAssist& operator=(const TContentAssist&) = delete;

  // Sets mode and anchor and places the window under the anchor; the window
  // shows with the next UpdatePopup that finds entries.
  void Initialize(int position, TContentAssistType mode);
  void UpdatePopup();
  void Hide();
  bool IsVisible() const;
  int GetSelectionIndex() const;
  std::u16string GetSelection() const;
  void ProcessKeyDown();
  void ProcessKeyUp();
  // Puts the selected entry into the editor (or runs its key) and hides.
  void ProcessKeyEnter();

  HWND window() const { return form_; }
  TContentAssistType Mode() const { return isVars_; }
  int Anchor() const { return contentAssistPos_; }
  // The entries in the order the list shows them.
  std::vector<std::u16string> Entries() const;

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnListMessage(UINT message, LPARAM lParam);
  void AddEntry(const std::u16string& text, bool directory);
  void DrawEntry(const DRAWITEMSTRUCT& item);
  int ItemAt(LPARAM point) const;
  int Scaled(int pixels) const;
  // Under the caret, moved to stay on the caret's monitor.
  POINT OnScreen(POINT caret, int width, int height) const;

  int contentAssistPos_ = -1;
  HWND form_ = nullptr;
  TContentAssistType isVars_ = TContentAssistType::Path;
  HWND listBox_ = nullptr;
  ControlHook listHook_;
  HWND editField_;
  int fOldIndex_ = -1;
  IVariablesGetter& varGetter_;
  IFileSystem& fileSystem_;
  HWND tooltip_ = nullptr;
  std::wstring hintText_;
  UniqueFont boldFont_;
  std::unique_ptr<BackgroundCandidates> candidates_;
  UINT dpi_ = 96;
};

}  // namespace zelkora::ui
