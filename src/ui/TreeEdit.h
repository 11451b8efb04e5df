#pragma once
// The in-place editor of a tree node. TETreeStringEditLink binds one edit
// to one node of a TreeView: PrepareEdit, SetBounds, BeginEdit, then
// EndEdit (accept) or CancelEdit. TETreeEdit is the edit control, laid over
// the node's text and growing with it; for an element it drives the
// completion popup. The view owns the link, the link owns the edit.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aids/ContentAssist.h"
#include "kit/ControlHook.h"
#include "aids/VariablesGetter.h"
#include "model/ETree.h"

namespace zelkora::ui {

class TreeView;
class TETreeStringEditLink;

class TETreeEdit final : public IVariablesGetter {
 public:
  // A hidden edit for `link`, a child of `tree`; with `completion` it owns
  // a popup.
  TETreeEdit(TETreeStringEditLink& link, HWND tree, HFONT font, bool completion, IFileSystem& fileSystem);
  ~TETreeEdit() override;
  TETreeEdit(const TETreeEdit&) = delete;
  TETreeEdit& operator=(const TETreeEdit&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Null for a variable's name.
  TContentAssist* ContentAssist() const { return contentAssist_.get(); }
  std::u16string Text() const;
  // The text differs from the one the node would open with: accepting it
  // would change the tree.
  bool TextDiffersFromNode() const;
  // Fits the width to the text, within the link's limits.
  void AutoAdjustSize();
  // The trigger rule for the edited element's variable type.
  void UpdateCompletion(bool explicitRequest);
  void Unbind() { link_ = nullptr; }

  std::vector<std::u16string> GetVariablesStartedWith(std::u16string_view s) override;
  std::optional<std::vector<std::u16string>> GetResolvedVariablesStartedWith(std::u16string_view s) override;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  bool OnKeyDown(WPARAM key, LPARAM lParam, LRESULT& result);
  void ShowTextFromItsStart();
  void HidePopup();

  HWND hwnd_ = nullptr;
  ControlHook hook_;
  HWND tree_;
  std::unique_ptr<TContentAssist> contentAssist_;
  TETreeStringEditLink* link_;
};

class TETreeStringEditLink {
 public:
  TETreeStringEditLink(TreeView& view, IFileSystem& fileSystem);
  TETreeStringEditLink(const TETreeStringEditLink&) = delete;
  TETreeStringEditLink& operator=(const TETreeStringEditLink&) = delete;

  // Binds the node: its text, the font it is painted with, where its text
  // stands (`textBounds`, tree client coordinates). False for a node that
  // cannot be edited.
  bool PrepareEdit(TreeNode& node, HFONT font, RECT textBounds);
  bool BeginEdit();
  // Hands the text to the tree (the accept rules) and hides the edit.
  bool EndEdit();
  // Hides the edit and tells the tree the edit was cancelled with Escape.
  bool CancelEdit();
  RECT GetBounds() const;
  // Applies the width limits and lays the text where the tree drew it.
  void SetBounds(RECT bounds);

  bool IsStopping() const { return stopping_; }
  TreeView& View() const { return view_; }
  TETree& Tree() const;
  TreeNode& Node() const { return *node_; }
  TETreeEdit* Edit() const { return edit_.get(); }
  // The edit window is going away while still bound (the tree closes).
  void EditDestroyed();
  // From the edit's left edge to its text.
  int TextOffset() const { return textOffset_; }

 private:
  TreeView& view_;
  IFileSystem& fileSystem_;
  std::unique_ptr<TETreeEdit> edit_;
  TreeNode* node_ = nullptr;
  RECT textBounds_{};
  bool stopping_ = false;
  int textOffset_ = 0;
};

}  // namespace zelkora::ui
