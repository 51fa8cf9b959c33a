// The hero-obtained popup: the staged build, then name, stars and the close button, the
// soul-stone line of an owned hero, and the close with its event and action.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "core/EventType.h"
#include "game/soldier/view/SoldierGetUI.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace soldier_test;
using game::SoldierData;
using game::SoldierGetUI;

// Drives the hero-obtained popup through its whole life on a simulated clock.
// SoldierData::soldierGetUI opens it, seconds() runs the staged build and the animations, and
// removing the window fires the close event and the caller's action. The close listener collects
// the hero ids that arrive with the event. It captures this, so the handler is kept as a member
// and the destructor removes that same handler.
struct SoldierGetUITest : SoldierFixture {
  SoldierGetUITest() : SoldierFixture(true) {
    closed = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
      // A payload that is not an integer is stored as -1, so it shows up in the comparison.
      closedIds.push_back(v.intOr(-1));
    });
    core::eventMgr().addListener(core::EventType::SoldierGetUIClose, closed);
  }
  ~SoldierGetUITest() override { core::eventMgr().removeListener(core::EventType::SoldierGetUIClose, closed); }

  std::shared_ptr<SoldierGetUI> window() {
    // Null when the window is not open, hence the ASSERT_TRUE after each lookup that a test keeps.
    return std::dynamic_pointer_cast<SoldierGetUI>(pop->getWindow(SoldierGetUI::kName));
  }
  static std::string text(const engine::NodePtr& n) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
    // A missing node or one of another type reads as empty text, so the check fails without a
    // crash.
    return t ? t->getString() : "";
  }
  int visibleStars() {
    int n = 0;
    // Entries of starList may be null, so each is tested before it is asked for visibility.
    for (const auto& s : window()->starList) n += s && s->isVisible() ? 1 : 0;
    return n;
  }
  core::EventMgr::Handler closed;
  std::vector<std::int64_t> closedIds;
};

TEST_F(SoldierGetUITest, BuildsThenShowsNameStarsAndTheStoneLine) {
  login(account());
  int calls = 0;
  // The triple carries the stones given in place of an owned hero; its last number, 20, is the one
  // shown in the text line.
  SoldierData::soldierGetUI([&] { ++calls; }, 202, trans::S3UInt32{4, 5202, 20});
  auto w = window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isInitSplit);
  EXPECT_FALSE(w->isRunAction);
  seconds(0.3);  // five ticks of 0.05 s: the build is over
  EXPECT_FALSE(w->isInitSplit);
  EXPECT_TRUE(w->isRunAction);
  EXPECT_EQ(text(w->field("name")), "乙");
  EXPECT_TRUE(w->field("isGet")->isVisible());
  EXPECT_EQ(text(w->field("isGet.txt")), "已有此英雄，转化为20灵魂石");
  EXPECT_FALSE(w->btn_get->isVisible());
  seconds(0.6);  // name pop, then three stars of 0.1 s
  EXPECT_EQ(visibleStars(), 3);
  EXPECT_TRUE(w->btn_get->isVisible());

  pop->removeWindowByName(SoldierGetUI::kName, true);
  // Closing is not complete at once: time must run before the action and the event are checked.
  seconds(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(closedIds, (std::vector<std::int64_t>{202}));
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierGetUITest, TwoHeroesDuringTheBuildShowTheLatestAndRunOnlyItsAction) {
  login(account());
  std::vector<int> ran;
  SoldierData::soldierGetUI([&] { ran.push_back(1); }, 201);
  // Arrives before the first build tick, so it takes over the same window. Hero 201's action is
  // dropped, and the close reports 203 alone.
  SoldierData::soldierGetUI([&] { ran.push_back(2); }, 203);
  seconds(0.3);
  auto w = window();
  ASSERT_TRUE(w);
  EXPECT_EQ(text(w->field("name")), "丙");
  // No stone triple was passed, so the line about an owned hero stays hidden.
  EXPECT_FALSE(w->field("isGet")->isVisible());
  pop->removeWindowByName(SoldierGetUI::kName, true);
  seconds(0.5);
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_EQ(closedIds, (std::vector<std::int64_t>{203}));
}

TEST_F(SoldierGetUITest, AHeroWithoutARowShowsNoNameAndNoButton) {
  login(account());
  SoldierData::soldierGetUI({}, 999);
  seconds(1);
  auto w = window();
  ASSERT_TRUE(w);
  // Even after a full second, well past the normal build, the action stage has not begun.
  EXPECT_FALSE(w->isRunAction);
  EXPECT_FALSE(w->btn_get->isVisible());
}

}  // namespace
