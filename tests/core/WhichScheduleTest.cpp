// When the Which page searches again, and what becomes of a Return that
// waits for a search.
#include "model/WhichSchedule.h"

#include <gtest/gtest.h>

namespace zelkora {
namespace {

using namespace std::chrono_literals;
using Step = WhichSchedule::Step;

class WhichScheduleTest : public ::testing::Test {
 protected:
  // A search for `inputs` now, started and answered `took` later.
  void Searched(const WhichInputs& inputs, bool watched, WhichSchedule::Clock::duration took = 100ms) {
    ASSERT_EQ(schedule.Refresh(inputs, now).step, Step::Search);
    schedule.Started();
    now += took;
    schedule.Answered(watched, now);
  }

  WhichSchedule schedule;
  WhichSchedule::Clock::time_point now = WhichSchedule::Clock::time_point{} + 1h;
  const WhichInputs git{u"git", 1, 1};
};

TEST_F(WhichScheduleTest, ChangesSearchAtOnceAndNoNameClears) {
  struct Case {
    const char* what;
    WhichInputs inputs;
    Step step;
    bool renewWatch;
  };
  const Case cases[] = {
      {"the same inputs", {u"git", 1, 1}, Step::None, false},
      {"another name", {u"code", 1, 1}, Step::Search, false},
      {"the system tree changed", {u"git", 2, 1}, Step::Search, true},
      {"the user tree changed", {u"git", 1, 2}, Step::Search, true},
      {"no name", {u"", 1, 1}, Step::Clear, false},
      {"a name with a folder", {u"bin\\git", 1, 1}, Step::Clear, false},
  };
  for (const Case& c : cases) {
    WhichSchedule fresh;
    const WhichSchedule::Decision first = fresh.Refresh(git, now);
    ASSERT_EQ(first.step, Step::Search) << c.what;
    EXPECT_TRUE(first.fresh);
    EXPECT_FALSE(first.renewWatch) << "the first search has no earlier watch";
    fresh.Started();
    fresh.Answered(false, now + 10ms);
    const WhichSchedule::Decision decision = fresh.Refresh(c.inputs, now + 20ms);
    EXPECT_EQ(decision.step, c.step) << c.what;
    EXPECT_EQ(decision.renewWatch, c.renewWatch) << c.what;
    // Within the period answers kept are good.
    EXPECT_FALSE(decision.fresh) << c.what;
  }
}

TEST_F(WhichScheduleTest, UnwatchedFoldersAreSearchedAgainOnAPeriodThatFollowsTheSearchesLength) {
  Searched(git, false);
  EXPECT_EQ(schedule.Refresh(git, now + 4s).step, Step::None);
  now += 5s;
  const WhichSchedule::Decision again = schedule.Refresh(git, now);
  EXPECT_EQ(again.step, Step::Search);
  EXPECT_TRUE(again.fresh);
  // Not while it runs, however long it takes.
  schedule.Started();
  EXPECT_EQ(schedule.Refresh(git, now + 1min).step, Step::None);
  // A search of 1 s waits 20 s before the next.
  now += 1s;
  schedule.Answered(false, now);
  EXPECT_EQ(schedule.Refresh(git, now + 18s).step, Step::None);
  EXPECT_EQ(schedule.Refresh(git, now + 19s).step, Step::Search);
  // No name, no search on any period.
  WhichSchedule none;
  ASSERT_EQ(none.Refresh({u"", 1, 1}, now).step, Step::Clear);
  EXPECT_EQ(none.Refresh({u"", 1, 1}, now + 1h).step, Step::None);
}

TEST_F(WhichScheduleTest, WatchedFoldersAreSearchedAgainOnlyWhenTheyChange) {
  Searched(git, true);
  EXPECT_EQ(schedule.Refresh(git, now + 1h).step, Step::None);
  EXPECT_FALSE(schedule.Refresh({u"git", 2, 1}, now).renewWatch) << "a watch of every folder stays";
  schedule.Started();
  schedule.Answered(true, now);
  schedule.DirectoriesChanged();
  const WhichSchedule::Decision changed = schedule.Refresh({u"git", 2, 1}, now);
  EXPECT_EQ(changed.step, Step::Search);
  EXPECT_TRUE(changed.fresh);
  schedule.Started();
  schedule.Answered(true, now);
  EXPECT_EQ(schedule.Refresh({u"git", 2, 1}, now + 1h).step, Step::None) << "the change was taken";
}

TEST_F(WhichScheduleTest, AReturnWaitsForTheAnswerToItsOwnName) {
  Searched(git, false);
  // The rows shown answer the inputs: the winner is shown at once.
  EXPECT_FALSE(schedule.WaitForWinner());
  // A search for a new name runs: Return waits for it.
  ASSERT_EQ(schedule.Refresh({u"code", 1, 1}, now).step, Step::Search);
  schedule.Started();
  EXPECT_TRUE(schedule.WaitForWinner());
  // The trees changed meanwhile: the same name, it waits on.
  ASSERT_EQ(schedule.Refresh({u"code", 2, 1}, now).step, Step::Search);
  schedule.Started();
  EXPECT_TRUE(schedule.Answered(false, now));
  EXPECT_FALSE(schedule.Answered(false, now)) << "shown once";

  // Another name typed before the answer: the Return is forgotten.
  ASSERT_EQ(schedule.Refresh({u"git", 2, 1}, now).step, Step::Search);
  schedule.Started();
  EXPECT_TRUE(schedule.WaitForWinner());
  ASSERT_EQ(schedule.Refresh({u"gitk", 2, 1}, now).step, Step::Search);
  schedule.Started();
  EXPECT_FALSE(schedule.Answered(false, now));

  // A periodic search leaves the rows shown good: no wait.
  now += 1min;
  ASSERT_EQ(schedule.Refresh({u"gitk", 2, 1}, now).step, Step::Search);
  schedule.Started();
  EXPECT_FALSE(schedule.WaitForWinner());
}

}  // namespace
}  // namespace zelkora
