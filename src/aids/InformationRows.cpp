/*
 * Keeps the Inspector's rows as two texts plus one image index per row, rewritten in place between
 * BeginUpdate and EndUpdate and passed on to the grid only when something changed. Add overwrites
 * the row at the cursor or appends past the end, EndUpdate trims rows left from a longer earlier
 * pass, and the grid reads rows back through Cells and Image. UpdateInspector fills the rows from
 * the active tree's focused node: name, type, value, the expanded value for non-plain strings,
 * path names for elements, then errors and warnings.
 */
#include "aids/InformationRows.h"

#include "i18n/Translate.h"
#include "model/ETree.h"
#include "base/FileSystem.h"
#include "model/PathRules.h"

namespace zelkora {

// Calls go BeginUpdate, then Add or AddAll, then EndUpdate: the cursor restarts at row 0, and
// modified_ collects whether any row differs from the previous pass.
void TInspector::BeginUpdate() {
  modified_ = false;
  currentRow_ = 0;
}

void TInspector::Add(std::u16string_view col1, std::u16string_view col2, std::int32_t imageIndex) {
  const std::size_t row = currentRow_++;
  if (row < images_.size()) {
    // data_ holds two texts per row, so row 3 uses indexes 6 and 7; an equal text leaves modified_
    // as it is.
    for (const auto& [index, text] : {std::pair{row * 2, col1}, std::pair{row * 2 + 1, col2}}) {
      if (data_[index] == text) continue;
      data_[index] = text;
      modified_ = true;
    }
    if (images_[row] != imageIndex) {
      images_[row] = imageIndex;
      modified_ = true;
    }
    return;
  }
  // Past the stored rows, the row is appended and always counts as a change.
  data_.emplace_back(col1);
  data_.emplace_back(col2);
  images_.push_back(imageIndex);
  modified_ = true;
}

void TInspector::AddAll(std::u16string_view title, const std::vector<std::u16string>& strings,
                        std::int32_t imageIndex) {
  bool first = true;
  for (const std::u16string& text : strings) {
    // Only the first string carries the title, and the rest get an empty title; an empty list adds
    // no row.
    Add(first ? title : std::u16string_view(), text, imageIndex);
    first = false;
  }
}

void TInspector::EndUpdate() {
  // Fewer rows written than stored: drop the tail, so 5 stored and 3 written leaves 6 texts and 3
  // images.
  if (currentRow_ < images_.size()) {
    data_.resize(currentRow_ * 2);
    images_.resize(currentRow_);
    modified_ = true;
  }
  if (!modified_) return;
  // The count only when rows came or went: resizing the grid scrolls it.
  const auto rows = static_cast<std::int32_t>(images_.size());
  if (rows != shownRows_) {
    grid_.SetRowCount(rows);
    shownRows_ = rows;
  }
  // Every change repaints, even when the count stayed the same.
  grid_.Invalidate();
}

std::u16string TInspector::Cells(std::int32_t row, std::int32_t col) const {
  // An empty text for a negative row, a column outside 0..1, or an index past data_.
  if (row < 0 || col < 0 || col > 1) return {};
  const std::size_t index = static_cast<std::size_t>(row) * 2 + static_cast<std::size_t>(col);
  return index < data_.size() ? data_[index] : std::u16string();
}

std::int32_t TInspector::Image(std::int32_t row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= images_.size()) return InformationImage::None;
  return images_[static_cast<std::size_t>(row)];
}

namespace {

// The type text comes first from the read-only flag, then from the data type; with `withImage`
// false the row shows no icon.
void AddTypeRow(TInspector& inspector, const TETree& tree, const TreeNode& variable, bool withImage) {
  std::u16string text;
  std::int32_t image = InformationImage::None;
  // A read-only variable says so whatever its type.
  if (tree.GetVariableReadOnly(variable)) {
    text = _(u"Read-only string");
    image = InformationImage::ReadOnly;
  } else if (tree.GetVariableType(variable) == TRegDataType::rdString) {
    text = _(u"String");
    image = InformationImage::String;
  } else {
    text = _(u"Expandable string");
    image = InformationImage::ExpandString;
  }
  inspector.Add(_(u"Type"), text, withImage ? image : InformationImage::None);
}

void AddPathRows(TInspector& inspector, const std::u16string& text, const PathNamesSource& source) {
  // Only text that LooksLikePath accepts is resolved; a failed lookup adds no rows.
  if (!LooksLikePath(text)) return;
  const std::optional<PathNames> names = source(text);
  if (!names) return;
  // A name row appears only where it differs from the text, so a path already in that form skips
  // the row.
  if (names->shortPath != text) inspector.Add(_(u"Short path"), names->shortPath, InformationImage::None);
  if (names->longPath != text) inspector.Add(_(u"Long path"), names->longPath, InformationImage::None);
}

}  // namespace

void UpdateInspector(TInspector& inspector, const TETree* activeTree, bool inspectorSelected,
                     const PathNamesSource& names) {
  // Without an active tree, the Inspector tab or a focused node, nothing runs and the previous
  // rows stay.
  if (activeTree == nullptr || !inspectorSelected) return;
  const TreeNode* node = activeTree->GetFocusedNode();
  if (node == nullptr) return;
  const TETree& tree = *activeTree;
  const TreeNode& variable = TETree::GetVariableNode(*node);
  const bool plainString = tree.GetVariableType(variable) == TRegDataType::rdString;
  inspector.BeginUpdate();
  inspector.Add(_(u"Variable name"), tree.GetVariableName(variable), InformationImage::None);
  // A variable node shows its type with an icon and its value; otherwise the type has no icon, and
  // the node's own text follows, plus path rows.
  if (node->IsVariable()) {
    AddTypeRow(inspector, tree, variable, true);
    inspector.Add(_(u"Value"), tree.GetVariableValue(*node), InformationImage::None);
    if (!plainString) inspector.Add(_(u"Expanded value"), tree.GetVariableValueEx(*node), InformationImage::None);
  } else {
    AddTypeRow(inspector, tree, variable, false);
    const std::u16string& text = tree.GetElement(*node);
    inspector.Add(_(u"Value"), text, InformationImage::None);
    if (!plainString) inspector.Add(_(u"Expanded value"), tree.GetElementEx(*node), InformationImage::None);
    AddPathRows(inspector, text, names);
  }
  inspector.AddAll(_(u"Error(s)"), tree.GetNodeErrors(*node), InformationImage::Error);
  inspector.AddAll(_(u"Warning(s)"), tree.GetNodeWarnings(*node), InformationImage::Warning);
  inspector.EndUpdate();
}

}  // namespace zelkora
