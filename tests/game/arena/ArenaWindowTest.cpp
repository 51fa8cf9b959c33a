// The arena windows headless: the own row and cards, buying and clearing with the design
// numbers, the way back from a line-up, the preload lists' own time-out with the window
// open, the result popup and the record and rank lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/arena/ArenaData.h"
#include "game/arena/ArenaNames.h"
#include "game/arena/view/ArenaUI.h"
#include "game/arena/view/ArenaViews.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "ui/RedPoint.h"

namespace {

namespace c = trans::consts;
using game::ArenaUI;

std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("<no text>");
}

struct ArenaWindowTest : player_test::RulesFixture {
  ArenaWindowTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-arena", true);
    game::registerFeature(t.root, "arena");
    arena = &game::arenaData();
  }
  void login(std::uint32_t vip, std::uint32_t gold) {
    auto u = account();
    u.simple.vip_level = vip;
    u.coin.gold = gold;
    loginWith(u);
  }
  std::shared_ptr<ArenaUI> open() {
    show(ArenaUI::kName);
    return window<ArenaUI>(ArenaUI::kName);
  }
  trans::PRSingleArenaInfo info(std::uint32_t addTimes, std::int64_t cdFromNow) {
    trans::PRSingleArenaInfo r;
    r.info.cur_rank = 120;
    r.info.max_rank = 100;
    r.info.add_times = addTimes;
    r.info.cur_times = 0;
    r.info.time_cd = static_cast<std::uint32_t>(data->getServerTime() + cdFromNow);
    for (std::uint32_t k = 0; k < 4; ++k) {
      trans::SSingleArenaOpponent o;
      o.target_id = 13 + k;
      o.rank = 90 + 5 * k;  // 90, 95, 100, 105 against a best of 100
      o.name = "r" + std::to_string(k);
      r.info.opponent_list.push_back(o);
    }
    return r;
  }
  game::ArenaData* arena = nullptr;
};

TEST_F(ArenaWindowTest, OwnRowAndCards) {
  login(0, 0);
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_EQ(link->count("PQSingleArenaInfo"), 1u);
  link->deliver(info(0, -1));
  frames(2);
  EXPECT_EQ(textOf(w->leftlabel), "5");
  EXPECT_EQ(textOf(w->alllabel), "/5");
  EXPECT_EQ(textOf(w->nowranklabel), "120");
  EXPECT_EQ(textOf(w->calculabel), "每天22:00结算");
  EXPECT_EQ(textOf(w->czzhuanshi), "30");  // the design price
  EXPECT_TRUE(w->refreshbtn->isVisible());
  EXPECT_FALSE(w->czbtn->isVisible());
  ASSERT_EQ(w->rolelist.size(), 4u);
  ASSERT_NE(w->card1, nullptr);
  for (const auto& r : game::arena_names::kReachedByName) {
    if (!r.operation) {
      EXPECT_NE(w->reach(r.name), nullptr) << r.name;
    }
  }
  EXPECT_EQ(textOf(w->rolelist[1].power), "战斗力:0");
  // The badge shows for better ranks than the best only.
  EXPECT_TRUE(w->rolelist[0].zhuanshi->isVisible());
  EXPECT_TRUE(w->rolelist[1].zhuanshi->isVisible());
  EXPECT_FALSE(w->rolelist[2].zhuanshi->isVisible());
  EXPECT_FALSE(w->rolelist[3].zhuanshi->isVisible());
  EXPECT_EQ(arena->localrank, 120);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ArenaWindowTest, BuyingUsesTheVipRowAndTheBase) {
  login(25, 1000);  // above 20: row 20 allows 9 purchases
  auto w = open();
  link->deliver(info(2, -1));  // all = 11: two purchases made
  frames(2);
  w->buyTimes();
  EXPECT_EQ(boxes->current(), "[image=diamond.png][font=ZH_3] 增加3次挑战需要消耗80钻石");
  boxes->answer(true);
  EXPECT_EQ(link->count("PQSingleArenaAddTimes"), 1u);

  // A VIP level without purchases left.
  data->user.simple.vip_level = 1;
  w->buyTimes();
  EXPECT_EQ(boxes->current(), "[image=alert.png][font=ZH_3] 添加的挑战次数超过上限 [btn=one]");
  boxes->answer(true);
}

TEST_F(ArenaWindowTest, ClearingChecksTheDesignPrice) {
  login(0, 29);
  auto w = open();
  link->deliver(info(0, 300));
  frames(2);
  EXPECT_FALSE(w->refreshbtn->isVisible());
  EXPECT_TRUE(w->czbtn->isVisible());
  EXPECT_EQ(textOf(w->showcd).substr(0, 12), "冷却时间");
  // The challenge button during the cooldown offers the clear.
  w->challenge(0);
  EXPECT_EQ(boxes->current(), "[image=diamond.png][font=ZH_3]  是否消耗30钻石重置冷却");
  boxes->answer(true);  // 29 diamonds: to the recharge window, no request
  EXPECT_EQ(link->count("PQSingleArenaClearCD"), 0u);
  data->user.coin.gold = 30;
  w->clearCd();
  boxes->answer(true);
  EXPECT_EQ(link->count("PQSingleArenaClearCD"), 1u);
}

TEST_F(ArenaWindowTest, ComingBackFromALineUpShowsTheCacheWithoutAsking) {
  login(0, 0);
  auto w = open();
  link->deliver(info(0, -1));
  frames(2);
  w->onDefine();  // the defence line-up: the window closes itself
  seconds(0.5);
  EXPECT_TRUE(arena->isIntoScene);
  EXPECT_FALSE(pop->getIsShow(ArenaUI::kName));
  link->clearSent();
  ArenaUI::returnToArena();
  seconds(0.5);
  auto again = window<ArenaUI>(ArenaUI::kName);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(link->count("PQSingleArenaInfo"), 0u);
  EXPECT_EQ(again->rolelist.size(), 4u);
  EXPECT_EQ(textOf(again->nowranklabel), "120");
  EXPECT_FALSE(arena->isIntoScene);
}

// With the window open, the real opponents' preload lists that never come end at their own
// wait: the overlay goes, the red "请求超时重新刷新" shows and new opponents are asked for
// once; a late answer still fills the lists.
TEST_F(ArenaWindowTest, PreloadListsUnansweredWhileTheWindowShowsAskForNewOpponents) {
  // Kept past the test: the window closes with the fixture and hides its overlay then.
  auto said = std::make_shared<std::vector<std::string>>();
  for (const char* name : {"loading wait show", "loading wait hide"})
    core::command().rebind(name, [said, name](const core::Command::Args& a) {
      said->push_back(std::string(name) + " " + a.at(0).stringOr(""));
      return core::Value();
    });
  const std::vector<std::string>& waits = *said;
  login(0, 0);
  auto w = open();
  ASSERT_NE(w, nullptr);
  auto r = info(0, -1);
  r.info.opponent_list[1].target_id = 1000001;  // a real player: its lists are asked for
  link->deliver(r);
  frames(2);
  ASSERT_EQ(link->count("PQUserSingleArenaPre"), 1u);
  EXPECT_EQ(waits, std::vector<std::string>{"loading wait show arenaui"});
  const auto refreshes = link->count("PQSingleArenaRefresh");

  seconds(game::WaitedRequests::kDefaultTimeout - 1);
  EXPECT_EQ(link->count("PQSingleArenaRefresh"), refreshes) << "before its own time-out";
  EXPECT_TRUE(tips->errors.empty());
  seconds(1.5);
  EXPECT_EQ(waits,
            (std::vector<std::string>{"loading wait show arenaui", "loading wait hide arenaui"}));
  EXPECT_EQ(tips->errors, std::vector<std::string>{"请求超时重新刷新"});
  EXPECT_EQ(link->count("PQSingleArenaRefresh"), refreshes + 1);
  EXPECT_TRUE(pop->getIsShow(ArenaUI::kName));

  trans::PRUserSingleArenaPre pre;
  pre.s_map[1000001] = {{301, 1}};
  link->deliver(pre);
  frames(1);
  EXPECT_EQ(arena->loadRealRoleById(1000001).size(), 1u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ArenaWindowTest, AWinPopsTheResult) {
  login(0, 0);
  auto w = open();
  link->deliver(info(0, -1));
  frames(2);
  trans::PRSingleBattleReply r;
  r.win_flag = c::kFightLeft;
  r.cur_rank = 100;
  r.add_rank = 20;
  r.coin = {c::kCoinGold, 0, 500};
  link->deliver(r);
  seconds(0.5);
  auto result = pop->getWindow(game::ArenaResult::kName);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->missedFields().empty());
  EXPECT_EQ(textOf(result->field("bg.lpming")), "120");
  EXPECT_EQ(textOf(result->field("bg.npming")), "100");
  EXPECT_EQ(textOf(result->field("bg.shen")), "20");
  EXPECT_TRUE(result->field("bg.kuohao1")->isVisible());
  EXPECT_EQ(textOf(result->field("bg.zhuanshi")), "500");
  EXPECT_FALSE(arena->lishiflag);
  EXPECT_GE(link->count("PQSingleArenaInfo"), 2u);  // asked again on the next frame
}

TEST_F(ArenaWindowTest, RecordAndRankWindows) {
  login(0, 0);
  arena->redPoint = true;
  show(game::ArenaWarRecord::kName);
  auto rec = pop->getWindow(game::ArenaWarRecord::kName);
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->missedFields().empty());
  EXPECT_FALSE(arena->redPoint);  // cleared before the records arrive
  trans::PRSingleArenaLog logs;
  trans::SSingleArenaLog l;
  l.ack_id = 77;
  l.ack_name = "[color=red]x";
  l.def_id = kRole;
  l.win_flag = c::kFightLeft;  // the attacker won: a lost defence
  l.rank_num = 7;
  l.log_time = static_cast<std::uint32_t>(data->getServerTime() - 59 * 60);
  logs.fightlog_list = {l};
  link->deliver(logs);
  frames(2);
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(rec->field("scrollview"));
  ASSERT_NE(view, nullptr);
  const auto rows = view->getInnerContainer()->getChildren();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(textOf(ui::fieldPath(*rows[0], "time")), "59分钟前");
  EXPECT_EQ(textOf(ui::fieldPath(*rows[0], "downnumber")), "7");
  EXPECT_EQ(textOf(ui::fieldPath(*rows[0], "name")), "[color=red]x");
  EXPECT_TRUE(ui::fieldPath(*rows[0], "lose")->isVisible());

  auto row = game::ArenaRankingOne::createView(1, 1, 30, "a", 99);
  EXPECT_TRUE(ui::fieldPath(*row, "one")->isVisible());
  EXPECT_FALSE(ui::fieldPath(*row, "line")->isVisible());
  row = game::ArenaRankingOne::createView(4, 1, 30, "a", 99);
  EXPECT_FALSE(ui::fieldPath(*row, "one")->isVisible());
  EXPECT_EQ(textOf(ui::fieldPath(*row, "number")), "4");
  EXPECT_EQ(textOf(ui::fieldPath(*row, "zhanli")), "战力:99");
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
