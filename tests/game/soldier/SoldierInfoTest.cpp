// The hero detail window: the staged build, paging within one armour type, the tabs and
// the attribute sheet's equipment share, levelling by tap and hold, the star-up question,
// the quality-xp queue sent for the right hero in one request, the book slot while a
// wearing is out and after it fails, and the close.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "core/EventType.h"
#include "game/player/AlteractData.h"
#include "game/soldier/view/SkillBookMergeUI.h"
#include "game/soldier/view/SoldierInfo.h"
#include "game/soldier/view/SoldierResultUI.h"
#include "game/soldier/view/SoldierStepUpEffect.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"

namespace {

using namespace soldier_test;
using game::SoldierInfo;

struct SoldierInfoTest : SoldierFixture {
  SoldierInfoTest() : SoldierFixture(true) {}

  static trans::SFightExtAbleInfo able(std::uint32_t guid, std::uint32_t hp, std::uint32_t hit) {
    trans::SFightExtAbleInfo e;
    e.guid = guid;
    e.attr = c::kAttrSoldier;
    e.able.hp = hp;
    e.able.hitper = hit;
    return e;
  }
  trans::SUserData heroes() {
    auto u = account();
    u.simple.team_level = 1;  // hero level cap 5
    u.coin.water = 150;       // one level-up costs 100
    u.coin.money = 10000;
    u.soldier_map[1][1] = hero(1, 201, 1, 2, 2);  // cloth armour, alone
    u.soldier_map[1][2] = hero(2, 202, 3, 3, 2);  // leather, listed first (higher level)
    u.soldier_map[1][3] = hero(3, 203, 2, 3, 2);
    u.soldier_map[1][3].quality_xp = 50;
    u.fightextable_map[c::kAttrSoldier] = {able(1, 900, 10500), able(2, 800, 10000), able(3, 700, 10000)};
    give(u, 7001, 3);
    give(u, 5201, 30);
    return u;
  }
  std::shared_ptr<SoldierInfo> open(std::uint32_t guid, std::uint32_t type, double wait = 0.5) {
    game::soldier_view::openHeroDetail(*game::SoldierData::getSoldier(guid), type);
    auto w = std::dynamic_pointer_cast<SoldierInfo>(pop->getWindow("SoldierInfo"));
    seconds(wait);
    return w;
  }
  static std::string text(const engine::NodePtr& n) {
    auto tx = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return tx ? tx->getString() : "<none>";
  }
  static bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }
  void tap(const engine::NodePtr& n) {
    const engine::Size s = n->getContentSize();
    engine::director().injectTap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    seconds(0.5);
  }
  static std::string image(const engine::NodePtr& n) {
    auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n);
    return i ? i->getImageSource().name : "<none>";
  }
};

TEST_F(SoldierInfoTest, BuildsInFourTicksAndPagesWithinTheArmourType) {
  login(heroes());
  auto w = open(3, 2, 0);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->sData->guid, 3u);
  EXPECT_EQ(game::alteractData().linkSoldierGuid, 3u);
  EXPECT_FALSE(w->starCon);  // events before the build touch only the model panel
  EXPECT_EQ(text(ui::fieldPath(*w->styleCon, "name")), "丙");
  seconds(0.5);
  EXPECT_TRUE(w->missedFields().empty()) << ::testing::PrintToString(w->missedFields());
  ASSERT_TRUE(w->starCon && w->stepCon && w->skillLay);
  EXPECT_EQ(w->index, 1);
  EXPECT_EQ(w->dataLen, 2);
  EXPECT_EQ(w->pageIndex, 2);  // level 2 after the level-3 hero
  EXPECT_TRUE(shown(w->field("pre.btnPre")));
  EXPECT_FALSE(shown(w->field("next.btnNext")));
  EXPECT_TRUE(shown(w->field("next.btnNextDis")));
  EXPECT_EQ(text(ui::fieldPath(*w->starCon, "levelV")), "2/5");
  EXPECT_EQ(text(ui::fieldPath(*w->starCon, "progress.levelV_4")), "0/30");
  EXPECT_EQ(text(ui::fieldPath(*w->starCon, "occ")), "职业：圣骑士");

  w->page(+1);  // at the end: nothing
  EXPECT_EQ(w->sData->guid, 3u);
  w->page(-1);
  EXPECT_EQ(w->sData->guid, 2u);
  EXPECT_EQ(w->pageIndex, 1);
  EXPECT_FALSE(shown(w->field("pre.btnPre")));
  EXPECT_TRUE(shown(w->field("pre.btnPreDis")));
  EXPECT_TRUE(shown(w->field("next.btnNext")));
  EXPECT_EQ(text(ui::fieldPath(*w->styleCon, "name")), "乙");

  pop->removeWindowByName("SoldierInfo", true);
  seconds(0.5);
  EXPECT_TRUE(pop->getWindow("SoldierUI"));
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierInfoTest, OneHeroDisablesBothPageButtonsAndLevel20StartsOnTheSuitTab) {
  login(heroes());
  game::soldierDefine().soldierLevel = 20;
  auto w = open(1, 1);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->index, 2);
  ASSERT_TRUE(w->equipLay);
  EXPECT_TRUE(w->equipLay->getParent());
  EXPECT_FALSE(shown(w->field("pre.btnPre")));
  EXPECT_FALSE(shown(w->field("next.btnNext")));
  EXPECT_TRUE(shown(w->field("pre.btnPreDis")) && shown(w->field("next.btnNextDis")));
  w->page(+1);
  EXPECT_EQ(w->sData->guid, 1u);
  // Below team level 20 the equipment button refuses and the window stays.
  w->equipLay->onToMark();
  EXPECT_TRUE(mentions(tips->errors, "战队等级达到20级开放"));
  EXPECT_TRUE(pop->getWindow("SoldierInfo"));
}

TEST_F(SoldierInfoTest, TheAttributeSheetAsksForTheEquipmentShareOncePerHero) {
  login(heroes());
  auto w = open(1, 1);
  ASSERT_TRUE(w);
  const auto asked = [&] { return link->count("PQSoldierEquipExt"); };
  EXPECT_EQ(asked(), 0u);  // only when the tab is first chosen
  w->selectTab(3);
  ASSERT_TRUE(w->arrLay && w->arrScrollView);
  EXPECT_EQ(w->arrLay->arrItems.size(), 14u);
  EXPECT_EQ(asked(), 1u);
  const auto hitRow = w->arrLay->arrItems[6];
  EXPECT_EQ(text(ui::fieldPath(*hitRow, "value")), "500");
  EXPECT_EQ(text(ui::fieldPath(*hitRow, "add")), "");

  trans::PRSoldierEquipExt share;
  share.soldier = {c::kSoldierTypeCommon, 1};
  share.able.hitper = 120;
  link->deliver(share);
  seconds(0.05);
  EXPECT_EQ(text(ui::fieldPath(*hitRow, "value")), "380");
  EXPECT_EQ(text(ui::fieldPath(*hitRow, "add")), "+120");
  EXPECT_EQ(asked(), 1u);  // the reply's redraw asks nothing

  core::eventMgr().dispatch(core::EventType::UserSoldierUpdate);  // a hero refresh asks again
  EXPECT_EQ(asked(), 2u);
  const auto sheet = w->arrLay->gSize();
  EXPECT_GT(sheet.height, 14 * 26.0);
  auto small = game::SoldierInfoArr::create(true);
  EXPECT_EQ(small->arrItems.size(), 11u);
  EXPECT_DOUBLE_EQ(sheet.height - small->gSize().height, 3 * 26.0);

  pop->removeWindowByName("SoldierInfo", true);
  seconds(0.5);
  EXPECT_TRUE(game::soldierData().equipExt_map.empty());
}

TEST_F(SoldierInfoTest, LevelUpByTapAndByHoldUntilTheWaterRunsOut) {
  auto u = heroes();
  u.coin.water = 1000;
  login(u);
  auto w = open(1, 1);
  ASSERT_TRUE(w);
  const auto sent = [&] { return link->count("PQSoldierLvUp"); };
  w->levelPress();
  w->levelRelease();  // a short tap: one request, on release
  EXPECT_EQ(sent(), 1u);
  EXPECT_EQ(link->last<trans::PQSoldierLvUp>()->soldier.second, 1u);
  EXPECT_EQ(game::soldierData().lvUpNeed, 100u);

  w->levelPress();
  seconds(0.17);
  EXPECT_EQ(sent(), 1u);
  seconds(0.01);  // tick 18
  EXPECT_EQ(sent(), 2u);
  seconds(0.16);  // 16 ticks more
  EXPECT_EQ(sent(), 3u);
  w->levelRelease();  // and one more on release
  EXPECT_EQ(sent(), 4u);

  game::gameData().user.coin.water = 50;  // short: nothing more is sent
  w->levelPress();
  w->levelRelease();
  EXPECT_EQ(sent(), 4u);

  game::gameData().user.coin.water = 1000;
  game::gameData().user.soldier_map[1][1].level = 20;  // past the cap of team level 1
  core::eventMgr().dispatch(core::EventType::UserSoldierUpdate);
  w->levelPress();
  w->levelRelease();
  EXPECT_EQ(sent(), 4u);
  EXPECT_TRUE(mentions(tips->errors, "升级战队可提升等级上限"));
}

TEST_F(SoldierInfoTest, StarUpAsksAndChecksTheMoneyOnConfirm) {
  login(heroes());
  auto w = open(1, 1);
  ASSERT_TRUE(w);
  game::gameData().user.coin.money = 100;  // short of the 200 the star-2 row asks
  w->onStarUp();
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_NE(boxes->current().find("[font=ZH_3]200[font=ZH_5]"), std::string::npos);
  EXPECT_NE(boxes->current().find("[font=ZH_3]3[font=ZH_5]星"), std::string::npos);
  boxes->answer(true);
  EXPECT_EQ(link->count("PQSoldierStarUp"), 0u);

  game::gameData().user.coin.money = 10000;
  w->onStarUp();
  boxes->answer(true);
  EXPECT_EQ(link->count("PQSoldierStarUp"), 1u);
  EXPECT_EQ(game::soldierDefine().upPreFight, game::SoldierData::getFightValue(1, c::kAttrSoldier));

  game::gameData().user.soldier_map[1][1].star = 6;
  core::eventMgr().dispatch(core::EventType::UserSoldierUpdate);
  w->onStarUp();
  EXPECT_TRUE(mentions(tips->errors, "该英雄星级已满"));
  EXPECT_EQ(boxes->size(), 0u);
}

TEST_F(SoldierInfoTest, QueuedXpItemsGoToTheHeroThatReceivedThemInOneRequest) {
  login(heroes());
  auto w = open(2, 2);
  ASSERT_TRUE(w);
  const auto sent = [&] { return link->all<trans::PQSoldierQualityAddXp>(); };
  w->itemPress(7001);
  w->itemRelease();  // a tap queues one item and sends nothing
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(w->cacheStep.front().useNum, 1);
  w->page(+1);  // paging sends it for the previous hero
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].soldier.second, 2u);
  ASSERT_EQ(sent()[0].coin_list.size(), 1u);
  EXPECT_EQ(sent()[0].coin_list[0].cate, c::kCoinItem);
  EXPECT_EQ(sent()[0].coin_list[0].objid, 7001u);
  EXPECT_EQ(sent()[0].coin_list[0].val, 1u);
  EXPECT_EQ(w->sData->guid, 3u);

  // Holding: repeats at ticks 12 and 22, then the items run out (3 held).
  w->itemPress(7001);
  seconds(0.5);
  EXPECT_TRUE(sent().size() == 1u);  // nothing while held
  w->itemRelease();
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].soldier.second, 3u);
  EXPECT_EQ(sent()[1].coin_list[0].val, 3u);

  // A refresh during a hold keeps what the press queued; the release sends it.
  game::gameData().user.item_map[c::kBagFuncCommon][0].count = 3;
  core::eventMgr().dispatch(core::EventType::UserItemUpdate);
  w->itemPress(7001);
  seconds(0.15);  // one repeat
  EXPECT_EQ(w->cacheStep.front().useNum, 1);
  core::eventMgr().dispatch(core::EventType::UserItemUpdate);
  EXPECT_EQ(sent().size(), 2u);  // not sent while held
  EXPECT_EQ(w->cacheStep.front().useNum, 1);
  w->itemRelease();
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(sent()[2].coin_list[0].val, 1u);

  // A tap left queued goes out on close, and the roster comes back.
  game::gameData().user.item_map[c::kBagFuncCommon][0].count = 3;
  core::eventMgr().dispatch(core::EventType::UserItemUpdate);
  w->itemPress(7001);
  w->itemRelease();
  pop->removeWindowByName("SoldierInfo", true);
  seconds(0.5);
  ASSERT_EQ(sent().size(), 4u);
  EXPECT_EQ(sent()[3].coin_list[0].val, 1u);
  EXPECT_TRUE(pop->getWindow("SoldierUI"));
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierInfoTest, TheTutorialsItemGoesIntoTheShownHerosStepAtOnce) {
  auto u = heroes();
  give(u, 28, 5);
  login(u);
  auto w = open(2, 2);
  ASSERT_TRUE(w);
  const auto sent = [&] { return link->all<trans::PQSoldierQualityAddXp>(); };
  for (const std::int64_t count : {1, 2}) {
    SCOPED_TRACE(count);
    const auto before = sent().size();
    w->InductUseOneItem(count);
    ASSERT_EQ(sent().size(), before + 1);  // sent at once, not at the next refresh
    EXPECT_EQ(sent().back().soldier.second, 2u);
    EXPECT_EQ(sent().back().coin_list, (std::vector<trans::S3UInt32>{{c::kCoinItem, 28, static_cast<std::uint32_t>(count)}}));
    EXPECT_EQ(w->itemId, 28u);
    // The server takes the items; the bag's change refreshes the queue.
    for (auto& i : game::gameData().user.item_map[c::kBagFuncCommon]) {
      if (i.item_id == 28) i.count -= static_cast<std::uint32_t>(count);
    }
    core::eventMgr().dispatch(core::EventType::UserItemUpdate);
  }
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierInfoTest, XpFullGivesWayToTheStepButtonAndTheBookDecidesTheStep) {
  auto u = heroes();
  u.soldier_map[1][2].quality_xp = 100;  // quality 2 needs 100
  login(u);
  auto w = open(2, 2);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->stepEnable);
  EXPECT_TRUE(shown(ui::fieldPath(*w->stepCon, "btnStepUp")));
  EXPECT_FALSE(shown(w->stepList[0]));
  w->stepUseItemById(7001);
  EXPECT_TRUE(mentions(tips->errors, "经验已满,请升阶"));
  // Hero 202 (occupation 9) needs book 6001 at quality 2, which it does not wear.
  EXPECT_EQ(w->bookCue, "书一 不足");
  w->onStepUp();
  EXPECT_TRUE(mentions(tips->errors, "书一 不足"));
  EXPECT_EQ(link->count("PQSoldierQualityUp"), 0u);
}

TEST_F(SoldierInfoTest, AStepKeepsTheOldLookUntilTheEffectRevealsTheNewOne) {
  auto u = heroes();
  u.soldier_map[1][1].quality = 3;  // "+2" of grade 3
  login(u);
  auto& define = game::soldierDefine();
  define.qStepQualify = 2;
  define.stepUpSoldier = game::gameData().user.soldier_map[1][1];
  define.stepUp = true;  // as the step-up reply leaves it
  auto w = open(1, 1, 0);
  ASSERT_TRUE(w);
  EXPECT_FALSE(define.stepUp);
  const auto badge = ui::fieldPath(*w->styleCon, "quality");
  EXPECT_EQ(image(w->field("qBg")), define.prePath2 + "soldiern_q1.png");
  EXPECT_TRUE(badge->isVisible());
  EXPECT_EQ(badge->getOpacity(), 0);
  EXPECT_TRUE(game::stepUpEffect().light);
  EXPECT_FALSE(pop->getWindow("SoldierStepSuccess"));
  seconds(1.5);  // the light's 24 frames, the next frame, the badge pop
  EXPECT_EQ(image(w->field("qBg")), define.prePath2 + "soldiern_q3.png");
  EXPECT_EQ(image(ui::fieldPath(*badge, "qn")), "soldiern_qn2.png");
  EXPECT_DOUBLE_EQ(badge->getScale(), 1);
  EXPECT_TRUE(pop->getWindow("SoldierStepSuccess"));
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

// The book slot while a held book is being worn: greyed, deaf to taps, "(1/1)". A wearing
// refused, or unanswered past its own wait, ends that mark: the slot is drawn from the
// record again, takes its tap (the skill-book window opens anew) and the step-up checks
// the book instead of going to the server.
TEST_F(SoldierInfoTest, ARefusedOrUnansweredWearingShowsTheTrueSlotAgain) {
  auto u = heroes();
  u.soldier_map[1][2].level = 10;        // book 6001's level need
  u.soldier_map[1][2].quality_xp = 100;  // the step-up is open
  give(u, 6001, 1);
  login(u);
  auto w = open(2, 2);
  ASSERT_TRUE(w);
  const auto slot =
      std::dynamic_pointer_cast<engine::ui::Widget>(ui::fieldPath(*w->stepCon, "nItemBg"));
  ASSERT_TRUE(slot);
  const auto count = ui::fieldPath(*w->stepCon, "bookCount");
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "unanswered");
    ASSERT_TRUE(slot->isTouchEnabled());
    tap(slot);
    auto book = std::dynamic_pointer_cast<game::SkillBookMergeUI>(
        pop->getWindow(game::SkillBookMergeUI::kName));
    ASSERT_TRUE(book && pop->isOpen(game::SkillBookMergeUI::kName)) << "the slot took no tap";
    link->clearSent();
    book->onMainButton();
    ASSERT_EQ(link->count("PQItemEquipSkill"), 1u);
    EXPECT_FALSE(slot->isTouchEnabled());
    EXPECT_EQ(text(count), "(1/1)");

    if (refused) {
      trans::PRSystemErrCode e;
      e.err_no = trans::err::kErrSoldierEquipHave;
      link->deliver(e);
      seconds(0.05);
    } else {
      seconds(game::SkillBookMergeUI::kAnswerWait + 0.5);
    }
    EXPECT_TRUE(slot->isTouchEnabled());
    EXPECT_EQ(text(count), "(0/1)");
    EXPECT_EQ(w->bookCue, "书一 不足");
    tips->errors.clear();
    w->onStepUp();
    EXPECT_TRUE(mentions(tips->errors, "书一 不足"));
    EXPECT_EQ(link->count("PQSoldierQualityUp"), 0u);
    pop->removeWindowByName(game::SkillBookMergeUI::kName, true);
    seconds(0.5);
  }
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

}  // namespace
