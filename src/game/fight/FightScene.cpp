#include "game/fight/FightScene.h"

#include "core/Command.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "server/StaticDataMgr.h"

namespace game::fight {

namespace {

// The overlay and the opening's loader may not be part of this build.
void runIfBound(std::string_view name, const core::Command::Args& args) {
  if (auto* cmd = core::Services::current().find<core::Command>(); cmd && cmd->isBound(name)) cmd->run(name, args);
}

}  // namespace

std::shared_ptr<FightScene> FightScene::create() { return display::createNode<FightScene>(); }

void FightScene::ctor() {
  onShow = [this](const Args&) { onShowScene(); };
  onClose = [this] { onCloseScene(); };
}

void FightScene::onShowScene() {
  runIfBound("loading can frog", {core::Value(false)});
  if (core::Services::current().find<server::StaticDataMgr>()) {
    server::ClearDataExceptList({"xls/Skill", "xls/Soldier", "xls/Monster", "xls/Totem", "xls/Odd", "xls/Item"});
  }
  bg = view::FightBackground::getInstance();
  if (bg->getParent()) bg->removeFromParent(false);
  addChild(bg, 0);
  runIfBound("opening hide preload", {});
}

void FightScene::onCloseScene() {
  runIfBound("loading can frog", {core::Value(true)});
  if (bg) {
    // A backdrop another node took stays the shared one for the next showing.
    if (bg->getParent().get() == this) {
      bg->removeFromParent();
      bg->dispose();
    }
    bg.reset();
  }
  auto& root = core::Services::current();
  if (auto* data = root.find<FightDataMgr>()) {
    // A line-up left with no fight: its units, free in the pool, go to their next borrower.
    if (!data->fighting()) data->dropUnborrowedViews();
    data->releaseAll();
  }
  if (auto* translator = root.find<FightAnimationMgr>()) translator->gut.reset();
}

void FightScene::shakeLeft(std::optional<double> seconds) {
  if (bg) bg->shakeLeft(seconds.value_or(3));
}

}  // namespace game::fight
