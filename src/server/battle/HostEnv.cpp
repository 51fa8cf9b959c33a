/*
 * Sets a service root up as a host and takes a fight through its JSON file, a client-style playing
 * and the check by replay. SvrConfig comes before replayFight, which works on the registry and
 * tables it installs. Playing and replay start from the same record: replayFight calls buildFight
 * itself, while a caller of playFight calls it first. clientReport serves both, as the client's
 * end report and as the source of the verdict's end sides.
 */
#include "server/battle/HostEnv.h"

#include <cstdio>

#include "core/LogMgr.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "server/battle/FightRegistry.h"
#include "trans/Record.h"
#include "utils/Json.h"

namespace server {

// Each service is looked up first and created only when missing, so a second call keeps the
// existing objects but renews the sink, channels and path and loads the tables again.
void SvrConfig(core::Services& root, const HostConfig& config) {
  if (!root.find<HostEnv>()) root.emplace<HostEnv>();
  core::LogMgr* log = root.find<core::LogMgr>();
  if (!log) log = &root.emplace<core::LogMgr>();
  // The sink holds its own copy, since config may be gone when a line is printed.
  auto print = config.print;
  log->setSink([print](std::string_view, std::string_view text) {
    if (print)
      print(text);
    else
      std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
  });
  if (config.fightLog)
    log->open("fight");
  else
    log->close("fight");
  if (config.everyLine)
    log->open("all");
  else
    log->close("all");
  // "data" becomes "data/", while an empty folder stays empty and does not turn into "/".
  std::string dir = config.dataDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  if (HostFilePath* p = root.find<HostFilePath>())
    p->g_filePath = dir;
  else
    root.emplace<HostFilePath>(HostFilePath{dir});
  StaticDataMgr* store = root.find<StaticDataMgr>();
  if (!store) store = &root.emplace<StaticDataMgr>();
  // The load is given no folder, so the path has to be set before it.
  store->LoadStaticData();
  if (!root.find<FightRegistry>()) root.emplace<FightRegistry>();
}

// ---------------------------------------------------------------------------------------
// Fight files.

std::optional<HostFight> readHostFight(std::string_view text, std::string* error) {
  // The reason is written only when the caller passed a string; a successful read leaves that
  // string untouched.
  auto fail = [error](const char* why) -> std::optional<HostFight> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::optional<core::Value> doc = decodeJson(text);
  if (!doc || !doc->isObject()) return fail("not a JSON object");
  const core::Value& fight = doc->get("fight");
  const core::Value& report = doc->get("report");
  if (!fight.isObject()) return fail("no \"fight\" record");
  // The seed has no usable default: with another one the replay would draw other numbers and
  // disagree with the report.
  if (!fight.get("fight_randomseed").isNumber())
    return fail("the fight record has no fight_randomseed");
  // A missing report is accepted as nil, but one of any other type is refused.
  if (!report.isNil() && !report.isObject()) return fail("\"report\" is not a record");
  HostFight f;
  f.fight = trans::fromValue<trans::SFightRecord>(fight);
  f.report = trans::fromValue<trans::PQCommonFightClientEnd>(report);
  return f;
}

std::string writeHostFight(const HostFight& f) {
  core::Value doc = core::Value::object();
  doc["fight"] = trans::toValue(f.fight);
  doc["report"] = trans::toValue(f.report);
  return core::table2json(doc);
}

// ---------------------------------------------------------------------------------------
// Client play.

void buildFight(CFightData& fight, const trans::SFightRecord& record) {
  for (const trans::SFightPlayerInfo& side : record.fight_info_list) fight.addFightUser(side);
  fight.setFightType(record.fight_type);
}

void playFight(CFightData& fight, bool leftAuto,
               const std::function<void(CFightData&)>& betweenSteps) {
  // The arena types put both camps on automatic whatever leftAuto says.
  if (fight.fightType == tc::kFightTypeSingleArenaMonster ||
      fight.fightType == tc::kFightTypeSingleArenaPlayer) {
    fight.setAutoFight(1, tc::kFightLeft);
    fight.setAutoFight(1, tc::kFightRight);
  } else if (leftAuto) {
    fight.setAutoFight(1, tc::kFightLeft);
  }
  // The last round is still played: with a maximum of 20, round 20 steps and round 21 does not.
  while (!fight.checkEnd() && fight.round <= fight.getFightMaxRound()) {
    fight.roundSkillUnread();
    fight.roundSkillSoldier(false);
    if (betweenSteps) betweenSteps(fight);
  }
}

trans::PQCommonFightClientEnd clientReport(const CFightData& fight) {
  trans::PQCommonFightClientEnd r;
  r.fight_id = fight.fight_id;
  r.win_camp = fight.getWinCamp();
  // Decided by the round alone, so a fight won in its last round also counts as a round-out.
  r.is_roundout = fight.getRound() >= fight.getFightMaxRound() ? 1 : 0;
  r.order_list = fight.orderList;
  for (const SideRef& s : fight.userList) {
    trans::SFightPlayerSimple p;
    p.guid = s->guid;
    p.player_guid = s->player_guid;
    p.camp = s->camp;
    p.attr = s->attr;
    p.totem_value = s->totem_value;
    for (const SoldierRef& f : s->soldier_list) p.soldier_list.push_back(f->simple());
    r.fight_info_list.push_back(std::move(p));
  }
  r.fightEndInfo = fight.fightEndInfo;
  return r;
}

// ---------------------------------------------------------------------------------------
// The host's replay.

HostVerdict replayFight(const HostFight& f) {
  // The orders and end sides are registered before checkServer, and the outcome is read only after
  // it has run. A check that returns nothing counts as failed.
  FightRegistry& registry = theFightList();
  std::uint32_t id = f.fight.fight_id;
  trans::SInteger seed;
  seed.value = f.fight.fight_randomseed;
  CFightData& fight = registry.initFight(id, seed);
  buildFight(fight, f.fight);
  registry.addOrder(id, f.report.order_list);
  registry.addEndSoldier(id, f.report.fight_info_list);
  HostVerdict v;
  std::uint32_t check = registry.checkServer(id).value_or(trans::err::kErrFightCheck);
  // A report of another fight never agrees.
  if (f.report.fight_id != f.fight.fight_id) check = trans::err::kErrFightCheck;
  // The result is the replay's own, whatever the client claimed.
  v.result.fight_id = id;
  v.result.check_result = check;
  v.result.win_camp = fight.getWinCamp();
  v.result.is_roundout = registry.getRoundOut(id);
  v.result.fightEndInfo = fight.fightEndInfo;
  v.sides = clientReport(fight).fight_info_list;
  // The fight is a reference into the registry, so everything the verdict needs is taken from it
  // before this.
  registry.delFight(id);
  return v;
}

}  // namespace server
