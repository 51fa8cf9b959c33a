/*
 * Answers a boss fight in two stages that meet in the fight book. The request stage checks the
 * boss, the attempts and the stamina, builds both sides and keeps the fight with a callback. The
 * report stage has the book replay the orders and answers only a failed check or a lost fight
 * itself. What a win changes in the role's record sits wholly in that callback, so nothing is
 * counted, charged or paid when the fight is asked for.
 */
#include "CopyBossFightAnswers.h"

#include <algorithm>
#include <map>

#include "Purse.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace err = trans::err;

constexpr std::uint32_t kElite = 2;
constexpr std::uint32_t kNormalTimes = 20;
constexpr std::uint32_t kEliteTimes = 3;
// Stands for a boss with no round on record. It lies above the worst round stored (2), so a first
// win is recorded whatever its losses.
constexpr std::uint32_t kNotPassed = 255;
// The same list is shown in the reply to the request and paid on the win, so the two cannot
// differ.
const std::vector<trans::S3UInt32> kBossRewards = {{c::kCoinMoney, 0, 150}, {c::kCoinItem, 61, 1}};

// Looks up without inserting, so reading a boss never fought leaves no empty entry in the role's
// record.
std::uint32_t valueOf(const std::map<std::uint32_t, std::uint32_t>& m, std::uint32_t key,
                      std::uint32_t fallback) {
  auto it = m.find(key);
  return it == m.end() ? fallback : it->second;
}

void mopupData(testing_support::StandInGameServer& wire, std::uint32_t type, std::uint32_t attr,
               std::uint32_t boss, std::uint32_t value) {
  trans::PRCopyMopupData r;
  r.mopup_type = static_cast<std::uint8_t>(type);
  r.mopup_attr = static_cast<std::uint8_t>(attr);
  r.boss_id = boss;
  r.value = value;
  wire.sendOrdered(r);
}

// A boss fight kept for its report: what it was asked for and what it costs.
struct BossFight {
  // Copied into the callback, because the request itself is only borrowed for the call. The
  // stamina kept is the amount checked at the start, so the win charges that same amount.
  std::uint32_t type = 0, boss = 0, stamina = 0;
};

// Refusals come before the fight is kept, so a refused request leaves nothing in the book.
bool fightBoss(testing_support::StandInGameServer& wire, const trans::PQCopyBossFight& q,
               trans::SUserData& user, std::uint32_t role, FightBook& book, StandInTables& tables,
               const std::function<void(const std::string&)>& say) {
  const std::string what =
      "PQCopyBossFight " + std::to_string(q.boss_id) + " type " + std::to_string(q.mopup_type);
  // Gives true even for a refusal: the request has been dealt with and must not be offered to
  // another handler.
  auto fail = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    say(what + ": refused (" + why + ")");
    return true;
  };
  if (!tables.ready()) return fail(err::kErrCopyBossNotExist, "no design tables");
  // Must stand before the first table lookup and last until the sides are built, as the monster
  // rows are read from the current host root.
  StandInTables::Use host(tables);
  const auto monster = server::findMonster(q.boss_id);
  if (!monster) return fail(err::kErrCopyBossNotExist, "no such monster");
  // Every type other than 2 is handled as a normal fight.
  const bool elite = q.mopup_type == kElite;
  const std::uint32_t used =
      valueOf(elite ? user.mopup.elite_times : user.mopup.normal_times, q.boss_id, 0);
  // The count is of attempts already used: with 19 normal ones used a fight is still granted, with
  // 20 it is refused.
  if (used >= (elite ? kEliteTimes : kNormalTimes))
    return fail(err::kErrCopyMopupTimesNotEnough, "no attempt left");
  // A missing strength costs nothing, and a negative one is cut to 0 before the cast, since
  // converting a negative double to an unsigned type is undefined.
  const double strength = monster->strength.value_or(0);
  const auto stamina = static_cast<std::uint32_t>(strength > 0 ? strength : 0);
  // Only a check; the stamina is taken when the fight is won.
  if (Purse(wire, user).held(c::kCoinStrength) < stamina)
    return fail(err::kErrCopyStrengthNotEnought, "stamina");
  FightBuilder b(c::kFightTypeCopy);
  if (!b.add(b.roleSide(user, role, attackLineUp(user, c::kFormationTypeCommon), c::kFightLeft)))
    return fail(err::kErrCopyData, "no hero in the line-up");
  if (!b.add(b.monsterSides(q.boss_id, c::kFightRight)))
    return fail(err::kErrCopyBossNotExist, "no monster line-up");
  const BossFight asked{q.mopup_type, q.boss_id, stamina};
  // Holds the wire and the user by reference, so both must outlive the kept fight.
  const std::uint32_t id = book.keep(b.record, [&wire, &user, asked](const server::HostVerdict& v) {
    if (v.result.win_camp != c::kFightLeft) return std::vector<trans::S3UInt32>{};
    const bool eliteBoss = asked.type == kElite;
    auto& times = eliteBoss ? user.mopup.elite_times : user.mopup.normal_times;
    times[asked.boss] = valueOf(times, asked.boss, 0) + 1;
    mopupData(wire, asked.type, c::kCopyMopupAttrTimes, asked.boss, times[asked.boss]);
    Purse purse(wire, user);
    if (asked.stamina > 0)
      purse.charge({c::kCoinStrength, 0, asked.stamina}, c::kPathCopyBossFight);
    const Losses l = lossesOf(v.sides, c::kFightLeft);
    // Caps the fallen heroes at 2: none gives round 0, one gives 1, four give 2.
    const std::uint32_t round = std::min<std::uint32_t>(l.fell, 2);
    auto& rounds = eliteBoss ? user.mopup.elite_round : user.mopup.normal_round;
    // Lower is better, and only an improvement is stored and sent: after a 1, a 0 replaces it,
    // while another 1 sends nothing.
    if (round < valueOf(rounds, asked.boss, kNotPassed)) {
      rounds[asked.boss] = round;
      mopupData(wire, asked.type, c::kCopyMopupAttrRound, asked.boss, round);
    }
    purse.pay(kBossRewards, c::kPathCopyBossFight);
    // The rewards have been paid through the purse above, so the list handed back is empty.
    return std::vector<trans::S3UInt32>{};
  });
  trans::PRCopyBossFight r;
  r.fight_id = id;
  r.seed = b.record.fight_randomseed;
  r.fight.fight_id = id;
  r.fight.fight_type = static_cast<std::uint16_t>(c::kFightTypeCopy);
  r.fight.fight_randomseed = b.record.fight_randomseed;
  r.fight.ack_id = role;
  r.fight.def_id = q.boss_id;
  r.fight.fight_info_list = b.record.fight_info_list;
  r.coins = kBossRewards;
  wire.sendOrdered(r);
  say(what + ": PRCopyBossFight fight " + std::to_string(id) + " (" +
      std::to_string(b.record.fight_info_list.size()) + " sides)");
  return true;
}

bool commitBossFight(testing_support::StandInGameServer& wire,
                     const trans::PQCopyBossFightCommit& q, FightBook& book, StandInTables& tables,
                     const std::function<void(const std::string&)>& say) {
  const std::string what = "PQCopyBossFightCommit fight " + std::to_string(q.fight_id);
  if (!book.issued.count(q.fight_id) || !tables.ready()) {
    refuse(wire, err::kErrFightCheck);
    say(what + ": refused (no boss fight kept)");
    return true;
  }
  // Repacks the report into the common type that the book's check takes.
  trans::PQCommonFightClientEnd report;
  report.fight_id = q.fight_id;
  report.order_list = q.order_list;
  report.fight_info_list = q.fight_info_list;
  trans::PRCommonFightClientEnd checked;
  {
    // The tables are needed for the replay alone, so the scope closes right after it.
    StandInTables::Use host(tables);
    checked = book.check(report);
  }
  // A replay that matches is not enough: the role fights on the left, so any other winning camp is
  // refused too.
  if (checked.check_result != 0 || checked.win_camp != c::kFightLeft) {
    refuse(wire, err::kErrFightCheck);
    say(what + ": refused (" +
        std::string(checked.check_result != 0 ? "the replay does not match" : "not a win") + ")");
    return true;
  }
  say(what + ": checked, a win (" + std::to_string(q.order_list.size()) + " orders)");
  return true;
}

}  // namespace

bool answerCopyBossFight(testing_support::StandInGameServer& wire, const trans::AnyMessage& m,
                         trans::SUserData& user, std::uint32_t role, FightBook& book,
                         StandInTables& tables,
                         const std::function<void(const std::string&)>& say) {
  if (const auto* q = m.as<trans::PQCopyBossFight>())
    return fightBoss(wire, *q, user, role, book, tables, say);
  if (const auto* q = m.as<trans::PQCopyBossFightCommit>())
    return commitBossFight(wire, *q, book, tables, say);
  return false;
}

}  // namespace standin
