#include "game/copy/CopyOpenWait.h"

#include <utility>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/session/IncomingDispatch.h"

namespace game {

namespace {

namespace ET = core::EventType;

// What the server refuses an open with: a bad or unknown copy, one whose way is not passed
// yet, or one whose fore-copy is not cleared or another undone. (kErrCopyExist comes as
// the reply's result, with the open copy's record.)
constexpr const char* kOpenRefusals[] = {"kErrCopyParam", "kErrCopyData",  "kErrCopyNotExist",
                                         "kErrCopyNotPass", "kErrCopyFront", "kErrCopyUndone"};

void hideWait() {
  if (core::command().isBound("loading wait hide"))
    core::command().run("loading wait hide", {core::Value("copy_open")});
}

void stopResending() {
  if (auto* dispatch = core::Services::current().find<IncomingDispatch>())
    dispatch->removeTimeoutMsg("PQCopyOpen");
}

}  // namespace

CopyOpenWait::CopyOpenWait() {
  events_.emplace_back(
      core::EventName(ET::LoadOverTime),
      core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
        if (key.stringOr("") == "copy_open") overTime();
      }));
  core::eventMgr().addList(events_);
}

CopyOpenWait::~CopyOpenWait() {
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  if (auto* dispatch = root->find<IncomingDispatch>()) dispatch->whenResent("PQCopyOpen", nullptr);
}

void CopyOpenWait::asked() {
  if (!open_.waiting()) waitFor(false);
  if (auto* dispatch = core::Services::current().find<IncomingDispatch>())
    dispatch->whenResent("PQCopyOpen", [this] { waitFor(true); });
}

void CopyOpenWait::waitFor(bool resend) {
  WaitedRequests::Request r;
  r.feature = "copy open";
  r.replies = {"PRCopyOpen"};
  r.refusals.assign(std::begin(kOpenRefusals), std::end(kOpenRefusals));
  r.timeout = kOpenWait;
  r.onRefused = [this](WaitedRequests::Id, const std::string& key) { refused(key); };
  r.onTimeout = [this, resend](WaitedRequests::Id) {
    if (resend) lapsed();
    else overTime();
  };
  open_.wait(std::move(r));
}

void CopyOpenWait::refused(const std::string& key) {
  auto& model = copyData();
  core::logMgr().info("copy open: the server refused copy", model.askedOpen, "(" + key + ")");
  hideWait();
  model.wait_open = false;
  model.refusedOpen = model.askedOpen;
  stopResending();
  core::eventMgr().dispatch(ET::UserCopyUpdate);
}

void CopyOpenWait::overTime() {
  auto& model = copyData();
  if (!model.wait_open) return;
  core::logMgr().info("copy open: no answer in its wait; asked again later");
  model.wait_open = false;
  hideWait();
}

void CopyOpenWait::lapsed() {
  // Nothing answered the open nor its re-send: no one waits for it any more.
  core::logMgr().info("copy open: no answer to the open nor its re-send; the map asks again");
  stopResending();
  auto& model = copyData();
  if (model.wait_open) {
    model.wait_open = false;
    hideWait();
  }
}

}  // namespace game
