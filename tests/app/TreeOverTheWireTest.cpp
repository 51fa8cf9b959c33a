// The world tree over the real connection against the game stand-in's trees from the demo
// data: the established role's tree in the material tab, a blessing of it, and a looting
// of one camp of a real player's tree through the preparation, the camp's panel, the
// looting line-up and the stand-in's fight, back to the greyed camp; a refused preparation
// that ends the looting's wait alone.
#include <gtest/gtest.h>

#include <optional>

#include "DemoWorld.h"
#include "game/fight/FightDataMgr.h"
#include "game/formation/FormationData.h"
#include "game/formation/view/FormationWin.h"
#include "game/player/GameData.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/ResCollectUI.h"
#include "game/tree/view/TreeViewKit.h"
#include "game/tree/view/TreeWindows.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ArenaTables.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

struct TreeOverTheWireTest : testing_support::DemoWorld {
  TreeOverTheWireTest() : DemoWorld("tree_e2e") {}
  ~TreeOverTheWireTest() override {
    if (tab) game::tree::closeMaterialTab(tab);
  }
  std::shared_ptr<game::tree::view::ResCollectUI> tab;
};

TEST_F(TreeOverTheWireTest, BlessTheOwnTreeAndLootOneCamp) {
  ASSERT_TRUE(intoTheCity());
  auto& model = game::resFightData();
  tab = game::tree::openMaterialTab(engine::director().getRunningScene());
  ASSERT_TRUE(until([&] { return model.treeInfo.has_value(); }));
  const auto& own = model.treeInfo->info;
  EXPECT_EQ(own.simple.level, 3);
  EXPECT_EQ(own.defence.size(), 2u);
  EXPECT_EQ(model.getProtectingList().size(), 1u);
  EXPECT_EQ(model.getInterractList().size(), 3u);
  EXPECT_FALSE(model.getTreeReward().empty());
  EXPECT_EQ(game::tree::view::textOf(game::tree::view::child(tab->title, "level")), "Lv 3");
  EXPECT_EQ(game::gameData().user.copy_material_list.size(), 3u);

  const auto before = own.simple.self_bless_times;
  model.bress(server::findTreeBless(3, 1), 0);
  ASSERT_TRUE(answered("PRTreeBless err 0"));
  ASSERT_TRUE(until([&] { return model.treeInfo->info.simple.self_bless_times + 1 == before; }));

  constexpr std::uint32_t kVictim = 1000002;  // defended by a protector too
  model.lootToOther(kVictim);
  ASSERT_TRUE(
      until([&] { return model.curTreePanel && model.curTreePanel->target_id == kVictim; }));
  const auto camp = *game::ResFightData::getDefenceData(model.curTreePanel->defence, true);
  model.fightCamp(&camp);
  ASSERT_TRUE(until([&] { return model.curHarryFormate.has_value(); }));
  EXPECT_FALSE(model.waiting(game::ResFightData::kFightCampKey));
  auto& lineups = game::formationData();
  EXPECT_EQ(lineups.type, c::kFormationTypeTreeAttack);
  // The looted camp's defenders stand on the board's other half, each with its bar.
  auto* pop = client->services().find<manager::PopMgr>();
  auto lineUpWin = [&] {
    return std::dynamic_pointer_cast<game::FormationWin>(pop->getWindow("FormationWin"));
  };
  auto defenders = [&] {
    std::size_t n = 0;
    if (auto w = lineUpWin(); w && w->view)
      for (const auto& [station, role] : w->view->roles()) n += station >= 9 && role.bar ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(until([&] { return defenders() > 0; })) << "the looted camp's line-up is drawn";
  EXPECT_EQ(defenders(), model.curHarryFormate->data.formation_map.size());
  ASSERT_TRUE(lineups.okFun);
  lineups.okFun();  // the line-up's confirmation
  // The camp's fight is the server's; the client plays its record.
  ASSERT_TRUE(answered("PRCommonFightServerEnd fight 1 win_camp 1, PRTreeHarry err 0 flag 1"));
  auto& fights = game::fight::fightDataMgr();
  ASSERT_TRUE(until([&] { return fights.fighting() && fights.record; }));
  EXPECT_EQ(fights.fight_type, c::kFightTypeTree);
  ASSERT_TRUE(until([&] { return model.treeInfo->info.simple.defeat_flag == 1; }));
  EXPECT_TRUE(model.isGetCacheHarry());
  auto icon = std::dynamic_pointer_cast<engine::ui::Widget>(
      game::tree::view::child(tab->camp->self_camp, "icon"));
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->isTouchEnabled());  // the beaten camp is greyed
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The stand-in refuses a looting's preparation while the protector's panel, asked for after
// it, is on its way: the refusal ends the looting's wait alone, and the protector's line-up
// opens with its own answer.
TEST_F(TreeOverTheWireTest, ARefusedPreparationLeavesTheProtectorsPanelItsLineUp) {
  ASSERT_TRUE(intoTheCity());
  auto& model = game::resFightData();
  tab = game::tree::openMaterialTab(engine::director().getRunningScene());
  ASSERT_TRUE(until([&] { return model.treeInfo.has_value(); }));
  std::optional<trans::STreeDefence> protector;
  for (const auto& d : model.treeInfo->info.defence)
    if (d.user_id != game::gameData().id) protector = d;
  ASSERT_TRUE(protector) << "the demo tree has a protector";
  constexpr std::uint32_t kVictim = 1000002;
  model.lootToOther(kVictim);
  ASSERT_TRUE(until([&] { return model.curTreePanel && model.curTreePanel->target_id == kVictim; }));
  const auto camp = *game::ResFightData::getDefenceData(model.curTreePanel->defence, true);

  ASSERT_TRUE(game.faults().refuseNext("PQTreeHarryPrepare", "kErrTreeHarryCD"));
  model.fightCamp(&camp);
  model.lookFrdFormat(&*protector);
  ASSERT_TRUE(answered("PQTreeHarryPrepare: refused as told (kErrTreeHarryCD)"));
  ASSERT_TRUE(until([&] { return model.protectFormate.has_value(); })) << "the protector's panel was taken";
  EXPECT_EQ(model.protectFormate->target_id, protector->user_id);
  EXPECT_FALSE(model.waiting(game::ResFightData::kProtectSelfCampKey));
  EXPECT_FALSE(model.waiting(game::ResFightData::kFightCampKey));
  EXPECT_FALSE(model.cacheDefence) << "the refused looting's camp went with its wait";
  ASSERT_TRUE(quiet());
  EXPECT_EQ(game.wire().count("PQUserTreePanel"), 0u) << "no camp asked for after the refusal";
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
