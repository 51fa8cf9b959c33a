/*
 * Builds the services the player feature needs, logs an account in through an in-memory link and
 * lets tests look at what came of it. The constructor fills the root first, then loads the
 * protocol, registers the feature and only then fetches the game data, tips and message boxes. A
 * test calls loginWith, which delivers the login on the link, and reads the results through the
 * raw pointers kept here.
 */
#pragma once
// A root with the message layer over an in-memory link and the player feature registered
// on its real store, the design tables of tests/fixtures/xls-player and a scratch
// writable directory: the test plays the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/FileUtils.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "manager/FloatingTips.h"
#include "manager/LocalDataMgr.h"
#include "manager/MessageBoxes.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/net/MemoryLink.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "LoginReplies.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"

namespace player_test {

class PlayerFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRole = 1234;

  explicit PlayerFixture(std::string tables = GC_FIXTURES "/xls-player") {
    std::filesystem::create_directories(writable);
    t.root.emplace<core::TimerMgr>(sched);
    t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{tables}, writable);
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
    // Registered under the interface but returned as the in-memory type, so the test can use it
    // directly. The root owns the link; this pointer must not outlive t.
    link = &t.root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    game::loadProtocol(t.root);
    game::registerFeature(t.root, "player");
    data = &game::gameData();
    tips = &dynamic_cast<manager::RecordingTips&>(manager::floatingTips());
    boxes = &dynamic_cast<manager::StackedMessageBoxes&>(manager::messageBoxes());
  }
  ~PlayerFixture() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(writable, ec);
  }

  static trans::SUserData account() { return newAccount(); }

  void loginWith(const trans::SUserData& user) {
    deliverLogin(*link, kRole, user);
  }

  const std::filesystem::path writable = testing_support::scratchDir("player");
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  net::MemoryLink* link = nullptr;
  game::GameData* data = nullptr;
  manager::RecordingTips* tips = nullptr;
  manager::StackedMessageBoxes* boxes = nullptr;
};

}  // namespace player_test
