#include "game/session/WaitedRequests.h"

#include <algorithm>
#include <utility>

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

bool takenByWaited(const trans::AnyMessage& reply) {
  auto* ledger = findWaitedRequests();
  return ledger && ledger->answer(reply);
}

namespace {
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

WaitedRequests::Id WaitedRequests::wait(Request request) {
  if (!(request.timeout > 0)) request.timeout = kDefaultTimeout;
  Entry e;
  e.id = ++last_;
  // Whatever arrived up to now, handled or not yet, was sent before the server had this one.
  e.after = arrived_;
  const double timeout = request.timeout;
  e.request = std::move(request);
  if (auto* t = timers()) {
    const Id id = e.id;
    e.timer = t->callLater([this, id] { timedOut(id); }, timeout);
  }
  waited_.push_back(std::move(e));
  return waited_.back().id;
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

bool WaitedRequests::answer(const trans::AnyMessage& reply) {
  const std::string_view kind = reply.name();
  auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) {
    return e.after < handling_ && listed(e.request.replies, kind) &&
           (!e.request.takes || e.request.takes(reply));
  });
  if (it == waited_.end()) return false;
  Entry e = take(it);
  if (e.request.onReply) e.request.onReply(e.id, reply);
  return true;
}

bool WaitedRequests::refuse(std::string_view key) {
  auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) {
    return e.after < handling_ && listed(e.request.refusals, key);
  });
  if (it == waited_.end()) return false;
  Entry e = take(it);
  core::logMgr().log("net", "refused: " + e.request.feature + " (" + std::string(key) + ")");
  if (e.request.onRefused) e.request.onRefused(e.id, std::string(key));
  return true;
}

void WaitedRequests::timedOut(Id id) {
  auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) { return e.id == id; });
  if (it == waited_.end()) return;
  it->timer = 0;  // it has fired
  Entry e = take(it);
  if (e.request.mayNeverCome) {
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
