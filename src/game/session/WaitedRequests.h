#pragma once
// WaitedRequests: the session's ledger of waited requests, every feature's, in the order sent.
//
// The server answers in order and a refusal names no request, so no feature keeps a queue of
// its own: it sends, then puts the request on the ledger, saying what can end it.
//
//   auto id = waitedRequests().wait({.feature = "altar",
//                                    .replies = {"PRAltarLottery"},
//                                    .refusals = {"kErrCoinLack"},
//                                    .timeout = 10,
//                                    .onReply = ..., .onRefused = ..., .onTimeout = ...});
//   // in the reply's handler, once the record holds the server's word:
//   if (!waitedRequests().answer(message)) { /* a stray: shown only where the player is */ }
//
// - `answer(reply)` ends the oldest waited request that lists the reply's kind (and whose
//   `takes` accepts it, where the reply says what was asked) and calls its `onReply`; false
//   when none waits for it (a stray, the server's word all the same).
// - `refuse(key)` does the same for an error key; the session calls it for every error code
//   before the key's event goes to the feature listeners.
// - Every request has its own time-out: it is forgotten at once, then `onTimeout` is called;
//   an answer after that is a stray. `forget(id)` lets one go calling nothing; a logout
//   forgets them all, calling nothing.
// - A request is off the ledger before its handler is called, so the handler may send the
//   next request at once; a request takes only messages that arrived after it was put on the
//   ledger (a held or delayed message from before is never its answer).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/TimerMgr.h"
#include "trans/AnyMessage.h"

namespace game {

class Session;

class WaitedRequests {
 public:
  using Id = std::uint64_t;  // 0: none
  static constexpr double kDefaultTimeout = 10;

  struct Request {
    std::string feature;                // whose it is, for the logs and `count`
    std::vector<std::string> replies;   // reply kinds that can end it
    std::vector<std::string> refusals;  // error keys that can end it
    // Whether a reply of a listed kind answers this request (by what was asked); none: all do.
    std::function<bool(const trans::AnyMessage&)> takes;
    double timeout = kDefaultTimeout;   // seconds; not above 0 counts as the default
    // An answer that may never come (a late one, of a request already given up): its
    // time-out is no fault, so it is not counted in `timedOut()`.
    bool mayNeverCome = false;
    // Each end is told the request's own id (what `wait` returned), so a feature with
    // several requests out knows which one ended.
    std::function<void(Id, const trans::AnyMessage&)> onReply;
    std::function<void(Id, const std::string& key)> onRefused;
    std::function<void(Id)> onTimeout;
  };

  // With a session, its end (the logout) forgets every request.
  explicit WaitedRequests(Session* session = nullptr);
  ~WaitedRequests();
  WaitedRequests(const WaitedRequests&) = delete;
  WaitedRequests& operator=(const WaitedRequests&) = delete;

  // Puts a request just sent on the ledger, newest; its time-out starts now.
  Id wait(Request request);
  // Ends the oldest waited request that can take the reply and calls its onReply; false
  // for a stray.
  bool answer(const trans::AnyMessage& reply);
  // Ends the oldest waited request that lists the key and calls its onRefused; false when
  // none lists it.
  bool refuse(std::string_view key);
  // Lets the request go without calling it; false when it was not waiting.
  bool forget(Id id);
  // The logout: every request goes, nothing is called.
  void clear();

  bool waiting(Id id) const;
  std::size_t size() const { return waited_.size(); }
  // Requests of the feature waiting now.
  std::size_t count(std::string_view feature) const;
  // Whether a waiting request lists the error key.
  bool hears(std::string_view key) const;
  // How many requests have run out of time so far (the refusal sweep's check that the
  // same request again ends by its own answer).
  std::size_t timedOut() const { return timedOut_; }

  // The incoming dispatch: a message arrived (its stamp), and one is being handled; a
  // message handled outside any Handling counts as just arrived.
  using Stamp = std::uint64_t;
  static constexpr Stamp kNow = std::numeric_limits<Stamp>::max();
  Stamp arrive() { return ++arrived_; }
  class Handling {
   public:
    Handling(WaitedRequests* ledger, Stamp stamp);
    ~Handling();
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

   private:
    WaitedRequests* ledger_;
    Stamp previous_ = 0;
  };

 private:
  struct Entry {
    Id id = 0;
    Stamp after = 0;  // the last message that arrived before it was put on the ledger
    core::TimerId timer = 0;
    Request request;
  };
  // Off the ledger, its timer killed; the entry handed back for its call.
  Entry take(std::deque<Entry>::iterator it);
  void timedOut(Id id);

  std::deque<Entry> waited_;
  Id last_ = 0;
  Stamp arrived_ = 0;
  std::size_t timedOut_ = 0;
  Stamp handling_ = kNow;
  Session* session_ = nullptr;
  int sessionToken_ = 0;
};

// The root's ledger.
WaitedRequests& waitedRequests();
// The root's ledger, or null where there is no root or it has none (a root without the session).
WaitedRequests* findWaitedRequests();
// A reply's handler hands the reply to the root's ledger, once the record holds the
// server's word. False for a stray: there is a ledger and no request on it took the reply.
bool answerWaited(const trans::AnyMessage& reply);
// The same for a handler that acts only on an answer nobody waited for: true when a request
// on the root's ledger took the reply, false for a stray or where there is no ledger.
bool takenByWaited(const trans::AnyMessage& reply);

}  // namespace game
