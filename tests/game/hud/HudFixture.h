#pragma once
// The player fixture with the engine, the scene and window managers, the city and the HUD
// registered, and recording stand-ins for the HUD's neighbours. Frames run at 1/24 s.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "game/hud/MainUIMgr.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "support/ReplacePort.h"

namespace hud_test {

inline constexpr double kFrame = 1.0 / 24;

struct Store final : game::hud::ports::HudStorePort {
  bool getStoreRedPoint() const override { return point; }
  bool point = false;
};

// Hands out a blank node as the experience bar and stores the steps it is asked to play. Nothing
// is animated and no end is reported.
struct Copy final : game::hud::ports::HudCopyPort {
  bool checkNextCopy() const override { return next; }
  engine::NodePtr newExpBar() override {
    ++barsMade;
    return engine::Node::create();
  }
  void playEffect(const engine::NodePtr&, const game::LevelUpSteps& steps, bool) override { played.push_back(steps); }
  bool next = false;
  int barsMade = 0;
  std::vector<game::LevelUpSteps> played;
};

struct Tutorial final : game::hud::ports::HudTutorialPort {
  bool checkRun() const override { return running; }
  // Answers only for tutorial 31, and any other id counts as not ended.
  bool checkRunEnd(std::uint32_t id) const override { return id == 31 && ended31; }
  bool running = false, ended31 = false;
};

struct Chat final : game::hud::ports::ChatWidget {
  void onShow() override { ++shows; }
  void onClose() override { ++closes; }
  int shows = 0, closes = 0;
};
struct ChatPort final : game::hud::ports::HudChatPort {
  std::shared_ptr<game::hud::ports::ChatWidget> createMainChat() override { return strip; }
  // One strip is handed out on every call, so its counts add up over the whole test.
  std::shared_ptr<Chat> strip = std::make_shared<Chat>();
};

struct Fight final : game::ports::FightPort {
  bool fighting() const override { return on; }
  bool on = false;
};

class HudFixture : public player_test::PlayerFixture {
 protected:
  HudFixture() {
    // The sheet paths below are relative, so the resource folder has to be searchable before they
    // load.
    t.root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
    director = &t.root.emplace<engine::Director>(&sched);
    // The sheets the start-up loads.
    director->getSpriteFrameCache().addSpriteFrames("image/share/SharedSource.plist");
    director->getSpriteFrameCache().addSpriteFrames("image/ui/MainUI/MainUI0.plist");
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<manager::LoadMgr>();
    t.root.emplace<manager::SoundMgr>();
    t.root.emplace<manager::PopWayMgr>();
    t.root.emplace<manager::BackButton>();
    t.root.emplace<manager::PopMgr>();
    manager::ports::installDefaultPorts(t.root);
    scenes = &t.root.emplace<manager::SceneMgr>();
    scenes->registerBuiltinScenes();
    store = &t.root.install<game::hud::ports::HudStorePort>(std::make_unique<Store>());
    copy = &t.root.install<game::hud::ports::HudCopyPort>(std::make_unique<Copy>());
    tutorial = &t.root.install<game::hud::ports::HudTutorialPort>(std::make_unique<Tutorial>());
    chat = &t.root.install<game::hud::ports::HudChatPort>(std::make_unique<ChatPort>());
    fight = &testing_support::replacePort<game::ports::FightPort>(t.root, std::make_unique<Fight>());
    game::registerFeature(t.root, "city");
    game::registerFeature(t.root, "hud");
    // Windows opened by the widgets are recorded, not built.
    core::command().unbind("ui show");
    // Keeps the window name from the first argument and returns an empty value. Calls without a
    // string there leave no record.
    core::command().bind("ui show", [this](const core::Command::Args& a) {
      if (!a.empty() && a[0].isString()) shown.push_back(a[0].asString());
      return core::Value();
    });
    t.log->open("info");
  }

  // Can be called again within a test to log in at another level. Money falls back to 0 unless it
  // is given.
  void loginAt(std::uint32_t teamLevel, std::uint32_t money = 0) {
    auto u = account();
    u.simple.team_level = teamLevel;
    u.coin.money = money;
    loginWith(u);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the tick, so code that reads the clock and code that is handed the
      // frame time agree on the moment.
      t.clock->advance(kFrame);
      director->tick(kFrame);
    }
  }
  // Rounds to the nearest whole frame, so the time that passes can differ a little from the time
  // asked for: 0.35 s is 8.4 frames and runs 8.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  game::hud::MainUIMgr& hud() { return game::hud::mainUIMgr(); }

  // Prints each line as well as counting, so a failed check for zero errors shows what was logged.
  std::size_t errors() const {
    auto lines = t.printedOn("error");
    for (const auto& l : lines) std::fprintf(stderr, "error line: %s\n", l.c_str());
    return lines.size();
  }

  engine::Director* director = nullptr;
  manager::SceneMgr* scenes = nullptr;
  Store* store = nullptr;
  Copy* copy = nullptr;
  Tutorial* tutorial = nullptr;
  ChatPort* chat = nullptr;
  Fight* fight = nullptr;
  std::vector<std::string> shown;
};

}  // namespace hud_test
