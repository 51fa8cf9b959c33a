/*
 * Carries the connection through login, heartbeat, reconnection and logout. The state it turns on
 * is the optional session: the login reply fills it, logout empties it, and send_msg sends nothing
 * without it. Replies arrive through the handlers that installHandlers puts in the table, while
 * the ping and logout commands let other code act without holding this object. Two timers run
 * beside it: the heartbeat, whose id is kept here, and the opening-time poll, whose id is kept in
 * the player store.
 */
#include "game/session/Session.h"

#include <cstdlib>
#include <string>

#include "core/Assert.h"
#include "core/Clock.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"
#include "game/session/err_system.h"
#include "game/session/ports/DeviceLog.h"
#include "game/session/ports/PlacardBoard.h"
#include "game/session/ports/PlayerStore.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "platform/device/SystemServices.h"
#include "platform/sdk/PlatformSdk.h"

namespace game {

Session& session() {
  return core::use<Session>();
}

namespace {
constexpr const char* kPingCommand = "system ping";
constexpr const char* kLogoutCommand = "system logout";
}  // namespace

Session::Session(net::MessageLink& base) : base_(base) {
  auto& cmd = core::command();
  cmd.bind(kPingCommand, [this](const core::Command::Args&) {
    ping();
    return core::Value();
  });
  cmd.bind(kLogoutCommand, [this](const core::Command::Args& args) {
    // With no argument, or a false one, the platform account is logged out as well.
    logout(!args.empty() && args[0].truthy());
    return core::Value();
  });
}

Session::~Session() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  // Both commands captured this object, so they must not stay bound after it. Services are looked
  // up without being required, since some may already be gone.
  if (auto* cmd = root->find<core::Command>()) {
    cmd->unbind(kPingCommand);
    cmd->unbind(kLogoutCommand);
  }
  if (auto* timers = root->find<core::TimerMgr>()) timers->killTimer(pingTimer_);
  if (auto* store = root->find<PlayerStore>(); store && root->find<core::TimerMgr>()) {
    store->setAskopentime(root->get<core::TimerMgr>().killTimer(store->askopentime()));
  }
}

bool Session::send_msg(trans::AnyMessage message) {
  trans::SMsgHead* head = message.head();
  core::gcAssert(head != nullptr, "send_msg: the record is not a message");
  // False tells the caller that nothing was sent; no counter moves and the ledger does not hear of
  // it.
  if (!session) {
    core::logMgr().log("net", "no session: not sent:", std::string(message.name()));
    return false;
  }
  head->role_id = session->role_id;
  head->session = session->session;
  // Both counters step after use: a message stamped with order 4 leaves client_order at 5. A
  // message sent again through here therefore gets a new order.
  head->order = session->client_order++;
  head->action = session->action++;
  base_.send(message, false);
  // A request nothing waits for goes on the ledger all the same, so its refusal ends it.
  if (auto* ledger = findWaitedRequests()) ledger->sent(message);
  return true;
}

void Session::installHandlers(ReplyTable& call) {
  call.on<trans::PRSystemLogin>([this](const trans::PRSystemLogin& r) { onLogin(r); });
  call.on<trans::PRSystemErrCode>([this](const trans::PRSystemErrCode& r) { onErrCode(r); });
  // The same key starts the line onErrCode writes for an unknown number, so the two have to stay
  // in step.
  call.documentRefusal("PRSystemErrCode", kUnknownErrorKey);
  call.on<trans::PRSystemNetConnected>(
      [this](const trans::PRSystemNetConnected&) { onNetConnected(); });
  call.on<trans::PRSystemNetDisconnected>(
      [this](const trans::PRSystemNetDisconnected&) { onNetDisconnected(); });
  call.on<trans::PRSystemSessionCheck>(
      [this](const trans::PRSystemSessionCheck&) { onSessionCheck(); });
  call.on<trans::PRSystemPing>([this](const trans::PRSystemPing& r) { onPing(r); });
  call.on<trans::PRSystemPlacard>([this](const trans::PRSystemPlacard& r) { onPlacard(r); });
  call.on<trans::PRSystemKick>([this](const trans::PRSystemKick&) { onKick(); });
  call.on<trans::PRSystemGetOpenTime>(
      [this](const trans::PRSystemGetOpenTime& r) { onGetOpenTime(r); });
}

void Session::onLogin(const trans::PRSystemLogin& reply) {
  core::command().run("loading fake percent");
  deviceLog().commit_device_log(kStepLoginReply);

  auto& clock = core::use<core::ServerClock>();
  // Set before the opening-time test below, which reads open_time back from the clock.
  clock.setServerTime(reply.server_time, reply.minuteswest, reply.dsttime, reply.open_time);

  auto& timers = core::timerMgr();
  auto& store = playerStore();
  // A poll still running from an earlier login is replaced, never leaked.
  killOpenTimePoll();
  // Zero means the server gave no opening time, so it is asked again at each interval until
  // onGetOpenTime receives one.
  if (clock.time().open_time == 0) {
    store.setAskopentime(timers.startTimer(
        [this](double) { send_msg(trans::PQSystemGetOpenTime{}); }, kOpenTimePoll));
  }

  // Replaces the whole record, so the order counters start afresh. It must precede the join below,
  // which send_msg would otherwise refuse.
  session = SessionData{reply.role_id, reply.session};
  core::logMgr().debug("Login role_id:", reply.role_id);

  // The connection joins the server-wide broadcast channel: order 1, action 1.
  trans::PQBroadCastSet join;
  join.set_type = static_cast<std::uint8_t>(trans::consts::kObjectAdd);
  join.broad_cast = static_cast<std::uint16_t>(trans::consts::kCastServer);
  send_msg(join);

  // A second login without a logout keeps the running heartbeat instead of adding another.
  if (pingTimer_ == 0) {
    pingTimer_ =
        timers.startTimer([](double) { core::command().run(kPingCommand); }, kPingInterval);
  }
}

void Session::ping() {
  if (!_isConnected || !hasSendMsg()) return;
  const std::int64_t now = core::use<core::DeviceClock>().timeSec();
  // The gap itself is still too soon: were it 5 seconds, a ping at 100 would block the next
  // through 105 and allow it at 106.
  if (lastPing_ + kPingMinGap >= now) return;
  lastPing_ = now;
  send_msg(trans::PQSystemPing{});
}

void Session::onPing(const trans::PRSystemPing& reply) {
  if (reply.server_time == 0) return;
  auto& clock = core::use<core::ServerClock>();
  // Signed, so a server behind the local clock gives a negative difference, and the limit below
  // applies equally in both directions.
  const std::int64_t diff = static_cast<std::int64_t>(reply.server_time) - clock.getServerTime();
  if (std::llabs(diff) <= kResyncLimit) return;
  // A copy of the current record, so the correction changes the time alone and hands the zone,
  // daylight and opening values back as they were.
  const core::ServerTimeRecord t = clock.time();
  clock.setServerTime(reply.server_time, t.minuteswest, t.dsttime, t.open_time);
}

void Session::onGetOpenTime(const trans::PRSystemGetOpenTime& reply) {
  // No time known yet: the poll goes on.
  if (reply.open_time == 0) return;
  // The clock is set before the event, so listeners that read it see the new opening time.
  core::use<core::ServerClock>().setOpenTime(reply.open_time);
  core::eventMgr().dispatch(core::EventType::OpenTimeRec);
  killOpenTimePoll();
}

void Session::onErrCode(const trans::PRSystemErrCode& reply) {
  // The registry's reverse table of trans.err is the error-key table.
  const std::string_view key = trans::errName(reply.err_no);
  const std::string desc = std::to_string(reply.err_desc);
  // A number without a key has no listeners to address, so it is logged with its raw values and
  // ends here.
  if (key.empty()) {
    core::logMgr().error(kUnknownErrorKey + std::to_string(reply.err_no) +
                         ", err_desc:" + desc);
    return;
  }
  // The oldest waited request that can take the refusal ends first; the key's listeners
  // (the red tips) hear it after.
  auto* ledger = findWaitedRequests();
  const bool ended = ledger && ledger->refuse(key);
  // The dispatch stands left of the "or" so that it runs even when the ledger has taken the
  // refusal; the other way round, the listeners would be skipped.
  const bool heard = core::eventMgr().dispatch(key, core::Value(reply.err_desc)) || ended;
  if (!heard) core::logMgr().error("PRSystemErrCode: " + std::string(key) + " - " + desc);
}

void Session::onNetConnected() {
  _isConnected = true;
  // A link that returns while sending is already possible is a reconnection, and the server is
  // asked whether the old session still holds. A first connect only records its step.
  if (hasSendMsg()) {
    send_msg(trans::PQSystemSessionCheck{});
    core::logMgr().log("net", "网络重连成功");
  } else {
    deviceLog().commit_device_log(kStepConnected);
    core::logMgr().log("net", "网络连接成功");
  }
  core::command().run("loading disconnect hide");
}

void Session::onNetDisconnected() {
  // The session record stays, so play can resume on reconnection; until then ping holds back.
  _isConnected = false;
  core::command().run("loading disconnect show");
}

void Session::onSessionCheck() {
  core::logMgr().log("net", "网络重连有效性检查通过");
}

void Session::onPlacard(const trans::PRSystemPlacard& reply) {
  // The scene flag wins when both are set, and a placard with neither flag is dropped.
  if (device::state_has(reply.flag, trans::consts::kPlacardFlagScene)) {
    placardBoard().receiveData(reply);
  } else if (device::state_has(reply.flag, trans::consts::kPlacardFlagGM)) {
    placardBoard().ChatData(reply);
  }
}

void Session::onKick() {
  showFatalBox("你已被管理员强制下线!");
}

void Session::logout(bool keepPlatformAccount) {
  if (!keepPlatformAccount) sdk::platformSdk().logout();
  core::command().run("system disconnect");
  // The result of killTimer becomes the stored id, which onLogin compares with 0 before it starts
  // a new heartbeat.
  pingTimer_ = core::timerMgr().killTimer(pingTimer_);
  // The session ends with the logout: the next connect is a first connect.
  session.reset();
  killOpenTimePoll();
  auto listeners = sessionEnd_;  // a listener may remove itself
  // Run last, so listeners such as the dispatch's clean-up find the session already gone.
  for (auto& [token, fn] : listeners) fn();
}

void Session::killOpenTimePoll() {
  auto& store = playerStore();
  if (store.askopentime() != 0)
    store.setAskopentime(core::timerMgr().killTimer(store.askopentime()));
}

}  // namespace game
