#pragma once
// The files and folders a path completion offers, listed on threads of
// their own, so that typing never waits for a slow or unreachable drive.
// A prefix answered at once (a local disk) is shown at once; one still
// being listed shows when its answer comes, told by the notify callback.
//
// At most kMaxListings run at once; a prefix asked for meanwhile is listed
// when one of them ends. Nothing waits for a listing at the end: a listing
// stuck on a share ends on its own, and its answer goes nowhere.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aids/Completion.h"

namespace zelkora {

class IFileSystem;

class BackgroundCandidates {
 public:
  // Called on a listing thread when an answer is ready; must not block.
  using Notify = std::function<void()>;
  static constexpr int kMaxListings = 4;

  // `fileSystem` must stay usable as long as a listing may be under way:
  // the program's own lives until the process ends.
  BackgroundCandidates(IFileSystem& fileSystem, Notify notify);
  // Tells no one of answers still to come.
  ~BackgroundCandidates();
  BackgroundCandidates(const BackgroundCandidates&) = delete;
  BackgroundCandidates& operator=(const BackgroundCandidates&) = delete;

  // The candidates for `prefix` when the listing ends within `wait`;
  // nullopt while it goes on, and the callback tells when it ended.
  std::optional<std::vector<PathCandidate>> For(std::u16string_view prefix, std::chrono::milliseconds wait);

 private:
  struct Shared;
  static void Start(const std::shared_ptr<Shared>& shared, std::u16string prefix);

  std::shared_ptr<Shared> shared_;
};

}  // namespace zelkora
