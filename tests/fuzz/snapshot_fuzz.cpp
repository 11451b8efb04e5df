// Reads arbitrary bytes as a tree snapshot: a malformed stream must throw
// StreamFormatError and leave the tree as it was; a stream that reads must
// write back to a stream that reads to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/Prompts.h"
#include "model/ByteStream.h"
#include "model/ETree.h"
#include "base/FileSystem.h"

namespace {

// No key can be opened or created and hive calls do nothing, so any registry access finds nothing.
class NoRegistry : public zelkora::IRegistry {
 public:
  std::unique_ptr<zelkora::IRegistryKey> Open(zelkora::RegRoot, std::u16string_view, zelkora::RegAccess) override {
    return nullptr;
  }
  std::unique_ptr<zelkora::IRegistryKey> Create(zelkora::RegRoot, std::u16string_view) override { return nullptr; }
  void DeleteKeyTree(zelkora::RegRoot, std::u16string_view) override {}
  void LoadHive(std::u16string_view, std::u16string_view) override {}
};

// No path exists, and short or long forms return the path unchanged.
class NoFileSystem : public zelkora::IFileSystem {
 public:
  bool DirectoryExists(std::u16string_view) override { return false; }
  bool PathExists(std::u16string_view) override { return false; }
  std::u16string GetShortPath(std::u16string_view path) override { return std::u16string(path); }
  std::u16string GetLongPath(std::u16string_view path) override { return std::u16string(path); }
  std::vector<zelkora::DirectoryEntry> FindEntries(std::u16string_view) override { return {}; }
  void EnterErrorMode() override {}
  void LeaveErrorMode() override {}
};

// Fixed answers (OK, No, Cancel), so a prompt never waits for input.
class NoPrompts : public zelkora::IPrompts {
 public:
  zelkora::ModalResult ShowMessage(std::u16string_view, zelkora::MessageKind) override {
    return zelkora::ModalResult::OK;
  }
  zelkora::ModalResult AskYesNo(std::u16string_view) override { return zelkora::ModalResult::No; }
  zelkora::ModalResult AskYesNoCancel(std::u16string_view) override { return zelkora::ModalResult::Cancel; }
};

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NoRegistry registry;
  NoFileSystem fileSystem;
  NoPrompts prompts;
  zelkora::TETree tree({registry, fileSystem, prompts}, nullptr);
  // One known variable gives a non-empty snapshot, so a refused read has state to keep intact.
  tree.AddVariable(u"KEPT", u"a;b", zelkora::TRegDataType::rdString, false);
  const std::vector<std::uint8_t> before = tree.WriteSnapshot();
  try {
    tree.ReadSnapshot(std::span<const std::uint8_t>(data, size));
  } catch (const zelkora::StreamFormatError&) {
    // A refused stream must leave the tree writing the very bytes it wrote before.
    Require(tree.WriteSnapshot() == before);
    return 0;
  }
  const std::vector<std::uint8_t> written = tree.WriteSnapshot();
  // Not caught: a fresh tree that cannot read what was written throws and crashes the run, and
  // what it reads must write back byte for byte.
  zelkora::TETree copy({registry, fileSystem, prompts}, nullptr);
  copy.ReadSnapshot(written);
  Require(copy.WriteSnapshot() == written);
  // Verify, then every node is walked and displayed; the results are discarded, so only a crash or
  // a failed check counts.
  tree.Verify();
  for (zelkora::TreeNode* node = tree.GetFirstNode(); node != nullptr; node = tree.GetNextNode(*node)) {
    (void)tree.GetDisplay(*node);
    (void)tree.GetHint(*node);
  }
  return 0;
}
