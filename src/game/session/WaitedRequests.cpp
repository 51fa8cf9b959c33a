#include "game/session/WaitedRequests.h"

#include <algorithm>
#include <utility>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/session/Session.h"

namespace game {

WaitedRequests& waitedRequests() { return core::use<WaitedRequests>(); }

WaitedRequests* findWaitedRequests() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<WaitedRequests>() : nullptr;
}

bool answerWaited(const trans::AnyMessage& reply) {
  auto* ledger = findWaitedRequests();
  return !ledger || ledger->answer(reply);
}

void describePlain(const char* feature, std::initializer_list<PlainRequest> requests) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  for (const PlainRequest& r : requests) {
    WaitedRequests::PlainEnds ends;
    ends.feature = feature;
    ends.replies = r.replies;
    ends.refusals = r.refusals;
    ends.replyFollowsRefusal = r.replyFollowsRefusal;
    ledger->describe(r.kind, std::move(ends));
  }
}

bool takenByWaited(const trans::AnyMessage& reply) {
  auto* ledger = findWaitedRequests();
  return ledger && ledger->answer(reply);
}

namespace {
// A catcher left in a request's place is no longer that feature's request (`count`).
constexpr const char* kCatcher = ": a late answer";
bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
core::TimerMgr* timers() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<core::TimerMgr>() : nullptr;
}
}  // namespace

WaitedRequests::WaitedRequests(Session* session) : session_(session) {
  if (session_) sessionToken_ = session_->addSessionEndListener([this] { clear(); });
}

WaitedRequests::~WaitedRequests() {
  if (session_) session_->removeSessionEndListener(sessionToken_);
  if (auto* t = timers()) {
    for (auto& e : waited_) t->killTimer(e.timer);
  }
}

core::TimerId WaitedRequests::startTimer(Id id, double timeout) {
  auto* t = timers();
  return t ? t->callLater([this, id] { timedOut(id); }, timeout) : core::TimerId{0};
}

WaitedRequests::Id WaitedRequests::wait(Request request) {
  if (!(request.timeout > 0)) request.timeout = kDefaultTimeout;
  // The request the feature waits for replaces the plain entry its send just put here.
  if (!request.kind.empty() && lastPlain_ && !waited_.empty() && waited_.back().id == lastPlain_ &&
      waited_.back().request.kind == request.kind && waited_.back().after == arrived_)
    take(std::prev(waited_.end()));
  lastPlain_ = 0;
  Entry e;
  e.id = ++last_;
  // Whatever arrived up to now, handled or not yet, was sent before the server had this one.
  e.after = arrived_;
  e.timer = startTimer(e.id, request.timeout);
  e.request = std::move(request);
  waited_.push_back(std::move(e));
  return waited_.back().id;
}

void WaitedRequests::describe(std::string kind, PlainEnds ends) {
  if (auto it = plainEnds_.find(kind); it != plainEnds_.end() && it->second.feature != ends.feature) {
    throw core::AssertionFailure("the request " + kind + " is described twice: by " + it->second.feature +
                                 " and by " + ends.feature);
  }
  plainEnds_.insert_or_assign(std::move(kind), std::move(ends));
}

const WaitedRequests::PlainEnds* WaitedRequests::described(std::string_view kind) const {
  auto it = plainEnds_.find(kind);
  return it == plainEnds_.end() ? nullptr : &it->second;
}

WaitedRequests::Id WaitedRequests::sent(std::string_view kind) {
  lastPlain_ = 0;
  const PlainEnds* ends = described(kind);
  if (!ends) return 0;
  Request r;
  r.feature = ends->feature;
  r.kind = std::string(kind);
  r.replies = ends->replies;
  r.refusals = ends->refusals;
  r.replyFollowsRefusal = ends->replyFollowsRefusal;
  r.plain = true;
  const Id id = wait(std::move(r));
  lastPlain_ = id;
  return id;
}

WaitedRequests::Entry WaitedRequests::take(std::deque<Entry>::iterator it) {
  Entry e = std::move(*it);
  waited_.erase(it);
  if (e.timer) {
    if (auto* t = timers()) t->killTimer(e.timer);
    e.timer = 0;
  }
  return e;
}

std::deque<WaitedRequests::Entry>::iterator WaitedRequests::oldestTaking(const trans::AnyMessage& reply,
                                                                         bool plain) {
  const std::string_view kind = reply.name();
  return std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) {
    return e.request.plain == plain && e.after < handling_ && listed(e.request.replies, kind) &&
           (!e.request.takes || e.request.takes(reply));
  });
}

void WaitedRequests::wentInBefore(Id id) {
  for (auto it = waited_.begin(); it != waited_.end() && it->id < id;) {
    if (!it->request.plain && !it->request.mayNeverCome) {
      ++it;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(it - waited_.begin());
    take(it);
    it = waited_.begin() + static_cast<std::ptrdiff_t>(at);
  }
}

void WaitedRequests::leaveCatcher(std::ptrdiff_t at, const Entry& ended, std::vector<std::string> replies,
                                  std::vector<std::string> refusals) {
  Entry catcher;
  catcher.id = ended.id;
  catcher.after = ended.after;
  catcher.request.feature = ended.request.feature + kCatcher;
  catcher.request.replies = std::move(replies);
  catcher.request.refusals = std::move(refusals);
  catcher.request.timeout = ended.request.timeout;
  // Nothing waits for it, and its answer may never come.
  catcher.request.plain = true;
  catcher.request.mayNeverCome = true;
  catcher.timer = startTimer(catcher.id, catcher.request.timeout);
  waited_.insert(waited_.begin() + at, std::move(catcher));
}

bool WaitedRequests::answer(const trans::AnyMessage& reply) {
  auto it = oldestTaking(reply, false);
  if (it == waited_.end()) return false;
  const std::ptrdiff_t at = it - waited_.begin();
  Entry e = take(it);
  // In its place, a catcher for the duplicate's refusal.
  if (e.request.duplicateMayFollow) leaveCatcher(at, e, {}, e.request.refusals);
  wentInBefore(e.id);
  if (e.request.onReply) e.request.onReply(e.id, reply);
  return true;
}

bool WaitedRequests::answerPlain(const trans::AnyMessage& message) {
  auto it = oldestTaking(message, true);
  if (it == waited_.end()) return false;
  Entry e = take(it);
  wentInBefore(e.id);
  core::logMgr().log("net", "went in: " + e.request.feature + " (" + std::string(message.name()) + ")");
  return true;
}

bool WaitedRequests::refuse(std::string_view key) {
  auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) {
    return e.after < handling_ && listed(e.request.refusals, key);
  });
  if (it == waited_.end()) return false;
  const std::ptrdiff_t at = it - waited_.begin();
  Entry e = take(it);
  // In its place, a catcher for the failed result that follows.
  if (e.request.replyFollowsRefusal && !e.request.replies.empty()) leaveCatcher(at, e, e.request.replies, {});
  wentInBefore(e.id);
  core::logMgr().log("net", "refused: " + e.request.feature + " (" + std::string(key) + ")");
  if (e.request.onRefused) e.request.onRefused(e.id, std::string(key));
  return true;
}

void WaitedRequests::timedOut(Id id) {
  auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) { return e.id == id; });
  if (it == waited_.end()) return;
  it->timer = 0;  // it has fired
  Entry e = take(it);
  if (e.request.plain) {
    core::logMgr().log("net", "no word of: " + e.request.feature + " (taken as gone in)");
  } else if (e.request.mayNeverCome) {
    core::logMgr().log("net", "no late answer came: " + e.request.feature);
  } else {
    ++timedOut_;
    core::logMgr().log("net", "unanswered: " + e.request.feature + " (its wait ran out)");
  }
  if (e.request.onTimeout) e.request.onTimeout(e.id);
}

bool WaitedRequests::forget(Id id) {
  auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) { return e.id == id; });
  if (it == waited_.end()) return false;
  take(it);
  return true;
}

void WaitedRequests::clear() {
  lastPlain_ = 0;
  auto gone = std::exchange(waited_, {});
  if (auto* t = timers()) {
    for (auto& e : gone) t->killTimer(e.timer);
  }
}

bool WaitedRequests::waiting(Id id) const {
  return std::any_of(waited_.begin(), waited_.end(), [&](const Entry& e) { return e.id == id; });
}

std::size_t WaitedRequests::count(std::string_view feature) const {
  return static_cast<std::size_t>(std::count_if(
      waited_.begin(), waited_.end(), [&](const Entry& e) { return e.request.feature == feature; }));
}

bool WaitedRequests::hears(std::string_view key) const {
  return std::any_of(waited_.begin(), waited_.end(),
                     [&](const Entry& e) { return listed(e.request.refusals, key); });
}

WaitedRequests::Handling::Handling(WaitedRequests* ledger, Stamp stamp) : ledger_(ledger) {
  if (!ledger_) return;
  previous_ = ledger_->handling_;
  ledger_->handling_ = stamp;
}

WaitedRequests::Handling::~Handling() {
  if (ledger_) ledger_->handling_ = previous_;
}

}  // namespace game
