#pragma once
// IncomingDispatch: the one entry of every message from the game server (the request
// command module `system`, `trans.call.OnListenMsg`).
//
//   OnListenMsg: the order check of ordered messages (a gap asks for PQSystemResend
//     and drops the message, a duplicate is dropped, order 0 skips the check), the end
//     of a paired request's re-sending, then the hold flag: a held message waits in the
//     hold queue, in server order, unless its name is exempt.
//   progressMsg: the handler from the reply table; with Config.data.delay above 0 the
//     handling of non-exempt names waits in the delay queue, one per delay tick.
//   call: the handler, then the return callback of the paired request, once.
//
// The timed send re-sends the requests of the pair table every 30 s until their paired
// reply arrives or their sender stops it; while the connection is down a due re-send is
// skipped and the next one armed. A logout drops every pending re-send and return callback.
//
// Diagnostic order log: with Config.data.order_log_role set to a role id (off when
// absent or 0), every ordered message of that role is reported to the configured host's
// order_log.php through the retrying loader. There is no built-in role or address.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "core/TimerMgr.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "platform/net/MessageLink.h"
#include "trans/Catalogue.h"

namespace game {

class Session;

class IncomingDispatch {
 public:
  static constexpr double kResendPeriod = 30.0;

  struct Pair {
    std::string_view request;
    std::string_view reply;
  };
  static constexpr Pair kPairs[] = {
      {"PQCopyOpen", "PRCopyOpen"},          {"PQCopyRefurbish", "PRCopyRefurbish"},
      {"PQFormationSet", "PRFormationList"}, {"PQSystemLogin", "PRSystemLogin"},
      {"PQTaskFinish", "PRTaskSet"},         {"PQTeamLevelUp", "PRTeamLevelUp"},
  };
  static std::optional<std::string_view> pairedReply(std::string_view request);
  static std::optional<std::string_view> pairedRequest(std::string_view reply);

  static constexpr std::string_view kDelayExempt[] = {
      "PRSystemNetConnected", "PRSystemNetDisconnected", "PRSystemPing", "PRSystemSessionCheck"};

  // Becomes the link's delivery; binds "system disconnect"; drops its re-sends at logout.
  IncomingDispatch(Session& session, ReplyTable& call, net::MessageLink& base);
  ~IncomingDispatch();
  IncomingDispatch(const IncomingDispatch&) = delete;
  IncomingDispatch& operator=(const IncomingDispatch&) = delete;

  void OnListenMsg(const trans::AnyMessage& message);
  // `interface.progressMsg` and `interface.call`.
  // The stamp is the ledger's mark of when the message arrived (a message handed in from
  // outside counts as just arrived).
  void progressMsg(const trans::AnyMessage& message, WaitedRequests::Stamp stamp = WaitedRequests::kNow);
  void call(const ReplyTable::Handler& handler, const trans::AnyMessage& message,
            WaitedRequests::Stamp stamp = WaitedRequests::kNow);

  // `trans.lock_queue`: true holds; false hands on the held messages until the hold
  // comes back on or none is left.
  void lock_queue(bool flag);
  // Ends the re-sending of the paired request, then tells whether to hold the message.
  bool isLockMsgImpl(std::string_view name);

  // `trans.sentTimeoutMsg`: raw goes through the link unstamped, otherwise through the
  // session's stamping send; retry is set only by the re-send timer.
  void sentTimeoutMsg(const trans::AnyMessage& record, bool raw = false, bool retry = false);
  template <trans::IsRecord T>
  void sentTimeoutMsg(const T& record, bool raw = false) {
    sentTimeoutMsg(trans::AnyMessage(record), raw);
  }
  // `trans.sendReturnMsg`: the callback runs after the paired reply's handler, once;
  // a second call for the same request replaces it.
  void sendReturnMsg(const trans::AnyMessage& record, std::function<void()> callback);
  template <trans::IsRecord T>
  void sendReturnMsg(const T& record, std::function<void()> callback) {
    sendReturnMsg(trans::AnyMessage(record), std::move(callback));
  }
  // Each timed re-send of the pending request calls `resent` right after it goes out, so
  // its sender puts that send on the ledger too (whose end stops the re-sending).
  void whenResent(std::string_view requestName, std::function<void()> resent);
  void removeTimeoutMsg(std::string_view requestName);
  void removeTimeoutMsgByR(std::string_view replyName);
  // `trans.sendNextFrame`: the stamping send one frame later.
  void sendNextFrame(const trans::AnyMessage& record);
  template <trans::IsRecord T>
  void sendNextFrame(const T& record) {
    sendNextFrame(trans::AnyMessage(record));
  }
  void setMsgExcept(std::string_view name, bool flag);
  bool isLockMsg(std::string_view) const { return false; }

  bool locked() const { return locked_; }
  std::size_t heldCount() const { return lockQueue_.size(); }
  std::size_t delayedCount() const { return delayQueue_.size(); }
  bool hasPendingResend(std::string_view requestName) const {
    return pending_.count(requestName) != 0;
  }
  bool hasReturnCallback(std::string_view requestName) const {
    return returnCalls_.count(requestName) != 0;
  }
  bool isExempt(std::string_view name) const { return lockExcept_.count(name) != 0; }

 private:
  struct Pending {
    trans::AnyMessage record;
    core::TimerId timer = 0;
    std::function<void()> resent;
  };

  void reportOrder(const trans::SMsgHead& head, std::uint32_t expected);
  void dropSessionState();

  Session& session_;
  ReplyTable& call_;
  net::MessageLink& base_;
  WaitedRequests* ledger_ = nullptr;  // the root's, when it has one

  bool locked_ = false;
  std::deque<std::pair<trans::AnyMessage, WaitedRequests::Stamp>> lockQueue_;
  std::set<std::string, std::less<>> lockExcept_;

  std::deque<std::function<void()>> delayQueue_;
  core::TimerId delayTimer_ = 0;

  std::map<std::string, Pending, std::less<>> pending_;
  std::map<std::string, std::function<void()>, std::less<>> returnCalls_;
  int sessionToken_ = 0;
};

IncomingDispatch& incomingDispatch();

}  // namespace game
