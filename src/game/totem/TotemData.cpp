/*
 * Answers questions about the player's totems (activation, bless, star-up, red dots, popups) and
 * follows each request to its end. sendNextFrame() parks a request in pending_, sendNow() sends it
 * a frame later, and asked() enters it in the shared ledger, which ends it by reply, refusal or
 * timeout. A tapped bless holds lockBless from blessTotem() until such an end, while a guided one
 * writes a predicted record at once and compares it with the reply. The totem records live in the
 * game data; the request books belong to this model and are emptied by clear().
 */
#include "game/totem/TotemData.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/formation/FormationData.h"
#include "game/player/AccountTips.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/OpenFuncData.h"
#include "game/player/VarData.h"
#include "game/session/Session.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

constexpr std::array<TotemData::TypeData, 4> kTypeData{{
    {"土系", "板甲", {255, 213, 44}},
    {"火系", "锁甲", {255, 0, 0}},
    {"水系", "布甲", {83, 233, 255}},
    {"风系", "皮甲", {255, 255, 255}},
}};

constexpr std::array<engine::Color3B, 5> kNameColours{{
    {255, 255, 255}, {250, 255, 205}, {0, 255, 252}, {254, 167, 255}, {255, 84, 0}}};

// Turns a table number into an unsigned one: 3.9 becomes 3, and zero, negatives and NaN become 0,
// NaN because it fails the comparison. Large values stop at the maximum, since converting a double
// outside the range is undefined.
std::uint32_t whole(double v) {
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(v);
}

// The highest skill level the stars allow: 3 stars give 15. The product is taken in 64 bits and
// capped, so it cannot wrap round.
std::uint32_t skillLimit(const trans::STotem& t) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{t.level} * TotemData::levelPerStar,
                                                            0xffffffffu));
}

// The star-up row of a totem: its TotemAttr row at stars x 5.
server::TotemAttrPtr starUpRow(const trans::STotem& t) { return server::findTotemAttr(t.id, skillLimit(t)); }

// Goes without the sound when there are no services or no sound manager; popMgr() below is just as
// tolerant and returns null.
void playLevelUp() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* sounds = root ? root->find<manager::SoundMgr>() : nullptr) sounds->playUI(TotemData::kLevelUpSound);
}

manager::PopMgr* popMgr() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<manager::PopMgr>() : nullptr;
}

// Matches by guid and overwrites in place; an unknown guid is appended. Appending may move the
// list's storage, which invalidates pointers obtained from getTotem().
void replaceOwned(const trans::STotem& t) {
  auto& list = TotemData::getData();
  for (auto& own : list) {
    if (own.guid == t.guid) {
      own = t;
      return;
    }
  }
  list.push_back(t);
}

// Sets the resource bar of the open totem window shown or hidden (its field `top`).
void showTotemTop(bool visible) {
  auto* pop = popMgr();
  if (!pop) return;
  if (auto w = pop->getWindow("TotemUI")) {
    if (auto top = w->getChildByName("top")) top->setVisible(visible);
  }
}

}  // namespace

// Each part goes through whole(), so fractions are cut and negative amounts become 0.
std::vector<trans::S3UInt32> costsOf(const server::TripleList& list) {
  std::vector<trans::S3UInt32> out;
  out.reserve(list.size());
  for (const server::Triple& t : list) out.push_back({whole(t.cate), whole(t.objid), whole(t.val)});
  return out;
}

// --- GlyphNode -------------------------------------------------------------------------

void TotemGlyphNode::play() {
  if (icon) icon->play();
}
void TotemGlyphNode::stop() {
  if (icon) icon->stop();
}

// --- life cycle ------------------------------------------------------------------------

TotemData::TotemData() {
  clear();
  listen();
}

TotemData::~TotemData() {
  core::Services* root = core::Services::currentOrNull();
  // With the services gone there is nothing left to detach from. Otherwise the event handlers and
  // the ledger's callbacks have to go, because both capture this object.
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  forgetAsked(*root);
}

// The ledger's callbacks point at this model, so each ticket is withdrawn from it before the
// entries are dropped. Clearing pending_ makes the frame calls already scheduled find nothing to
// send.
void TotemData::forgetAsked(core::Services& root) {
  if (auto* ledger = root.find<WaitedRequests>()) {
    for (const auto& [ticket, a] : asked_) ledger->forget(ticket);
  }
  asked_.clear();
  pending_.clear();  // their frame sends nothing
}

void TotemData::listen() {
  auto& events = core::eventMgr();
  events_.emplace_back(ET::UserLogout,
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); }));
  events_.emplace_back(ET::UserDataLoaded,
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         // New user data makes the glyph index and the id map stale: the index is
                         // emptied and the map rebuilt from the loaded list.
                         glyphIndex_.clear();
                         updateIdMap();
                       }));
  events.addList(events_);
}

// Does not reset lastTicket_. A frame call left from before the logout thus carries a ticket that
// no later request gets, and cannot send another one early.
void TotemData::clear() {
  idMap.clear();
  lockBless = false;
  // The logout: the ledger forgets every request; what they asked goes with them.
  forgetAsked(core::Services::current());
  givenUp_.clear();
  isWakeDouble = false;
  currentTabIndex = 0;
  mergeData.reset();
}

void TotemData::updateIdMap() {
  idMap.clear();
  // emplace keeps the first guid of a repeated id, which agrees with getTotemById(), where the
  // first match wins too.
  for (const auto& t : getData()) idMap.emplace(t.id, t.guid);
}

// --- lookups ---------------------------------------------------------------------------

trans::STotemInfo& TotemData::getMap(std::uint32_t packet) { return gameData().user.totem_map[packet]; }

std::vector<trans::STotem>& TotemData::getData() { return getMap(c::kTotemPacketNormal).totem_list; }

// The pointer leads into the owned list itself, so changes through it alter the player's record.
// It must not be kept across anything that adds to or replaces the list.
trans::STotem* TotemData::getTotem(std::uint32_t guid) {
  for (auto& t : getData())
    if (t.guid == guid) return &t;
  return nullptr;
}

trans::STotem* TotemData::getTotemById(std::uint32_t id) {
  for (auto& t : getData())
    if (t.id == id) return &t;
  return nullptr;
}

std::size_t TotemData::getCount() { return getData().size(); }

// Adds in 64 bits and caps the result, so a long list cannot wrap the sum.
std::uint32_t TotemData::getStarCount() {
  std::uint64_t sum = 0;
  for (const auto& t : getData()) sum += t.level;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xffffffffu));
}

std::uint32_t TotemData::getLevelForStyle(const server::TotemPtr& row) {
  if (!row) return 1;
  const auto* t = getTotemById(whole(row->id));
  return t ? t->level : 1;
}

std::vector<trans::STotem> TotemData::getUpTotemList(std::uint32_t formationType) {
  std::vector<trans::STotem> out;
  auto* lineUps = core::Services::current().find<FormationData>();
  if (!lineUps) return out;
  for (const auto& e : lineUps->getAttrList(formationType, c::kAttrTotem)) {
    // Line-up entries whose totem is no longer owned are passed over, so the result can be shorter
    // than the line-up. It holds copies.
    if (const auto* t = getTotem(e.guid)) out.push_back(*t);
  }
  return out;
}

// True as long as no totem has energy time or any skill level; an empty list counts as true as
// well. The stars are not looked at.
bool TotemData::checkIsLevel() {
  for (const auto& t : getData()) {
    if (t.energy_time > 0 || t.speed_lv > 0 || t.formation_add_lv > 0 || t.wake_lv > 0) return false;
  }
  return true;
}

std::vector<server::TotemPtr> TotemData::getTypeJson(int type) {
  // The cache is filled on the first call: key 0 collects the listed rows and each row is also
  // filed under its type. clear() leaves it, as the tables do not depend on the account. An
  // unknown type gives an empty list.
  if (typeJsonMap_.empty()) {
    auto& all = typeJsonMap_[0];
    for (const auto& [id, row] : *server::GetDataList<server::TotemTable>()) {
      if (id < kFirstListedId) continue;
      all.push_back(row);
      typeJsonMap_[static_cast<int>(row->type.value_or(0))].push_back(row);
    }
  }
  auto it = typeJsonMap_.find(type);
  return it == typeJsonMap_.end() ? std::vector<server::TotemPtr>{} : it->second;
}

// No value means a tie, which lets sortJsonFunc() go on to its next criterion. More stars come
// first.
std::optional<bool> TotemData::compareLevel(const server::TotemPtr& a, const server::TotemPtr& b) {
  const std::uint32_t la = getLevelForStyle(a), lb = getLevelForStyle(b);
  if (la == lb) return std::nullopt;
  return la > lb;
}

namespace {
// Only the first condition counts for the order; a row without conditions ranks as 0.
double firstCondVal(const server::TotemPtr& row) {
  return row && !row->activate_conds.empty() ? row->activate_conds.front().val : 0;
}
}  // namespace

std::optional<bool> TotemData::compareCond(const server::TotemPtr& a, const server::TotemPtr& b) {
  const double va = firstCondVal(a), vb = firstCondVal(b);
  if (va == vb) return std::nullopt;
  return va < vb;
}

// Rows that can be activated come first, then owned ones, then the rest. Owned rows are ordered by
// stars downwards, the others by the first condition's amount upwards. An owned totem never counts
// as activatable, so the first group holds only new ones.
bool TotemData::sortJsonFunc(const server::TotemPtr& a, const server::TotemPtr& b) const {
  // A missing row sorts last; two missing rows are equal.
  if (!a || !b) return a && !b;
  const bool ca = checkCanActivate(a), cb = checkCanActivate(b);
  if (ca != cb) return ca;
  const bool oa = hasTotem(whole(a->id)), ob = hasTotem(whole(b->id));
  if (oa && ob) {
    if (auto r = compareLevel(a, b)) return *r;
  } else if (!oa && !ob) {
    if (auto r = compareCond(a, b)) return *r;
  } else {
    return oa;
  }
  // The id settles the remaining ties, so rows with different ids have a definite order.
  return a->id < b->id;
}

// --- activation ------------------------------------------------------------------------

std::int64_t TotemData::getCondVal(const server::Triple& cond) {
  const std::uint32_t cate = whole(cond.cate), objid = whole(cond.objid);
  if (cate == c::kCoinTotem) {
    const auto* t = getTotemById(objid);
    return t ? t->level : 0;
  }
  if (cate == c::kCoinArenaWinCount) return gameData().user.other.single_arena_win_times;
  return CoinData::getCoinByCate(cate, objid);
}

std::string TotemData::getCondDesc(const server::Triple& cond) {
  const std::uint32_t cate = whole(cond.cate), objid = whole(cond.objid);
  const std::string val = core::numberText(cond.val);
  if (cate == c::kCoinTotem) {
    auto row = server::findTotem(objid);
    return "需要" + (row ? row->name.value_or("") : std::string()) + "升到" + val + "星";
  }
  if (cate == c::kCoinArenaWinCount) return "需要竞技场挑战胜利" + val + "次";
  return "需要" + val + coinData().getCoinName(cate, objid).value_or("");
}

double TotemData::getCondProgress(const server::Triple& cond, double weight) {
  // A condition asking for nothing is met in full.
  if (!(cond.val > 0)) return weight;
  const double have = static_cast<double>(getCondVal(cond));
  // Capped at the full weight, so a surplus in one condition cannot make up for another: 30 of 40
  // at weight 50 gives 37.5, and 80 of 40 gives 50.
  return std::min(1.0, have / cond.val) * weight;
}

int TotemData::getActivateProgress(const server::TotemPtr& row) {
  // A totem already owned reports 0, not 100, as does a missing row.
  if (!row || getTotemById(whole(row->id))) return 0;
  const auto& conds = row->activate_conds;
  static constexpr double kOne[] = {100};
  static constexpr double kTwo[] = {50, 50};
  static constexpr double kThree[] = {30, 30, 40};
  // The weights in each table add up to 100. The loop stops at three entries, the length of the
  // longest table, so further conditions do not count towards the bar; with no conditions nothing
  // is read and the result is 0.
  const double* weights = conds.size() == 1 ? kOne : conds.size() == 2 ? kTwo : kThree;
  double sum = 0;
  for (std::size_t i = 0; i < conds.size() && i < 3; ++i) sum += getCondProgress(conds[i], weights[i]);
  // Whole percent, and a little slack so 0.3 x 100 does not read 29.
  return std::clamp(static_cast<int>(std::floor(sum + 1e-9)), 0, 100);
}

// Stops at the first condition not met, so at most one shortage is reported per call. A row
// without conditions passes.
bool TotemData::checkCanActivate(const server::TotemPtr& row, bool showShortage, bool showText) const {
  if (!row || hasTotem(whole(row->id)) || getTotemById(whole(row->id))) return false;
  for (const server::Triple& cond : row->activate_conds) {
    if (static_cast<double>(getCondVal(cond)) >= cond.val) continue;
    if (showShortage) {
      if (whole(cond.cate) == c::kCoinMedal)
        coinData().checkLackCoin(c::kCoinMedal, static_cast<std::int64_t>(cond.val), whole(cond.objid));
      // The messages need both flags: showText has no effect unless showShortage is set.
      if (showText) showErrorTip(getCondDesc(cond));
    }
    return false;
  }
  return true;
}

// --- bless -----------------------------------------------------------------------------

std::optional<std::uint32_t> TotemData::getAttrValue(const trans::STotem& t, int skill) {
  // Other skill numbers give no value. checkCanBlessAttr() then refuses, and getAttrPercent1()
  // counts it as level 0.
  switch (skill) {
    case c::kTotemSkillTypeSpeed:
      return t.speed_lv;
    case c::kTotemSkillTypeFormationAdd:
      return t.formation_add_lv;
    case c::kTotemSkillTypeWake:
      return t.wake_lv;
    default:
      return std::nullopt;
  }
}

// Keeps the three skills level by going round them: wake, then formation, then speed. As
// speed/formation/wake, 0/0/0 picks wake, 0/0/1 picks formation, 0/1/1 picks speed, and at 1/1/1
// it is wake's turn again.
int TotemData::getBlessAttr(const trans::STotem& t) {
  if (t.speed_lv < t.formation_add_lv) return c::kTotemSkillTypeSpeed;
  if (t.formation_add_lv < t.wake_lv) return c::kTotemSkillTypeFormationAdd;
  return c::kTotemSkillTypeWake;
}

// The next level needs room under the star limit and a table row of its own. With 2 stars the
// limit is 10: level 9 can go on if row 10 exists, level 10 has to wait for a star.
bool TotemData::getCanBless(const trans::STotem& t, std::uint32_t level) {
  if (skillLimit(t) <= level) return false;
  return server::findTotemAttr(t.id, static_cast<double>(level) + 1) != nullptr;
}

// The price of the next step is kept in the row of the present level. No value means no such row,
// which differs from a row with an empty cost list.
std::optional<std::vector<trans::S3UInt32>> TotemData::getBlessCost(const trans::STotem& t, std::uint32_t level) {
  auto row = server::findTotemAttr(t.id, level);
  if (!row) return std::nullopt;
  return costsOf(row->train_cost);
}

bool TotemData::checkCanBlessAttr(const trans::STotem& t, int skill, bool showMessages) {
  auto level = getAttrValue(t, skill);
  if (level && getCanBless(t, *level)) {
    auto cost = getBlessCost(t, *level);
    if (!cost) return false;  // no row at this level: no price, so not affordable
    // checkLackCoinList() reports a lack, hence the negation; its second argument is the reverse
    // of showMessages. checkCanUpLevel() uses it in the same way.
    return !coinData().checkLackCoinList(*cost, !showMessages);
  }
  if (showMessages) showErrorTip(kBlessFull);
  return false;
}

bool TotemData::checkCanBless(const trans::STotem& t) const {
  // While a tapped bless awaits its answer no totem counts as blessable.
  if (lockBless) return false;
  return checkCanBlessAttr(t, c::kTotemSkillTypeSpeed) || checkCanBlessAttr(t, c::kTotemSkillTypeWake) ||
         checkCanBlessAttr(t, c::kTotemSkillTypeFormationAdd);
}

// checkBottomRedPoint() looks for possible blesses only up to team level 20. An unknown level
// counts as no.
bool TotemData::isCheckBlessRed() {
  auto level = gameData().getSimpleDataByKey("team_level");
  return level && *level <= 20;
}

// Writes the expected result of a guided bless before the server answers. It raises the first
// skill still at 0, in the order in which getBlessAttr() picks them on a new totem; if none is at
// 0, the levels stay as they are. From blessTotem() the argument is the owned record itself.
void TotemData::virTotemData(trans::STotem& t) {
  if (t.wake_lv == 0) {
    t.wake_lv = 1;
  } else if (t.formation_add_lv == 0) {
    t.formation_add_lv = 1;
  } else if (t.speed_lv == 0) {
    t.speed_lv = 1;
  }
  playLevelUp();
  // A guided bless gives the lock back at once, which is why holdsLock() leaves out requests that
  // carry a prediction.
  lockBless = false;
  // Set before the events go out, so that a listener finds the new record here and the one from
  // before the bless in qBlessTotem.
  bBlessTotem = t;
  replaceOwned(t);
  core::eventMgr().dispatch(ET::UserTotemChange);
  core::eventMgr().dispatch(ET::UserTotemBlessSuccess);
}

bool TotemData::blessTotem(std::uint32_t guid, bool guided) {
  if (lockBless) return false;
  trans::STotem* t = getTotem(guid);
  if (!t) return false;
  const int skill = getBlessAttr(*t);
  // Asked with messages on, so the player learns why nothing happened. The lock is taken only
  // after this check, and a refusal here leaves it open.
  if (!checkCanBlessAttr(*t, skill, true)) return false;
  lockBless = true;
  qBlessTotem = *t;
  // Shows whether the command really made a request: sendNextFrame() raises lastTicket_ each time,
  // so an unchanged number means that there is nothing to attach a prediction to.
  const std::uint64_t before = lastTicket_;
  core::command().run("totem bless", {core::Value(static_cast<std::int64_t>(guid)),
                                      core::Value(static_cast<std::int64_t>(skill))});
  auto made = lastTicket_ != before ? pending_.find(lastTicket_) : pending_.end();
  if (guided) {
    virTotemData(*t);
    // Must happen in this frame, while the request is still in pending_; sendNow() moves it on
    // together with the prediction.
    if (made != pending_.end()) made->second.ask.prediction = *t;
  } else {
    // releaseBless() takes this wait sign down again, whether after a reply, a refusal or a
    // timeout.
    core::command().run("loading wait show", {core::Value(kBlessWaitKey)});
  }
  return true;
}

// Counts the blesses still parked for the next frame as well as those already sent.
std::size_t TotemData::blessesInFlight() const {
  std::size_t n = 0;
  for (const auto& [ticket, a] : asked_) n += a.kind == Ask::Bless;
  for (const auto& [ticket, p] : pending_) n += p.ask.kind == Ask::Bless;
  return n;
}

namespace {

constexpr const char* kFeature = "totem";

// The reply that answers each kind of totem request.
const char* replyOf(TotemData::Ask kind) {
  using A = TotemData::Ask;
  switch (kind) {
    case A::Activate: return "PRTotemActivate";
    case A::Bless: return "PRTotemBless";
    case A::AddEnergy: return "PRTotemAddEnergy";
    case A::Accelerate: return "PRTotemAccelerate";
    case A::GlyphMerge: return "PRTotemGlyphMerge";
    case A::GlyphEmbed: return "PRTotemGlyphEmbed";
  }
  return "";
}

// The request each kind sends, as the catalogue names it.
const char* kindOf(TotemData::Ask kind) {
  using A = TotemData::Ask;
  switch (kind) {
    case A::Activate: return "PQTotemActivate";
    case A::Bless: return "PQTotemBless";
    case A::AddEnergy: return "PQTotemAddEnergy";
    case A::Accelerate: return "PQTotemAccelerate";
    case A::GlyphMerge: return "PQTotemGlyphMerge";
    case A::GlyphEmbed: return "PQTotemGlyphEmbed";
  }
  return "";
}

// Whether the reply is about what the request asked (its totem id, totem or glyph guid; a
// merge reply names neither of the two glyphs asked for by itself).
bool about(TotemData::Ask kind, std::uint32_t id, const trans::AnyMessage& m) {
  if (const auto* r = m.as<trans::PRTotemActivate>()) return kind == TotemData::Ask::Activate && r->totem_id == id;
  if (const auto* r = m.as<trans::PRTotemBless>()) return r->totem.guid == id;
  if (const auto* r = m.as<trans::PRTotemAddEnergy>()) return r->totem.guid == id;
  if (const auto* r = m.as<trans::PRTotemAccelerate>()) return r->totem.guid == id;
  if (const auto* r = m.as<trans::PRTotemGlyphEmbed>()) return r->glyph_guid == id;
  return m.is<trans::PRTotemGlyphMerge>();
}

// The refusals each kind of totem request can get (kErrCoinLack, shared with other
// features' purchases, for every paid one: the ledger gives it to the oldest request
// waiting for it, whichever feature sent it).
std::vector<std::string> refusalsOf(TotemData::Ask kind) {
  using A = TotemData::Ask;
  switch (kind) {
    case A::Activate: return {"kErrUnkownTotem", "kErrTotemAlreadyExist", "kErrCoinLack"};
    case A::Bless:
    case A::AddEnergy:
    case A::Accelerate: return {"kErrTotemNoExist", "kErrTotemDuringEnergy", "kErrCoinLack"};
    case A::GlyphMerge: return {"kErrCoinLack"};
    case A::GlyphEmbed: return {"kErrTotemNoExist"};
  }
  return {};
}

double blessTimeout() {
  const core::Value& setting = core::config().data.get("totem_bless_timeout");
  // The setting counts only if it is a positive number; otherwise the built-in time holds.
  return setting.isNumber() && setting.asNumber() > 0 ? setting.asNumber() : TotemData::kBlessTimeout;
}

}  // namespace

void TotemData::sendNextFrame(Ask kind, std::uint32_t id, trans::AnyMessage request) {
  const std::uint64_t ticket = ++lastTicket_;
  pending_.emplace(ticket, Pending{TotemAsk{kind, id, std::nullopt}, std::move(request)});
  // The call captures the ticket, not this object, and looks the model up again when it runs. A
  // model destroyed in the meantime is therefore never touched.
  core::timerMgr().runNextFrameCall([ticket] {
    core::Services* root = core::Services::currentOrNull();
    if (auto* model = root ? root->find<TotemData>() : nullptr) model->sendNow(ticket);
  });
}

void TotemData::sendNow(std::uint64_t ticket) {
  auto it = pending_.find(ticket);
  if (it == pending_.end()) return;  // forgotten by a logout
  // Taken out of pending_ before sending, so the request is not found there a second time.
  Pending p = std::move(it->second);
  pending_.erase(it);
  core::Services* root = core::Services::currentOrNull();
  Session* session = root ? root->find<Session>() : nullptr;
  if (!session) return;
  session->send_msg(p.request);
  asked(p.ask);
}

void TotemData::asked(const TotemAsk& what) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  const Ask kind = what.kind;
  const std::uint32_t id = what.id;
  WaitedRequests::Request r;
  r.feature = kFeature;
  r.kind = kindOf(kind);
  r.replies = {replyOf(kind)};
  r.refusals = refusalsOf(kind);
  // Kind and id are captured by value, as the ledger keeps this test long after asked() has
  // returned. It ties a reply to the request it belongs to when several of one kind are waiting.
  r.takes = [kind, id](const trans::AnyMessage& m) { return about(kind, id, m); };
  r.timeout = kind == Ask::Bless ? blessTimeout() : kAnswerWait;
  // Each of the three endings first calls ended(), which removes the request from asked_. So a
  // request is handled once, and holdsLock() sees only the others still under way.
  r.onReply = [this](WaitedRequests::Id own, const trans::AnyMessage& m) {
    auto a = ended(own);
    const auto* bless = m.as<trans::PRTotemBless>();
    // Replies to other kinds only close their entry here; just a bless has further work.
    if (a && bless) blessAnswered(*a, bless->totem);
  };
  r.onRefused = [this](WaitedRequests::Id own, const std::string& key) {
    if (auto a = ended(own)) onRefused(*a, key);
  };
  r.onTimeout = [this](WaitedRequests::Id own) {
    if (auto a = ended(own)) timedOut(*a);
  };
  // Keyed by the ledger's own id, which is a different series from the tickets used in pending_.
  asked_[ledger->wait(std::move(r))] = what;
}

bool TotemData::answered(const trans::AnyMessage& reply) { return takenByWaited(reply); }

std::optional<TotemData::TotemAsk> TotemData::ended(WaitedRequests::Id own) {
  auto it = asked_.find(own);
  if (it == asked_.end()) return std::nullopt;
  TotemAsk a = std::move(it->second);
  asked_.erase(it);
  return a;
}

bool TotemData::holdsLock(const TotemAsk& a) const {
  // Only a bless the player tapped holds the lock; a guided one never did.
  const auto tapped = [](const TotemAsk& o) { return o.kind == Ask::Bless && !o.prediction; };
  // Expects the request to have left asked_ already; otherwise it would find itself and never
  // report the lock as its own. If another tapped bless is still parked or waiting, the lock
  // belongs to that one and stays closed.
  return a.kind == Ask::Bless && !a.prediction && lockBless &&
         std::none_of(asked_.begin(), asked_.end(), [&](const auto& e) { return tapped(e.second); }) &&
         std::none_of(pending_.begin(), pending_.end(), [&](const auto& e) { return tapped(e.second.ask); });
}

// Every refusal is logged, but only the bless that holds the lock opens it.
void TotemData::onRefused(const TotemAsk& a, const std::string& key) {
  core::logMgr().log(kChannel, "request refused: " + key, a.id);
  if (holdsLock(a)) releaseBless(key.c_str());
}

void TotemData::timedOut(const TotemAsk& a) {
  core::logMgr().log(kChannel, std::string("request unanswered: ") + replyOf(a.kind) + " never came", a.id);
  if (a.kind != Ask::Bless) return;
  // Its totem takes a late reply's record.
  givenUp_.push_back(a.id);
  if (holdsLock(a)) releaseBless("no reply");
}

void TotemData::releaseBless(const char* why) {
  // The wait sign is hidden only if the lock was really held, so a second call has no effect.
  if (lockBless) {
    core::logMgr().log(kChannel, std::string("bless lock released: ") + why);
    core::command().run("loading wait hide", {core::Value(kBlessWaitKey)});
  }
  lockBless = false;
}

void TotemData::onBlessReply(const trans::PRTotemBless& r) {
  // The ledger is offered the reply first. Only one that no waiting request takes goes on below,
  // so a record is not stored twice.
  if (answered(trans::AnyMessage(r))) return;
  // Nothing waits for it: a stray, which brings the record only for a bless given up.
  const trans::STotem& t = r.totem;
  auto late = std::find(givenUp_.begin(), givenUp_.end(), t.guid);
  if (late == givenUp_.end() || !server::findTotem(t.id)) return;  // nothing asked: changes nothing
  // The entry is used up, so a further copy of the same reply changes nothing. The record is
  // stored without the sound and without the success event, as the wait is long over.
  givenUp_.erase(late);
  replaceOwned(t);
  core::eventMgr().dispatch(ET::UserTotemChange);
}

void TotemData::blessAnswered(const TotemAsk& answered, const trans::STotem& t) {
  if (!server::findTotem(t.id)) {
    // An unreadable reply still ends its bless: the lock opens, nothing is stored.
    if (holdsLock(answered)) releaseBless("unknown totem in reply");
    return;
  }
  if (holdsLock(answered)) {
    playLevelUp();
    // The lock opens before the events go out, so a listener that blesses again at once is not
    // turned away.
    releaseBless("reply");
    bBlessTotem = t;
    replaceOwned(t);
    core::eventMgr().dispatch(ET::UserTotemChange);
    core::eventMgr().dispatch(ET::UserTotemBlessSuccess);
    return;
  }
  // A guided bless showed its prediction: the server's record still stands, without the
  // bless effects.
  const bool differs = answered.prediction && trans::toValue(*answered.prediction) != trans::toValue(t);
  // A difference is only logged; the server's record is then stored below, even if a newer
  // prediction is already on show.
  if (differs) core::logMgr().error("totem bless: the server's record differs from the guided prediction", t.guid);
  const auto sameTotem = [&t](const TotemAsk& o) { return o.kind == Ask::Bless && o.id == t.guid; };
  // Two guided blesses in a row show wake 1 and then formation 1. The reply to the first knows
  // only wake 1, and storing it would take the second step off the screen until its own reply
  // came.
  const bool later =
      std::any_of(asked_.begin(), asked_.end(), [&](const auto& e) { return sameTotem(e.second); }) ||
      std::any_of(pending_.begin(), pending_.end(), [&](const auto& e) { return sameTotem(e.second.ask); });
  if (later && !differs) return;  // the newer prediction already shows this step
  replaceOwned(t);
  core::eventMgr().dispatch(ET::UserTotemChange);
}

// --- star-up ---------------------------------------------------------------------------

bool TotemData::checkCanAddEnergy(const trans::STotem& t) {
  // A star-up needs a star below the row's maximum and all three skills at the limit: with 2 stars
  // each must have reached 10. Without a row the maximum is 0, so the answer is no.
  auto row = server::findTotem(t.id);
  const double maxLv = row ? row->max_lv.value_or(0) : 0;
  if (!(t.level < maxLv)) return false;
  const std::uint32_t limit = skillLimit(t);
  return t.speed_lv >= limit && t.wake_lv >= limit && t.formation_add_lv >= limit;
}

std::optional<std::vector<trans::S3UInt32>> TotemData::getAccelerateCost(const trans::STotem& t) {
  auto row = starUpRow(t);
  if (!row) return std::nullopt;
  return costsOf(row->accelerate_cost);
}

// How many accelerations the next star takes, or 0 when there is no row; the two methods below
// build on that 0.
std::uint32_t TotemData::getAccelerateTime(const trans::STotem& t) {
  auto row = starUpRow(t);
  return row ? whole(row->acc_count.value_or(0)) : 0;
}

double TotemData::getCharingPercent(const trans::STotem& t) {
  const std::uint32_t need = getAccelerateTime(t);
  // Without a known count the bar is empty, which also avoids dividing by zero. Otherwise 3 of 8
  // accelerations give 37.5.
  if (need == 0) return 0;
  return std::clamp(100.0 * t.accelerate_count / need, 0.0, 100.0);
}

std::uint32_t TotemData::getLeftEnergyTime(const trans::STotem& t) {
  const std::uint32_t need = getAccelerateTime(t);
  // Compared before subtracting, since the unsigned difference would wrap to a huge number if the
  // count had passed the need.
  return need > t.accelerate_count ? need - t.accelerate_count : 0;
}

std::int64_t TotemData::getLeftCooldown(const trans::STotem& t) {
  auto row = server::findTotem(t.id);
  const int type = row ? static_cast<int>(row->type.value_or(0)) : 0;
  // The time is kept per totem type, so totems of one type share their cooldown. With 1060 stored
  // and the server at 1000, 60 remain; a time already past gives 0.
  const std::int64_t from = VarData::getVar("totem_free_acc_time_" + std::to_string(type));
  return std::max<std::int64_t>(0, from - gameData().getServerTime());
}

bool TotemData::checkCanUpLevel(const trans::STotem& t, bool showMessages) {
  if (checkCanAddEnergy(t)) {
    auto cost = getAccelerateCost(t);
    if (!cost) return false;
    return !coinData().checkLackCoinList(*cost, !showMessages);
  }
  if (showMessages) showErrorTip(kCannotStarUp);
  return false;
}

// --- values, red dots, images ----------------------------------------------------------

std::uint32_t TotemData::getFightValue(const trans::STotem& t) {
  const std::uint64_t skills = std::uint64_t{t.speed_lv} + t.wake_lv + t.formation_add_lv + 1;
  // With 2 stars and skills of 4, 5 and 3 this is 200 + 15 x 5 x 13 = 1175. The arithmetic is in
  // 64 bits and the result capped on return.
  const std::uint64_t v = 200 + 15 * (3 + std::uint64_t{t.level}) * skills;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xffffffffu));
}

double TotemData::getAttrPercent(std::uint32_t stars, std::uint32_t level) {
  // A totem of 0 stars counts as one of 1: its bar runs over the first five levels.
  const double base = (static_cast<double>(std::max<std::uint32_t>(stars, 1)) - 1) * levelPerStar;
  // Each of the five levels belonging to a star fills a fifth of the bar: at 3 stars the base is
  // 10, so level 12 shows 40. Levels outside the span give an empty or a full bar.
  return std::clamp((static_cast<double>(level) - base) * 20, 0.0, 100.0);
}

double TotemData::getAttrPercent1(const trans::STotem& t, int skill) {
  return getAttrPercent(t.level, getAttrValue(t, skill).value_or(0));
}

bool TotemData::isTotemOpen(bool showMessage) {
  return OpenFuncData::checkIsOpen(OpenFuncData::TYPE_FUNC, TOTEM_OPEN_ID, showMessage).open;
}

bool TotemData::checkBottomRedPoint() {
  if (!isTotemOpen()) return false;
  const auto& list = getData();
  for (const auto& t : list)
    if (checkCanUpLevel(t)) return true;
  if (isCheckBlessRed()) {
    for (const auto& t : list)
      if (checkCanBless(t)) return true;
  }
  // Type 0 stands for the whole list in getTypeJson().
  for (const auto& row : getTypeJson(0))
    if (!hasTotem(whole(row->id)) && checkCanActivate(row)) return true;
  return false;
}

const TotemData::TypeData* TotemData::typeData(int type) {
  // Types run from 1 to 4 and the table from 0. For any other type the getters below fall back to
  // an empty text or to white.
  return type >= 1 && type <= 4 ? &kTypeData[static_cast<std::size_t>(type - 1)] : nullptr;
}

std::string TotemData::getTypeName(int type) {
  const TypeData* d = typeData(type);
  return d ? d->name : "";
}
std::string TotemData::getWakeName(int type) {
  const TypeData* d = typeData(type);
  return d ? d->armour : "";
}
engine::Color3B TotemData::getTypeColor(int type) {
  const TypeData* d = typeData(type);
  return d ? d->colour : engine::Color3B::white();
}
engine::Color3B TotemData::getColor(int stars) {
  // Colours exist for 1 to 5 stars; anything else is white.
  return stars >= 1 && stars <= 5 ? kNameColours[static_cast<std::size_t>(stars - 1)] : engine::Color3B::white();
}

std::string TotemData::getAvatarUrl(const server::TotemPtr& row) { return ui::getTotemIconUrl(row.get()); }
std::string TotemData::getAvatarUrlById(std::uint32_t id) { return getAvatarUrl(server::findTotem(id)); }
std::string TotemData::getQualityUrl(int stars) {
  return "image/ui/NTotemUI/bg/bg_item_" + std::to_string(stars) + ".png";
}
// The frame names count from 0, unlike the pictures above and below: quality 3 gives
// "qu_totem_2.png", while 3 stars give "bg_item_3.png".
std::string TotemData::getQualityFrameName(int quality) { return "qu_totem_" + std::to_string(quality - 1) + ".png"; }
std::string TotemData::getBigQuFrame(int stars) { return "totem_qu_" + std::to_string(stars) + ".png"; }

// --- popups ----------------------------------------------------------------------------

void TotemData::showTotemGet(std::uint32_t id, std::function<void()> callback) {
  // The id and the callback are stored when the popup is launched, not when it is asked for, so a
  // launch that is held back does not overwrite the values of the popup before it. Without a popup
  // manager it runs at once.
  auto launch = [this, id, callback = std::move(callback)] {
    TotemGetId = id;
    toTemGetCallBack = callback;
    core::command().run("ui show", {core::Value("TotemGetUI"), core::Value(std::int64_t{manager::NORMAL}),
                                    core::Value(true)});
  };
  if (auto* pop = popMgr()) {
    pop->checkPriorityPop(std::string("TotemGetUI"), manager::GetToTem, std::move(launch));
  } else {
    launch();
  }
}

void TotemData::runToTemGetCallBack() {
  // Moved out and cleared before the call, so the callback runs once, and one that it registers
  // itself by showing another totem is kept.
  auto fn = std::move(toTemGetCallBack);
  toTemGetCallBack = nullptr;
  if (fn) fn();
}

bool TotemData::showTotemStarUpUI(std::uint32_t id) {
  auto* pop = popMgr();
  // Works only on top of an open totem window, whose resource bar is hidden for the time. The
  // callback passed to setData() brings the bar back through totemStarUpUIBack().
  if (!pop || !pop->getWindow("TotemUI")) return false;
  showTotemTop(false);
  core::command().run("ui show", {core::Value("TotemStarUpUI"), core::Value(std::int64_t{manager::SPECIAL})});
  if (auto* w = dynamic_cast<TotemStarUpTarget*>(pop->getWindow("TotemStarUpUI").get()))
    w->setData(id, [this] { totemStarUpUIBack(); });
  return true;
}

void TotemData::totemStarUpUIBack() { showTotemTop(true); }

TotemData& totemData() { return core::use<TotemData>(); }

}  // namespace game
