#include "editor/OpenFolder.h"

#include <gtest/gtest.h>

namespace zelkora {
namespace {

TEST(OpenFolder, ExplorerParametersByWhatThePathNames) {
  struct Case {
    std::u16string_view path;
    PathKind kind;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"C:\\Windows", PathKind::Folder, u"C:\\Windows"},
      {u"C:\\Windows\\notepad.exe", PathKind::File, u"/select, \"C:\\Windows\\notepad.exe\""},
      {u"C:\\Missing\\Dir", PathKind::Missing, u"C:\\Missing"},
      {u"C:x", PathKind::Missing, u"C:"},
      {u"nowhere", PathKind::Missing, u"nowhere"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExplorerParameters(c.path, c.kind), c.expected) << static_cast<int>(c.kind);
}

}  // namespace
}  // namespace zelkora
