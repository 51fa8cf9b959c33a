/*
 * Turns design-table rows into player entries for a fight, with no server reply involved.
 * createUser drives the work: it looks up one row, adds its monsters, then its totems, and hands
 * each soldier the next guid. Monsters take their stats, skills and odds from their own record,
 * plus odds granted by the row's totems according to where both stand. Nothing is stored between
 * calls; a lookup that finds no row skips that item, and only a missing fight row yields no entry
 * at all.
 */
#include "game/fight/FightCollaborationistMgr.h"

#include <cmath>
#include <cstdlib>

#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

// Table numbers are optional doubles: unset, negative and non-finite values become 0, and
// fractions are cut, so 2.9 gives 2. The range test comes first because casting a negative or NaN
// double to unsigned is undefined.
std::uint32_t u32(const std::optional<double>& v) {
  const double d = v.value_or(0);
  return std::isfinite(d) && d > 0 ? static_cast<std::uint32_t>(d) : 0;
}
std::uint32_t u32(double d) { return std::isfinite(d) && d > 0 ? static_cast<std::uint32_t>(d) : 0; }

constexpr int kTotemFormationAddPosition = 1;
constexpr int kTotemFormationAddType = 2;

}  // namespace

trans::SFightSoldier FightCollaborationistMgr::createSoldier() {
  trans::SFightSoldier s;
  s.fight_ext_able.rage = 100;
  s.last_ext_able.rage = 100;
  return s;
}

trans::SFightExtAble FightCollaborationistMgr::monsterToFightExt(const server::MonsterRecord& m) {
  trans::SFightExtAble e;
  // Rage does not come from the monster record; the fields below do.
  e.rage = 100;
// The macro needs the same field name in both structs, so a stat added to only one of them fails
// to compile.
#define GC_COPY_ATTR(name) e.name = u32(m.name);
  GC_COPY_ATTR(hp)
  GC_COPY_ATTR(physical_ack)
  GC_COPY_ATTR(physical_def)
  GC_COPY_ATTR(magic_ack)
  GC_COPY_ATTR(magic_def)
  GC_COPY_ATTR(speed)
  GC_COPY_ATTR(critper)
  GC_COPY_ATTR(critper_def)
  GC_COPY_ATTR(recover_critper)
  GC_COPY_ATTR(recover_critper_def)
  GC_COPY_ATTR(crithurt)
  GC_COPY_ATTR(crithurt_def)
  GC_COPY_ATTR(hitper)
  GC_COPY_ATTR(dodgeper)
  GC_COPY_ATTR(parryper)
  GC_COPY_ATTR(parryper_dec)
  GC_COPY_ATTR(stun_def)
  GC_COPY_ATTR(silent_def)
  GC_COPY_ATTR(weak_def)
  GC_COPY_ATTR(fire_def)
  GC_COPY_ATTR(recover_add_fix)
  GC_COPY_ATTR(recover_del_fix)
  GC_COPY_ATTR(recover_add_per)
  GC_COPY_ATTR(recover_del_per)
  GC_COPY_ATTR(rage_add_fix)
  GC_COPY_ATTR(rage_del_fix)
  GC_COPY_ATTR(rage_add_per)
  GC_COPY_ATTR(rage_del_per)
#undef GC_COPY_ATTR
  return e;
}

std::vector<trans::SFightSkill> FightCollaborationistMgr::getMonsterSkill(const server::MonsterRecord& m) {
  std::vector<trans::SFightSkill> out;
  for (const auto& p : m.skills) {
    // An id of 0 marks an empty slot and is dropped.
    if (u32(p.first) != 0) out.push_back({u32(p.first), u32(p.second)});
  }
  return out;
}

std::optional<trans::SFightOdd> FightCollaborationistMgr::oddEntry(double id, double level) {
  const auto row = server::findOdd(id, level);
  // A missing row gives nothing, while a row without a status still gives an entry with its id and
  // level.
  if (!row) return std::nullopt;
  trans::SFightOdd o;
  o.id = u32(id);
  // Clamped before narrowing: level 300 becomes 255, where a bare cast would wrap to 44.
  o.level = static_cast<std::uint8_t>(std::min<std::uint32_t>(u32(level), 255));
  if (row->status) {
    o.status_id = static_cast<std::uint16_t>(std::min<std::uint32_t>(u32(row->status->cate), 65535));
    o.status_value = u32(row->status->objid);
  }
  return o;
}

std::vector<trans::SFightOdd> FightCollaborationistMgr::getMonsterOdd(const server::MonsterRecord& m) {
  std::vector<trans::SFightOdd> out;
  for (const auto& p : m.odds) {
    if (auto o = oddEntry(p.first, p.second)) out.push_back(*o);
  }
  return out;
}

void FightCollaborationistMgr::getTotemFightInfo(const server::TotemRecord& totem, double wakeLevel,
                                                 double /*speedLevel*/, trans::SFightSoldier& unit) {
  unit.soldier_id = u32(totem.id);
  unit.name = totem.name.value_or("");
  unit.attr = tc::kAttrTotem;
  unit.occupation = 0;
  const auto attr = server::findTotemAttr(totem.id, wakeLevel);
  // Without an attribute row the totem keeps its id and name but gains no skill or odd, and its
  // stats stay as the caller set them.
  if (!attr) return;
  if (attr->skill && u32(attr->skill->first) != 0) {
    unit.skill_list.push_back({u32(attr->skill->first), u32(attr->skill->second)});
  }
  if (attr->wake && u32(attr->wake->first) != 0) {
    if (auto o = oddEntry(attr->wake->first, attr->wake->second)) unit.odd_list.push_back(*o);
  }
  // Replaces the whole stat block, including the rage of 100 from createSoldier, so hitper must be
  // set afterwards.
  unit.fight_ext_able = trans::SFightExtAble{};
  unit.fight_ext_able.hitper = 20000;
}

std::optional<std::pair<int, std::vector<double>>> FightCollaborationistMgr::ParsePositionParam(
    const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const auto pct = text.find('%', from);
    parts.push_back(text.substr(from, pct == std::string::npos ? std::string::npos : pct - from));
    if (pct == std::string::npos) break;
    from = pct + 1;
  }
  // "1%2%5" gives kind 1 with {2, 5}; text without a '%', empty text included, is a single part
  // and gives nothing.
  if (parts.size() < 2) return std::nullopt;
  auto number = [](const std::string& s) {
    // A part that does not start with a number reads as 0, so a trailing '%' adds a parameter of
    // 0.
    const double d = std::strtod(s.c_str(), nullptr);
    return std::isfinite(d) ? d : 0.0;
  };
  std::vector<double> params;
  for (std::size_t i = 1; i < parts.size(); ++i) params.push_back(number(parts[i]));
  return std::pair{static_cast<int>(number(parts[0])), params};
}

bool FightCollaborationistMgr::CheckTotemFormaitonAddPosition(double type, double t, double u) {
  // Stations group in threes by floor(s / 3): 3, 4 and 5 all give 1. Type 3 compares the groups of
  // totem and monster; types 1 and 2 look only at the monster's place within its group, so type 1
  // accepts 1, 4 and 7.
  const auto lane = [](double s) { return std::floor(s / 3); };
  switch (static_cast<int>(type)) {
    case 1:
      return std::fmod(u, 3) == 1;
    case 2:
      return std::fmod(u, 3) == 2;
    case 3:
      return lane(u) == lane(t);
    default:
      return false;
  }
}

void FightCollaborationistMgr::getTotemFormationMonsterAddOdd(const server::MonsterFightConfRecord& row,
                                                              double station, std::vector<trans::SFightOdd>& odds) {
  // Each totem is tested separately, so one monster can collect odds from several.
  for (const auto& pair : row.totemadd) {
    const auto ext = server::findTotemExt(pair.first);
    if (!ext) continue;
    const auto totem = server::findTotem(ext->totem_id.value_or(0));
    if (!totem) continue;
    // The formation level picks the row here, whereas the totem's own skill and wake odd come from
    // the row of its wake level.
    const auto attr = server::findTotemAttr(totem->id, ext->formation_lv.value_or(0));
    if (!attr) continue;
    const auto parsed = ParsePositionParam(attr->formation_add_position.value_or(""));
    if (!parsed || parsed->second.empty()) continue;
    const auto& [kind, params] = *parsed;
    bool applies = false;
    if (kind == kTotemFormationAddPosition) {
      // The parameters list exact monster stations, and one match is enough.
      for (double p : params) applies = applies || p == station;
    } else if (kind == kTotemFormationAddType) {
      // Only the first parameter counts here, as the rule type; pair.second is the totem's
      // station.
      applies = CheckTotemFormaitonAddPosition(params.front(), pair.second, station);
    }
    if (!applies || !attr->formation_add_attr) continue;
    if (auto o = oddEntry(attr->formation_add_attr->first, attr->formation_add_attr->second)) odds.push_back(*o);
  }
}

std::optional<std::pair<trans::SFightPlayerInfo, std::uint32_t>> FightCollaborationistMgr::createUser(
    double index, std::uint32_t g, std::uint32_t camp) {
  const auto row = server::findMonsterFightConf(index);
  if (!row) return std::nullopt;
  trans::SFightPlayerInfo entry;
  entry.guid = g;
  entry.camp = static_cast<std::uint16_t>(camp);
  entry.attr = tc::kAttrMonster;
  for (const auto& pair : row->add) {
    if (u32(pair.first) == 0) continue;
    const auto monster = server::findMonster(pair.first);
    if (!monster) continue;
    trans::SFightSoldier s = createSoldier();
    s.guid = g;
    s.soldier_id = u32(monster->id);
    s.fight_index = u32(pair.second);
    s.name = monster->name.value_or("");
    s.attr = tc::kAttrMonster;
    s.rage = u32(monster->initial_rage);
    s.occupation = u32(monster->occupation);
    s.fight_ext_able = monsterToFightExt(*monster);
    // Must follow the stat copy, since the soldier starts at the hp just converted.
    s.hp = s.fight_ext_able.hp;
    s.skill_list = getMonsterSkill(*monster);
    s.odd_list = getMonsterOdd(*monster);
    // Appends to odd_list, so it has to run after the assignment above, which would discard these
    // odds.
    getTotemFormationMonsterAddOdd(*row, pair.second, s.odd_list);
    s.level = 0;
    // Only a soldier that is really added uses up a guid, so skipped rows leave no gaps: from 10,
    // two monsters and a totem take 10 to 12 and 13 is returned.
    ++g;
    entry.soldier_list.push_back(std::move(s));
  }
  for (const auto& pair : row->totemadd) {
    const auto ext = server::findTotemExt(pair.first);
    if (!ext) continue;
    const auto totem = server::findTotem(ext->totem_id.value_or(0));
    if (!totem) continue;
    trans::SFightSoldier s = createSoldier();
    s.guid = g;
    s.fight_index = u32(pair.second);
    // Clears the starting stats here too, because getTotemFightInfo returns before its own reset
    // when the attribute row is missing.
    s.fight_ext_able = trans::SFightExtAble{};
    getTotemFightInfo(*totem, ext->wake_lv.value_or(0), ext->speed_lv.value_or(0), s);
    ++g;
    entry.soldier_list.push_back(std::move(s));
  }
  return std::pair{std::move(entry), g};
}

}  // namespace game::fight
