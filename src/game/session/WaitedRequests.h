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
// - A request nothing waits for (a plain one) is on the ledger too, so that its refusal ends
//   it and no waited request that lists the same key: its owner describes once what ends it
//   (`describe`, by the request's catalogue name), and the session's send puts it there
//   (`sent`). It ends by a message that shows it went in (the incoming dispatch hands every
//   message to `answerPlain` after its handler), by its refusal or by its own time-out, and
//   shows nothing at its end. A feature that waits for a described request itself puts its
//   own request, naming its `kind`, on the ledger right after the send, in the plain one's
//   place.
// - Every request the client sends has an account, said once by its owner at registration:
//   plain (`describePlain`), waited (`describeWaited`: its owner waits for it right after
//   the send, listing only replies and keys of its account), or one the server never
//   refuses (`describeUnrefused`, with why). The send puts an accounted request on the
//   ledger; a request with no account is an "error" line, and so is a waited request whose
//   owner put no wait on it before the next message arrived. An error key that ends no
//   request the client sends (a fatal key, a push's) is described with why too
//   (`describeKeysOfNoRequest`). The accounts are data, so the checks read them
//   (`accounts`, `keysOfNoRequest`).
// - The server answers in order: the answer to a request (its reply or its refusal) shows
//   that every request before it went in. The plain requests and the late-answer catchers
//   before it then go, calling nothing; a waited request before it keeps its wait (its
//   answer may have been lost) until its own time-out.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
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
    // The request's catalogue name: the entry its send, just before, put on the ledger
    // gives way to this one, in its place. None: the turn's latest waited send whose
    // account lists every reply and key this one does.
    std::string kind;
    std::vector<std::string> replies;   // reply kinds that can end it
    std::vector<std::string> refusals;  // error keys that can end it
    // Whether a reply of a listed kind answers this request (by what was asked); none: all do.
    std::function<bool(const trans::AnyMessage&)> takes;
    double timeout = kDefaultTimeout;   // seconds; not above 0 counts as the default
    // An answer that may never come (a late one, of a request already given up): its
    // time-out is no fault, so it is not counted in `timedOut()`.
    bool mayNeverCome = false;
    // Nothing waits for it: it ends by `answerPlain`, never by `answer`, and its time-out is
    // no fault.
    bool plain = false;
    // A re-send of a request given up, whose first copy may still be answered late: the
    // first copy's late reply ends it, and the duplicate's refusal may then follow. After a
    // reply it stays in its place as a refusal-only catcher (`mayNeverCome`, this request's
    // refusal keys and time-out), so that refusal ends nothing sent after it.
    bool duplicateMayFollow = false;
    // A plain request whose refusal the server follows with its reply (`Account`).
    bool replyFollowsRefusal = false;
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

  // Puts a request just sent on the ledger, newest; its time-out starts now. Named by its
  // `kind`, it takes the place of the plain entry of that kind its send put there.
  Id wait(Request request);

  // Whether a message of a listed kind answers the request that was sent (by what was asked).
  using Takes = std::function<bool(const trans::AnyMessage& asked, const trans::AnyMessage& message)>;
  // What ends a request of a kind, its owner's word: the messages that show it went in (its
  // reply, or the update it causes; none where it goes in silently) and the keys the server
  // refuses it with. A plain request ends by them or by the default time-out; a waited one
  // (`waited`) by what its owner's wait lists, which is some of them.
  struct Account {
    std::string feature;
    std::vector<std::string> replies;
    std::vector<std::string> refusals;
    bool waited = false;
    // The server takes it whatever the player's state: no refusal can come, and it is never
    // on the ledger (`why` says so).
    bool unrefused = false;
    std::string why;
    // The server follows its refusal with its reply (a failed result): after the refusal it
    // stays in its place for that reply alone.
    bool replyFollowsRefusal = false;
    // None: every message of a listed kind shows it went in.
    Takes takes;
    // The result that follows its refusal (`replyFollowsRefusal`): whether the message is
    // it (a failed one of what was asked). None: `takes`.
    Takes resultAfterRefusal;
  };
  // The owner of a request kind says once what ends it; a kind described by two features
  // fails, naming both.
  void describe(std::string kind, Account account);
  const Account* described(std::string_view kind) const;
  // Every account, by kind (for the checks).
  const std::map<std::string, Account, std::less<>>& accounts() const { return accounts_; }
  // An error key that ends no request the client sends, with its owner and why; a key
  // described twice by two features fails, naming both.
  struct KeyOfNoRequest {
    std::string feature;
    std::string why;
  };
  void describeKeyOfNoRequest(std::string key, KeyOfNoRequest why);
  const std::map<std::string, KeyOfNoRequest, std::less<>>& keysOfNoRequest() const { return noRequestKeys_; }
  // The session's send: an accounted request just sent goes on the ledger (its id); 0 for
  // a kind with no account, which is an "error" line unless the server never refuses it.
  Id sent(const trans::AnyMessage& request);
  // The incoming dispatch, after a message's handler: ends the oldest plain request that the
  // message shows went in; false when none.
  bool answerPlain(const trans::AnyMessage& message);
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
  // The kind of each request on the ledger, oldest first ("" for one put there by hand).
  std::vector<std::string> kinds() const;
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
  Stamp arrive();
  class Handling {
   public:
    Handling(WaitedRequests* ledger, Stamp stamp);
    ~Handling();
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

   private:
    WaitedRequests* ledger_;
    Stamp previous_ = 0;
    bool previousTaken_ = false;
  };

 private:
  struct Entry {
    Id id = 0;
    Stamp after = 0;  // the last message that arrived before it was put on the ledger
    core::TimerId timer = 0;
    Request request;
    // What was sent, where an account's `takes` reads it.
    std::shared_ptr<const trans::AnyMessage> asked;
    Takes plainTakes;
    Takes resultAfterRefusal;
  };
  // Whether the entry's request can take the message (its kind listed, and what was asked).
  static bool takesMessage(const Entry& e, const trans::AnyMessage& message);
  // The send's entry, still unclaimed by a wait this turn, that `request` names (or, when
  // it names none, the newest waited one whose account its lists fit).
  std::deque<Entry>::iterator claimable(const Request& request);
  // Off the ledger, its timer killed; the entry handed back for its call.
  Entry take(std::deque<Entry>::iterator it);
  // Leaves, at the ended request's place, a catcher for an answer that may still follow it.
  void leaveCatcher(std::ptrdiff_t at, const Entry& ended, std::vector<std::string> replies,
                    std::vector<std::string> refusals);
  // An answer came to the request: the plain requests and catchers sent before it went in.
  void wentInBefore(Id id);
  std::deque<Entry>::iterator oldestTaking(const trans::AnyMessage& reply, bool plain);
  void timedOut(Id id);
  core::TimerId startTimer(Id id, double timeout);

  std::deque<Entry> waited_;
  std::map<std::string, Account, std::less<>> accounts_;
  std::map<std::string, KeyOfNoRequest, std::less<>> noRequestKeys_;
  // The sends of this turn whose entries a wait may still claim, oldest first; a waited
  // kind left here when the next message arrives had no wait put on it.
  std::vector<Id> unclaimed_;
  bool takenInHandling_ = false;  // a waited request took the message being handled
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
// One plain request of a feature: its catalogue name and what ends it.
struct PlainRequest {
  const char* kind;
  std::vector<std::string> replies;   // none: it goes in silently
  std::vector<std::string> refusals;
  bool replyFollowsRefusal = false;
  // Where the server also sends a listed message for other reasons: whether this one
  // answers what was asked.
  WaitedRequests::Takes takes = {};
  // Where the server follows the refusal with a result: whether the message is that result.
  WaitedRequests::Takes resultAfterRefusal = {};
};
// A feature describes its plain requests on the root's ledger (nothing where there is none).
void describePlain(const char* feature, std::initializer_list<PlainRequest> requests);
// One request a feature waits for itself: its catalogue name, and every reply kind and
// refusal key a wait for it may list.
struct WaitedAccount {
  const char* kind;
  std::vector<std::string> replies;
  std::vector<std::string> refusals;
};
void describeWaited(const char* feature, std::initializer_list<WaitedAccount> requests);
// A request the server never refuses, and why (the ping: answered whatever the state).
struct UnrefusedRequest {
  const char* kind;
  const char* why;
};
void describeUnrefused(const char* feature, std::initializer_list<UnrefusedRequest> requests);
// An error key no request the client sends can get, and why (a fatal key, a push's).
struct NoRequestKey {
  const char* key;
  const char* why;
};
void describeKeysOfNoRequest(const char* feature, std::initializer_list<NoRequestKey> keys);

// A reply's handler hands the reply to the root's ledger, once the record holds the
// server's word. False for a stray: there is a ledger and no request on it took the reply.
bool answerWaited(const trans::AnyMessage& reply);
// The same for a handler that acts only on an answer nobody waited for: true when a request
// on the root's ledger took the reply, false for a stray or where there is no ledger.
bool takenByWaited(const trans::AnyMessage& reply);

}  // namespace game
