// A campaign boss fight from its line-up in the demo world: the fight's units stand in the
// views the line-up board gave back to the model pool, and carry nothing of the board (its
// "Lv.x name" labels) nor its names on their plates. The board gives them back where they
// stand: they show on the role layer while the fight's request waits for its answer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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
  // Copy 1011's boss line-up on the fight scene, its units drawn.
  std::shared_ptr<game::FormationWin> bossLineUp() {
    core::command().run("NCopyUI show default", {});
    EXPECT_TRUE(until([&] { return scene() == "copyUI"; }));
    run("BossInfoUI showWith", {1011, 1});
    EXPECT_TRUE(until([&] { return pops().getIsShow("BossInfoUI"); }));
    auto boss = std::dynamic_pointer_cast<game::BossInfoUI>(pops().getWindow("BossInfoUI"));
    if (!boss || !boss->fightFunc) return nullptr;
    boss->fightFunc();
    std::shared_ptr<game::FormationWin> win;
    until([&] {
      win = std::dynamic_pointer_cast<game::FormationWin>(pops().getWindow(game::FormationWin::kName));
      return win && win->view && !win->view->roles().empty() && scene() == "fight";
    });
    client->runFor(0.5);
    return win && win->view && !win->view->roles().empty() ? win : nullptr;
  }
  // The line-up's fight button, its question about units still to put on answered yes.
  void fightFromTheLineUp() {
    core::command().run("formation fight");
    until([&] { return !pops().getIsShow("FormationWin") || manager::msgBox().inForce(manager::MsgBox::MSG_BOX); },
          3s);
    if (manager::msgBox().inForce(manager::MsgBox::MSG_BOX))
      manager::msgBox().window(manager::MsgBox::MSG_BOX)->onButtonClick(true);
  }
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
  auto win = bossLineUp();
  ASSERT_TRUE(win);
  // The board's units, named on their own plates; held weakly, so that a view made after
  // one of them is gone is never taken for it.
  std::set<std::weak_ptr<engine::Node>, std::owner_less<>> boardViews;
  std::vector<std::string> boardNames;
  for (const auto& [station, role] : win->view->roles()) {
    auto view = std::dynamic_pointer_cast<fv::UIRoleForFight>(role.view);
    ASSERT_TRUE(view) << "station " << station;
    boardViews.insert(view);
    if (view->nameBg()->isVisible()) boardNames.push_back(view->txtName()->getString());
  }
  ASSERT_FALSE(boardNames.empty()) << "the board names its units";
  win.reset();

  fightFromTheLineUp();
  ASSERT_TRUE(until([&] { return fighting(); }, 30s)) << "no fight; scene " << scene();
  client->runFor(0.5);

  int taken = 0;
  const engine::NodePtr layer = client->services().get<game::fight::FightDataMgr>().getLayerRole();
  ASSERT_TRUE(layer);
  for (const auto& child : layer->getChildren()) {
    auto view = std::dynamic_pointer_cast<fv::UIRoleForFight>(child);
    if (!view) continue;
    taken += boardViews.count(view) != 0;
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

TEST_F(LineUpFightOverTheWireTest, TheBoardsUnitsStandOnTheRoleLayerUntilTheFightTakesThem) {
  ASSERT_TRUE(intoTheCity());
  auto win = bossLineUp();
  ASSERT_TRUE(win);
  auto& fights = client->services().get<game::fight::FightDataMgr>();
  const engine::NodePtr layer = fights.getLayerRole();
  ASSERT_TRUE(layer);
  std::vector<std::shared_ptr<fv::UIRoleForFight>> board;
  for (const auto& [station, role] : win->view->roles()) {
    auto view = std::dynamic_pointer_cast<fv::UIRoleForFight>(role.view);
    ASSERT_TRUE(view) << "station " << station;
    ASSERT_EQ(view->getParent(), layer) << "station " << station;
    board.push_back(view);
  }
  win.reset();

  game.faults().holdNext("PQCopyBossFight");
  fightFromTheLineUp();
  ASSERT_TRUE(until([&] { return game.faults().holding(); }));
  client->runFor(0.5);
  ASSERT_FALSE(fighting());
  ASSERT_FALSE(pops().getIsShow("FormationWin"));
  // While the request waits: the units stand where the board left them, free in the pool,
  // on the role layer the scene still shows.
  EXPECT_EQ(layer->getParent(), client->services().get<manager::SceneMgr>().getCurrentScene());
  for (const auto& view : board) {
    EXPECT_EQ(view->getParent(), layer) << view->style();
    EXPECT_TRUE(view->isVisible()) << view->style();
    EXPECT_FALSE(view->use) << view->style() << " is still lent";
  }

  // The answer starts the fight, which borrows those views on the layer.
  game.letThrough();
  ASSERT_TRUE(until([&] { return fighting(); }, 30s)) << "no fight; scene " << scene();
  client->runFor(0.5);
  int taken = 0;
  for (const auto& view : board) taken += view->use && view->getParent() == layer;
  EXPECT_GT(taken, 0) << "the fight took none of the board's views";
  for (const auto& child : layer->getChildren()) {
    auto view = std::dynamic_pointer_cast<fv::UIRoleForFight>(child);
    EXPECT_TRUE(!view || view->use) << "a view no fighter borrowed stands on the field: " << view->style();
  }
}

}  // namespace
