// The result window as the fight controller opens it: a victory plays its banner, becomes
// closable and closes by itself 2 s later; a defeat at team level 20 or below waits for
// the player's tap; a result queued behind a level-up popup opens when that closes; and
// the release runs once, however the window goes.
#include <gtest/gtest.h>

#include <set>

#include "game/copy/CopyData.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/hud/FightLayout.h"
#include "game/fight/hud/FightResultUI.h"
#include "game/fight/ports/FightHud.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/TeamMgr.h"
#include "game/session/DoubleBadges.h"
#include "game/session/ReplyTable.h"
#include "manager/BackButton.h"
#include "platform/engine/Director.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/LayoutReader.h"
#include "manager/SoundMgr.h"
#include "manager/WindowWorld.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "server/StaticDataMgr.h"
#include "trans/gen/Constants.h"

namespace {

namespace f = game::fight;
namespace h = game::fight::hud;
namespace tc = trans::consts;

struct ResultWorld : window_test::WindowWorld {
  ResultWorld() {
    manager::ports::installDefaultPorts(t.root);
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<manager::SoundMgr>();
    t.root.emplace<f::FightDataMgr>().fight_type = tc::kFightTypeCopy;
    t.root.emplace<f::FightAnimationMgr>().camp = tc::kFightLeft;
    auto& data = t.root.emplace<game::GameData>();
    trans::SUserSimple simple;
    simple.team_level = 30;
    data.setSimple(simple);
    h::installFightResult(t.root);
  }
  void teamLevel(std::uint32_t level) {
    trans::SUserSimple simple;
    simple.team_level = level;
    t.root.get<game::GameData>().setSimple(simple);
  }
  std::shared_ptr<h::FightResultUI> window() {
    return std::dynamic_pointer_cast<h::FightResultUI>(pop.getWindow(h::FightResultUI::kName));
  }
  void show(std::uint32_t winner, const std::vector<trans::S3UInt32>& coins = {}) {
    core::port<f::FightResultPort>().show(winner, coins, [this] { ++released; });
  }
  int released = 0;
};

// Every node under the root, depth first, that the test picks.
template <class Pick>
void collect(const engine::NodePtr& root, std::vector<engine::NodePtr>& out, Pick pick) {
  if (!root) return;
  if (pick(*root)) out.push_back(root);
  for (const auto& c : root->getChildren()) collect(c, out, pick);
}

void tapOn(const engine::NodePtr& node) {
  const engine::Size s = node->getContentSize();
  engine::director().injectTap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

TEST(FightResultUI, AVictoryClosesByItselfOnceItsBannerHasPlayed) {
  ResultWorld w;
  w.show(tc::kFightLeft);
  auto win = w.window();
  ASSERT_TRUE(win);
  EXPECT_EQ(win->camp, "win");
  // A tap during the banner changes nothing.
  win->tap();
  w.frames(10);
  EXPECT_TRUE(w.pop.isOpen(h::FightResultUI::kName));
  EXPECT_TRUE(h::FightResultUI::eff);
  w.seconds(12);
  EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
  EXPECT_EQ(w.released, 1);
}

TEST(FightResultUI, ALowLevelDefeatWaitsForATap) {
  for (const std::uint32_t level : {20u, 21u}) {
    SCOPED_TRACE(level);
    ResultWorld w;
    w.teamLevel(level);
    w.show(tc::kFightRight);
    auto win = w.window();
    ASSERT_TRUE(win);
    EXPECT_EQ(win->camp, "fail");
    w.seconds(12);
    if (level > 20) {  // the advice cards end in the automatic close
      EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
      EXPECT_EQ(w.released, 1);
      continue;
    }
    EXPECT_TRUE(h::FightResultUI::isClose);
    EXPECT_TRUE(w.pop.isOpen(h::FightResultUI::kName));
    EXPECT_EQ(w.released, 0);
    win->tap();
    w.seconds(3);
    EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
    EXPECT_EQ(w.released, 1);
  }
}

TEST(FightResultUI, AResultWaitsBehindALevelUpPopup) {
  ResultWorld w;
  w.define("TeamUpgradeUI");
  w.pop.popUpWindow("TeamUpgradeUI");
  ASSERT_TRUE(w.pop.isOpen("TeamUpgradeUI"));
  w.show(tc::kFightLeft);
  w.frames(5);
  EXPECT_FALSE(w.window());
  w.pop.removeWindowByName("TeamUpgradeUI", true);
  w.frames(5);
  ASSERT_TRUE(w.window());
  w.seconds(12);
  EXPECT_EQ(w.released, 1);
}

TEST(FightResultUI, TheWindowOpensWithoutABackEntry) {
  ResultWorld w;
  w.show(tc::kFightLeft);
  auto win = w.window();
  ASSERT_TRUE(win);
  bool found = false;
  for (const auto& e : w.t.root.get<manager::BackButton>().stateList()) {
    if (e.cls != win.get()) continue;
    found = true;
    EXPECT_EQ(e.state, manager::BackButton::STATE_NONE);
  }
  EXPECT_TRUE(found);
  w.seconds(12);
}

TEST(FightResultUI, ACampaignVictoryFillsTheTeamBarStepByStepThenShowsTheRewards) {
  ResultWorld w;
  w.t.root.emplace<game::CopyData>().fightCopy = true;
  game::ReplyTable call;
  w.t.root.emplace<game::CoinData>(call);  // the reward cells draw their icons by it
  auto& team = w.t.root.emplace<game::TeamMgr>(call);
  game::LevelUpStep first, second;
  first.level = 5, first.next_level = 6, first.oldXp = 10, first.xp = 100, first.max_xp = 100;
  second.level = 6, second.next_level = 7, second.oldXp = 0, second.xp = 40, second.max_xp = 200;
  team.levelUpActions.push_back({first, second});
  struct Seen {
    std::string pre, after;
    double fill = -1;
    bool stripShown = false;
  };
  std::vector<Seen> atShowLevelUp;
  std::shared_ptr<h::FightResultUI> win;
  auto find = [&win](const char* name) {
    std::vector<engine::NodePtr> out;
    collect(win->ui, out, [name](const engine::Node& n) { return n.getName() == name; });
    return out.empty() ? nullptr : out.front();
  };
  auto fillOf = [&win] {
    std::vector<engine::NodePtr> out;
    collect(win->ui, out, [](const engine::Node& n) { return dynamic_cast<const engine::ProgressTimer*>(&n); });
    return out.empty() ? -1.0 : std::static_pointer_cast<engine::ProgressTimer>(out.front())->getPercentage();
  };
  auto onShowLevelUp = core::EventMgr::handler([&](const core::Value&, const core::EventName&) {
    atShowLevelUp.push_back({h::labelText(find("pre_lev")), h::labelText(find("after_lev")), fillOf(), false});
  });
  core::eventMgr().addListener(h::FightResultUI::kShowLevelUp, onShowLevelUp);
  // A money reward goes on the strip; the team experience does not.
  w.show(tc::kFightLeft, {{tc::kCoinMoney, 0, 300}, {tc::kCoinTeamXp, 0, 50}});
  win = w.window();
  ASSERT_TRUE(win);
  auto panel = find("FightWinCoin");
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->isVisible());  // built hidden, its bar empty
  EXPECT_EQ(fillOf(), 0);
  // The first step fills the bar to the top and names its levels.
  bool firstSeen = false;
  for (int i = 0; i < 2000 && !firstSeen; ++i) {
    w.frames(1);
    firstSeen = panel->isVisible() && h::labelText(find("pre_lev")) == "5" && fillOf() >= 100;
  }
  ASSERT_TRUE(firstSeen);
  EXPECT_EQ(h::labelText(find("after_lev")), "6");
  EXPECT_TRUE(atShowLevelUp.empty());
  EXPECT_FALSE(h::FightResultUI::isClose);
  w.seconds(1.5);
  ASSERT_EQ(atShowLevelUp.size(), 1u);  // after the last step
  EXPECT_EQ(atShowLevelUp[0].pre, "6");
  EXPECT_EQ(atShowLevelUp[0].after, "7");
  EXPECT_DOUBLE_EQ(atShowLevelUp[0].fill, 20);
  EXPECT_TRUE(team.levelUpActions.empty());  // the bar took its steps
  std::vector<engine::NodePtr> noCoin;
  collect(win->ui, noCoin, [](const engine::Node& n) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
    return sprite && sprite->getTexture() && sprite->getTexture()->getPath().find("no_coin") != std::string::npos;
  });
  EXPECT_TRUE(noCoin.empty());
  // Closable once the strip has faded in; it closes by itself 2 s later, the banner playing
  // out first.
  w.seconds(0.5);
  EXPECT_TRUE(h::FightResultUI::isClose);
  w.seconds(1.5);
  EXPECT_TRUE(w.pop.isOpen(h::FightResultUI::kName));
  w.seconds(10);
  EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
  EXPECT_EQ(w.released, 1);
  core::eventMgr().removeListener(h::FightResultUI::kShowLevelUp, onShowLevelUp);
}

struct CopyDoubles final : game::copy_ports::CopyActivityPort {
  bool checkIsInActivity(const std::string& name) const override { return running.count(name) != 0; }
  std::set<std::string> running;
};

// In a campaign fight a money or holy-water reward wears the raise badge while money is
// multiplied, an item reward the double badge while items drop double; other fights'
// rewards wear none.
TEST(FightResultUI, CampaignRewardsWearTheBadgesOfTheDoublesThatRaiseThem) {
  struct Case {
    std::uint32_t fightType;
    std::set<std::string> running;
    std::size_t raised, doubled;
  };
  const Case cases[] = {
      {tc::kFightTypeCopy, {"copy_money_factor"}, 2, 0},
      {tc::kFightTypeCopy, {"copy_money_factor", "copy_item_double"}, 2, 1},
      {tc::kFightTypeCopy, {"copy_item_double"}, 0, 1},
      {tc::kFightTypeCommon, {"copy_money_factor", "copy_item_double"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fightType * 10 + c.running.size());
    ResultWorld w;
    w.t.root.emplace<server::StaticDataMgr>();  // the item cell reads its row
    w.t.root.install<game::copy_ports::CopyActivityPort>(std::make_unique<CopyDoubles>()).running = c.running;
    w.t.root.get<f::FightDataMgr>().fight_type = c.fightType;
    w.t.root.emplace<game::CopyData>().fightCopy = true;
    game::ReplyTable call;
    w.t.root.emplace<game::CoinData>(call);
    w.t.root.emplace<game::TeamMgr>(call);
    w.show(tc::kFightLeft,
           {{tc::kCoinMoney, 0, 300}, {tc::kCoinItem, 20101, 2}, {tc::kCoinWater, 0, 50}, {tc::kCoinGold, 0, 5}});
    auto win = w.window();
    ASSERT_TRUE(win);
    const auto badges = [&win](const char* name) {
      std::vector<engine::NodePtr> out;
      const std::string held = game::double_badges::heldName(name);
      collect(win->ui, out, [&held](const engine::Node& n) { return n.getName() == held; });
      return out;
    };
    const auto raised = badges("fla_add_reward");
    const auto doubled = badges("fla_double_reward");
    EXPECT_EQ(raised.size(), c.raised);
    EXPECT_EQ(doubled.size(), c.doubled);
    for (const auto& b : raised) EXPECT_EQ(b->getPosition(), (engine::Vec2{56, 56}));
    w.seconds(14);
    EXPECT_EQ(w.released, 1);
  }
}

TEST(FightResultUI, AWonTrialTurnsItsCardsInTapOrderAndClosesWhenTheyAreUsedUp) {
  ResultWorld w;
  w.t.root.get<f::FightDataMgr>().fight_type = tc::kFightTypeTrialStrength;
  w.show(tc::kFightLeft, {{tc::kCoinMoney, 0, 300}, {tc::kCoinGold, 0, 5}});
  auto win = w.window();
  ASSERT_TRUE(win);
  EXPECT_EQ(win->camp, "trial");
  EXPECT_TRUE(h::FightResultUI::isClose);  // from the start
  std::vector<engine::NodePtr> cards;  // face and back of each of the five, in order
  collect(win->ui, cards, [](const engine::Node& n) { return n.getName() == "trial_card"; });
  ASSERT_EQ(cards.size(), 10u);
  auto face = [&](int i) { return cards[2 * i]; };
  auto back = [&](int i) { return cards[2 * i + 1]; };
  auto amount = [&](int i) { return h::labelText(engine::ui::getFieldByPath(face(i), "card.text")); };
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(face(i)->isVisible());
    EXPECT_TRUE(back(i)->isVisible());
  }
  // The fourth card first, then the second: each shows the next reward.
  tapOn(back(3));
  w.frames(10);
  tapOn(back(1));
  w.frames(10);
  EXPECT_TRUE(face(3)->isVisible());
  EXPECT_FALSE(back(3)->isVisible());
  EXPECT_EQ(amount(3), "300");
  EXPECT_TRUE(face(1)->isVisible());
  EXPECT_EQ(amount(1), "5");
  EXPECT_TRUE(win->coins_list.empty());
  EXPECT_TRUE(w.pop.isOpen(h::FightResultUI::kName));
  // With the rewards used up, a third card stays face down and the window goes 2 s later.
  tapOn(back(0));
  w.frames(10);
  EXPECT_TRUE(back(0)->isVisible());
  EXPECT_FALSE(face(0)->isVisible());
  w.seconds(1.5);
  EXPECT_TRUE(w.pop.isOpen(h::FightResultUI::kName));
  w.seconds(1.0);
  EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
  EXPECT_EQ(w.released, 1);
}

TEST(FightResultUI, ATapBesideTheTrialCardsClosesAtOnce) {
  ResultWorld w;
  w.t.root.get<f::FightDataMgr>().fight_type = tc::kFightTypeTrialSurvival;
  w.show(tc::kFightLeft, {{tc::kCoinMoney, 0, 300}});
  ASSERT_TRUE(w.window());
  w.window()->tap();
  w.frames(5);
  EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
  EXPECT_EQ(w.released, 1);
}

}  // namespace
