#pragma once
// A root for the account windows: the message layer over an in-memory link, the player
// feature on its real store, and the window manager over a running scene, with the
// design tables of tests/fixtures/xls-player-account, the packaged layouts under res/ and
// a scratch folder searched first (a test writes its own data files there). The test
// plays the server and drives the windows by touches, frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Debug.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "display/ProgramMgr.h"
#include "display/ports/ScaleButton.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "manager/ActionMgr.h"
#include "manager/BackButton.h"
#include "manager/FloatingTips.h"
#include "manager/LocalDataMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/net/MemoryLink.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "trans/Zlib.h"
#include "LoginReplies.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"
#include "utils/WordFilter.h"

namespace account_test {

// Root layers made on the scene on first use.
struct Layers final : manager::WindowLayersPort {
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

// The general random source, which a test may swap for a scripted one.
struct SwitchedRandom final : core::RandomSource {
  std::unique_ptr<core::RandomSource> inner = std::make_unique<core::DeviceRandomSource>(7);
  double uniform() override { return inner->uniform(); }
};

class AccountFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRole = 2024;

  AccountFixture() {
    std::filesystem::create_directories(writable);
    std::filesystem::create_directories(files);
    t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{files, GC_FIXTURES "/xls-player-account",
                                           GC_SOURCE_DIR "/res"},
        writable);
    director = &t.root.emplace<engine::Director>(&sched);
    director->getSpriteFrameCache().addSpriteFrames("image/share/SharedSource.plist");
    t.root.emplace<core::TimerMgr>(sched);
    random = &t.root.install<core::RandomSource>(std::make_unique<SwitchedRandom>());
    t.root.emplace<core::Debug>();
    t.root.emplace<core::WordFilter>();
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.get<core::Config>().data["group"] = "";
    t.root.emplace<display::ProgramMgr>();
    t.root.install<display::ports::ScaleButton>(std::make_unique<ui::ToolkitScaleButton>());
    t.root.emplace<manager::PopWayMgr>();
    auto& back = t.root.emplace<manager::BackButton>();
    pop = &t.root.emplace<manager::PopMgr>();
    t.root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
    t.root.emplace<ui::UIClassRegistry>();
    auto& layers = t.root.install<manager::WindowLayersPort>(std::make_unique<Layers>());
    layers.scene = scene;
    t.root.emplace<manager::TipsMgr>();
    director->runWithScene(scene);
    scene->addChild(winLayer, 3);
    scene->addChild(back.node(), 6);
    pop->setWinLayer(winLayer);
    pop->setUpLayer(winLayer);
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
    link = &t.root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    game::loadProtocol(t.root);
    game::registerFeature(t.root, "player");
    data = &game::gameData();
    tips = &dynamic_cast<manager::RecordingTips&>(manager::floatingTips());
  }
  // The windows work without a line on "error".
  void TearDown() override { EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{}); }
  ~AccountFixture() override {
    t.root.clear();
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
    std::filesystem::remove_all(files, ec);
  }

  static trans::SUserData account() {
    trans::SUserData u;
    u.simple.name = "老玩家";
    u.simple.avatar = 1;
    u.simple.team_level = 10;
    u.simple.team_xp = 40;
    u.coin.gold = 50;
    return u;
  }
  void loginWith(const trans::SUserData& user) {
    player_test::deliverLogin(*link, kRole, user, kNow, kNow - 86400 * 30);
  }

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      director->tick(dt);
    }
  }
  // Opens a window as its callers do ("ui show", the special mask) and lets it appear.
  template <class W>
  std::shared_ptr<W> open(const std::string& name) {
    core::command().run("ui show", {name, static_cast<std::int64_t>(manager::SPECIAL)});
    frames(40);
    return std::dynamic_pointer_cast<W>(pop->getWindow(name));
  }
  static engine::Vec2 centreOf(const engine::NodePtr& node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  void tap(const engine::NodePtr& node) {
    ASSERT_NE(node, nullptr);
    director->injectTap(centreOf(node));
    frames(1);
  }
  static std::string textOf(const engine::NodePtr& node) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) return t->getString();
    if (auto l = std::dynamic_pointer_cast<engine::Label>(node)) return l->getString();
    return "<no text>";
  }
  // The floating texts the tips manager shows over the next two seconds (it releases one
  // every 0.5 s, and each floats away), in the order they appear.
  std::vector<std::string> floated() {
    std::vector<std::string> out;
    // Held weakly: a label made after a seen one floated away is a new text, whatever
    // memory it takes.
    std::set<std::weak_ptr<const engine::Node>, std::owner_less<>> seen;
    auto& layers = dynamic_cast<Layers&>(t.root.get<manager::WindowLayersPort>());
    for (int i = 0; i < 120; ++i) {
      for (const auto& c : layers.getLayer(manager::SceneMgr::LAYER_EFFECT)->getChildren()) {
        auto l = std::dynamic_pointer_cast<engine::Label>(c);
        if (l && seen.insert(l).second) out.push_back(l->getString());
      }
      frames(1);
    }
    return out;
  }
  bool trailed(const std::string& line) {
    for (const auto& l : manager::actionMgr().data().queue) {
      if (l.find(line) != std::string::npos) return true;
    }
    return false;
  }

  static constexpr std::int64_t kNow = 1'700'000'000;
  const std::filesystem::path writable = testing_support::scratchDir("account");
  const std::filesystem::path files = testing_support::scratchDir("account-files");
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  engine::Director* director = nullptr;
  manager::PopMgr* pop = nullptr;
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();
  engine::NodePtr winLayer = engine::Layer::create();
  net::MemoryLink* link = nullptr;
  game::GameData* data = nullptr;
  manager::RecordingTips* tips = nullptr;
  SwitchedRandom* random = nullptr;
};

}  // namespace account_test
