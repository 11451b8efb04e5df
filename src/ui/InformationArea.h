#pragma once
// The information panel below the trees: its tabs, the inspector that
// follows the focused element, and the Which page, which leads back to an
// element of a PATH.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "aids/InformationPanel.h"
#include "aids/WhichView.h"
#include "editor/Editor.h"
#include "kit/Panel.h"
#include "ui/TreeView.h"

namespace zelkora::ui {

struct InformationAreaParts {
  Panel& panel;
  InformationPanel& information;
  // Made once the window has shown, or when a tab is first chosen; null
  // until then.
  const std::unique_ptr<WhichView>& which;
  // Makes the pages not made yet, in the window's direction.
  std::function<void()> makePages;
  const std::unique_ptr<TreeView>& systemView;
  const std::unique_ptr<TreeView>& userView;
  // The view of the active tree; null when no tree is active.
  std::function<TreeView*()> activeView;
};

class InformationArea {
 public:
  explicit InformationArea(InformationAreaParts parts);

  // The tabs never take the focus: the Which page's name box does, ready
  // for a name; otherwise the tree keeps it.
  void OnTabChanged();
  // The inspector and the Which page follow the trees as they are edited,
  // and the file system.
  void Refresh(Editor& editor);
  // Focuses the element `index` of the PATH of `scope`.
  void ShowPathElement(PathScope scope, std::size_t index);
  // A tab, or the Which page's label, whose mnemonic `matches` takes it.
  bool TakeMnemonic(const std::function<bool(std::wstring_view caption)>& matches);
  void Retranslate();

 private:
  void RefreshInspector(Editor& editor);
  // What the Inspector last described of a variable. A variable's value is
  // all of its elements: with thousands, describing it again on every tick
  // would keep the processor busy over a window left alone.
  struct InspectedVariable {
    const TETree* tree = nullptr;
    const TreeNode* node = nullptr;
    std::uint64_t content = 0;
    std::uint64_t otherContent = 0;
    std::uint64_t answers = 0;
    bool operator==(const InspectedVariable&) const = default;
  };

  InformationAreaParts parts_;
  std::optional<InspectedVariable> inspected_;
};

}  // namespace zelkora::ui
