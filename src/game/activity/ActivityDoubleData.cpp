#include "game/activity/ActivityDoubleData.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/activity/ActivityData.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"

namespace game {

namespace {

constexpr const char* kHeld = "activity_double:";  // a holder's badge, by name

engine::NodePtr image(const std::string& name) {
  auto view = engine::ui::ImageView::create(ActivityDoubleData::getUrl(name));
  view->setTouchEnabled(false);
  view->setAnchorPoint({0, 0});
  return view;
}

}  // namespace

ActivityDoubleData::ActivityDoubleData() {
  onStart_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { starActivityDoublecheck(); });
  auto& events = core::eventMgr();
  events.addListener(core::EventType::FirstEnterScene, onStart_);
  events.addListener(core::EventType::UserDataLoaded, onStart_);
}

ActivityDoubleData::~ActivityDoubleData() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::FirstEnterScene, onStart_);
    events->removeListener(core::EventType::UserDataLoaded, onStart_);
  }
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr; timers && tickid_) timers->killTimer(tickid_);
}

bool ActivityDoubleData::checkisOpen(const std::string& name) {
  auto* model = core::Services::current().find<ActivityData>();
  return model && model->checkIsInActivity(name);
}

void ActivityDoubleData::starActivityDoublecheck() {
  if (tickid_) return;  // one timer for the run, however many starts
  tickid_ = core::timerMgr().startTimer([this](double) { tick(); }, 1.0);
}

void ActivityDoubleData::endActivityDoublecheck() {
  if (tickid_) core::timerMgr().killTimer(tickid_);
  tickid_ = 0;
}

void ActivityDoubleData::tick() {
  for (const char* name : checkNameList) checkIsChange(name);
}

bool ActivityDoubleData::checkIsChange(const std::string& name) {
  const bool open = checkisOpen(name);
  const bool seen = flags_.count(name) != 0;
  if (seen == open) return false;
  if (open) flags_[name] = true;
  else flags_.erase(name);
  core::eventMgr().dispatch(core::EventType::ActivityDoubleUpdate, core::Value(name));
  return true;
}

engine::NodePtr ActivityDoubleData::getFlaSprite(const std::optional<std::string>& name) {
  if (!name) return nullptr;
  const std::string& n = *name;
  if (n == trial_double_all) {
    auto bg = image("bg_trial_main");
    std::vector<std::string> on;
    for (const char* a : {"trial_huodong_item_double", "trial_huodong_other_mulit"}) {
      if (checkisOpen(a)) on.emplace_back(a);
    }
    if (on.size() == 2) {
      bg->addChild(image(on[0]));
      bg->getChildren().back()->setPosition(68, 73);
      bg->addChild(image(on[1]));
      bg->getChildren().back()->setPosition(68, 49);
    } else if (on.size() == 1) {
      bg->addChild(image(on[0]));
      bg->getChildren().back()->setPosition(68, 61);
    }
    return bg;
  }
  if (n == copy_double_all) return image("fla_double");
  if (n == normal_double_all) return image("fla_double_copy");
  if (n == "trial_huodong_item_double" || n == "trial_huodong_other_mulit") {
    auto bg = image("bg_trial");
    auto label = image(n);
    label->setPosition(75, 28);
    bg->addChild(label);
    return bg;
  }
  if (n == "building_type_water_activity" || n == "building_type_gold_activity") return image("fla_sale");
  return image(n);
}

bool ActivityDoubleData::checkIsOpenBuilding(int id, bool copy) {
  if (copy) return checkisOpen("copy_money_factor") || checkisOpen("copy_item_double");
  if (id == 8003) return checkisOpen("trial_huodong_item_double") || checkisOpen("trial_huodong_other_mulit");
  if (id == 1006) return checkisOpen("building_type_gold_activity");
  if (id == 1005) return checkisOpen("building_type_water_activity");
  return false;
}

engine::NodePtr ActivityDoubleData::getBuildViewFla(int id, bool copy) {
  if (copy) return checkIsOpenBuilding(id, true) ? getFlaSprite(std::string(copy_double_all)) : nullptr;
  if (!checkIsOpenBuilding(id, false)) return nullptr;
  if (id == 8003) return getFlaSprite(std::string(trial_double_all));
  return getFlaSprite(std::string(normal_double_all));
}

engine::Vec2 ActivityDoubleData::getFlaPosInBuilding(int id, engine::Vec2 namePos, bool copy) {
  if (copy) return {8, 97};
  if (id == 8003) return {namePos.x - 50, namePos.y - 18};
  if (id == 1006 || id == 1005) return {namePos.x - 35, namePos.y + 21};
  return {0, 0};
}

void ActivityDoubleData::updateTargetFla(const engine::NodePtr& node, const std::optional<std::string>& name,
                                         engine::Vec2 at) {
  if (!node || !name) return;
  const std::string tag = kHeld + *name;
  auto held = node->getChildByName(tag);
  const bool open = checkisOpen(*name);
  if (open && !held) {
    if (auto badge = getFlaSprite(name)) {
      badge->setName(tag);
      badge->setPosition(at);
      node->addChild(badge);
    }
  } else if (!open && held) {
    held->removeFromParent();
  }
}

void ActivityDoubleData::updateTargetFlaByUrl(const engine::NodePtr& node, const std::optional<std::string>& name,
                                              bool show, engine::Vec2 at, bool bob) {
  if (!node || !name) return;
  const std::string tag = kHeld + *name;
  auto held = node->getChildByName(tag);
  if (show && !held) {
    auto badge = getFlaSprite(name);
    if (!badge) return;
    badge->setName(tag);
    badge->setPosition(at);
    node->addChild(badge);
    if (bob) {
      badge->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::MoveBy::create(1.0, {0, 10}), engine::MoveBy::create(1.0, {0, -10}))));
    }
  } else if (!show && held) {
    held->stopAllActions();
    held->removeFromParent();
  }
}

ActivityDoubleData& activityDoubleData() { return core::use<ActivityDoubleData>(); }

}  // namespace game
