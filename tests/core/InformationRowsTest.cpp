// The Inspector's rows for each kind of node, and the adapter's promise to
// leave the grid alone when a rebuild finds nothing new.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "aids/InformationRows.h"
#include "core/TreeFixture.h"

namespace zelkora::testing {
namespace {

// Grid double that counts how often the inspector resizes or repaints it. The count starts at 10,
// so the first four-row update in GridHearsOnlyOfChanges registers as one change.
class CountingGrid : public IInspectorGrid {
 public:
  void SetRowCount(std::int32_t rows) override {
    count = rows;
    ++countChanges;
  }
  void Invalidate() override { ++invalidations; }
  std::int32_t count = 10;
  int countChanges = 0;
  int invalidations = 0;
};

struct Row {
  std::u16string title;
  std::u16string value;
  std::int32_t image;
  // Defaulted equality lets EXPECT_EQ compare whole rows, and PrintTo below lets gtest print a
  // failing row readably.
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << ::testing::PrintToString(row.title) << " " << ::testing::PrintToString(row.value) << " " << row.image;
}

class InspectorRows : public TwoTrees {
 protected:
  // Rebuilds the rows with the tab selected and reads every row back. It also checks that the grid
  // was told the inspector's own row count.
  std::vector<Row> Update(const TETree& tree) {
    UpdateInspector(inspector, &tree, true, names);
    std::vector<Row> rows;
    for (std::int32_t r = 0; r < inspector.RowCount(); ++r) {
      rows.push_back({inspector.Cells(r, 0), inspector.Cells(r, 1), inspector.Image(r)});
    }
    EXPECT_EQ(grid.count, inspector.RowCount());
    return rows;
  }

  CountingGrid grid;
  TInspector inspector{grid};
  // Answered at once unless told to wait.
  bool namesKnown = true;
  // While namesKnown is false this answers nullopt, like a lookup that has not finished. Otherwise
  // it gives the fake file system's short and long names.
  PathNamesSource names = [this](std::u16string_view path) -> std::optional<PathNames> {
    if (!namesKnown) return std::nullopt;
    return PathNames{fileSystem.GetShortPath(path), fileSystem.GetLongPath(path)};
  };
};

constexpr std::int32_t kNone = InformationImage::None;

TEST_F(InspectorRows, EveryKindOfNode) {
  sys.AddVariable(u"Root", u"C:\\Win", TRegDataType::rdString, false);
  user.AddVariable(u"PLAIN", u"C:\\Long Folder;x", TRegDataType::rdString, false);
  user.AddVariable(u"EXP", u"%Root%\\bin;%Root%", TRegDataType::rdExpandString, false);
  user.AddVariable(u"RO", u"r", TRegDataType::rdExpandString, true);
  fileSystem.AddDirectory(u"C:\\Long Folder");
  fileSystem.SetShortPath(u"C:\\Long Folder", u"C:\\LONGFO~1");
  fileSystem.AddDirectory(u"C:\\Win\\bin");
  user.Verify();

  struct Case {
    const char* what;
    TreeNode* node;
    std::vector<Row> rows;
  };
  // A string variable gets no Expanded value row, and an element's Type row drops the type image.
  // A Short path row appears only where it differs from the value. An element starting with a
  // %reference% gets an expanded value rather than path rows.
  const std::vector<Case> cases{
      {"string variable: no expanded value",
       &Var(user, u"PLAIN"),
       {{u"Variable name", u"PLAIN", kNone},
        {u"Type", u"String", InformationImage::String},
        {u"Value", u"C:\\Long Folder;x", kNone}}},
      {"expandable variable",
       &Var(user, u"EXP"),
       {{u"Variable name", u"EXP", kNone},
        {u"Type", u"Expandable string", InformationImage::ExpandString},
        {u"Value", u"%Root%\\bin;%Root%", kNone},
        {u"Expanded value", u"C:\\Win\\bin;C:\\Win", kNone}}},
      {"read-only first, expanded value kept",
       &Var(user, u"RO"),
       {{u"Variable name", u"RO", kNone},
        {u"Type", u"Read-only string", InformationImage::ReadOnly},
        {u"Value", u"r", kNone},
        {u"Expanded value", u"r", kNone}}},
      {"element of a string variable: no type image, short path only where it differs",
       &Elem(user, u"PLAIN", 0),
       {{u"Variable name", u"PLAIN", kNone},
        {u"Type", u"String", kNone},
        {u"Value", u"C:\\Long Folder", kNone},
        {u"Short path", u"C:\\LONGFO~1", kNone}}},
      {"element beginning with a reference is no path",
       &Elem(user, u"EXP", 0),
       {{u"Variable name", u"EXP", kNone},
        {u"Type", u"Expandable string", kNone},
        {u"Value", u"%Root%\\bin", kNone},
        {u"Expanded value", u"C:\\Win\\bin", kNone}}},
  };
  // Each case focuses its node and compares every row, title, value and image, in order.
  for (const Case& c : cases) {
    user.ActivateNode(c.node);
    EXPECT_EQ(Update(user), c.rows) << c.what;
  }
}

TEST_F(InspectorRows, ErrorsAndWarningsOneRowEachTitledOnTheFirst) {
  // A missing path, a reference to itself and a value over the limit.
  user.AddVariable(u"BAD", u"%BAD%;C:\\no;" + std::u16string(2100, u'x'), TRegDataType::rdExpandString, false);
  user.AddVariable(u"SKIP", u"C:\\no", TRegDataType::rdString, false);
  exclusions.Add(u"SKIP", true, false);
  user.Verify();
  user.ActivateNode(&Var(user, u"BAD"));
  const std::vector<Row> rows = Update(user);
  // Four rows for an expandable variable, then the three errors on a row each, titled only on the
  // first.
  ASSERT_EQ(rows.size(), 7u);
  std::vector<std::u16string> errors = user.GetNodeErrors(Var(user, u"BAD"));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(rows[4], (Row{u"Error(s)", errors[0], InformationImage::Error}));
  EXPECT_EQ(rows[5], (Row{u"", errors[1], InformationImage::Error}));
  EXPECT_EQ(rows[6], (Row{u"", errors[2], InformationImage::Error}));

  user.ActivateNode(&Var(user, u"SKIP"));
  // With checking excluded, the three rows of a string variable are followed by a row titled
  // Warning(s).
  const std::vector<Row> skipped = Update(user);
  ASSERT_EQ(skipped.size(), 4u);
  EXPECT_EQ(skipped[3].title, u"Warning(s)");
  EXPECT_EQ(skipped[3].image, InformationImage::Warning);
}

TEST_F(InspectorRows, GridHearsOnlyOfChanges) {
  user.AddVariable(u"A", u"a", TRegDataType::rdString, false);
  user.AddVariable(u"B", u"b", TRegDataType::rdString, false);
  user.AddVariable(u"E", u"x;y", TRegDataType::rdExpandString, false);
  user.ActivateNode(&Var(user, u"E"));
  Update(user);
  // Four rows against the grid's starting 10 give one resize and one repaint.
  EXPECT_EQ(grid.countChanges, 1);
  EXPECT_EQ(grid.invalidations, 1);

  Update(user);  // nothing new
  EXPECT_EQ(grid.invalidations, 1);

  user.ActivateNode(&Var(user, u"A"));  // four rows to three
  Update(user);
  EXPECT_EQ(grid.count, 3);
  EXPECT_EQ(grid.countChanges, 2);
  EXPECT_EQ(grid.invalidations, 2);

  user.ActivateNode(&Var(user, u"B"));  // same count, other texts
  Update(user);
  // The count stays the same, so there is no resize, but the new texts still repaint.
  EXPECT_EQ(grid.countChanges, 2);
  EXPECT_EQ(grid.invalidations, 3);

  // Only the image differs: the variable's type row, then its element's.
  user.ActivateNode(&Elem(user, u"B", 0));
  Update(user);
  // The element's type row carries no image, and that difference alone forces a repaint.
  EXPECT_EQ(inspector.Image(1), kNone);
  EXPECT_EQ(grid.invalidations, 4);
}

TEST_F(InspectorRows, PathRowsWaitForTheirNames) {
  user.AddVariable(u"P", u"C:\\Long Folder;x", TRegDataType::rdString, false);
  fileSystem.AddDirectory(u"C:\\Long Folder");
  fileSystem.SetShortPath(u"C:\\Long Folder", u"C:\\LONGFO~1");
  user.ActivateNode(&Elem(user, u"P", 0));
  namesKnown = false;
  // While the names are pending, the element gets no Short path row. Once they come, the next
  // update adds exactly that row.
  const std::vector<Row> waiting = Update(user);
  EXPECT_TRUE(std::none_of(waiting.begin(), waiting.end(), [](const Row& row) { return row.title == u"Short path"; }));
  namesKnown = true;
  const std::vector<Row> known = Update(user);
  EXPECT_EQ(known.size(), waiting.size() + 1);
  EXPECT_TRUE(std::any_of(known.begin(), known.end(), [](const Row& row) { return row.value == u"C:\\LONGFO~1"; }));
}

TEST_F(InspectorRows, SkippedWithoutFocusTreeOrSelectedTab) {
  user.AddVariable(u"A", u"a", TRegDataType::rdString, false);
  Update(user);
  const int invalidations = grid.invalidations;
  // A null focus, a null tree and an unselected tab each leave the grid untouched, and the rows
  // from the first update stay.
  user.ActivateNode(nullptr);
  Update(user);
  UpdateInspector(inspector, nullptr, true, names);
  user.ActivateNode(&Var(user, u"A"));
  user.AddVariable(u"B", u"b", TRegDataType::rdString, false);
  UpdateInspector(inspector, &user, false, names);
  EXPECT_EQ(grid.invalidations, invalidations);
  EXPECT_EQ(inspector.Cells(0, 1), u"A");  // the last rows stay
}

TEST(Inspector, CellsAndImagesOutsideTheRows) {
  CountingGrid grid;
  TInspector inspector(grid);
  // AddAll with an empty list adds no row, so only row 0 exists. Cells outside the rows or columns
  // read as empty, and images read as -1.
  inspector.BeginUpdate();
  inspector.Add(u"t", u"v", 3);
  inspector.AddAll(u"none", {}, 4);
  inspector.EndUpdate();
  EXPECT_EQ(inspector.Cells(0, 0), u"t");
  EXPECT_EQ(inspector.Cells(0, 1), u"v");
  for (const auto& [row, col] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
    EXPECT_EQ(inspector.Cells(row, col), u"");
  }
  EXPECT_EQ(inspector.Image(0), 3);
  EXPECT_EQ(inspector.Image(1), -1);
  EXPECT_EQ(inspector.Image(-5), -1);
}

}  // namespace
}  // namespace zelkora::testing
