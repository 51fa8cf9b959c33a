// The city's building marks are answered in part by several features in their load order
// (production's bubbles, the temple's badge, the arena's red point and cooldown): each one's
// answer reaches the city, not only the first provider's.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/FileUtils.h"
#include "game/arena/ArenaData.h"
#include "game/city/ports/CityPorts.h"

namespace {

struct CityNeighboursChainTest : player_test::RulesFixture {
  CityNeighboursChainTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-arena", true);
    for (const char* f : {"formation", "production", "temple", "arena"}) game::registerFeature(t.root, f);
    loginWith(account());
  }
};

TEST_F(CityNeighboursChainTest, TheLastProviderAnswersItsOwnMarksAndPassesTheRestOn) {
  auto& marks = game::city::ports::cityBuildingNeighbours();
  EXPECT_FALSE(marks.arenaRedPoint());
  game::arenaData().redPoint = true;
  EXPECT_TRUE(marks.arenaRedPoint());
  EXPECT_FALSE(marks.guildRedPoint());  // nobody answers it: the default's answer
}

}  // namespace
