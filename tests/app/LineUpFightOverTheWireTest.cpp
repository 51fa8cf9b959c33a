// A campaign boss fight from its line-up in the demo world: the fight's units stand in the
// views the line-up board gave back to the model pool, and carry nothing of the board (its
// "Lv.x name" labels) nor its names on their plates.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/view/UIRoleForFight.h"
#include "game/formation/view/FormationWin.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace std::chrono_literals;
namespace fv = game::fight::view;

struct LineUpFightOverTheWireTest : testing_support::DemoWorld {
  LineUpFightOverTheWireTest() : DemoWorld("lineup_fight_e2e") {}
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  std::string scene() { return client->services().get<manager::SceneMgr>().getSceneName().value_or(""); }
  bool fighting() { return client->services().get<game::fight::FightDataMgr>().fighting(); }
};

// Every text shown under the node, with the node it stands on.
void texts(const engine::NodePtr& node, std::vector<std::string>& out) {
  for (const auto& child : node->getChildren()) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(child); t && t->isVisible() && !t->getString().empty())
      out.push_back(t->getString());
    texts(child, out);
  }
}

TEST_F(LineUpFightOverTheWireTest, TheFightAfterALineUpShowsNoneOfTheBoardsLabels) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("NCopyUI show default", {});
  ASSERT_TRUE(until([&] { return scene() == "copyUI"; }));
  run("BossInfoUI showWith", {1011, 1});
  ASSERT_TRUE(until([&] { return pops().getIsShow("BossInfoUI"); }));
  auto boss = std::dynamic_pointer_cast<game::BossInfoUI>(pops().getWindow("BossInfoUI"));
  ASSERT_TRUE(boss && boss->fightFunc);
  boss->fightFunc();
  std::shared_ptr<game::FormationWin> win;
  ASSERT_TRUE(until([&] {
    win = std::dynamic_pointer_cast<game::FormationWin>(pops().getWindow(game::FormationWin::kName));
    return win && win->view && !win->view->roles().empty() && scene() == "fight";
  }));
  client->runFor(0.5);
  // The board's units, named on their own plates.
  std::set<engine::Node*> boardViews;
  std::vector<std::string> boardNames;
  for (const auto& [station, role] : win->view->roles()) {
    auto view = std::dynamic_pointer_cast<fv::UIRoleForFight>(role.view);
    ASSERT_TRUE(view) << "station " << station;
    boardViews.insert(view.get());
    if (view->nameBg()->isVisible()) boardNames.push_back(view->txtName()->getString());
  }
  ASSERT_FALSE(boardNames.empty()) << "the board names its units";
  win.reset();

  core::command().run("formation fight");
  until([&] { return !pops().getIsShow("FormationWin") || manager::msgBox().inForce(manager::MsgBox::MSG_BOX); }, 3s);
  if (manager::msgBox().inForce(manager::MsgBox::MSG_BOX))
    manager::msgBox().window(manager::MsgBox::MSG_BOX)->onButtonClick(true);
  ASSERT_TRUE(until([&] { return fighting(); }, 30s)) << "no fight; scene " << scene();
  client->runFor(0.5);

  int taken = 0;
  const engine::NodePtr layer = client->services().get<game::fight::FightDataMgr>().getLayerRole();
  ASSERT_TRUE(layer);
  for (const auto& child : layer->getChildren()) {
    auto view = std::dynamic_pointer_cast<fv::UIRoleForFight>(child);
    if (!view) continue;
    taken += boardViews.count(view.get()) != 0;
    std::vector<std::string> shown;
    texts(view, shown);
    for (const auto& text : shown)
      for (const auto& name : boardNames)
        EXPECT_NE(text, name) << "a fighter carries the line-up's label";
    for (const auto& below : view->getChildren()) EXPECT_NE(below->getName(), "name");
    EXPECT_FALSE(view->nameBg()->isVisible()) << "a fighter shows a name plate";
  }
  EXPECT_GT(taken, 0) << "the fight took none of the views the board gave back";
}

}  // namespace
