// Mail: the mail model, its tests, request commands and replies, the mail screens and
// the new-mail effect.
#include <memory>

#include "game/FeatureContext.h"
#include "game/session/WaitedRequests.h"
#include "game/mail/MailBoxData.h"
#include "game/mail/view/MailViews.h"
#include "game/mail/view/NMailEffect.h"
#include "ui/UIClass.h"

namespace game {

// Friends, guilds and mail load after chat (180), which reads the unread count.
extern const int mailFeatureRank = 190;

namespace {
// Takes the content window's command and listener with it.
struct MailWindows {
  MailWindows() { registerMailWindows(); }
  ~MailWindows() { unregisterMailWindows(); }
};
}  // namespace

void registerMailFeature(FeatureContext& ctx) {
  // A read, take or delete closes the screens' gate until its own end (`MailBoxData::waitFor`).
  describeWaited("mail", {
      {"PQMailReaded", {"PRMailData", "PRMailDataList"}, {"kErrMailNotExist"}},
      {"PQMailTake", {"PRMailData", "PRMailDataList"}, {"kErrMailNotExist", "kErrMailAttachmentEmpty"}},
      {"PQMailDel", {"PRMailData", "PRMailDataList"}, {"kErrMailNotExist"}},
  });
  // The writer hears nothing back (the mail reaches its target); its refusals name the
  // target and the two texts.
  describePlain("mail", {
      {"PQMailWrite", {}, {"kErrMailTargetNotExist", "kErrMailSubjectFormat", "kErrMailBodyFormat"}},
  });
  ctx.emplace<MailBoxData>(ctx.replies());
  // In the port's default place, so a test double may still take it; an earlier
  // do-nothing default steps aside.
  auto& root = ctx.root();
  if (root.isDefault<ports::MailEffectPort>()) {
    root.provide<ports::MailEffectPort>(std::make_unique<NMailEffect>());
  } else {
    root.installIfMissing<ports::MailEffectPort, NMailEffect>();
  }
  // A root without the window manager (model tests) registers no window.
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<MailWindows>();
}

}  // namespace game
