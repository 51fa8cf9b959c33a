/*
 * Builds a small running game in memory for one test and takes it down afterwards. The constructor
 * fills the root with services, hangs the window and effect layers on the scene and registers the
 * features. A test then calls login, which delivers an account over the in-memory link, and opens
 * windows by command or event. Time passes only through frames and seconds, which move the clock
 * and the director together. What happened is read back from the window manager, the sent
 * messages, the recorded tips and the error log.
 */
#pragma once
// A root with the window manager, the toolkit and a running scene in front of the player
// and production features, over the tables of tests/fixtures/xls-city and the layouts of
// res/: the production windows open by name and the bubbles are driven by touches and the
// one-second tick. An effect layer on the scene holds the collect flights. Frames run at
// 1/24 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../player/LoginReplies.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "core/FileUtils.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "display/FontStyle.h"
#include "display/ProgramMgr.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/production/BuildingData.h"
#include "game/production/BuildingMgr.h"
#include "game/session/Protocol.h"
#include "manager/BackButton.h"
#include "manager/FloatingTips.h"
#include "manager/LocalDataMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/net/MemoryLink.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"
#include "ui/ports/EffectLayer.h"
#include "ui/ports/WindowHost.h"

namespace production_test {

inline constexpr double kFrame = 1.0 / 24;
// Server time at login, in seconds. Buildings are dated from it: a time point of kLogin - 180
// means three minutes of fill.
inline constexpr std::uint32_t kLogin = 1'700'000'000;

struct SceneEffects final : ui::EffectLayer {
  explicit SceneEffects(engine::NodePtr l) : layer(std::move(l)) {}
  engine::NodePtr getLayer() override { return layer; }
  engine::NodePtr layer;
};

// The guid follows from the type (type 6 gets 106), so two buildings of one type in a list would
// share it.
inline trans::SUserBuilding building(std::uint8_t type, std::uint16_t level, std::uint32_t production,
                                     std::uint32_t timePoint) {
  trans::SUserBuilding b;
  b.building_type = type;
  b.building_guid = 100 + type;
  b.data.info_level = level;
  b.ext.production = production;
  b.ext.time_point = timePoint;
  return b;
}

// A missing node or one that is no text gives "?", so a wrong path fails the comparison instead of
// crashing the test.
inline std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}

class ProductionFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRole = 1234;

  ProductionFixture() {
    std::filesystem::create_directories(writable);
    // The timers and the director share one scheduler, so a tick of the director also moves the
    // timers.
    t.root.emplace<core::TimerMgr>(sched);
    t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_FIXTURES "/xls-city", GC_SOURCE_DIR "/res"}, writable);
    t.root.emplace<engine::Director>(&sched);
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.emplace<display::ProgramMgr>();
    t.root.emplace<display::FontStyleCache>();
    t.root.emplace<manager::SoundMgr>();
    t.root.emplace<manager::PopWayMgr>();
    t.root.emplace<manager::BackButton>();
    pop = &t.root.emplace<manager::PopMgr>();
    t.root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
    t.root.emplace<ui::UIClassRegistry>();
    // Built on the test clock that frames() advances, so server time moves with the frames. A
    // server clock already in the root is kept.
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
    link = &t.root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    engine::director().getSpriteFrameCache().addSpriteFrames("image/share/SharedSource.plist");
    engine::director().runWithScene(scene);
    // The rising orders put the effect layer above both window layers.
    scene->addChild(winLayer, 3);
    scene->addChild(upLayer, 4);
    scene->addChild(effects, 5);
    t.root.install<ui::EffectLayer>(std::make_unique<SceneEffects>(effects));
    // The flights draw their burst angles.
    t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.25}));
    pop->setWinLayer(winLayer);
    pop->setUpLayer(upLayer);
    game::loadProtocol(t.root);
    game::registerFeature(t.root, "player");
    game::registerFeature(t.root, "production");
    // The cast is to a reference: tips of another class throw here, in the set-up, rather than
    // leave a null pointer for the tests.
    tips = &dynamic_cast<manager::RecordingTips&>(manager::floatingTips());
    t.log->open("debug");
    t.log->open("info");
  }
  // Windows go while the root and the layers still live, since members are destroyed after this
  // body. The error code keeps a failed removal of the directory from throwing out of a
  // destructor.
  ~ProductionFixture() override {
    pop->removeAllWindow();
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
  }

  // May be called again within a test, as the loops over cases do; each call delivers a new
  // account with the given buildings and the same login time.
  void login(std::vector<trans::SUserBuilding> list, std::uint32_t teamLevel = 30, std::uint32_t vip = 2,
             std::uint32_t diamonds = 5000) {
    auto u = player_test::newAccount();
    u.simple.team_level = teamLevel;
    u.simple.vip_level = vip;
    u.coin.gold = diamonds;
    u.building_list = std::move(list);
    player_test::deliverLogin(*link, kRole, u, kLogin);
    frames(2);
    // Drops what the login itself sent, so sent() counts from here.
    link->clearSent();
  }
  // Sets how many speed-ups are already bought. Type 2 has its own counter; any other type writes
  // the second one.
  void bought(std::uint32_t type, std::uint32_t n) {
    game::VarData::getVarData()[type == 2 ? "building_goldfiel_speed_time" : "building_waterfactory_speed_time"].value = n;
  }

  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so that code run by the tick already reads the new time.
      t.clock->advance(dt);
      engine::director().tick(dt);
    }
  }
  // Rounds to the nearest frame: 0.5 s gives 12 frames and 0.55 s gives 13. Without the added
  // half, an inexact quotient could lose a frame.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  ui::UIWindowPtr show(const std::string& name) {
    core::command().run("ui show", {name, std::int64_t{manager::SPECIAL}});
    seconds(0.5);
    return pop->getWindow(name);
  }
  template <class T>
  std::shared_ptr<T> window(const std::string& name) {
    // Null stands both for no open window and for one of another class.
    return std::dynamic_pointer_cast<T>(pop->getWindow(name));
  }
  std::size_t sent(std::string_view name) const {
    std::size_t n = 0;
    for (const auto& s : link->sentNames()) n += s == name;
    return n;
  }
  // Covers the whole test, as login does not empty it; a test with an expected error compares the
  // size before and after.
  std::vector<std::string> errors() const { return t.printedOn("error"); }

  const std::filesystem::path writable = testing_support::scratchDir("production");
  // Members are destroyed in reverse order, so the scheduler must stay declared before the root,
  // whose timers and director point to it.
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();
  engine::NodePtr winLayer = engine::Layer::create();
  engine::NodePtr upLayer = engine::Layer::create();
  engine::NodePtr effects = engine::Layer::create();
  // These three are borrowed: the constructor body sets them.
  manager::PopMgr* pop = nullptr;
  net::MemoryLink* link = nullptr;
  manager::RecordingTips* tips = nullptr;
};

}  // namespace production_test
