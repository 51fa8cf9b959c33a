// The totem and profession requests on the session's ledger, over the composed client and
// the demo stand-ins: a totem request is on the ledger from its send, one frame after its
// command, so a purchase sent in between is before it there too; a profession level-up is
// not ended by a player record pushed for another reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "DemoAccounts.h"
#include "DemoWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/paper/paperq.h"
#include "game/player/GameData.h"
#include "game/session/WaitedRequests.h"
#include "game/totem/TotemData.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;

struct CraftsLedgerTest : testing_support::DemoWorld {
  CraftsLedgerTest() : DemoWorld("crafts_ledger", testing_support::freshFirstTotemAccounts) {}
  game::WaitedRequests& ledger() { return client->services().get<game::WaitedRequests>(); }
  game::TotemData& totems() { return client->services().get<game::TotemData>(); }
};

// The bless's command runs first, the purchase goes out at once, the bless a frame later:
// the purchase is first on the wire and on the ledger, so its coin refusal is its own.
TEST_F(CraftsLedgerTest, ABlessAndAPurchaseOfOneFrameEachTakeTheirOwnAnswer) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(quiet());
  auto& faults = game.faults();
  ASSERT_TRUE(faults.holdThenRefuseNext("PQShopBuy", "kErrCoinLack"));
  faults.holdNext("PQTotemBless");
  ASSERT_TRUE(totems().blessTotem(1));
  run("buy thing", {1, 1});
  ASSERT_TRUE(until([&] { return faults.held() == 2; })) << "the two requests never went";
  EXPECT_EQ(ledger().kinds(), (std::vector<std::string>{"PQShopBuy", "PQTotemBless"}));

  game.letThrough(1);
  ASSERT_TRUE(until([&] { return ledger().count("store") == 0; })) << "the purchase kept waiting";
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(totems().lockBless) << "the purchase's refusal ended the bless";
  EXPECT_EQ(ledger().count("totem"), 1u);

  game.letThrough();
  ASSERT_TRUE(until([&] { return !totems().lockBless; })) << "the bless never took its reply";
  const trans::STotem* mine = game::TotemData::getTotem(1);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->wake_lv + mine->formation_add_lv + mine->speed_lv, 1u) << "the bless's reply was not applied";
  EXPECT_EQ(ledger().count("totem"), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A player record pushed while a level-up waits (the arena's rank), its profession as it
// was, is no answer to the level-up: the level-up's refusal that follows ends it.
TEST_F(CraftsLedgerTest, APushedRecordLeavesTheLevelUpToItsRefusal) {
  ASSERT_TRUE(intoTheCity());
  auto& user = game::gameData().user;
  game::PaperRequests::learn(c::kEquipPlate);
  ASSERT_TRUE(until([&] { return user.other.paper_skill != 0; })) << "the profession was not learnt";
  ASSERT_TRUE(quiet());
  const std::uint32_t learnt = user.other.paper_skill;

  auto& faults = game.faults();
  ASSERT_TRUE(faults.holdThenRefuseNext("PQPaperLevelUp", "kErrCoinLack"));
  std::optional<bool> ended;
  const auto id = game::PaperRequests::levelUp([&](game::WaitedRequests::Id own, bool answered) {
    EXPECT_NE(own, 0u);
    ended = answered;
  });
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(until([&] { return faults.held() == 1; })) << "the level-up never went";

  bool heard = false;
  auto listener = core::EventMgr::handler([&heard](const core::Value&, const core::EventName&) { heard = true; });
  core::eventMgr().addListener(core::EventType::UserOther, listener);
  const auto* session = game.sessionOf(game.admittedRole());
  ASSERT_NE(session, nullptr);
  trans::PRUserOther pushed;
  pushed.other = game.user().other;
  pushed.other.single_arena_win_times += 1;
  game.wire().sendOrderedTo(session->connection, pushed);
  EXPECT_TRUE(until([&] { return heard; }));
  core::eventMgr().removeListener(core::EventType::UserOther, listener);
  EXPECT_FALSE(ended.has_value()) << "the pushed record ended the level-up";
  EXPECT_TRUE(ledger().waiting(id));

  game.letThrough();
  ASSERT_TRUE(until([&] { return ended.has_value(); })) << "the refusal did not end the level-up";
  EXPECT_FALSE(*ended) << "the level-up ended as answered";
  EXPECT_FALSE(ledger().waiting(id));
  EXPECT_EQ(user.other.paper_skill, learnt);
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
