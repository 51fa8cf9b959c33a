// The tutorial: its data, read once at start-up from the shipped file and checked against
// the closed vocabularies (a faulty tutorial is disabled with an "error" line, the rest
// load); the runner with its touch layer and guide pointer; the completion record (the
// server variables "induct_" + id, command "induct logset"); the GM start "induct start".
// It answers the HUD, the story runner, the scene manager, the window manager and the
// GM tools, and registers the tutorial's entries into the fight and the models it owns.
#include <memory>

#include "core/Command.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "game/FeatureContext.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/formation/FormationData.h"
#include "game/city/PageData.h"
#include "game/gm/ports/GmPorts.h"
#include "game/guide/GuideRun.h"
#include "game/guide/GuideWorld.h"
#include "game/guide/InductCalls.h"
#include "game/guide/InductData.h"
#include "game/guide/InductMgr.h"
#include "game/guide/InductRules.h"
#include "game/guide/view/InductUI.h"
#include "game/hud/MainUIMgr.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/AlteractData.h"
#include "game/player/VarData.h"
#include "game/soldier/CardData.h"
#include "game/story/ports/StoryPorts.h"
#include "manager/PopMgr.h"
#include "manager/ports/StoryTutorial.h"
#include "manager/ports/WindowMgrPorts.h"

namespace game {

namespace fight {
std::shared_ptr<FightHud>& currentHud();
}

namespace {

template <class T>
T* find() {
  return core::Services::current().find<T>();
}

std::optional<std::uint32_t> wholeArg(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size() || !a[i].isNumber()) return std::nullopt;
  const double n = a[i].asNumber();
  if (n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<std::int64_t>(n))) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

std::uint32_t argOr(const guide::InductCalls::Args& a, std::size_t i, std::uint32_t fallback) {
  return i < a.size() && a[i].isNumber() && a[i].asNumber() >= 0 ? static_cast<std::uint32_t>(a[i].asNumber())
                                                                  : fallback;
}

class HudTutorial final : public hud::ports::HudTutorialPort {
 public:
  explicit HudTutorial(guide::InductMgr& mgr) : mgr_(mgr) {}
  bool checkRun() const override { return mgr_.checkRun(); }
  bool checkRunEnd(std::uint32_t id) const override { return mgr_.checkRunEnd(id); }

 private:
  guide::InductMgr& mgr_;
};

class StoryInduct final : public story_ports::StoryInductPort {
 public:
  explicit StoryInduct(guide::InductMgr& mgr) : mgr_(mgr) {}
  std::optional<trans::SGutInfo> getInductGut() const override { return mgr_.getInudctGut(); }
  void replayerCopyOpen() override { mgr_.replayerCopyOpen(); }

 private:
  guide::InductMgr& mgr_;
};

// The tutorial half of the scene manager's port; the story half goes on to the one before.
class SceneTutorial final : public manager::ports::StoryTutorial {
 public:
  SceneTutorial(manager::ports::StoryTutorial* before, guide::InductMgr& mgr) : before_(before), mgr_(mgr) {}
  void sceneEnter(std::string_view sceneName) override {
    if (before_) before_->sceneEnter(sceneName);
  }
  void initStart() override { mgr_.initStart(); }

 private:
  manager::ports::StoryTutorial* before_;
  guide::InductMgr& mgr_;
};

class WindowTutorial final : public manager::TutorialPort {
 public:
  explicit WindowTutorial(guide::InductMgr& mgr) : mgr_(mgr) {}
  void clear() override { mgr_.clear(); }

 private:
  guide::InductMgr& mgr_;
};

class GmTutorial final : public ports::GmTutorialPort {
 public:
  explicit GmTutorial(guide::InductMgr& mgr) : mgr_(mgr) {}
  void setOpen(bool open) override { mgr_.open(open); }

 private:
  guide::InductMgr& mgr_;
};

// The entries into the fight and the models whose names the tutorial data uses.
void registerModelEntries(guide::InductCalls& calls) {
  using Args = guide::InductCalls::Args;
  auto hud = []() -> fight::FightHud* {
    if (!find<fight::FightDataMgr>()) return nullptr;
    return fight::currentHud().get();
  };
  calls.addCall("FightDataMgr", "", "fightPause", [](const Args&) {
    if (auto* f = find<fight::FightDataMgr>()) f->fightPause();
  });
  calls.addCall("FightDataMgr", "", "fightContinue", [](const Args&) {
    if (auto* f = find<fight::FightDataMgr>()) f->fightContinue();
  });
  calls.addCall("FightDataMgr", "", "fightTotemFire", [hud](const Args&) {
    if (auto* h = hud()) h->totemFire();
  });
  calls.addGetter("FightDataMgr", "fightTotemBtn", [hud](const Args&) -> engine::NodePtr {
    auto* h = hud();
    return h ? h->totemButton() : nullptr;
  });
  calls.addGetter("FightDataMgr", "fightTotemPro", [hud](const Args&) -> engine::NodePtr {
    auto* h = hud();
    return h ? h->totemPro() : nullptr;
  });
  calls.addCall("PageData", "", "setCurrPage", [](const Args& a) {
    if (auto* p = find<city::PageData>()) p->setCurrPage(static_cast<int>(argOr(a, 0, 1)));
  });
  calls.addCall("FormationData", "", "switchIndex", [](const Args& a) {
    if (auto* f = find<FormationData>()) f->switchIndex(argOr(a, 0, 1), argOr(a, 1, 0), argOr(a, 2, 0));
  });
  calls.addField("FormationData", "attr", [](const core::Value& v) {
    if (auto* f = find<FormationData>(); f && v.isNumber()) f->attr = static_cast<std::uint32_t>(v.asNumber());
  });
  calls.addField("FormationData", "okFun", [](const core::Value&) {
    if (auto* f = find<FormationData>()) f->okFun = [] {};
  });
  calls.addCall("CardData", "", "cardQ", [](const Args& a) {
    if (auto* c = find<CardData>()) c->cardQ(argOr(a, 0, 1), argOr(a, 1, 1), argOr(a, 2, 0));
  });
  calls.addCall("AlteractData", "", "showByData", [](const Args& a) {
    if (auto* d = find<AlteractData>()) d->showByData(argOr(a, 0, 0));
  });
  calls.addField("AlteractData", "need_level", [](const core::Value& v) {
    if (auto* d = find<AlteractData>(); d && v.isNumber()) d->need_level = static_cast<std::uint32_t>(v.asNumber());
  });
  // The HUD panels, once the HUD is built (a target query must not build it).
  auto panel = [](auto get) {
    return [get](const Args&) -> engine::NodePtr {
      auto* m = find<hud::MainUIMgr>();
      if (!m || !m->built()) return nullptr;
      return get(*m);
    };
  };
  calls.addGetter("hudPanel", "getRoleBottom",
                  panel([](hud::MainUIMgr& m) -> engine::NodePtr {
                    auto v = m.getRoleBottom();
                    return v ? v->node() : nullptr;
                  }));
  calls.addGetter("hudPanel", "getRoleRight",
                  panel([](hud::MainUIMgr& m) -> engine::NodePtr {
                    auto v = m.getRoleRight();
                    return v ? v->node() : nullptr;
                  }));
  calls.addGetter("hudPanel", "getMainChat", panel([](hud::MainUIMgr& m) -> engine::NodePtr {
                    auto chat = m.getMainChat();
                    return chat ? chat->node() : nullptr;
                  }));
}

}  // namespace

// After the story runner, whose stories the tutorials hand over.
extern const int guideFeatureRank = 210;

void registerGuideFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  auto& data = ctx.emplace<guide::InductData>();
  // A root without files (one made for the session alone) has no tutorials to read.
  if (root.find<core::FileUtils>()) data.loadFile();
  registerModelEntries(core::port<guide::InductCalls>());
  auto& run = ctx.emplace<guide::GuideRun>(data);
  guide::registerInductWindow();
  auto& mgr = run.mgr;
  root.provide<hud::ports::HudTutorialPort>(std::make_unique<HudTutorial>(mgr));
  root.provide<story_ports::StoryInductPort>(std::make_unique<StoryInduct>(mgr));
  root.provideOver<manager::ports::StoryTutorial>(
      [&mgr](manager::ports::StoryTutorial* before) { return std::make_unique<SceneTutorial>(before, mgr); });
  root.provide<manager::TutorialPort>(std::make_unique<WindowTutorial>(mgr));
  root.provide<ports::GmTutorialPort>(std::make_unique<GmTutorial>(mgr));
  ctx.commands().bind("induct logset", [](const core::Command::Args& a) {
    auto id = wholeArg(a, 0);
    auto value = wholeArg(a, 1);
    if (!id || !value || *id == 0) {
      core::logMgr().error("induct logset: needs a tutorial id and a value; nothing set");
      return core::Value();
    }
    VarData::setVar(guide::getKey(*id), *value);
    return core::Value();
  });
  ctx.commands().bind("induct start", [&mgr](const core::Command::Args& a) {
    auto id = wholeArg(a, 0);
    if (!id || *id == 0 || *id > guide::kTutorialCount) {
      core::logMgr().error("induct start: needs a tutorial id from 1 to 57; nothing started");
      return core::Value();
    }
    const int step = static_cast<int>(wholeArg(a, 1).value_or(1));
    const bool optional = a.size() > 2 && a[2].truthy();
    if (auto* pops = find<manager::PopMgr>()) pops->removeWindowByName("ChatUI");
    mgr.Run(*id, step < 1 ? 1 : step, optional);
    return core::Value();
  });
}

}  // namespace game
