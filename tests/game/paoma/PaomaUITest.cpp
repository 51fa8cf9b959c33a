// The marquee at 1/24 s frames: one placard shows, rises 25 px in 50 steps, rests 5 s,
// rises out and goes above 49 px, then the marquee hides; a placard arriving while a
// line rests gets the free slot at the next step; after a close and a new show a waiting
// placard shows at once.
#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "core/EventMgr.h"
#include "game/paoma/PaomaData.h"
#include "game/paoma/PaomaUI.h"
#include "platform/engine/Director.h"

namespace {

using game::PaomaUI;
namespace c = trans::consts;

struct PaomaUITest : player_test::PlayerFixture {
  PaomaUITest() {
    core::fileUtils().addSearchPath(GC_SOURCE_DIR "/res");
    t.root.emplace<engine::Director>();
    game::registerFeature(t.root, "chat");
    game::registerFeature(t.root, "paoma");
    loginWith(account());
    host = engine::Node::create();
    marquee = std::make_unique<PaomaUI>();
    host->addChild(marquee->node());
    marquee->init();
    core::eventMgr().addListener("PaomaEvent", onEvent);
    marquee->onShow();
  }
  ~PaomaUITest() override { core::eventMgr().removeListener("PaomaEvent", onEvent); }

  void placard(const std::string& text) {
    trans::PRSystemPlacard p;
    p.flag = c::kPlacardFlagScene;
    p.text = text;
    link->deliver(p);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) sched.tick(1.0 / 24);
  }
  int lines() const { return (marquee->textshow[0] ? 1 : 0) + (marquee->textshow[1] ? 1 : 0); }

  engine::NodePtr host;
  std::unique_ptr<PaomaUI> marquee;
  std::vector<bool> shown;
  core::EventMgr::Handler onEvent = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    shown.push_back(v.boolOr(false));
    marquee->node()->setVisible(v.boolOr(false));  // what every host does
    marquee->node()->setPositionX(PaomaUI::kX);
  });
};

TEST_F(PaomaUITest, OnePlacardRisesRestsRisesOutAndTheMarqueeHides) {
  placard("公告");
  frames(1);
  EXPECT_EQ(shown, std::vector<bool>{true});
  EXPECT_EQ(lines(), 1);
  frames(50);
  EXPECT_DOUBLE_EQ(marquee->move[0], 25);
  EXPECT_TRUE(game::paomaData().queue().empty());
  frames(24 * 5 - 2);  // resting
  EXPECT_DOUBLE_EQ(marquee->move[0], 25);
  frames(60);
  EXPECT_EQ(lines(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  EXPECT_FALSE(marquee->node()->isVisible());
}

TEST_F(PaomaUITest, APlacardArrivingDuringTheRestTakesTheFreeSlotAtTheNextStep) {
  placard("一");
  frames(52);  // risen; the rest begins
  placard("二");
  EXPECT_EQ(lines(), 1);
  int waited = 0;
  while (lines() < 2 && waited < 200) {
    frames(1);
    ++waited;
  }
  EXPECT_EQ(lines(), 2);
  EXPECT_GE(waited, 119);
  EXPECT_EQ(marquee->movelength, PaomaUI::kRise);  // the step starts over: the full 25 px
  frames(50);
  EXPECT_DOUBLE_EQ(marquee->move[1], 25);
}

TEST_F(PaomaUITest, AfterACloseAWaitingPlacardShowsOnTheFirstFrame) {
  placard("一");
  frames(3);
  marquee->onClose();
  marquee->init();
  marquee->onShow();
  EXPECT_EQ(lines(), 0);
  shown.clear();
  frames(1);
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(shown, std::vector<bool>{true});
  EXPECT_DOUBLE_EQ(marquee->move[0], 0);
  frames(1);
  EXPECT_DOUBLE_EQ(marquee->move[0], 0.5);
}

}  // namespace
