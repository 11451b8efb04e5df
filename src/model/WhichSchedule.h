#pragma once
// When the Which page searches again. It searches when the name or either
// tree has changed since the last search, or when the disk may have: at
// once when a watched directory changed, and after a period when some were
// not watched. The period is no less than a share of the last search's
// length, so a PATH of thousands of folders keeps no core busy. The page
// owns the thread and the rows; this object only decides, from plain
// inputs and the time it is given.
#include <chrono>
#include <cstdint>
#include <string>

namespace zelkora {

// What a search depends on: the name typed, and the trees' content.
struct WhichInputs {
  std::u16string name;
  std::uint64_t system = 0;  // ContentGeneration of each tree
  std::uint64_t user = 0;
  bool operator==(const WhichInputs&) const = default;
};

class WhichSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kRecheck{5000};
  static constexpr int kRecheckShare = 20;

  enum class Step {
    None,    // nothing to do
    Clear,   // no program name: stop any search, show no rows
    Search,  // stop any search and start one for the inputs
  };
  struct Decision {
    Step step = Step::None;
    // The answers kept from earlier searches may be out of date.
    bool fresh = false;
    // The trees changed while some directories went unwatched: folders of
    // an earlier PATH may hold the watch's places, so a watch starts afresh.
    bool renewWatch = false;
  };

  // On every tick and at each change of the name. A decision other than
  // None takes `inputs` as the ones searched; never fails.
  Decision Refresh(const WhichInputs& inputs, Clock::time_point now);
  // The search decided on is running (not called when no thread started).
  void Started() { searching_ = true; }
  // A watched directory changed: the next Refresh searches again.
  void DirectoriesChanged() { directoriesChanged_ = true; }
  // The running search's answer came; `watched` when every directory it
  // searched is watched. True when a Return waited for this answer to show
  // the file that runs.
  bool Answered(bool watched, Clock::time_point now);
  // Return in the name box while a search for other inputs runs: the winner
  // is shown when its answer comes. False when the rows shown answer the
  // inputs searched, so the winner can be shown now.
  bool WaitForWinner();

  // The last search was for exactly these inputs.
  bool Answers(const WhichInputs& inputs) const { return everSearched_ && inputs == searched_; }
  bool Searching() const { return searching_; }

 private:
  WhichInputs searched_;
  bool everSearched_ = false;
  Clock::time_point searchedAt_;
  Clock::duration lastSearchTook_{};
  // Every directory of the last search is watched: no search again on a period.
  bool watched_ = false;
  bool directoriesChanged_ = false;
  bool searching_ = false;
  // The rows shown answer an older name or older trees.
  bool rowsOutdated_ = false;
  bool showWinnerWhenFound_ = false;
};

}  // namespace zelkora
