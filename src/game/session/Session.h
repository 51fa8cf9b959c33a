#pragma once
// Session: the login session of the game connection (the reply-handler module
// rec_system). The login reply makes the stamp that every later request carries
// (role id, session, client order, action); the session keeps the connection flag,
// pings the server every 6 s (at most once per 5 s) and resynchronises the server clock
// when it is more than 18 s off, polls the opening time every 3 s while the server has
// none, turns server error codes back into error keys and dispatches them as events,
// and handles placards, kicks and the logout.
//
// A logout ends the session here: the stamp, its counters, the opening-time poll and
// (through the session-end listeners) the incoming dispatch's pending re-sends all go,
// so nothing goes out stamped with the old session; senders find no stamping send and
// send nothing until the next login reply.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/TimerMgr.h"
#include "platform/net/MessageLink.h"
#include "trans/Catalogue.h"

namespace game {

class ReplyTable;

// `trans.session`: made anew by every login reply.
struct SessionData {
  std::uint32_t role_id = 0;
  std::uint32_t session = 0;
  std::uint32_t client_order = 1;  // the order of the next stamped request
  std::uint32_t action = 1;        // the action number of the next stamped request
  std::uint32_t server_order = 1;  // the order expected of the next ordered server message
};

class Session {
 public:
  static constexpr double kPingInterval = 6.0;
  static constexpr std::int64_t kPingMinGap = 5;    // device seconds between two pings
  static constexpr std::int64_t kResyncLimit = 18;  // seconds the server clock may be off
  static constexpr double kOpenTimePoll = 3.0;
  static constexpr int kStepConnected = 17;  // device steps reported to the account server
  static constexpr int kStepLoginReply = 18;
  // The line an error code without a key writes (followed by the code and the text).
  static inline const std::string kUnknownErrorKey = "no found the erro key, err_no:";

  // Binds "system ping" and "system logout".
  explicit Session(net::MessageLink& base);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // `trans.send_msg`: stamps the message with the session and the next order and
  // action numbers (both then rise by 1) and sends it. Without a session nothing is
  // sent and the answer is false.
  bool send_msg(trans::AnyMessage message);
  template <trans::IsRecord T>
  bool send_msg(T message) {
    return send_msg(trans::AnyMessage(std::move(message)));
  }
  // Whether the stamping send is installed (a login reply came and no logout since).
  bool hasSendMsg() const { return session.has_value(); }

  // Installs PRSystemLogin, PRSystemErrCode, PRSystemNetConnected,
  // PRSystemNetDisconnected, PRSystemSessionCheck, PRSystemPing, PRSystemPlacard,
  // PRSystemKick and PRSystemGetOpenTime.
  void installHandlers(ReplyTable& call);

  void onLogin(const trans::PRSystemLogin& reply);
  void onErrCode(const trans::PRSystemErrCode& reply);
  void onNetConnected();
  void onNetDisconnected();
  void onSessionCheck();
  void onPing(const trans::PRSystemPing& reply);
  void onPlacard(const trans::PRSystemPlacard& reply);
  void onKick();
  void onGetOpenTime(const trans::PRSystemGetOpenTime& reply);

  // "system ping" and "system logout".
  void ping();
  void logout(bool keepPlatformAccount);

  // Called whenever a logout ends the session; the token removes it again.
  int addSessionEndListener(std::function<void()> fn) {
    sessionEnd_.emplace(++lastToken_, std::move(fn));
    return lastToken_;
  }
  void removeSessionEndListener(int token) { sessionEnd_.erase(token); }

  std::optional<SessionData> session;  // `trans.session`
  bool _isConnected = true;            // `trans._isConnected`: true from load on

  core::TimerId pingTimer() const { return pingTimer_; }
  std::int64_t lastPingTime() const { return lastPing_; }

 private:
  void killOpenTimePoll();

  net::MessageLink& base_;
  core::TimerId pingTimer_ = 0;
  std::int64_t lastPing_ = 0;  // device seconds of the last ping
  std::map<int, std::function<void()>> sessionEnd_;
  int lastToken_ = 0;
};

Session& session();

}  // namespace game
