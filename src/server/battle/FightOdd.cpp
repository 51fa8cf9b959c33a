// Status effects on a fighter: application with its refusals, stacking, replacement and
// value conversions, removal, plain insertion, activity, expiry and the lookups.
#include "server/battle/FightOdd.h"

#include <algorithm>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/battle/StatusTicks.h"

namespace server {

namespace {

std::int32_t drawOf(SFightSoldier& f, std::int32_t bound = 10000) {
  return f.fight ? f.fight->fightRand(bound) : 10000;
}

double largerAttackOf(const SFightSoldier& f) {
  return std::max(static_cast<double>(f.last_ext_able.physical_ack),
                  static_cast<double>(f.last_ext_able.magic_ack));
}

// value x (share / 10000), truncated: the conversions of a value by an attribute.
std::uint32_t shareOf(double base, double share) {
  return toWhole(base * (share / 10000));
}

// The nesting depth of applications, kept on the fight. A fighter that belongs to no
// fight (never the case in a running battle) counts on a per-thread counter, which the
// guard below always brings back to 0.
int& nestingOf(CFightData* fight) {
  if (fight) return fight->oddNesting;
  thread_local int detached = 0;
  return detached;
}

class NestingGuard {
 public:
  explicit NestingGuard(int& depth) : depth_(depth) { ++depth_; }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool tooDeep() const { return depth_ > kMaxOddNesting; }

 private:
  int& depth_;
};

void reportTooDeep(const SFightSoldier& holder, const OddRecord& row) {
  core::Services* root = core::Services::currentOrNull();
  core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr;
  if (log)
    log->error("setFightOdd: status applications nested too deep, odd", row.id, "level", row.level,
               "refused on fighter", holder.guid);
}

void notify(SFightSoldier& holder, Line* line, std::uint32_t setType, const SFightOdd& odd) {
  if (line) line->odd_list.push_back(oddNotice(holder, setType, odd));
}

// Appends the instance as a new status of the holder with its attribute effect.
void addNew(SFightSoldier& holder, const OddRef& odd, Lines& lines, Line& line) {
  holder.odd_list.push_back(odd);
  holder.addFightExt(*odd, &lines);
  notify(holder, &line, tc::kObjectAdd, *odd);
}

// The kinds whose value is turned into an amount when they are given.
void convertValue(SFightSoldier& holder, const SFightSoldier* caster, SFightOdd& odd) {
  auto byAttack = [&](std::uint32_t kind) {
    if (odd.status_id == kind && caster)
      odd.status_value = shareOf(largerAttackOf(*caster), odd.status_value);
  };
  if (odd.status_id == tc::kFightOddFire2 && caster) {
    odd.status_value = shareOf(largerAttackOf(*caster), odd.status_value);
    odd.id = tc::kOddFireID;
    odd.level = 1;
    odd.status_id = static_cast<std::uint16_t>(tc::kFightOddFireFix);
    odd.podd = oddRowOf(holder, tc::kOddFireID, 1);
  }
  byAttack(tc::kFightOddLightningFix);
  byAttack(tc::kFightOddAttackHpRecover);
  byAttack(tc::kFightOddRecoverCount);
  if (odd.status_id == tc::kFightOddRecoverByHP && caster)
    odd.status_value = toWhole(largerAttackOf(*caster));
  if (odd.status_id == tc::kFightOddDef) {
    odd.status_value = shareOf(holder.last_ext_able.hp, odd.status_value);
    odd.id = tc::kOddDefineID;
    odd.level = 1;
    odd.status_id = static_cast<std::uint16_t>(tc::kFightOddDefFixed);
    odd.ext_value = odd.status_value;
    // The shield keeps id 103 but is governed by the row filed under the kind's own
    // number; a shield rebuilt from its record looks up (103, 1) instead.
    odd.podd = oddRowOf(holder, tc::kFightOddDefFixed, 1);
  }
  if (odd.status_id == tc::kFightOddDefFixed) odd.ext_value = odd.status_value;
  if (odd.status_id == tc::kFightOddDefAll && caster)
    odd.status_value = shareOf(caster->last_ext_able.hp, odd.status_value);
  byAttack(tc::kFightOddIceDef);
  byAttack(tc::kFightOddDisease);
  byAttack(tc::kFightOddFireCount);
  byAttack(tc::kFightOddPoison);
  byAttack(tc::kFightOddBlood);
}

OddRef firstActive(const SFightSoldier& holder, std::uint32_t key, bool byId) {
  if (!byId && !holder.odd_list.mayHold(key)) return nullptr;
  std::uint32_t round = holder.round();
  for (const OddRef& o : holder.odd_list) {
    // An instance without a row ends the walk: what stands behind it is hidden until
    // the next status pass drops it.
    if (!o->findOdd()) return nullptr;
    std::uint32_t k = byId ? o->id : o->status_id;
    if (k == key && checkOdd(holder, round, *o)) return o;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Activity and expiry.

double limitCountAllOf(const SFightSoldier& f, std::uint32_t id) {
  auto it = f.limitCountAll.find(id);
  return it == f.limitCountAll.end() ? 0.0 : static_cast<double>(it->second);
}

// ---------------------------------------------------------------------------------------
// Lookups.

OddRef findFightOddWalk(const SFightSoldier& holder, std::uint32_t kind) {
  return firstActive(holder, kind, false);
}

OddRef findFightOddById(const SFightSoldier& holder, std::uint32_t id) {
  return firstActive(holder, id, true);
}

std::vector<OddRef> findFightOddList(const SFightSoldier& holder, std::uint32_t kind) {
  std::vector<OddRef> found;
  if (!holder.odd_list.mayHold(kind)) return found;
  std::uint32_t round = holder.round();
  for (const OddRef& o : holder.odd_list) {
    if (!o->findOdd()) break;
    if (o->status_id == kind && checkOdd(holder, round, *o)) found.push_back(o);
  }
  return found;
}

// ---------------------------------------------------------------------------------------
// Removal and plain insertion.

void delFightOdd(SFightSoldier& holder, const OddRef& odd, Lines* lines, Line* line) {
  if (!odd) return;
  auto matches = [&](const OddRef& o) { return o->id == odd->id && o->level == odd->level; };
  auto it = std::find_if(holder.odd_list.begin(), holder.odd_list.end(), matches);
  if (it == holder.odd_list.end()) return;
  OddRef found = *it;
  const OddPtr& row = odd->findOdd();
  if (!row) {
    holder.odd_list.erase(it);
    return;
  }
  if (num(row->attr) == tc::kFightOddAttrCantDel) return;
  holder.delFightExt(*odd, lines);
  notify(holder, line, tc::kObjectDel, *odd);
  // The revert may have damaged the holder, and the intake may have added or removed
  // statuses meanwhile: the instance found above is the one that leaves.
  auto again = std::find(holder.odd_list.begin(), holder.odd_list.end(), found);
  if (again != holder.odd_list.end()) holder.odd_list.erase(again);
}

void setFightOddSpe(SFightSoldier& holder, const OddRef& odd, Line& line) {
  if (!odd) return;
  holder.odd_list.push_back(odd);
  holder.addFightExt(*odd, nullptr);
  notify(holder, &line, tc::kObjectAdd, *odd);
}

// ---------------------------------------------------------------------------------------
// Application.

bool setFightOdd(SFightSoldier& holder, const OddPtr& row, std::uint32_t round,
                 std::uint32_t casterGuid, Lines& lines, Line& line) {
  if (!row) return false;
  NestingGuard nesting(nestingOf(holder.fight));
  if (nesting.tooDeep()) {
    reportTooDeep(holder, *row);
    return false;
  }
  if (holder.isTotem() && num(row->attr) == tc::kFightOddAttrDebuff) return false;

  auto fresh = [&](const OddPtr& r) {
    OddRef o = SFightOdd::newOdd(r);
    o->start_round = toWhole<std::uint16_t>(round);
    o->begin_round = o->start_round;
    o->use_guid = casterGuid;
    return o;
  };
  OddRef odd = fresh(row);
  const double rowKind = cate(row->status);

  // Immunity to the row's kind, by chance.
  if (OddRef immune = findFightOdd(holder, tc::kFightOddImmune)) {
    const OddPtr& ir = immune->findOdd();
    if (ir && rowKind == objid(ir->status) && drawOf(holder) < val(ir->status)) {
      line.odd_list_triggered.push_back(triggerNotice(holder.guid, immune->id));
      return false;
    }
  }
  // Immunity to a control class.
  if (OddRef ci = findFightOdd(holder, tc::kFightOddControlInvincible);
      ci && num(row->type) == static_cast<double>(ci->status_value)) {
    line.odd_list_triggered.push_back(triggerNotice(holder.guid, ci->id));
    return false;
  }

  SFightSoldier* caster = holder.fight ? holder.fight->findSoldier(casterGuid) : nullptr;
  // The caster turns statuses of one kind into another.
  if (caster) {
    if (OddRef dc = findFightOdd(*caster, tc::kFightOddDiseaseChange);
        dc && dc->status_value == odd->status_id) {
      if (const OddPtr& dr = dc->findOdd()) {
        if (OddPtr add = oddRowOf(holder, first(dr->addodd), second(dr->addodd))) odd = fresh(add);
      }
    }
  }
  // One heal-jump per caster on a side.
  if (rowKind == tc::kFightOddRecoverHPMin && holder.fight) {
    if (SFightPlayerInfo* side = holder.fight->getTarUser(holder, tc::kFightTargetSelf)) {
      for (std::size_t i = 0; i < side->soldier_list.size(); ++i) {
        SFightSoldier* f = side->soldier_list[i].get();
        OddRef m = findFightOdd(*f, tc::kFightOddRecoverHPMin);
        if (m && m->use_guid == casterGuid) delFightOdd(*f, m, &lines, &line);
      }
    }
  }
  convertValue(holder, caster, *odd);
  // Stun resistance.
  if (odd->status_id == tc::kFightOddStun &&
      drawOf(holder) < static_cast<double>(holder.last_ext_able.stun_def))
    return false;

  const double maxCount = num(row->max_count);
  OddRef held = findFightOddById(holder, toWhole(row->id));
  OddRef applied = odd;  // the instance that an immediate tick acts on
  if (held && maxCount >= static_cast<double>(held->now_count)) {
    const std::uint32_t heldCountBefore = held->now_count;
    if (held->level == odd->level) {
      holder.delFightExt(*held, &lines);
      held->now_count = toWhole(std::min(static_cast<double>(held->now_count) + 1, maxCount));
      held->start_round = odd->start_round;
      holder.addFightExt(*held, &lines);
      notify(holder, &line, tc::kObjectUpdate, *held);
      applied = held;
    } else if (held->level < odd->level) {
      delFightOdd(holder, held, &lines, &line);
      odd->now_count = toWhole(std::min(static_cast<double>(heldCountBefore) + 1, maxCount));
      addNew(holder, odd, lines, line);
    } else {
      return false;
    }
    // A full stack turns into the row's change status, given by the holder itself.
    if (static_cast<double>(held->now_count) == maxCount) {
      if (OddPtr change = oddRowOf(holder, first(row->changeodd), second(row->changeodd))) {
        delFightOdd(holder, held, &lines, &line);
        setFightOdd(holder, change, holder.round(), holder.guid, lines, line);
        return true;
      }
    }
  } else if (held) {
    const double limitAll = num(row->limit_count_all);
    bool replaces = held->level < odd->level ||
                    (held->level == odd->level && held->status_value < odd->status_value) ||
                    (limitAll != 0 && limitCountAllOf(holder, odd->id) >= limitAll);
    if (!replaces) return false;
    delFightOdd(holder, held, &lines, &line);
    addNew(holder, odd, lines, line);
  } else {
    addNew(holder, odd, lines, line);
  }

  if (num(row->immediately) != 0) oddEffect(holder, applied, lines);
  return true;
}

}  // namespace server
