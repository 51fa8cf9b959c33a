// The fight object: sides, fielding, round opening with its status pass, the turn list
// and its sort, one step, the preview of the next actor, totem casts on request, the end
// checks, the end statistics and the seeded draw.
#include <algorithm>
#include <atomic>
#include <utility>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/battle/Combat.h"
#include "server/battle/FightOdd.h"
#include "server/battle/FightTypes.h"
#include "server/battle/StatusTicks.h"
#include "trans/Rand.h"

namespace server {

namespace {

// A turn list never grows past this: extra turns whose data would insert a fighter for
// ever (a totem without cost or cooldown) stop here, the same way on every side.
constexpr std::size_t kMaxTurnList = 4096;

trans::SFightOrder mark(std::uint32_t guid, std::uint32_t id, std::uint32_t level = 0) {
  trans::SFightOrder o;
  o.guid = guid;
  o.order_id = id;
  o.order_level = static_cast<std::uint16_t>(level);
  return o;
}

bool fightLogWanted() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return false;
  core::LogMgr* log = root->find<core::LogMgr>();
  return log && log->isOpen("fight");
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Set-up.

CFightData::~CFightData() {
  releaseSides();
}

void CFightData::releaseSides() {
  soldierList.clear();
  soldierAttackList.clear();
  for (SideRef& s : userList) {
    if (s.use_count() != 1) continue;  // someone still reads the side and its fighters
    for (SoldierRef& f : s->soldier_list) SFightSoldier::spare(f);
  }
  userList.clear();
}

void CFightData::initFight(const trans::SInteger& seed) {
  round = 0;
  fightType = 0;
  winCamp = 0;
  isAutoFight = 0;
  disillusionIndex = 0;
  releaseSides();
  sidesChanged();
  soldierAttackListIndex = 0;
  orderList.clear();
  soldierEndList.clear();
  fightEndInfo.clear();
  checkOrderList.clear();
  skillRows_ = {};
  oddRows_ = {};
  effectRows_ = {};
  oddNesting = 0;
  random_ = nullptr;
  fightSeed = seed;
  logOn_ = fightLogWanted();
  flog("initSeed", fightSeed.value);
}

namespace {

// The side's own fields: its fighters are bound one by one, so the record's list of them
// is not copied (a deep copy of every fighter) only to be thrown away.
void copySideFields(trans::SFightPlayerInfo& to, const trans::SFightPlayerInfo& from) {
  to.guid = from.guid;
  to.player_guid = from.player_guid;
  to.camp = from.camp;
  to.attr = from.attr;
  to.flag = from.flag;
  to.isAutoFight = from.isAutoFight;
  to.totem_value = from.totem_value;
}

}  // namespace

FightLogs CFightData::addFightUser(const trans::SFightPlayerInfo& rec) {
  auto side = std::make_shared<SFightPlayerInfo>();
  copySideFields(*side, rec);
  side->fight = this;
  userList.push_back(side);
  sidesChanged();

  FightLog log;
  double noted = 0;
  for (const trans::SFightSoldier& s : rec.soldier_list) {
    SoldierRef f = SFightSoldier::newSoldier(s);
    f->fight = this;
    f->selfUserGuid = side->guid;
    f->selfFightId = fight_id;
    side->soldier_list.push_back(f);
    f->last_ext_able = f->fight_ext_able;
    flog("soldier_name:", f->name, "soldier_hp:", f->hp);
    // The carried statuses as bound; applying one may add others, which are not applied.
    std::vector<OddRef>& odds = bindingOdds_;
    odds.assign(f->odd_list.begin(), f->odd_list.end());
    for (const OddRef& o : odds) {
      o->begin_round = o->start_round;
      f->addFightExt(*o, &log.orderTargetList);
    }
    odds.clear();
    if (f->isTotem()) f->last_ext_able.rage = f->fight_index;
    if (OddRef init = findFightOdd(*f, tc::kFightOddTotemValueInit))
      noted = std::max(noted, static_cast<double>(init->status_value));
  }
  side->totem_value = toWhole(static_cast<double>(side->totem_value) + noted);
  FightLogs result;
  result.push_back(std::move(log));
  return result;
}

void CFightData::setAutoFight(std::uint32_t flag, std::uint32_t camp) {
  orderList.push_back(mark(tc::kFightRoundAuto, flag, camp));
  for (const SideRef& s : userList)
    if (s->camp == camp) s->isAutoFight = flag;
}

// ---------------------------------------------------------------------------------------
// Ends.

bool CFightData::campStands(std::uint32_t camp) const {
  // Asked before every step: the fighter that stood last time is asked first.
  Standing& kept = campStanding_[camp == tc::kFightLeft ? 0 : 1];
  if (kept.side < userList.size()) {
    const SFightPlayerInfo& s = *userList[kept.side];
    if (s.camp == camp && kept.fighter < s.soldier_list.size()) {
      const SFightSoldier& f = *s.soldier_list[kept.fighter];
      if (!f.checkEnd() && !f.isTotem()) return true;
    }
  }
  // A side stands while one of its fighters stands that is no totem (its checkEnd).
  for (std::size_t i = 0; i < userList.size(); ++i) {
    const SFightPlayerInfo& s = *userList[i];
    if (s.camp != camp) continue;
    for (std::size_t j = 0; j < s.soldier_list.size(); ++j) {
      const SFightSoldier& f = *s.soldier_list[j];
      if (!f.checkEnd() && !f.isTotem()) {
        kept = {i, j};
        return true;
      }
    }
  }
  return false;
}

bool CFightData::checkLeftEnd() const {
  return !campStands(tc::kFightLeft);
}
bool CFightData::checkRightEnd() const {
  return !campStands(tc::kFightRight);
}

bool CFightData::checkRoundEnd() const {
  // The fighters found standing on each side last time are asked first: while both
  // still stand, the round goes on and nothing else need be walked.
  auto stands = [this](std::size_t i, bool left) {
    if (i >= soldierList.size()) return false;
    const SFightSoldier& f = *soldierList[i];
    return !f.checkEnd() && (f.getCamp() == tc::kFightLeft) == left;
  };
  if (stands(leftStanding_, true) && stands(otherStanding_, false)) return false;
  bool leftAlive = false;
  bool otherAlive = false;
  for (std::size_t i = 0; i < soldierList.size(); ++i) {
    const SFightSoldier& f = *soldierList[i];
    if (f.checkEnd()) continue;
    if (f.getCamp() == tc::kFightLeft) {
      if (!leftAlive) leftStanding_ = i;
      leftAlive = true;
    } else {
      if (!otherAlive) otherStanding_ = i;
      otherAlive = true;
    }
    if (leftAlive && otherAlive) return false;
  }
  return true;
}

std::uint32_t CFightData::getWinCamp() const {
  if (checkLeftEnd()) return tc::kFightRight;
  if (checkRightEnd()) return tc::kFightLeft;
  return tc::kFightRight;
}

std::uint32_t CFightData::getFightMaxRound() const {
  switch (fightType) {
    case tc::kFightTypeTrialSurvival:
    case tc::kFightTypeTrialStrength:
    case tc::kFightTypeTrialAgile:
    case tc::kFightTypeTrialIntelligence:
      return 10;
    default:
      return 15;
  }
}

std::vector<trans::SFightPlayerInfo> CFightData::getEndUserInfo() const {
  std::vector<trans::SFightPlayerInfo> r;
  r.reserve(userList.size());
  for (const SideRef& s : userList) r.push_back(s->toRecord());
  return r;
}

std::uint32_t CFightData::getLeftDeadSoldierCount() const {
  std::uint32_t n = 0;
  for (const SideRef& s : userList)
    if (s->camp == tc::kFightLeft) n += s->getDeadSoldierCount();
  return n;
}

bool CFightData::autoFight() {
  flog("autoFight");
  // Nothing changes between a preview and the step after it, so the step takes the
  // actor's ability test and turn choice from the preview.
  PreviewedTurn next;
  while (!checkEnd() && round <= getFightMaxRound()) {
    step(unreadLogs_, next);
    trans::SFightSkillObject unread;
    next = preview(unread, false);
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Lookups.

void CFightData::sidesChanged() {
  // 0 is never a stamp, so a fighter that kept nothing yet always looks its side up.
  static std::atomic<std::uint64_t> next{1};
  sidesStamp_ = next.fetch_add(1, std::memory_order_relaxed);
}

SFightSoldier* CFightData::findSoldier(std::uint32_t guid) const {
  for (const SideRef& s : userList)
    for (const SoldierRef& f : s->soldier_list)
      if (f->guid == guid) return f.get();
  return nullptr;
}

SoldierRef CFightData::refOf(const SFightSoldier& f) const {
  for (const SideRef& s : userList)
    for (const SoldierRef& r : s->soldier_list)
      if (r.get() == &f) return r;
  for (const SoldierRef& r : soldierList)
    if (r.get() == &f) return r;
  for (const SoldierRef& r : soldierAttackList)
    if (r.get() == &f) return r;
  return nullptr;
}

SFightPlayerInfo* CFightData::findUser(std::uint32_t guid) const {
  for (const SideRef& s : userList)
    if (s->guid == guid) return s.get();
  return nullptr;
}

SFightPlayerInfo* CFightData::getTarUser(const SFightSoldier& f, double sideRule) const {
  std::uint32_t camp = f.getCamp();
  std::uint32_t target = tc::kFightLeft;
  if ((camp == tc::kFightLeft && sideRule == tc::kFightTargetOpposite) ||
      (camp == tc::kFightRight && sideRule == tc::kFightTargetSelf))
    target = tc::kFightRight;
  for (const SideRef& s : userList)
    if (s->camp == target && !s->checkEnd()) return s.get();
  return nullptr;
}

std::optional<Soldiers> CFightData::getTargetSoldier(SFightSoldier& actor,
                                                     const SkillRecord& skill) {
  double rule = num(skill.target_type);
  if (num(skill.self_costrage) == 0 && findFightOdd(actor, tc::kFightOddConfusion)) {
    if (rule == tc::kFightTargetOpposite)
      rule = tc::kFightTargetSelf;
    else if (rule == tc::kFightTargetSelf)
      rule = tc::kFightTargetOpposite;
  }
  SFightPlayerInfo* side = getTarUser(actor, rule);
  if (!side) {
    flog("++++++++++++++++not found tarUser, skill.target_type:", num(skill.target_type));
    return std::nullopt;
  }
  side->getLiveSoldier(candidates_);
  return getTargetSoldierFrom(candidates_, actor, num(skill.target_range_cond),
                              num(skill.target_range_count), num(skill.target_type),
                              num(skill.type));
}

std::optional<Soldiers> CFightData::getTargetSoldier(SFightSoldier& actor, const OddRecord& odd) {
  SFightPlayerInfo* side = getTarUser(actor, num(odd.target_type));
  if (!side) {
    flog("++++++++++++++++not found tarUser, skill.target_type:", num(odd.target_type));
    return std::nullopt;
  }
  side->getLiveSoldier(candidates_);
  return getTargetSoldierFrom(candidates_, actor, num(odd.target_range_cond),
                              num(odd.target_range_count), num(odd.target_type), num(odd.type));
}

Soldiers CFightData::getCanUseTotem() const {
  Soldiers r;
  for (const SoldierRef& f : soldierAttackList) {
    if (!f->isTotem()) break;
    SFightPlayerInfo* s = f->side();
    if (f->checkTotemSkill() && s && s->isAutoFight != 0) r.push_back(f.get());
  }
  return r;
}

bool CFightData::DisillusionNext() const {
  if (soldierAttackListIndex >= soldierAttackList.size()) return false;
  return findFightOdd(*soldierAttackList[soldierAttackListIndex], tc::kFightOddDisillusion) !=
         nullptr;
}

void CFightData::insertTurn(std::size_t position, SFightSoldier& f) {
  if (soldierAttackList.size() >= kMaxTurnList) return;
  SoldierRef ref = refOf(f);
  if (!ref) return;
  if (position < 1) position = 1;
  if (position > soldierAttackList.size() + 1) position = soldierAttackList.size() + 1;
  soldierAttackList.insert(soldierAttackList.begin() + static_cast<std::ptrdiff_t>(position - 1),
                           ref);
}

// ---------------------------------------------------------------------------------------
// Round opening.

trans::SFightEndInfo& CFightData::addEndInfo(std::uint32_t camp) {
  auto it = fightEndInfo.find(camp);
  if (it == fightEndInfo.end()) {
    it = fightEndInfo.emplace(camp, trans::SFightEndInfo{}).first;
    it->second.camp = camp;
  }
  return it->second;
}

void CFightData::updateEndInfoRound() {
  endInfo(tc::kFightLeft).round = round;
  endInfo(tc::kFightRight).round = round;
}

void CFightData::delSoldierFlag() {
  for (const SideRef& s : userList) {
    auto& list = s->soldier_list;
    for (std::size_t k = list.size(); k-- > 0;) {
      list[k]->state_list.clear();
      if (list[k]->delFlag != 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

void CFightData::setSoldier() {
  // Rebuilt in place: the field rarely changes from one call to the next, and an entry
  // that is already right is not copied again (a copy is two atomic counts).
  std::size_t n = 0;
  auto put = [&](const SoldierRef& f) {
    if (n == soldierList.size())
      soldierList.push_back(f);
    else if (soldierList[n] != f)
      soldierList[n] = f;
    ++n;
  };
  bool left = false;
  bool right = false;
  for (const SideRef& s : userList) {
    bool take = false;
    if (s->camp == tc::kFightLeft && !left && !s->checkEnd()) take = left = true;
    if (s->camp == tc::kFightRight && !right && !s->checkEnd()) take = right = true;
    if (take)
      for (const SoldierRef& f : s->soldier_list) put(f);
  }
  soldierList.erase(soldierList.begin() + static_cast<std::ptrdiff_t>(n), soldierList.end());
}

void CFightData::setAttackList() {
  soldierAttackListIndex = 0;
  disillusionIndex = 0;
  soldierAttackList.clear();
  for (const SoldierRef& f : soldierList) {
    if (f->isTotem() || !f->checkEnd() || findFightOdd(*f, tc::kFightOddDeadFighting))
      soldierAttackList.push_back(f);
  }
  sortTurnOrder(soldierAttackList);
}

FightLog CFightData::oddEffect() {
  FightLog log;
  log.orderTargetList = takeLineList();
  log.round = round;
  Lines& lines = log.orderTargetList;
  // Index walks: fighters or odds that arrive during a pass are visited too.
  // Fighters by pointer: the sides own them and free none during the pass.
  for (std::size_t i = 0; i < soldierList.size(); ++i) {
    SFightSoldier* f = soldierList[i].get();
    for (std::size_t k = f->odd_list.size(); k > 0; --k) {
      if (k > f->odd_list.size()) continue;
      const OddRef& entry = f->odd_list[k - 1];
      if (!entry->findOdd()) {
        f->odd_list.erase(f->odd_list.begin() + static_cast<std::ptrdiff_t>(k - 1));
        continue;
      }
      if (checkDelOdd(*f, round, *entry)) {
        OddRef o = entry;  // the removal erases the entry
        LineRef line = newLine(*f);
        delFightOdd(*f, o, &lines, line.get());
        lines.push_back(line);
      }
    }
  }
  for (std::size_t i = 0; i < soldierList.size(); ++i) {
    SFightSoldier* f = soldierList[i].get();
    OddRef clear = findFightOdd(*f, tc::kFightOddClearOdd);
    if (!clear) continue;
    const OddPtr& clearRow = clear->findOdd();
    if (!clearRow) continue;
    LineRef line = newLine(*f);
    Soldiers cleared;
    for (std::size_t k = f->odd_list.size(); k > 0; --k) {
      if (k > f->odd_list.size()) continue;
      OddRef o = f->odd_list[k - 1];
      const OddPtr& row = o->findOdd();
      if (!row || num(row->attr) != val(clearRow->status)) continue;
      if (fightRand() < objid(clearRow->status)) {
        delFightOdd(*f, o, &lines, line.get());
        cleared.push_back(f);
      }
    }
    line->odd_list_triggered.push_back(triggerNotice(f->guid, clear->id, cleared));
    bool removed =
        std::any_of(line->odd_list.begin(), line->odd_list.end(),
                    [](const trans::SFightOddSet& n) { return n.set_type == tc::kObjectDel; });
    if (removed) lines.push_back(line);
  }
  // The ticks go by the (id, level) of what each fighter held when its turn came.
  // With the log off a tick of a kind that does not act changes nothing, so a fighter
  // none of whose statuses acts is passed over, and such instances are not ticked.
  const bool quiet = !logOn_;
  auto acts = [](SFightOdd& o) {
    const OddPtr& row = o.findOdd();
    if (!row) return false;
    const double kind = cate(row->status);
    if (!o.tickActsKnown || o.tickActsKind != kind) {
      o.tickActsKept = tickActs(toWhole(kind));
      o.tickActsKind = kind;
      o.tickActsKnown = true;
    }
    return o.tickActsKept;
  };
  std::vector<std::pair<std::uint32_t, std::uint8_t>>& snapshot = passSnapshot_;
  for (std::size_t i = 0; i < soldierList.size(); ++i) {
    SFightSoldier* f = soldierList[i].get();
    if (quiet && std::none_of(f->odd_list.begin(), f->odd_list.end(),
                              [&](const OddRef& o) { return acts(*o); }))
      continue;
    snapshot.clear();
    for (const OddRef& o : f->odd_list) snapshot.emplace_back(o->id, o->level);
    for (const auto& [id, level] : snapshot) {
      std::size_t n = f->odd_list.size();
      for (std::size_t pos = 0; pos < n; ++pos) {
        if (pos >= f->odd_list.size()) continue;
        const OddRef& o = f->odd_list[pos];
        if (o->id != id || o->level != level) continue;
        if (quiet && !acts(*o)) continue;
        // The tick keeps its own reference to the instance.
        if (checkOdd(*f, round, *o)) server::oddEffect(*f, o, lines);
      }
    }
  }
  return log;
}

void CFightData::roundInit(FightLogs& result) {
  flog("roundFight,fightguid:", fight_id);
  round += 1;
  if (round > getFightMaxRound()) {
    orderList.push_back(mark(0, tc::kFightRoundInit));
    return;
  }
  updateEndInfoRound();
  delSoldierFlag();
  setSoldier();
  FightLog log = oddEffect();
  log.order = mark(0, tc::kFightRoundInit);
  orderList.push_back(mark(0, tc::kFightRoundInit));
  result.push_back(std::move(log));
  if (checkRoundEnd()) return;
  setSoldier();
  setAttackList();
}

// ---------------------------------------------------------------------------------------
// A step.

std::optional<FightLogs> CFightData::roundSkill() {
  FightLogs logs;
  if (!roundSkill(logs)) return std::nullopt;
  return logs;
}

void CFightData::dropLogs(FightLogs& logs) {
  for (FightLog& log : logs) {
    if (spareLineLists_.size() >= 16 || log.orderTargetList.capacity() == 0) continue;
    log.orderTargetList.clear();
    spareLineLists_.push_back(std::move(log.orderTargetList));
  }
  logs.clear();
}

bool CFightData::roundSkill(FightLogs& result) {
  return step(result, PreviewedTurn{});
}

bool CFightData::step(FightLogs& result, const PreviewedTurn& previewed) {
  dropLogs(result);
  // A preview that found an actor has just seen the round go on.
  if (round == 0 || (!previewed.actor && checkRoundEnd())) {
    roundInit(result);
    return true;
  }
  soldierAttackListIndex += 1;
  if (soldierAttackListIndex > soldierAttackList.size()) {
    roundInit(result);
    return true;
  }
  // Bound once for the step: the sides own the fighters and free none during it.
  SFightSoldier* actor = soldierAttackList[soldierAttackListIndex - 1].get();
  // The preview just before found this actor able and set its order; the draws of that
  // test and choice are the ones this step would make (the preview drew nothing more).
  const bool ready = previewed.actor == actor;
  if (!ready && !actor->canAttack()) {
    flog("========something must wrong!!");
    return true;
  }
  trans::SFightOrder order;
  if (ready) {
    order = actor->order;
    fightSeed.value = previewed.seedAfter;
  } else {
    order = actor->setOrder();
  }
  const SkillRecord* skill = skillRowOf(*actor, order.order_id, order.order_level);
  if (!skill) return false;
  orderList.push_back(order);
  std::optional<FightLog> main = useSkill(*actor);
  if (!main) return true;
  result.push_back(std::move(*main));

  auto act = [&](const trans::SFightOrder& requested) {
    actor->setOrder(&requested);
    if (std::optional<FightLog> l = useSkill(*actor)) result.push_back(std::move(*l));
  };
  // Extra actions.
  if (OddRef o = findFightOdd(*actor, tc::kFightOddAttackToSkill)) {
    if (fightRand() < static_cast<double>(o->status_value)) {
      if (const OddPtr& row = o->findOdd())
        act(mark(actor->guid, toWhole(first(row->addodd)), toWhole(second(row->addodd))));
    }
  }
  auto doubleHit = [&](std::uint32_t kind, double type) __attribute__((always_inline)) {
    OddRef o = findFightOdd(*actor, kind);
    if (!o || num(skill->type) != type || num(skill->self_costrage) != 0 ||
        num(skill->disillusion) != 0)
      return;
    if (!(fightRand() < static_cast<double>(o->status_value))) return;
    if (!o->findOdd()) return;
    actor->state_list[kind] = kind;
    act(skillOrder(*actor, 1, OrderLevel::kLow16));
    actor->state_list.erase(kind);
  };
  doubleHit(tc::kFightOddPhysicalDoubleHit, tc::kFightPhysical);
  doubleHit(tc::kFightOddMagicDoubleHit, tc::kFightMagic);
  if (actor->state_list.count(tc::kFightOddPursuit)) {
    act(skillOrder(*actor, 1, OrderLevel::kLow16));
    actor->state_list.erase(tc::kFightOddPursuit);
  }
  if (actor->state_list.count(tc::kFightOddSuperPursuit)) {
    act(skillOrder(*actor, 2, OrderLevel::kLow16));
    actor->state_list.erase(tc::kFightOddSuperPursuit);
  }
  // Double hit: extra turns right after this one.
  if (OddRef o = findFightOdd(*actor, tc::kFightOddDoubleHit)) {
    if (num(skill->disillusion) == 0 && !actor->state_list.count(tc::kFightOddDoubleHit) &&
        !findFightOdd(*actor, tc::kFightOddDisillusion)) {
      double chance = o->status_value;
      double k = 0;
      if (OddRef b = findFightOdd(*actor, tc::kFightOddDoubleHitBuff)) {
        if (const OddPtr& brow = b->findOdd()) {
          chance = chance + val(brow->status);
          k = b->status_value;
        }
      }
      if (fightRand() < chance) {
        actor->state_list[tc::kFightOddDoubleHit] = tc::kFightOddDoubleHit;
        for (double t = 0; t < 1 + k && soldierAttackList.size() < kMaxTurnList; ++t)
          insertTurn(soldierAttackListIndex + 1, *actor);
      }
    }
  }
  // Ready totems act next, before the extra double-hit turns: the first of
  // getCanUseTotem(), unless a Disillusion turn comes next (both tests only read).
  for (const SoldierRef& t : soldierAttackList) {
    if (!t->isTotem()) break;
    SFightPlayerInfo* s = t->side();
    if (!t->checkTotemSkill() || !s || s->isAutoFight == 0) continue;
    if (!DisillusionNext()) insertTurn(soldierAttackListIndex + 1, *t);
    break;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// The preview of the next actor.

trans::SFightSkillObject CFightData::roundSkillSoldier(bool withTargets) {
  trans::SFightSkillObject result;
  preview(result, withTargets);
  return result;
}

CFightData::PreviewedTurn CFightData::preview(trans::SFightSkillObject& result,
                                              bool withTargets) {
  // The choice's draws are undone below, so a caller that ignores the targets may skip it.
  withTargets = withTargets || logOn_ || random_;
  result.round = round;
  std::uint32_t saved = fightSeed.value;
  for (;;) {
    if (checkRoundEnd()) {
      result.order = mark(0, tc::kFightRoundEnd);
      return {};
    }
    if (soldierAttackListIndex >= soldierAttackList.size()) {
      result.order = mark(0, tc::kFightRoundInit);
      return {};
    }
    // The sides own the fighters and free none during a step.
    SFightSoldier* cand = soldierAttackList[soldierAttackListIndex].get();
    const bool undrawn = fightSeed.value == saved;  // no fighter passed over drew
    if (cand->canAttack()) {
      cand->setOrder();
      const SkillRecord* skill =
          cand->order.order_id != 0
              ? skillRowOf(*cand, cand->order.order_id, cand->order.order_level)
              : nullptr;
      if (skill) {
        // The step tests and chooses from the seed as it was: when nothing passed over
        // drew, its draws are these. Only a quiet fight without a random source hands
        // them on; otherwise the step draws (and writes) again.
        PreviewedTurn turn;
        if (!withTargets && undrawn) turn = {cand, fightSeed.value};
        result.order = cand->order;
        if (withTargets) {
          if (std::optional<Soldiers> targets = getTargetSoldier(*cand, *skill))
            for (SFightSoldier* t : *targets) result.targetList.push_back(t->simple());
        }
        cand->addPlayFlag();
        flog("fightseed", fightSeed.value);
        fightSeed.value = saved;
        return turn;
      }
    }
    soldierAttackListIndex += 1;
  }
}

// ---------------------------------------------------------------------------------------
// A totem cast on request.

std::optional<FightLogs> CFightData::useTotemSkill(SFightSoldier& totem) {
  if (!totem.isTotem()) return std::nullopt;
  FightLogs result;
  // Nothing once the fight is decided: the host's replay stops there, and a totem stays
  // on the field after its camp is beaten, so the round-end test alone lets it act on.
  if (checkRoundEnd() || checkEnd() || round > getFightMaxRound()) return result;
  trans::SFightOrder order = skillOrder(totem, 1, OrderLevel::kLow16);
  const SkillRecord* skill = skillRowOf(totem, order.order_id, order.order_level);
  if (skill && totem.canAttack() && totem.checkTotemSkill()) {
    orderList.push_back(order);
    totem.setOrder(&order);
    if (std::optional<FightLog> l = useSkill(totem)) result.push_back(std::move(*l));
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// Saving and restoring.

trans::CFightData CFightData::toRecord() const {
  trans::CFightData r;
  r.fight_id = fight_id;
  r.round = round;
  r.fightType = fightType;
  r.winCamp = winCamp;
  r.isAutoFight = isAutoFight;
  r.disillusionIndex = disillusionIndex;
  std::uint32_t key = 1;
  for (const SideRef& s : userList) r.userList.emplace(key++, s->toRecord());
  for (const SoldierRef& f : soldierList) r.soldierList.push_back(f->toRecord());
  for (const SoldierRef& f : soldierAttackList) r.soldierAttackList.push_back(f->toRecord());
  r.soldierAttackListIndex = soldierAttackListIndex;
  r.orderList = orderList;
  // The client's end fighters, all sides in one list (the check compares by guid).
  for (const trans::SFightPlayerSimple& side : soldierEndList)
    for (const trans::SFightSoldierSimple& f : side.soldier_list) {
      trans::SFightSoldier s;
      static_cast<trans::SFightSoldierSimple&>(s) = f;
      r.soldierEndList.push_back(std::move(s));
    }
  r.fightSeed = fightSeed;
  r.fightEndInfo = fightEndInfo;
  return r;
}

std::unique_ptr<CFightData> CFightData::fromRecord(const trans::CFightData& rec) {
  auto fight = std::make_unique<CFightData>();
  CFightData& f = *fight;
  f.fight_id = rec.fight_id;
  f.round = rec.round;
  f.fightType = rec.fightType;
  f.winCamp = rec.winCamp;
  f.isAutoFight = rec.isAutoFight;
  f.disillusionIndex = rec.disillusionIndex;
  for (const auto& [key, srec] : rec.userList) {
    (void)key;
    auto side = std::make_shared<SFightPlayerInfo>();
    static_cast<trans::SFightPlayerInfo&>(*side) = srec;
    side->trans::SFightPlayerInfo::soldier_list.clear();
    side->fight = &f;
    for (const trans::SFightSoldier& s : srec.soldier_list) {
      SoldierRef soldier = SFightSoldier::newSoldier(s);
      soldier->fight = &f;
      side->soldier_list.push_back(soldier);
    }
    f.userList.push_back(side);
  }
  f.sidesChanged();
  // The field and the turn list name the sides' own fighters.
  auto bound = [&f](std::uint32_t guid) -> SoldierRef {
    for (const SideRef& s : f.userList)
      for (const SoldierRef& x : s->soldier_list)
        if (x->guid == guid) return x;
    return nullptr;
  };
  for (const trans::SFightSoldier& s : rec.soldierList)
    if (SoldierRef x = bound(s.guid)) f.soldierList.push_back(x);
  for (const trans::SFightSoldier& s : rec.soldierAttackList)
    if (SoldierRef x = bound(s.guid)) f.soldierAttackList.push_back(x);
  f.soldierAttackListIndex = rec.soldierAttackListIndex;
  f.orderList = rec.orderList;
  if (!rec.soldierEndList.empty()) {
    trans::SFightPlayerSimple side;
    for (const trans::SFightSoldier& s : rec.soldierEndList) side.soldier_list.push_back(s);
    f.soldierEndList.push_back(std::move(side));
  }
  f.fightSeed = rec.fightSeed;
  f.fightEndInfo = rec.fightEndInfo;
  f.logOn_ = fightLogWanted();
  return fight;
}

// ---------------------------------------------------------------------------------------
// The seeded draw and the log.

std::int32_t CFightData::fightRand(std::int32_t n) {
  // Drawn about a thousand times a fight: the plain draw pays nothing for the log.
  if (!logOn_ && !random_) return trans::rand(0, n, fightSeed);
  return fightRandNoted(n);
}

std::int32_t CFightData::fightRandNoted(std::int32_t n) {
  flog("fight_seed:", fightSeed.value);
  if (random_) return random_->draw(n, fightSeed);
  return trans::rand(0, n, fightSeed);
}

void CFightData::writeLog(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (core::LogMgr* log = root->find<core::LogMgr>()) log->log("fight", text);
}

}  // namespace server
