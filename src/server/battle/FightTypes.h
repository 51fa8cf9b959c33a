#pragma once
// The battle's object model. Every battle object is one of the catalogue's records
// (trans::SFightOdd, trans::SFightSoldier, trans::SFightPlayerInfo ...) with the
// operations of its class attached, so the field names are the records' own. A live
// fighter, side or status instance is one object wherever it is listed: the lists that
// share objects hold shared pointers (soldier_list, soldierList, soldierAttackList) or,
// for status instances and log lines, the fight's own counted handles (Counted.h), and
// the record's own list of the same name is left empty while the object is live
// (toRecord() fills it again).
//
// Numbers: fields keep the records' whole-number types. Arithmetic is done in doubles
// and a value goes into a field through toWhole() (truncation toward zero; negative,
// non-finite and too large values are clamped), only where the rules say a value
// becomes whole.
//
// Logging: every battle line goes to channel "fight". A fight with logging off formats
// nothing: call fight.flog(...) (which tests the flag first) or test fight.logOn()
// before building any text yourself.
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "server/battle/Counted.h"
#include "server/battle/InlineList.h"
#include "server/battle/RowCache.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace server {

namespace tc = trans::consts;

class CFightData;
struct SFightOdd;
struct SFightSoldier;
struct SFightPlayerInfo;

using OddRef = Counted<SFightOdd>;
using SoldierRef = std::shared_ptr<SFightSoldier>;
using SideRef = std::shared_ptr<SFightPlayerInfo>;
// A transient list of fighters (targets, candidates): the sides own the fighters and
// nothing frees a fighter before the fight object goes. A field holds 18 fighters.
using Soldiers = InlineList<SFightSoldier*, 18>;

// A log line is shared: it may be appended to a step's line list and still be written
// afterwards (its rage, hp, notices), as the rules do. A summon's line also names the
// second monster (`fight_value2`), which the encoded record does not carry.
struct Line : trans::SFightOrderTarget, CountedBase {
  std::uint32_t fight_value2 = 0;

  // A line whose last handle goes is kept for the next one (Counted.h), its notice lists
  // emptied but not freed.
  static constexpr bool kKeepsStorage = true;
  // Field by field, a few hundred times a fight: a new field of the record is reset here.
  void clearForReuse() {
    static_assert(sizeof(trans::SFightOrderTarget) ==
                      40 + 2 * sizeof(std::vector<trans::SFightOddSet>),
                  "reset every field of the line record below");
    guid = 0;
    attr = 0;
    rage = 0;
    hp = 0;
    fight_attr = 0;
    fight_might = 0;
    fight_result = 0;
    fight_type = 0;
    fight_value = 0;
    totem_value = 0;
    max_hp = 0;
    odd_id = 0;
    odd_list.clear();
    odd_list_triggered.clear();
    fight_value2 = 0;
  }
};
using LineRef = Counted<Line>;
using Lines = std::vector<LineRef>;

// The log of one step (trans::SFightLog while it is being built).
struct FightLog {
  std::uint32_t round = 0;
  trans::SFightOrder order;
  Lines orderTargetList;
  trans::SFightLog toRecord() const;
};
using FightLogs = std::vector<FightLog>;

// ---------------------------------------------------------------------------------------
// Number helpers.

// A table cell as a number: an absent cell reads 0.
inline double num(const Number& n) {
  return n.value_or(0.0);
}
inline double cate(const TripleCell& t) {
  return t ? t->cate : 0.0;
}
inline double objid(const TripleCell& t) {
  return t ? t->objid : 0.0;
}
inline double val(const TripleCell& t) {
  return t ? t->val : 0.0;
}
inline double first(const PairCell& p) {
  return p ? p->first : 0.0;
}
inline double second(const PairCell& p) {
  return p ? p->second : 0.0;
}

// The whole part of v (toward zero) as a field value: non-finite and negative values
// give 0, values past the field's range its maximum. NaN fails the first test, infinity
// passes the second, and a value between converts by truncation (the same as truncating
// first, since the maximum is whole).
template <class T = std::uint32_t>
T toWhole(double v) {
  static_assert(std::is_unsigned_v<T>);
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}
// The whole part of v toward zero as a double; non-finite values give 0. A value of 2^52
// or more is already whole; below it the conversion through a 64-bit integer truncates
// (for a value of 0 or less the sign is put back, so that -0.5 and -0 still give -0).
inline double whole(double v) {
  if (v > 0 && v < 0x1p52) return static_cast<double>(static_cast<std::int64_t>(v));
  if (std::fabs(v) < 0x1p52)
    return std::copysign(static_cast<double>(static_cast<std::int64_t>(v)), v);
  return std::isfinite(v) ? v : 0.0;
}

// ---------------------------------------------------------------------------------------
// The attribute block (FightExtAble.cpp). Blocks are trans::SFightExtAble.
using FightExtAble = trans::SFightExtAble;
FightExtAble addExt(const FightExtAble& a, const FightExtAble& b);  // a + b
FightExtAble subExt(const FightExtAble& a, const FightExtAble& b);  // a - b, each at least 0
double getSubExt(double a, double b);                               // a - b when b < a, else 0
double getValue(double amount, double isPercent, double base);      // EffectToExt.cpp
// The block of one attribute effect (EffectToExt.cpp); empty for an id without an Effect
// row. With a fight, the row is looked up among the fight's kept rows.
FightExtAble ToFightExtAble(double effectId, const FightExtAble& base, double amount, double stacks,
                            CFightData* fight = nullptr);

// ---------------------------------------------------------------------------------------
// A status instance (the record trans::SFightOdd with its cached Odd row).
struct SFightOdd : trans::SFightOdd, CountedBase {
  OddPtr podd;  // the cached row; not encoded

  // SFightOdd.new (row): a new instance of the row (null row: an empty instance).
  static OddRef newOdd(const OddPtr& row);
  // SFightOdd.newtable (record): binds a carried or copied instance.
  static OddRef newtable(const trans::SFightOdd& rec);
  // The row: podd when set, else looked up by id and level (and kept). Every status
  // lookup asks this of each instance it passes, so the cached case stays inline.
  const OddPtr& findOdd() {
    if (!podd) lookUpRow();
    return podd;
  }
  void lookUpRow();
  // copyPlainFields: the instance without its row.
  trans::SFightOdd plain() const { return static_cast<const trans::SFightOdd&>(*this); }

  // The round's status pass asks of every instance whether its tick acts (tickActs of
  // its row's kind); the answer is kept here with the kind value it was found for.
  bool tickActsKept = false;
  bool tickActsKnown = false;
  double tickActsKind = 0;
};

// ---------------------------------------------------------------------------------------
// The statuses a fighter holds, in order of application. Besides the list it keeps a
// filter of the kinds that were ever put in (one bit per kind, kinds folded onto 256
// bits): nearly every lookup by kind asks for a kind the fighter never held, and the
// filter answers those without walking the list. Bits are only cleared with the whole
// list, so the filter may say "maybe" too often but never "no" wrongly. An instance's
// kind is settled before it is put in (the list only hands out read access to entries).
class OddList {
 public:
  using Items = std::vector<OddRef>;
  using const_iterator = Items::const_iterator;

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const OddRef& operator[](std::size_t i) const { return items_[i]; }
  const OddRef& at(std::size_t i) const { return items_.at(i); }
  const OddRef& front() const { return items_.front(); }
  const OddRef& back() const { return items_.back(); }
  operator const Items&() const { return items_; }

  void reserve(std::size_t n) { items_.reserve(n); }
  void push_back(OddRef o) {
    note(o);
    items_.push_back(std::move(o));
  }
  const_iterator erase(const_iterator pos) { return items_.erase(pos); }
  void clear() {
    items_.clear();
    kinds_ = {};
  }

  // False when no instance of the kind was ever in the list.
  bool mayHold(std::uint32_t kind) const { return (kinds_[(kind >> 6) & 3] >> (kind & 63)) & 1; }
  // The same for several kinds at once: false when none of them was ever in the list.
  using KindMask = std::array<std::uint64_t, 4>;
  static constexpr KindMask maskOf(std::initializer_list<std::uint32_t> kinds) {
    KindMask m{};
    for (std::uint32_t k : kinds) m[(k >> 6) & 3] |= std::uint64_t{1} << (k & 63);
    return m;
  }
  bool mayHoldAny(const KindMask& m) const {
    return ((kinds_[0] & m[0]) | (kinds_[1] & m[1]) | (kinds_[2] & m[2]) | (kinds_[3] & m[3])) != 0;
  }

 private:
  void note(const OddRef& o) {
    if (o) kinds_[(o->status_id >> 6) & 3] |= std::uint64_t{1} << (o->status_id & 63);
  }
  Items items_;
  std::array<std::uint64_t, 4> kinds_{};
};

// ---------------------------------------------------------------------------------------
// A fighter (Fighter.cpp for the operations on rage, totem value, health, attribute
// effects and statistics; SkillUse.cpp for the turn choice and ability test).
struct SFightSoldier : trans::SFightSoldier {
  OddList odd_list;             // the held status effects, in order of application
  CFightData* fight = nullptr;   // the fight that holds it; set when bound

  // Binding: SFightSoldier.new (record). Odds are bound as instances; no other change.
  static SoldierRef newSoldier(const trans::SFightSoldier& rec);
  // A fighter of a fight that goes, held nowhere else, is kept by its thread (its
  // statuses and fight let go) for a later newSoldier: binding a record into it reuses
  // the storage of its texts, lists and maps. The handle is emptied either way.
  static void spare(SoldierRef& f);
  trans::SFightSoldier toRecord() const;  // the record with its odd_list filled
  trans::SFightSoldierSimple simple() const;

  bool isTotem() const { return attr == tc::kAttrTotem; }
  bool checkEnd() const { return hp == 0 || delFlag == 1; }
  // findUser(selfUserGuid) in its fight, or null. Asked thousands of times a fight, so
  // the answer is kept until the fight's sides or the fighter's side guid change.
  SFightPlayerInfo* side() const;  // inline below
  std::uint32_t getCamp() const;   // 0 when the side is not found; inline below
  std::uint32_t round() const;     // the fight's current round (0 without a fight); inline below

  // Most skills give no rage or totem value: a gain of 0 returns before any call.
  void addRage(double n) {
    if (n != 0) addRageBy(n);
  }
  // Inline below: a loss of 0 changes nothing (but is logged); every line reads the value.
  void delRage(double n);
  std::uint32_t getTotemValue() const;
  void addTotemValue(double n) {
    if (n != 0) addTotemValueBy(n);
  }
  void delTotemValue(double n);
  void addHP(double n);
  void addPlayFlag();
  void delPlayFlag() { isPlay = 0; }
  void addOddCount(SFightOdd& odd);
  void addFightExt(SFightOdd& odd, Lines* lines);
  void delFightExt(SFightOdd& odd, Lines* lines);
  void markDeleted() { delFlag = 1; }

  // Statistics of the fighter's camp (created on first use).
  void addEndInfoHurt(double n);
  void addEndInfoMagicHurt(double n);
  void addEndInfoRecover(double n);
  void AddEndInfoDeadCount();
  void addEndInfoAttack();
  void addEndInfoDodge();

  // Grid: depth code (kFightIndexFront/Mid/Back) and row code (kFightIndexFirst..Third).
  std::uint32_t getPostion() const;
  std::uint32_t getRow() const;

  // Turn choice and ability test (SkillUse.cpp).
  const trans::SFightOrder& setOrder(const trans::SFightOrder* requested = nullptr);
  trans::SFightOrder setTotemOrder(const trans::SFightOrder* requested);
  trans::SFightOrder setSoldierOrder(const trans::SFightOrder* requested);
  trans::SFightOrder setMonserOrder(const trans::SFightOrder* requested);
  bool canAttack();
  std::uint32_t getTotemSkillRound() const;
  bool checkTotemSkill() const;
  // The skill at a position of skill_list (1 common, 2 rage, 3 disillusion, 4 changed),
  // or null past the list's end.
  const trans::SFightSkill* skillAt(std::size_t position) const {
    if (position == 0 || position > skill_list.size()) return nullptr;
    return &skill_list[position - 1];
  }

  // The Skill row under (id, level) from its fight's rows (skillRowOf below): a fighter
  // asks for its own few skills over and over, so the last few answers are kept here.
  const SkillRecord* keptSkillRow(double skillId, double skillLevel) const;

 private:
  struct KeptSkill {
    double id = 0;
    double level = 0;
    const SkillRecord* row = nullptr;
    bool set = false;
  };
  mutable std::array<KeptSkill, 4> skillsKept_{};
  mutable unsigned skillsKeptNext_ = 0;
  mutable unsigned skillsKeptLast_ = 0;  // the entry that answered last, asked first
  const SkillRecord* lookUpKeptSkillRow(double skillId, double skillLevel) const;
  mutable std::uint64_t skillsKeptFor_ = 0;  // the fight's stamp they were found under

  void addRageBy(double n);
  void delRageBy(double n);
  void addTotemValueBy(double n);
  SFightPlayerInfo* lookUpSide() const;
  mutable SFightPlayerInfo* sideKept_ = nullptr;
  mutable std::uint64_t sideKeptFor_ = 0;  // the fight's sides stamp it was found under
  mutable std::uint32_t sideKeptGuid_ = 0;
};

// SFightOrderTarget.new (fighter): a new line, a snapshot of the fighter.
LineRef newLine(const SFightSoldier& f);
// SFightOddSet: a status notice of the holder (set_type kObjectAdd/Update/Del).
trans::SFightOddSet oddNotice(const SFightSoldier& holder, std::uint32_t setType,
                              const SFightOdd& odd);
// SFightOddTriggered: a trigger notice; the targets are written as they are now.
trans::SFightOddTriggered triggerNotice(std::uint32_t useGuid, std::uint32_t oddId,
                                        const Soldiers& targets = {});
// The turn order as one number per fighter: a acts before b exactly when its key is
// smaller (totems first, the slowest totem first, then the fastest fighter first).
inline std::uint64_t turnKeyOf(const SFightSoldier& f) {
  const std::uint64_t speed = f.last_ext_able.speed;
  return f.isTotem() ? speed : (std::uint64_t{1} << 32) + (0xffffffffull - speed);
}
// turnOrderBefore (a, b): a acts before b.
inline bool turnOrderBefore(const SFightSoldier& a, const SFightSoldier& b) {
  return turnKeyOf(a) < turnKeyOf(b);
}
// The turn order's exchange sort, for a round's turn list and for the fighters a totem
// puts under Disillusion: each entry is swapped with every later one that does not act
// after it, so ties end with the later entry first (a stable sort would differ). The
// pairs are compared on keys read once per entry and swapped along with the entries.
template <class List>
void sortTurnOrder(List& l) {
  const std::size_t n = l.size();
  InlineList<std::uint64_t, 32> keys;
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) keys.push_back(turnKeyOf(*l[i]));
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (keys[j] <= keys[i]) {
        std::swap(l[i], l[j]);
        std::swap(keys[i], keys[j]);
      }
}

// How a skill's 32-bit level enters an order's 16-bit level. The turn choice, the extra
// actions of a step and a totem cast keep its low 16 bits; a strike-back holds it at
// 65535. Only broken data has such levels, but client and host must agree on each.
enum class OrderLevel { kLow16, kCapped };
// The order naming a skill (guid 0), or an empty order for none.
inline trans::SFightOrder orderOf(const trans::SFightSkill* skill, OrderLevel fit) {
  trans::SFightOrder o;
  if (skill) {
    o.order_id = skill->skill_id;
    o.order_level = fit == OrderLevel::kCapped ? toWhole<std::uint16_t>(skill->skill_level)
                                               : static_cast<std::uint16_t>(skill->skill_level);
  }
  return o;
}
// The fighter's order for its skill at a position (1 common, 2 rage, 3 disillusion,
// 4 changed): its guid with the skill, or with none past the list's end.
inline trans::SFightOrder skillOrder(const SFightSoldier& f, std::size_t position,
                                     OrderLevel fit) {
  trans::SFightOrder o = orderOf(f.skillAt(position), fit);
  o.guid = f.guid;
  return o;
}

// ---------------------------------------------------------------------------------------
// A side (SFightPlayerInfo bound to behaviour).
struct SFightPlayerInfo : trans::SFightPlayerInfo {
  std::vector<SoldierRef> soldier_list;  // its fighters in order
  CFightData* fight = nullptr;

  bool checkEnd() const;  // no fighter that is alive and not a totem
  Soldiers getLiveSoldier() const;
  void getLiveSoldier(Soldiers& into) const;  // the same into a list (cleared first)
  std::uint32_t getDeadSoldierCount() const;
  void addTotemValue(double n);
  trans::SFightPlayerInfo toRecord() const;
};

// ---------------------------------------------------------------------------------------
// The seeded draw. The fight draws through trans::rand on its seed record unless a test
// installs another source (to script draws or record their bounds).
class FightRandomSource {
 public:
  virtual ~FightRandomSource() = default;
  // A whole number from 0 to bound - 1; advances the seed as trans::rand does.
  virtual std::int32_t draw(std::int32_t bound, trans::SInteger& seed) = 0;
};

// One piece of a log text: texts as they stand, numbers as numberText ("%.14g").
inline void appendLogPart(std::string& s, std::string_view v) {
  s.append(v);
}
inline void appendLogPart(std::string& s, const char* v) {
  s.append(v);
}
inline void appendLogPart(std::string& s, const std::string& v) {
  s.append(v);
}
template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
void appendLogPart(std::string& s, T v) {
  s.append(core::numberText(static_cast<double>(v)));
}

// ---------------------------------------------------------------------------------------
// The fight object (BattleLogic.cpp). Its fields are those of the record
// trans::CFightData (plus checkOrderList), with the shared lists as live objects.
class CFightData {
 public:
  std::uint32_t fight_id = 0;
  std::uint32_t round = 0;
  std::uint32_t fightType = 0;
  std::uint32_t winCamp = 0;
  std::uint32_t isAutoFight = 0;
  std::uint32_t disillusionIndex = 0;
  std::vector<SideRef> userList;              // sides in the order they were added
  std::vector<SoldierRef> soldierList;        // the field
  std::vector<SoldierRef> soldierAttackList;  // the round's turn list
  // Position (counting from 1) of the turn-list entry that acted last; 0 before the
  // round's first step. Entry k is soldierAttackList[k - 1].
  std::uint32_t soldierAttackListIndex = 0;
  std::vector<trans::SFightOrder> orderList;
  std::vector<trans::SFightPlayerSimple> soldierEndList;  // the client's end sides
  trans::SInteger fightSeed;
  std::map<std::uint32_t, trans::SFightEndInfo> fightEndInfo;
  std::vector<trans::SFightOrder> checkOrderList;  // the client's orders
  // Nesting depth of status applications, kept by the step that bounds it; not saved.
  int oddNesting = 0;

  CFightData() { sidesChanged(); }
  ~CFightData();
  CFightData(const CFightData&) = delete;
  CFightData& operator=(const CFightData&) = delete;

  // ---- the fight interface
  void initFight(const trans::SInteger& seed);
  FightLogs addFightUser(const trans::SFightPlayerInfo& side);
  void setFightType(std::uint32_t type) { fightType = type; }
  void setAutoFight(std::uint32_t flag, std::uint32_t camp);
  // One step; nothing when the actor's order names no skill row.
  std::optional<FightLogs> roundSkill();
  // The same step into `logs` (emptied first, its storage kept); false where the other
  // form gives nothing.
  bool roundSkill(FightLogs& logs);
  // A step whose logs nobody reads (a whole fight run or replayed): they go into one
  // buffer kept from step to step, so a step makes no list of its own.
  void roundSkillUnread() { roundSkill(unreadLogs_); }
  // The actor a preview found able, its order set, and the seed as the step's own test
  // and choice would leave it; none (null) when the step must test and choose itself.
  struct PreviewedTurn {
    SFightSoldier* actor = nullptr;
    std::uint32_t seedAfter = 0;
  };
  // A preview without targets and an unread step after it, for a caller that changes
  // nothing in between (the host's replay; autoFight does the same): the step takes the
  // actor's ability test and turn choice from the preview.
  PreviewedTurn roundSkillSoldierUnread(trans::SFightSkillObject& result) {
    return preview(result, false);
  }
  void roundSkillUnread(const PreviewedTurn& previewed) { step(unreadLogs_, previewed); }
  // The preview of the next actor. Without targets (a caller that only wants the actor)
  // the target list is left empty and not chosen, unless the log is on or a random
  // source is installed: they see the choice's draws as they always did.
  trans::SFightSkillObject roundSkillSoldier(bool withTargets = true);
  // A totem cast on request; nothing for a fighter that is not a totem, an empty result
  // once the round or the fight is over.
  std::optional<FightLogs> useTotemSkill(SFightSoldier& totem);
  bool checkEnd() const { return checkLeftEnd() || checkRightEnd(); }
  bool checkLeftEnd() const;
  bool checkRightEnd() const;
  bool checkRoundEnd() const;
  std::uint32_t getWinCamp() const;
  std::uint32_t getRound() const { return round; }
  std::uint32_t getFightMaxRound() const;
  const std::vector<trans::SFightOrder>& getOrderList() const { return orderList; }
  std::vector<trans::SFightPlayerInfo> getEndUserInfo() const;
  const std::map<std::uint32_t, trans::SFightEndInfo>& getFightEndInfo() const {
    return fightEndInfo;
  }
  std::uint32_t getLeftDeadSoldierCount() const;
  bool autoFight();  // runs the fight to its end; false

  // ---- lookups
  SFightSoldier* findSoldier(std::uint32_t guid) const;
  SFightSoldier* findFightSoldier(std::uint32_t guid) const { return findSoldier(guid); }
  SFightPlayerInfo* findUser(std::uint32_t guid) const;
  SFightPlayerInfo* getTarUser(const SFightSoldier& f, double sideRule) const;
  // Targets of a skill or an Odd row: nothing when no side stands on the target camp.
  std::optional<Soldiers> getTargetSoldier(SFightSoldier& actor, const SkillRecord& skill);
  std::optional<Soldiers> getTargetSoldier(SFightSoldier& actor, const OddRecord& odd);
  Soldiers getCanUseTotem() const;
  bool DisillusionNext() const;

  // ---- round opening
  void roundInit(FightLogs& logs);
  void setSoldier();
  void delSoldierFlag();
  void setAttackList();
  FightLog oddEffect();  // the status pass
  void updateEndInfoRound();
  // Created on first use. The statistics grow on every hit: the two camps' entries are
  // the map's first and last, found without a search.
  trans::SFightEndInfo& endInfo(std::uint32_t camp) {
    if (!fightEndInfo.empty()) {
      if (fightEndInfo.begin()->first == camp) return fightEndInfo.begin()->second;
      if (fightEndInfo.rbegin()->first == camp) return fightEndInfo.rbegin()->second;
    }
    return addEndInfo(camp);
  }

  // ---- skill use (SkillUse.cpp)
  std::optional<FightLog> useSkill(SFightSoldier& actor);
  SFightSoldier* addFightMonster(SFightPlayerInfo& side, double monsterId,
                                 std::uint32_t fightIndex);
  std::uint32_t getMaxGuid() const;
  std::uint32_t getBuffCount(std::uint32_t camp, std::uint32_t kind) const;
  // Inserts a fighter into the turn list so that it becomes entry `position` (from 1).
  void insertTurn(std::size_t position, SFightSoldier& f);

  // ---- design rows, each asked of the store once per fight (RowCache.h); null when the
  // store has none. The references stay valid while the fight object lives.
  const SkillPtr& skillRow(double id, double level) {
    return skillRows_.get(id, level, [](double i, double l) { return findSkill(i, l); });
  }
  const OddPtr& oddRow(double id, double level) {
    return oddRows_.get(id, level, [](double i, double l) { return findOdd(i, l); });
  }
  // The Effect row the same way; like the skill and status rows, dropped only by initFight.
  const EffectPtr& effectRow(double id) {
    return effectRows_.get(id, 0, [](double i, double) { return findEffect(i); });
  }

  // ---- the seeded draw: 0 .. n - 1, advancing fightSeed.value
  std::int32_t fightRand(std::int32_t n = 10000);
  void setRandomSource(FightRandomSource* source) { random_ = source; }

  // ---- logging on channel "fight"
  bool logOn() const { return logOn_; }
  void setLogging(bool on) { logOn_ = on; }
  template <class... Parts>
  void flog(const Parts&... parts) {
    if (logOn_) writeLogParts(parts...);
  }
  void writeLog(const std::string& text);

  // ---- saving (FightRegistry.cpp uses these for GetFightData / SetFightData)
  trans::CFightData toRecord() const;
  static std::unique_ptr<CFightData> fromRecord(const trans::CFightData& rec);

  // The shared pointer of a fighter of this fight (null when it is none of its sides').
  SoldierRef refOf(const SFightSoldier& f) const;

  // Changes whenever the side list does (sides added or cleared; initFight also drops
  // the fight's rows), unique across fights: what a fighter keeps of its side and of its
  // skill rows is checked against it.
  std::uint64_t sidesStamp() const { return sidesStamp_; }

 private:
  PreviewedTurn preview(trans::SFightSkillObject& result, bool withTargets);
  bool step(FightLogs& result, const PreviewedTurn& previewed);
  trans::SFightEndInfo& addEndInfo(std::uint32_t camp);
  void sidesChanged();
  // Lets go of the sides and the field, sparing the fighters nothing else holds.
  void releaseSides();
  [[gnu::noinline]] std::int32_t fightRandNoted(std::int32_t n);  // with the log or a source
  std::uint64_t sidesStamp_ = 0;
  FightRandomSource* random_ = nullptr;
  bool logOn_ = false;
  RowCache<SkillPtr> skillRows_;
  FightLogs unreadLogs_;
  Soldiers candidates_;  // the target choice's working list, reused (the choice never nests)
  std::vector<std::pair<std::uint32_t, std::uint8_t>> passSnapshot_;  // the status pass's, reused
  std::vector<OddRef> bindingOdds_;  // a fighter's carried statuses while it is bound, reused
  // Line lists of logs gone, emptied with their storage kept, for the next logs made.
  std::vector<Lines> spareLineLists_;
  Lines takeLineList() {  // inline: taken for every step's log
    if (spareLineLists_.empty()) return {};
    Lines l = std::move(spareLineLists_.back());
    spareLineLists_.pop_back();
    return l;
  }
  void dropLogs(FightLogs& logs);
  RowCache<OddPtr> oddRows_;
  // Positions in soldierList of a standing fighter of the left camp and of the other,
  // as the round-end check last found them (checked again before they are believed).
  mutable std::size_t leftStanding_ = 0;
  mutable std::size_t otherStanding_ = 0;
  // A side of the camp has a fighter standing that is no totem; the one found last
  // time (side and fighter positions), left camp and right camp, is asked first.
  bool campStands(std::uint32_t camp) const;
  struct Standing {
    std::size_t side = 0;
    std::size_t fighter = 0;
  };
  mutable std::array<Standing, 2> campStanding_{};
  // The text of a log line, built out of line: a caller that logs then pays for it only
  // when the log is on (no string on its stack, no registers saved for it).
  template <class... Parts>
  [[gnu::noinline, gnu::cold]] void writeLogParts(const Parts&... parts) {
    std::string text;
    (appendLogPart(text, parts), ...);
    writeLog(text);
  }
  RowCache<EffectPtr> effectRows_;
};

inline std::uint32_t SFightSoldier::round() const {
  return fight ? fight->round : 0;
}

inline SFightPlayerInfo* SFightSoldier::side() const {
  if (!fight) return nullptr;
  if (sideKeptFor_ == fight->sidesStamp() && sideKeptGuid_ == selfUserGuid) return sideKept_;
  return lookUpSide();
}

inline std::uint32_t SFightSoldier::getCamp() const {
  SFightPlayerInfo* s = side();
  return s ? s->camp : 0;
}

inline void SFightSoldier::delRage(double n) {
  if (n != 0 || (fight && fight->logOn())) delRageBy(n);
}

inline std::uint32_t SFightSoldier::getTotemValue() const {
  SFightPlayerInfo* s = side();
  return s ? s->totem_value : 0;
}

inline const SkillRecord* SFightSoldier::keptSkillRow(double skillId, double skillLevel) const {
  const KeptSkill& k = skillsKept_[skillsKeptLast_];
  if (k.set && k.id == skillId && k.level == skillLevel && skillsKeptFor_ == fight->sidesStamp())
    return k.row;
  return lookUpKeptSkillRow(skillId, skillLevel);
}

// The Skill row under (id, level) through the fighter's fight (the store's own for a
// fighter outside a fight, which the store keeps alive); null when there is none.
inline const SkillRecord* skillRowOf(const SFightSoldier& f, double id, double level) {
  if (f.fight) return f.keptSkillRow(id, level);
  return findSkill(id, level).get();
}
// The Odd row the same way, as the shared pointer an instance keeps.
inline OddPtr oddRowOf(const SFightSoldier& f, double id, double level) {
  if (f.fight) return f.fight->oddRow(id, level);
  return findOdd(id, level);
}

}  // namespace server
