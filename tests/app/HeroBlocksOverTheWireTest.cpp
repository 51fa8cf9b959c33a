// The heroes' attribute blocks as the stand-in game server computes them, after the whole
// road into the main city: the login's block list covers every hero and replaces the
// record's, and a level-up's new block follows the hero's own answer.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/player/GameData.h"
#include "game/soldier/SoldierData.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

struct HeroBlocksOverTheWireTest : testing_support::DemoWorld {
  HeroBlocksOverTheWireTest() : DemoWorld("heroblocks_e2e") {}

  const trans::SFightExtAble* block(std::uint32_t guid) const {
    auto& map = game::gameData().user.fightextable_map;
    const auto it = map.find(c::kAttrSoldier);
    if (it == map.end()) return nullptr;
    for (const auto& e : it->second)
      if (e.guid == guid) return &e.able;
    return nullptr;
  }
};

TEST_F(HeroBlocksOverTheWireTest, TheLoginListsEveryHerosBlockAndALevelUpSendsTheNewOne) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(answered("PQFightExtAbleList 2: PRFightExtAbleList 4 blocks"));
  // The demo record holds 3000 hp for hero 1; the server's block is the one its rows give.
  ASSERT_TRUE(until([&] { return block(1) && block(1)->hp != 3000; }));
  for (std::uint32_t guid : {1u, 2u, 3u, 4u}) EXPECT_TRUE(block(guid)) << guid;

  const std::uint32_t hp = block(1)->hp;
  const std::uint32_t level = game::SoldierData::getSoldier(1)->level;
  core::command().run("soldier soldierLvUp", {core::Value::object({{"first", c::kSoldierTypeCommon}, {"second", 1}})});
  ASSERT_TRUE(answered("PRFightExtAbleSet hero 1"));
  ASSERT_TRUE(until([&] { return block(1)->hp > hp; }));
  EXPECT_EQ(game::SoldierData::getSoldier(1)->level, level + 1);
  // Only the grown hero's block is sent again.
  for (const auto& l : gameLog) EXPECT_EQ(l.find("PRFightExtAbleSet hero 2"), std::string::npos) << l;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
