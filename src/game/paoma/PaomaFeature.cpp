// Placards: the marquee queue and the game masters' notices (PaomaData), behind the
// session's placard port; the chat's notice boards and the HUD's marquee.
#include <memory>

#include "game/FeatureContext.h"
#include "game/chat/ports/ChatNotices.h"
#include "game/hud/ports/HudPorts.h"
#include "game/paoma/PaomaData.h"
#include "game/paoma/PaomaUI.h"

namespace game {

// After chat (180, by name): the placards use its emoticon table, and the marquee is
// provided over its HUD widgets.
extern const int paomaFeatureRank = 180;

namespace {

struct Placards final : PlacardBoard {
  void receiveData(const trans::PRSystemPlacard& p) override { paomaData().receiveData(p); }
  void ChatData(const trans::PRSystemPlacard& p) override { paomaData().ChatData(p); }
};

// The game masters' notices on the boards of the chat strip and the chat window.
struct ChatNotices final : ports::ChatNoticePort {
  int addTime(double seconds) override { return paomaData().addTime(seconds); }
  const std::deque<trans::PRSystemPlacard>& getChatData() const override { return paomaData().getChatData(); }
};

// The marquee as a HUD widget.
struct PaomaWidget final : hud::ports::ChatWidget {
  PaomaUI paoma;
  engine::NodePtr node() override { return paoma.node(); }
  void init() override { paoma.init(); }
  void onShow() override { paoma.onShow(); }
  void onClose() override { paoma.onClose(); }
};

// The marquee beside the chat strip, which the one before (chat's) makes.
class HudMarquee final : public hud::ports::HudChatPort {
 public:
  explicit HudMarquee(hud::ports::HudChatPort* before) : before_(before) {}
  std::shared_ptr<hud::ports::ChatWidget> createMainChat() override {
    return before_ ? before_->createMainChat() : HudChatPort::createMainChat();
  }
  std::shared_ptr<hud::ports::ChatWidget> createPaoma() override { return std::make_shared<PaomaWidget>(); }

 private:
  hud::ports::HudChatPort* before_;
};

}  // namespace

void registerPaomaFeature(FeatureContext& ctx) {
  ctx.emplace<PaomaData>();
  ctx.root().provide<PlacardBoard>(std::make_unique<Placards>());
  ctx.root().provide<ports::ChatNoticePort>(std::make_unique<ChatNotices>());
  ctx.root().provideOver<hud::ports::HudChatPort>([](auto* before) { return std::make_unique<HudMarquee>(before); });
}

}  // namespace game
