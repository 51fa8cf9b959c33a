// The crafting window: the crafting view with its counts and refusals, auto-buy (match,
// purchase, craft), refused matches and purchases, the swap view with its warnings, the
// craft and swap answers, and the craft button coming back on a refusal.
#include <gtest/gtest.h>

#include "CraftWindowFixture.h"
#include "core/EventType.h"
#include "game/equip/CraftRules.h"
#include "game/equip/EquipNames.h"
#include "game/equip/view/EquipmentMadeUI.h"
#include "game/player/ItemData.h"
#include "game/equip/equipq.h"
#include "game/session/WaitedRequests.h"
#include "support/OtherRequest.h"
#include "trans/Catalogue.h"

namespace {

using namespace equip_test;
using game::EquipmentMadeUI;
namespace E = core::EventType;

struct CraftWindowTest : CraftWindowFixture {
  // Recipe 1 makes the cloth helm 10101 from 2 cloth 70001, 1 thread 70002 and 100 money,
  // from team level 20.
  std::shared_ptr<EquipmentMadeUI> craftHelm(bool autoBuy, std::uint32_t level = 1, std::uint32_t slot = 1) {
    ed().isBuy = autoBuy;
    ed().selectType = 1;
    ed().selectLevel = level;
    ed().selectSubclass = slot;
    ed().MadeEquipment();
    frames();
    return window<EquipmentMadeUI>(EquipmentMadeUI::kName);
  }
  engine::NodePtr made(const std::shared_ptr<EquipmentMadeUI>& w, std::string_view path) {
    return at(w->madeItemView, path);
  }
  trans::PRMarketBatchMatch matched(std::uint32_t result, std::vector<trans::SMarketMatch> cargos = {}) {
    trans::PRMarketBatchMatch r;
    r.result = result;
    r.cargos = std::move(cargos);
    return r;
  }
  static trans::SMarketMatch systemStock(std::uint32_t item, std::uint32_t count) {
    trans::SMarketMatch m;
    m.coin = {c::kCoinItem, item, count};
    return m;
  }
};

TEST_F(CraftWindowTest, CraftingViewShowsCountsAndRefusesWithoutMaterials) {
  loginAt(30, {{}, {}, {stack(1, 70001, 1), stack(2, 70002, 1)}});
  auto w = craftHelm(false);
  ASSERT_TRUE(w);
  EXPECT_TRUE(visible(w->madeItemView));
  EXPECT_FALSE(visible(w->rightItemViwe));
  EXPECT_FALSE(visible(at(w->leftItemViwe, "button")));
  EXPECT_EQ(text(made(w, "texts_name_1")), "T1布甲头盔");
  EXPECT_EQ(text(made(w, "item_2.text_count")), "1/2");
  EXPECT_EQ(made(w, "item_2.text_count")->getColor(), game::craft::kShort);
  EXPECT_EQ(text(made(w, "item_3.text_count")), "1/1");
  EXPECT_EQ(made(w, "item_3.text_count")->getColor(), game::craft::kEnough);
  EXPECT_EQ(text(made(w, "text_price")), "100");
  EXPECT_EQ(text(at(w->leftItemViwe, "text_name")), "T1布甲套装");
  EXPECT_EQ(text(at(w->leftItemViwe, "text_type")), "(头盔1阶)");
  EXPECT_EQ(link->count("PQMarketBatchMatch"), 0u);  // auto-buy off: no match

  w->onButtonTouch();
  EXPECT_EQ(tips->errors.back(), "合成材料不够");
  EXPECT_EQ(link->count("PQEquipMerge"), 0u);
  EXPECT_TRUE(w->craftEnabled());
}

// Another feature's request a lack of coin can end (a draw), sent before or after the craft:
// the server answers in order, so a refusal ends the older one only; the other keeps its
// wait and ends by its own answer. Unanswered, the craft gives the button back at its own
// time-out, and only it ends.
TEST_F(CraftWindowTest, ACraftAndAnotherRequestEachEndByTheirOwnAnswerRefusalOrTimeOut) {
  using testing_support::OtherRequest;
  using End = OtherRequest::End;
  loginAt(30, {{}, {}, {stack(1, 70001, 2), stack(2, 70002, 1)}});
  auto w = craftHelm(false);
  ASSERT_TRUE(w);
  {
    SCOPED_TRACE("unanswered, the other sent first");
    OtherRequest other;
    w->onButtonTouch();
    ASSERT_FALSE(w->craftEnabled());
    frames(static_cast<int>(game::EquipRequests::kCraftTimeout / 0.05) - 2);
    EXPECT_FALSE(w->craftEnabled());
    frames(4);
    EXPECT_TRUE(w->craftEnabled());
    EXPECT_EQ(game::waitedRequests().count(game::EquipRequests::kCraftFeature), 0u);
    EXPECT_TRUE(other.waiting());
  }

  for (bool craftFirst : {true, false}) {
    SCOPED_TRACE(craftFirst ? "the craft sent first, refused" : "the other sent first, refused");
    std::unique_ptr<OtherRequest> other;
    if (!craftFirst) other = std::make_unique<OtherRequest>();
    w->onButtonTouch();
    ASSERT_FALSE(w->craftEnabled());
    if (craftFirst) other = std::make_unique<OtherRequest>();
    trans::PRSystemErrCode refused;
    refused.err_no = trans::err::kErrCoinLack;
    link->deliver(refused);
    EXPECT_EQ(*other->end, craftFirst ? End::kWaiting : End::kRefused);
    EXPECT_EQ(w->craftEnabled(), craftFirst);
    if (craftFirst) {
      EXPECT_TRUE(other->answer());
      EXPECT_EQ(*other->end, End::kAnswered);
    } else {
      trans::PREquipMerge made;
      made.item = stack(9, 10101, 1);
      link->deliver(made);
      EXPECT_FALSE(w->isMade);  // its own answer: on to the swap view
    }
    EXPECT_EQ(game::waitedRequests().size(), 0u);
  }
}

// "equip merge" by command waits on the ledger as the window's craft does.
TEST_F(CraftWindowTest, ACraftByCommandTakesItsOwnRefusal) {
  loginAt(30, {{}, {}, {stack(1, 70001, 2), stack(2, 70002, 1)}});
  const core::Value id = core::command().run("equip merge", {std::int64_t{1}});
  ASSERT_TRUE(id.isNumber());
  EXPECT_TRUE(game::waitedRequests().waiting(static_cast<game::WaitedRequests::Id>(id.asInt())));
  testing_support::OtherRequest other;
  trans::PRSystemErrCode refused;
  refused.err_no = trans::err::kErrItemDataNotExist;
  link->deliver(refused);
  EXPECT_TRUE(other.waiting());
  EXPECT_EQ(game::waitedRequests().count(game::EquipRequests::kCraftFeature), 0u);
}

TEST_F(CraftWindowTest, TeamLevelBelowTheRecipeSendsNothing) {
  loginAt(15, {{}, {}, {stack(1, 70001, 5), stack(2, 70002, 5)}});
  auto w = craftHelm(false);
  ASSERT_TRUE(w);
  w->onButtonTouch();
  EXPECT_EQ(tips->errors.back(), "需要战队等级20");
  EXPECT_EQ(link->count("PQEquipMerge"), 0u);
}

TEST_F(CraftWindowTest, AllMaterialsHeldCraftsAtOnceAndARefusalGivesTheButtonBack) {
  loginAt(30, {{}, {}, {stack(1, 70001, 2), stack(2, 70002, 1)}});
  auto w = craftHelm(true);
  ASSERT_TRUE(w);
  // Auto-buy on: the match goes out on show, with an empty list.
  ASSERT_EQ(link->count("PQMarketBatchMatch"), 1u);
  EXPECT_TRUE(link->last<trans::PQMarketBatchMatch>()->coins.empty());
  link->deliver(matched(0));
  EXPECT_TRUE(w->craftEnabled());
  w->onButtonTouch();
  ASSERT_EQ(link->count("PQEquipMerge"), 1u);
  EXPECT_EQ(link->last<trans::PQEquipMerge>()->id, 1u);
  EXPECT_EQ(link->count("PQMarketBatchBuy"), 0u);
  EXPECT_FALSE(w->craftEnabled());
  // The server refuses the craft: the button comes back.
  trans::PRSystemErrCode refused;
  refused.err_no = trans::err::kErrItemMergeLevel;
  link->deliver(refused);
  EXPECT_TRUE(w->craftEnabled());
}

TEST_F(CraftWindowTest, AutoBuyMatchesBuysThenCrafts) {
  loginAt(30, {{}, {}, {stack(1, 70001, 1), stack(2, 70002, 1)}});
  auto w = craftHelm(true);
  ASSERT_TRUE(w);
  auto q = link->last<trans::PQMarketBatchMatch>();
  ASSERT_TRUE(q);
  ASSERT_EQ(q->coins.size(), 1u);
  EXPECT_EQ(q->coins[0].objid, 70001u);
  EXPECT_EQ(q->coins[0].val, 1u);
  EXPECT_FALSE(w->craftEnabled());
  EXPECT_TRUE(w->buy[0]);  // the refresh after the match marks the short cell

  link->deliver(matched(0, {systemStock(70001, 1)}));
  ASSERT_TRUE(w->cargos);
  EXPECT_TRUE(w->craftEnabled());
  EXPECT_EQ(text(made(w, "item_2.text_count")), "2/2");
  EXPECT_FALSE(w->buy[0]);
  EXPECT_EQ(text(made(w, "text_price")), "200");  // 100 money + 40 x 1 x 250 %

  w->onButtonTouch();
  auto buy = link->last<trans::PQMarketBatchBuy>();
  ASSERT_TRUE(buy);
  ASSERT_EQ(buy->cargos.size(), 1u);
  EXPECT_EQ(buy->cargos[0].coin.objid, 70001u);
  EXPECT_EQ(buy->path, c::kPathMarketAutoBuy);
  EXPECT_FALSE(w->craftEnabled());
  frames(25);  // the wait text runs once a second
  EXPECT_EQ(text(made(w, "text_buy")).rfind("材料购买中", 0), 0u);
  EXPECT_EQ(link->count("PQEquipMerge"), 0u);

  trans::PRMarketBatchBuy bought;
  link->deliver(bought);
  EXPECT_EQ(text(made(w, "text_buy")), "");
  ASSERT_EQ(link->count("PQEquipMerge"), 1u);
  EXPECT_FALSE(w->cargos);
}

TEST_F(CraftWindowTest, ACraftWithoutOffersMatchesFirstAndBuysOnTheAnswer) {
  loginAt(30, {{}, {}, {stack(2, 70002, 1)}});
  auto w = craftHelm(true);
  ASSERT_TRUE(w);
  link->deliver(matched(1));  // the first match finds nothing
  EXPECT_EQ(tips->errors.back(), "拍卖行材料不够");
  EXPECT_TRUE(w->craftEnabled());
  w->onButtonTouch();
  EXPECT_TRUE(w->madeMatch);
  EXPECT_EQ(link->count("PQMarketBatchMatch"), 2u);
  link->deliver(matched(0, {systemStock(70001, 2)}));
  EXPECT_EQ(link->count("PQMarketBatchBuy"), 1u);  // the waiting craft went on
  EXPECT_FALSE(w->craftEnabled());
  EXPECT_FALSE(w->madeMatch);
}

TEST_F(CraftWindowTest, RefusedPurchasesDropTheOffers) {
  struct Case {
    std::uint32_t result;
    const char* text;
  } cases[] = {{trans::err::kErrCoinLack, "金币不足"}, {trans::err::kErrItemDataNotExist, "材料已经出售"}};
  loginAt(30, {{}, {}, {stack(1, 70001, 1), stack(2, 70002, 1)}});
  auto w = craftHelm(true);
  ASSERT_TRUE(w);
  for (const auto& k : cases) {
    link->deliver(matched(0, {systemStock(70001, 1)}));
    w->onButtonTouch();
    trans::PRMarketBatchBuy refused;
    refused.result = k.result;
    link->deliver(refused);
    EXPECT_EQ(tips->errors.back(), k.text);
    EXPECT_FALSE(w->cargos);
    EXPECT_TRUE(w->craftEnabled());
    EXPECT_EQ(link->count("PQEquipMerge"), 0u);
  }
}

TEST_F(CraftWindowTest, TurningAutoBuyOffForgetsTheOffers) {
  loginAt(30, {{}, {}, {stack(1, 70001, 1), stack(2, 70002, 1)}});
  auto w = craftHelm(true);
  ASSERT_TRUE(w);
  link->deliver(matched(0, {systemStock(70001, 1)}));
  w->boxSelectTouch();
  EXPECT_FALSE(ed().isBuy);
  EXPECT_FALSE(w->cargos);
  EXPECT_EQ(text(made(w, "item_2.text_count")), "1/2");
  ASSERT_TRUE(made(w, "bg_box_select.box_select"));
  EXPECT_FALSE(visible(made(w, "bg_box_select.box_select")));
  EXPECT_EQ(link->count("PQMarketBatchMatch"), 1u);
  w->boxSelectTouch();  // on again: a new match
  EXPECT_EQ(link->count("PQMarketBatchMatch"), 2u);
  EXPECT_TRUE(visible(made(w, "bg_box_select.box_select")));
}

TEST_F(CraftWindowTest, AWaitingPieceShowsTheSwapViewAndWarnsBeforeABetterOneGoes) {
  // A white helm worn, a green one waiting.
  loginAt(30, {{piece(11, 10101, 0)}, {piece(12, 10101, 2500, c::kBagFuncSoldierEquipTemp)}});
  auto w = craftHelm(true);
  ASSERT_TRUE(w);
  EXPECT_EQ(link->count("PQMarketBatchMatch"), 0u);  // nothing to buy
  EXPECT_FALSE(visible(w->madeItemView));
  EXPECT_TRUE(visible(w->rightItemViwe));
  EXPECT_EQ(w->getRightButton(), at(w->rightItemViwe, "button"));
  // The new piece scores higher: the worn score in the lower style.
  EXPECT_TRUE(visible(at(w->leftItemViwe, "score_num_2")));
  EXPECT_TRUE(visible(at(w->rightItemViwe, "score_num_1")));
  EXPECT_TRUE(visible(at(w->rightItemViwe, "info_1")));

  w->leftButtonTouch();  // keep the white one: asks first
  EXPECT_EQ(boxes->current(), "你当前选择的装备品质为【白色】，[br]确定放弃更高品质的装备？");
  EXPECT_EQ(link->count("PQEquipReplace"), 0u);
  boxes->answer(true);
  auto kept = link->last<trans::PQEquipReplace>();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->is_replace, 0);
  EXPECT_EQ(kept->equip_guid, 12u);

  w->rightButtonTouch();  // wear the better one: at once
  EXPECT_EQ(boxes->size(), 0u);
  auto worn = link->last<trans::PQEquipReplace>();
  EXPECT_EQ(worn->is_replace, 1);
  EXPECT_EQ(link->count("PQEquipReplace"), 2u);
}

TEST_F(CraftWindowTest, WearingALowerColourAsksNamingTheNewColour) {
  loginAt(30, {{piece(11, 10101, 4500)}, {piece(12, 10101, 0, c::kBagFuncSoldierEquipTemp)}});
  auto w = craftHelm(false);
  ASSERT_TRUE(w);
  w->rightButtonTouch();
  EXPECT_EQ(boxes->current(), "你当前选择的装备品质为【白色】[br]，确定放弃更高品质的装备？");
}

TEST_F(CraftWindowTest, TheCraftAnswerLeadsToTheSwapViewAndAFullSuitPromptsOnce) {
  // T2 cloth: slots 2..6 worn, the helm is crafted and worn.
  std::vector<trans::SUserItem> worn;
  for (std::uint32_t s = 2; s <= 6; ++s) worn.push_back(piece(200 + s, 10200 + s));
  loginAt(40, {worn, {}, {stack(1, 70001, 9), stack(2, 70002, 9)}});
  auto w = craftHelm(false, 2, 1);
  ASSERT_TRUE(w);
  EXPECT_TRUE(ed().autoTips);
  core::eventMgr().dispatch(E::UserEquipMerge, std::int64_t{10201});
  EXPECT_FALSE(w->isMade);
  frames(40);
  EXPECT_EQ(w->madeEffect, nullptr);
  // The piece arrived in the waiting bag meanwhile: the swap view.
  auto waiting = piece(300, 10201, 0, c::kBagFuncSoldierEquipTemp);
  game::ItemData::setTable(c::kBagFuncSoldierEquipTemp, {waiting});
  w->updateData();
  EXPECT_TRUE(visible(w->rightItemViwe));

  core::eventMgr().dispatch(E::UserMergeReplace, std::int64_t{1});
  EXPECT_TRUE(w->isMade);
  EXPECT_EQ(boxes->current(), game::EquipmentData::selectSuitText(1, 2));
  EXPECT_FALSE(ed().autoTips);
  boxes->answer(false);
  core::eventMgr().dispatch(E::UserMergeReplace, std::int64_t{1});
  EXPECT_EQ(boxes->size(), 0u);
}

TEST_F(CraftWindowTest, EveryControlTheTutorialNamesIsThere) {
  loginAt(30);
  auto w = craftHelm(false);
  ASSERT_TRUE(w);
  for (const auto& r : game::equip_names::kMadeReachedByName) {
    if (r.operation) continue;
    const std::string name(r.name);
    EXPECT_TRUE(at(w->madeItemView, name.substr(name.find('.') + 1))) << name;
  }
  EXPECT_EQ(w->getRightButton(), nullptr);  // hidden in the crafting view
  EXPECT_TRUE(w->missedFields().empty());
}

}  // namespace
