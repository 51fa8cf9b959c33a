/*
 * Drives the window manager's priority queues: checkPriorityPop files a function under a kind, and
 * the function runs once no open window holds that kind back. With nothing in the way it runs
 * inside the call; otherwise it waits for a scan on a timer tick after the blocker has closed. The
 * tests open and close blocking windows, let frames pass and compare the order collected in `ran`.
 * Which windows block a kind follows from the traits of the defined window classes, so a test
 * defines a window before it relies on it.
 */
#include <gtest/gtest.h>

#include "manager/WindowWorld.h"

namespace {

using namespace window_test;

struct PriorityPopTest : ::testing::Test {
  WindowWorld w;
  std::vector<std::string> ran;
  // The text is copied into the closure, but the fixture is held by pointer, so a queued note must
  // run or be dropped while the test object lives.
  std::function<void()> note(const std::string& s) {
    return [this, s] { ran.push_back(s); };
  }
};

// Name and kind together identify an entry. The second "GutUI" takes over slot 0 rather than
// joining behind "Other", so "first" is lost, and the newest-first scan reaches slot 1 before slot
// 0.
TEST_F(PriorityPopTest, SameKeyReplacesTheEntryInItsPlace) {
  w.define("GutUI");
  w.define("InductUI");
  w.pop.popUpWindow("InductUI");  // blocks the story
  w.pop.checkPriorityPop("GutUI", manager::Gut, note("first"));
  w.pop.checkPriorityPop("Other", manager::Gut, note("other"));
  w.pop.checkPriorityPop("GutUI", manager::Gut, note("second"));
  const auto& q = w.pop.priorityWinList()[manager::Gut];
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].name, "GutUI");
  EXPECT_EQ(q[1].name, "Other");
  w.pop.removeWindowByName("InductUI");
  w.frames(1);
  // Newest first: "Other" stands last.
  EXPECT_EQ(ran, (std::vector<std::string>{"other", "second"}));
  EXPECT_TRUE(w.pop.priorityWinList()[manager::Gut].empty());
}

TEST_F(PriorityPopTest, WaitsForTheBlockingWindowAndRunsOnTheTickAfterItsClose) {
  w.define("TeamUpgradeUI");
  w.pop.popUpWindow("TeamUpgradeUI");
  w.pop.checkPriorityPop("FightResultUI", manager::Com, note("result"));
  EXPECT_TRUE(ran.empty());
  w.pop.removeWindowByName("TeamUpgradeUI");
  EXPECT_TRUE(ran.empty());  // the scan comes with the next timer tick
  w.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"result"}));
}

TEST_F(PriorityPopTest, ABlockingWindowInItsShowPhaseBlocksToo) {
  w.define("OpenFuncUI", ui::kPopSmallToBig);
  w.pop.popUpWindow("OpenFuncUI");
  // No frame has passed since the window was opened, so it is still in its show animation here.
  ASSERT_TRUE(w.pop.getIsPoping("OpenFuncUI"));
  w.pop.checkPriorityPop("BossInfoUI", manager::Com, note("boss"));
  EXPECT_TRUE(ran.empty());
}

TEST_F(PriorityPopTest, KindsRunFromCommonDownAndNewerFirst) {
  w.pop.checkPriorityPop("X", manager::InductUI, {});  // nothing blocks: runs at once
  w.define("CardUI");
  // The two blockers are needed because no single one covers all three entries: with "CardUI"
  // alone the InductUI entry would run at once and spoil the order under test.
  w.pop.popUpWindow("CardUI");  // blocks Com and Gut, not InductUI
  w.define("SaoDangUI");
  w.pop.popUpWindow("SaoDangUI");  // blocks InductUI only
  w.pop.checkPriorityPop("InductUI", manager::InductUI, note("induct"));
  w.pop.checkPriorityPop("A", manager::Com, note("a"));
  w.pop.checkPriorityPop("B", manager::Com, note("b"));
  EXPECT_TRUE(ran.empty());
  w.pop.removeWindowByName("CardUI");
  w.pop.removeWindowByName("SaoDangUI");
  w.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a", "induct"}));
}

TEST_F(PriorityPopTest, AnEntryThatOpensABlockerHoldsBackTheRestOfTheScan) {
  w.define("FightResultUI");
  // "FightResultUI" is defined but not open, and a closed window holds nothing back.
  w.pop.checkPriorityPop("Old", manager::Com, note("old"));  // runs at once
  w.define("TeamUpgradeUI");
  w.pop.popUpWindow("TeamUpgradeUI");
  w.pop.checkPriorityPop("Second", manager::Com, note("second"));
  w.pop.checkPriorityPop("FightResultUI", manager::Com, [this] {
    ran.push_back("result");
    w.pop.popUpWindow("FightResultUI");
  });
  w.pop.removeWindowByName("TeamUpgradeUI");
  // The scan takes the newest entry first. Its function opens "FightResultUI", which blocks Com
  // again, so blocking has to be checked anew before each entry; "second" stays queued until that
  // window closes and another tick passes.
  w.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"old", "result"}));
  w.pop.removeWindowByName("FightResultUI");
  w.frames(1);
  EXPECT_EQ(ran.back(), "second");
}

TEST_F(PriorityPopTest, OptionalIsBlockedOnlyByStoryAndTutorial) {
  w.define("TeamUpgradeUI");
  w.define("GutUI");
  w.define("InductUI");
  // "TeamUpgradeUI" is defined as well but missing from the list, so the open window below does
  // not delay the first Optional entry.
  EXPECT_EQ(w.pop.getPriorityList(manager::Optional),
            (std::vector<std::string>{"GutUI", "InductUI"}));
  w.pop.popUpWindow("TeamUpgradeUI");
  w.pop.checkPriorityPop("Optional", manager::Optional, note("optional"));
  EXPECT_EQ(ran, (std::vector<std::string>{"optional"}));
  w.pop.popUpWindow("GutUI");
  w.pop.checkPriorityPop("Optional", manager::Optional, note("optional2"));
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(PriorityPopTest, TheGameWindowsGiveEachKindItsBlockingList) {
  for (const auto& [name, traits] : gameWindowTraits()) w.define(name);
  // By kind, in name order.
  const std::vector<std::vector<std::string>> lists{
      {},
      {"ArenaResult", "CopySearchCompleteUI", "CopyTipsMainUI", "FightResultUI", "GutUI",
       "InductUI", "OpenFuncUI", "OpenIocnUI", "SaoDangUI", "TeamUpgradeUI", "TotemGetUI"},
      {"GutUI", "InductUI"},
      {"CardUI", "CopySearchCompleteUI", "FightResultUI", "GutUI", "InductUI", "OpenFuncUI",
       "TeamUpgradeUI", "TotemGetUI"},
      {"CardGetSoidier", "CardUI", "CopySearchCompleteUI", "FightResultUI", "OpenFuncUI",
       "TeamUpgradeUI", "TotemGetUI"},
      {"ArenaResult", "CardGetSoidier", "CardUI", "CopySearchCompleteUI", "CopyTipsMainUI",
       "FightResultUI", "GutUI", "InductUI", "NCopyUI", "OpenFuncUI", "RewardGetUI",
       "TeamUpgradeUI", "TotemGetUI"},
      {},
  };
  for (int kind = 0; kind <= 6; ++kind)
    EXPECT_EQ(w.pop.getPriorityList(kind), lists[static_cast<std::size_t>(kind)]) << kind;
  // Read from the same definitions, but a separate list from the blocking ones: "QuitConfirmUI" is
  // in it and holds back no kind.
  EXPECT_EQ(w.pop.notRemoveWindowList(),
            (std::vector<std::string>{"GutUI", "QuitConfirmUI", "TeamUpgradeUI"}));
}

TEST_F(PriorityPopTest, AWindowHoldsBackOnlyTheKindsItDeclares) {
  // A name the manager has never heard of: only its traits count.
  w.define("LevelUpUI")->traits.holdsBack = {manager::Gut, manager::Com};
  w.pop.popUpWindow("LevelUpUI");
  w.pop.checkPriorityPop("Story", manager::Gut, note("story"));
  w.pop.checkPriorityPop("Totem", manager::GetToTem, note("totem"));
  w.pop.checkPriorityPop("Boss", manager::Com, note("boss"));
  EXPECT_EQ(ran, (std::vector<std::string>{"totem"}));
  w.pop.removeWindowByName("LevelUpUI");
  w.frames(1);
  // "totem" ran at once, as GetToTem is not among the declared kinds. The tick after the close
  // then runs Com before Gut.
  EXPECT_EQ(ran, (std::vector<std::string>{"totem", "boss", "story"}));
}

TEST_F(PriorityPopTest, NamesWithoutAClassNeverBlock) {
  // "NCopyUI" is in the common list but is not a managed window.
  w.pop.checkPriorityPop("BossInfoUI", manager::Com, note("boss"));
  EXPECT_EQ(ran, (std::vector<std::string>{"boss"}));
}

TEST_F(PriorityPopTest, AFailingFunctionIsLoggedAndLeavesTheQueue) {
  // Nothing blocks, so the function throws inside this call. The manager has to catch it there; an
  // exception that got out would fail the test before the checks below.
  w.pop.checkPriorityPop("Bad", manager::Com, [] { throw std::runtime_error("boom"); });
  EXPECT_TRUE(w.pop.priorityWinList()[manager::Com].empty());
  EXPECT_FALSE(w.errors().empty());
}

TEST_F(PriorityPopTest, AFunctionMayQueueAnother) {
  w.pop.checkPriorityPop("Outer", manager::Com, [this] {
    ran.push_back("outer");
    w.pop.checkPriorityPop("Inner", manager::Gut, note("inner"));
  });
  // "Inner" is queued while the outer function is still running and has run by the time the outer
  // call returns, with no frame in between. The queues must therefore stand being changed in the
  // middle of a scan.
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
  for (const auto& q : w.pop.priorityWinList()) EXPECT_TRUE(q.empty());
}

}  // namespace
