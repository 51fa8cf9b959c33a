/*
 * Messages from the link pass an order check against the session's server_order, a hold queue
 * while locked_ is set and a delay queue when the config sets a delay, and then reach their
 * handler. Each carries the ledger stamp taken on arrival, so time spent in a queue does not make
 * it look newer. The sending half meets the receiving half in the pair table: pending_ and
 * returnCalls_ are keyed by request name, and a reply's name leads back to that key. Timers, link
 * delivery, the session listener and the disconnect command all hold this object, so the
 * destructor has to undo each of them.
 */
#include "game/session/IncomingDispatch.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/Command.h"
#include "core/Config.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "game/session/Session.h"
#include "platform/net/URLLoader.h"

namespace game {

IncomingDispatch& incomingDispatch() {
  return core::use<IncomingDispatch>();
}

namespace {

constexpr const char* kDisconnectCommand = "system disconnect";
// Only the starting content of lockExcept_; setMsgExcept can add names or take these out while the
// game runs.
constexpr std::string_view kHoldExempt[] = {"PRChatContent",       "PRChatSound",
                                            "PRFriendChatContent", "PRMailData",
                                            "PRMailDataList",      "PRSystemPing"};

bool delayExempt(std::string_view name) {
  for (std::string_view n : IncomingDispatch::kDelayExempt) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace

// An empty result has a meaning for sentTimeoutMsg: the request has no paired reply, so it goes
// out once with no re-send timer.
std::optional<std::string_view> IncomingDispatch::pairedReply(std::string_view request) {
  for (const Pair& p : kPairs) {
    if (p.request == request) return p.reply;
  }
  return std::nullopt;
}

std::optional<std::string_view> IncomingDispatch::pairedRequest(std::string_view reply) {
  for (const Pair& p : kPairs) {
    if (p.reply == reply) return p.request;
  }
  return std::nullopt;
}

IncomingDispatch::IncomingDispatch(Session& session, ReplyTable& call, net::MessageLink& base)
    : session_(session),
      call_(call),
      base_(base),
      lockExcept_(std::begin(kHoldExempt), std::end(kHoldExempt)) {
  // Looked up once and kept, so the ledger must be in the root before this object is built;
  // otherwise stamps stay kNow and call never ends a plain request.
  if (core::Services* root = core::Services::currentOrNull()) ledger_ = root->find<WaitedRequests>();
  base_.setDelivery([this](const trans::AnyMessage& m) { OnListenMsg(m); });
  core::command().bind(kDisconnectCommand, [this](const core::Command::Args&) {
    base_.disconnect();
    return core::Value();
  });
  sessionToken_ = session_.addSessionEndListener([this] { dropSessionState(); });
}

IncomingDispatch::~IncomingDispatch() {
  // Delivery goes first, so no message can come in while the rest is taken apart. The session is
  // used next and must still be alive, while the command table and timers may already be gone and
  // are looked up without being required.
  base_.setDelivery(nullptr);
  session_.removeSessionEndListener(sessionToken_);
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) cmd->unbind(kDisconnectCommand);
  if (auto* timers = root->find<core::TimerMgr>()) {
    // Each of these timers has captured this object and would call into it after its end.
    for (auto& [name, p] : pending_) timers->killTimer(p.timer);
    timers->killTimer(delayTimer_);
  }
}

void IncomingDispatch::OnListenMsg(const trans::AnyMessage& message) {
  const trans::SMsgHead* head = message.head();
  if (!head) {
    core::logMgr().error("incoming dispatch: not a message:", std::string(message.name()));
    return;
  }
  // When it arrived, for the ledger: no request put on it later is answered by this message.
  const WaitedRequests::Stamp stamp = ledger_ ? ledger_->arrive() : WaitedRequests::kNow;
  if (head->order != 0) {
    if (!session_.session) {
      core::logMgr().log(
          "net", "ordered message before the login reply dropped:", std::string(message.name()));
      return;
    }
    SessionData& s = *session_.session;
    // With server_order at 7, order 5 is dropped here, order 7 passes and moves the expectation to
    // 8, and order 9 asks for a re-send from 7.
    if (head->order < s.server_order) return;  // a duplicate
    reportOrder(*head, s.server_order);
    if (head->order > s.server_order) {
      // A gap: ask again from the first order still missing; the expectation stays.
      trans::PQSystemResend resend;
      resend.role_id = s.role_id;
      resend.session = s.session;
      resend.server_order = s.server_order;
      // Straight through the link rather than send_msg, so the request takes no client order and
      // goes on no ledger.
      base_.send(resend, false);
      return;
    }
    // Counted before the hold check: a held message is already received, and the next one must not
    // look like a gap.
    ++s.server_order;
  }
  // Called for its side effect too: the paired request stops re-sending even when its reply is
  // only put on hold.
  if (isLockMsgImpl(message.name())) {
    lockQueue_.emplace_back(message, stamp);
    return;
  }
  progressMsg(message, stamp);
}

void IncomingDispatch::progressMsg(const trans::AnyMessage& message, WaitedRequests::Stamp stamp) {
  // A message without a handler ends here, so it neither answers a plain request nor runs a return
  // callback.
  const ReplyTable::Handler* handler = call_.find(message.name());
  if (!handler) return;
  const double delay = core::config().data.get("delay").numberOr(0);
  if (delay > 0) {
    // Started by the first message that meets a delay above 0; later messages reuse it, and it
    // keeps the period it was started with.
    if (delayTimer_ == 0) {
      delayTimer_ = core::timerMgr().startTimer(
          [this](double) {
            if (delayQueue_.empty()) return;
            // Taken off the queue before it runs, so the handler sees a queue that no longer
            // counts its own message.
            std::function<void()> run = std::move(delayQueue_.front());
            delayQueue_.pop_front();
            run();
          },
          delay);
    }
    if (!delayExempt(message.name())) {
      // The handler is copied because the table entry may be replaced or removed before the tick;
      // the one found now is the one that runs.
      delayQueue_.push_back([this, h = *handler, message, stamp] {
        core::logMgr().system("later run: " + std::string(message.name()));
        call(h, message, stamp);
      });
      return;
    }
  }
  call(*handler, message, stamp);
}

void IncomingDispatch::call(const ReplyTable::Handler& handler, const trans::AnyMessage& message,
                            WaitedRequests::Stamp stamp) {
  // Lives to the end of the method, so the handler, the plain answer and the return callback all
  // run under this message's stamp.
  const WaitedRequests::Handling handling(ledger_, stamp);
  // A failing handler is logged and the rest of the queue still gets handled.
  auto guarded = [&](const char* what, const std::function<void()>& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      core::logProtectedFailure(std::string(what) + std::string(message.name()), e.what());
    } catch (...) {
      core::logProtectedFailure(std::string(what) + std::string(message.name()), "unknown failure");
    }
  };
  guarded("reply handler ", [&] { handler(message); });
  // A plain request ends by the message that shows it went in, once the handler has it.
  if (ledger_) ledger_->answerPlain(message);
  // The callback is found by way of the pair table: PRTaskSet, for one, leads to the callback left
  // under PQTaskFinish. It runs even when the handler above threw.
  if (auto request = pairedRequest(message.name())) {
    auto it = returnCalls_.find(*request);
    if (it != returnCalls_.end()) {
      // Moved out and erased first, so the callback may call sendReturnMsg for the same request
      // without its new entry being lost.
      std::function<void()> fn = std::move(it->second);
      returnCalls_.erase(it);
      if (fn) guarded("return callback of ", fn);
    }
  }
}

void IncomingDispatch::lock_queue(bool flag) {
  locked_ = flag;
  // The flag is read again on each pass because a handler may turn the hold back on: if the first
  // of three held messages does so, two stay queued. They resume at progressMsg, since a second
  // order check would take them for duplicates.
  while (!locked_ && !lockQueue_.empty()) {
    auto [m, stamp] = std::move(lockQueue_.front());
    lockQueue_.pop_front();
    progressMsg(m, stamp);
  }
}

bool IncomingDispatch::isLockMsgImpl(std::string_view name) {
  removeTimeoutMsgByR(name);
  return locked_ && lockExcept_.count(name) == 0;
}

void IncomingDispatch::sentTimeoutMsg(const trans::AnyMessage& record, bool raw, bool retry) {
  const std::string name(record.name());
  std::function<void()> resent;
  if (retry) {
    // Rescued before removeTimeoutMsg erases the entry. A fresh send skips this, so it starts
    // without the earlier send's callback.
    if (auto it = pending_.find(name); it != pending_.end()) resent = std::move(it->second.resent);
  }
  removeTimeoutMsg(name);
  if (pairedReply(name)) {
    // One shot, with each re-send arming the next. The name is the key, so only one send per
    // request name is pending at a time.
    core::TimerId timer = core::timerMgr().callLater(
        [this, record, raw] { sentTimeoutMsg(record, raw, true); }, kResendPeriod);
    pending_[name] = Pending{record, timer, resent};
  }
  if (retry && !session_._isConnected) return;  // the next re-send is armed already
  if (raw) {
    base_.send(record, false);
  } else {
    session_.send_msg(record);
  }
  if (retry && resent) resent();
}

// Does nothing unless the request is pending, so it has to come after sentTimeoutMsg.
void IncomingDispatch::whenResent(std::string_view requestName, std::function<void()> resent) {
  if (auto it = pending_.find(requestName); it != pending_.end()) it->second.resent = std::move(resent);
}

void IncomingDispatch::sendReturnMsg(const trans::AnyMessage& record,
                                     std::function<void()> callback) {
  // The request needs an entry in kPairs, because call reaches the callback only through its
  // paired reply. It is stored before the send.
  returnCalls_[std::string(record.name())] = std::move(callback);
  sentTimeoutMsg(record, false);
}

void IncomingDispatch::removeTimeoutMsg(std::string_view requestName) {
  auto it = pending_.find(requestName);
  if (it == pending_.end()) return;
  core::timerMgr().killTimer(it->second.timer);
  pending_.erase(it);
}

void IncomingDispatch::removeTimeoutMsgByR(std::string_view replyName) {
  if (auto request = pairedRequest(replyName)) removeTimeoutMsg(*request);
}

void IncomingDispatch::sendNextFrame(const trans::AnyMessage& record) {
  core::timerMgr().runNextFrameCall([record] {
    // The session is looked up when the frame comes instead of being captured, as it or the root
    // may be gone by then.
    core::Services* root = core::Services::currentOrNull();
    if (Session* s = root ? root->find<Session>() : nullptr) s->send_msg(record);
  });
}

void IncomingDispatch::setMsgExcept(std::string_view name, bool flag) {
  if (flag) {
    lockExcept_.emplace(name);
  } else if (auto it = lockExcept_.find(name); it != lockExcept_.end()) {
    lockExcept_.erase(it);
  }
}

void IncomingDispatch::reportOrder(const trans::SMsgHead& head, std::uint32_t expected) {
  const core::Value& data = core::config().data;
  const std::int64_t role = data.get("order_log_role").intOr(0);
  // Off by default: a missing or zero role ends it here, and so does a message of another role.
  if (role <= 0 || head.role_id != role) return;
  std::string host = data.get("host").stringOr("");
  if (host.empty()) return;
  // Role and order numbers travel over https unless the host names its own scheme.
  auto hasScheme = [&host](std::string_view scheme) {
    return host.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), host.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  if (!hasScheme("https://") && !hasScheme("http://")) host = "https://" + host;
  net::URLLoader::get(host + "/order_log.php?order=" + std::to_string(head.order) +
                       "&server_order=" + std::to_string(expected) + "&msg_cmd=" +
                       std::to_string(head.msg_cmd) + "&role_id=" + std::to_string(head.role_id));
}

void IncomingDispatch::dropSessionState() {
  // The timer ids live in the map, so they are killed before it is cleared.
  for (auto& [name, p] : pending_) core::timerMgr().killTimer(p.timer);
  pending_.clear();
  returnCalls_.clear();
}

}  // namespace game
