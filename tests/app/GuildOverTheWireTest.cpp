// The guild window against the stand-in game server, after the whole road into the main
// city: the demo account without a guild sees the first page of the demo guilds, searches
// one, applies to a guild that takes it at once and lands on the guild's tabs with its
// members. A founder admits the applicant its new guild draws, promotes and removes them,
// contributes, is refused a level-up and leaves the guild it alone holds. A creation waits
// on the session's ledger beside an altar draw that shares its coin refusal: whichever is
// refused first, the other takes its own answer; a creation answered after its wait ran
// out is the server's guild, without the emblem its wait forgot.
#include <gtest/gtest.h>

#include <set>

#include "DemoWorld.h"
#include "RedTips.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/Director.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/guild/GuildData.h"
#include "game/guild/view/GuildViews.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "manager/PopMgr.h"
#include "trans/gen/Constants.h"

namespace {

struct GuildOverTheWireTest : testing_support::DemoWorld {
  GuildOverTheWireTest() : DemoWorld("guild_e2e") {}
  standin::RequestFaults& faults() { return game.faults(); }
  // The emblem picked in the creation window, then the creation sent.
  void create(const std::string& name, std::int64_t emblem) {
    core::eventMgr().dispatch(std::string(core::EventType::GuildLogo), core::Value(emblem));
    core::command().run("guild create", {name});
  }
  std::set<std::string> tipsNow() const {
    std::set<std::string> tips;
    testing_support::collectRedTips(engine::director().getRunningScene(), tips);
    return tips;
  }
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(GuildOverTheWireTest, ThePagedListASearchAndAnApplicationThatJoins) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("ui show", {std::string(game::GuildMainUI::kName), std::int64_t{manager::SPECIAL}});
  auto* pop = client->services().find<manager::PopMgr>();
  std::shared_ptr<game::GuildMainUI> w;
  std::shared_ptr<game::GuildMainCreate> page;
  ASSERT_TRUE(until([&] {
    w = std::dynamic_pointer_cast<game::GuildMainUI>(pop->getWindow(game::GuildMainUI::kName));
    page = w ? w->layer<game::GuildMainCreate>(100) : nullptr;
    return page && page->infoList.size() == 10;
  }));
  EXPECT_EQ(saidCount("PQGuildList 0: 10 of 12"), 1u);

  // A search by name shows its result in place of the pages.
  core::command().run("guild search", {std::string("星辰")});
  page->search_view->setValue("星辰");
  ASSERT_TRUE(until([&] { return page->guild_list.size() == 1; }));
  EXPECT_EQ(page->guild_list[0]->simple.name, "星辰之门");
  page->onReset();
  EXPECT_EQ(page->infoList.size(), 10u);

  // The first demo guild takes applicants at once: the window turns to its tabs.
  auto first = page->infoList[0];
  ASSERT_EQ(first->simple.guid, 801u);
  first->onButton();
  ASSERT_TRUE(until([&] { return w->index == 1 && game::guildData().getGuildId() == 801; }));
  w->parseBtn(2);
  auto members = w->layer<game::GuildMainMember>(2);
  ASSERT_TRUE(members);
  ASSERT_TRUE(until([&] { return members->rows.size() == 5; }));
  EXPECT_EQ(members->state, 1);  // an ordinary member
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GuildOverTheWireTest, AFounderAdmitsPromotesKicksContributesAndLeaves) {
  ASSERT_TRUE(intoTheCity());
  auto& guild = game::guildData();
  core::command().run("guild create", {std::string("试炼之塔")});
  ASSERT_TRUE(until([&] { return guild.getGuildId() != 0 && guild.applyUsersList.size() == 1; }));
  const std::uint32_t id = guild.getGuildId();
  ASSERT_EQ(guild.applyUsersList.front(), 7100u);
  const auto holds = [&](std::uint32_t role) -> const trans::SGuildMember* {
    const auto* list = guild.getMemberList();
    if (!list) return nullptr;
    for (const auto& m : *list)
      if (m.role_id == role) return &m;
    return nullptr;
  };

  run("guild approve", {7100, 1});
  ASSERT_TRUE(until([&] { return holds(7100) && guild.applyUsersList.empty(); }));
  EXPECT_EQ(holds(7100)->job, trans::consts::kGuildJobCommon);
  run("guild setjob", {7100, trans::consts::kGuildJobVice});
  ASSERT_TRUE(until([&] { return holds(7100) && holds(7100)->job == trans::consts::kGuildJobVice; }));

  // Gold contribution: 10,000 money for 1,000 back, 10 guild experience, one of today's turns.
  auto& coin = game::gameData().user.coin;
  const std::uint32_t money = coin.money;
  run("guild contribute", {1});
  ASSERT_TRUE(until([&] { return game::VarData::getVar("guild_contribute_times") == 1; }));
  ASSERT_TRUE(until([&] { return guild.getInfo() && guild.getInfo()->xp == 10; }));
  EXPECT_TRUE(until([&] { return coin.money == money - 10000 + 1000; }));
  ASSERT_TRUE(answered("PQGuildContribute 1: xp 10"));

  // Ten of a thousand: refused, nothing changes.
  run("guild levelup", {});
  ASSERT_TRUE(answered("PQGuildLevelup: refused (xp)"));

  run("guild kick", {7100});
  ASSERT_TRUE(until([&] { return !holds(7100); }));
  // The removal's log line is a message of its own, after the member list's.
  const auto* log = &guild.logList[id];
  ASSERT_TRUE(until([&] { return log->size() >= 4; })) << log->size();  // joined, made vice, contributed, removed
  EXPECT_EQ(log->back().type, trans::consts::kGuildLogKick);
  EXPECT_EQ(log->back().params, "游侠小白");

  // The founder alone may leave: the guild goes with them.
  run("guild quit", {});
  ASSERT_TRUE(until([&] { return guild.getGuildId() == 0; }));
  // The level-up's refusal ended it on the ledger: no error line.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

namespace {

// The pair's first request is refused with the key both list; the second, sent before the
// refusal comes, keeps its wait and takes its own answer.
TEST_F(GuildOverTheWireTest, ADrawRefusedBeforeACreationLeavesTheCreationItsGuildAndEmblem) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(altarReady());
  auto& cards = game::cardData();
  auto& guild = game::guildData();
  ASSERT_TRUE(faults().refuseNext("PQAltarLottery", "kErrCoinLack"));
  cards.norQ(1, 10000, 90000);
  create("双请求公会", 5);
  ASSERT_TRUE(until([&] { return guild.getGuildId() != 0; }));
  ASSERT_TRUE(quiet());
  EXPECT_FALSE(cards.qLock);
  EXPECT_FALSE(cards.virRewardData) << "the draw ended by the refusal";
  EXPECT_EQ(game.wire().count("PQGuildImg"), 1u) << "the creation took its own answer";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GuildOverTheWireTest, ACreationRefusedBeforeADrawLeavesTheDrawItsGrant) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(altarReady());
  auto& cards = game::cardData();
  auto& guild = game::guildData();
  ASSERT_TRUE(faults().refuseNext("PQGuildCreate", "kErrCoinLack"));
  create("缺钱公会", 5);
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  ASSERT_TRUE(quiet());
  ASSERT_TRUE(cards.virRewardData) << "the creation's refusal withdrew the draw";
  EXPECT_EQ(cards.virRewardData->soldier_id, 10105u);
  EXPECT_TRUE(until([] { return game::SoldierData::getSoldierBySId(10105) != nullptr; }));
  EXPECT_EQ(guild.getGuildId(), 0u);
  EXPECT_EQ(guild.pendingImg, 0u) << "the refused creation forgot its emblem";
  EXPECT_EQ(game.wire().count("PQGuildImg"), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Held past its wait: the creation's own time-out forgets the emblem, and the guild that
// comes late is the server's word, shown, with no emblem sent for it.
TEST_F(GuildOverTheWireTest, ACreationAnsweredLateIsTheServersGuildWithoutTheForgottenEmblem) {
  ASSERT_TRUE(intoTheCity());
  auto& guild = game::guildData();
  faults().holdNext("PQGuildCreate");
  create("迟到公会", 5);
  ASSERT_EQ(guild.pendingImg, 5u);
  ASSERT_TRUE(until([&] { return faults().holding(); }));
  ASSERT_TRUE(withinFrames(12 * 60, [&] { return guild.pendingImg == 0; }));
  game.letThrough();
  ASSERT_TRUE(until([&] { return guild.getGuildId() != 0; }));
  ASSERT_TRUE(quiet());
  EXPECT_EQ(game.wire().count("PQGuildImg"), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A founder asking for a second guild: the server refuses it as a player in a guild
// already (kErrGuild), and the creation ends at that refusal, with its tip, not at its
// own time-out.
TEST_F(GuildOverTheWireTest, ACreationByAMemberEndsAtOnceByItsRefusal) {
  ASSERT_TRUE(intoTheCity());
  auto& guild = game::guildData();
  create("第一公会", 0);
  ASSERT_TRUE(until([&] { return guild.getGuildId() != 0; }));
  ASSERT_TRUE(quiet());
  auto& ledger = client->services().get<game::WaitedRequests>();
  const std::size_t timedOut = ledger.timedOut();
  const std::set<std::string> before = tipsNow();

  create("第二公会", 4);
  EXPECT_EQ(ledger.count(game::GuildData::kFeature), 1u);
  ASSERT_TRUE(answered("PQGuildCreate: refused"));
  ASSERT_TRUE(quiet());
  EXPECT_EQ(ledger.count(game::GuildData::kFeature), 0u) << "the refusal did not end the creation";
  EXPECT_EQ(guild.pendingImg, 0u) << "the refused creation kept its emblem";
  std::set<std::string> shown;
  for (const auto& t : tipsNow())
    if (!before.contains(t)) shown.insert(t);
  EXPECT_FALSE(shown.empty()) << "the refusal showed no tip";
  EXPECT_FALSE(shown.contains(game::GuildData::kOverTimeText));

  withinFrames(11 * 60, [] { return false; });
  EXPECT_EQ(ledger.timedOut(), timedOut) << "the creation ran to its time-out";
  EXPECT_FALSE(tipsNow().contains(game::GuildData::kOverTimeText));
  EXPECT_EQ(game.wire().count("PQGuildImg"), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
