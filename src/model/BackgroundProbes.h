#pragma once
// Answers about paths probed on threads of their own, so that a slow or
// unreachable drive never holds up the thread that asks. A question whose
// answer is not back yet gets nullopt, and the probe is queued; BeginTick
// collects what came back meanwhile.
//
// Paths are probed one after another per drive (or per \\server\share),
// each drive on its own thread: a probe stuck on one drive delays only the
// paths of that drive. Threads end when their queues run dry. Nothing
// waits for them: the destructor stops what is queued and leaves a probe
// under way to end on its own.
//
// An answer stays as long as nothing says it may have changed: the folder
// that holds the path (or, for a missing path, its nearest folder that
// exists) is watched, and a change there has its paths probed again. A
// path whose folder cannot be watched (a network drive, too many folders)
// is probed again once its answer is kLife old, a few per tick, round
// robin. Meanwhile the old answer is still given, and the generation
// changes only when a new one differs. Answers no validation pass asked
// for since the last change are forgotten instead.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/FileSystem.h"
#include "model/FolderWatch.h"
#include "model/NameHash.h"
#include "model/PathProbes.h"

namespace zelkora {

class IFileSystem;

class BackgroundProbes final : public IPathProbes {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Called on a probing thread when answers wait to be collected; once
  // until the next BeginTick. It must not block.
  using Notify = std::function<void()>;
  static constexpr std::chrono::milliseconds kLife{750};
  // Threads probing at once, whatever the number of drives.
  static constexpr int kMaxThreads = 8;
  // Answers of unwatched paths probed again at most per kRecheckPeriod,
  // however often the ticks come.
  static constexpr int kRecheckBudget = 16;
  static constexpr std::chrono::milliseconds kRecheckPeriod{200};

  // `fileSystem` must stay usable as long as a probe may be under way: the
  // program's own lives until the process ends.
  explicit BackgroundProbes(IFileSystem& fileSystem, Clock clock = &std::chrono::steady_clock::now,
                             std::chrono::milliseconds life = kLife);
  ~BackgroundProbes() override;
  BackgroundProbes(const BackgroundProbes&) = delete;
  BackgroundProbes& operator=(const BackgroundProbes&) = delete;

  void SetNotify(Notify notify);
  // Shared with the probing threads, which start the watches. Without one,
  // no path is watched.
  void SetFolderWatch(std::shared_ptr<IFolderWatch> watch);
  // Every answer is probed again, as after a change (a Refresh).
  void Recheck();
  // Until Release, questions are queued but no probing starts: a window's
  // first paint does not share the machine with thousands of probes.
  void Hold();
  void Release();

  // Once per tick, on the asking thread: takes the answers that came back
  // and asks again about those grown old. Throws what a probing thread met
  // that was not the probe's own failure (switching the error mode); the
  // answers are taken all the same.
  void BeginTick();
  // Some question has no answer yet.
  bool Busy() const { return waiting_ > 0; }

  // The short and long form of `path`, asked for and kept as the answers
  // are; forgotten by Recheck and when the path's answer changes.
  std::optional<PathNames> Names(std::u16string_view path);

  std::optional<bool> Missing(std::u16string_view path) override;
  std::optional<bool> Directory(std::u16string_view path) override;
  std::uint64_t Generation() const override { return generation_; }

 private:
  // What the probing threads share with the asking one, under its mutex.
  struct Shared;
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Answer {
    bool known = false;
    bool asked = false;  // a probe is queued or under way
    bool directory = false;
    bool found = false;  // by a directory search
    TimePoint answeredAt;
    std::uint64_t usedIn = 0;  // the last generation a pass asked for it
    // The folder watched for it; empty when none is.
    std::u16string folder;
  };
  // The answer kept for `path`, made if need be, marked as used by this generation.
  Answer& Use(std::u16string_view path);
  void Ask(std::u16string_view path, Answer& answer);
  // Queues a probe of `path`, or of its names, on the thread of its drive.
  void Enqueue(std::u16string_view path, bool names);
  // A thread for `lane` unless one serves it, the limit is reached or the
  // probes are held; under the shared mutex.
  void StartThread(const std::u16string& lane);
  void Collect();
  void Renew();
  void RecheckChanged();
  // A probing thread's life: the paths of `lane`, then of any lane that
  // has no thread, until none are left.
  static void Work(std::shared_ptr<Shared> shared, IFileSystem& fileSystem, std::u16string lane);

  IFileSystem& fileSystem_;
  Clock clock_;
  std::chrono::milliseconds life_;
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<IFolderWatch> watch_;
  std::unordered_map<std::u16string, Answer, NameHash, SameNameEqual> answers_;
  struct NamesAnswer {
    bool asked = false;
    std::optional<PathNames> names;
  };
  // Only the Inspector asks, for the element it shows: a few at most.
  static constexpr std::size_t kMaxNames = 64;
  std::unordered_map<std::u16string, NamesAnswer, NameHash, SameNameEqual> names_;
  std::uint64_t generation_ = 0;
  int waiting_ = 0;
  // No known answer of an unwatched path is older than this.
  TimePoint oldest_ = TimePoint::max();
  std::optional<TimePoint> renewedAt_;
};

}  // namespace zelkora
