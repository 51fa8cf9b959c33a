// Mail: the mail model, its tests, request commands and replies.
#include "game/FeatureContext.h"
#include "game/mail/MailBoxData.h"

namespace game {

// Friends, guilds and mail load after chat (180), which reads the unread count.
extern const int mailFeatureRank = 190;

void registerMailFeature(FeatureContext& ctx) {
  ctx.emplace<MailBoxData>(ctx.replies());
}

}  // namespace game
