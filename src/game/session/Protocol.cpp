/*
 * Fills the service root with the message layer, each step relying on objects placed by earlier
 * ones. Neighbouring services and the link are installed only where the root has none, so a caller
 * can supply its own beforehand. Once it is wired, LinkPoller polls the link each frame, the link
 * delivers to IncomingDispatch, and that looks up the handlers the Session put in the ReplyTable.
 * Two small adapters give the action trail and the interface toolkit their view of the session and
 * the player store.
 */
#include "game/session/Protocol.h"

#include <memory>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "game/session/err_system.h"
#include "game/session/ports/DeviceLog.h"
#include "game/session/ports/LoadingCommands.h"
#include "game/session/ports/PlacardBoard.h"
#include "game/session/ports/PlayerStore.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/WindowCloser.h"
#include "platform/device/SystemServices.h"
#include "platform/net/GameConnection.h"
#include "platform/net/Http.h"
#include "platform/sdk/PlatformSdk.h"
#include "ui/ports/ItemData.h"

namespace game {

namespace {

// The trail's view of the session and the player store.
class SessionTrailUplink final : public manager::TrailUplink {
 public:
  // The session and the store are looked up on each call, so the adapter holds no reference that
  // could outlive them.
  bool hasSendMsg() const override { return session().hasSendMsg(); }
  bool send_msg(const trans::AnyMessage& message) override { return session().send_msg(message); }
  bool hasUserSimple() const override { return playerStore().hasUserSimple(); }
  std::optional<std::uint32_t> teamLevel() const override { return playerStore().teamLevel(); }
};

// The toolkit's view of the team level.
class StorePlayerLevel final : public ui::PlayerLevel {
 public:
  std::optional<std::uint32_t> teamLevel() const override { return playerStore().teamLevel(); }
};

// Polls the link once per frame for as long as the root holds it.
class LinkPoller {
 public:
  explicit LinkPoller(net::MessageLink& link) {
    // The poller's own address is the key under which the destructor stops the call. The link is
    // captured by reference and must live as long as the poller.
    core::timerMgr().callPerFrame(this, [&link](double) { link.poll(); });
  }
  ~LinkPoller() {
    // During teardown the root or its timers may already be gone, and then there is nothing left
    // to stop.
    core::Services* root = core::Services::currentOrNull();
    if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timers->killPerFrame(this);
  }
  LinkPoller(const LinkPoller&) = delete;
  LinkPoller& operator=(const LinkPoller&) = delete;
};

}  // namespace

void loadProtocol(core::Services& root) {
  root.installIfMissing<device::SystemServices, device::RecordingSystemServices>();
  root.installIfMissing<sdk::PlatformSdk, sdk::RecordingPlatformSdk>();
  // The primitive is installed only along with the loader that wraps it; a root that already has
  // an Http is left as it is.
  if (!root.find<net::Http>()) {
    root.emplace<net::Http>(root.installIfMissing<net::HttpPrimitive, net::RecordingHttpPrimitive>());
  }
  root.installIfMissing<manager::MessageBoxes, manager::StackedMessageBoxes>();
  root.installIfMissing<manager::FloatingTips, manager::RecordingTips>();
  root.installIfMissing<manager::WindowCloser, manager::OpenWindowList>();
  root.installIfMissing<PlayerStore, MemoryPlayerStore>();
  root.installIfMissing<PlacardBoard, MemoryPlacardBoard>();
  root.installIfMissing<ui::PlayerLevel, StorePlayerLevel>();
  root.installIfMissing<DeviceLog, MemoryDeviceLog>();
  // A command bound by someone else counts as the loader's, and then no LoadingCommands is
  // created. The session runs this command when the connection drops.
  if (!root.get<core::Command>().isBound("loading disconnect show") &&
      !root.find<LoadingCommands>()) {
    root.emplace<LoadingCommands>();
  }

  // The poller, the session and the dispatch all keep this one reference, whether the link was
  // installed earlier or is created here.
  net::MessageLink& link =
      root.installIfMissing<net::MessageLink, net::GameConnection>(root.get<core::DeviceClock>());
  root.emplace<LinkPoller>(link);

  auto& call = root.emplace<ReplyTable>();
  auto& session = root.emplace<Session>(link);
  // The handlers go in before the dispatch becomes the link's delivery, so the first message
  // already finds them.
  session.installHandlers(call);
  // Must come before IncomingDispatch, whose constructor looks for the ledger a single time.
  root.emplace<WaitedRequests>(&session);

  root.emplace<ErrSystem>();
  // The connection's own requests and keys, in the ledger's accounts like every feature's.
  describeUnrefused("session", {
      {"PQSystemPing", "the heartbeat: answered with the server's time whatever the state"},
      {"PQSystemSessionCheck", "a reconnection's check: a lost session comes as kErrSystemSession, which is fatal"},
      {"PQSystemGetOpenTime", "the opening-time poll: answered with the time, or not at all while there is none"},
      {"PQBroadCastSet", "joins or leaves a broadcast channel: taken as it comes, nothing to refuse"},
      {"PQUserActionSave", "the action trail: kept by the server, never answered"},
      {"PQSystemOnline", "the presence beat: kept by the server, never answered"},
  });
  describeKeysOfNoRequest("session", {
      {"kErrSystemSession", "fatal: the session is gone, whatever was asked (ErrSystem ends the game)"},
      {"kErrSystemRemoteLogin", "fatal: the account logged in elsewhere"},
      {"kErrSystemUnusualError", "fatal: the server lost the login"},
      {"kErrSystemResend", "fatal: the connection's raw re-send (on no ledger) failed"},
      {"kErrSystem", "the server's generic failure: no request of the client is refused with it"},
      {"kErrSystemBusy", "the server's busy signal: no request of the client is refused with it"},
      {"kErrAccessSockOpen", "the server host's access layer: a socket event of its own"},
      {"kErrAccessSockClose", "the server host's access layer: a socket event of its own"},
      {"kErrNoUser", "the server host's back-office jobs: no client request reaches them"},
  });
  // Its constructor takes over the link's delivery and binds "system disconnect", the command
  // Session::logout runs to close the connection.
  root.emplace<IncomingDispatch>(session, call, link);

  // ActionMgr is handed a reference to the adapter, so the adapter is placed in the root first.
  auto& uplink = root.install<manager::TrailUplink>(std::make_unique<SessionTrailUplink>());
  root.emplace<manager::ActionMgr>(uplink);
}

}  // namespace game
