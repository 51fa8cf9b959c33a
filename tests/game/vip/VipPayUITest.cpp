// The recharge window: the header of the player's level, one entry per offer however
// often it refreshes, a purchase handed to the platform only when purchases are on and
// confirmed, and the privilege view stepping within the player's reach beside the pack
// of the shown level.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "game/vip/view/VipPayUI.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/PlatformSdk.h"
#include "ui/ControlEdits.h"
#include "utils/Json.h"

namespace {

constexpr std::int64_t kNow = 1'800'000'000;

std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : "?";
}

struct VipPayUITest : player_test::RulesFixture {
  VipPayUITest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-vippay", true);
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-vip", true);
    game::registerFeature(t.root, "pay");
    game::registerFeature(t.root, "vip");
    core::config().login_data = core::Value::object({{"pay", 1}});
    core::config().data["host"] = "acc.example";
    core::config().platform = core::Value::object({{"name", "desk"}});
  }
  std::shared_ptr<game::VipPayUI> open(std::uint32_t vip, std::uint32_t xp,
                                       std::vector<trans::SUserMonthCard> cards = {}) {
    auto u = account();
    u.simple.vip_level = vip;
    u.simple.vip_xp = xp;
    u.month_card_list = std::move(cards);
    loginWith(u);
    data->setServerTime(kNow, 0, 0, kNow - 86400);
    show(game::VipPayUI::kName);
    return window<game::VipPayUI>(game::VipPayUI::kName);
  }
  sdk::RecordingPlatformSdk& sdk() { return dynamic_cast<sdk::RecordingPlatformSdk&>(sdk::platformSdk()); }
  std::string line(const game::VipPayUI& w) {
    std::string s;
    for (const auto& text : w.txtObjList)
      if (text && text->isVisible()) s += textOf(text) + "|";
    return s;
  }
};

TEST_F(VipPayUITest, HeaderAndOneEntryPerOffer) {
  auto w = open(2, 900);
  ASSERT_NE(w, nullptr);
  for (const auto& e : errors()) ADD_FAILURE() << e;
  EXPECT_EQ(textOf(w->vip_num), "2");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::LoadingBar>(w->exp_bar)->getPercent(), 45);  // 900 of 2000
  EXPECT_EQ(line(*w), "再充值|110元|，或累计登录|11天|，即可成为|VIP3|");
  // Cards first, then packs, higher price first.
  ASSERT_EQ(w->entries.size(), 4u);
  EXPECT_EQ(textOf(ui::fieldIn(w->entries[0]->node, "txt_title")), "至尊月卡(未购买)");
  EXPECT_EQ(textOf(ui::fieldIn(w->entries[3]->node, "txt_title")), "60钻石");
  EXPECT_EQ(textOf(ui::fieldIn(w->entries[3]->node, "txt_give")), "额外赠送60钻石");
  // Every pay event refreshes; the list keeps one entry per offer.
  core::eventMgr().dispatch(core::EventType::UserPayUpdate);
  core::eventMgr().dispatch(core::EventType::CheckPayOK);
  frames(1);
  EXPECT_EQ(w->entries.size(), 4u);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::ScrollView>(w->con_pay)->getInnerContainer()->getChildren().size(), 4u);
  // The line closes up past level 11.
  w->updateVipUpgradeTitle(250, 12);
  EXPECT_EQ(line(*w), "再充值|25元|，即可成为|VIP13|");
  EXPECT_GT(w->txtObjList[4]->getPositionX(), w->txtObjList[1]->getPositionX());
  EXPECT_LT(w->txtObjList[4]->getPositionX(), w->txtObjList[2]->getPositionX());
}

TEST_F(VipPayUITest, APurchaseGoesToThePlatformOnlyWhenOnAndConfirmed) {
  auto w = open(0, 0, {{98, 0, 120}});  // the better card held for good
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->entries.size(), 4u);
  // Switched off by the account server.
  core::config().login_data = core::Value::object({{"pay", 0}});
  w->entries[2]->onTap();
  EXPECT_EQ(tips->errors.back(), "该功能尚未开启");
  EXPECT_EQ(boxes->size(), 0u);
  core::config().login_data = core::Value::object({{"pay", 1}});
  // A card held for good is not sold again.
  EXPECT_EQ(textOf(ui::fieldIn(w->entries[0]->node, "txt_title")), "至尊月卡(已购买)");
  w->entries[0]->onTap();
  EXPECT_EQ(tips->errors.back(), "已购买！");
  EXPECT_EQ(boxes->size(), 0u);
  // A pack: asked, cancelled, asked again and confirmed; handed over on the next frame.
  w->entries[2]->onTap();
  EXPECT_EQ(boxes->current(), "[image=diamond.png][font=ZH_5]是否花费[font=ZH_3]30[font=ZH_5]元购买钻石?");
  boxes->answer(false);
  frames(2);
  EXPECT_TRUE(sdk().pays.empty());
  w->entries[2]->onTap();
  boxes->answer(true);
  EXPECT_TRUE(sdk().pays.empty());
  frames(2);
  ASSERT_EQ(sdk().pays.size(), 1u);
  EXPECT_EQ(sdk().pays[0].price, 30);
  EXPECT_EQ(sdk().pays[0].product, "300钻石");
  EXPECT_EQ(sdk().pays[0].callbackUrl, "http://acc.example/platform/desk/pay_callback.php");
  const auto extra = core::safeDecodeJson(sdk().pays[0].extra);
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->get("rid").intOr(0), kRole);
  EXPECT_EQ(extra->get("name").stringOr(""), "300钻石");

  // The address is a setting; a platform name that leaves its folder hands nothing over.
  core::config().data["pay_callback_url"] = "https://{host}/cb/{platform}";
  w->entries[2]->onTap();
  boxes->answer(true);
  frames(2);
  ASSERT_EQ(sdk().pays.size(), 2u);
  EXPECT_EQ(sdk().pays[1].callbackUrl, "https://acc.example/cb/desk");
  core::config().platform = core::Value::object({{"name", "../admin"}});
  const auto before = t.printedOn("error").size();
  w->entries[2]->onTap();
  boxes->answer(true);
  frames(2);
  EXPECT_EQ(sdk().pays.size(), 2u);
  const auto lines = t.printedOn("error");
  ASSERT_EQ(lines.size(), before + 1);
  EXPECT_NE(lines.back().find("../admin"), std::string::npos);
}

TEST_F(VipPayUITest, ThePrivilegeViewStepsWithinReachBesideThePack) {
  auto w = open(5, 1000);
  ASSERT_NE(w, nullptr);
  w->onSwitch();
  EXPECT_FALSE(w->pay_layer->isVisible());
  EXPECT_TRUE(w->right_layer->isVisible());
  EXPECT_EQ(w->sLevel, 5);
  EXPECT_EQ(textOf(w->vip_lev), "5");
  EXPECT_TRUE(w->activityui->node->isVisible());
  EXPECT_EQ(w->activityui->cur_selected, 5);
  auto lines = std::dynamic_pointer_cast<engine::ui::ScrollView>(w->con_right)->getInnerContainer()->getChildren();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(textOf(lines[0]).rfind("1. ", 0), 0u);

  // Down keeps the header's line; up shows what reaching the level takes in all.
  w->onStep(-1);
  EXPECT_EQ(w->sLevel, 4);
  EXPECT_EQ(line(*w), "再充值|1900元|，或累计登录|190天|，即可成为|VIP6|");
  w->onStep(1);
  w->onStep(1);
  EXPECT_EQ(w->sLevel, 6);
  EXPECT_EQ(line(*w), "累计充值|3760元|，或累计登录|376天|，即可成为|VIP6|");
  // Up to 10 and no further for a player below VIP 10; the pack goes past 10.
  for (int i = 0; i < 8; ++i) w->onStep(1);
  EXPECT_EQ(w->sLevel, 10);
  EXPECT_FALSE(w->nextCanHandel);
  EXPECT_TRUE(w->activityui->node->isVisible());
  for (int i = 0; i < 12; ++i) w->onStep(-1);
  EXPECT_EQ(w->sLevel, 1);
  EXPECT_FALSE(w->prevCanHandel);
  // Back to the pay list and again: the view starts at the player's level.
  w->onSwitch();
  EXPECT_TRUE(w->pay_layer->isVisible());
  w->onSwitch();
  EXPECT_EQ(w->sLevel, 5);
  for (const auto& e : errors()) ADD_FAILURE() << e;
}

TEST_F(VipPayUITest, AHighPlayerBrowsesOnePastTheirLevelWithoutAPack) {
  auto w = open(15, 0);
  ASSERT_NE(w, nullptr);
  w->onSwitch();
  EXPECT_FALSE(w->activityui->node->isVisible());
  for (int i = 0; i < 5; ++i) w->onStep(1);
  EXPECT_EQ(w->sLevel, 16);
  EXPECT_FALSE(w->nextCanHandel);
  EXPECT_FALSE(w->activityui->node->isVisible());
}

}  // namespace
