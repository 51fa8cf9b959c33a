#include "ArenaAnswers.h"

#include <algorithm>

#include "Purse.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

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
  std::size_t end = n;
  if (a.own.cur_rank != 0) end = std::min<std::size_t>(n, a.own.cur_rank - 1);
  if (end < 4) end = std::min<std::size_t>(n, 4);
  const std::size_t span = std::min<std::size_t>(end, 12);
  for (std::size_t k = 0; k < 4 && k < span; ++k) {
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
      o.rank = static_cast<std::uint32_t>(a.ladder.size() + 1);
      o.fight_value = u32(e.get("fight_value"));
      if (o.target_id != 0) a.ladder.push_back(std::move(o));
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
    r.info = a.own;
    r.info.opponent_list = opponentsFor(a);
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaInfo rank " + std::to_string(a.own.cur_rank) + ", " +
        std::to_string(r.info.opponent_list.size()) + " opponents");
  } else if (m.as<trans::PQSingleArenaRefresh>()) {
    if (a.own.time_cd > now) {
      refuse(wire, say, name, trans::err::kErrSingleArenaCD, "cooling down");
      return true;
    }
    ++a.shift;
    trans::PRSingleArenaRefresh r;
    r.opponent_list = opponentsFor(a);
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaRefresh");
  } else if (const auto* q = m.as<trans::PQSingleArenaRank>()) {
    trans::PRSingleArenaRank r;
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
    ++a.own.add_times;
    trans::PRSingleArenaAddTimes r;
    r.add_times = a.own.add_times;
    r.cur_times = a.own.cur_times;
    wire.sendOrdered(r);
    say(name + ": PRSingleArenaAddTimes " + std::to_string(r.add_times));
  } else if (m.as<trans::PQUserSingleArenaPre>()) {
    trans::PRUserSingleArenaPre r;
    for (const auto& o : opponentsFor(a)) {
      if (o.target_id < 1000000) continue;
      r.s_map[o.target_id];
      r.t_map[o.target_id];
    }
    wire.sendOrdered(r);
    say(name + ": PRUserSingleArenaPre " + std::to_string(r.s_map.size()) + " players");
  } else if (const auto* p = m.as<trans::PQUserSingleArenaPanel>()) {
    const auto it = std::find_if(a.ladder.begin(), a.ladder.end(),
                                 [&](const trans::SSingleArenaOpponent& o) { return o.target_id == p->target_id; });
    if (it == a.ladder.end() || p->target_id < 1000000) {
      refuse(wire, say, name, trans::err::kErrSingleArenaNotExist, "no such player");
      return true;
    }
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
