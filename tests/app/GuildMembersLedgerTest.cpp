// Two members of one guild on one game stand-in: what the server pushes to every member
// ends only the request of the member it is about. The founder's contribution and a draw
// are out (held on the stand-in) while the other member contributes: the level and log
// pushed for that contribution end neither, so the founder's contribution then ends by its
// own coin refusal and the draw keeps its wait until its own grant.
#include <gtest/gtest.h>

#include <algorithm>

#include "TwoPlayers.h"
#include "game/guild/GuildData.h"
#include "game/guild/GuildMgr.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

constexpr std::uint32_t kFounder = 5150, kMember = 5152;
constexpr std::int64_t kGoldContribution = 1;

struct GuildMembersLedgerTest : testing_support::TwoPlayers {
  GuildMembersLedgerTest() : TwoPlayers("guild_members_ledger") {}

  // The founder's guild, with the other player admitted.
  std::uint32_t oneGuild() {
    a = player("established");
    b = player("gm");
    if (!a || !b) return 0;
    a->in([](app::Game&) { run("guild create", {std::string("同心公会")}); });
    if (!until(*a, [](app::Game&) { return game::guildData().getGuildId() != 0; })) return 0;
    const std::uint32_t id = a->in([](app::Game&) { return game::guildData().getGuildId(); });
    b->in([id](app::Game&) { run("guild apply", {std::int64_t{id}, std::int64_t{c::kObjectAdd}}); });
    if (!until(*a, [](app::Game&) {
          const auto& list = game::guildData().applyUsersList;
          return std::find(list.begin(), list.end(), kMember) != list.end();
        }))
      return 0;
    a->in([](app::Game&) { run("guild approve", {std::int64_t{kMember}, std::int64_t{1}}); });
    if (!until(*b, [id](app::Game&) { return game::guildData().getGuildId() == id; })) return 0;
    return id;
  }
  static std::size_t onLedger(const std::string& kind) {
    const auto kinds = game::waitedRequests().kinds();
    return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
  }
};

TEST_F(GuildMembersLedgerTest, AnotherMembersContributionEndsNeitherTheOwnContributionNorTheDraw) {
  const std::uint32_t id = oneGuild();
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(a->in([](app::Game&) {
    run("altar info", {});
    return true;
  }));
  ASSERT_TRUE(until(*a, [](app::Game&) { return game::cardData().getInfo() != nullptr; }));
  const std::uint32_t levelsBefore = static_cast<std::uint32_t>(said("PQGuildContribute 1: xp"));

  // The founder's contribution (refused for coins once let through) and a draw, held.
  ASSERT_TRUE(game.faults().holdThenRefuseNext("PQGuildContribute", "kErrCoinLack"));
  game.faults().holdNext("PQAltarLottery");
  a->in([](app::Game&) {
    run("guild contribute", {kGoldContribution});
    game::cardData().norQ(1, 10000, 90000);
    return true;
  });
  const auto heldBoth = [this] { return game.faults().held() == 2; };
  for (int i = 0; i < 4000 && !heldBoth(); ++i) game.pollFor(std::chrono::milliseconds(5));
  ASSERT_TRUE(heldBoth());

  // The other member contributes: its level and log reach the founder too.
  b->in([](app::Game&) {
    run("guild contribute", {kGoldContribution});
    return true;
  });
  ASSERT_TRUE(until(*a, [this, levelsBefore](app::Game&) { return said("PQGuildContribute 1: xp") > levelsBefore; }));
  ASSERT_TRUE(until(*a, [](app::Game&) {
    const auto* list = game::guildData().getMemberList();
    return list && std::any_of(list->begin(), list->end(), [](const trans::SGuildMember& m) {
             return m.role_id == kMember && m.daily_contribute > 0;
           });
  }));
  settle();
  EXPECT_EQ(a->in([](app::Game&) { return onLedger("PQGuildContribute"); }), 1u)
      << "another member's contribution ended this player's";
  EXPECT_TRUE(a->in([](app::Game&) { return game::cardData().qLock; })) << "the draw lost its wait";

  // Let through: the coin refusal ends the contribution, the grant ends the draw.
  game.letThrough();
  ASSERT_TRUE(until(*a, [](app::Game&) { return !game::cardData().qLock; }));
  settle();
  a->in([](app::Game&) {
    EXPECT_EQ(onLedger("PQGuildContribute"), 0u);
    EXPECT_TRUE(game::cardData().virRewardData) << "the contribution's refusal withdrew the draw";
    return true;
  });
  const auto lines = a->errors();
  EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
