// The fight HUD's plain rules: the pieces by fight kind, the boss bar's layers, the round
// text, the arena dots, the leave rule and the tomb texts, the fly path, the stars.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/fight/hud/HudRules.h"

namespace {

using namespace game::fight::hud;

// Each row runs planHud once and checks the whole plan, so a flag that overrides the fight kind
// shows up in several fields together. The last row is the clearest case: kind 7 alone maps to
// trial 1, yet with the opening flag set the plan has trial 0 and neither box nor pause.
TEST(FightHudRules, PiecesFollowTheFightKindAndTheFlags) {
  struct Case {
    const char* name;
    HudInputs in;
    bool autoSwitch, box, pause, marker;
    BoxPlace place;
    std::uint32_t trial;
  };
  // The inputs are filled by position: kind, level, then the opening, replay and pause-lock flags,
  // with defaults for the ones left out. Reordering HudInputs would silently change what these
  // rows test. Level 10 turns the auto switch on for kind 1, while kind 8 has it at level 9
  // already.
  const Case cases[] = {
      {"common, level 9", {1, 9}, false, true, true, false, BoxPlace::kBesidePause, 0},
      {"common, level 10", {1, 10}, true, true, true, false, BoxPlace::kBesidePause, 0},
      {"trial, level 9", {8, 9}, true, true, false, false, BoxPlace::kHidden, 2},
      {"arena monster", {5, 30}, false, true, true, true, BoxPlace::kBesidePause, 0},
      {"arena player", {6, 30}, false, false, true, true, BoxPlace::kNone, 0},
      {"replay", {1, 30, false, true}, false, true, true, false, BoxPlace::kBesidePause, 0},
      {"tutorial, pause locked", {2, 30, false, false, true}, true, true, false, false, BoxPlace::kTopLeft, 0},
      {"opening show", {4, 30, true}, true, false, false, false, BoxPlace::kNone, 0},
      {"opening show as trial", {7, 1, true}, false, false, false, false, BoxPlace::kNone, 0},
  };
  for (const auto& c : cases) {
    const HudPlan p = planHud(c.in);
    EXPECT_EQ(p.autoSwitch, c.autoSwitch) << c.name;
    EXPECT_EQ(p.box, c.box) << c.name;
    EXPECT_EQ(p.pause, c.pause) << c.name;
    EXPECT_EQ(p.arenaMarker, c.marker) << c.name;
    EXPECT_EQ(p.boxPlace, c.place) << c.name;
    EXPECT_EQ(p.trialId, c.trial) << c.name;
  }
  // Kinds 7 to 10 map to trials 1 to 4, that is kind minus 6. Kind 11 lies just past the range and
  // gives 0, the value for no trial.
  EXPECT_EQ(trialIdFor(7), 1u);
  EXPECT_EQ(trialIdFor(10), 4u);
  EXPECT_EQ(trialIdFor(11), 0u);
}

TEST(FightHudRules, BossLayersNeverDivideByZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Cell {
    double cell;
    int layers;
  };
  // Fractions are cut, so 3.7 gives 3, and the result stays within 1 to 4. NaN has its own row
  // because each ordered comparison with it is false, so a plain range check can let it through.
  for (const Cell c : {Cell{0, 1}, {-3, 1}, {nan, 1}, {1, 1}, {3, 3}, {3.7, 3}, {4, 4}, {9, 4}}) {
    EXPECT_EQ(bossLayerCount(c.cell), c.layers) << c.cell;
  }
  EXPECT_EQ(bossHpPerLayer(0, 3), 0);
  EXPECT_EQ(bossHpPerLayer(900, 3), 300);
  // A boss without hp shows one empty layer.
  const BossLayer none = bossLayerOf(0, 0);
  EXPECT_EQ(none.layer, 1);
  EXPECT_EQ(none.fraction, 0);
  EXPECT_EQ(bossBarPercents(0, 0), (std::vector<double>{0, 0, 0, 0}));
}

TEST(FightHudRules, BossBarsShowTheLayerLeft) {
  // Three layers of 300 hp.
  struct Case {
    double shown;
    int layer;
    std::vector<double> bars;
  };
  // A value exactly on a border belongs to the lower layer: 600 is two full layers of 300, so
  // layer 2 at 100 percent and not layer 3 at 0. In between, 750 leaves 150 in layer 3, which is
  // 50 percent. At 0 the layer stays 1.
  const Case cases[] = {
      {900, 3, {100, 100, 100, 0}},
      {750, 3, {100, 100, 50, 0}},
      {600, 2, {100, 100, 0, 0}},
      {450, 2, {100, 50, 0, 0}},
      {30, 1, {10, 0, 0, 0}},
      {0, 1, {0, 0, 0, 0}},
      // A form change with more hp than four layers hold shows layer 4 full.
      {2000, 4, {100, 100, 100, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bossLayerOf(c.shown, 300).layer, c.layer) << c.shown;
    const auto bars = bossBarPercents(c.shown, 300);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(bars[i], c.bars[i], 1e-9) << c.shown << " bar " << i + 1;
  }
  // The shown value eases by a quarter of the distance per frame.
  EXPECT_EQ(bossEase(900, 500), 800);
}

TEST(FightHudRules, RoundTextArenaDotsAndTaps) {
  EXPECT_EQ(roundText(0), "00");
  EXPECT_EQ(roundText(9), "09");
  EXPECT_EQ(roundText(10), "10");
  EXPECT_EQ(roundText(123), "123");
  struct Dots {
    double t;
    int dots;
  };
  // Elapsed time is counted from 1000 and a dot is added every 800: 799 gives 0, 800 gives 1, 2400
  // gives 3, and 3200 wraps to 0. A time before the start also gives 0.
  for (const Dots d : {Dots{1000, 0}, {1799, 0}, {1800, 1}, {2600, 2}, {3400, 3}, {4200, 0}, {500, 0}}) {
    EXPECT_EQ(arenaDots(1000, d.t), d.dots) << d.t;
  }
  // The gap between the two times must be at least 3, border included: 8 - 5 passes, 7 - 5 does
  // not.
  EXPECT_FALSE(totemTapAccepted(2.9, 0));
  EXPECT_TRUE(totemTapAccepted(3, 0));
  EXPECT_FALSE(totemTapAccepted(7, 5));
  EXPECT_TRUE(totemTapAccepted(8, 5));
}

TEST(FightHudRules, LeaveRulesAndTombTexts) {
  EXPECT_EQ(leaveKindFor(11), LeaveKind::kTomb);
  EXPECT_EQ(leaveKindFor(5), LeaveKind::kArenaSkip);
  EXPECT_EQ(leaveKindFor(6), LeaveKind::kArenaSkip);
  EXPECT_EQ(leaveKindFor(2), LeaveKind::kCampaignSilent);
  EXPECT_EQ(leaveKindFor(1), LeaveKind::kQuitMessage);
  EXPECT_EQ(leaveKindFor(12), LeaveKind::kQuitMessage);
  // The remaining count is the limit minus the retreats made, 3 - 1 = 2. Once the count reaches
  // the limit the other text is used, and it prints the limit, so a count of 5 still shows 3.
  EXPECT_EQ(tombQuitText(1, 3), "每一轮大墓地可以撤退重打3次，是否撤退？[br]（目前剩余次数：2）");
  EXPECT_EQ(tombQuitText(3, 3), "本轮大墓地撤退次数已经超过3次，撤退会使[br]图腾能量清零，是否确认撤退？");
  EXPECT_EQ(tombQuitText(5, 3), "本轮大墓地撤退次数已经超过3次，撤退会使[br]图腾能量清零，是否确认撤退？");
  // Without the limit row the limit counts as reached, with the count made.
  EXPECT_EQ(tombQuitText(2, std::nullopt), "本轮大墓地撤退次数已经超过2次，撤退会使[br]图腾能量清零，是否确认撤退？");
}

TEST(FightHudRules, FlyPathAndStars) {
  const double a = flyAngle(100, 100, 400, 500);
  EXPECT_NEAR(a, 53.13, 0.01);
  // The overshoot goes 400 units on along the angle: the direction is (0.6, 0.8), so (400, 500)
  // moves by (240, 320). The unrounded angle is passed on, since 53.13 would miss the 1e-6
  // tolerance.
  const FlyPoint end = flyOvershoot(400, 500, a);
  EXPECT_NEAR(end.x, 640, 1e-6);
  EXPECT_NEAR(end.y, 820, 1e-6);
  EXPECT_EQ(flyAngle(50, 50, 50, 50), 0);
  EXPECT_NEAR(flyAngle(0, 0, -10, 0), 180, 1e-9);
  EXPECT_NEAR(flyAngle(0, 0, 0, -10), -90, 1e-9);

  // The first star stays lit however high the count: 0 lights three, 1 lights two, 2 and 5 light
  // one. The bursts match the number of lit stars.
  EXPECT_EQ(litStars(0), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(litStars(1), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(litStars(2), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(litStars(5), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(starBursts(0), 3);
  EXPECT_EQ(starBursts(1), 2);
  EXPECT_EQ(starBursts(4), 1);
}

}  // namespace
