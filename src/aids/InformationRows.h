#pragma once
// TInspector: the rows of the Inspector grid, rebuilt from scratch on every
// tick of the main window's timer. The adapter keeps what the grid shows and
// rewrites it in place, so that a tick which finds nothing new neither
// resizes nor repaints the grid.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"

namespace zelkora {

class TETree;

// The short and long form of a path; nullopt while they are not known yet.
using PathNamesSource = std::function<std::optional<PathNames>(std::u16string_view path)>;

// What the adapter drives of the grid that shows the rows.
class IInspectorGrid {
 public:
  virtual ~IInspectorGrid() = default;
  virtual void SetRowCount(std::int32_t rows) = 0;
  virtual void Invalidate() = 0;
};

// Images of the information panel's list, in order.
namespace InformationImage {
constexpr std::int32_t None = -1;
constexpr std::int32_t String = 0;
constexpr std::int32_t ExpandString = 1;
constexpr std::int32_t ReadOnly = 2;
constexpr std::int32_t Error = 3;
constexpr std::int32_t Warning = 4;
constexpr std::int32_t Duplicate = 5;  // drawn after the five icons
}  // namespace InformationImage

class TInspector {
 public:
  // `grid` is not owned and outlives the adapter.
  explicit TInspector(IInspectorGrid& grid) : grid_(grid) {}

  void BeginUpdate();
  void Add(std::u16string_view col1, std::u16string_view col2, std::int32_t imageIndex);
  // One row per entry, titled `title` on the first only.
  void AddAll(std::u16string_view title, const std::vector<std::u16string>& strings, std::int32_t imageIndex);
  // Drops the rows not written since BeginUpdate; the grid hears of it only
  // when something changed.
  void EndUpdate();

  // Empty outside the rows.
  std::u16string Cells(std::int32_t row, std::int32_t col) const;
  // -1 outside the rows.
  std::int32_t Image(std::int32_t row) const;
  std::int32_t RowCount() const { return static_cast<std::int32_t>(images_.size()); }

 private:
  IInspectorGrid& grid_;
  std::vector<std::u16string> data_;  // two per row: title, value
  std::vector<std::int32_t> images_;
  bool modified_ = false;
  std::size_t currentRow_ = 0;
  std::int32_t shownRows_ = -1;
};

// Writes the rows that describe `tree`'s focused node. Does nothing (the
// grid keeps its rows) without a tree, without a focused node, or while the
// Inspector is not the selected tab.
// The short and long path rows of an element wait for `names`.
void UpdateInspector(TInspector& inspector, const TETree* activeTree, bool inspectorSelected,
                     const PathNamesSource& names);

}  // namespace zelkora
