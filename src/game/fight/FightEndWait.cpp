#include "game/fight/FightEndWait.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"

namespace game::fight {

FightEndWait::FightEndWait(FightDataMgr& controller) {
  auto lost = core::EventMgr::handler([&controller](const core::Value&, const core::EventName&) { controller.endCheckLost(); });
  auto overTime = core::EventMgr::handler([&controller](const core::Value& key, const core::EventName&) {
    if (key.stringOr("") == "fight") controller.endCheckLost();
  });
  events_.emplace_back(core::EventName(core::EventType::LoadOverTime), overTime);
  events_.emplace_back(core::EventName("kErrFightFailure"), lost);
  core::eventMgr().addList(events_);
}

FightEndWait::~FightEndWait() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
}

}  // namespace game::fight
