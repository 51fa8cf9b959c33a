/*
 * Drives player windows frame by frame: a test logs in, opens a window with show, taps its nodes
 * and then checks game data, tips, boxes or error output. The constructor puts the services in the
 * root, runs a scene with two layers, hands those layers to the window manager, and then loads the
 * protocol and registers the feature. The login, tap and show helpers step a few frames
 * themselves; a test steps more for anything slower.
 */
#pragma once
// A root like PlayerFixture's with the window manager, the toolkit and a running scene in
// front of the player feature, so its windows open by name and are driven by touches;
// design tables from tests/fixtures/xls-player-rules, layouts from res/.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Command.h"
#include "core/FileUtils.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "display/FontStyle.h"
#include "display/ProgramMgr.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "manager/BackButton.h"
#include "manager/FloatingTips.h"
#include "manager/LocalDataMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/net/MemoryLink.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"
#include "LoginReplies.h"
#include "ui/UIClass.h"
#include "ui/ports/WindowHost.h"

namespace player_test {

class RulesFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRole = 1234;

  RulesFixture() {
    std::filesystem::create_directories(writable);
    t.root.emplace<core::TimerMgr>(sched);
    t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_FIXTURES "/xls-player-rules", GC_SOURCE_DIR "/res"}, writable);
    t.root.emplace<engine::Director>(&sched);
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.emplace<display::ProgramMgr>();
    t.root.emplace<display::FontStyleCache>();
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<manager::PopWayMgr>();
    t.root.emplace<manager::BackButton>();
    pop = &t.root.emplace<manager::PopMgr>();
    t.root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
    t.root.emplace<ui::UIClassRegistry>();
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
    link = &t.root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    // The shared sheet the back button draws from.
    engine::director().getSpriteFrameCache().addSpriteFrames("image/share/SharedSource.plist");
    engine::director().runWithScene(scene);
    scene->addChild(winLayer, 3);
    scene->addChild(upLayer, 4);
    pop->setWinLayer(winLayer);
    pop->setUpLayer(upLayer);
    game::loadProtocol(t.root);
    game::registerFeature(t.root, "player");
    data = &game::gameData();
    // A cast to a reference throws std::bad_cast on a mismatch, so a root with another kind of
    // tips stops here instead of leaving a null pointer.
    tips = &dynamic_cast<manager::RecordingTips&>(manager::floatingTips());
    boxes = &dynamic_cast<manager::StackedMessageBoxes&>(manager::messageBoxes());
  }
  ~RulesFixture() override {
    // Windows are closed here because the destructor body runs before the members are destroyed,
    // while the layers, the scene and the root still exist.
    pop->removeAllWindow();
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
  }

  static trans::SUserData account() { return player_test::newAccount(); }

  void loginWith(const trans::SUserData& user) {
    player_test::deliverLogin(*link, kRole, user);
    frames(2);
  }

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the tick, so code run in this frame already reads the new time.
      t.clock->advance(dt);
      engine::director().tick(dt);
    }
  }
  // Adding 0.5 rounds to the nearest frame where the cast alone would cut down: 0.33 s is 19.8
  // frames, becomes 20.3 and runs 20.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // A tap at the node's centre; the phases run in the next frame.
  void tapOn(const engine::NodePtr& node) {
    // A failed ASSERT returns from this helper only; the calling test carries on without the tap.
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    // The centre is taken in the node's own space, (50, 20) for a 100 by 40 node, then converted
    // to world space for the tap.
    engine::director().injectTap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    frames(1);
  }
  ui::UIWindowPtr show(const std::string& name) {
    core::command().run("ui show", {name, std::int64_t{manager::SPECIAL}});
    seconds(0.5);
    return pop->getWindow(name);
  }
  template <class T>
  std::shared_ptr<T> window(const std::string& name) {
    // Gives null if the window found is of another type, so callers check before use.
    return std::dynamic_pointer_cast<T>(pop->getWindow(name));
  }
  std::vector<std::string> errors() const { return t.printedOn("error"); }

  const std::filesystem::path writable = testing_support::scratchDir("player-rules");
  // Declared before t, so it is destroyed after the root whose timer manager and director were
  // given it.
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();
  engine::NodePtr winLayer = engine::Layer::create();
  engine::NodePtr upLayer = engine::Layer::create();
  manager::PopMgr* pop = nullptr;
  net::MemoryLink* link = nullptr;
  game::GameData* data = nullptr;
  manager::RecordingTips* tips = nullptr;
  manager::StackedMessageBoxes* boxes = nullptr;
};

}  // namespace player_test
