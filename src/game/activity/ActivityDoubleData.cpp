/*
 * Turns the activity model's running test into change events by polling it from a timer and
 * comparing each answer with the names remembered in flags_. The badge functions bypass that
 * memory: they hand checkisOpen to the shared builders, so a badge reflects the moment it is
 * built, and a screen has to listen for the event to refresh it.
 */
#include "game/activity/ActivityDoubleData.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/activity/ActivityData.h"
#include "game/session/DoubleBadges.h"

namespace game {

ActivityDoubleData::ActivityDoubleData() {
  onStart_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { starActivityDoublecheck(); });
  auto& events = core::eventMgr();
  events.addListener(core::EventType::FirstEnterScene, onStart_);
  events.addListener(core::EventType::UserDataLoaded, onStart_);
}

// Both the listeners and the timer callback hold this, so all must be released here; each manager
// is looked up because it may already be gone.
ActivityDoubleData::~ActivityDoubleData() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::FirstEnterScene, onStart_);
    events->removeListener(core::EventType::UserDataLoaded, onStart_);
  }
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr; timers && tickid_) timers->killTimer(tickid_);
}

// Without a loaded activity model every name counts as closed.
bool ActivityDoubleData::checkisOpen(const std::string& name) {
  auto* model = core::Services::current().find<ActivityData>();
  return model && model->checkIsInActivity(name);
}

void ActivityDoubleData::starActivityDoublecheck() {
  if (tickid_) return;  // one timer for the run, however many starts
  tickid_ = core::timerMgr().startTimer([this](double) { tick(); }, 1.0);
}

// Only the timer stops. flags_ keeps its names, so after a restart an activity that stayed open is
// not announced again.
void ActivityDoubleData::endActivityDoublecheck() {
  if (tickid_) core::timerMgr().killTimer(tickid_);
  tickid_ = 0;
}

void ActivityDoubleData::tick() {
  for (const char* name : checkNameList) checkIsChange(name);
}

// flags_ holds open names only. It starts empty, so the first tick announces whatever is already
// open and stays silent about the rest.
bool ActivityDoubleData::checkIsChange(const std::string& name) {
  const bool open = checkisOpen(name);
  const bool seen = flags_.count(name) != 0;
  if (seen == open) return false;
  if (open) flags_[name] = true;
  else flags_.erase(name);
  // Sent after flags_ is updated, so a listener that calls back for the same name finds no change
  // and causes no second event.
  core::eventMgr().dispatch(core::EventType::ActivityDoubleUpdate, core::Value(name));
  return true;
}

// The badges are built by the screens' shared builders, with the activities' own test.
engine::NodePtr ActivityDoubleData::getFlaSprite(const std::optional<std::string>& name) {
  return double_badges::getFlaSprite(name, checkisOpen);
}

bool ActivityDoubleData::checkIsOpenBuilding(int id, bool copy) {
  return double_badges::checkIsOpenBuilding(id, copy, checkisOpen);
}

engine::NodePtr ActivityDoubleData::getBuildViewFla(int id, bool copy) {
  return double_badges::getBuildViewFla(id, copy, checkisOpen);
}

engine::Vec2 ActivityDoubleData::getFlaPosInBuilding(int id, engine::Vec2 namePos, bool copy) {
  return double_badges::getFlaPosInBuilding(id, namePos, copy);
}

void ActivityDoubleData::updateTargetFla(const engine::NodePtr& node, const std::optional<std::string>& name,
                                         engine::Vec2 at) {
  double_badges::updateTargetFla(node, name, at, checkisOpen);
}

void ActivityDoubleData::updateTargetFlaByUrl(const engine::NodePtr& node, const std::optional<std::string>& name,
                                              bool show, engine::Vec2 at, bool bob) {
  double_badges::updateTargetFlaByUrl(node, name, show, at, bob, checkisOpen);
}

ActivityDoubleData& activityDoubleData() { return core::use<ActivityDoubleData>(); }

}  // namespace game
