/*
 * Drives the pause control and the drop counter of the fight HUD. A single paused flag sets the
 * visibility of the two buttons and pauses or resumes the fight controller in the same call, so
 * screen and simulation change together. Leaving depends on the fight type: it may ask first,
 * switch to automatic play, or release the fight with or without the quit command.
 */
#include "game/fight/hud/FightPause.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/hud/HudRules.h"
#include "game/player/VarData.h"
#include "manager/MessageBoxes.h"
#include "server/tables/ItemTables.h"
#include "ui/ScaleButton.h"

namespace game::fight::hud {

namespace {

// An absent row gives no limit silently; a row whose value is not a number from 0 to 1000000 gives
// none too, but is logged. "-5" parses, fails the range and falls through to the same log line as
// text on which stoll throws.
std::optional<std::uint32_t> tombQuitLimit() {
  auto row = server::findGlobal("tomb_quit_count_limit");
  if (!row) return std::nullopt;
  try {
    std::size_t used = 0;
    const long long v = std::stoll(row->data.value_or(""), &used);
    if (v >= 0 && v <= 1000000) return static_cast<std::uint32_t>(v);
  } catch (const std::exception&) {
  }
  core::logMgr().error("global tomb_quit_count_limit is not a count: " + row->data.value_or(""));
  return std::nullopt;
}

void clearCopyFight() {
  if (auto* copy = core::Services::current().find<game::CopyData>()) {
    copy->fightData.reset();
    copy->getBossReward.clear();
  }
}

}  // namespace

FightPauseUI::FightPauseUI() : layout_(kLayout) {
  image = layout_.need("image");
  play = layout_.need("play");
  quitBtn = layout_.need("quit");
  for (const auto& b : {image, play, quitBtn}) {
    if (b) ui::createScaleButton(b);
  }
  if (image) {
    ui::addTouchEnded(image, [this](const display::TouchArgs&) {
      fightTrail("FightPauseUI image btn_event");
      updateBtn(!flag);
    });
  }
  if (play) {
    ui::addTouchEnded(play, [this](const display::TouchArgs&) {
      fightTrail("FightPauseUI play play_event");
      updateBtn(false);
    });
  }
  if (quitBtn) ui::addTouchEnded(quitBtn, [this](const display::TouchArgs&) { quit(); });
  if (play && quitBtn) {
    const engine::Size screen = visibleSize();
    const engine::Size p = play->getContentSize();
    // Centres two buttons with a gap of 22: on a screen 1000 wide with buttons 200 wide, x is
    // (1000 - 422) / 2 = 289 and play stands at 508.
    const double x = (screen.width - (2 * p.width + 22)) / 2;
    const double y = -(screen.height - p.height) / 2;
    quitBtn->setPosition(x, y);
    play->setPosition(x + 219, y);
  }
  // Hides both buttons and also calls fightContinue(), so building the control leaves the fight
  // running.
  updateBtn(false);
}

void FightPauseUI::updateBtn(bool paused) {
  flag = paused;
  if (quitBtn) quitBtn->setVisible(paused);
  if (play) play->setVisible(paused);
  if (paused) fightDataMgr().fightPause();
  else fightDataMgr().fightContinue();
}

void FightPauseUI::leave(const std::string& breadcrumb, bool send) {
  auto& mgr = fightDataMgr();
  // The id is read and the command sent before releaseAll() lets the fight go. The root is held
  // for a frame because the tap being handled may come from one of its own buttons.
  const std::uint32_t id = mgr.fight_id.value_or(0);
  fightTrail(breadcrumb);
  keepUntilNextFrame(layout_.root());
  if (send) core::command().run("fight quit", {core::Value(id)});
  clearCopyFight();
  mgr.releaseAll();
}

void FightPauseUI::quit() {
  auto& mgr = fightDataMgr();
  if (!mgr.fighting()) return;
  const std::uint32_t id = mgr.fight_id.value_or(0);
  const std::string withId = "FightPauseUI quit quit_event quit fight_id:" + std::to_string(id);
  switch (leaveKindFor(mgr.fight_type)) {
    case LeaveKind::kTomb: {
      const std::string text = tombQuitText(game::VarData::getVar("tomb_quit_count"), tombQuitLimit());
      // The answer may come after the fight has gone (released, or another one loaded).
      manager::messageBoxes().showMsgBox(text, [this, id, withId] {
        auto& m = fightDataMgr();
        if (!m.fighting() || m.fight_id != id) return;
        leave(withId, true);
      });
      break;
    }
    case LeaveKind::kArenaSkip:
      fightTrail("FightPauseUI kFightTypeSingleArenaPlayer fight_id:" + std::to_string(id));
      // Nothing is released in this case: the flag is set and the pause lifted, so the fight goes
      // on.
      mgr.autoFightFlag = true;
      updateBtn(false);
      break;
    case LeaveKind::kQuitMessage:
      leave(withId, true);
      break;
    case LeaveKind::kCampaignSilent:
      leave("FightPauseUI quit quit_event", false);
      break;
  }
}

void FightPauseUI::releaseAll() { detach(layout_.root()); }

FightPauseBox::FightPauseBox() : layout_(kLayout) {
  number = layout_.need("image1.number");
  // The root is not null even for a missing layout, as FightLayout then supplies an empty node.
  size = layout_.root()->getContentSize();
}

void FightPauseBox::countAdd(std::optional<std::uint32_t> value) {
  // countAdd(5) followed by countAdd() shows 6; a first call without a value starts from 0 and
  // shows 1.
  count = value ? *value : count.value_or(0) + 1;
  if (number) setLabel(number, std::to_string(*count));
}

void FightPauseBox::releaseAll() { detach(layout_.root()); }

}  // namespace game::fight::hud
