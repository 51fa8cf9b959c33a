// The memory tool's window run in the composed client, with the debug setting on: after
// each window closes, the pooled unit views that no line-up uses are freed by the model
// pool itself (a port the fight feature provides), so they are not counted as leaks.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "DemoWorld.h"
#include "core/Config.h"
#include "core/DefaultUse.h"
#include "game/fight/ports/LineUps.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "manager/MemoryTest.h"
#include "manager/ports/UnitModels.h"

namespace {

using namespace std::chrono_literals;

struct MemoryToolTest : testing_support::DemoWorld {
  MemoryToolTest() : DemoWorld("memory_tool") {}
};

TEST_F(MemoryToolTest, TheWindowRunFreesThePooledViewsNoLineUpUses) {
  ASSERT_TRUE(intoTheCity());
  // The developer tools exist only with the debug setting on.
  client->services().get<core::Config>().data["debug"] = core::Value(true);
  auto& pool = client->services().get<game::fight::view::ModelMgr>();
  // A body no unit of the common line-up wears, borrowed and given back as a window would.
  std::set<std::string> worn;
  for (const auto& unit : game::fight::lineUps().entries(game::fight::LineUps::kCommon))
    if (auto name = manager::ports::unitModels().animationName(unit.attr, unit.id)) worn.insert(*name);
  std::string style;
  for (const auto& body : game::fight::fightFileMgr().body().list)
    if (!worn.contains(body.style)) {
      style = body.style;
      break;
    }
  ASSERT_FALSE(style.empty()) << "every body is worn by the line-up";
  auto view = pool.useModel(style);
  ASSERT_TRUE(view);
  pool.recoverModel(view);
  ASSERT_EQ(pool.getStyleList(style).size(), 1u);

  auto& tool = manager::memoryTest();
  tool.setIsOpen(true);
  ASSERT_TRUE(tool.isOpen());
  core::command().run("memorytest_run_ui", {core::Value("SoldierUI")});
  ASSERT_TRUE(until([&] { return tool.timer_id == 0; }, 30s)) << "the run did not end";
  EXPECT_TRUE(pool.getStyleList(style).empty()) << "the free view no line-up uses was freed";
  for (const auto& use : core::defaultUses(client->services()))
    EXPECT_EQ(use.method.find("ModelRelease::"), std::string::npos) << use.method << " answered by a default";
}

}  // namespace
