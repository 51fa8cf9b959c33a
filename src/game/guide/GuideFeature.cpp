// The tutorial: its data, read once at start-up from the shipped file and checked against
// the closed vocabularies (a faulty tutorial is disabled with an "error" line, the rest
// load); the runner with its touch layer and guide pointer; the completion record (the
// server variables "induct_" + id, command "induct logset"); the GM start "induct start".
// It answers the HUD, the story runner and the GM tools (their port below the features),
// the scene manager and the window manager, and adds the entries the features declared of
// their models to its registry.
#include <memory>

#include "core/Command.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "game/FeatureContext.h"
#include "game/InductCalls.h"
#include "game/InductNames.h"
#include "game/InductRunner.h"
#include "game/guide/GuideRun.h"
#include "game/guide/GuideWorld.h"
#include "game/guide/InductData.h"
#include "game/guide/InductMgr.h"
#include "game/guide/InductRules.h"
#include "game/guide/view/InductUI.h"
#include "manager/PopMgr.h"
#include "manager/ports/StoryTutorial.h"
#include "manager/ports/WindowMgrPorts.h"

namespace game {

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

class Runner final : public guide::InductRunner {
 public:
  explicit Runner(guide::InductMgr& mgr) : mgr_(mgr) {}
  bool checkRun() const override { return mgr_.checkRun(); }
  bool checkRunEnd(std::uint32_t id) const override { return mgr_.checkRunEnd(id); }
  std::optional<trans::SGutInfo> getInductGut() const override { return mgr_.getInudctGut(); }
  void replayerCopyOpen() override { mgr_.replayerCopyOpen(); }
  void setOpen(bool open) override { mgr_.open(open); }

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

}  // namespace

// After the story runner, whose stories the tutorials hand over.
extern const int guideFeatureRank = 210;

void registerGuideFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  auto& data = ctx.emplace<guide::InductData>();
  // A root without files (one made for the session alone) has no tutorials to read.
  if (root.find<core::FileUtils>()) data.loadFile();
  auto& calls = core::port<guide::InductCalls>();
  calls.addFrom(guide::inductNames().entries);
  auto& run = ctx.emplace<guide::GuideRun>(data);
  guide::registerInductWindow();
  auto& mgr = run.mgr;
  root.provide<guide::InductRunner>(std::make_unique<Runner>(mgr));
  root.provideOver<manager::ports::StoryTutorial>(
      [&mgr](manager::ports::StoryTutorial* before) { return std::make_unique<SceneTutorial>(before, mgr); });
  root.provide<manager::TutorialPort>(std::make_unique<WindowTutorial>(mgr));
  ctx.commands().bind("induct logset", [&calls](const core::Command::Args& a) {
    auto id = wholeArg(a, 0);
    auto value = wholeArg(a, 1);
    if (!id || !value || *id == 0) {
      core::logMgr().error("induct logset: needs a tutorial id and a value; nothing set");
      return core::Value();
    }
    calls.call("VarData", "", "setVar",
               {core::Value(guide::getKey(*id)), core::Value(static_cast<std::int64_t>(*value))});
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
