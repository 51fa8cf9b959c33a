#pragma once
// A test world for the window manager: the runtime core, the engine's director ticking
// the frame scheduler that TimerMgr wraps, PopWayMgr, PopMgr (serving the toolkit's window
// host), the back button and the window class registry, a running scene holding the two
// window layers, and a journal that probe windows write their hooks into.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/TimerMgr.h"
#include "manager/ActionMgr.h"
#include "manager/BackButton.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "support/TestRoot.h"
#include "ui/UIClass.h"

namespace window_test {

// What probe windows do and what they saw.
struct Journal {
  struct Options {
    bool refuseClose = false;
    bool backHandled = false;
    bool isNotRelease = false;
    bool isUpRoleTopView = false;
    bool upLayer = false;
    std::string sceneName;
    std::set<std::string> failing;  // hooks that throw
    engine::Size size{200, 100};
  };
  std::vector<std::string> lines;  // "Name hook"
  std::map<std::string, Options> options;

  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
};

class ProbeWindow : public ui::UIWindow {
 public:
  Journal& journal() { return core::use<Journal>(); }
  Journal::Options& opts() { return journal().options[winName]; }
  void note(const std::string& hook) {
    journal().lines.push_back(winName + " " + hook);
    if (opts().failing.count(hook)) throw std::runtime_error(hook + " failed");
  }
  void ctor() override {
    auto& o = opts();
    isNotRelease = o.isNotRelease;
    isUpRoleTopView = o.isUpRoleTopView;
    _isUpLayer = o.upLayer;
    sceneName = o.sceneName;
    if (getContentSize().width == 0) setContentSize(o.size);
    note("ctor");
  }
  void delayInit() override { note("delayInit"); }
  void onShow() override { note("onShow"); }
  bool onBeforeClose() override {
    note("onBeforeClose");
    return opts().refuseClose;
  }
  bool backHandler() override {
    note("backHandler");
    return opts().backHandled;
  }
  void onClose() override { note("onClose"); }
  void dispose() override { note("dispose"); }
};

// The traits the game's windows declare when they register (the table of the windows
// section in docs/architecture.md): kinds held back, never removed. A probe window defined
// under one of these names declares the same, so tests see the game's priorities.
inline const std::map<std::string, ui::WindowTraits, std::less<>>& gameWindowTraits() {
  using manager::Com;
  using manager::GetToTem;
  using manager::Gut;
  using manager::InductUI;
  using manager::Optional;
  static const std::map<std::string, ui::WindowTraits, std::less<>> table{
      {"ArenaResult", {{InductUI, Com}}},
      {"CardGetSoidier", {{GetToTem, Com}}},
      {"CardUI", {{Gut, GetToTem, Com}}},
      {"CopySearchCompleteUI", {{InductUI, Gut, GetToTem, Com}}},
      {"CopyTipsMainUI", {{InductUI, Com}}},
      {"FightResultUI", {{InductUI, Gut, GetToTem, Com}}},
      {"GutUI", {{InductUI, Optional, Gut, Com}, true}},
      {"InductUI", {{InductUI, Optional, Gut, Com}}},
      {"NCopyUI", {{Com}}},
      {"OpenFuncUI", {{InductUI, Gut, GetToTem, Com}}},
      {"OpenIocnUI", {{InductUI}}},
      {"QuitConfirmUI", {{}, true}},
      {"RewardGetUI", {{Com}}},
      {"SaoDangUI", {{InductUI}}},
      {"TeamUpgradeUI", {{InductUI, Gut, GetToTem, Com}, true}},
      {"TotemGetUI", {{InductUI, Gut, GetToTem, Com}}},
  };
  return table;
}

// A UI table of our own.
struct TableStandIn final : ui::UITablePort {
  std::map<std::string, int> rows;
  std::optional<Row> findUI(std::string_view name) override {
    auto it = rows.find(std::string(name));
    if (it == rows.end()) return std::nullopt;
    return Row{it->second};
  }
  std::vector<std::string> names() override {
    std::vector<std::string> out;
    for (const auto& [k, v] : rows) out.push_back(k);
    return out;
  }
};

// Root layers of our own, made on the scene on first use (install it as the
// manager::WindowLayersPort and set its scene).
struct SceneLayers final : manager::WindowLayersPort {
  std::shared_ptr<engine::Scene> scene;
  std::map<int, engine::NodePtr> layers;
  engine::NodePtr getLayer(int index) override {
    auto& l = layers[index];
    if (!l) {
      l = engine::Layer::create();
      scene->addChild(l, index);
    }
    return l;
  }
  void leaveCommon() override {}
};

// An action trail that sends nothing.
struct SilentUplink final : manager::TrailUplink {
  bool hasSendMsg() const override { return false; }
  bool send_msg(const trans::AnyMessage&) override { return false; }
  bool hasUserSimple() const override { return false; }
  std::optional<std::uint32_t> teamLevel() const override { return std::nullopt; }
};

struct WindowWorld {
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  core::FileUtils& files = t.root.emplace<core::FileUtils>(
      std::vector<std::filesystem::path>{GC_FIXTURES "/ui", GC_SOURCE_DIR "/res"},
      std::filesystem::temp_directory_path() / "gc_windows/");
  engine::Director& director = t.root.emplace<engine::Director>(&sched);
  core::TimerMgr& timers = t.root.emplace<core::TimerMgr>(sched);
  Journal& journal = t.root.emplace<Journal>();
  TableStandIn& table = t.root.install<ui::UITablePort>(std::make_unique<TableStandIn>());
  manager::PopWayMgr& way = t.root.emplace<manager::PopWayMgr>();
  manager::BackButton& back = t.root.emplace<manager::BackButton>();
  manager::PopMgr& pop = t.root.emplace<manager::PopMgr>();
  ui::WindowHost& host =
      t.root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
  ui::UIClassRegistry& classes = t.root.emplace<ui::UIClassRegistry>();
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();
  engine::NodePtr winLayer = engine::Layer::create();
  engine::NodePtr upLayer = engine::Layer::create();
  std::vector<std::string> events;  // "Event winName"
  core::EventMgr::EventList listeners;

  WindowWorld() {
    director.runWithScene(scene);
    scene->addChild(winLayer, 3);
    scene->addChild(upLayer, 4);
    scene->addChild(back.node(), 6);
    pop.setWinLayer(winLayer);
    pop.setUpLayer(upLayer);
    for (auto name : {core::EventType::ShowWindow, core::EventType::CloseWindow,
                      core::EventType::WindowDownShow, core::EventType::WindowOutClick,
                      core::EventType::HideWinName, core::EventType::BackButtonClick}) {
      listeners.emplace_back(
          name, core::EventMgr::handler([this](const core::Value& d, const core::EventName& n) {
            std::string who = d.isString() ? d.asString() : d.get("winName").stringOr("");
            if (d.isNumber()) who = std::to_string(d.asInt());
            events.push_back(n.text() + (who.empty() ? "" : " " + who));
          }));
    }
    core::eventMgr().addList(listeners);
  }
  ~WindowWorld() { core::eventMgr().removeList(listeners); }

  // Registers a probe window class built in code, with the game's traits for its name.
  ui::WindowClassPtr define(const std::string& name, int style = ui::kPopNone,
                            Journal::Options o = {}) {
    journal.options[name] = o;
    auto cls = ui::createUIClassEx<ProbeWindow>(name, style);
    const auto& traits = gameWindowTraits();
    if (auto it = traits.find(name); it != traits.end()) cls->traits = it->second;
    return cls;
  }

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      director.tick(dt);
    }
  }
  void seconds(double s, double dt = 0.01) { frames(static_cast<int>(s / dt + 0.5), dt); }

  std::vector<std::string> audio() const {
    std::vector<std::string> out;
    for (const auto& c : director.getAudioEngine().getCalls()) out.push_back(c);
    return out;
  }
  std::vector<std::string> errors() const { return t.printedOn("error"); }
};

inline bool contains(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& x : v) {
    if (x == s) return true;
  }
  return false;
}
// Whether some line holds the text.
inline bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}
inline int indexOf(const std::vector<std::string>& v, const std::string& s) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == s) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace window_test
