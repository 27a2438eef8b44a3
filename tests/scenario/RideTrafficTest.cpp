// The traffic as a rider meets it in the headless game: no place across the road is safe to
// hold (a bike that keeps to any lateral place, hands off, meets a car within 30 s, whichever
// bike it is), and the seed makes the run: twenty seeds ridden hands off end on many
// different scores, and one seed ridden twice ends on the same one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/scenario/RideHarness.h"

namespace {

using nlohmann::json;
using zxtest::RideGame;

constexpr double kHoldSeconds = 30.0;

// A player who has seen the tutorial pages, owns every bike and rides `bike`.
json Rides(int bike) {
  return {{"QB_tutorialstore", "store"},
          {"QB_tutorialgameplay", "gameplay"},
          {"QB_mymotos", "0, 1, 2, 3"},
          {"QB_actualmoto", bike}};
}

// Rides from the start of a run with no input, the rider set down at `x`; the seconds
// ridden until the crash, or kHoldSeconds and more when there was none.
double RideHandsOff(RideGame& game, float x) {
  CrabMovement& rider = game.Rider();
  glm::vec3 at = rider.GetTransform().LocalPosition();
  at.x = x;
  rider.GetTransform().SetLocalPosition(at);
  int frames = 0;
  const auto limit = static_cast<int>(eng::Time::FramesFor(kHoldSeconds));
  while (!rider.Crashed() && frames <= limit) {
    game.Frame();
    ++frames;
  }
  if (!rider.Crashed()) rider.End(DeathTypes::back);  // on to the results all the same
  return frames * eng::Time::kStepSeconds;
}

// The next run of the same game: the results (the review question declined), play again,
// the countdown.
bool PlayAgain(RideGame& game) {
  if (!game.UntilPlayAgain()) return false;
  game.Click("PlayAgain");
  return game.Until([] { return GameManager::gamecontroller == GameController::play; }, 10.0);
}

class HoldingALine : public ::testing::TestWithParam<int> {};

TEST_P(HoldingALine, CrashesWithin30SecondsAtEveryPlaceAcrossTheRoad) {
  RideGame game(Rides(GetParam()));
  ASSERT_TRUE(game.ToRide());
  ASSERT_EQ(static_cast<int>(game.Rider().mototype), GetParam());
  std::vector<std::string> safe;
  for (float x = CrabMovement::limitesq; x <= CrabMovement::limitdir + 1e-3f; x += 0.5f) {
    const double seconds = RideHandsOff(game, x);
    if (seconds > kHoldSeconds) safe.push_back(std::to_string(x));
    ASSERT_TRUE(PlayAgain(game)) << "after x " << x;
  }
  EXPECT_TRUE(safe.empty()) << "no crash in " << kHoldSeconds << " s at x = "
                            << ::testing::PrintToString(safe);
}

INSTANTIATE_TEST_SUITE_P(EachBikeAtItsSeededTopSpeed, HoldingALine, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Bike" + std::to_string(p.param);
                         });

// The score a hands-off run of the seeded Scooter ends on.
int HandsOffScore(std::uint64_t seed) {
  RideGame game(json::object(), seed);
  if (!game.ToRide()) return -1;
  const double seconds = RideHandsOff(game, game.Rider().GetTransform().LocalPosition().x);
  if (seconds > 120.0) return -2;
  if (!game.UntilPlayAgain()) return -3;
  return game.Results().scoretotal;
}

TEST(SeededTraffic, TwentySeedsRiddenHandsOffEndOnAtLeastTenScoresAndASeedRepeatsItsRun) {
  std::multiset<int> scores;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const int score = HandsOffScore(seed);
    ASSERT_GT(score, 0) << "seed " << seed;
    scores.insert(score);
  }
  const std::set<int> distinct(scores.begin(), scores.end());
  EXPECT_GE(distinct.size(), 10u) << ::testing::PrintToString(scores);
  EXPECT_EQ(HandsOffScore(7), HandsOffScore(7));
}

}  // namespace
