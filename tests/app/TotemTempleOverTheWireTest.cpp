// The demo account's totems and temple against the stand-in game server, after the
// whole road into the main city: what the account offers, a bless, a refused one freeing
// the lock, a star-up by charges, an activation; an embed after the same-attribute check,
// a feed, an unseal, a group activation and the score rising; the temple window's bag
// embedding a rune and its rune tab redrawing; every totem request ending by its own
// answer or its own time-out, so a lost one skews no later bless.
#include <gtest/gtest.h>

#include <chrono>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/temple/TempleData.h"
#include "game/temple/view/TempleRune.h"
#include "game/temple/view/TempleRuneChoosers.h"
#include "game/temple/view/TempleUI.h"
#include "game/hud/MainUIMgr.h"
#include "game/login/LoadingOverlays.h"
#include "game/soldier/CardData.h"
#include "game/totem/TotemData.h"
#include "game/totem/view/TotemPopups.h"
#include "game/totem/view/TotemUI.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "trans/Record.h"

namespace {

using namespace std::chrono_literals;
using game::TempleData;
using game::TotemData;
namespace c = trans::consts;

struct TotemTempleOverTheWireTest : testing_support::DemoWorld {
  TotemTempleOverTheWireTest() : DemoWorld("totem_e2e") {}

  void run(const char* command, std::vector<std::int64_t> args) {
    core::Command::Args a;
    for (auto v : args) a.emplace_back(v);
    core::command().run(command, a);
  }
  TotemData& totems() { return client->services().get<TotemData>(); }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  // A tap at the node's centre, then one frame.
  void tap(const engine::NodePtr& node) {
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    engine::director().injectTap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    client->frame(1.0 / 60);
  }
  TempleData& temple() { return client->services().get<TempleData>(); }
  const trans::STotem* serverTotem(std::uint32_t guid) {
    for (const auto& t : game.user().totem_map.at(c::kTotemPacketNormal).totem_list)
      if (t.guid == guid) return &t;
    return nullptr;
  }
  bool blessWaitShown() { return game::loadingOverlays().keys().contains(TotemData::kBlessWaitKey); }
};

TEST_F(TotemTempleOverTheWireTest, TheDemoTotemsBlessChargeAndActivate) {
  ASSERT_TRUE(intoTheCity());
  // What the account offers: a blessable totem, one charging, one ready to activate.
  ASSERT_EQ(TotemData::getCount(), 2u);
  EXPECT_TRUE(totems().checkCanBless(*TotemData::getTotem(1)));
  EXPECT_TRUE(TotemData::checkCanUpLevel(*TotemData::getTotem(2)));
  EXPECT_TRUE(totems().checkCanActivate(server::findTotem(80401)));
  EXPECT_GT(TotemData::getActivateProgress(server::findTotem(80301)), 0);
  EXPECT_TRUE(totems().checkBottomRedPoint());

  ASSERT_TRUE(totems().blessTotem(1));
  ASSERT_TRUE(until([&] { return !totems().lockBless; }));
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 2u);
  EXPECT_EQ(totems().qBlessTotem->wake_lv, 1u);

  // The server refuses a bless of a skill at its limit: the refusal frees the lock.
  totems().lockBless = true;
  run("totem bless", {2, c::kTotemSkillTypeSpeed});
  ASSERT_TRUE(answered("PQTotemBless: refused"));
  EXPECT_TRUE(until([&] { return !totems().lockBless; }));

  for (int i = 0; i < 3; ++i) run("totem accelerate", {2, 0});
  ASSERT_TRUE(until([] { return TotemData::getTotem(2)->level == 2; }));
  EXPECT_EQ(TotemData::getTotem(2)->accelerate_count, 0u);
  EXPECT_FALSE(TotemData::checkCanAddEnergy(*TotemData::getTotem(2)));

  run("totem activate", {80401});
  ASSERT_TRUE(until([] { return TotemData::getCount() == 3; }));
  EXPECT_TRUE(totems().hasTotem(80401));
  EXPECT_EQ(totems().TotemGetId, 80401u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TotemTempleOverTheWireTest, TheTotemWindowFromTheBottomBarBlessesChargesAndActivates) {
  ASSERT_TRUE(intoTheCity());
  tap(game::hud::mainUIMgr().getRoleBottom()->getButtonByName("btn_totem"));
  ASSERT_TRUE(until([&] { return pops().getIsShow(game::TotemUI::kName); }));
  auto w = std::dynamic_pointer_cast<game::TotemUI>(pops().getWindow(game::TotemUI::kName));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(until([&] { return w->jTotem != nullptr; }));

  // The blessable totem: a tap on the bless button, the reply frees the lock.
  w->changeTotem(server::findTotem(80101));
  tap(w->field("_upgrade.btn"));
  ASSERT_TRUE(answered("PRTotemBless"));
  ASSERT_TRUE(until([&] { return !totems().lockBless && TotemData::getTotem(1)->wake_lv == 2; }));
  EXPECT_EQ(w->sTotem->wake_lv, 2u);

  // The charging one: three charges with its item, then the star-up popup.
  w->changeTotem(server::findTotem(80201));
  ASSERT_TRUE(w->_charge && w->_charge->getParent());
  for (int i = 0; i < 3; ++i) {
    tap(w->field("_charge.btn"));
    ASSERT_TRUE(until([&, i] { return TotemData::getTotem(2)->accelerate_count == 3u + i ||
                                      TotemData::getTotem(2)->level == 2; }));
  }
  ASSERT_TRUE(until([&] { return pops().getIsShow(game::TotemStarUpUI::kName); }));
  pops().removeWindowByName(game::TotemStarUpUI::kName, true);
  // The new star blesses again.
  EXPECT_TRUE(until([&] { return w->_upgrade && w->_upgrade->getParent(); }));

  // The one ready to activate.
  w->changeTotem(server::findTotem(80401));
  tap(w->field("_active.btn"));
  ASSERT_TRUE(until([] { return TotemData::getCount() == 3; }));
  ASSERT_TRUE(until([&] { return pops().getIsShow(game::TotemGetUI::kName); }));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TotemTempleOverTheWireTest, TheDemoTempleEmbedsFeedsUnsealsAndScores) {
  ASSERT_TRUE(intoTheCity());
  auto& t = temple();
  EXPECT_EQ(t.getEmbedListByType(4).size(), 2u);  // plate: two of three holes
  EXPECT_EQ(*TempleData::getBoxLenById(4), 3u);
  EXPECT_FALSE(t.checkHasEmptyByType(1));  // cloth full
  std::size_t bag = 0, locked = 0;
  for (const auto& g : TempleData::getData().glyph_list) {
    bag += g.embed_type == 0;
    locked += g.is_locked;
  }
  EXPECT_EQ(bag, 12u);
  EXPECT_EQ(locked, 1u);
  EXPECT_TRUE(TempleData::checkIsCanTakeReward());
  EXPECT_TRUE(TempleData::CheckIsCanLvUp(1));
  EXPECT_TRUE(TempleData::CheckIsCanAct(2));
  EXPECT_TRUE(TempleData::CheckIsCanAct(3));
  EXPECT_TRUE(t.isRedPoint());
  const std::int64_t score = TempleData::getRewardScore(1);

  // A bag plate rune shares its main attribute with the rune in hole 0: the check names
  // that hole, and the embed replaces it there.
  const trans::STempleGlyph plate = *TempleData::getGlyphByGuid(19);
  t.setCurType(4);
  ASSERT_EQ(t.checkIsSameGlyph(plate, 2, false), 0);
  run("temple embed", {4, 0, 19});
  ASSERT_TRUE(until([] { return TempleData::getGlyphByGuid(19)->embed_type == 4; }));
  EXPECT_EQ(TempleData::getGlyphByGuid(1)->embed_type, 0u);

  run("temple train", {3, 10});
  ASSERT_TRUE(until([] { return TempleData::getGlyphByGuid(10) == nullptr; }));
  EXPECT_EQ(TempleData::getGlyphByGuid(3)->level, 3u);

  run("temple actsoldier", {c::kCoinTotem, 80201});
  ASSERT_TRUE(until([] { return TempleData::checkIsGet(80201); }));
  EXPECT_TRUE(t.isNewActSoldier(2, 80201));
  run("temple actgroup", {2});
  ASSERT_TRUE(until([] { return TempleData::checkHasTempleGroup(2); }));
  EXPECT_GT(TempleData::getRewardScore(1), score);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TotemTempleOverTheWireTest, TheTempleWindowsBagEmbedsALeatherRuneAndTheTabRedraws) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("ui show", {core::Value(game::TempleUI::kName), core::Value(std::int64_t{manager::SPECIAL})});
  ASSERT_TRUE(until([&] { return pops().getIsShow(game::TempleUI::kName); }));
  auto w = std::dynamic_pointer_cast<game::TempleUI>(pops().getWindow(game::TempleUI::kName));
  ASSERT_NE(w, nullptr);
  tap(w->btnList[1]);
  ASSERT_TRUE(until([&] { return w->rune && w->rune->getParent() == w->panel; }));
  tap(w->rune->look_btn);
  ASSERT_TRUE(until([&] { return pops().getIsShow(game::TempleRuneBagUI::kName); }));
  auto bag = std::dynamic_pointer_cast<game::TempleRuneBagUI>(pops().getWindow(game::TempleRuneBagUI::kName));
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->cur_select, 4u);
  tap(bag->typeButtons[1]);  // leather: one open hole, empty
  ASSERT_EQ(bag->cur_select, 2u);
  ASSERT_EQ(bag->index, 0);
  std::size_t cell = bag->userItem_list.size();
  for (std::size_t i = 0; i < bag->userItem_list.size(); ++i)
    if (bag->userItem_list[i].guid == 14) cell = i;
  ASSERT_LT(cell, bag->cells.size());
  // The first fill builds a cell a frame.
  ASSERT_TRUE(until([&] { return bag->cells[cell].icon != nullptr; }));
  tap(bag->cells[cell].node);
  ASSERT_TRUE(until([] { return TempleData::getGlyphByGuid(14)->embed_type == 2; }));
  ASSERT_TRUE(until([&] { return !pops().getIsShow(game::TempleRuneBagUI::kName); }));
  // The tab redraws from the new record: the leather row's first pip is the rune's quality.
  auto pip = std::dynamic_pointer_cast<engine::ui::ImageView>(ui::fieldPath(*w->rune->rows[2], "pt_1"));
  ASSERT_NE(pip, nullptr);
  ASSERT_TRUE(until([&] { return pip->getImageSource().name == "Rune/pt_rune_3.png"; }));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A totem request whose reply is lost ends at its own time-out and is forgotten: a bless
// refused long after it ends its lock and its waiting overlay by its own refusal, well
// before its own time-out, whatever kind the lost one was.
TEST_F(TotemTempleOverTheWireTest, ALostTotemRequestTakesNoLaterBlessRefusal) {
  struct Lost {
    const char* kind;
    const char* command;
    std::vector<std::int64_t> args;
    const char* blessRefusal;  // a key the lost request could take as well
  };
  const Lost cases[] = {
      {"PQTotemAccelerate", "totem accelerate", {2, 0}, "kErrTotemDuringEnergy"},
      {"PQTotemAddEnergy", "totem addEnergy", {2}, "kErrTotemNoExist"},
      {"PQTotemActivate", "totem activate", {80401}, "kErrCoinLack"},
      {"PQTotemGlyphMerge", "totem glyphmerge", {1, 2}, "kErrCoinLack"},
      {"PQTotemGlyphEmbed", "totem glyphembed", {1, 2}, "kErrTotemNoExist"},
  };
  ASSERT_TRUE(intoTheCity());
  for (const Lost& lost : cases) {
    SCOPED_TRACE(lost.kind);
    game.faults().dropNext(lost.kind);
    run(lost.command, lost.args);
    ASSERT_TRUE(answered(std::string(lost.kind) + ": dropped as told"));
    // Past the lost request's own wait.
    withinFrames(11 * 60, [] { return false; });
    ASSERT_TRUE(game.faults().refuseNext("PQTotemBless", lost.blessRefusal));
    ASSERT_TRUE(totems().blessTotem(1));
    ASSERT_TRUE(blessWaitShown());
    EXPECT_TRUE(withinFrames(3 * 60, [&] { return !totems().lockBless && !blessWaitShown(); }))
        << "the refused bless kept its lock";
    // The lock and the overlay may have gone by the bless's own time-out: let it pass.
    withinFrames(10 * 60, [&] { return !totems().lockBless && !blessWaitShown(); });
  }
  // And once more: a bless goes and ends by its own reply.
  ASSERT_TRUE(totems().blessTotem(1));
  ASSERT_TRUE(withinFrames(3 * 60, [&] { return !totems().lockBless; }));
  ASSERT_NE(serverTotem(1), nullptr);
  EXPECT_EQ(trans::toValue(*TotemData::getTotem(1)), trans::toValue(*serverTotem(1)));
  EXPECT_EQ(totems().blessesInFlight(), 0u);
}

// Another feature's refusal under a key a totem request could take too belongs to that
// feature's request, sent first: a guided bless sent after it keeps waiting for its own
// reply, and the server's record stands (here the server raised a skill the prediction did
// not, which is said on "error").
TEST_F(TotemTempleOverTheWireTest, ADrawsCoinRefusalLeavesAGuidedBlessItsOwnReply) {
  ASSERT_TRUE(intoTheCity());
  auto& cards = game::cardData();
  ASSERT_TRUE(altarReady());
  ASSERT_TRUE(game.faults().refuseNext("PQAltarLottery", "kErrCoinLack"));
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(totems().blessTotem(1, true));
  ASSERT_TRUE(answered("PQAltarLottery: refused as told (kErrCoinLack)"));
  ASSERT_TRUE(answered("PQTotemBless: PRTotemBless"));
  ASSERT_TRUE(quiet());
  EXPECT_FALSE(cards.qLock) << "the draw ended by its refusal";
  EXPECT_EQ(totems().blessesInFlight(), 0u);
  ASSERT_NE(serverTotem(1), nullptr);
  EXPECT_EQ(trans::toValue(*TotemData::getTotem(1)), trans::toValue(*serverTotem(1)))
      << "the guided bless's reply was dropped";
}

}  // namespace
