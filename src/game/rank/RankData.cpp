/*
 * Turns a board selection into two waiting requests, one for the list and one for the player's own
 * place, and files the replies in a cache cell per slot and mode. sendRankList() records the
 * request in asked_, sends each half through a command and registers it with waitHalf(). The
 * ledger then calls back into filed() or lost(), which find the request by the half's id. Replies
 * that no half waits for fall through to the selected cell. The wait overlay stays up until asked_
 * is empty, and the window learns of changes through announce().
 */
#include "game/rank/RankData.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/formation/FormationData.h"
#include "game/player/GameData.h"
#include "game/rank/ports/RankPorts.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

// The destructor unbinds by this table, so it has to name the same commands that the constructor
// binds. A command bound there and left out here would keep a handler that can point to a
// destroyed object.
const char* const kCommands[] = {"ranksave", "rankload", "rankindex", "ranklist", "ranklisttype"};

// A command argument as an unsigned whole number of the request's width; anything else 0.
template <class T>
T whole(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size() || !a[i].isNumber()) return 0;
  const double n = a[i].asNumber();
  // For an unsigned T, the cast of -1 is its largest value, so an argument of 256 for an 8-bit
  // field gives 0 instead of wrapping. The negated comparison also catches NaN. A fraction in
  // range is cut off: 2.9 becomes 2.
  if (!(n >= 0) || n > static_cast<double>(static_cast<T>(-1))) return 0;
  return static_cast<T>(n);
}

void run(const char* name, core::Command::Args args = {}) { core::command().run(name, args); }

// The arena refuses a ranking only when it cannot be read at all; its other keys answer
// a challenge, a panel or a replay, whose requests they end, never a leaderboards' half.
const char* const kArenaRefusals[] = {"kErrSingleArenaNoLoad"};

std::vector<trans::SRankData> cut(const std::vector<trans::SRankData>& list) {
  if (list.size() <= RankData::kListCount) return list;
  core::logMgr().info("leaderboards: " + std::to_string(list.size()) + " entries, kept " +
                      std::to_string(RankData::kListCount));
  // Keeps the front of the list in the order of the reply: of 60 entries the first 50 stay, while
  // exactly 50 pass through above without a log line.
  return {list.begin(), list.begin() + RankData::kListCount};
}

// The arena slot's rows: value = fight value.
std::vector<trans::SRankData> arenaRows(const std::vector<trans::SSingleArenaOpponent>& list) {
  std::vector<trans::SRankData> rows;
  rows.reserve(std::min<std::size_t>(list.size(), RankData::kListCount));
  for (const auto& o : list) {
    trans::SRankData e;
    e.base.index = 0;
    e.base.name = o.name;
    e.base.team_level = o.team_level;
    e.base.avatar = o.avatar;
    e.info.limit = 10;
    e.info.second = 9;
    e.info.first = o.fight_value;
    e.info.id = o.target_id;
    rows.push_back(std::move(e));
    // Checked after the push, so row 50 is still kept and the loop stops before a row 51; this
    // matches the reserve above.
    if (rows.size() >= RankData::kListCount) break;
  }
  return rows;
}

// The own arena entry: rank 1 is place 0, unranked (0) is -1.
trans::PRRankIndex arenaOwn(const trans::PRSingleArenaMyRank& reply) {
  trans::PRRankIndex own;
  const auto& g = gameData();
  own.target_id = g.id;
  // Widened to 64 bits before the subtraction, so that rank 0 yields -1 and does not wrap around
  // as an unsigned number would.
  own.index = static_cast<std::int32_t>(static_cast<std::int64_t>(reply.rank) - 1);
  own.data.base.index = 0;
  // Until the player's data is loaded, name, level and avatar keep their defaults; the id and the
  // fight value are filled in either way.
  if (g.loaded()) {
    own.data.base.name = g.user.simple.name;
    own.data.base.team_level = g.user.simple.team_level;
    own.data.base.avatar = g.user.simple.avatar;
  }
  own.data.info.limit = 10;
  own.data.info.second = 9;
  own.data.info.first = formationData().getFightValueByType(c::kFormationTypeSingleArenaDef);
  own.data.info.id = g.id;
  return own;
}

}  // namespace

RankData& rankData() { return core::use<RankData>(); }

// Several handlers bound here capture this, so the object must not move or be copied, and the
// destructor has to take back the commands and the event handlers.
RankData::RankData(ReplyTable& call) {
  auto& cmd = core::command();
  cmd.bind("ranksave", [](const core::Command::Args& a) {
    trans::PQRankCopySave q;
    q.rank_type = whole<std::uint8_t>(a, 0);
    q.set_type = whole<std::uint8_t>(a, 1);
    if (a.size() > 2) {
      // An argument of another type leaves the list empty; the request is sent all the same.
      if (const auto* list = a[2].opaqueAs<std::vector<trans::SRankData>>()) q.list = *list;
    }
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("rankload", [](const core::Command::Args& a) {
    trans::PQRankLoad q;
    q.rank_type = whole<std::uint8_t>(a, 0);
    q.rank_attr = whole<std::uint8_t>(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  // The first argument of the last three is not read.
  cmd.bind("rankindex", [this](const core::Command::Args& a) {
    trans::PQRankIndex q;
    q.limit = kLimit;
    q.rank_type = whole<std::uint8_t>(a, 1);
    q.rank_attr = whole<std::uint8_t>(a, 2);
    q.target_id = whole<std::uint32_t>(a, 3);
    session().send_msg(q);
    // Records who asked, for onPlaceReply() to route the answer. askingPlace_ is true only while
    // sendRankUs() runs this command, so a "rankindex" run from elsewhere is noted as not the
    // leaderboards'.
    placeAsks_.add({askingPlace_, q.rank_type, q.rank_attr, q.target_id});
    return core::Value();
  });
  cmd.bind("ranklist", [](const core::Command::Args& a) {
    trans::PQRankList q;
    q.limit = kLimit;
    q.rank_type = whole<std::uint8_t>(a, 1);
    q.index = whole<std::uint32_t>(a, 2);
    q.count = whole<std::uint8_t>(a, 3);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("ranklisttype", [](const core::Command::Args& a) {
    trans::PQRankListType q;
    q.limit = kLimit;
    q.rank_type = whole<std::uint8_t>(a, 1);
    q.data_type = whole<std::uint8_t>(a, 2);
    q.index = whole<std::uint32_t>(a, 3);
    q.count = whole<std::uint8_t>(a, 4);
    session().send_msg(q);
    return core::Value();
  });

  call.on<trans::PRRankIndex>([this](const trans::PRRankIndex& r) { onPlaceReply(r); });
  call.on<trans::PRRankList>([this](const trans::PRRankList& r) { setRankList(r); });
  // This reply and the next are accepted, but their contents are dropped.
  call.on<trans::PRRankLoad>([](const trans::PRRankLoad&) {});
  call.on<trans::PRRankClearData>([](const trans::PRRankClearData&) {});

  auto onLogout = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    clear();
    // clear() leaves this flag alone, so it is reset here; otherwise waiting() would stay true
    // after a logout.
    waiting_ = false;  // the overlay goes with the screens
  });
  events_.emplace_back(core::EventName(ET::UserLogout), onLogout);
  core::eventMgr().addList(events_);
}

// Services are looked up with find because some may already be gone at shutdown. The requests
// still out must be forgotten here, since their ledger callbacks hold this pointer.
RankData::~RankData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (root->find<WaitedRequests>()) forgetAsked();
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : kCommands) cmd->unbind(name);
  }
}

// Both numbers count from 1: slot 11 in mode 2 is cells_[10][1]. Callers must handle the null
// returned for anything out of range, as index and time are public and can hold any value.
RankData::Cell* RankData::cellAt(std::uint32_t slot, std::uint32_t mode) {
  if (slot < 1 || slot > static_cast<std::uint32_t>(kTypeCount) || mode < 1 || mode > 2) return nullptr;
  return &cells_[slot - 1][mode - 1];
}

RankData::Cell* RankData::selected() { return cellAt(index, time); }

const RankData::Cell* RankData::selected() const { return const_cast<RankData*>(this)->selected(); }

void RankData::sendRankList(bool force) {
  const Cell* cell = selected();
  if (!cell) {
    core::logMgr().error("leaderboards: no slot " + std::to_string(index) + " in mode " + std::to_string(time));
    return;
  }
  // An empty list counts as not cached, so a board that came back empty is asked for again on the
  // next call. Only the list is tested, not the own entry.
  if (!force && !cell->list.empty()) {
    announce();
    return;
  }
  // Pushed before anything is sent, because the ids of the halves are written into asked_.back()
  // below. Slot and mode are copied so that a later change of selection cannot redirect the
  // replies.
  asked_.push_back({index, time, type.ranking, type.isArena()});
  if (type.isArena()) {
    askArena();
  } else if (force) {
    sendRankUs();
    // Each half is registered straight after its own send, before the next one goes out, because
    // waitHalf() ties itself to the request just sent.
    asked_.back().own = waitHalf("PQRankIndex", "PRRankIndex", false);
    run("ranklisttype", {core::Value(), type.ranking, time, 0, kListCount});
    asked_.back().list = waitHalf("PQRankListType", "PRRankList", false);
  } else {
    run("ranklisttype", {core::Value(), type.ranking, time, 0, kListCount});
    asked_.back().list = waitHalf("PQRankListType", "PRRankList", false);
    sendRankUs();
    asked_.back().own = waitHalf("PQRankIndex", "PRRankIndex", false);
  }
  wait();
}

void RankData::askArena() {
  isMe = true;
  run("arenarank", {1, kListCount});
  asked_.back().list = waitHalf("PQSingleArenaRank", "PRSingleArenaRank", true);
  run("arenamyrank");
  asked_.back().own = waitHalf("PQSingleArenaMyRank", "PRSingleArenaMyRank", true);
}

// The flag is raised just around the command, whose handler reads it while it runs. When called on
// its own, no half is registered, so the reply can end up in the selected cell through
// setRankUs().
void RankData::sendRankUs() {
  isMe = true;
  askingPlace_ = true;
  run("rankindex", {core::Value(), type.ranking, time, gameData().id});
  askingPlace_ = false;
}

// Returns the ledger's id for the half, or 0 when there is no ledger. Only arena halves get
// refusal keys.
WaitedRequests::Id RankData::waitHalf(const char* kind, const char* reply, bool arena) {
  auto* l = findWaitedRequests();
  if (!l) return 0;
  WaitedRequests::Request r;
  r.feature = "leaderboards";
  r.kind = kind;  // the half just sent, whose place on the ledger this takes
  r.replies = {reply};
  if (arena) r.refusals.assign(std::begin(kArenaRefusals), std::end(kArenaRefusals));
  // The overlay's over-time (the default) is each half's own.
  r.onReply = [this](WaitedRequests::Id id, const trans::AnyMessage& m) { filed(id, m); };
  r.onRefused = [this](WaitedRequests::Id id, const std::string&) { lost(id); };
  r.onTimeout = [this](WaitedRequests::Id id) { lost(id); };
  return l->wait(std::move(r));
}

void RankData::onPlaceReply(const trans::PRRankIndex& r) {
  bool mine = false, theirs = false;
  const auto same = [&r](const PlaceAsk& a) {
    return a.rankType == r.rank_type && a.rankAttr == r.rank_attr && a.target == r.target_id;
  };
  // One reply settles every matching request at once. If the leaderboards and the activities both
  // asked for ranking 7, mode 1 and the same player, both flags become true and both receive it.
  if (placeAsks_.has(same)) {
    while (auto asked = placeAsks_.take(same)) (asked->mine ? mine : theirs) = true;
  } else if (auto oldest = placeAsks_.take([](const PlaceAsk&) { return true; })) {
    (oldest->mine ? mine : theirs) = true;  // a reply that does not say what it answers
  } else {
    (isMe ? mine : theirs) = true;  // nobody asked for it
  }
  if (mine) setRankUs(r);
  if (theirs) rank::ports::activityRankPort().setRankData(r);
  isMe = false;
}

void RankData::wait() {
  waiting_ = true;
  run("loading wait show", {std::string(kWaitKey)});
}

// Since 0 marks a half that has arrived, a search for 0 could match the wrong request; pass only
// an id that the ledger handed out.
std::deque<RankData::Asked>::iterator RankData::askedFor(WaitedRequests::Id half) {
  return std::find_if(asked_.begin(), asked_.end(), [half](const Asked& a) { return a.list == half || a.own == half; });
}

// Stores a half in the cell its request was made for, whatever is selected now. With list 5 and
// own 6 out, reply 5 fills the list and zeroes that id, then returns because 6 is still open;
// reply 6 completes the request.
void RankData::filed(WaitedRequests::Id half, const trans::AnyMessage& reply) {
  auto it = askedFor(half);
  if (it == asked_.end()) return;
  Cell* cell = cellAt(it->slot, it->mode);
  if (const auto* list = reply.as<trans::PRRankList>()) {
    if (cell) cell->list = cut(list->list);
  } else if (const auto* arenaList = reply.as<trans::PRSingleArenaRank>()) {
    if (cell) cell->list = arenaRows(arenaList->list);
  } else if (const auto* own = reply.as<trans::PRRankIndex>()) {
    if (cell) cell->own = *own;
  } else if (const auto* arenaRank = reply.as<trans::PRSingleArenaMyRank>()) {
    if (cell) cell->own = arenaOwn(*arenaRank);
  }
  (it->list == half ? it->list : it->own) = 0;
  if (it->list || it->own) return;
  // Worked out before the erase, which invalidates the iterator. A request for another slot or
  // mode only fills its cache and announces nothing.
  const bool shownSlot = it->slot == index && it->mode == time;
  asked_.erase(it);
  if (shownSlot) announce();
  // Other requests may still be out, so the overlay goes only with the last one.
  if (asked_.empty() && waiting_) {
    waiting_ = false;
    run("loading wait hide", {std::string(kWaitKey)});
  }
}

// A half that never comes (a refused request, a lost connection) would hold the overlay,
// which takes every touch, for good: its refusal or its own time-out ends its request, the
// other half with it; the overlay goes with the last request out.
void RankData::lost(WaitedRequests::Id half) {
  auto it = askedFor(half);
  if (it == asked_.end()) return;
  core::logMgr().info("leaderboards: a ranking did not arrive in time; its request ends");
  // Its own row will not come: the place request goes with it, so no later own row of
  // the same board is taken for it (the activities' place requests stay out).
  if (it->own && !it->arena) {
    const std::uint32_t ranking = it->ranking, mode = it->mode;
    placeAsks_.take([ranking, mode](const PlaceAsk& a) { return a.mine && a.rankType == ranking && a.rankAttr == mode; });
  }
  // The other half is dropped from the ledger too, as its request is about to be erased. The half
  // being reported is skipped. Whatever half had already arrived stays in the cache.
  if (auto* l = findWaitedRequests()) {
    for (auto id : {it->list, it->own})
      if (id && id != half) l->forget(id);
  }
  asked_.erase(it);
  if (asked_.empty()) {
    isMe = false;
    if (waiting_) {
      waiting_ = false;
      run("loading wait hide", {std::string(kWaitKey)});
    }
  }
  manager::floatingTips().showError(kTimeOut);
}

// Touches only the ledger and asked_; the overlay and placeAsks_ are left to the caller.
void RankData::forgetAsked() {
  if (auto* l = findWaitedRequests()) {
    for (const auto& a : asked_) {
      if (a.list) l->forget(a.list);
      if (a.own) l->forget(a.own);
    }
  }
  asked_.clear();
}

void RankData::setRankList(const trans::PRRankList& reply) {
  // When a waiting half takes the reply, filed() does the storing and announcing, so going on
  // would also write it into the selected cell.
  if (takenByWaited(trans::AnyMessage(reply))) return;
  if (Cell* cell = selected()) cell->list = cut(reply.list);
  announce();
}

void RankData::setRankUs(const trans::PRRankIndex& reply) {
  if (takenByWaited(trans::AnyMessage(reply))) return;
  if (Cell* cell = selected()) cell->own = reply;
  announce();
}

bool RankData::takeArenaRankList(const trans::PRSingleArenaRank& reply) { return takenByWaited(trans::AnyMessage(reply)); }

bool RankData::takeArenaRankUs(const trans::PRSingleArenaMyRank& reply) {
  const bool mine = takenByWaited(trans::AnyMessage(reply));
  // Cleared whether or not a request took the reply, as the own rank is the second half that
  // askArena() sends.
  isMe = false;
  return mine;
}

void RankData::announce() const {
  auto* pop = core::Services::current().find<manager::PopMgr>();
  // With the window closed no event is sent or kept for later; the caches are filled all the same
  // and can be read through the getters.
  if (pop && pop->getIsShow(kWindow)) core::eventMgr().dispatch(ET::RankList);
}

const std::vector<trans::SRankData>& RankData::getRankList() const {
  // A static empty value lets the getter return a reference even for an invalid selection.
  // Otherwise the reference is to the live cell, whose contents change with a later reply or
  // clear().
  static const std::vector<trans::SRankData> kNone;
  const Cell* cell = selected();
  return cell ? cell->list : kNone;
}

const std::optional<trans::PRRankIndex>& RankData::getRankUs() const {
  static const std::optional<trans::PRRankIndex> kNone;
  const Cell* cell = selected();
  return cell ? cell->own : kNone;
}

// Leaves isMe and waiting_ as they are. With placeAsks_ emptied, a place reply still under way is
// routed by isMe alone.
void RankData::clear() {
  for (auto& slot : cells_)
    for (auto& cell : slot) cell = Cell{};
  forgetAsked();
  placeAsks_.clear();
}

}  // namespace game
