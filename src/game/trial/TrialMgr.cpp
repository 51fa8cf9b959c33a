/*
 * Turns "trial ..." commands into server requests, and trial replies into updated records and
 * events. The constructor wires both directions: reply handlers on the ReplyTable and command
 * handlers on requests_. The records live in gameData().user.trial_map, not in this class; the
 * static queries combine them with the server tables, and the table readers return empty or zero
 * when there is no StaticDataMgr. An entry into a fight is tracked by return_, while a sweep's
 * wait is ended through answerWaited.
 */
#include "game/trial/TrialMgr.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyArgs.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "game/session/Session.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"

namespace game {

namespace ET = core::EventType;
using Args = core::Command::Args;

namespace {

using copy_args::at;
using copy_args::u32;

// The refusals of an entry that end it on the ledger (the red tips are the error listeners').
constexpr const char* kEntryRefusals[] = {"kErrTrialNotOpen", "kErrTrialTryCount", "kErrTrialDataNoExit",
                                          "kErrCoinLack"};
// The trial's key with no tip: only noted; an entry or a sweep refused with it still ends its wait.
constexpr const char* kUntipped[] = {"kErrTrialDataNoExit"};

}  // namespace

TrialMgr& trialMgr() { return core::use<TrialMgr>(); }

// The logout callback and the enter and mopup handlers capture this, so the object must stay in
// place while they are bound; the header deletes copying.
TrialMgr::TrialMgr(ReplyTable& call)
    : return_({.feature = "trial",
               .window = kWindow,
               .waitKey = kWaitKey,
               .failedTip = kEnterFailed,
               .refusals = {std::begin(kEntryRefusals), std::end(kEntryRefusals)},
               .noted = {std::begin(kUntipped), std::end(kUntipped)},
               .refusalTips = false,
               .onLogout = [this] { clear(); }}) {
  // The manager is looked up when the reply arrives, so it must be registered as a service by
  // then.
  call.on<trans::PRTrialUpdate>([](const trans::PRTrialUpdate& r) { trialMgr().trialUpdata(r.user_trial); });
  call.on<trans::PRTrialMopUp>(
      [](const trans::PRTrialMopUp& r) {
        // The sweep window's request ends by it (a late one is still shown there).
        answerWaited(trans::AnyMessage(r));
        // Listeners receive the whole reply as a value, after the wait has ended.
        core::eventMgr().dispatch(ET::ShowTrial, trans::recordToValue(r));
      });
  // No screen claims trial rewards; their answers change nothing here.
  call.on<trans::PRTrialRewardList>([](const trans::PRTrialRewardList&) {});
  call.on<trans::PRTrialRewardGet>([](const trans::PRTrialRewardGet&) {});
  call.on<trans::PRTrialRewardEnd>([](const trans::PRTrialRewardEnd&) {});
  using namespace trans;
  // Arguments in order: trial id, difficulty, formation list.
  requests_.bindHandler("trial enter", [this](const Args& a) {
    enter(u32(at(a, 0)), u32(at(a, 1)), command_args::recordsOf<SUserFormation>(at(a, 2)));
    return core::Value();
  });
  requests_.bindHandler("trial mopup", [this](const Args& a) {
    mopup(u32(at(a, 0)), u32(at(a, 1)));
    return core::Value();
  });
  requests_.bind<PQTrialUpdate>("trial update");
  requests_.bind("trial reward_list", readWith(&PQTrialRewardList::id, u32));
  requests_.bind("trial reward_get", readWith(&PQTrialRewardGet::id, u32), readWith(&PQTrialRewardGet::index, u32));
  requests_.bind("trial reward_end", readWith(&PQTrialRewardEnd::id, u32));
  // Unlike its neighbours this command sends nothing; it only plays the reward effect on the
  // client.
  requests_.bindHandler("trial showRewardList", [](const Args& a) {
    showRewardList(command_args::recordsOf<S3UInt32>(at(a, 0)));
    return core::Value();
  });
  currentTrial.reset();
  currentIndex = 0;
  clear();
}

// The result refers to a stored record, so use it at once and do not keep it across a trialUpdata.
const trans::SUserTrial* TrialMgr::getTrial(std::uint32_t id, std::uint32_t difficulty) {
  return trialrules::findTrial(gameData().user.trial_map, id, difficulty);
}

// No record and a record with value 0 both give 0; use getTrial to tell them apart.
std::uint32_t TrialMgr::getTrialStar(std::uint32_t id, std::uint32_t difficulty) {
  const auto* r = getTrial(id, difficulty);
  return r ? r->trial_val : 0;
}

std::int64_t TrialMgr::getTrialTryCount(std::uint32_t id) { return trialrules::usedTries(gameData().user.trial_map, id); }

void TrialMgr::trialUpdata(const trans::SUserTrial& record) {
  // The record is stored before the event goes out, so listeners that query the trial already see
  // the new values.
  trialrules::upsert(gameData().user.trial_map, record);
  core::eventMgr().dispatch(ET::TrialUpdate);
}

bool TrialMgr::checkWday(const core::ServerDate& date, const server::TrialRecord& row) {
  std::vector<std::uint32_t> days;
  // Days outside 1 to 7 are dropped before the unsigned cast, so {0, 3, 6} becomes {3, 6}.
  for (double d : row.open_day)
    if (d >= 1 && d <= 7) days.push_back(static_cast<std::uint32_t>(d));
  return trialrules::checkWday(date.wday, date.hour, days);
}

bool TrialMgr::isAllOpen() { return copy_ports::copyActivityPort().checkIsInActivity(trialrules::kAllOpen); }

bool TrialMgr::isOpenNow(const server::TrialRecord& row) {
  // A running all-open activity settles the answer and the weekday is not looked at.
  return isAllOpen() || checkWday(gameData().getServerDate(), row);
}

// The same key names both the activity and the global that holds the amount. If the activity runs
// and the global reads 2, a trial with a try_count of 3 has 5 tries in tries(). A missing global
// or a cell that yields no number counts as 0.
std::int64_t TrialMgr::bonusTries() {
  if (!copy_ports::copyActivityPort().checkIsInActivity(trialrules::kCountAdd)) return 0;
  if (!core::Services::current().find<server::StaticDataMgr>()) return 0;
  auto g = server::findGlobal(trialrules::kCountAdd);
  auto n = g ? server::cellNumber(g->data.value_or("")) : std::nullopt;
  return n ? static_cast<std::int64_t>(*n) : 0;
}

std::vector<server::TrialPtr> TrialMgr::rows() {
  std::vector<server::TrialPtr> out;
  if (!core::Services::current().find<server::StaticDataMgr>()) return out;
  auto table = server::GetDataList<server::TrialTable>();
  if (!table) return out;
  // Null rows are left out here, which lets isRedPoint dereference each entry without a check.
  for (const auto& [id, row] : *table)
    if (row) out.push_back(row);
  return out;
}

std::vector<trialrules::Tier> TrialMgr::getJsonRewardCounts(std::uint32_t id) {
  std::vector<trialrules::Tier> out;
  if (!core::Services::current().find<server::StaticDataMgr>()) return out;
  auto table = server::GetDataList<server::TrialRewardCountTable>();
  const auto* group = table ? table->get(static_cast<double>(id)) : nullptr;
  if (!group) return out;
  for (const auto& [count, row] : *group) {  // the inner map is in reward_count order
    if (!row) continue;
    // An absent trial_val becomes 0 through whole().
    out.push_back({static_cast<std::uint32_t>(row->reward_count), static_cast<std::uint32_t>(whole(row->trial_val))});
  }
  return out;
}

// Checks each stored record by itself, so two difficulties of one trial are not added up, and
// stops at the first that qualifies. The limit passed on is the row's own try_count, without the
// bonus that tries() adds.
bool TrialMgr::isRedPoint() {
  for (const auto& row : rows()) {
    const auto id = static_cast<std::uint32_t>(row->id);
    const auto tiers = getJsonRewardCounts(id);
    for (const auto& r : gameData().user.trial_map)
      if (r.trial_id == id && trialrules::recordRedPoint(r, whole(row->try_count), tiers)) return true;
  }
  return false;
}

void TrialMgr::refreshData() { core::command().run("trial update"); }

void TrialMgr::enter(std::uint32_t id, std::uint32_t difficulty, const std::vector<trans::SUserFormation>& list) {
  // The wait is raised before the request leaves, and return_ gets its matching rule once the
  // request is sent.
  return_.raiseWait();
  trans::PQTrialEnter q;
  q.id = id;
  q.difficulty = difficulty;
  q.formation_list = list;
  session().send_msg(std::move(q));
  // Only the asked trial's fight answers the entry.
  return_.sent([fightType = trialrules::trialFightType(id)](const trans::AnyMessage& m) {
    const auto* f = m.as<trans::PRCommonFightInfo>();
    return f && f->fight_type == fightType;
  });
}

// A sweep starts no fight, so return_ is not involved; the PRTrialMopUp handler in the constructor
// deals with the answer.
void TrialMgr::mopup(std::uint32_t id, std::uint32_t difficulty) {
  trans::PQTrialMopUp q;
  q.id = id;
  q.difficulty = difficulty;
  session().send_msg(std::move(q));
}

void TrialMgr::showRewardList(const std::vector<trans::S3UInt32>& list) {
  // An empty list starts no effect.
  if (list.empty()) return;
  ports::effectsPort().showGetEffect(trialrules::mergeRewards(list));
}

void TrialMgr::clear() {
  return_.reset();
  // The constructor also calls clear(), and "ui hide" may not be bound at that point, hence the
  // check before running it.
  if (core::command().isBound("ui hide")) core::command().run("ui hide", {core::Value(kWindow)});
}

}  // namespace game
