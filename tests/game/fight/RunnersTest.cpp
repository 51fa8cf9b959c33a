// The role runners at the edges of their records' times: the pass shared by every runner
// (what ends, what starts, what a refused play drops, the removal from the last to the
// first), the pause, scale and opacity runners at a record's first and last instant and
// with an open end, and the single runners at their edges: a dead role, a paused one, a
// blinking boss bar, energy records due together, a number at the screen's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightFixture.h"
#include "game/fight/RoleRunners.h"
#include "game/fight/RunnerParts.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "server/tables/BattleTables.h"

namespace game::fight {
// Declared here by hand so that the tests can exchange the HUD the runners talk to. It returns a
// reference to the pointer itself, so an assignment replaces the HUD.
std::shared_ptr<FightHud>& currentHud();
}

namespace {

using namespace fight_test;
namespace r = game::fight::runner;

// Makes a record of any animation type with only its times set. An end of 0 stands for an open
// end.
template <class T = f::Animation>
std::shared_ptr<T> rec(double start, double end) {
  auto a = f::newAnimation<T>();
  a->startTime = start;
  a->endTime = end;
  return a;
}

// The end is tested before the start, so a record that has ended is removed without being played,
// even if it started long ago.
TEST(RunnerPass, RecordsEndStartOrWaitAtTheEdgesOfTheirTimes) {
  struct Case {
    const char* what;
    double t;
    bool strictEnd;    // endedBefore (else endedBy)
    bool strictStart;  // startedBefore (else startedBy)
    std::vector<int> played, removed;
  };
  // Records (start, end): 0 (100, 200), 1 (200, 300), 2 (300, 300).
  const Case cases[] = {
      {"before any start", 50, true, false, {}, {}},
      {"a start counts at its instant", 200, true, false, {0, 1}, {}},
      {"a strict start waits at its instant", 200, true, true, {0}, {}},
      {"an end counts after its instant", 300, true, false, {1, 2}, {0}},
      {"an end counts at its instant", 300, false, false, {}, {0, 1, 2}},
      {"all ended", 301, true, false, {}, {0, 1, 2}},
  };
  // Take the fourth case, t = 300 with a strict end: record 0 ended at 200 and goes, while 1 and 2
  // end exactly at 300 and are still played. With the end counted at its instant, as in the fifth
  // case, the same time removes all three.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    f::AnimList<f::Animation> list{rec(100, 200), rec(200, 300), rec(300, 300)};
    // playList takes records out of the list, so this copy keeps them alive and keeps their first
    // positions for indexOf.
    const std::vector<std::shared_ptr<f::Animation>> original(list.begin(), list.end());
    std::vector<int> played, removed;
    // Records are told apart by address, since their times alone need not be unique.
    auto indexOf = [&](const f::Animation& a) {
      for (std::size_t i = 0; i < original.size(); ++i)
        if (original[i].get() == &a) return static_cast<int>(i);
      return -1;
    };
    auto play = [&](f::Animation& a, std::size_t) {
      played.push_back(indexOf(a));
      return true;
    };
    auto onRemove = [&](f::Animation& a) { removed.push_back(indexOf(a)); };
    // A strict start is used only together with a strict end; a case that asked for it with
    // endedBy would run with startedBy.
    if (k.strictEnd && k.strictStart)
      r::playList(list, r::endedBefore(k.t), r::startedBefore(k.t), play, onRemove);
    else if (k.strictEnd)
      r::playList(list, r::endedBefore(k.t), r::startedBy(k.t), play, onRemove);
    else
      r::playList(list, r::endedBy(k.t), r::startedBy(k.t), play, onRemove);
    EXPECT_EQ(played, k.played);
    // Removed from the last to the first.
    std::vector<int> expected(k.removed.rbegin(), k.removed.rend());
    EXPECT_EQ(removed, expected);
    // Each record reported to onRemove has really left the list, and no other has.
    EXPECT_EQ(list.size(), original.size() - k.removed.size());
  }
}

TEST(RunnerPass, APlayThatIsRefusedDropsItsRecordAndAClearingRecordEndsTheEarlierOnes) {
  f::AnimList<f::Animation> list{rec(0, 500), rec(0, 500), rec(0, 500)};
  // Holding the pointer keeps the record alive after it is dropped, so its address can still be
  // compared.
  auto second = list[1];
  std::vector<f::Animation*> removed;
  r::playList(
      list, r::endedBefore(100), r::startedBy(100),
      [&](f::Animation& a, std::size_t) { return &a != second.get(); },
      [&](f::Animation& a) { removed.push_back(&a); });
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(removed, std::vector<f::Animation*>{second.get()});

  // The record at position 1 clears only those before it.
  f::AnimList<f::Animation> clear{rec(0, 0), rec(0, 900), rec(0, 0)};
  // Records 0 and 2 both match the condition, but only 0 stands before position 1. It gets the end
  // 250, while 2 keeps its open end.
  r::endEarlier(clear, 1, 250, [](const f::Animation& a) { return a.endTime == 0; });
  EXPECT_EQ(clear[0]->endTime, 250);
  EXPECT_EQ(clear[1]->endTime, 900);
  EXPECT_EQ(clear[2]->endTime, 0);
  // An open end never closes.
  EXPECT_FALSE(r::closedBy(1e9)(*clear[2]));
  // The end given by endEarlier already counts at its own instant, so the cleared record is closed
  // at 250.
  EXPECT_TRUE(r::closedBy(250)(*clear[0]));
}

TEST_F(FightFixture, ThePauseRunnerHoldsFromTheFirstStartUntilTheLastCloses) {
  auto& role = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  // The two pauses overlap from 200 to 900, and the second has an open end.
  role.pauseAnimationList = {rec<f::PauseAnimation>(100, 900), rec<f::PauseAnimation>(200, 0)};
  struct Case {
    double t;
    bool paused;
    std::size_t left;
  };
  // The times run forward on one role, so each row builds on the one before. At 900 the first
  // pause closes and is removed, but the open one still holds the role, and it does so at 5000
  // too.
  for (const Case& k : {Case{99, false, 2}, Case{100, true, 2}, Case{899, true, 2},
                        Case{900, true, 1}, Case{5000, true, 1}}) {
    f::runPause(k.t, role);
    EXPECT_EQ(role.pause, k.paused) << k.t;
    EXPECT_EQ(role.pauseAnimationList.size(), k.left) << k.t;
  }
  // Only the open record is left, so front is that one. Giving it an end lets the role go at
  // exactly that instant.
  role.pauseAnimationList.front()->endTime = 6000;
  f::runPause(6000, role);
  EXPECT_FALSE(role.pause);
  EXPECT_TRUE(role.pauseAnimationList.empty());
}

TEST_F(FightFixture, TheScaleAndOpacityRunnersKeepARecordToItsLastInstant) {
  auto& role = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  auto scale = rec<f::ScaleAnimation>(1000, 2000);
  scale->scale = 2;
  role.scaleAnimationList = {scale};
  // The scale is played through its end instant and goes after it.
  for (double t : {999.0, 1000.0, 1500.0, 2000.0}) {
    f::runScale(t, role);
    EXPECT_EQ(role.scaleAnimationList.size(), 1u) << t;
  }
  f::runScale(2000.5, role);
  EXPECT_TRUE(role.scaleAnimationList.empty());

  // A fade closes at its end instant; one with an open end stays.
  auto fade = rec<f::OpacityAnimation>(100, 400);
  fade->opacity = 0;
  auto open = rec<f::OpacityAnimation>(100, 0);
  open->opacity = 128;
  role.opacityAnimationList = {fade, open};
  f::runOpacity(399, role);
  EXPECT_EQ(role.opacityAnimationList.size(), 2u);
  f::runOpacity(400, role);
  ASSERT_EQ(role.opacityAnimationList.size(), 1u);
  EXPECT_EQ(role.opacityAnimationList.front(), open);
  // However late it is, the record with end 0 is not taken as ended.
  f::runOpacity(1e7, role);
  EXPECT_EQ(role.opacityAnimationList.size(), 1u);
}

// A HUD that counts the energy updates it is told.
class CountingHud final : public f::FightHud {
 public:
  void setTotemValue(std::uint32_t camp, std::uint32_t value) override {
    ++energyCalls;
    f::FightHud::setTotemValue(camp, value);
  }
  int energyCalls = 0;
};

TEST_F(FightFixture, TheSingleRunnersAtTheirEdges) {
  struct Case {
    const char* what;
    // Each case sets up its own records and makes its own checks on the role and HUD it is handed.
    std::function<void(f::FightRole&, CountingHud&)> run;
  };
  const Case cases[] = {
      {"a dead role drops its pending path and its non-death actions",
       [](f::FightRole& role, CountingHud&) {
         // The role is dead from 400 on and is looked at at 600. The path begun at 300 is kept,
         // while the one due at 1000 has not begun and is dropped.
         role.dearTime = 400;
         auto walking = rec<f::PathAnimation>(300, 900), pending = rec<f::PathAnimation>(1000, 1500);
         role.pathAnimationList = {walking, pending};
         f::runPath(600, role);
         EXPECT_EQ(role.pathAnimationList, (f::AnimList<f::PathAnimation>{walking}));
         // Both actions are running at 600, so it is the type and not the time that decides which
         // one stays.
         auto hit = rec<f::ActionAnimation>(100, 900), dying = rec<f::ActionAnimation>(500, 1200);
         hit->type = "physical1";
         dying->type = "dead";
         role.actionAnimationList = {hit, dying};
         f::runAnimation(600, role, false);
         EXPECT_EQ(role.actionAnimationList, (f::AnimList<f::ActionAnimation>{dying}));
       }},
      {"a living role keeps both",
       [](f::FightRole& role, CountingHud&) {
         role.pathAnimationList = {rec<f::PathAnimation>(300, 900), rec<f::PathAnimation>(1000, 1500)};
         f::runPath(600, role);
         EXPECT_EQ(role.pathAnimationList.size(), 2u);
         auto hit = rec<f::ActionAnimation>(100, 900);
         hit->type = "physical1";
         role.actionAnimationList = {hit};
         f::runAnimation(600, role, false);
         EXPECT_EQ(role.actionAnimationList.size(), 1u);
       }},
      {"a paused role ends its action effects; the target effects play on",
       [](f::FightRole& role, CountingHud&) {
         role.pauseAnimationList = {rec<f::PauseAnimation>(500, 0)};
         // The effect runner goes by role.pause, so the pause runner has to set it first.
         f::runPause(600, role);
         ASSERT_TRUE(role.pause);
         auto own = rec<f::EffectAnimation>(100, 2000), target = rec<f::EffectAnimation>(100, 2000);
         target->targetEffect = true;
         own->uiEffect = f::view::UIFightEffect::create();
         target->uiEffect = f::view::UIFightEffect::create();
         role.effectAnimationList = {own, target};
         f::runEffect(600, role, false);
         EXPECT_EQ(role.effectAnimationList, (f::AnimList<f::EffectAnimation>{target}));
         // The target effect keeps its planned end; the pause does not shorten it.
         EXPECT_EQ(target->endTime, 2000);
         // Unpaused, nothing more ends early.
         role.pauseAnimationList.front()->endTime = 700;
         f::runPause(700, role);
         EXPECT_FALSE(role.pause);
         f::runEffect(800, role, false);
         EXPECT_EQ(role.effectAnimationList.size(), 1u);
       }},
      {"a boss under the paint filter blinks its bar face every 100 ms",
       [](f::FightRole& role, CountingHud& hud) {
         auto boss = std::make_shared<server::MonsterRecord>();
         // Type 2 is what makes the monster a boss for the bar.
         boss->type = 2;
         role.monster = boss;
         role.filtersAnimationList = {rec<f::FilterAnimation>(0, 1000)};
         role.filtersAnimationList.front()->attr = "paint";
         std::vector<std::string> faces;
         // The face changes with the whole hundreds of the time: 50 and 250 fall in even ones and
         // show normal, 150 and 350 in odd ones and show paint.
         for (double t : {50.0, 150.0, 250.0, 350.0}) {
           f::runFilter(t, role);
           faces.push_back(hud.bossFace);
         }
         EXPECT_EQ(faces, (std::vector<std::string>{"normal", "paint", "normal", "paint"}));
         // The record ended at 1000. Its removal also puts the normal face back, whichever face
         // the blinking showed last.
         f::runFilter(1001, role);
         EXPECT_TRUE(role.filtersAnimationList.empty());
         EXPECT_EQ(hud.bossFace, "normal");
       }},
      {"an ordinary monster's paint leaves the boss bar alone",
       [](f::FightRole& role, CountingHud& hud) {
         role.filtersAnimationList = {rec<f::FilterAnimation>(0, 1000)};
         role.filtersAnimationList.front()->attr = "paint";
         // A marker the runner would not write itself. At 150 a boss would show paint, so any
         // write to the bar would be seen.
         hud.bossFace = "kept";
         f::runFilter(150, role);
         EXPECT_EQ(hud.bossFace, "kept");
       }},
      {"two energy records due in one tick update the HUD once, with the later value",
       [](f::FightRole& role, CountingHud& hud) {
         auto first = rec<f::TotemValueAnimation>(0, 100), later = rec<f::TotemValueAnimation>(0, 200),
              waiting = rec<f::TotemValueAnimation>(0, 900);
         first->value = 300;
         later->value = 500;
         waiting->value = 700;
         role.totemValueAnimationList = {first, later, waiting};
         // At 300 the records ending at 100 and 200 are both due and the one ending at 900 waits.
         // The HUD is told 500 once, not 300 and then 500.
         f::runTotemValue(300, role);
         EXPECT_EQ(hud.energyCalls, 1);
         EXPECT_EQ(hud.totemValues[role.camp], 500u);
         EXPECT_EQ(role.totemValueAnimationList, (f::AnimList<f::TotemValueAnimation>{waiting}));
         f::runTotemValue(400, role);
         EXPECT_EQ(hud.energyCalls, 1) << "nothing due, nothing told";
       }},
      {"a number near the screen's right edge ends at the screen width",
       [](f::FightRole& role, CountingHud&) {
         role.playerView = std::make_shared<FakeView>("zs-01");
         role.playerView->node()->setPosition(1120, 300);
         auto hit = rec<f::NumberAnimation>(0, 1000);
         auto number = f::view::FightNumber::create(f::view::FightNumber::kRed);
         number->size = {100, 30};
         hit->number = number;
         role.hpAnimationList = {hit};
         f::runNumber(10, role);
         // The position is the number's centre, so adding half its width of 100 gives its right
         // edge. Beside the body it would be centred at 1170 and reach 1220, so it is moved back
         // to the screen's edge.
         EXPECT_DOUBLE_EQ(number->getPosition().x + 50, f::runner::screenWidth());
         // Away from the edge it stands beside the body.
         role.playerView->node()->setPosition(500, 300);
         f::runNumber(20, role);
         EXPECT_DOUBLE_EQ(number->getPosition().x, 550);
       }},
  };
  std::uint32_t station = 0;  // a fresh role for each case
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto& role = fill(side(1), unit(station + 1, tc::kAttrSoldier, 11, station));
    ++station;
    auto hud = std::make_shared<CountingHud>();
    f::currentHud() = hud;
    k.run(role, *hud);
    // The HUD is taken away again so that none outlives its case. An ASSERT that fails inside a
    // case leaves only the lambda, so this line is still reached.
    f::currentHud() = nullptr;
  }
}

}  // namespace
