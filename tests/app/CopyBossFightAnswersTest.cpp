// The stand-in game server's answers to a boss fight from the boss dialog, over the
// connection: the refusals of a boss it does not know, of a day's attempts spent and of a
// stamina short, the fight it issues, and the report it takes only when it replays to a
// win (the attempt counted, the stamina taken, the best round kept, the rewards paid).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CopyBossFightAnswers.h"
#include "PlayedFight.h"
#include "StandInLink.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;
namespace err = trans::err;

constexpr std::uint32_t kBoss = 1001;  // copy 1011's encounter wolf, which the new heroes beat

struct CopyBossFightAnswersTest : ::testing::Test, testing_support::StandInLink {
  standin::StandInTables tables{GC_SOURCE_DIR "/res", [](const std::string&) {}};
  standin::FightBook book;
  trans::SUserData user;
  std::vector<std::string> said;

  CopyBossFightAnswersTest() {
    std::ifstream in(GC_SOURCE_DIR "/demo/accounts/new-account.json");
    std::stringstream ss;
    ss << in.rdbuf();
    user = trans::fromValue<trans::SUserData>(core::safeDecodeJson(ss.str()).value());
    user.simple.strength = 50;
    wire.onRequest = [this](testing_support::StandInGameServer& s, const trans::AnyMessage& m) {
      standin::answerCopyBossFight(s, m, user, 5151, book, tables,
                                   [this](const std::string& l) { said.push_back(l); });
    };
  }
  static trans::PQCopyBossFight asked(std::uint32_t boss, std::uint8_t type = 1) {
    trans::PQCopyBossFight q;
    q.mopup_type = type;
    q.boss_id = boss;
    return q;
  }
  // The client's play of the issued fight: the simulation with the left side automatic.
  trans::PQCopyBossFightCommit played(const trans::PRCopyBossFight& r) {
    trans::SFightRecord record;
    record.fight_id = r.fight_id;
    record.fight_type = r.fight.fight_type;
    record.fight_randomseed = r.seed;
    record.fight_info_list = r.fight.fight_info_list;
    const auto report = testing_support::playedReport(tables, record);
    trans::PQCopyBossFightCommit q;
    q.fight_id = r.fight_id;
    q.order_list = report.order_list;
    q.fight_info_list = report.fight_info_list;
    return q;
  }
};

TEST_F(CopyBossFightAnswersTest, ABossFightIsRefusedForAnUnknownBossSpentAttemptsOrTooLittleStamina) {
  struct Case {
    const char* what;
    std::uint32_t boss;
    std::uint8_t type;
    std::uint32_t normalUsed, eliteUsed, strength, key;
  };
  const Case cases[] = {
      {"no such monster", 999999, 1, 0, 0, 50, err::kErrCopyBossNotExist},
      {"a normal boss's 20 attempts spent", kBoss, 1, 20, 0, 50, err::kErrCopyMopupTimesNotEnough},
      {"an elite boss's 3 attempts spent", kBoss, 2, 0, 3, 50, err::kErrCopyMopupTimesNotEnough},
      {"no stamina", kBoss, 1, 0, 0, 0, err::kErrCopyStrengthNotEnought},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    user.mopup.normal_times[kBoss] = k.normalUsed;
    user.mopup.elite_times[kBoss] = k.eliteUsed;
    user.simple.strength = k.strength;
    const auto r = ask<trans::PRSystemErrCode>(asked(k.boss, k.type));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->err_no, k.key);
    EXPECT_FALSE(arrived("PRCopyBossFight"));
  }
  EXPECT_TRUE(book.issued.empty());
}

TEST_F(CopyBossFightAnswersTest, AFightIsIssuedAndOnlyAReportThatReplaysToAWinCounts) {
  const auto r = ask<trans::PRCopyBossFight>(asked(kBoss));
  ASSERT_TRUE(r);
  EXPECT_NE(r->fight_id, 0u);
  EXPECT_EQ(r->fight.fight_id, r->fight_id);
  EXPECT_EQ(r->fight.fight_type, c::kFightTypeCopy);
  EXPECT_EQ(r->fight.def_id, kBoss);
  EXPECT_EQ(r->seed, r->fight.fight_randomseed);
  ASSERT_EQ(r->fight.fight_info_list.size(), 2u);
  EXPECT_EQ(r->fight.fight_info_list[0].camp, c::kFightLeft);
  EXPECT_EQ(r->fight.fight_info_list[0].player_guid, 5151u);
  EXPECT_EQ(r->fight.fight_info_list[1].camp, c::kFightRight);
  EXPECT_FALSE(r->coins.empty());
  EXPECT_EQ(user.simple.strength, 50u);  // nothing is taken before the report

  const auto good = played(*r);
  ASSERT_FALSE(good.order_list.empty());
  auto tampered = good;
  tampered.fight_info_list.back().soldier_list.front().hp += 1;
  auto refused = ask<trans::PRSystemErrCode>(tampered);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->err_no, err::kErrFightCheck);
  EXPECT_EQ(user.mopup.normal_times.count(kBoss), 0u);
  EXPECT_EQ(user.simple.strength, 50u);

  // A fight is checked once: the tampered report used it up, so the next fight is asked for.
  const auto again = ask<trans::PRCopyBossFight>(asked(kBoss));
  ASSERT_TRUE(again);
  const auto won = played(*again);
  const std::uint32_t money = user.coin.money;
  const auto counted = ask<trans::PRCopyMopupData>(won);
  ASSERT_TRUE(counted) << ::testing::PrintToString(said);
  EXPECT_EQ(user.mopup.normal_times[kBoss], 1u);
  EXPECT_LT(user.mopup.normal_round.at(kBoss), 3u);
  EXPECT_LT(user.simple.strength, 50u);
  EXPECT_EQ(user.coin.money, money + 150);
  EXPECT_TRUE(arrived("PRNotifyCoin"));
  // The same report again: that fight is no longer kept.
  refused = ask<trans::PRSystemErrCode>(won);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->err_no, err::kErrFightCheck);
  EXPECT_EQ(user.mopup.normal_times[kBoss], 1u);
}

}  // namespace
