/*
 * Assembles the protocol side of a root. Default ports go in first, each only where the root has
 * none, then the message link and its per-frame poller, then the reply table, session, error
 * handlers and dispatch, and last the action trail. Later parts take references to earlier ones,
 * so the order of the steps matters.
 */
#include "game/Protocol.h"

#include <memory>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/error/Error.h"
#include "game/interface/DeviceLog.h"
#include "game/interface/IncomingDispatch.h"
#include "game/interface/LoadingCommands.h"
#include "game/model/PlacardBoard.h"
#include "game/model/PlayerStore.h"
#include "game/receive/ReplyTable.h"
#include "game/receive/Session.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/WindowCloser.h"
#include "platform/device/SystemServices.h"
#include "platform/net/GameConnection.h"
#include "platform/net/UrlLoader.h"
#include "platform/sdk/PlatformSdk.h"
#include "ui/ports/ItemData.h"

namespace game {

namespace {

// The trail's view of the session and the player store.
class SessionTrailUplink final : public manager::TrailUplink {
 public:
  // Session and store are looked up on each call, so the adapter holds no pointer to either.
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
    // The timer is keyed by this object's address, which is why copying is deleted. The callback
    // holds the link by reference, so the link must live until the destructor removes the timer.
    core::timerMgr().callPerFrame(this, [&link](double) { link.poll(); });
  }
  ~LinkPoller() {
    // During teardown the root or its timer manager may already be gone; then there is nothing to
    // remove.
    core::Services* root = core::Services::currentOrNull();
    if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timers->killPerFrame(this);
  }
  LinkPoller(const LinkPoller&) = delete;
  LinkPoller& operator=(const LinkPoller&) = delete;
};

template <class I, class Impl>
void installMissing(core::Services& root) {
  // An implementation installed before loadProtocol is kept, so a host that wants its own must
  // install it first.
  if (!root.find<I>()) root.install<I>(std::make_unique<Impl>());
}

}  // namespace

void loadProtocol(core::Services& root) {
  installMissing<device::SystemServices, device::RecordingSystemServices>(root);
  installMissing<sdk::PlatformSdk, sdk::RecordingPlatformSdk>(root);
  installMissing<net::UrlLoader, net::RecordingUrlLoader>(root);
  installMissing<manager::MessageBoxes, manager::StackedMessageBoxes>(root);
  installMissing<manager::FloatingTips, manager::RecordingTips>(root);
  installMissing<manager::WindowCloser, manager::OpenWindowList>(root);
  installMissing<PlayerStore, MemoryPlayerStore>(root);
  installMissing<PlacardBoard, MemoryPlacardBoard>(root);
  installMissing<ui::PlayerLevel, StorePlayerLevel>(root);
  installMissing<DeviceLog, MemoryDeviceLog>(root);
  // The loading commands are added only when the bus has no handler for this name, so a handler
  // bound earlier is not displaced.
  if (!root.get<core::Command>().isBound("loading disconnect show") &&
      !root.find<LoadingCommands>()) {
    root.emplace<LoadingCommands>();
  }

  if (!root.find<net::MessageLink>()) {
    root.install<net::MessageLink>(
        std::make_unique<net::GameConnection>(root.get<core::DeviceClock>()));
  }
  net::MessageLink& link = root.get<net::MessageLink>();
  // Polls whichever link the root holds, an existing one or the GameConnection made above.
  root.emplace<LinkPoller>(link);

  auto& call = root.emplace<ReplyTable>();
  auto& session = root.emplace<Session>(link);
  // Fills the reply table with the session's handlers before the dispatch below receives both.
  session.installHandlers(call);

  root.emplace<ErrorHandlers>();
  root.emplace<IncomingDispatch>(session, call, link);

  // The uplink is owned by the root and ActionMgr is built from the reference, so it must be
  // installed first.
  auto& uplink = root.install<manager::TrailUplink>(std::make_unique<SessionTrailUplink>());
  root.emplace<manager::ActionMgr>(uplink);
}

}  // namespace game
