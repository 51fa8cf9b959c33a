// Team level-up: the step lists of experience gains, the one request per level, the reply's
// announcements, and the popup's trigger, wait and panel.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/PlayerNames.h"
#include "game/player/TeamMgr.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/player/view/TeamUpgrade.h"
#include "display/ArmatureSprite.h"
#include "manager/ActionMgr.h"
#include "platform/engine/ui/Text.h"
#include "support/ReplacePort.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace {

using game::LevelUpStep;
using game::LevelUpSteps;
using game::TeamMgr;
using player_test::RulesFixture;
namespace c = trans::consts;

// Drives the team level-up with delivered coin and reply messages and dispatched events, then
// checks the step queue, the outgoing requests and the windows. The small ports stand in for the
// fight, hero, line-up and report neighbours; most of them record the calls they get. The fixture
// subscribes to six event types before a test body runs and writes name and payload into one list,
// so a test can compare order as well as content. A test logs in first, then delivers a gain or a
// reply, and runs frames or seconds where a window or a delayed step is involved.
struct Fights final : game::ports::FightPort {
  bool on = false;
  bool fighting() const override { return on; }
};
// Guid 1 is the single hero with a soldier id; any other guid gives nullopt, as for a hero the
// player does not own.
struct Heroes final : game::ports::HeroPort {
  std::optional<std::uint32_t> soldierIdOf(std::uint32_t guid) const override {
    return guid == 1 ? std::optional<std::uint32_t>(10001) : std::nullopt;
  }
};
// Reports no hero as placed and accepts each placement, writing the four arguments in call order,
// so "1 1 2 true" reads as type 1, guid 1, attr 2, send true.
struct LineUp final : game::ports::FormationPort {
  std::vector<std::string> calls;
  bool getIsUp(std::uint32_t, std::uint32_t, std::uint32_t) const override { return false; }
  bool upByGuid(std::uint32_t type, std::uint32_t guid, std::uint32_t attr, bool send) override {
    calls.push_back(fmt::format("{} {} {} {}", type, guid, attr, send));
    return true;
  }
};
// Both methods write into one list, which lets a test check the order between the two reports and
// not just that each came.
struct Reports final : game::ports::LevelReportsPort {
  std::vector<std::string> calls;
  void role_upgrade(std::uint32_t l) override { calls.push_back("role_upgrade " + std::to_string(l)); }
  void ad_update_level(std::uint32_t l) override { calls.push_back("ad_update_level " + std::to_string(l)); }
};

// "a=1 b=2" of an object payload, the number of a number.
std::string describe(const core::Value& d) {
  // The leading space separates the number from the event name that the handler puts in front:
  // payload 3 of TeamUpgradeHide becomes "TeamUpgradeHide 3".
  if (d.isNumber()) return " " + std::to_string(d.asInt());
  // An event without a payload keeps its bare name, as "InfLevelUp" does.
  if (!d.isObject()) return "";
  std::string out;
  // A field that is no integer shows as -1 instead of stopping the test. The text follows the
  // object's own iteration order, and the TeamLevelUp expectation depends on that order.
  for (const auto& [k, v] : d.asObject()) out += " " + k + "=" + std::to_string(v.intOr(-1));
  return out;
}

struct LevelUpTest : RulesFixture {
  std::vector<std::string> seen;
  core::EventMgr::EventList listeners;
  LevelUpTest() {
    for (auto name : {core::EventType::teamXpForAction, core::EventType::InfLevelUp, core::EventType::TeamLevelUp,
                      core::EventType::TeamUpgradeHide, core::EventType::closeTeamUpgradeUI,
                      core::EventType::ShowGetRow}) {
      // The handler captures this and is registered with the shared event manager, so the same
      // list is kept in listeners for the destructor to take out again.
      listeners.emplace_back(name, core::EventMgr::handler([this](const core::Value& d, const core::EventName& n) {
                               seen.push_back(n.text() + describe(d));
                             }));
    }
    core::eventMgr().addList(listeners);
  }
  // Runs before the members and the base fixture are destroyed, so no event can reach a handler
  // whose seen list is already gone.
  ~LevelUpTest() override { core::eventMgr().removeList(listeners); }

  void login(std::uint32_t level, std::uint32_t xp) {
    auto u = account();
    u.simple.team_level = level;
    u.simple.team_xp = xp;
    loginWith(u);
  }
  // Sends one coin change as the server would. setType decides whether val is added, removed or
  // set as the new amount, so the same val can mean a gain or a total.
  void coin(std::uint8_t setType, std::uint32_t cate, std::uint32_t val) {
    trans::PRNotifyCoin n;
    n.set_type = setType;
    n.coins.push_back({cate, 0, val});
    link->deliver(n);
  }
  // The reply can be delivered without a request before it, which lets the popup tests choose
  // their levels freely. The old strength of 20 is the value the panel later shows on its left
  // side.
  void levelUpReply(std::uint16_t from, std::uint16_t to, std::uint16_t strength = 20) {
    trans::PRTeamLevelUp r;
    r.old_level = from;
    r.new_level = to;
    r.old_strength = strength;
    link->deliver(r);
  }
  // Counts since the fixture was built, so the expected numbers add up over several logins in one
  // test.
  std::size_t asked() const { return link->count("PQTeamLevelUp"); }
};

TEST_F(LevelUpTest, AGainPastTwoNeedsGivesThreeStepsAndAsksOnce) {
  login(1, 50);
  EXPECT_EQ(asked(), 0u);
  coin(c::kObjectAdd, c::kCoinTeamXp, 300);  // 350: past 100 (level 1) and 200 (level 2)
  auto& mgr = game::teamMgr();
  ASSERT_EQ(mgr.levelUpActions.size(), 1u);
  // Each step holds the level, the next level, the experience it runs from and to, and the need.
  // 50 + 300 = 350 fills level 1; 350 - 100 = 250 carries over and fills level 2 from 0; 250 - 200
  // = 50 stays in level 3, below its need of 300, and ends the list.
  const LevelUpSteps want{{1, 2, 50, 350, 100}, {2, 3, 0, 250, 200}, {3, 4, 0, 50, 300}};
  EXPECT_EQ(mgr.levelUpActions.front(), want);
  EXPECT_EQ(seen, std::vector<std::string>{"teamXpForAction path=0"});
  EXPECT_EQ(asked(), 1u);
  // A second gain at the same level asks no more.
  coin(c::kObjectAdd, c::kCoinTeamXp, 10);
  EXPECT_EQ(asked(), 1u);
  // The second gain has queued a list of its own. Passing true takes the oldest list out, so the
  // first gain's steps come back and one list remains.
  EXPECT_EQ(mgr.getLevelUpInfo(true), want);
  EXPECT_EQ(mgr.levelUpActions.size(), 1u);
}

TEST_F(LevelUpTest, AGainBelowTheNeedIsOneStepAndAnEmptyQueueHasNothingToPlay) {
  login(1, 10);
  coin(c::kObjectAdd, c::kCoinTeamXp, 20);
  auto& mgr = game::teamMgr();
  // The first call takes the queued gain, 10 to 30. The second finds the queue empty and builds a
  // step from the current state, where start and end are both 30, so a bar would have nothing to
  // move.
  EXPECT_EQ(mgr.getLevelUpInfo(true), (LevelUpSteps{{1, 2, 10, 30, 100}}));
  EXPECT_EQ(mgr.getLevelUpInfo(true), (LevelUpSteps{{1, 2, 30, 30, 100}}));
  EXPECT_EQ(asked(), 0u);
}

TEST_F(LevelUpTest, RemovingOrSettingQueuesNothingButStillChecks) {
  login(1, 10);
  auto& mgr = game::teamMgr();
  // The set lifts 10 to 150, past the need of 100, and the removal leaves 149. Both run the check,
  // but the level has been asked for by then, so one request goes out.
  coin(c::kObjectUpdate, c::kCoinTeamXp, 150);
  coin(c::kObjectDel, c::kCoinTeamXp, 1);
  EXPECT_TRUE(mgr.levelUpActions.empty());
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(asked(), 1u);  // the set reached the need
  // Nothing queued: the list of the current state, here past the need.
  EXPECT_EQ(mgr.getLevelUpInfo(false), (LevelUpSteps{{1, 2, 149, 149, 100}, {2, 3, 0, 49, 200}}));
}

TEST_F(LevelUpTest, AnotherAccountAtTheSameLevelAsksAgain) {
  login(1, 150);
  EXPECT_EQ(asked(), 1u);
  coin(c::kObjectAdd, c::kCoinTeamXp, 1);
  // Logout has to drop the queue and the memory of the level already asked for. If that memory
  // stayed, the next account at level 1 would be taken as asked and its gain would send nothing.
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_TRUE(game::teamMgr().levelUpActions.empty());
  login(1, 0);  // the login check ran once; the next gain checks
  coin(c::kObjectAdd, c::kCoinTeamXp, 120);
  EXPECT_EQ(asked(), 2u);
}

TEST_F(LevelUpTest, TheTopLevelEndsAtOneHundredAndAsksNothing) {
  login(20, 1400);
  coin(c::kObjectAdd, c::kCoinTeamXp, 500);  // no row 21
  // With no row for level 21 the next level is given as 100, and the list stops after one step
  // although 1900 is past the need of 1500.
  EXPECT_EQ(game::teamMgr().levelUpActions.front(), (LevelUpSteps{{20, 100, 1400, 1900, 1500}}));
  EXPECT_EQ(asked(), 0u);
}

TEST_F(LevelUpTest, LoginWithEnoughExperienceAsksAtOnce) {
  login(2, 250);
  EXPECT_EQ(asked(), 1u);
  // The login has already sent this level's request, so need() answers kAsked.
  EXPECT_EQ(game::teamMgr().need(), TeamMgr::kAsked);
}

TEST_F(LevelUpTest, TheReplyIsAnnouncedAndReported) {
  auto& reports = t.root.install<game::ports::LevelReportsPort>(std::make_unique<Reports>());
  login(1, 0);
  levelUpReply(1, 2);
  // Stops the test on a short list, because the next lines index it; further events may follow
  // these two.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "InfLevelUp");
  EXPECT_EQ(seen[1], "TeamLevelUp new_level=2 old_level=1 old_strength=20");
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"role_upgrade 2", "ad_update_level 2"}));
}

TEST_F(LevelUpTest, ThePopupWaitsForTheFightAndShowsEachLevelOnce) {
  // The root owns the port; the reference lets the test switch the fight on and off between
  // events.
  auto& fights = testing_support::replacePort<game::ports::FightPort>(t.root, std::make_unique<Fights>());
  login(2, 0);
  const std::string name = "TeamUpgradeUI";
  // At or below "open_team_up_condition" (2): no popup.
  levelUpReply(1, 2);
  core::eventMgr().dispatch(core::EventType::showLevelUp);
  frames(2);
  EXPECT_FALSE(pop->isOpen(name));

  // During a fight the popup has to hold back twice: on its own trigger and on the change to the
  // "fight" scene. It opens at the "main" scene once the fight is over.
  fights.on = true;
  levelUpReply(2, 3);
  core::eventMgr().dispatch(core::EventType::showLevelUp);
  frames(2);
  EXPECT_FALSE(pop->isOpen(name));
  core::eventMgr().dispatch(core::EventType::SceneShow, "fight");
  frames(2);
  EXPECT_FALSE(pop->isOpen(name));
  fights.on = false;
  core::eventMgr().dispatch(core::EventType::SceneShow, "main");
  frames(2);
  ASSERT_TRUE(pop->isOpen(name));
  // Showing the popup uses up the pending level, so a later scene change has nothing left to open.
  EXPECT_FALSE(game::teamUpgradeData().pending.has_value());

  // The panel: new level, old and new caps; the confirm button after the stamina roll.
  seconds(1.0);
  auto win = window<game::TeamUpgrade>(name);
  ASSERT_TRUE(win && win->item);
  // A wrong path or a node of another type gives "?", so the comparison fails with a readable
  // value instead of dereferencing null.
  auto text = [&](const char* path) {
    auto n = std::dynamic_pointer_cast<engine::ui::Text>(ui::fieldPath(*win->item->node, path));
    return n ? n->getString() : std::string("?");
  };
  EXPECT_EQ(text("lev_num"), "3");
  // Its four effects play: the figure's, the background's, the shine's and the button's.
  std::vector<std::string> effects;
  // A std::function, because the lambda calls itself for the children and needs a name it can
  // capture.
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
    if (auto a = std::dynamic_pointer_cast<display::ArmatureSprite>(n)) effects.push_back(a->json.value_or(""));
    for (const auto& c : n->getChildren()) walk(c);
  };
  walk(win);
  // The walk meets the sprites in tree order; sorting keeps the comparison independent of how the
  // panel is nested.
  std::sort(effects.begin(), effects.end());
  const std::string dir = "image/armature/ui/TeamUpgradeUI/";
  EXPECT_EQ(effects, (std::vector<std::string>{dir + "zdsj-npcbjgx-tx01/zdsj-npcbjgx-tx01.ExportJson",
                                               dir + "zdsj-npchygx-tx01/zdsj-npchygx-tx01.ExportJson",
                                               dir + "zdsj-zdjsgx1-tx-01/zdsj-zdjsgx1-tx-01.ExportJson",
                                               dir + "zdsj-zdqdangx-tx-01/zdsj-zdqdangx-tx-01.ExportJson"}));
  // The left column holds the values from before the level-up: the caps 55 and 12 and the strength
  // 20 from the reply. The right column later shows 60, 14 and 30.
  EXPECT_EQ(text("cur_con.txt_strength_limit_1"), "55");
  EXPECT_EQ(text("cur_con.txt_hero_limit_1"), "12");
  EXPECT_EQ(text("cur_con.txt_cur_strength_1"), "20");
  EXPECT_FALSE(win->item->confirmShown());
  seconds(1.5);  // values after 0.56 s, arrows in 0.45 s, the roll, then the unlock picture
  EXPECT_EQ(text("txt_strength_limit_2"), "60");
  EXPECT_EQ(text("txt_hero_limit_2"), "14");
  EXPECT_EQ(text("txt_cur_strength_2"), "30");
  // Level 3 opens nothing: the unlock area hides, the button still comes.
  EXPECT_FALSE(ui::fieldPath(*win->item->node, "con_open")->isVisible());
  EXPECT_TRUE(win->item->confirmShown());

  // The tutorial's name reaches the button; pressing it closes the popup.
  auto confirm = win->field(game::names::kTeamUpgradeConfirm);
  ASSERT_NE(confirm, nullptr);
  tapOn(confirm);
  seconds(0.5);
  EXPECT_FALSE(pop->isOpen(name));
  EXPECT_NE(std::find(seen.begin(), seen.end(), "closeTeamUpgradeUI"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "TeamUpgradeHide 3"), seen.end());

  // A repeated reply for level 3 shows nothing.
  levelUpReply(2, 3);
  // Level 3 is already the last level shown, so the trigger finds nothing above it.
  core::eventMgr().dispatch(core::EventType::showLevelUp);
  frames(2);
  EXPECT_FALSE(pop->isOpen(name));
  // After a logout another account starts again from its own levels.
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_EQ(game::teamUpgradeData().lastLevelShown, 0u);
}

TEST_F(LevelUpTest, TheLevelConditionIsReadByTheCellRule) {
  login(2, 0);
  // The levels must rise because a level at or below the last one shown is held back whatever the
  // cell says. "12abc" with level 11 tells the two readings apart: read as 12 it would hold the
  // popup back, read as 0 it lets it open.
  struct Case {
    const char* cell;
    std::uint16_t level;  // the new level, rising from case to case
    bool popup;
    bool logged;
  };
  // "-1" holds back no level; a cell that is no whole number counts as absent (0), logged.
  const std::vector<Case> cases = {{"-1", 3, true, false},     {"20", 10, false, false}, {"12abc", 11, true, true},
                                   {"15", 15, false, false},   {"15", 16, true, false},  {"2.5", 17, true, true}};
  std::uint16_t from = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    // Writes a table with this single row into the writable folder, where it takes the place of
    // the fixture's own.
    core::FileUtils::writeFile(writable / "xls/Global.json",
                               std::string(R"({"Array":[{"global_name":"open_team_up_condition","data":")") + c.cell +
                                   R"("}]})");
    // The loaded table is kept in memory; without dropping it the previous case's cell would still
    // be in force.
    server::ClearDataInList({"xls/Global"});
    // Errors pile up over the cases, so each case is judged by what it adds.
    const auto errorsBefore = t.printedOn("error").size();
    levelUpReply(from, c.level);
    from = c.level;
    core::eventMgr().dispatch(core::EventType::showLevelUp);
    frames(2);
    EXPECT_EQ(pop->isOpen("TeamUpgradeUI"), c.popup);
    EXPECT_EQ(t.printedOn("error").size() > errorsBefore, c.logged);
    // A window left open would make the next case's isOpen true without any popup of its own.
    pop->removeWindowByName("TeamUpgradeUI", true);
    frames(2);
  }
}

TEST_F(LevelUpTest, TheStarterHeroJoinsTheLineUpOnTheFirstMainScene) {
  t.root.install<game::ports::HeroPort>(std::make_unique<Heroes>());
  auto& lineUp = t.root.install<game::ports::FormationPort>(std::make_unique<LineUp>());
  login(1, 0);
  // A scene other than "main" must not use up the one-time join.
  core::eventMgr().dispatch(core::EventType::SceneShow, "copy");
  frames(2);
  EXPECT_TRUE(lineUp.calls.empty());
  core::eventMgr().dispatch(core::EventType::SceneShow, "main");
  EXPECT_TRUE(lineUp.calls.empty());  // one frame later
  frames(2);
  EXPECT_EQ(lineUp.calls, std::vector<std::string>{"1 1 2 true"});
  EXPECT_NE(std::find(seen.begin(), seen.end(), "ShowGetRow 1"), seen.end());
  core::eventMgr().dispatch(core::EventType::SceneShow, "main");  // once per run
  frames(2);
  EXPECT_EQ(lineUp.calls.size(), 1u);
}

TEST_F(LevelUpTest, TheUnlockLineIsLaidOutCentredInItsFrame) {
  login(2, 0);
  auto item = game::TeamUpgradItem::create(1, 2, 20);  // level 2 opens "[font=ZH_3]开启[image=lock.png]竞技场"
  ASSERT_NE(item->node, nullptr);
  EXPECT_TRUE(ui::fieldPath(*item->node, "con_open")->isVisible());
  auto frame = ui::fieldPath(*item->node, "con_open.open_bg");
  EXPECT_FALSE(frame->isVisible());  // until the entry ends
  const auto& pieces = frame->getChildren();
  ASSERT_EQ(pieces.size(), 3u);
  const double w0 = pieces[0]->getContentSize().width, w1 = pieces[1]->getContentSize().width;
  const double w2 = pieces[2]->getContentSize().width;
  // A piece starts where the one before it ends. With example widths of 60, 30 and 80 the starts
  // lie 84 and 30 apart.
  EXPECT_DOUBLE_EQ(pieces[1]->getPositionX() - pieces[0]->getPositionX(), w0 + 24);  // text: width + 24
  EXPECT_DOUBLE_EQ(pieces[2]->getPositionX() - pieces[1]->getPositionX(), w1);       // image: its width
  const double end = w0 + 24 + w1 + w2 + 24;
  // The running end includes the 24 after the last text, which is not part of the visible line, so
  // it is added back before halving. In a frame of 400 with the widths 60, 30 and 80: end is 218,
  // and the line starts at (400 - 218 + 24) / 2 = 103.
  EXPECT_DOUBLE_EQ(pieces[0]->getPositionX(), (frame->getContentSize().width - end + 24) / 2);
  EXPECT_DOUBLE_EQ(pieces[0]->getPositionY(), frame->getContentSize().height / 2);
}

TEST(OpenLine, TagsStylesImagesAndDroppedButtons) {
  using game::OpenLinePiece;
  auto pieces = game::parseOpenLine("开启[font=ZH_3]竞技场[image=a.png][br][what]商店[btn=one]按钮[image=b.png][image=c.png][image=d.png]");
  // Two texts, a.png, the text after the skipped tags, b.png and c.png make six. The button's text
  // and the fourth image, d.png, leave no piece.
  ASSERT_EQ(pieces.size(), 6u);
  EXPECT_EQ(pieces[0].content, "开启");
  // Text before any font tag gets ZH_12; a font tag applies to the text that follows it.
  EXPECT_EQ(pieces[0].style, "ZH_12");
  EXPECT_EQ(pieces[1].content, "竞技场");
  EXPECT_EQ(pieces[1].style, "ZH_3");
  EXPECT_TRUE(pieces[2].image);
  EXPECT_EQ(pieces[2].content, "image/ui/NTeamUpgradeUI/open_icon/a.png");
  EXPECT_EQ(pieces[3].content, "商店");  // the unknown tag is skipped, the button text dropped
  EXPECT_EQ(pieces[5].content, "image/ui/NTeamUpgradeUI/open_icon/c.png");  // three images at most
  // An unclosed bracket does not stall.
  EXPECT_EQ(game::parseOpenLine("a[b").size(), 2u);
}

}  // namespace
