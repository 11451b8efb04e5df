// Which program a name starts, over a PATH of 3,000 directories (1,500 in
// each scope, half of them missing, a few holding zk.exe), against the bare
// probes of the same directories: whether each exists, and one directory
// search for the name in each that does. And the same lookup again after an
// element moved, as the page does while the user edits.
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/ETree.h"
#include "base/FileSystem.h"
#include "model/ImmediateProbes.h"
#include "model/WhichProgram.h"
#include "platform/FileSystemWin.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "win/Benchmarks.h"
#include "win/SilentPrompts.h"

namespace zelkora::bench {

namespace {

constexpr int kDirectories = 3000;
constexpr int kHoldersEvery = 500;  // of the existing directories, every n-th holds zk.exe
constexpr int kHolders = kDirectories / 2 / kHoldersEvery;

// Folders under C:\, made on first use and removed at exit; the trees live
// in memory.
class PathEnvironment : public IPushInterface {
 public:
  PathEnvironment() {
    root_ = u"C:\\zelkora-which-" + platform::ToUtf16(std::to_wstring(GetCurrentProcessId()));
    CreateDirectoryW(platform::AsWide(root_.c_str()), nullptr);
    std::u16string values[2];
    for (int d = 0; d < kDirectories; ++d) {
      const std::u16string directory = root_ + u"\\d" + platform::ToUtf16(std::to_wstring(d));
      directories_.push_back(directory);
      if (d % 2 == 0) {
        CreateDirectoryW(platform::AsWide(directory.c_str()), nullptr);
        made_.push_back(directory);
        if ((d / 2) % kHoldersEvery == 0) MakeFile(directory + u"\\zk.exe");
      }
      std::u16string& value = values[d < kDirectories / 2 ? 0 : 1];
      if (!value.empty()) value += u';';
      value += directory;
    }
    sys_.AddVariable(u"Path", values[0], TRegDataType::rdExpandString, false);
    user_.AddVariable(u"Path", values[1], TRegDataType::rdExpandString, false);
    user_.SetResolvingTree(&sys_);
  }
  ~PathEnvironment() override {
    for (const std::u16string& file : files_) DeleteFileW(platform::AsWide(file.c_str()));
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveDirectoryW(platform::AsWide(it->c_str()));
    RemoveDirectoryW(platform::AsWide(root_.c_str()));
  }
  PathEnvironment(const PathEnvironment&) = delete;
  PathEnvironment& operator=(const PathEnvironment&) = delete;

  void Push() override {}
  void Undo() override {}

  platform::WinRegistry registry_;
  platform::WinFileSystem fileSystem_;
  SilentPrompts prompts_;
  TETree sys_{{registry_, fileSystem_, prompts_}, this};
  TETree user_{{registry_, fileSystem_, prompts_}, this};
  std::vector<std::u16string> directories_;

 private:
  void MakeFile(const std::u16string& path) {
    const HANDLE file = CreateFileW(platform::AsWide(path.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make zk.exe");
    CloseHandle(file);
    files_.push_back(path);
  }

  std::u16string root_;
  std::vector<std::u16string> made_;
  std::vector<std::u16string> files_;
};

PathEnvironment& Paths() {
  static PathEnvironment environment;
  return environment;
}

// Every file found for zk; throws unless it is each holder's.
void LookUp(PathEnvironment& env, ImmediateProbes& probes) {
  const auto rows =
      FindProgram(u"zk", EffectivePath(env.sys_, env.user_), EffectivePathExtensions(env.sys_, env.user_), probes);
  int found = 0;
  for (const WhichRow& row : rows) found += row.kind == WhichKind::Runs || row.kind == WhichKind::Shadowed ? 1 : 0;
  if (found != kHolders) throw std::runtime_error("unexpected lookup results");
}

}  // namespace

void AddWhichBenchmarks(Harness& harness) {
  // A cold lookup: no answer of validation to lean on.
  harness.AddTimed("which_lookup", [] {
    PathEnvironment& env = Paths();
    ImmediateProbes probes(env.fileSystem_);
    LookUp(env, probes);
  });
  harness.AddTimed("which_raw_probes", [] {
    PathEnvironment& env = Paths();
    ErrorModeGuard guard(env.fileSystem_);
    int found = 0;
    for (const std::u16string& directory : env.directories_) {
      if (!env.fileSystem_.DirectoryExists(directory)) continue;
      for (const DirectoryEntry& entry : env.fileSystem_.FindEntries(directory + u"\\zk*")) {
        if (!entry.directory) ++found;
      }
    }
    if (found != kHolders) throw std::runtime_error("unexpected probe results");
  });
  // The user moves an element while the page is shown: the answers of the
  // last search are still fresh.
  harness.AddTimed("which_lookup_after_move", [] {
    PathEnvironment& env = Paths();
    static ImmediateProbes probes(env.fileSystem_, [] { return std::chrono::steady_clock::time_point{}; });
    static const bool warm = [&env] {
      LookUp(env, probes);
      return true;
    }();
    (void)warm;
    TreeNode& path = *env.user_.FindVariable(u"Path");
    env.user_.ActivateNode(path.Children()[1].get());
    env.user_.UndoableMoveUp();
    LookUp(env, probes);
  });
}

}  // namespace zelkora::bench
