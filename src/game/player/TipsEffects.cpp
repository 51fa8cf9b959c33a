#include "game/player/TipsEffects.h"

#include "core/LogMgr.h"
#include "core/Services.h"
#include "manager/PopMgr.h"
#include "manager/RewardGetUI.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "trans/Record.h"

namespace game {

namespace {

core::Value rewardList(const std::vector<trans::S3UInt32>& coins) {
  core::Value list = core::Value::array();
  for (const auto& c : coins) list.push(trans::toValue(c));
  return list;
}

template <class T>
T* managerOrNull() {
  return core::Services::current().find<T>();
}

}  // namespace

// A root without the managers (a model test) has nothing to draw on.
void TipsEffects::showSuccess(const std::string& text) {
  if (auto* tips = managerOrNull<manager::TipsMgr>()) tips->showSuccess(text);
}

void TipsEffects::showGetEffect(const std::vector<trans::S3UInt32>& coins) {
  if (auto* tips = managerOrNull<manager::TipsMgr>()) tips->showGetEffect(rewardList(coins));
}

void TipsEffects::openRewardGetUI(const std::vector<trans::S3UInt32>& coins, bool takeable, const std::string& cue,
                                  std::function<void()> onClose) {
  auto* pop = managerOrNull<manager::PopMgr>();
  if (!pop) return;
  auto window = std::dynamic_pointer_cast<manager::RewardGetUI>(
      pop->popUpWindow(manager::RewardGetUI::kName, true, manager::SPECIAL));
  if (!window) {
    // A second reward before the first window was closed: the open window shows the newer
    // reward, and closing it runs both follow-ups in order.
    auto open = std::dynamic_pointer_cast<manager::RewardGetUI>(pop->getWindow(manager::RewardGetUI::kName));
    if (open && open->isShow()) {
      std::function<void()> before = std::move(open->callBack);
      std::function<void()> both = [before = std::move(before), after = std::move(onClose)] {
        if (before) before();
        if (after) after();
      };
      open->setData(rewardList(coins), takeable, cue, std::move(both));
      return;
    }
    // The caller's follow-up (a task's hand-in) must not wait for a window that never shows.
    core::logMgr().error("RewardGetUI did not open");
    if (onClose) onClose();
    return;
  }
  window->setData(rewardList(coins), takeable, cue, std::move(onClose));
}

void TipsEffects::stopAllEffects() {
  if (auto* sound = managerOrNull<manager::SoundMgr>()) sound->stopAllEffects();
}

void TipsEffects::enableSceneMusic(bool on) {
  if (auto* sound = managerOrNull<manager::SoundMgr>()) sound->enableSceneMusic(on);
}

}  // namespace game
