// The fighter's own operations: rage, totem value, health, attribute effects of its
// status effects, statistics, grid places; and the small records every step builds.
#include "server/battle/Combat.h"
#include "server/battle/FightOdd.h"
#include "server/battle/FightTypes.h"
#include "server/battle/FreeList.h"
#include "server/battle/Targeting.h"

namespace server {

// ---------------------------------------------------------------------------------------
// Logs and notices.

trans::SFightLog FightLog::toRecord() const {
  // Each line is copied out of its shared reference, so the record is a snapshot: a later change
  // to a line of this log does not reach it. The list must hold no null reference, since each one
  // is dereferenced.
  trans::SFightLog r;
  r.round = round;
  r.order = order;
  r.orderTargetList.reserve(orderTargetList.size());
  for (const LineRef& l : orderTargetList) r.orderTargetList.push_back(*l);
  return r;
}

// Takes the fighter's numbers as they are at the call. A caller that changes hp or rage afterwards
// has to write the new number into the line itself, as the bomb step does with hp. The maximum hp
// comes from last_ext_able, so status effects count in it.
LineRef newLine(const SFightSoldier& f) {
  LineRef l = LineRef::make();
  l->guid = f.guid;
  l->attr = f.attr;
  l->rage = f.rage;
  l->hp = f.hp;
  l->totem_value = f.getTotemValue();
  l->max_hp = f.last_ext_able.hp;
  l->fight_type = static_cast<std::uint16_t>(tc::kFightCommon);
  return l;
}

trans::SFightOddSet oddNotice(const SFightSoldier& holder, std::uint32_t setType,
                              const SFightOdd& odd) {
  trans::SFightOddSet n;
  n.guid = holder.guid;
  n.set_type = static_cast<std::uint8_t>(setType);
  n.fightOdd = odd.plain();
  return n;
}

// Null targets are skipped, so the notice can name fewer fighters than the list has entries; an
// empty list gives a notice without targets.
trans::SFightOddTriggered triggerNotice(std::uint32_t useGuid, std::uint32_t oddId,
                                        const Soldiers& targets) {
  trans::SFightOddTriggered n;
  n.use_guid = useGuid;
  n.odd_id = oddId;
  n.targetList.reserve(targets.size());
  for (const SFightSoldier* t : targets)
    if (t) n.targetList.push_back(t->simple());
  return n;
}

// ---------------------------------------------------------------------------------------
// Status instances.

OddRef SFightOdd::newOdd(const OddPtr& row) {
  // With a null row the id, level and status fields stay as make() left them, while the count
  // still starts at 1.
  OddRef o = OddRef::make();
  if (row) {
    o->id = toWhole(row->id);
    o->level = toWhole<std::uint8_t>(row->level);
    o->status_id = toWhole<std::uint16_t>(cate(row->status));
    o->status_value = toWhole(objid(row->status));
  }
  o->now_count = 1;
  o->podd = row;
  return o;
}

// Copies only the record part. The row pointer is not set from the record; lookUpRow finds it by
// id and level.
OddRef SFightOdd::newtable(const trans::SFightOdd& rec) {
  OddRef o = OddRef::make();
  static_cast<trans::SFightOdd&>(*o) = rec;
  return o;
}

void SFightOdd::lookUpRow() {
  // The full qualification is needed: inside the class, the member findOdd hides the namespace
  // function of that name.
  podd = ::server::findOdd(id, level);
}

// ---------------------------------------------------------------------------------------
// Binding and records.

namespace {

// The fighters a thread keeps for its next fights (SFightSoldier::spare). Not kept under
// the address checker, so that a fighter used after its fight went is still reported.
class SparedFighters {
 public:
  // One list per thread, so taking and keeping need no lock.
  static SparedFighters& mine() {
    thread_local SparedFighters s;
    return s;
  }
  SoldierRef take() {
    if (list_.empty()) return nullptr;
    SoldierRef f = std::move(list_.back());
    list_.pop_back();
    return f;
  }
  // Moves from f only when it returns true. After false the caller still owns the fighter and has
  // to release it.
  bool keep(SoldierRef& f) {
#if defined(__SANITIZE_ADDRESS__)
    (void)f;
    return false;
#else
    if (list_.size() >= kMax) return false;
    list_.push_back(std::move(f));
    return true;
#endif
  }

 private:
  static constexpr std::size_t kMax = 64;  // a few fights' worth
  std::vector<SoldierRef> list_;
};

}  // namespace

void SFightSoldier::spare(SoldierRef& f) {
  // Only a fighter with no other owner may be reused; otherwise a holder of the old reference
  // would see it turn into a fighter of another fight. A shared one merely loses this reference.
  if (f && f.use_count() == 1) {
    SFightSoldier& s = *f;
    // Cleared before the fighter is put away, so that a spared fighter does not hold on to its
    // status instances or point at a fight that may be gone. The kept skill rows and side were
    // looked up in that fight and go with it, together with the stamps that vouch for them.
    s.odd_list.clear();
    s.fight = nullptr;
    s.skillsKept_ = {};
    s.skillsKeptNext_ = 0;
    s.skillsKeptLast_ = 0;
    s.skillsKeptFor_ = 0;
    s.sideKept_ = nullptr;
    s.sideKeptFor_ = 0;
    s.sideKeptGuid_ = 0;
    if (SparedFighters::mine().keep(f)) return;
  }
  // Reached when f is null, shared or refused by a full list. When the fighter was kept, f was
  // moved from and is already empty, so the caller's reference is null on either path.
  f.reset();
}

SoldierRef SFightSoldier::newSoldier(const trans::SFightSoldier& rec) {
  // A spared fighter comes first and a new one is made only when the thread has none; the record
  // is then assigned over its base part.
  SoldierRef f = SparedFighters::mine().take();
  if (!f) f = std::make_shared<SFightSoldier>();
  static_cast<trans::SFightSoldier&>(*f) = rec;
  // The class has its own odd_list of instances, which hides the record's list of plain records.
  // The base list is emptied so that the statuses exist once, in the instance list that the loop
  // fills.
  f->trans::SFightSoldier::odd_list.clear();
  f->odd_list.reserve(rec.odd_list.size());
  for (const trans::SFightOdd& o : rec.odd_list) f->odd_list.push_back(SFightOdd::newtable(o));
  return f;
}

trans::SFightSoldier SFightSoldier::toRecord() const {
  // The base part carries no statuses, as newSoldier emptied that list, so they are written back
  // from the live instances.
  trans::SFightSoldier r = static_cast<const trans::SFightSoldier&>(*this);
  r.odd_list.clear();
  r.odd_list.reserve(odd_list.size());
  for (const OddRef& o : odd_list) r.odd_list.push_back(o->plain());
  return r;
}

trans::SFightSoldierSimple SFightSoldier::simple() const {
  return static_cast<const trans::SFightSoldierSimple&>(*this);
}

// A small cache in front of the fight's skill lookup. It needs a fight, as the pointer is used
// without a test, and it stores plain pointers that own nothing.
const SkillRecord* SFightSoldier::lookUpKeptSkillRow(double skillId, double skillLevel) const {
  // A changed sides stamp drops every kept row at once, so a row found under an earlier stamp is
  // not returned.
  if (skillsKeptFor_ != fight->sidesStamp()) {
    skillsKept_ = {};
    skillsKeptFor_ = fight->sidesStamp();
  }
  for (unsigned i = 0; i < skillsKept_.size(); ++i) {
    const KeptSkill& k = skillsKept_[i];
    if (k.set && k.id == skillId && k.level == skillLevel) {
      skillsKeptLast_ = i;
      return k.row;
    }
  }
  // On a miss the slots are overwritten in turn: with four slots, the fifth different skill would
  // replace the first. A null row is kept too, so an unknown skill is not looked up again under
  // the same stamp.
  skillsKeptLast_ = skillsKeptNext_++ % skillsKept_.size();
  KeptSkill& k = skillsKept_[skillsKeptLast_];
  k = {skillId, skillLevel, fight->skillRow(skillId, skillLevel).get(), true};
  return k.row;
}

SFightPlayerInfo* SFightSoldier::lookUpSide() const {
  // The stamp and the user guid are stored beside the result because the answer holds only for
  // that pair. A null result is stored as well.
  sideKept_ = fight->findUser(selfUserGuid);
  sideKeptFor_ = fight->sidesStamp();
  sideKeptGuid_ = selfUserGuid;
  return sideKept_;
}

// ---------------------------------------------------------------------------------------
// Rage, totem value, health.

void SFightSoldier::addRageBy(double n) {
  // The fixed part is added first, then the percentage in ten-thousandths: 20 rage with a fix of 5
  // and p of 2000 gives 25 * 1.2 = 30.
  const FightExtAble& e = last_ext_able;
  double fix = static_cast<double>(e.recover_add_fix) - static_cast<double>(e.recover_del_fix);
  double p = static_cast<double>(e.recover_add_per) - static_cast<double>(e.recover_del_per);
  if (OddRef buff = findFightOdd(*this, tc::kFightOddRageBuff)) p = p + buff->status_value;
  n = n + fix;
  // Tested after the fix was added, so a holder of this status gains nothing, not even the fixed
  // part.
  if (findFightOdd(*this, tc::kFightOddStone)) n = 0;
  if (n < 0) n = 0;
  // The floor keeps the factor at 1.1 or more: with p at 0, a gain of 20 becomes 22.
  if (p < 1000) p = 1000;
  n = whole(n * (1 + p / 10000));
  double r = static_cast<double>(rage) + n;
  if (r > 100) r = 100;
  rage = toWhole(r);
}

void SFightSoldier::delRageBy(double n) {
  // Rage stops at 0, so taking 50 from 30 leaves 0; the log still shows the 50 asked for.
  double r = static_cast<double>(rage) - n;
  rage = toWhole(r < 0 ? 0 : r);
  if (fight && fight->logOn())
    fight->flog("soldier(", name, "):", guid, " delRage:", n, " nowrage:", rage);
}

void SFightSoldier::addTotemValueBy(double n) {
  if (SFightPlayerInfo* s = side()) s->addTotemValue(n);
}

void SFightSoldier::delTotemValue(double n) {
  // The value belongs to the side, not the fighter, so all fighters of the side draw on one total.
  // A zero cost or a fighter without a side changes nothing and writes no log.
  if (n == 0) return;
  SFightPlayerInfo* s = side();
  if (!s) return;
  double v = static_cast<double>(s->totem_value) - n;
  s->totem_value = toWhole(v < 0 ? 0 : v);
  if (fight && fight->logOn())
    fight->flog("soldier guid(", name, "):", guid, " del totemvalue:", n, " now:", s->totem_value);
}

void SFightSoldier::addHP(double n) {
  // The cap is the current maximum with status effects. The recover statistic takes the full n:
  // healing 300 at 900 of 1000 hp sets 1000 and adds 300.
  double maxHp = last_ext_able.hp;
  double h = static_cast<double>(hp) + n;
  hp = toWhole(h > maxHp ? maxHp : h);
  addEndInfoRecover(n);
  if (fight && fight->logOn())
    fight->flog("soldier(", name, "):", guid, " addHP:", n, " nowhp:", hp);
}

void SFightSoldier::addPlayFlag() {
  if (!isTotem()) isPlay = 1;
}

// Counts twice: on the instance, whose count goes with it, and on the fighter by status id, where
// the count outlasts the instance. A first use starts from the map's default of 0.
void SFightSoldier::addOddCount(SFightOdd& odd) {
  odd.use_count = odd.use_count + 1;
  limitCountAll[odd.id] = limitCountAll[odd.id] + 1;
}

// ---------------------------------------------------------------------------------------
// Attribute effects of status instances.

namespace {

// The delta is worked from fight_ext_able, not from last_ext_able, so other statuses' effects do
// not feed into it. The stack count matters only when effect_count is 1: then now_count 3 passes 3
// stacks, otherwise 1.
FightExtAble oddDelta(const SFightSoldier& f, SFightOdd& odd, const OddRecord& row) {
  double stacks = num(row.effect_count) == 1 ? static_cast<double>(odd.now_count) : 1.0;
  return ToFightExtAble(cate(row.effect), f.fight_ext_able, objid(row.effect), stacks, f.fight);
}

// The holder loses a delta: its block shrinks, and the health part is taken through the
// intake rules with the holder as its own source, on a line of its own.
void loseDelta(SFightSoldier& f, const FightExtAble& delta, const SFightOdd& odd, Lines* lines) {
  // Shrunk before the line is made, so the line already shows the lowered maximum.
  f.last_ext_able = subExt(f.last_ext_able, delta);
  if (delta.hp != 0) {
    LineRef l = newLine(f);
    l->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
    l->fight_value = delta.hp;
    // Pushed before reduceHP so that it stands ahead of whatever lines the intake adds. Without a
    // list the line is still made, because reduceHP writes to it.
    if (lines) lines->push_back(l);
    reduceHP(f, &f, delta.hp, lines, l.get(), odd.id);
  }
}

}  // namespace

void SFightSoldier::addFightExt(SFightOdd& odd, Lines* lines) {
  const OddPtr& row = odd.findOdd();
  // An effect category of 0 means the status changes no attributes.
  if (!row || cate(row->effect) == 0) return;
  FightExtAble delta = oddDelta(*this, odd, *row);
  if (val(row->effect) == tc::kFightEffectTypeBuff) {
    // The maximum has to rise before addHP runs, since addHP caps at last_ext_able.hp; the other
    // way round, a fighter at full health would gain nothing.
    last_ext_able = addExt(last_ext_able, delta);
    if (delta.hp != 0) {
      LineRef l = newLine(*this);
      l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
      l->odd_id = odd.id;
      l->fight_value = delta.hp;
      if (lines) lines->push_back(l);
      addHP(delta.hp);
    }
  } else {
    // An effect that is not a buff takes its delta away as soon as it is put on.
    loseDelta(*this, delta, odd, lines);
  }
}

void SFightSoldier::delFightExt(SFightOdd& odd, Lines* lines) {
  const OddPtr& row = odd.findOdd();
  if (!row) return;
  FightExtAble delta = oddDelta(*this, odd, *row);
  // The reverse of addFightExt: ending a debuff gives the block its delta back, and ending another
  // effect takes the delta away through loseDelta, health included.
  if (val(row->effect) == tc::kFightEffectTypeDebuff) {
    last_ext_able = addExt(last_ext_able, delta);
    if (delta.hp != 0 && lines) {
      LineRef l = newLine(*this);
      l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
      l->odd_id = odd.id;
      l->fight_value = delta.hp;
      lines->push_back(l);
    }
  } else {
    loseDelta(*this, delta, odd, lines);
  }
}

// ---------------------------------------------------------------------------------------
// Statistics and grid.

namespace {

// The fighter's camp's statistics: found in place, made by the fight the first time.
trans::SFightEndInfo& campEndInfo(const SFightSoldier& f) {
  // Needs a fight, which the callers test first. The reference points into the fight's own entry,
  // so callers add to it directly.
  const std::uint32_t camp = f.getCamp();
  auto it = f.fight->fightEndInfo.find(camp);
  return it != f.fight->fightEndInfo.end() ? it->second : f.fight->endInfo(camp);
}

}  // namespace

void SFightSoldier::addEndInfoHurt(double n) {
  // Zero returns early, so it does not make an entry for a camp that has none yet.
  if (n == 0 || !fight) return;
  auto& e = campEndInfo(*this);
  e.hurt = toWhole(static_cast<double>(e.hurt) + n);
}

void SFightSoldier::addEndInfoMagicHurt(double n) {
  if (n == 0 || !fight) return;
  auto& e = campEndInfo(*this);
  e.magic_hurt = toWhole(static_cast<double>(e.magic_hurt) + n);
}

void SFightSoldier::addEndInfoRecover(double n) {
  if (n == 0 || !fight) return;
  auto& e = campEndInfo(*this);
  e.recover = toWhole(static_cast<double>(e.recover) + n);
}

void SFightSoldier::AddEndInfoDeadCount() {
  if (fight) campEndInfo(*this).dead_count += 1;
}

void SFightSoldier::addEndInfoAttack() {
  if (fight) campEndInfo(*this).attack_count += 1;
}

void SFightSoldier::addEndInfoDodge() {
  if (fight) campEndInfo(*this).dodge_count += 1;
}

// Summons can stand before the grid (station - 4): stations are signed.
std::uint32_t SFightSoldier::getPostion() const { return depthOfStation(stationOf(*this)); }

std::uint32_t SFightSoldier::getRow() const { return rowOfStation(stationOf(*this)); }

// ---------------------------------------------------------------------------------------
// Sides.

bool SFightPlayerInfo::checkEnd() const {
  // Totems do not keep a side in the fight. A side with no fighters, or with totems alone, counts
  // as ended.
  for (const SoldierRef& f : soldier_list)
    if (!f->checkEnd() && !f->isTotem()) return false;
  return true;
}

Soldiers SFightPlayerInfo::getLiveSoldier() const {
  Soldiers r;
  r.reserve(soldier_list.size());
  getLiveSoldier(r);
  return r;
}

// Refills the caller's vector, so one vector can serve many calls without new allocations. The
// pointers are borrowed from soldier_list and keep its order; they own nothing.
void SFightPlayerInfo::getLiveSoldier(Soldiers& into) const {
  into.clear();
  for (const SoldierRef& f : soldier_list)
    if (!f->checkEnd() && !f->isTotem()) into.push_back(f.get());
}

std::uint32_t SFightPlayerInfo::getDeadSoldierCount() const {
  std::uint32_t n = 0;
  for (const SoldierRef& f : soldier_list)
    if (f->checkEnd() && !f->isTotem()) ++n;
  return n;
}

void SFightPlayerInfo::addTotemValue(double n) {
  // Each finished fighter that is not a totem raises the gain by a fifth. With 2 down, 50 becomes
  // 50 * 1.4 = 70; on a total of 960 that makes 1030, which the cap cuts to 1000. The log shows
  // the gain before the cap.
  double d = getDeadSoldierCount();
  double gain = n * (1 + 0.2 * d);
  double v = whole(static_cast<double>(totem_value) + gain);
  if (v > 1000) v = 1000;
  totem_value = toWhole(v);
  if (fight && fight->logOn())
    fight->flog("user guid:(", guid, ") add totemvalue:", whole(gain), " now:", totem_value);
}

trans::SFightPlayerInfo SFightPlayerInfo::toRecord() const {
  // As with a fighter's statuses, the side's own soldier_list hides the record's, so the record
  // list is rebuilt from the live fighters.
  trans::SFightPlayerInfo r = static_cast<const trans::SFightPlayerInfo&>(*this);
  r.soldier_list.clear();
  r.soldier_list.reserve(soldier_list.size());
  for (const SoldierRef& f : soldier_list) r.soldier_list.push_back(f->toRecord());
  return r;
}

}  // namespace server
