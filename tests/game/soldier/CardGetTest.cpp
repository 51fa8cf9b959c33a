// The draw result screen: the ten-tile reveal with its hero popups in order, the single
// kinds, the draw-again cost line, and the armour-type line's altar-info requests.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "display/ArmatureSprite.h"
#include "game/soldier/view/CardGet.h"
#include "game/soldier/view/SoldierGetUI.h"
#include "manager/ActionMgr.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace soldier_test;
using game::CardData;
using game::CardGet;
using game::gameData;

std::string text(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : "<no text>";
}

bool hasArmature(const engine::NodePtr& n, const std::string& name) {
  if (!n) return false;
  for (const auto& child : n->getChildren()) {
    auto a = std::dynamic_pointer_cast<display::ArmatureSprite>(child);
    if (a && a->json && a->json->find("/" + name + ".ExportJson") != std::string::npos) return true;
  }
  return false;
}

struct CardGetTest : SoldierFixture {
  CardGetTest() : SoldierFixture(true) {}

  void loginWithInfo(trans::SUserData u = account()) {
    login(u);
    trans::PRAltarInfo r;
    r.info.free_count = 5;
    r.info.t_type = 1;
    r.info.t_count = 1;
    link->deliver(r);
  }
  using CardDefine = game::CardDefine;
  std::shared_ptr<CardGet> open(CardData::VirReward v, CardDefine q = {}) {
    cards().virRewardData = std::move(v);
    cards().define.qInfo = q.qInfo;
    cards().rewardProcc();
    seconds(0.05);
    return std::dynamic_pointer_cast<CardGet>(pop->getWindow(CardGet::kName));
  }
  static CardDefine qInfo(std::uint32_t type, std::uint32_t times, std::uint32_t need) {
    CardDefine d;
    d.qInfo = {type, times, need};
    return d;
  }
  bool heroPopupOpen() { return pop->isOpen(game::SoldierGetUI::kName); }
  void closeHeroPopup() {
    pop->removeWindowByName(game::SoldierGetUI::kName, true);
    seconds(0.05);
  }
  static int shownTiles(const CardGet& w) {
    int n = 0;
    for (const auto& tile : w.itemList) n += tile.node && tile.node->isVisible() ? 1 : 0;
    return n;
  }
};

TEST_F(CardGetTest, TenTilesRevealInTurnAndEachHeroWaitsForItsPopup) {
  loginWithInfo();
  CardData::VirReward v;
  v.id_list = {102, 103, 101, 104, 105, 106, 101, 107, 108, 109};
  v.reward_list.assign(10, trans::S3UInt32{c::kCoinItem, 5203, 1});
  v.reward_list[2] = {c::kCoinSoldier, 201, 1};
  v.reward_list[6] = {c::kCoinItem, 5201, 10};  // the same hero again, converted
  auto w = open(v, qInfo(c::kAltarLotteryByMoney, 10, 900));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isRunAction);
  EXPECT_EQ(w->kind, CardGet::kTen);

  seconds(0.45);  // tiles 1 and 2 pop, then the popup for tile 3
  EXPECT_EQ(shownTiles(*w), 2);
  ASSERT_TRUE(heroPopupOpen());
  seconds(1);
  EXPECT_EQ(shownTiles(*w), 2);  // nothing moves while the popup is up

  const CardGet::Tile& hero = w->itemList[2];
  EXPECT_EQ(text(hero.namesp), "(新英雄)");
  EXPECT_EQ(text(hero.name), "甲");
  EXPECT_TRUE(hasArmature(hero.effect, "xck-tx-04"));
  const CardGet::Tile& converted = w->itemList[6];
  EXPECT_EQ(converted.is_rect, 1);
  EXPECT_EQ(converted.replaceReward, (trans::S3UInt32{c::kCoinItem, 5201, 10}));
  EXPECT_EQ(text(converted.count), "10");
  EXPECT_TRUE(hasArmature(converted.effect, "xck-tx-03"));
  EXPECT_EQ(text(w->itemList[0].name), "丙之石");
  EXPECT_FALSE(hasArmature(w->itemList[0].effect, "xck-tx-03"));

  closeHeroPopup();
  seconds(0.85);  // tiles 3 to 6
  EXPECT_EQ(shownTiles(*w), 6);
  ASSERT_TRUE(heroPopupOpen());
  EXPECT_FALSE(w->okBtn->isVisible());
  closeHeroPopup();
  seconds(1);
  EXPECT_EQ(shownTiles(*w), 10);
  EXPECT_TRUE(w->okBtn->isVisible());
  EXPECT_TRUE(w->field("again")->isVisible());
  EXPECT_FALSE(w->isRunAction);
  EXPECT_FALSE(cards().virRewardData);  // the reveal is over
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(CardGetTest, SingleDrawsRevealAnItemAHeroOrOnlyTheTitle) {
  loginWithInfo();
  // A converted hero: the popup with its stones first, then the tile.
  CardData::VirReward converted;
  converted.id_list = {101};
  converted.reward_list = {{c::kCoinItem, 5201, 10}};
  auto w = open(converted, qInfo(c::kAltarLotteryByMoney, 1, 100));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->kind, CardGet::kOneItem);
  ASSERT_TRUE(heroPopupOpen());
  EXPECT_FALSE(w->oneItem.node->isVisible());
  closeHeroPopup();
  seconds(0.3);
  EXPECT_TRUE(w->oneItem.node->isVisible());
  EXPECT_TRUE(w->okBtn->isVisible());

  // A hero: its popup; closing it finishes the reveal (no model pool here).
  CardData::VirReward hero;
  hero.id_list = {101};
  hero.reward_list = {{c::kCoinSoldier, 201, 1}};
  cards().virRewardData = hero;
  cards().rewardProcc();  // the window is open: it refills itself
  EXPECT_EQ(w->kind, CardGet::kOneHero);
  EXPECT_EQ(w->oneSoldier_id, 201u);
  EXPECT_FALSE(w->okBtn->isVisible());
  ASSERT_TRUE(heroPopupOpen());
  closeHeroPopup();
  seconds(0.3);
  EXPECT_TRUE(w->okBtn->isVisible());

  // An id without its Altar row: the title alone, no buttons, and the next draw reveals.
  CardData::VirReward missing;
  missing.id_list = {999};
  missing.reward_list = {{c::kCoinItem, 5201, 1}};
  cards().virRewardData = missing;
  cards().rewardProcc();
  seconds(0.3);
  EXPECT_EQ(w->kind, CardGet::kNone);
  EXPECT_FALSE(w->isRunAction);
  EXPECT_TRUE(w->field("title")->isVisible());
  EXPECT_FALSE(w->okBtn->isVisible());
  EXPECT_FALSE(w->oneItem.node->isVisible());
}

TEST_F(CardGetTest, TheCostLineShowsTicketsPricesOrNothing) {
  auto u = account();
  give(u, 8001, 3);
  loginWithInfo(u);
  CardData::VirReward v;
  v.id_list = {102};
  v.reward_list = {{c::kCoinItem, 5203, 1}};
  struct Case {
    std::uint32_t type, times, need;
    const char* shown;
  };
  const Case cases[] = {
      {c::kAltarLotteryByMoney, 1, 100, "1（剩余3）"},  // three tickets of val 1
      {c::kAltarLotteryByMoney, 10, 900, "900"},        // no ticket for ten draws
      {c::kAltarLotteryByGold, 1, 280, "280"},          // no diamond ticket held
      {c::kAltarLotteryByType, 1, 7, "150"},            // the Level row of the next purchase
  };
  auto w = open(v, qInfo(c::kAltarLotteryByMoney, 1, 100));
  ASSERT_TRUE(w);
  for (const Case& k : cases) {
    cards().define.qInfo = {k.type, k.times, k.need};
    w->updateBottomInfo();
    EXPECT_EQ(text(w->field("again.count")), k.shown) << k.type << " x" << k.times;
  }
  // No draw made through the altar entries: the line stays as it was.
  cards().define.qInfo = {};
  w->updateBottomInfo();
  EXPECT_EQ(text(w->field("again.count")), "150");
}

TEST_F(CardGetTest, DrawAgainUsesTheLastRequestAndTheTypeLineAsksForInfoAtMostEvery2s) {
  loginWithInfo();
  gameData().user.var_map["altar_lottery_money_count"].value = 3;
  gameData().user.coin.money = 1000;
  CardData::VirReward v;
  v.id_list = {102};
  v.reward_list = {{c::kCoinItem, 5203, 1}};
  auto w = open(v, qInfo(c::kAltarLotteryByMoney, 1, 100));
  ASSERT_TRUE(w);
  seconds(0.3);
  ASSERT_TRUE(w->againBtn->isVisible());
  engine::director().injectTap(w->againBtn->convertToWorldSpace(
      {w->againBtn->getContentSize().width / 2, w->againBtn->getContentSize().height / 2}));
  seconds(0.05);
  auto q = link->last<trans::PQAltarLottery>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->lottery_type, c::kAltarLotteryByMoney);
  EXPECT_EQ(q->lottery_count, 1u);
  const auto& trail = manager::actionMgr().data().queue;
  EXPECT_TRUE(mentions({trail.begin(), trail.end()}, "CardGet click againBtn 1__1"));

  // The offer moved on to row 2 while the info still names type 1.
  const std::int64_t start = gameData().getServerTime() - 3 * 86400;
  activity->times = game::soldier_ports::ActivityTimes{start, start + 100 * 86400};
  cards().define.qInfo = {c::kAltarLotteryByType, 1, 100};
  const std::size_t before = link->count("PQAltarInfo");
  seconds(1);
  EXPECT_EQ(link->count("PQAltarInfo"), before + 1);
  seconds(1.5);
  EXPECT_EQ(link->count("PQAltarInfo"), before + 2);
  EXPECT_TRUE(w->field("type_tips")->isVisible());
  EXPECT_EQ(text(w->field("type_tips.txt")), "今日已购 1/3 次");
  EXPECT_EQ(text(w->field("type_time.number")), "/30");
}

}  // namespace
