#pragma once
// A root with the runtime core, a manual clock, the frame scheduler and the whole
// message layer of loadProtocol over an in-memory link: the test plays the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/Protocol.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/ports/DeviceLog.h"
#include "game/session/ports/LoadingCommands.h"
#include "game/session/ports/PlacardBoard.h"
#include "game/session/ports/PlayerStore.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/WindowCloser.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/net/MemoryLink.h"
#include "platform/net/Http.h"
#include "platform/sdk/PlatformSdk.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"

namespace testing_support {

class ProtocolFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRole = 1234;
  static constexpr std::uint32_t kSession = 777;

  ProtocolFixture() {
    t.root.emplace<core::TimerMgr>(sched);
    serverClock =
        &t.root.install<core::ServerClock>(std::make_unique<core::OffsetServerClock>(*t.clock));
    link = &t.root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    // The session's tests play the store themselves: installed on purpose, it stays when
    // the player feature registers.
    t.root.install<game::PlayerStore>(std::make_unique<game::MemoryPlayerStore>());
    // The routing of placards is the session's; the marquee's own queue is tested apart.
    t.root.install<game::PlacardBoard>(std::make_unique<game::MemoryPlacardBoard>());
    game::loadProtocol(t.root);
    game::registerFeatures(t.root);
    session = &t.root.get<game::Session>();
    dispatch = &t.root.get<game::IncomingDispatch>();
    call = &t.root.get<game::ReplyTable>();
    boxes = &as<manager::StackedMessageBoxes, manager::MessageBoxes>();
    tips = &as<manager::RecordingTips, manager::FloatingTips>();
    windows = &as<manager::OpenWindowList, manager::WindowCloser>();
    system = &as<device::RecordingSystemServices, device::SystemServices>();
    sdk = &as<sdk::RecordingPlatformSdk, sdk::PlatformSdk>();
    urls = &as<net::RecordingHttpPrimitive, net::HttpPrimitive>();
    store = &as<game::MemoryPlayerStore, game::PlayerStore>();
    placards = &as<game::MemoryPlacardBoard, game::PlacardBoard>();
    steps = &as<game::MemoryDeviceLog, game::DeviceLog>();
    loading = &t.root.get<game::LoadingCommands>();
  }

  template <class Impl, class I>
  Impl& as() {
    return dynamic_cast<Impl&>(t.root.get<I>());
  }

  // Advances device time and the frame loop together, in frames of dt.
  void frames(double seconds, double dt = 0.5) {
    for (double done = 0; done + 1e-9 < seconds; done += dt) {
      t.clock->advance(dt);
      sched.tick(dt);
    }
  }

  void login(std::uint32_t openTime = 1'600'000'000, std::uint32_t serverTime = 1'700'000'100) {
    trans::PRSystemLogin r;
    r.role_id = kRole;
    r.session = kSession;
    r.open_time = openTime;
    r.server_time = serverTime;
    r.minuteswest = -480;
    link->deliver(r);
  }

  // Handlers that record the order numbers of what they handled.
  void record(std::string_view name) {
    call->replace(name, [this](const trans::AnyMessage& m) {
      handled.push_back(std::string(m.name()) + "#" + std::to_string(m.head()->order));
    });
  }

  engine::FrameScheduler sched;  // outlives the root, whose timers it runs
  TestRoot t;
  core::ServerClock* serverClock = nullptr;
  net::MemoryLink* link = nullptr;
  game::Session* session = nullptr;
  game::IncomingDispatch* dispatch = nullptr;
  game::ReplyTable* call = nullptr;
  manager::StackedMessageBoxes* boxes = nullptr;
  manager::RecordingTips* tips = nullptr;
  manager::OpenWindowList* windows = nullptr;
  device::RecordingSystemServices* system = nullptr;
  sdk::RecordingPlatformSdk* sdk = nullptr;
  net::RecordingHttpPrimitive* urls = nullptr;
  game::MemoryPlayerStore* store = nullptr;
  game::MemoryPlacardBoard* placards = nullptr;
  game::MemoryDeviceLog* steps = nullptr;
  game::LoadingCommands* loading = nullptr;
  std::vector<std::string> handled;
};

}  // namespace testing_support
