// The demo account learns a crafting profession and makes a product against the stand-in
// game server, after the whole road into the main city: the selection window's plate,
// the confirmation's stars, the making window the new record opens, and the product; then a
// making and an altar draw in flight together, each ending by its own answer.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "game/city/ports/CityPorts.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/paperq.h"
#include "game/paper/view/PaperCreateUI.h"
#include "game/paper/view/PaperSelectUI.h"
#include "game/player/GameData.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/Widget.h"

namespace {

struct PaperOverTheWireTest : testing_support::DemoWorld {
  PaperOverTheWireTest() : DemoWorld("paper_e2e") {}
  template <class W>
  std::shared_ptr<W> shownWindow(const std::string& name) {
    auto* pop = client->services().find<manager::PopMgr>();
    if (!until([&] { return pop->getIsShow(name); })) return nullptr;
    return std::dynamic_pointer_cast<W>(pop->getWindow(name));
  }
};

TEST_F(PaperOverTheWireTest, LearnPlateMakingAndMakeAProduct) {
  ASSERT_TRUE(intoTheCity());
  auto& user = game::gameData().user;
  ASSERT_EQ(user.other.paper_skill, 0u);
  const std::uint32_t stars = user.coin.star;

  core::command().run("ui show", {core::Value(game::PaperSkillSelectUI::kName)});
  auto select = shownWindow<game::PaperSkillSelectUI>(game::PaperSkillSelectUI::kName);
  ASSERT_TRUE(select);
  EXPECT_EQ(game::PaperSkillData::getLearnCost(1), 10u);
  select->onSelect(1);
  auto ask = shownWindow<game::PaperSkillLearnConfirmUI>(game::PaperSkillLearnConfirmUI::kName);
  ASSERT_TRUE(ask);
  ask->onYes();
  ASSERT_TRUE(answered("PQPaperLevelUp: profession row 301 for 10 stars"));
  auto make = shownWindow<game::PaperCreateUI>(game::PaperCreateUI::kName);
  ASSERT_TRUE(make);
  EXPECT_EQ(user.other.paper_skill, 301u);
  EXPECT_EQ(user.coin.star, stars - 10);
  // The blacksmith now opens the making window: the city's marks pass the profession on.
  EXPECT_EQ(game::city::ports::cityBuildingNeighbours().paperSkillId(), 301u);

  // Three products unlocked (the general one and plate levels 1, 2): the third is chosen.
  ASSERT_TRUE(until([&] { return make->paper_to_create != nullptr; }));
  EXPECT_EQ(make->paper_to_create->item_id, 63042u);
  EXPECT_EQ(make->create_need_score, 41);
  make->onCreate();
  ASSERT_TRUE(answered("PQPaperCreate 63042: made for 41 energy"));
  ASSERT_TRUE(until([&] { return user.coin.active_score == 79; }));
  EXPECT_TRUE(errors.empty()) << errors.front();

  // A making and an altar draw in flight together, the first refused for a missing item (a
  // key either can be refused with): the refusal ends the first only; the second keeps its
  // wait and ends by its own answer.
  ASSERT_TRUE(altarReady());
  auto& cards = game::cardData();
  auto& ledger = game::waitedRequests();
  auto button = make->field("create_bg.btn_create");
  auto enabled = [&] {
    auto b = std::dynamic_pointer_cast<engine::ui::Widget>(button);
    return b && b->isEnabled();
  };

  ASSERT_TRUE(game.faults().refuseNext("PQPaperCreate", "kErrItemDataNotExist"));
  make->onCreate();
  // Sent after the stars' flight: the draw goes out before the client hears the refusal.
  ASSERT_TRUE(until([&] { return ledger.count(game::PaperRequests::kFeature) == 1; }));
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(cards.qLock);
  ASSERT_TRUE(until([&] { return enabled(); }));
  EXPECT_TRUE(cards.qLock || cards.virRewardData);  // the draw not withdrawn
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  ASSERT_TRUE(cards.virRewardData);
  EXPECT_EQ(cards.virRewardData->soldier_id, 10105u);
  EXPECT_EQ(user.coin.active_score, 79u);

  // The draw first, refused: the making sent after it is made.
  ASSERT_TRUE(game.faults().refuseNext("PQAltarLottery", "kErrItemDataNotExist"));
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(cards.qLock);
  make->onCreate();
  ASSERT_TRUE(until([&] { return ledger.count(game::PaperRequests::kFeature) == 1; }));
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  ASSERT_TRUE(answered("PQPaperCreate 63042: made for 41 energy"));
  ASSERT_TRUE(until([&] { return user.coin.active_score == 38 && enabled(); }));
  EXPECT_EQ(ledger.size(), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
