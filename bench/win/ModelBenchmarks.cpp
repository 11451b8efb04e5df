// The environment model against the real registry and file system: one
// synthetic environment of 300 variables with 3,000 path-like elements over
// both scopes, half of them missing. Each timed figure has a bare-loop
// counterpart doing the same system calls without the model.
#include <windows.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Prompts.h"
#include "model/ETree.h"
#include "base/FileSystem.h"
#include "model/ImmediateProbes.h"
#include "model/UndoStack.h"
#include "platform/FileSystemWin.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "settings/Exclusions.h"
#include "win/Benchmarks.h"
#include "win/SilentPrompts.h"

namespace zelkora::bench {

namespace {

// 300 variables of 10 elements make 3,000 elements. Only even-numbered elements get a folder, so
// 1,500 exist.
constexpr int kVariables = 300;
constexpr int kElementsPerVariable = 10;

// Keys under HKCU\Software\ZelkoraTests and folders under C:\, made on first
// use and removed at exit.
class Environment : public IPushInterface {
 public:
  // The process id in the key and folder names keeps concurrent runs apart. Variables whose number
  // is even are written as String, odd ones as ExpandString.
  Environment() {
    const std::u16string id = platform::ToUtf16(std::to_wstring(GetCurrentProcessId()));
    keyRoot_ = u"Software\\ZelkoraTests\\bench-" + id;
    folderRoot_ = u"C:\\zelkora-bench-" + id;
    CreateDirectoryW(platform::AsWide(folderRoot_.c_str()), nullptr);
    for (int scope = 0; scope < 2; ++scope) {
      auto key = registry_.Create(RegRoot::CurrentUser, ScopeKey(scope));
      // Scope 0 (System) gets variables 0 to 149, and scope 1 (User) gets 150 to 299.
      for (int v = scope * kVariables / 2; v < (scope + 1) * kVariables / 2; ++v) {
        const std::u16string folder = folderRoot_ + u"\\v" + Number(v);
        CreateDirectoryW(platform::AsWide(folder.c_str()), nullptr);
        // Each folder is recorded after its parent, which the destructor's reverse walk depends
        // on.
        folders_.push_back(folder);
        std::u16string value;
        for (int e = 0; e < kElementsPerVariable; ++e) {
          const std::u16string element = folder + u"\\e" + Number(e);
          if (e % 2 == 0) {
            CreateDirectoryW(platform::AsWide(element.c_str()), nullptr);
            folders_.push_back(element);
          }
          if (e > 0) value += u';';
          value += element;
        }
        key->WriteText(u"BENCH_VAR_" + Number(v), value, v % 2 == 0 ? RegType::String : RegType::ExpandString);
      }
    }
    sys_.LoadFromRegistry(RegRoot::CurrentUser, ScopeKey(0));
    user_.LoadFromRegistry(RegRoot::CurrentUser, ScopeKey(1));
    // References in the user tree resolve against the system tree, and both trees share one
    // exclusions list.
    user_.SetResolvingTree(&sys_);
    sys_.SetExclusions(&exclusions_);
    user_.SetExclusions(&exclusions_);
  }

  ~Environment() override {
    // The reverse order removes each eN folder before its vN parent; RemoveDirectoryW only removes
    // empty folders.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) RemoveDirectoryW(platform::AsWide(it->c_str()));
    RemoveDirectoryW(platform::AsWide(folderRoot_.c_str()));
    try {
      registry_.DeleteKeyTree(RegRoot::CurrentUser, keyRoot_);
    } catch (const RegistryError&) {
      // Nothing more can be done at exit; the key is a scratch key.
    }
  }

  // Both trees get this object as their push interface; Push hands both trees together to the undo
  // stack.
  void Push() override { undo_.Push(sys_, user_); }
  void Undo() override { undo_.Undo(); }

  std::u16string ScopeKey(int scope) const { return keyRoot_ + (scope == 0 ? u"\\System" : u"\\User"); }
  static std::u16string Number(int n) { return platform::ToUtf16(std::to_wstring(n)); }

  platform::WinRegistry registry_;
  platform::WinFileSystem fileSystem_;
  SilentPrompts prompts_;
  TExclusions exclusions_;
  TUndoStack undo_;
  // These are declared after the registry, file system and prompts they are built from, because
  // members are initialized in declaration order.
  TETree sys_{{registry_, fileSystem_, prompts_}, this};
  TETree user_{{registry_, fileSystem_, prompts_}, this};

 private:
  std::u16string keyRoot_;
  std::u16string folderRoot_;
  std::vector<std::u16string> folders_;
};

// Built on first use and shared by every measurement, so each one sees what the earlier ones left,
// such as the edits from undo_bytes_per_step. It is torn down at exit.
Environment& Env() {
  static Environment environment;
  return environment;
}

// The pieces validation probes, in the order it probes them.
std::vector<std::u16string> AllPieces(const TETree& tree) {
  // Variables in tree order, and each element's text as GetElement gives it.
  std::vector<std::u16string> pieces;
  for (const auto& variable : tree.Variables()) {
    for (const auto& element : variable->Children()) pieces.push_back(tree.GetElement(*element));
  }
  return pieces;
}

}  // namespace

void AddModelBenchmarks(Harness& harness) {
  harness.AddTimed("verify_tick", [] {
    Environment& env = Env();
    env.sys_.Verify();
    env.user_.Verify();
  });
  // A tick of the timer over the same trees when nothing changed since the
  // tick before: they share the editor's kind of probe cache.
  harness.AddTimed("verify_tick_idle", [] {
    Environment& env = Env();
    // The warm-up runs once, inside the first timed repetition, so only that sample pays for
    // filling the cache. Later samples start from a filled cache.
    static ImmediateProbes cache(env.fileSystem_);
    static const bool warm = [&env] {
      env.sys_.SetProbeCache(&cache);
      env.user_.SetProbeCache(&cache);
      cache.BeginTick();
      env.sys_.Verify();
      env.user_.Verify();
      return true;
    }();
    (void)warm;
    cache.BeginTick();
    env.sys_.Verify();
    env.user_.Verify();
  });
  // One second of the timer over unchanged trees: five ticks 200 ms apart,
  // the cached answers ageing out on the way; against five verify_tick.
  harness.AddTimed("verify_idle_second", [] {
    Environment& env = Env();
    // A fake clock that moves 200 ms per tick and keeps advancing across repetitions, so cached
    // answers keep ageing. Setting the cache on every call replaces whatever cache the trees held
    // before.
    static std::chrono::steady_clock::time_point now{};
    static ImmediateProbes cache(env.fileSystem_, [] { return now; });
    env.sys_.SetProbeCache(&cache);
    env.user_.SetProbeCache(&cache);
    for (int tick = 0; tick < 5; ++tick) {
      now += std::chrono::milliseconds(200);
      cache.BeginTick();
      env.sys_.Verify();
      env.user_.Verify();
    }
  });
  harness.AddTimed("raw_probes", [] {
    Environment& env = Env();
    static const std::vector<std::u16string> pieces = [&env] {
      std::vector<std::u16string> all = AllPieces(env.sys_);
      for (std::u16string& piece : AllPieces(env.user_)) all.push_back(std::move(piece));
      return all;
    }();
    ErrorModeGuard guard(env.fileSystem_);
    int found = 0;
    for (const std::u16string& piece : pieces) {
      // Each piece counts once, whether it is found as a directory or as any path.
      if (env.fileSystem_.DirectoryExists(piece) || env.fileSystem_.PathExists(piece)) ++found;
    }
    // 300 * 10 / 2 = 1,500, the even-numbered elements.
    if (found != kVariables * kElementsPerVariable / 2) throw std::runtime_error("unexpected probe results");
  });
  // Reloads the same keys on every repetition; raw_enum reads the same values without the model.
  harness.AddTimed("load_trees", [] {
    Environment& env = Env();
    env.sys_.LoadFromRegistry(RegRoot::CurrentUser, env.ScopeKey(0));
    env.user_.LoadFromRegistry(RegRoot::CurrentUser, env.ScopeKey(1));
  });
  harness.AddTimed("raw_enum", [] {
    Environment& env = Env();
    std::size_t units = 0;
    for (int scope = 0; scope < 2; ++scope) {
      auto key = env.registry_.Open(RegRoot::CurrentUser, env.ScopeKey(scope), RegAccess::Read);
      for (const std::u16string& name : key->ValueNames()) {
        // Values without a readable type are skipped. The check only requires that some text was
        // read.
        if (!key->ValueType(name)) continue;
        if (auto text = key->ReadText(name)) units += text->size();
      }
    }
    if (units == 0) throw std::runtime_error("nothing read");
  });
  harness.AddFigure("undo_bytes_per_step", [] {
    Environment& env = Env();
    // Clearing first makes the figure count only these 100 steps.
    env.undo_.Clear();
    constexpr int kSteps = 100;
    for (int step = 0; step < kSteps; ++step) {
      // Steps alternate between the trees. For example, step 13 uses the system tree, its variable
      // at 13 modulo the variable count, and element 3.
      TETree& tree = step % 2 == 0 ? env.user_ : env.sys_;
      const TreeNode& variable = *tree.Variables()[static_cast<std::size_t>(step) % tree.Variables().size()];
      tree.ActivateNode(variable.Children()[static_cast<std::size_t>(step) % kElementsPerVariable].get());
      // Each step activates an element and then sets it to a different text, so no two edits are
      // the same.
      tree.SetElement(u"C:\\edited\\" + Environment::Number(step));
    }
    return static_cast<double>(env.undo_.MemoryBytes()) / kSteps;
  });
  harness.AddFigure("tree_bytes", [] {
    Environment& env = Env();
    // The sum of the sizes of both trees' snapshots, as WriteSnapshot returns them.
    return static_cast<double>(env.sys_.WriteSnapshot().size() + env.user_.WriteSnapshot().size());
  });
}

}  // namespace zelkora::bench
