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

namespace {
// Each feature's rows, as accounts on the root's ledger (nothing where there is none).
template <class Row>
void describeAll(const char* feature, std::initializer_list<Row> rows,
                 void (*fill)(const Row&, WaitedRequests::Account&)) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  for (const Row& r : rows) {
    WaitedRequests::Account account;
    account.feature = feature;
    fill(r, account);
    ledger->describe(r.kind, std::move(account));
  }
}
}  // namespace

void describePlain(const char* feature, std::initializer_list<PlainRequest> requests) {
  describeAll<PlainRequest>(feature, requests, [](const PlainRequest& r, WaitedRequests::Account& a) {
    a.replies = r.replies;
    a.refusals = r.refusals;
    a.replyFollowsRefusal = r.replyFollowsRefusal;
    a.takes = r.takes;
    a.resultAfterRefusal = r.resultAfterRefusal;
  });
}

void describeWaited(const char* feature, std::initializer_list<WaitedAccount> requests) {
  describeAll<WaitedAccount>(feature, requests, [](const WaitedAccount& r, WaitedRequests::Account& a) {
    a.replies = r.replies;
    a.refusals = r.refusals;
    a.waited = true;
  });
}

void describeUnrefused(const char* feature, std::initializer_list<UnrefusedRequest> requests) {
  describeAll<UnrefusedRequest>(feature, requests, [](const UnrefusedRequest& r, WaitedRequests::Account& a) {
    a.unrefused = true;
    a.why = r.why;
  });
}

void describeKeysOfNoRequest(const char* feature, std::initializer_list<NoRequestKey> keys) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  for (const NoRequestKey& k : keys) ledger->describeKeyOfNoRequest(k.key, {feature, k.why});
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

std::deque<WaitedRequests::Entry>::iterator WaitedRequests::claimable(const Request& request) {
  // A wait naming no kind stands for its owner's waited request that its lists fit.
  auto fits = [&](const Entry& e) {
    const Account* account = described(e.request.kind);
    if (!account || !account->waited) return false;
    auto within = [](const std::vector<std::string>& names, const std::vector<std::string>& all) {
      return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return listed(all, n); });
    };
    return within(request.replies, account->replies) && within(request.refusals, account->refusals);
  };
  for (auto id = unclaimed_.rbegin(); id != unclaimed_.rend(); ++id) {
    auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) { return e.id == *id; });
    if (it == waited_.end()) continue;
    if (request.kind.empty() ? fits(*it) : it->request.kind == request.kind) return it;
  }
  return waited_.end();
}

WaitedRequests::Id WaitedRequests::wait(Request request) {
  if (!(request.timeout > 0)) request.timeout = kDefaultTimeout;
  // The request the feature waits for takes the place its send just gave it.
  auto slot = claimable(request);
  if (slot == waited_.end()) {
    // Without a session nothing went out (the send said so); only a send that went out
    // leaves a place to take.
    const bool sending = !session_ || session_->hasSendMsg();
    if (const Account* account = request.kind.empty() ? nullptr : described(request.kind);
        sending && account && !account->unrefused)
      core::logMgr().error("ledger: " + request.feature + " waits for " + request.kind + ", which it did not just send");
    Entry e;
    e.id = ++last_;
    // Whatever arrived up to now, handled or not yet, was sent before the server had this one.
    e.after = arrived_;
    e.timer = startTimer(e.id, request.timeout);
    e.request = std::move(request);
    waited_.push_back(std::move(e));
    return waited_.back().id;
  }
  if (request.kind.empty()) request.kind = slot->request.kind;
  // A wait lists only what its request's account does: the accounts are what the checks read.
  if (const Account* account = described(request.kind)) {
    for (const auto& reply : request.replies) {
      if (!listed(account->replies, reply))
        core::logMgr().error("ledger: " + request.feature + " waits for " + request.kind + " to end by " + reply +
                             ", which its account does not list");
    }
    for (const auto& key : request.refusals) {
      if (!listed(account->refusals, key))
        core::logMgr().error("ledger: " + request.feature + " waits for " + request.kind + " to be refused with " +
                             key + ", which its account does not list");
    }
    // Its owner's wait hears every refusal of it: one it missed would end nothing.
    for (const auto& key : account->waited ? account->refusals : std::vector<std::string>{}) {
      if (!listed(request.refusals, key))
        core::logMgr().error("ledger: " + request.feature + " waits for " + request.kind + " but not for its refusal " +
                             key + ", which its account lists");
    }
  }
  std::erase(unclaimed_, slot->id);
  if (slot->timer) {
    if (auto* t = timers()) t->killTimer(slot->timer);
  }
  slot->plainTakes = {};
  slot->timer = startTimer(slot->id, request.timeout);
  slot->request = std::move(request);
  return slot->id;
}

void WaitedRequests::describe(std::string kind, Account account) {
  if (auto it = accounts_.find(kind); it != accounts_.end() && it->second.feature != account.feature) {
    throw core::AssertionFailure("the request " + kind + " is described twice: by " + it->second.feature +
                                 " and by " + account.feature);
  }
  accounts_.insert_or_assign(std::move(kind), std::move(account));
}

void WaitedRequests::describeKeyOfNoRequest(std::string key, KeyOfNoRequest why) {
  if (auto it = noRequestKeys_.find(key); it != noRequestKeys_.end() && it->second.feature != why.feature) {
    throw core::AssertionFailure("the key " + key + " is said to end no request twice: by " + it->second.feature +
                                 " and by " + why.feature);
  }
  noRequestKeys_.insert_or_assign(std::move(key), std::move(why));
}

const WaitedRequests::Account* WaitedRequests::described(std::string_view kind) const {
  auto it = accounts_.find(kind);
  return it == accounts_.end() ? nullptr : &it->second;
}

WaitedRequests::Id WaitedRequests::sent(const trans::AnyMessage& request) {
  const std::string_view kind = request.name();
  const Account* account = described(kind);
  if (!account) {
    core::logMgr().error("ledger: " + std::string(kind) + " was sent off the ledger: no feature gives its account");
    return 0;
  }
  if (account->unrefused) return 0;
  Entry e;
  e.id = ++last_;
  e.after = arrived_;
  e.request.feature = account->feature;
  e.request.kind = std::string(kind);
  e.request.replies = account->replies;
  e.request.refusals = account->refusals;
  e.request.replyFollowsRefusal = account->replyFollowsRefusal;
  // Until its owner's wait takes its place, nothing waits for it.
  e.request.plain = true;
  e.timer = startTimer(e.id, kDefaultTimeout);
  if (account->takes || account->resultAfterRefusal) e.asked = std::make_shared<const trans::AnyMessage>(request);
  e.plainTakes = account->takes;
  e.resultAfterRefusal = account->resultAfterRefusal;
  waited_.push_back(std::move(e));
  unclaimed_.push_back(waited_.back().id);
  return waited_.back().id;
}

WaitedRequests::Stamp WaitedRequests::arrive() {
  // The sending turn is over: a waited request still unclaimed had no wait put on it, and
  // stays on the ledger as a plain one.
  for (Id id : std::exchange(unclaimed_, {})) {
    auto it = std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == waited_.end()) continue;
    const Account* account = described(it->request.kind);
    if (account && account->waited)
      core::logMgr().error("ledger: " + it->request.kind + " went out and " + account->feature +
                           " put no wait on it");
  }
  return ++arrived_;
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

bool WaitedRequests::takesMessage(const Entry& e, const trans::AnyMessage& message) {
  if (!listed(e.request.replies, message.name())) return false;
  if (e.request.takes && !e.request.takes(message)) return false;
  return !e.plainTakes || (e.asked && e.plainTakes(*e.asked, message));
}

std::deque<WaitedRequests::Entry>::iterator WaitedRequests::oldestTaking(const trans::AnyMessage& reply,
                                                                         bool plain) {
  return std::find_if(waited_.begin(), waited_.end(), [&](const Entry& e) {
    return e.request.plain == plain && e.after < handling_ && takesMessage(e, reply);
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
  catcher.request.takes = ended.request.takes;
  catcher.asked = ended.asked;
  // The result after a refusal may be told apart from the request's answer.
  catcher.plainTakes = !catcher.request.replies.empty() && ended.resultAfterRefusal ? ended.resultAfterRefusal
                                                                                   : ended.plainTakes;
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
  if (handling_ != kNow) takenInHandling_ = true;
  // In its place, a catcher for the duplicate's refusal.
  if (e.request.duplicateMayFollow) leaveCatcher(at, e, {}, e.request.refusals);
  wentInBefore(e.id);
  if (e.request.onReply) e.request.onReply(e.id, reply);
  return true;
}

bool WaitedRequests::answerPlain(const trans::AnyMessage& message) {
  // A message a waited request took answers nothing else.
  if (handling_ != kNow && takenInHandling_) return false;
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
  unclaimed_.clear();
  auto gone = std::exchange(waited_, {});
  if (auto* t = timers()) {
    for (auto& e : gone) t->killTimer(e.timer);
  }
}

bool WaitedRequests::waiting(Id id) const {
  return std::any_of(waited_.begin(), waited_.end(), [&](const Entry& e) { return e.id == id; });
}

std::vector<std::string> WaitedRequests::kinds() const {
  std::vector<std::string> out;
  for (const auto& e : waited_) out.push_back(e.request.kind);
  return out;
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
  previousTaken_ = ledger_->takenInHandling_;
  ledger_->handling_ = stamp;
  ledger_->takenInHandling_ = false;
}

WaitedRequests::Handling::~Handling() {
  if (!ledger_) return;
  ledger_->handling_ = previous_;
  ledger_->takenInHandling_ = previousTaken_;
}

}  // namespace game
