#include "model/ValueDifference.h"

#include <algorithm>
#include <functional>
#include <map>

namespace zelkora {
namespace {

// Which entries of `sequence` (distinct numbers) form a longest increasing
// run; of several, the one that keeps the earliest entries, so that an
// element moved to the front reads as that one move.
std::vector<bool> LongestIncreasingRun(const std::vector<std::size_t>& sequence) {
  // From the end: tails[k] is the largest first value of an increasing run
  // of length k + 1 seen so far; the tails fall as k grows.
  std::vector<std::size_t> longestFrom(sequence.size());
  std::vector<std::size_t> tails;
  for (std::size_t i = sequence.size(); i-- > 0;) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i], std::greater<>());
    longestFrom[i] = static_cast<std::size_t>(at - tails.begin()) + 1;
    if (at == tails.end()) {
      tails.push_back(sequence[i]);
    } else {
      *at = sequence[i];
    }
  }
  std::vector<bool> inRun(sequence.size(), false);
  std::size_t needed = tails.size();
  bool any = false;
  std::size_t last = 0;
  for (std::size_t i = 0; i < sequence.size() && needed > 0; ++i) {
    if (longestFrom[i] == needed && (!any || sequence[i] > last)) {
      inRun[i] = true;
      last = sequence[i];
      any = true;
      --needed;
    }
  }
  return inRun;
}

}  // namespace

std::vector<ElementChange> ElementDifference(const std::vector<std::u16string>& before,
                                             const std::vector<std::u16string>& after) {
  // The positions after of each text, in order, taken one by one.
  std::map<std::u16string_view, std::vector<std::size_t>> positionsAfter;
  for (std::size_t i = after.size(); i-- > 0;) positionsAfter[after[i]].push_back(i);

  std::vector<bool> matchedAfter(after.size(), false);
  std::vector<std::size_t> matchedFrom;  // positions before of matched elements, in order
  std::vector<std::size_t> matchedTo;    // their positions after
  std::vector<ElementChange> removed;
  for (std::size_t i = 0; i < before.size(); ++i) {
    auto found = positionsAfter.find(before[i]);
    if (found == positionsAfter.end() || found->second.empty()) {
      removed.push_back({ElementChange::Kind::Removed, before[i], i + 1, 0});
      continue;
    }
    const std::size_t to = found->second.back();
    found->second.pop_back();
    matchedAfter[to] = true;
    matchedFrom.push_back(i);
    matchedTo.push_back(to);
  }

  const std::vector<bool> stays = LongestIncreasingRun(matchedTo);
  std::vector<ElementChange> moved;
  for (std::size_t k = 0; k < matchedTo.size(); ++k) {
    if (!stays[k]) moved.push_back({ElementChange::Kind::Moved, before[matchedFrom[k]], matchedFrom[k] + 1, matchedTo[k] + 1});
  }
  std::sort(moved.begin(), moved.end(), [](const ElementChange& a, const ElementChange& b) { return a.to < b.to; });

  std::vector<ElementChange> changes;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (!matchedAfter[i]) changes.push_back({ElementChange::Kind::Added, after[i], 0, i + 1});
  }
  changes.insert(changes.end(), removed.begin(), removed.end());
  changes.insert(changes.end(), moved.begin(), moved.end());
  return changes;
}

}  // namespace zelkora
