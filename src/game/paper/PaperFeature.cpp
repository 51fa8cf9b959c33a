// Crafting professions: the model with its design-data rules, the profession requests and
// replies, the gathering's error text and the profession windows; it answers the city's
// blacksmith which window to open.
#include <memory>

#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/err_paper.h"
#include "game/paper/paperq.h"
#include "game/paper/view/PaperUICommon.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

// With the equipment whose armour types the professions make.
extern const int paperFeatureRank = 110;

namespace {

// The learned profession for the blacksmith; the other marks go on to what stood before
// (nothing, when it is the first).
class PaperSkillMark final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  std::uint32_t paperSkillId() const override { return PaperSkillData::getSkillId(); }
};

}  // namespace

void registerPaperFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("paper", {
      {"PQPaperCollect", {"PRPaperCollect"}, {"kErrPaperWrongSkillType", "kErrItemDataNotExist", "kErrPaperCollectTimeLimit", "kErrCoinLack"}},
  });
  // Learning, levelling up and forgetting (one request for the first two), and making: each
  // waited for by PaperRequests right after its send.
  describeWaited("paper", {
      {"PQPaperLevelUp", {"PRUserOther"}, {"kErrPaperWrongSkillType", "kErrCoinLack"}},
      {"PQPaperForget", {"PRUserOther"}, {"kErrPaperWrongSkillType", "kErrCoinLack"}},
      {"PQPaperCreate", {"PRPaperCreate"},
       {"kErrPaperWrongSkillType", "kErrPaperCreateLevelLimit", "kErrCoinLack", "kErrItemDataNotExist"}},
  });
  auto& root = ctx.root();
  ctx.emplace<PaperSkillData>(ctx.replies());
  ctx.emplace<PaperRequests>();
  ctx.emplace<ErrPaper>();
  // The blacksmith's profession among the city's marks; later providers wrap this one.
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<PaperSkillMark>(before); });
  // A root without the window manager (model tests) registers no window.
  if (root.find<ui::UIClassRegistry>()) registerPaperWindows(ctx.emplace<PaperWindowState>());
}

}  // namespace game
