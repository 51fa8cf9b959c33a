/*
 * Checks what loadProtocol sets up around the messages: the action trail goes out through the
 * session, the frame loop polls the link, and services already in the root stay. The first two
 * tests use the fixture's in-memory link. The last builds its own root without a link, so
 * loadProtocol has to supply one.
 */
#include <gtest/gtest.h>

#include "ProtocolFixture.h"
#include "manager/ActionMgr.h"

namespace {

using testing_support::ProtocolFixture;

struct ProtocolLoadTest : ProtocolFixture {};

TEST_F(ProtocolLoadTest, TheTrailGoesOutThroughTheSessionForALoggedInLowLevelPlayer) {
  auto& trail = manager::actionMgr();
  trail.save("UI", "SoldierUI show");
  frames(3.0);
  EXPECT_EQ(link->count("PQUserActionSave"), 0u);  // no session yet: the line waits

  login();
  store->simple = game::MemoryPlayerStore::Simple{12};
  trail.save("UI", "SoldierUI hide");
  frames(3.0);
  auto save = link->last<trans::PQUserActionSave>();
  ASSERT_TRUE(save);
  EXPECT_EQ(save->last_action, "UI: SoldierUI show\nUI: SoldierUI hide\n");
  EXPECT_EQ(save->session, kSession);
  EXPECT_EQ(link->count("PQSystemOnline"), 1u);

  // Level 12 let the trail out and level 20 does not, so the count stays at the one save made
  // before.
  store->simple->team_level = 20;
  trail.save("UI", "x");
  frames(3.0);
  EXPECT_EQ(link->count("PQUserActionSave"), 1u);
}

TEST_F(ProtocolLoadTest, TheConnectionIsPolledEveryFrame) {
  link->announceConnected();
  login();
  link->disconnect();  // its notice waits for the next poll, which the frame loop makes
  EXPECT_TRUE(session->_isConnected);
  sched.tick(0);
  EXPECT_FALSE(session->_isConnected);
}

TEST(ProtocolLoad, KeepsTheServicesTheRootAlreadyHas) {
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  t.root.emplace<core::TimerMgr>(sched);
  t.root.install<core::ServerClock>(std::make_unique<core::OffsetServerClock>(*t.clock));
  // Installed before loadProtocol, so the address compared below must still be this one.
  auto& tips = t.root.install<manager::FloatingTips>(std::make_unique<manager::RecordingTips>());
  game::loadProtocol(t.root);
  EXPECT_EQ(&manager::floatingTips(), &tips);
  EXPECT_NE(t.root.find<net::MessageLink>(), nullptr);  // the socket connection, idle
  EXPECT_NE(t.root.find<game::ReplyTable>()->find("PRSystemLogin"), nullptr);
}

}  // namespace
