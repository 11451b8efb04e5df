#include "model/WhichSchedule.h"

#include <algorithm>

#include "model/WhichProgram.h"

namespace zelkora {

WhichSchedule::Decision WhichSchedule::Refresh(const WhichInputs& inputs, Clock::time_point now) {
  const bool changed = !Answers(inputs);
  // Files made or removed outside show at once where the directories are
  // watched, and at the next check elsewhere.
  const auto period = std::max<Clock::duration>(kRecheck, lastSearchTook_ * kRecheckShare);
  const bool diskMayHaveChanged = directoriesChanged_ || (!watched_ && now - searchedAt_ >= period);
  const bool due = !searching_ && IsProgramName(searched_.name) && diskMayHaveChanged;
  if (!changed && !due) return {};
  // A Return waiting for the winner waits on for the same name.
  if (!everSearched_ || inputs.name != searched_.name) showWinnerWhenFound_ = false;
  const bool treesChanged = everSearched_ && (inputs.system != searched_.system || inputs.user != searched_.user);
  Decision decision;
  decision.renewWatch = treesChanged && !watched_;
  // The answers kept may be out of date only when the disk may have changed.
  decision.fresh = diskMayHaveChanged;
  directoriesChanged_ = false;
  searched_ = inputs;
  everSearched_ = true;
  searchedAt_ = now;
  // Whatever runs now is stopped.
  searching_ = false;
  if (!IsProgramName(searched_.name)) {
    rowsOutdated_ = false;
    decision.step = Step::Clear;
    return decision;
  }
  // A check for changes on disk leaves the rows shown good until it ends.
  if (changed) rowsOutdated_ = true;
  decision.step = Step::Search;
  return decision;
}

bool WhichSchedule::Answered(bool watched, Clock::time_point now) {
  watched_ = watched;
  searching_ = false;
  lastSearchTook_ = now - searchedAt_;
  rowsOutdated_ = false;
  const bool showWinner = showWinnerWhenFound_;
  showWinnerWhenFound_ = false;
  return showWinner;
}

bool WhichSchedule::WaitForWinner() {
  if (!searching_ || !rowsOutdated_) return false;
  showWinnerWhenFound_ = true;
  return true;
}

}  // namespace zelkora
