/*
 * Keeps an arena ladder in memory and answers the arena's requests from it. loadArena builds the
 * ArenaLadder from the data file; answerArena then serves the lists, panels, cooldown and bought
 * challenges, while answerArenaFight serves challenges and replays. Both return false for a
 * message that is not theirs, so a caller can offer it to one after the other. The ladder vector
 * is indexed by rank less one, and a won challenge rewrites its slots in place to keep that true.
 * Rank 0 stands for unranked throughout.
 */
#include "ArenaAnswers.h"

#include <algorithm>

#include "Purse.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// Gives 0 for a missing or non-numeric value, a negative one, NaN or anything past 32 bits,
// because converting such a double straight to an unsigned integer is undefined. Fractions are
// cut, 3.7 to 3. Callers therefore treat an id of 0 as absent.
std::uint32_t u32(const core::Value& v) {
  const double n = v.numberOr(0);
  return n > 0 && n < 4294967296.0 ? static_cast<std::uint32_t>(n) : 0;
}

// The four ladder entries just above the role (or the last four when unranked), moved on
// by a refresh.
std::vector<trans::SSingleArenaOpponent> opponentsFor(const ArenaLadder& a) {
  std::vector<trans::SSingleArenaOpponent> out;
  if (a.ladder.empty()) return out;
  const std::size_t n = a.ladder.size();
  // An exclusive end index: entries before it are on offer. Own rank 50 gives 49, so the best
  // candidate is index 48, the entry at rank 49.
  std::size_t end = n;
  if (a.own.cur_rank != 0) end = std::min<std::size_t>(n, a.own.cur_rank - 1);
  // Near the top there are fewer than four entries above the role, so ranks 1 to 4 are offered the
  // top four, or the whole ladder if it is shorter.
  if (end < 4) end = std::min<std::size_t>(n, 4);
  const std::size_t span = std::min<std::size_t>(end, 12);
  for (std::size_t k = 0; k < 4 && k < span; ++k) {
    // Walks up from the end, each refresh skipping four more, and wraps within a window of at most
    // 12. With end 49, shift 0 gives ranks 49 to 46, shift 1 gives 45 to 42, and shift 3 is back
    // at 49. The loop stops at span, so no entry is offered twice in one list.
    const std::size_t i = end - 1 - ((k + a.shift * 4) % span);
    out.push_back(a.ladder[i]);
  }
  return out;
}

void refuse(testing_support::StandInGameServer& wire, const std::function<void(const std::string&)>& say,
            const std::string& name, std::uint32_t err, const std::string& why) {
  standin::refuse(wire, err);
  say(name + ": refused (" + why + ")");
}

// The guid of a file entry is a table row id, not the guid of an owned hero; playerSide and
// robotSides turn it into fighters. Entries without an id or with a place outside 0 to 8 are
// dropped, and anything but an array gives an empty line-up.
std::vector<trans::SUserFormation> lineUpOf(const core::Value& list) {
  std::vector<trans::SUserFormation> out;
  if (!list.isArray()) return out;
  for (const auto& e : list.asArray()) {
    trans::SUserFormation f;
    f.guid = u32(e.get("guid"));
    f.attr = u32(e.get("attr"));
    f.formation_type = c::kFormationTypeSingleArenaDef;
    f.formation_index = u32(e.get("formation_index"));
    if (f.guid != 0 && f.formation_index < 9) out.push_back(f);
  }
  return out;
}

// Falls back to the given count when the row or its data is absent, when the text does not start
// with a number, or when the number is negative or a million and more. The end pointer tells "0"
// from text without digits, as strtod returns 0 for both.
std::uint32_t globalCount(const char* name, std::uint32_t otherwise) {
  const auto row = server::findGlobal(name);
  if (!row || !row->data) return otherwise;
  char* end = nullptr;
  const double d = std::strtod(row->data->c_str(), &end);
  return end != row->data->c_str() && d >= 0 && d < 1e6 ? static_cast<std::uint32_t>(d) : otherwise;
}

// A real player's side: its hero rows at its team level, star 1 and quality 1.
std::optional<trans::SFightPlayerInfo> playerSide(FightBuilder& b, const trans::SSingleArenaOpponent& o,
                                                  const std::vector<trans::SUserFormation>& entries) {
  // Builds a throwaway record holding just these heroes, so that roleSide can make this side in
  // the same way as the admitted role's.
  trans::SUserData other;
  auto& roster = other.soldier_map[c::kSoldierTypeCommon];
  std::vector<trans::SUserFormation> lineUp;
  std::uint32_t guid = 0;
  for (const auto& e : entries) {
    if (e.attr != c::kAttrSoldier) continue;
    // Heroes get made-up guids 1, 2, 3 and the line-up is rewritten to match: an entry with guid
    // 30 becomes hero guid 1 with soldier_id 30, placed by guid 1. Keeping the row id as guid
    // would merge two entries of the same hero.
    trans::SUserSoldier& hero = roster[++guid];
    hero.guid = guid;
    hero.soldier_id = e.guid;
    hero.soldier_type = c::kSoldierTypeCommon;
    // The level field has 16 bits, so the team level is held to 1 to 65535 before the cast.
    hero.level = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(o.team_level, 1, 65535));
    hero.quality = 1;
    hero.star = 1;
    lineUp.push_back({guid, c::kAttrSoldier, e.formation_type, e.formation_index});
  }
  return b.roleSide(other, o.target_id, lineUp, c::kFightRight);
}

// Gathers the robot's monsters into one side. The result holds that side or is empty, and an empty
// one ends up as the refusal for a missing defence.
std::vector<trans::SFightPlayerInfo> robotSides(FightBuilder& b, const std::vector<trans::SUserFormation>& entries) {
  std::vector<trans::SFightPlayerInfo> out;
  trans::SFightPlayerInfo side;
  side.camp = static_cast<std::uint16_t>(c::kFightRight);
  side.attr = c::kAttrMonster;
  for (const auto& e : entries) {
    if (e.attr != c::kAttrMonster) continue;
    for (auto& s : b.monsterSides(e.guid, c::kFightRight)) {
      // One fighter a monster entry, where the entry puts it.
      if (s.soldier_list.empty()) continue;
      trans::SFightSoldier f = s.soldier_list.front();
      // The monster's own place is overwritten, since the line-up decides where it stands; the
      // break below then skips the rest of that monster's sides.
      f.fight_index = e.formation_index;
      side.soldier_list.push_back(std::move(f));
      break;
    }
  }
  if (!side.soldier_list.empty()) out.push_back(std::move(side));
  return out;
}

// The row the role leaves on the ladder when it takes a place, a snapshot of its name, level and
// fight value at that moment.
trans::SSingleArenaOpponent ownEntry(const trans::SUserData& user, std::uint32_t role, std::uint32_t rank) {
  trans::SSingleArenaOpponent o;
  o.target_id = role;
  o.name = user.simple.name;
  o.avatar = user.simple.avatar;
  o.team_level = user.simple.team_level;
  o.rank = rank;
  o.fight_value = user.simple.fight_value;
  return o;
}

}  // namespace

ArenaLadder loadArena(const core::Value* file, std::uint32_t role, std::uint32_t now) {
  ArenaLadder a;
  if (!file || !file->isObject()) return a;
  const auto& list = file->get("ladder");
  if (list.isArray()) {
    for (const auto& e : list.asArray()) {
      trans::SSingleArenaOpponent o;
      o.target_id = u32(e.get("target_id"));
      o.name = e.get("name").stringOr("");
      o.avatar = static_cast<std::uint16_t>(u32(e.get("avatar")) & 0xFFFF);
      o.team_level = u32(e.get("team_level"));
      // Rank follows the order in the file, not a field of it. Entries without a target_id are
      // dropped without leaving a gap: ids 7, 0, 9 give rank 1 to 7 and rank 2 to 9.
      o.rank = static_cast<std::uint32_t>(a.ladder.size() + 1);
      o.fight_value = u32(e.get("fight_value"));
      if (o.target_id != 0) a.ladder.push_back(std::move(o));
    }
  }
  const auto& defence = file->get("defence");
  if (defence.isObject()) {
    a.robotDefence = lineUpOf(defence.get("robot"));
    // Line-ups are looked up just for ids on the ladder. An empty one is not stored, so that a
    // fight finds no entry and falls back to robotDefence.
    for (const auto& o : a.ladder) {
      auto l = lineUpOf(defence.get(std::to_string(o.target_id)));
      if (!l.empty()) a.defence[o.target_id] = std::move(l);
    }
  }
  const auto& mine = file->get("roles").get(std::to_string(role));
  if (mine.isObject()) {
    a.own.cur_rank = u32(mine.get("cur_rank"));
    a.own.max_rank = u32(mine.get("max_rank"));
    a.own.add_times = u32(mine.get("add_times"));
    a.own.cur_times = u32(mine.get("cur_times"));
    const auto& logs = mine.get("fightlog_list");
    if (logs.isArray()) {
      for (const auto& e : logs.asArray()) {
        trans::SSingleArenaLog l;
        l.target_id = u32(e.get("target_id"));
        l.fight_id = u32(e.get("fight_id"));
        l.ack_id = u32(e.get("ack_id"));
        l.def_id = u32(e.get("def_id"));
        l.ack_level = u32(e.get("ack_level"));
        l.def_level = u32(e.get("def_level"));
        l.ack_name = e.get("ack_name").stringOr("");
        l.def_name = e.get("def_name").stringOr("");
        l.ack_avatar = static_cast<std::uint16_t>(u32(e.get("ack_avatar")) & 0xFFFF);
        l.def_avatar = static_cast<std::uint16_t>(u32(e.get("def_avatar")) & 0xFFFF);
        l.win_flag = u32(e.get("win_flag"));
        // The file holds an age in seconds, turned here into a time: 300 at now 1000 becomes 700.
        // An age reaching back to zero or beyond is stored as 0 instead of wrapping.
        const std::uint32_t ago = u32(e.get("log_time"));
        l.log_time = ago < now ? now - ago : 0;
        l.rank_num = static_cast<std::int32_t>(e.get("rank_num").intOr(0));
        a.own.fightlog_list.push_back(std::move(l));
      }
    }
  }
  return a;
}

bool answerArena(const trans::AnyMessage& m, ArenaLadder& a, trans::SUserData& user,
                 testing_support::StandInGameServer& wire, std::uint32_t now,
                 const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  if (m.as<trans::PQSingleArenaInfo>()) {
    trans::PRSingleArenaInfo r;
    // The opponents are filled into the reply's copy; a.own keeps none, and the list is worked out
    // anew from the rank and shift at each request.
    r.info = a.own;
    r.info.opponent_list = opponentsFor(a);
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaInfo rank " + std::to_string(a.own.cur_rank) + ", " +
        std::to_string(r.info.opponent_list.size()) + " opponents");
  } else if (m.as<trans::PQSingleArenaRefresh>()) {
    // time_cd is the moment the cooldown ends, not its length, so a request in that very second is
    // let through.
    if (a.own.time_cd > now) {
      refuse(wire, say, name, trans::err::kErrSingleArenaCD, "cooling down");
      return true;
    }
    // The shift outlives this request, so a later arena info shows the same refreshed opponents.
    ++a.shift;
    trans::PRSingleArenaRefresh r;
    r.opponent_list = opponentsFor(a);
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaRefresh");
  } else if (const auto* q = m.as<trans::PQSingleArenaRank>()) {
    trans::PRSingleArenaRank r;
    // Ranks are counted from 1, and an index of 0 is read as 1. Index 95 with count 10 on a ladder
    // of 98 answers ranks 95 to 98.
    const std::uint32_t first = std::max<std::uint32_t>(q->index, 1);
    const std::uint32_t count = std::min(q->count, ArenaLadder::kPage);
    for (std::uint32_t rank = first; rank < first + count && rank <= a.ladder.size(); ++rank)
      r.list.push_back(a.ladder[rank - 1]);
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaRank " + std::to_string(r.list.size()) + " rows from " + std::to_string(first));
  } else if (m.as<trans::PQSingleArenaMyRank>()) {
    trans::PRSingleArenaMyRank r;
    r.rank = a.own.cur_rank;
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaMyRank " + std::to_string(r.rank));
  } else if (m.as<trans::PQSingleArenaLog>()) {
    trans::PRSingleArenaLog r;
    r.fightlog_list = a.own.fightlog_list;
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaLog " + std::to_string(r.fightlog_list.size()) + " records");
  } else if (m.as<trans::PQSingleArenaReplyCD>()) {
    trans::PRSingleArenaReplyCD r;
    r.time_cd = a.own.time_cd;
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaReplyCD");
  } else if (m.as<trans::PQSingleArenaClearCD>()) {
    // Checked before the subtraction, as the unsigned balance would otherwise wrap to a huge
    // number.
    if (user.coin.gold < ArenaLadder::kClearGold) {
      refuse(wire, say, name, trans::err::kErrSingleArenaGold, "too few diamonds");
      return true;
    }
    user.coin.gold -= ArenaLadder::kClearGold;
    a.own.time_cd = 0;
    trans::PRSingleArenaClearCD r;
    r.time_cd = 0;
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaClearCD");
  } else if (m.as<trans::PQSingleArenaAddTimes>()) {
    // Counts purchases, not challenges: answerArenaFight multiplies this by the challenges one
    // purchase is worth.
    ++a.own.add_times;
    trans::PRSingleArenaAddTimes r;
    r.add_times = a.own.add_times;
    r.cur_times = a.own.cur_times;
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaAddTimes " + std::to_string(r.add_times));
  } else if (m.as<trans::PQUserSingleArenaPre>()) {
    trans::PRUserSingleArenaPre r;
    for (const auto& o : opponentsFor(a)) {
      // Robots are left out, so the reply may well be empty.
      if (o.target_id < 1000000) continue;
      // Naming the key is enough to create an empty entry in the map; the reply carries the player
      // ids with default values.
      r.s_map[o.target_id];
      r.t_map[o.target_id];
    }
    wire.sendOrdered(r);
    say(name + ": PRUserSingleArenaPre " + std::to_string(r.s_map.size()) + " players");
  } else if (const auto* p = m.as<trans::PQUserSingleArenaPanel>()) {
    const auto it = std::find_if(a.ladder.begin(), a.ladder.end(),
                                 [&](const trans::SSingleArenaOpponent& o) { return o.target_id == p->target_id; });
    // A robot on the ladder is refused like an unknown id, since panels are for real players.
    if (it == a.ladder.end() || p->target_id < 1000000) {
      refuse(wire, say, name, trans::err::kErrSingleArenaNotExist, "no such player");
      return true;
    }
    // Filled from the ladder row, the one source for these players, so just the simple part of the
    // data is set.
    trans::PRUserSingleArenaPanel r;
    r.target_id = p->target_id;
    r.data.simple.name = it->name;
    r.data.simple.avatar = it->avatar;
    r.data.simple.team_level = it->team_level;
    r.data.simple.fight_value = it->fight_value;
    wire.sendOrdered(r);
    say(name + ": PRUserSingleArenaPanel " + std::to_string(r.target_id));
  } else {
    return false;
  }
  return true;
}

}  // namespace standin

namespace standin {

bool answerArenaFight(const trans::AnyMessage& m, ArenaLadder& a, trans::SUserData& user, std::uint32_t role,
                      FightBook& fights, StandInTables& tables, testing_support::StandInGameServer& wire,
                      std::uint32_t now, const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  if (const auto* q = m.as<trans::PQFightRecordGet>()) {
    // loadArena reads log entries but no fights, so a record from the file has no replay here;
    // those fought since are found by fight id.
    const auto it = a.records.find(q->guid);
    if (it == a.records.end()) {
      refuse(wire, say, name + " " + std::to_string(q->guid), trans::err::kErrSingleArenaNotExist, "no such record");
      return true;
    }
    trans::PRFightRecordGet r;
    r.fight_record = it->second;
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->guid) + ": PRFightRecordGet");
    return true;
  }
  const auto* q = m.as<trans::PQFightSingleArenaApply>();
  if (!q) return false;
  const std::string what = name + " " + std::to_string(q->target_id);
  const auto target = std::find_if(a.ladder.begin(), a.ladder.end(),
                                   [&](const trans::SSingleArenaOpponent& o) { return o.target_id == q->target_id; });
  // After a win the role has its own row on the ladder, so finding the target is not enough to
  // rule out a challenge to itself.
  if (target == a.ladder.end() || q->target_id == role) {
    refuse(wire, say, what, trans::err::kErrSingleArenaNotExist, "no such opponent");
    return true;
  }
  if (a.own.time_cd > now) {
    refuse(wire, say, what, trans::err::kErrSingleArenaCD, "cooling down");
    return true;
  }
  if (!tables.ready()) {
    refuse(wire, say, what, trans::err::kErrSingleArenaNoLoad, "no design tables");
    return true;
  }
  StandInTables::Use host(tables);
  // With the fallback counts and two purchases this allows 5 + 2 * 3 = 11 challenges, and the
  // twelfth is refused.
  const std::uint32_t allowed = globalCount("singlearena_challenge_times", ArenaLadder::kFreeChallenges) +
                                a.own.add_times * globalCount("singlearena_add_times_base", ArenaLadder::kChallengesABuy);
  if (a.own.cur_times >= allowed) {
    refuse(wire, say, what, trans::err::kErrSingleArenaTimes, "no challenge left today");
    return true;
  }
  const bool robot = q->target_id < 1000000;
  FightBuilder b(robot ? c::kFightTypeSingleArenaMonster : c::kFightTypeSingleArenaPlayer);
  // Both sides must be added before anything is counted, so a challenge that cannot be fought
  // costs no attempt and starts no cooldown.
  if (!b.add(b.roleSide(user, role, attackLineUp(user, c::kFormationTypeSingleArenaAct), c::kFightLeft))) {
    refuse(wire, say, what, trans::err::kErrSingleArenaNoLoad, "no hero to attack with");
    return true;
  }
  const auto own = a.defence.find(q->target_id);
  // The fallback line-up names monsters. For a real player without a line-up, playerSide passes
  // over monster entries, so one made up of them leaves no hero to defend.
  const auto& entries = own != a.defence.end() ? own->second : a.robotDefence;
  const bool defended = robot ? b.add(robotSides(b, entries)) : b.add(playerSide(b, *target, entries));
  if (!defended) {
    refuse(wire, say, what, trans::err::kErrSingleArenaNoLoad, "the opponent has no defence");
    return true;
  }
  // Comes first because the fight id is then the key of the stored record and goes into the log
  // that the client asks the replay by.
  fights.number(b.record);
  trans::PRCommonFightServerEnd end = fightOut(b.record);
  const bool won = end.win_camp == c::kFightLeft;
  const trans::S3UInt32 medals{c::kCoinMedal, 0, won ? ArenaLadder::kWinMedals : ArenaLadder::kLossMedals};
  end.coins_list = {medals};
  // The orders must be in the record before it is stored below, or the replay would lack them.
  b.record.order_list = end.order_list;
  a.records[b.record.fight_id] = b.record;

  // The result: a win over a better rank takes that place; the beaten moves down to the old one.
  const trans::SSingleArenaOpponent beaten = *target;
  const std::uint32_t oldRank = a.own.cur_rank;
  std::uint32_t gained = 0;
  // An unranked role counts as below everyone, so any win gives it a place. Beating a lower-placed
  // opponent pays medals but moves nobody.
  if (won && (oldRank == 0 || beaten.rank < oldRank)) {
    const std::uint32_t newRank = beaten.rank;
    // From rank 50 a win over rank 46 gains 4: the role's row goes to 46 and the beaten one to 50.
    // A first placing reports 0, having no old rank to count from.
    gained = oldRank == 0 ? 0 : oldRank - newRank;
    const std::size_t at = target - a.ladder.begin();
    // If the role had no rank or one past the end of the ladder, there is no slot for the beaten
    // entry and it drops out when its own is overwritten; the ladder keeps its length.
    if (oldRank != 0 && oldRank <= a.ladder.size()) {
      a.ladder[oldRank - 1] = beaten;
      a.ladder[oldRank - 1].rank = oldRank;
    }
    a.ladder[at] = ownEntry(user, role, newRank);
    a.own.cur_rank = newRank;
    // The best rank is the smallest number, and 0 means none so far, which a plain minimum would
    // keep forever.
    if (a.own.max_rank == 0 || newRank < a.own.max_rank) a.own.max_rank = newRank;
  }
  // From here on win and loss are treated alike: the attempt counts, the cooldown starts and a log
  // entry is kept.
  a.own.cur_times += 1;
  a.own.time_cd = now + ArenaLadder::kCooldown;
  trans::SSingleArenaLog log;
  log.target_id = beaten.target_id;
  log.fight_id = b.record.fight_id;
  log.ack_id = role;
  log.def_id = beaten.target_id;
  log.ack_level = user.simple.team_level;
  log.def_level = beaten.team_level;
  log.ack_name = user.simple.name;
  log.ack_avatar = user.simple.avatar;
  log.def_name = beaten.name;
  log.def_avatar = beaten.avatar;
  log.win_flag = won ? c::kFightLeft : c::kFightRight;
  log.log_time = now;
  log.rank_num = static_cast<std::int32_t>(gained);
  a.own.fightlog_list.push_back(log);

  // The fight goes out first, then the medals through Purse, and last the result with the rank
  // already updated.
  wire.sendOrdered(end);
  Purse(wire, user).pay({medals}, c::kPathSingleArena);
  trans::PRSingleBattleReply reply;
  reply.cur_rank = a.own.cur_rank;
  reply.win_flag = log.win_flag;
  reply.add_rank = gained;
  reply.coin = medals;
  wire.sendOrdered(reply);
  say(what + ": PRCommonFightServerEnd fight " + std::to_string(b.record.fight_id) + " win_camp " +
      std::to_string(end.win_camp) + ", PRSingleBattleReply rank " + std::to_string(reply.cur_rank) + " (+" +
      std::to_string(gained) + ")");
  return true;
}

}  // namespace standin
