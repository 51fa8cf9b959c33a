#include "game/copy/CopyOpenWait.h"

#include <string>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/session/IncomingDispatch.h"

namespace game {

namespace {

namespace ET = core::EventType;

// What the server refuses an open with: a bad or unknown copy, or one whose way is not
// passed yet.
constexpr const char* kOpenRefusals[] = {"kErrCopyParam", "kErrCopyData", "kErrCopyNotExist",
                                         "kErrCopyNotPass"};

void hideWait() {
  if (core::command().isBound("loading wait hide"))
    core::command().run("loading wait hide", {core::Value("copy_open")});
}

}  // namespace

CopyOpenWait::CopyOpenWait() {
  events_.emplace_back(
      core::EventName(ET::LoadOverTime),
      core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
        if (key.stringOr("") == "copy_open") overTime();
      }));
  events_.emplace_back(
      core::EventName(ET::UserLogout),
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { refusals_.stop(); }));
  core::eventMgr().addList(events_);
}

CopyOpenWait::~CopyOpenWait() {
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
}

void CopyOpenWait::asked() {
  refusals_.listen(kOpenRefusals, [this](const core::EventName& key) { refused(key); });
}

void CopyOpenWait::answered() {
  refusals_.stop();
}

void CopyOpenWait::refused(const core::EventName& key) {
  auto& model = copyData();
  core::logMgr().info("copy open: the server refused copy", model.askedOpen,
                      "(" + std::string(key.text()) + ")");
  refusals_.stop();
  hideWait();
  model.wait_open = false;
  model.refusedOpen = model.askedOpen;
  if (auto* dispatch = core::Services::current().find<IncomingDispatch>())
    dispatch->removeTimeoutMsg("PQCopyOpen");
  core::eventMgr().dispatch(ET::UserCopyUpdate);
}

void CopyOpenWait::overTime() {
  auto& model = copyData();
  if (!model.wait_open) return;
  core::logMgr().info("copy open: no answer by the waiting overlay's time-out; asked again later");
  model.wait_open = false;
  hideWait();
}

}  // namespace game
