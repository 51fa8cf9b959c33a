#include "FightAnswers.h"

#include <algorithm>
#include <cmath>

#include "game/fight/FightCollaborationistMgr.h"
#include "game/soldier/SoldierData.h"
#include "server/battle/FightRegistry.h"
#include "server/tables/BattleTables.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
using Monsters = game::fight::FightCollaborationistMgr;

std::uint32_t whole(double d) { return std::isfinite(d) && d > 0 && d < 4294967296.0 ? static_cast<std::uint32_t>(d) : 0; }
std::uint32_t whole(const std::optional<double>& d) { return whole(d.value_or(0)); }

// The block the hero's level, star and quality give by the design rows (the hero window's
// rule); none when a row is missing.
std::optional<trans::SFightExtAble> grownBlock(const trans::SUserSoldier& hero) {
  // The block is computed from all four rows together, so one missing row means no block at all
  // rather than a partial one.
  const auto L = server::findSoldierLv(hero.level);
  const auto S = server::findSoldierStar(hero.star);
  const auto Q = server::findSoldierQuality(hero.quality);
  const auto B = server::findSoldierBase(hero.soldier_id);
  if (!L || !S || !Q || !B) return std::nullopt;
  trans::SFightExtAble block;
  game::SoldierData::getFightValueVir(*L, *S, *Q, *B, block);
  return block;
}

// The pointer leads into the role's record, so it holds only while that list is left unchanged;
// null means no entry for the kind and guid.
const trans::SFightExtAble* recordBlock(const trans::SUserData& user, std::uint32_t attr, std::uint32_t guid) {
  const auto it = user.fightextable_map.find(attr);
  if (it == user.fightextable_map.end()) return nullptr;
  for (const auto& e : it->second)
    if (e.guid == guid) return &e.able;
  return nullptr;
}

// A hero's block as the server gives it: by its rows, else its record's; none without either.
std::optional<trans::SFightExtAble> heroBlock(const trans::SUserData& user, std::uint32_t guid,
                                              const trans::SUserSoldier& hero) {
  // The rows win even when the record holds a block, so a stale block in the record can't decide
  // the fight of a hero whose level or star has since changed.
  if (auto grown = grownBlock(hero)) return grown;
  if (const trans::SFightExtAble* held = recordBlock(user, c::kAttrSoldier, guid)) return *held;
  return std::nullopt;
}

// Gives nothing when the guid is not in the common roster, the hero has no design row, or no block
// can be found; roleSide then skips the entry.
std::optional<trans::SFightSoldier> heroFighter(const trans::SUserData& user, std::uint32_t guid) {
  const auto roster = user.soldier_map.find(c::kSoldierTypeCommon);
  if (roster == user.soldier_map.end()) return std::nullopt;
  const auto it = roster->second.find(guid);
  if (it == roster->second.end()) return std::nullopt;
  const trans::SUserSoldier& hero = it->second;
  const auto row = server::findSoldier(hero.soldier_id);
  if (!row) return std::nullopt;
  trans::SFightSoldier s = Monsters::createSoldier();
  s.attr = c::kAttrSoldier;
  s.soldier_id = hero.soldier_id;
  s.name = row->name.value_or("");
  // The field has 16 bits, so a larger number is held at 65535 instead of wrapping round; gender
  // below is held at 255 in the same way.
  s.avatar = static_cast<std::uint16_t>(std::min<std::uint32_t>(whole(row->avatar), 65535));
  s.quality = hero.quality;
  s.occupation = whole(row->occupation);
  s.equip_type = whole(row->equip_type);
  s.gender = static_cast<std::uint8_t>(std::min<std::uint32_t>(whole(row->gender), 255));
  s.level = hero.level;
  // The rage createSoldier gave is saved here because the whole block is replaced below; it goes
  // back in when the new block's rage is 0.
  const std::uint32_t rage = s.fight_ext_able.rage;
  const auto block = heroBlock(user, guid, hero);
  if (!block) return std::nullopt;
  s.fight_ext_able = *block;
  if (s.fight_ext_able.rage == 0) s.fight_ext_able.rage = rage;
  // Copied only after the rage is settled, so both blocks start out equal; hp likewise starts at
  // the block's full value.
  s.last_ext_able = s.fight_ext_able;
  s.hp = s.fight_ext_able.hp;
  // The hero's learnt levels, else the row's.
  for (const auto& p : row->skills) {
    // Only skills the row names are taken. A learnt level other than 0 replaces the row's, and the
    // result is at least 1: a row level of 2 with a learnt 5 gives 5, with a learnt 0 stays 2, and
    // a row level of 0 with nothing learnt gives 1.
    std::uint32_t id = whole(p.first), level = whole(p.second);
    if (id == 0) continue;
    for (const auto& k : hero.skill_list)
      if (k.id == id && k.level != 0) level = k.level;
    s.skill_list.push_back({id, std::max<std::uint32_t>(level, 1)});
  }
  // An odd's second number is raised to at least 1 before the lookup, and a pair for which
  // oddEntry gives nothing is left out.
  for (const auto& p : row->odds) {
    if (auto o = Monsters::oddEntry(p.first, std::max<double>(p.second, 1))) s.odd_list.push_back(*o);
  }
  return s;
}

// The guid is searched through every kind of totem the role holds. The glyphs come from the same
// kind's list, and only those that name this totem's guid go with it.
std::optional<trans::SFightSoldier> totemFighter(const trans::SUserData& user, std::uint32_t guid) {
  for (const auto& [kind, info] : user.totem_map) {
    for (const trans::STotem& t : info.totem_list) {
      if (t.guid != guid) continue;
      const auto row = server::findTotem(t.id);
      if (!row) return std::nullopt;
      trans::SFightSoldier s = Monsters::createSoldier();
      Monsters::getTotemFightInfo(*row, t.wake_lv, t.speed_lv, s);
      s.totem = t;
      for (const auto& g : info.glyph_list)
        if (g.totem_guid == t.guid) s.totem_glyph_list.push_back(g);
      return s;
    }
  }
  return std::nullopt;
}

// The blocks of every unit of one kind as the server computes them: a hero's by its level,
// star and quality rows, a totem's by its wake and speed levels; a unit without those rows
// keeps the block its record holds. Other kinds are the record's list as it stands.
std::vector<trans::SFightExtAbleInfo> unitBlocks(const trans::SUserData& user, std::uint32_t attr) {
  std::vector<trans::SFightExtAbleInfo> out;
  if (attr == c::kAttrSoldier) {
    if (const auto roster = user.soldier_map.find(c::kSoldierTypeCommon); roster != user.soldier_map.end())
      for (const auto& [guid, hero] : roster->second)
        if (auto block = heroBlock(user, guid, hero)) out.push_back({guid, attr, *block});
    return out;
  }
  // A totem's block is read off a fighter made with the same calls as in totemFighter, so the list
  // and the fight agree. A totem with neither a row nor a block in the record is left out.
  if (attr == c::kAttrTotem) {
    for (const auto& [kind, info] : user.totem_map) {
      for (const trans::STotem& t : info.totem_list) {
        if (const auto row = server::findTotem(t.id)) {
          trans::SFightSoldier s = Monsters::createSoldier();
          Monsters::getTotemFightInfo(*row, t.wake_lv, t.speed_lv, s);
          out.push_back({t.guid, attr, s.fight_ext_able});
        } else if (const trans::SFightExtAble* held = recordBlock(user, attr, t.guid)) {
          out.push_back({t.guid, attr, *held});
        }
      }
    }
    return out;
  }
  if (const auto it = user.fightextable_map.find(attr); it != user.fightextable_map.end()) out = it->second;
  return out;
}

}  // namespace

std::optional<trans::SFightPlayerInfo> FightBuilder::roleSide(const trans::SUserData& user, std::uint32_t roleId,
                                                              const std::vector<trans::SUserFormation>& lineUp,
                                                              std::uint32_t camp) {
  trans::SFightPlayerInfo side;
  side.player_guid = roleId;
  side.camp = static_cast<std::uint16_t>(camp);
  side.attr = c::kAttrPlayer;
  // Totems alone don't make a side: unless at least one hero was placed, the result is empty even
  // when totems were built.
  bool hero = false;
  // Heroes and totems number their guids apart: a unit is its kind and guid.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> taken;
  for (const trans::SUserFormation& e : lineUp) {
    const std::pair unit{e.attr, e.guid};
    // Slots run from 0 to 8; an entry beyond them, or one naming a unit already placed, is passed
    // over. A unit counts as taken only once its fighter was built, so of two entries for one hero
    // the first valid one decides the slot.
    if (e.formation_index > 8 || std::find(taken.begin(), taken.end(), unit) != taken.end()) continue;
    std::optional<trans::SFightSoldier> s;
    if (e.attr == c::kAttrSoldier) s = heroFighter(user, e.guid);
    if (e.attr == c::kAttrTotem) s = totemFighter(user, e.guid);
    if (!s) continue;
    taken.push_back(unit);
    hero = hero || e.attr == c::kAttrSoldier;
    s->fight_index = e.formation_index;
    side.soldier_list.push_back(std::move(*s));
  }
  if (!hero) return std::nullopt;
  return side;
}

std::vector<trans::SFightPlayerInfo> FightBuilder::monsterSides(double monsterId, std::uint32_t camp) {
  std::vector<trans::SFightPlayerInfo> out;
  const auto monster = server::findMonster(monsterId);
  std::vector<double> rows;
  if (monster)
    for (double index : monster->fight_monster)
      if (index != 0) rows.push_back(index);
  // The id itself is tried as a line-up row only when the monster names none, which also covers an
  // id that has no monster row.
  if (rows.empty() && server::findMonsterFightConf(monsterId)) rows.push_back(monsterId);
  for (double index : rows) {
    // Guids are numbered again when the side is added.
    if (auto made = Monsters::createUser(index, 1, camp); made && !made->first.soldier_list.empty())
      out.push_back(std::move(made->first));
  }
  // Reached also when rows were named but none of them gave a side with fighters in it, so a
  // monster that exists still yields one.
  if (out.empty() && monster) {
    trans::SFightPlayerInfo side;
    side.camp = static_cast<std::uint16_t>(camp);
    side.attr = c::kAttrMonster;
    trans::SFightSoldier s = Monsters::createSoldier();
    s.soldier_id = whole(monster->id);
    s.fight_index = 4;
    s.name = monster->name.value_or("");
    s.attr = c::kAttrMonster;
    s.rage = whole(monster->initial_rage);
    s.occupation = whole(monster->occupation);
    s.level = whole(monster->level);
    s.fight_ext_able = Monsters::monsterToFightExt(*monster);
    s.hp = s.fight_ext_able.hp;
    s.skill_list = Monsters::getMonsterSkill(*monster);
    s.odd_list = Monsters::getMonsterOdd(*monster);
    side.soldier_list.push_back(std::move(s));
    out.push_back(std::move(side));
  }
  return out;
}

// Any guids the side already carries are overwritten. With two sides of five fighters each, the
// second becomes side 2 with fighters 6 to 10. The counters belong to the builder, so one builder
// serves one record.
bool FightBuilder::add(std::optional<trans::SFightPlayerInfo> side) {
  if (!side) return false;
  side->guid = nextSide_++;
  for (trans::SFightSoldier& s : side->soldier_list) s.guid = nextFighter_++;
  record.fight_info_list.push_back(std::move(*side));
  return true;
}

bool FightBuilder::add(std::vector<trans::SFightPlayerInfo> sides) {
  bool any = false;
  // add stands before the || so that it runs for every side; the other way round, the first
  // success would short-circuit and the remaining sides would be lost.
  for (auto& s : sides) any = add(std::optional<trans::SFightPlayerInfo>(std::move(s))) || any;
  return any;
}

std::vector<trans::SUserFormation> attackLineUp(const trans::SUserData& user, std::uint32_t type) {
  // A line-up that is stored but empty counts as none, so the search goes on to the common one and
  // then to the roster.
  for (std::uint32_t t : {type, c::kFormationTypeCommon}) {
    const auto it = user.formation_map.find(t);
    if (it != user.formation_map.end() && !it->second.empty()) return it->second;
  }
  std::vector<trans::SUserFormation> out;
  static constexpr std::uint32_t kSlots[] = {4, 1, 7, 3, 5};
  const auto roster = user.soldier_map.find(c::kSoldierTypeCommon);
  if (roster == user.soldier_map.end()) return out;
  for (const auto& [guid, hero] : roster->second) {
    if (out.size() == std::size(kSlots)) break;
    // The slot is picked by how many entries are already in the list: the first hero stands in
    // slot 4, the second in 1, the third in 7. The entries carry the type asked for.
    out.push_back({guid, c::kAttrSoldier, type, kSlots[out.size()]});
  }
  return out;
}

// Sums over all sides of the camp. Totems are not counted, neither as brought nor as fallen.
Losses lossesOf(const std::vector<trans::SFightPlayerSimple>& endSides, std::uint32_t camp) {
  Losses l;
  for (const auto& side : endSides) {
    if (side.camp != camp) continue;
    for (const auto& s : side.soldier_list) {
      if (s.attr != c::kAttrSoldier) continue;
      ++l.brought;
      if (s.hp == 0) ++l.fell;
    }
  }
  return l;
}

std::uint32_t FightBook::number(trans::SFightRecord& record) {
  record.fight_id = nextId_++;
  // A fresh seed a fight (never 0: a fight needs one); the record keeps it for its replays.
  seed_ = seed_ * 1103515245u + 12345u;
  // The shift drops the lowest bit and the | 1 makes the seed odd, so it lies between 1 and 2^31 -
  // 1: a state of 8 gives 4 | 1 = 5. The state starts from a constant, so the same order of fights
  // gets the same seeds in each run.
  record.fight_randomseed = (seed_ >> 1) | 1u;
  return record.fight_id;
}

// Numbering comes before the copy, so the stored record carries the id and seed that the client
// gets and the replay needs. An empty settlement is not stored.
std::uint32_t FightBook::keep(trans::SFightRecord& record, FightSettle settleWith) {
  number(record);
  issued[record.fight_id] = record;
  if (settleWith) settle[record.fight_id] = std::move(settleWith);
  return record.fight_id;
}

// The record is taken by value, so the caller's own copy stays without id and seed; the returned
// id is the way to reach the kept fight.
std::uint32_t FightBook::issue(testing_support::StandInGameServer& wire, trans::SFightRecord record,
                               FightSettle settleWith) {
  const std::uint32_t id = keep(record, std::move(settleWith));
  trans::PRCommonFightInfo r;
  r.fight_id = record.fight_id;
  r.fight_type = record.fight_type;
  r.fight_randomseed = record.fight_randomseed;
  r.fight_info_list = record.fight_info_list;
  wire.sendOrdered(r);
  return id;
}

trans::PRCommonFightClientEnd FightBook::check(const trans::PQCommonFightClientEnd& report) {
  trans::PRCommonFightClientEnd r;
  r.fight_id = report.fight_id;
  const auto it = issued.find(report.fight_id);
  if (it == issued.end()) {
    r.check_result = trans::err::kErrFightCheck;
    return r;
  }
  const server::HostVerdict verdict = server::replayFight({it->second, report});
  r = verdict.result;
  // The verdict's result replaced the whole answer, so the reported id is put back for the client
  // to match.
  r.fight_id = report.fight_id;
  if (r.check_result == 0) {
    // Coins listed for the fight beforehand come first, then those the settlement returns. On a
    // failed check neither is paid and the settlement doesn't run.
    std::vector<trans::S3UInt32> paid = coins[report.fight_id];
    if (const auto s = settle.find(report.fight_id); s != settle.end() && s->second) {
      auto more = s->second(verdict);
      paid.insert(paid.end(), more.begin(), more.end());
    }
    r.coins_list = std::move(paid);
  }
  // Passed or failed, the fight is dropped, so a second report of the same id gets kErrFightCheck
  // and can't be paid twice. It must come last, since the iterators above point into the maps it
  // erases from.
  drop(report.fight_id);
  return r;
}

// Clears the settlement and coins along with the record; the return value tells only whether a
// record was kept.
bool FightBook::drop(std::uint32_t fightId) {
  settle.erase(fightId);
  coins.erase(fightId);
  return issued.erase(fightId) != 0;
}

trans::PRCommonFightServerEnd fightOut(const trans::SFightRecord& record) {
  auto& registry = server::theFightList();
  // The fight is registered under the record's id and seeded from it, so the record has to go
  // through FightBook::number or keep first.
  auto& fight = registry.initFight(record.fight_id, trans::SInteger{record.fight_randomseed});
  server::buildFight(fight, record);
  // The flags the client's controller gives a record of this type, so that its play of
  // the record is this fight.
  server::playFight(fight, false);
  const trans::PQCommonFightClientEnd end = server::clientReport(fight);
  trans::PRCommonFightServerEnd r;
  r.fight_id = record.fight_id;
  r.fight_type = record.fight_type;
  r.fight_randomseed = record.fight_randomseed;
  r.fight_info_list = record.fight_info_list;
  r.order_list = end.order_list;
  r.win_camp = end.win_camp;
  r.is_roundout = end.is_roundout;
  r.fightEndInfo = end.fightEndInfo;
  // Removed only after the report has been taken, because the fight reference belongs to the
  // registry.
  registry.delFight(record.fight_id);
  return r;
}

// Copies the values instead of pointing at the heroes, so the snapshot stays as it was while a
// request changes the record.
HeroRoster commonRoster(const trans::SUserData& user) {
  HeroRoster out;
  if (const auto it = user.soldier_map.find(c::kSoldierTypeCommon); it != user.soldier_map.end())
    for (const auto& [guid, hero] : it->second) out[guid] = {hero.soldier_id, hero.level, hero.star, hero.quality};
  return out;
}

void sendChangedHeroBlocks(testing_support::StandInGameServer& wire, StandInTables& tables, const trans::SUserData& user,
                           const HeroRoster& before, const std::function<void(const std::string&)>& say) {
  const auto roster = user.soldier_map.find(c::kSoldierTypeCommon);
  if (roster == user.soldier_map.end()) return;
  std::vector<std::pair<std::uint32_t, const trans::SUserSoldier*>> grown;
  for (const auto& [guid, hero] : roster->second) {
    const auto old = before.find(guid);
    // A hero under a new guid counts as changed, as does a difference in any of the four values,
    // the soldier id included.
    if (old == before.end() || !(old->second == HeroGrowth{hero.soldier_id, hero.level, hero.star, hero.quality}))
      grown.emplace_back(guid, &hero);
  }
  if (grown.empty()) return;
  std::vector<trans::PRFightExtAbleSet> sets;
  {
    // The tables are current only while the blocks are computed; the messages are gathered first
    // and sent after this scope has ended.
    StandInTables::Use host(tables);
    for (const auto& [guid, hero] : grown) {
      const auto block = grownBlock(*hero);
      if (!block) continue;  // a hero without rows keeps its record's block
      trans::PRFightExtAbleSet r;
      r.set_type = before.count(guid) ? c::kObjectUpdate : c::kObjectAdd;
      r.fightextable = {guid, c::kAttrSoldier, *block};
      sets.push_back(r);
    }
  }
  for (const auto& r : sets) {
    wire.sendOrdered(r);
    say("PRFightExtAbleSet hero " + std::to_string(r.fightextable.guid));
  }
}

bool answerFight(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, FightBook& book,
                 StandInTables& tables, trans::SUserData& user, const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  if (const auto* q = m.as<trans::PQCommonFightClientEnd>()) {
    // Kept before the check, so reports that fail or name an unknown fight are in the list too.
    book.reports.push_back(*q);
    trans::PRCommonFightClientEnd r;
    {
      StandInTables::Use host(tables);
      r = book.check(*q);
    }
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->fight_id) + ": PRCommonFightClientEnd check_result " +
        std::to_string(r.check_result) + ", win_camp " + std::to_string(r.win_camp) + ", coins " +
        std::to_string(r.coins_list.size()));
    return true;
  }
  if (const auto* q = m.as<trans::PQFormationSet>()) {
    // Replaces the whole line-up of that type. attackLineUp reads it from here, so an empty list
    // sent by the client makes later fights fall back to the common line-up.
    user.formation_map[q->formation_type] = q->formation_list;
    // The client pairs a line-up sent with a callback with this answer, and sends it again
    // until it comes.
    trans::PRFormationList r;
    r.formation_type = q->formation_type;
    r.formation_list = q->formation_list;
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->formation_type) + ": kept (" + std::to_string(q->formation_list.size()) +
        " entries); PRFormationList");
    return true;
  }
  if (const auto* q = m.as<trans::PQFightExtAbleList>()) {
    trans::PRFightExtAbleList r;
    r.attr = q->attr;
    {
      StandInTables::Use host(tables);
      r.fightextable_list = unitBlocks(user, q->attr);
    }
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->attr) + ": PRFightExtAbleList " + std::to_string(r.fightextable_list.size()) +
        " blocks");
    return true;
  }
  // Nothing is sent back for an error log, yet the request counts as handled.
  if (const auto* q = m.as<trans::PQFightErrorLog>()) {
    book.errorLogs.push_back(q->data);
    say(name + ": kept");
    return true;
  }
  return false;
}

}  // namespace standin
