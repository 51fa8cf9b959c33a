// The world tree's views: the material tab's node (hidden parts before any info, the bless
// counters, attack-mode camps, the material points' countdowns, locks and refusals), the
// loot window's rows by tab, and the reward and rule windows.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/arena/ArenaData.h"
#include "game/player/ports/Neighbours.h"
#include "game/tree/ResFightData.h"
#include "game/tree/TreeNames.h"
#include "game/tree/view/ResCollectUI.h"
#include "game/tree/view/ResLootUI.h"
#include "game/tree/view/ResRewardUI.h"
#include "game/tree/view/TreeViewKit.h"
#include "game/tree/view/TreeWindows.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
namespace v = game::tree::view;
using v::child;
using v::textOf;

trans::STreeDefence camp(std::uint8_t pos, std::uint32_t user) {
  trans::STreeDefence d;
  d.pos = pos;
  d.user_id = user;
  d.num = 19;
  return d;
}

// A null node counts as hidden, so a check that something is not shown also holds when the pointer
// is empty.
bool shown(const engine::NodePtr& n) {
  return n && n->isVisible();
}
// A node that is no widget counts as not touchable, just like a widget with touch switched off.
bool touchable(const engine::NodePtr& n) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  return w && w->isTouchEnabled();
}

// Logs a player in with the arena and tree features registered, and gives each test the model, a
// way to deliver tree replies and, on request, the open material tab.
struct TreeViewsTest : player_test::RulesFixture {
  static constexpr std::uint32_t kVictim = 2000001;
  TreeViewsTest() {
    // The looting Globals and the event reward over the player fixture's tables.
    t.root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-tree", true);
    // The arena feature is needed too, because the loot window's candidates come from the arena
    // rank and its ranking reply.
    game::registerFeature(t.root, "arena");
    game::registerFeature(t.root, "tree");
    loginWith(account());
    model = &game::resFightData();
  }
  ~TreeViewsTest() override {
    // Tests that work on a window never call open(), so node may be null here. This body runs
    // before the base fixture is torn down, so the tab is closed while the services it uses still
    // exist.
    if (node) game::tree::closeMaterialTab(node);
  }
  // The starting reply: the player's own tree, as guid is kRole, with one camp. Each test changes
  // just the fields it is about before delivering it.
  trans::PRTreeInfo info(std::uint8_t level = 3) const {
    trans::PRTreeInfo r;
    r.info.simple.guid = kRole;
    r.info.simple.level = level;
    r.info.simple.self_bless_times = 5;
    r.info.simple.frd_bless_times = 5;
    r.info.simple.frd_be_bless_times = 5;
    r.info.simple.harry_times = 4;
    r.info.defence = {camp(1, kRole)};
    return r;
  }
  // A frame is run after the reply so that the labels can be read at once. A test that calls
  // link->deliver itself has to run its own frame.
  void deliver(const trans::PRTreeInfo& r) {
    link->deliver(r);
    frames(1);
  }
  // Keeping the tab in node is also what makes the destructor close it.
  void open() {
    node = game::tree::openMaterialTab(scene);
    frames(1);
  }
  // Timestamps in the tests are taken from the server's clock, since the countdowns are checked
  // against exact texts.
  std::int64_t now() const { return game::gameData().getServerTime(); }

  game::ResFightData* model = nullptr;
  std::shared_ptr<v::ResCollectUI> node;
};

TEST_F(TreeViewsTest, BeforeAnyInfoOnlyTheBackgroundAndTheMenuShow) {
  int shownEvents = 0;
  auto count =
      core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++shownEvents; });
  // The listener is in place before open(), or an event sent while the tab opens would be missed.
  // It is removed with the same handler object, and inside this test, because the lambda holds a
  // reference to the local counter.
  core::eventMgr().addListener(core::EventName(std::string(game::tree::kShownEvent)), count);
  open();
  core::eventMgr().removeListener(core::EventName(std::string(game::tree::kShownEvent)), count);
  EXPECT_EQ(shownEvents, 1);
  EXPECT_EQ(link->count("PQTreeInfo"), 1u);
  EXPECT_EQ(link->count("PQTreeHarriedList"), 1u);
  EXPECT_TRUE(shown(node->bgImg));
  EXPECT_TRUE(shown(node->skillArea->node));
  EXPECT_FALSE(shown(node->title));
  EXPECT_FALSE(shown(node->bless->node));
  EXPECT_FALSE(shown(node->camp->node));
  for (const auto& p : node->material_points) EXPECT_FALSE(shown(p->node));
  // The tutorial's address of point 1.
  ASSERT_NE(node->materialPoint("material_points_1"), nullptr);
  // The names and levels of the points count from 1 while the vector counts from 0, so
  // material_points_1 is entry 0.
  EXPECT_EQ(node->materialPoint("material_points_1")->level, 1);
  EXPECT_EQ(node->getChildByName("material_points_1"), node->material_points[0]->node);
}

TEST_F(TreeViewsTest, OwnTreeShowsTitleBarCountersAndSwapsPointsForBlessChoices) {
  auto r = info();
  r.info.simple.self_bless_times = 2;
  r.info.simple.frd_be_bless_times = 4;
  r.info.simple.xp = 150;
  open();
  deliver(r);
  EXPECT_EQ(textOf(child(node->title, "name")), "世界之树");
  EXPECT_EQ(textOf(child(node->title, "level")), "Lv 3");
  EXPECT_EQ(textOf(child(node->title, "xp.num")), "150/300");
  // The labels carry the pair that blessUsed gives for an own tree: self_bless_times 2 reads 3,
  // and frd_be_bless_times 4 reads 4.
  EXPECT_EQ(textOf(child(node->bless->kuang, "stxt2")), "3");
  EXPECT_EQ(textOf(child(node->bless->kuang, "stxt1")), "4");
  EXPECT_EQ(textOf(child(node->bless->kuang, "txt3")), "自我祝福次数:");
  EXPECT_TRUE(shown(node->bless->node));
  EXPECT_TRUE(shown(node->material_points[0]->node));
  EXPECT_FALSE(shown(node->bless->levels[0]));

  tapOn(node->bless->bless);  // the own bless button swaps points and choices
  // Which of the two sets is on screen is kept in the model's showStore, not in the tab: true for
  // the points, false for the bless choices.
  EXPECT_FALSE(model->showStore);
  EXPECT_FALSE(shown(node->material_points[0]->node));
  EXPECT_TRUE(shown(node->bless->levels[0]));
  EXPECT_EQ(textOf(child(node->bless->levels[0], "txt1")), "免费");
  EXPECT_EQ(textOf(child(node->bless->levels[1], "txt1")), "20 钻石");
  // The request's type counts from 1, so the choice at index 0 sends type 1.
  tapOn(node->bless->levels[0]);
  ASSERT_TRUE(link->last<trans::PQTreeBless>());
  EXPECT_EQ(link->last<trans::PQTreeBless>()->type, 1);
}

TEST_F(TreeViewsTest, AttackModeGreysTheBeatenCamp) {
  auto r = info();
  r.info.harry_cache = {camp(1, kVictim), camp(2, kVictim + 1)};
  // Flag 1 has only bit 0 set: the camp at pos 1 is beaten and the one at pos 2 still stands.
  r.info.simple.defeat_flag = 1;
  open();
  deliver(r);
  // The model is pointed at the victim first, and the panel reply then carries the same id as its
  // target.
  model->lootToOther(kVictim);
  trans::PRTreePanel p;
  p.target_id = kVictim;
  p.simple.guid = kVictim;
  p.defence = {camp(1, kVictim), camp(2, kVictim + 1)};
  link->deliver(p);
  frames(1);
  EXPECT_TRUE(shown(node->camp->node));
  EXPECT_FALSE(shown(node->bless->node));
  // A beaten camp loses both its touch and its arrow, while the other camp keeps both, so the flag
  // has to be applied to each side separately.
  EXPECT_FALSE(touchable(child(node->camp->self_camp, "icon")));
  EXPECT_FALSE(shown(child(node->camp->self_camp, "arrow")));
  EXPECT_TRUE(touchable(child(node->camp->fried_camp, "icon")));
  EXPECT_TRUE(shown(child(node->camp->fried_camp, "arrow")));
  EXPECT_EQ(textOf(child(node->camp->fried_camp, "fight")), "战力:000");
}

TEST_F(TreeViewsTest, AFullBarAtALevelWithoutLevelUpExperience) {
  // The fixture's tree levels 12 (a level-up of 0) and 13 (no level-up cell); 11 has no row.
  open();
  struct Case {
    const char* what;
    std::uint8_t level;
    std::uint32_t xp;
    double percent;
    const char* text;
  };
  // The bar is held at 100 while the text keeps the true numbers, as in 450/300. Without a row for
  // the level there is no need to show: the text is a bare 0 and the bar is empty, although 40
  // experience was sent.
  const Case cases[] = {
      {"part way", 3, 150, 50, "150/300"},
      {"a level-up of 0", 12, 40, 100, "40/0"},
      {"no level-up cell", 13, 0, 100, "0/0"},
      {"beyond the need", 3, 450, 100, "450/300"},
      {"no row", 11, 40, 0, "0"},
  };
  // All cases go through the same open tab, so each reply has to overwrite what the one before it
  // left. The last one must bring the bar down from 100 to 0.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto r = info(k.level);
    r.info.simple.xp = k.xp;
    deliver(r);
    // The percent can only be read from a LoadingBar. The cast gives null for a node of another
    // type, and the check below stops the test before it is used.
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(child(node->title, "xp.progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->getPercent(), k.percent);
    EXPECT_EQ(textOf(child(node->title, "xp.num")), k.text);
  }
}

TEST_F(TreeViewsTest, MaterialPointsCountDownLockAndRefuse) {
  // A reference into the stored user data, filled before open() so that the tab finds it when it
  // is built. Three entries cover points 1 to 3; point 4 has none and stays locked.
  auto& list = game::gameData().user.copy_material_list;
  list.resize(3);
  for (std::uint32_t i = 0; i < 3; ++i) list[i].collect_level = i + 1;
  list[0].left_collect_times = 0;
  // Point 1 is empty and its regain began 100 seconds ago. The text below reads 03:20, that is 200
  // seconds left, so one regain takes 300 seconds here.
  list[0].del_timestamp = static_cast<std::uint32_t>(now() - 100);
  list[1].left_collect_times = 30;
  open();
  auto* p1 = node->material_points[0].get();
  EXPECT_EQ(textOf(p1->countdown_txt), "(03:20后次数+1)");
  EXPECT_EQ(textOf(p1->left_time_txt), "0/30");
  EXPECT_EQ(node->material_points[1]->timer, 0u);  // no regain running at 30/30
  // One second more than the 200 that were left, so exactly one collection has come back.
  seconds(201);
  EXPECT_EQ(textOf(p1->left_time_txt), "1/30");
  EXPECT_NE(p1->timer, 0u);  // the next regain counts down again
  EXPECT_FALSE(textOf(p1->countdown_txt).empty());

  // A locked point shows what opens it while pressed, and locks again on release.
  auto* p4 = node->material_points[3].get();
  EXPECT_FALSE(p4->able);
  p4->onTouchBegin();
  // Level 50 is what collectOpenLevel gives for point 4: (4 - 2) * 20 + 10.
  EXPECT_EQ(textOf(p4->countdown_txt), "手工技能达到50级开启");
  EXPECT_TRUE(shown(p4->countdown_txt));
  p4->onTouchEnd();
  EXPECT_FALSE(shown(p4->countdown_txt));

  // No collection stored: refused, nothing sent, touch back on.
  auto* p3 = node->material_points[2].get();
  // Point 3 has an entry but its left_collect_times was never set, so it is unlocked with nothing
  // to collect. The press is held while time runs on; no onTouchEnd follows.
  p3->onTouchBegin();
  seconds(0.5);
  EXPECT_EQ(tips->errors.back(), "采集次数不足");
  EXPECT_EQ(link->count("PQPaperCollect"), 0u);
  EXPECT_TRUE(p3->touchOn);
}

TEST_F(TreeViewsTest, LootWindowRowsByTab) {
  // Set before the window opens, because lootRankAsk gives no window for rank 0 and so there is
  // nobody to list.
  game::arenaData().severrank = 0;
  auto win = [&] {
    game::tree::openLootWindow(v::ResLootUI::ROOT);
    seconds(0.5);
    return window<v::ResLootUI>(v::ResLootUI::kName);
  }();
  ASSERT_TRUE(win);
  EXPECT_TRUE(win->dataList.empty());                       // rank 0: no candidates
  EXPECT_EQ(textOf(child(win->lootNum, "left_num")), "5");  // before any info

  deliver(info());
  EXPECT_EQ(textOf(child(win->lootNum, "left_num")), "4");
  trans::PRSingleArenaRank rank;
  rank.list.resize(2);
  // Two players are ranked but only kVictim is also named in the times reply, and one row comes
  // out of it. That reply's second value, 5, ends up in the button's text.
  rank.list[0].target_id = 900;
  rank.list[1].target_id = kVictim;
  rank.list[1].name = "[color=red]x";
  rank.list[1].team_level = 12;
  link->deliver(rank);
  trans::PRTreeTimes times;
  times.data_type = c::kTreeVictimTimes;
  times.list.resize(1);
  times.list[0].first = kVictim;
  times.list[0].second = 5;
  link->deliver(times);
  // Both replies are in before this frame, so the row is read with name and count in place.
  frames(1);
  ASSERT_EQ(win->dataList.size(), 1u);
  auto sub = win->viewItemList[0]->items[0];
  EXPECT_EQ(textOf(child(sub, "name")), "[color=red]x Lv.12");  // plain text, not markup
  EXPECT_EQ(textOf(child(sub, "btn.txt1")), "被掠夺5次");
  EXPECT_TRUE(touchable(child(sub, "btn")));

  // Random events: a finished defence loss shows no cells and no button.
  auto r = info();
  // Both events are finished and have the same reward id, so any difference between their rows
  // comes from the type alone.
  r.info.event.resize(2);
  r.info.event[0].type = c::kTreeEventDefenceLost;
  r.info.event[0].finish = 1;
  r.info.event[0].reward = 1401;
  r.info.event[1].type = c::kTreeEventMoney;
  r.info.event[1].finish = 1;
  r.info.event[1].reward = 1401;
  deliver(r);
  // The rows are read straight after this call with no frame between, so setPage has to build them
  // at once from the info already delivered.
  win->setPage(v::ResLootUI::RANDOM);
  ASSERT_EQ(win->dataList.size(), 2u);
  auto lost = win->viewItemList[0];
  // A random event row uses slot 4 of the view item, whereas the candidate row above used slot 0.
  EXPECT_EQ(textOf(child(lost->items[4], "com")), "防守失败");
  EXPECT_FALSE(shown(child(lost->items[4], "btn")));
  // The cells stay hidden although the event has a reward id. The sum in randomReward does count
  // such an event, so row and sum follow different rules.
  for (const auto& cell : lost->cells) EXPECT_FALSE(shown(cell->node));
  auto prayed = win->viewItemList[1];
  EXPECT_EQ(textOf(child(prayed->items[4], "com")), "已祈祷");
  EXPECT_TRUE(shown(prayed->cells[0]->node));
  EXPECT_FALSE(shown(win->lootNum));
  EXPECT_EQ(textOf(win->cueTxt), "每日6点邮件发放随机奖励");
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TreeViewsTest, RewardWindowWithoutInfoAndAtTheTopLevel) {
  core::command().run("ui show", {std::string(v::ResRewardAndRuleUI::kName), std::int64_t{2}});
  seconds(0.5);
  auto win = window<v::ResRewardAndRuleUI>(v::ResRewardAndRuleUI::kName);
  ASSERT_TRUE(win);
  // Without info the window opens with no cells and no rules, rather than treating the tree as one
  // of level 0.
  EXPECT_TRUE(win->cells.empty());
  EXPECT_EQ(win->ruleCon->getChildrenCount(), 0u);
  EXPECT_EQ(textOf(win->cueTxt), "每日6点通过邮件发放奖励");
  // The window is hidden and shown again so that it is filled with the info delivered in between,
  // and it has to be looked up anew after that.
  core::command().run("ui hide", {std::string(v::ResRewardAndRuleUI::kName), true});
  seconds(0.5);

  auto r = info(10);
  r.info.produce.resize(1);
  r.info.produce[0].type = c::kObjectAdd;
  r.info.produce[0].level = 10;
  r.info.produce[0].times = 2;
  deliver(r);
  core::command().run("ui show", {std::string(v::ResRewardAndRuleUI::kName), std::int64_t{2}});
  seconds(0.5);
  win = window<v::ResRewardAndRuleUI>(v::ResRewardAndRuleUI::kName);
  ASSERT_TRUE(win);
  EXPECT_EQ(win->cells.size(), 3u);  // the three hourly currencies of level 10
  // The titles are collected in child order, as the checks below go by position: each group puts
  // the next level before the current one.
  std::vector<std::string> titles;
  for (const auto& item : win->ruleCon->getChildren())
    titles.push_back(textOf(child(item, "title")));
  ASSERT_EQ(titles.size(), 5u);
  // The tree is at level 10 and the tables have no row for 11, so the next level's item says that
  // the top is reached instead of listing rewards.
  EXPECT_EQ(titles[0], "等级已满");  // bless, level 11
  EXPECT_EQ(titles[1], "10级世界树每次初/中/高祝福可获得：");
  EXPECT_EQ(titles[3], "等级已满");
  EXPECT_EQ(titles[4], "10级世界树每小时可获得：");
  // Level 10's bless lists three rewards: the tall item.
  EXPECT_EQ(win->ruleCon->getChildren()[1]->getName(), "ResRuleItem2");
  // The cue text belongs to the page shown before, so switching has to clear it and not just leave
  // it standing.
  win->setPage(2);
  EXPECT_EQ(textOf(win->cueTxt), "");
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
