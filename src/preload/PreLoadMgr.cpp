/*
 * Holds the shared pointers to the backdrop and the progress screen, and lets other code move the
 * progress bar through named commands instead of calling the screen. The constructor binds the
 * commands and the destructor unbinds them; start puts both nodes on the scene. A fake step works
 * out a value and goes through the set command, so both end in PreLoadUI::setPercent.
 */
#include "preload/PreLoadMgr.h"

#include <cmath>

#include "core/Command.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "preload/PreLoadBg.h"
#include "preload/PreLoadUI.h"

namespace preload {

const std::array<const char*, 10> PreLoadMgr::kTips = {
    "战队等级20级开放打造，打造出的装备可以在拍卖行出售。",
    "装备分为布甲、皮甲、锁甲和板甲四种，英雄只能穿戴对应护甲类型的装备。",
    "扫荡和副本是获得灵魂石和技能书的主要途径。",
    "竞技场商店可以兑换强力的图腾。",
    "战队等级25级开放试炼，挑战四种护甲类型的守卫。",
    "战队等级30级开放古墓，一路闯关赢取丰厚奖励。",
    "图腾会作用于站在它身后的英雄。",
    "升级图腾可以提升图腾技能的效果。",
    "图腾升星后属性大幅提升。",
    "合理搭配前排和后排英雄，战斗会更加轻松。",
};

PreLoadMgr& preLoadMgr() { return core::use<PreLoadMgr>(); }

PreLoadMgr::PreLoadMgr() {
  auto& commands = core::command();
  commands.bind("loading get tips", [](const core::Command::Args&) { return core::Value(getTips()); });
  commands.bind("loading set percent", [this](const core::Command::Args& a) {
    if (!ui) return core::Value();
    const double value = a.size() > 0 ? a[0].numberOr(0) : 0;
    std::optional<std::string> first, second;
    // An argument that is not a string leaves the line unset, and setPercent then shows its kb
    // text instead.
    if (a.size() > 1 && a[1].isString()) first = a[1].stringOr("");
    if (a.size() > 2 && a[2].isString()) second = a[2].stringOr("");
    ui->setPercent(value, 100, first, second);
    return core::Value();
  });
  commands.bind("loading fake percent", [this](const core::Command::Args& a) {
    if (!ui) return core::Value();
    // From 27 a step without a value goes to 36. From 95 it asks for 104, and setPercent raises
    // the total to 104 as well, so the result stays at 100.
    const double value = !a.empty() && a[0].isNumber() ? a[0].numberOr(0) : ui->percent + kFakeStep;
    if (value == 0) fakeTip = getTips();
    core::command().run("loading set percent", {value, fakeTip ? core::Value(*fakeTip) : core::Value()});
    return core::Value();
  });
}

// The bound functions capture this, so they must not outlive the manager. The root or its command
// service may already be gone here, hence the lookups that accept null.
PreLoadMgr::~PreLoadMgr() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* commands = root ? root->find<core::Command>() : nullptr) {
    for (const char* name : {"loading get tips", "loading set percent", "loading fake percent"}) {
      commands->unbind(name);
    }
  }
}

std::string PreLoadMgr::getTips() {
  auto* random = core::Services::current().find<core::RandomSource>();
  const double u = random ? random->uniform() : 0;
  // A draw of 0.37 gives index 3. The min keeps a draw of exactly 1 inside the table, and without
  // a random source the first tip is taken.
  const auto i = std::min<std::size_t>(kTips.size() - 1, static_cast<std::size_t>(std::floor(u * kTips.size())));
  return kTips[i];
}

void PreLoadMgr::start(const std::function<void()>& ready) {
  engine::audioEngine().stopMusic();
  auto& director = engine::director();
  std::shared_ptr<engine::Scene> scene = director.getRunningScene();
  if (!scene) {
    scene = engine::Scene::create();
    director.runWithScene(scene);
  }
  scene->addChild(PreLoadBg::getInstance(), 2);
  scene->addChild(PreLoadUI::getInstance(), 3);
  if (ready) ready();
}

}  // namespace preload
