#pragma once
// A root with the message layer over an in-memory link, the player and campaign features,
// the design tables of tests/fixtures/xls-copy and a logged-in player whose record the
// test shapes; the test plays the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/copyq.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "manager/FloatingTips.h"
#include "manager/LocalDataMgr.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/net/MemoryLink.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"
#include "trans/Registry.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"
#include "support/ServerRefusal.h"

namespace copy_test {

namespace c = trans::consts;

inline trans::S3UInt32 t3(std::uint32_t cate, std::uint32_t objid, std::uint32_t val) {
  return {cate, objid, val};
}

// A walk record: chunks with their stamina costs and reward rows; every fight chunk
// gets its fight and seed under the chunk's val.
inline trans::SUserCopy walkOf(std::uint32_t copyId, const std::vector<trans::S3UInt32>& chunks) {
  trans::SUserCopy w;
  w.copy_id = copyId;
  w.chunk = chunks;
  for (const auto& ch : chunks) {
    w.reward.push_back(t3(2, 0, 0));
    w.coins.emplace_back();
    const bool fights = ch.cate == c::kCopyEventTypeFight || ch.cate == c::kCopyEventTypeFightMeet;
    if (const std::uint32_t key = ch.val; fights) {
      trans::SFight f;
      f.fight_id = key;
      w.fight[key] = f;
      w.seed[key].value = 1000 + key;
    }
  }
  return w;
}

// The same walk with no stamina cost anywhere.
inline trans::SUserCopy freeWalkOf(std::uint32_t copyId, const std::vector<trans::S3UInt32>& chunks) {
  auto w = walkOf(copyId, chunks);
  for (auto& r : w.reward) r.cate = 0;
  return w;
}

class CopyFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRole = 4321;

  // `before` installs what the features must find when they register (scenes, windows).
  explicit CopyFixture(const std::function<void(core::Services&, engine::FrameScheduler&)>& before = {}) {
    std::filesystem::create_directories(writable);
    t.root.emplace<core::TimerMgr>(sched);
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_FIXTURES "/xls-copy"}, writable);
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
    link = &t.root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    game::loadProtocol(t.root);
    if (before) before(t.root, sched);
    game::registerFeature(t.root, "player");
    game::registerFeature(t.root, "copy");
    // A session, so requests go out stamped.
    trans::PRSystemLogin login;
    login.role_id = kRole;
    login.session = 7;
    login.server_time = 1'700'000'000;
    link->deliver(login);
    model = &game::copyData();
    rewards = &game::copyRewardData();
    requests = &game::copyRequests();
    tips = &dynamic_cast<manager::RecordingTips&>(manager::floatingTips());
  }
  ~CopyFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
  }

  // The record as the player's, without the login's requests.
  void setUser(const trans::SUserData& u) { game::gameData().setUser(kRole, u); }
  trans::SUserData& user() { return game::gameData().user; }
  static trans::SUserData account(std::uint32_t level = 10, std::uint32_t stamina = 30) {
    trans::SUserData u;
    u.simple.name = "测试";
    u.simple.team_level = level;
    u.simple.strength = stamina;
    return u;
  }
  void passed(std::initializer_list<std::uint32_t> copies) {
    for (auto id : copies) user().copy_log_map[id] = trans::SCopyLog{id, 100};
  }
  // The walk copy and the server view both the record, the reward mark at its start.
  void walk(const trans::SUserCopy& w) {
    user().copy = w;
    model->copy = w;
    rewards->prePosi = w.posi + 1;
  }
  void refuse(std::string_view key) {
    testing_support::deliverRefusal(*link, key);
  }
  void tick(double seconds) {
    for (double done = 0; done < seconds; done += 0.1) sched.tick(0.1);
  }
  std::vector<std::string> errors() const { return t.printedOn("error"); }
  std::vector<std::string> sent() const { return link->sentNames(); }

  const std::filesystem::path writable = testing_support::scratchDir("copy");
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  net::MemoryLink* link = nullptr;
  game::CopyData* model = nullptr;
  game::CopyRewardData* rewards = nullptr;
  game::CopyRequests* requests = nullptr;
  manager::RecordingTips* tips = nullptr;
};

}  // namespace copy_test
