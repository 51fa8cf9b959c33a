// The demo account learns a crafting profession and makes a product against the stand-in
// game server, after the whole road into the main city: the selection window's plate,
// the confirmation's stars, the making window the new record opens, and the product.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "game/city/ports/CityPorts.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/view/PaperCreateUI.h"
#include "game/paper/view/PaperSelectUI.h"
#include "game/player/GameData.h"
#include "manager/PopMgr.h"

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
}

}  // namespace
