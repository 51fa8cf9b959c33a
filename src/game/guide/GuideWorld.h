#pragma once
// The tutorial runner's and layers' view of the game: conditions read from the models,
// actions run through the window manager, the command bus, the events and the tutorial's
// registered entries (InductCalls), targets found in the open windows, the back-button
// panel, the current scene, the fight HUD and the registered getters.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/InductCalls.h"
#include "game/guide/InductMgr.h"
#include "game/guide/view/InductUI.h"

namespace game::guide {

// A named constant of the data ("kAttrSoldier"), none for an unknown name.
std::optional<double> constantValue(std::string_view name);

// The entries the steps name that no one registered ("call TaskUI onMainViewBtnGet",
// "field FormationWin style", "getter hudPanel getMainChat"), each once, in step order.
std::vector<std::string> missingEntries(const std::vector<Step>& steps, const InductCalls& calls);

class GameInductHost final : public InductHost {
 public:
  GameInductHost(InductMgr*& mgr, InductCalls& calls) : mgr_(mgr), calls_(calls) {}
  std::string sceneName() const override;
  int mainPage() const override;
  bool holds(const Condition& c) const override;
  void checkPriorityPop(const std::string& name, int kind, std::function<void()> fn) override;
  void runAction(const Action& a) override;
  void runnerOp(const std::string& op, const std::vector<core::Value>& args) override;
  std::optional<std::string> stepVoice(std::uint32_t id, int step) const override;
  int playEffect(const std::string& path) override;
  void stopEffect(int handle) override;
  void fightPause() override;
  void fightContinue() override;
  void replayerCopyOpen() override;
  std::optional<trans::SGutInfo> transformGut(std::uint32_t gutId) const override;
  void runCommand(std::string_view name, const std::vector<core::Value>& args) override;
  void breadcrumb(std::string_view area, std::string_view text) override;
  bool configSwitch() const override;
  double stuckSeconds() const override;
  bool reachable(const std::vector<Step>& steps) const override;

  // Constants and references of an argument list resolved to values; widget, node and
  // other records stay records for the entry that takes them.
  std::vector<core::Value> resolve(const std::vector<core::Value>& args) const;
  // Widget and getter records of a call into the nodes they name: a widget path below the
  // root (the window, or the current scene), a getter of the owner; none when absent.
  std::vector<core::Value> resolveNodes(std::vector<core::Value> args, const engine::NodePtr& root,
                                        const std::string& owner) const;

 private:
  // A whole number the features read (a copy id, an area), 0 when absent.
  std::uint32_t readWhole(std::string_view name) const;
  InductMgr*& mgr_;
  InductCalls& calls_;
  mutable std::optional<core::Value> badStuckSetting_;  // the bad setting reported last
};

class GameGuideScreen final : public GuideScreen {
 public:
  GameGuideScreen(GameInductHost& host, InductCalls& calls) : host_(host), calls_(calls) {}
  engine::NodePtr targetRoot(const Step& step) override;
  engine::NodePtr currentScene() override;
  engine::NodePtr tutorialLayer() override;
  double screenWidth() const override;
  std::optional<Row> stepRow(std::uint32_t id, int step) const override;
  void setIsPoping(bool on) override;
  void layerClosed() override;
  void breadcrumb(std::string_view area, std::string_view text) override { host_.breadcrumb(area, text); }

 private:
  GameInductHost& host_;
  InductCalls& calls_;
};

}  // namespace game::guide
