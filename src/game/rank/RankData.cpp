#include "game/rank/RankData.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/formation/FormationData.h"
#include "game/player/GameData.h"
#include "game/rank/ports/RankPorts.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "manager/PopMgr.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

const char* const kCommands[] = {"ranksave", "rankload", "rankindex", "ranklist", "ranklisttype"};

// A command argument as an unsigned whole number of the request's width; anything else 0.
template <class T>
T whole(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size() || !a[i].isNumber()) return 0;
  const double n = a[i].asNumber();
  if (!(n >= 0) || n > static_cast<double>(static_cast<T>(-1))) return 0;
  return static_cast<T>(n);
}

void run(const char* name, core::Command::Args args = {}) { core::command().run(name, args); }

}  // namespace

RankData& rankData() { return core::use<RankData>(); }

RankData::RankData(ReplyTable& call) {
  auto& cmd = core::command();
  cmd.bind("ranksave", [](const core::Command::Args& a) {
    trans::PQRankCopySave q;
    q.rank_type = whole<std::uint8_t>(a, 0);
    q.set_type = whole<std::uint8_t>(a, 1);
    if (a.size() > 2) {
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
  cmd.bind("rankindex", [](const core::Command::Args& a) {
    trans::PQRankIndex q;
    q.limit = kLimit;
    q.rank_type = whole<std::uint8_t>(a, 1);
    q.rank_attr = whole<std::uint8_t>(a, 2);
    q.target_id = whole<std::uint32_t>(a, 3);
    session().send_msg(q);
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

  call.on<trans::PRRankIndex>([this](const trans::PRRankIndex& r) {
    if (isMe) {
      setRankUs(r);
    } else {
      rank::ports::activityRankPort().setRankData(r);
    }
    isMe = false;
  });
  call.on<trans::PRRankList>([this](const trans::PRRankList& r) { setRankList(r.list); });
  call.on<trans::PRRankLoad>([](const trans::PRRankLoad&) {});
  call.on<trans::PRRankClearData>([](const trans::PRRankClearData&) {});

  auto onLogout = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  // A half that never comes (a refused request, a lost connection) would hold the overlay,
  // which takes every touch, for good: the overlay's over-time ends this wait too.
  auto onOverTime = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    if (!waiting_) return;
    core::logMgr().error("leaderboards: a ranking did not arrive in time; the wait ends");
    listArrived_ = ownRowArrived_ = waiting_ = false;
    asked_.reset();
    isMe = false;
    run("loading wait hide", {std::string(kWaitKey)});
  });
  events_.emplace_back(core::EventName(ET::UserLogout), onLogout);
  events_.emplace_back(core::EventName(ET::LoadOverTime), onOverTime);
  core::eventMgr().addList(events_);
}

RankData::~RankData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : kCommands) cmd->unbind(name);
  }
}

RankData::Cell* RankData::cellAt(std::uint32_t slot, std::uint32_t mode) {
  if (slot < 1 || slot > static_cast<std::uint32_t>(kTypeCount) || mode < 1 || mode > 2) return nullptr;
  return &cells_[slot - 1][mode - 1];
}

RankData::Cell* RankData::selected() { return cellAt(index, time); }

RankData::Cell* RankData::target() { return asked_ ? cellAt(asked_->first, asked_->second) : selected(); }

const RankData::Cell* RankData::selected() const { return const_cast<RankData*>(this)->selected(); }

void RankData::sendRankList(bool force) {
  const Cell* cell = selected();
  if (!cell) {
    core::logMgr().error("leaderboards: no slot " + std::to_string(index) + " in mode " + std::to_string(time));
    return;
  }
  if (!force && !cell->list.empty()) {
    announce();
    return;
  }
  asked_ = std::make_pair(index, time);
  listArrived_ = ownRowArrived_ = false;
  if (type.isArena()) {
    askArena();
  } else if (force) {
    sendRankUs();
    run("ranklisttype", {core::Value(), type.ranking, time, 0, kListCount});
  } else {
    run("ranklisttype", {core::Value(), type.ranking, time, 0, kListCount});
    sendRankUs();
  }
  wait();
}

void RankData::askArena() {
  isMe = true;
  run("arenarank", {1, kListCount});
  run("arenamyrank");
}

void RankData::sendRankUs() {
  isMe = true;
  run("rankindex", {core::Value(), type.ranking, time, gameData().id});
}

void RankData::wait() {
  waiting_ = true;
  run("loading wait show", {std::string(kWaitKey)});
}

void RankData::setRankList(const std::vector<trans::SRankData>& list) {
  if (Cell* cell = target()) cell->list = list;
  listArrived_ = true;
  arrived();
}

void RankData::setArenaRankList(const std::vector<trans::SSingleArenaOpponent>& list) {
  std::vector<trans::SRankData> rows;
  rows.reserve(list.size());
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
  }
  setRankList(rows);
}

void RankData::setRankUs(const trans::PRRankIndex& reply) {
  if (Cell* cell = target()) cell->own = reply;
  ownRowArrived_ = true;
  arrived();
}

void RankData::setArenaRankUs(const trans::PRSingleArenaMyRank& reply) {
  trans::PRRankIndex own;
  const auto& g = gameData();
  own.target_id = g.id;
  // Rank 1 is place 0; unranked (0) is -1.
  own.index = static_cast<std::int32_t>(static_cast<std::int64_t>(reply.rank) - 1);
  own.data.base.index = 0;
  if (g.loaded()) {
    own.data.base.name = g.user.simple.name;
    own.data.base.team_level = g.user.simple.team_level;
    own.data.base.avatar = g.user.simple.avatar;
  }
  own.data.info.limit = 10;
  own.data.info.second = 9;
  own.data.info.first = formationData().getFightValueByType(c::kFormationTypeSingleArenaDef);
  own.data.info.id = g.id;
  setRankUs(own);
}

void RankData::arrived() {
  if (!listArrived_ || !ownRowArrived_) return;
  const bool shownSlot = !asked_ || *asked_ == std::make_pair(index, time);
  asked_.reset();
  if (shownSlot) announce();
  listArrived_ = ownRowArrived_ = false;
  if (waiting_) {
    waiting_ = false;
    run("loading wait hide", {std::string(kWaitKey)});
  }
}

void RankData::announce() const {
  auto* pop = core::Services::current().find<manager::PopMgr>();
  if (pop && pop->getIsShow(kWindow)) core::eventMgr().dispatch(ET::RankList);
}

const std::vector<trans::SRankData>& RankData::getRankList() const {
  static const std::vector<trans::SRankData> kNone;
  const Cell* cell = selected();
  return cell ? cell->list : kNone;
}

const std::optional<trans::PRRankIndex>& RankData::getRankUs() const {
  static const std::optional<trans::PRRankIndex> kNone;
  const Cell* cell = selected();
  return cell ? cell->own : kNone;
}

void RankData::clear() {
  for (auto& slot : cells_)
    for (auto& cell : slot) cell = Cell{};
}

}  // namespace game
