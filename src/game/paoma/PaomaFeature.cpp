// Placards: the marquee queue and the game masters' notices (PaomaData), behind the
// session's placard port.
#include <memory>

#include "game/FeatureContext.h"
#include "game/paoma/PaomaData.h"

namespace game {

// After chat (180, by name), whose emoticon table the placards use.
extern const int paomaFeatureRank = 180;

namespace {

struct Placards final : PlacardBoard {
  void receiveData(const trans::PRSystemPlacard& p) override { paomaData().receiveData(p); }
  void ChatData(const trans::PRSystemPlacard& p) override { paomaData().ChatData(p); }
};

}  // namespace

void registerPaomaFeature(FeatureContext& ctx) {
  ctx.emplace<PaomaData>();
  ctx.root().provide<PlacardBoard>(std::make_unique<Placards>());
}

}  // namespace game
