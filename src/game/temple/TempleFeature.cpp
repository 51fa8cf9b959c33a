// The temple: the temple model (runes and holes, collection groups, score and badges) and
// the temple requests and replies. It stands behind the rune tips of the managers and the
// temple building's badge in the city.
#include <memory>

#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/temple/TempleData.h"
#include "game/temple/rec_temple.h"
#include "game/temple/view/TempleUI.h"
#include "game/session/WaitedRequests.h"
#include "manager/ports/TotemTempleTips.h"
#include "trans/Record.h"
#include "ui/UIClass.h"

namespace game {

extern const int templeFeatureRank = 140;

namespace {

struct TempleWindows {
  TempleWindows() { registerTempleWindows(); }
};

class TempleDataTips final : public manager::ports::TableTempleTips {
 public:
  std::string getJGlyphArr(const core::Value& rune) override {
    if (!rune.isObject()) return {};
    auto r = trans::fromValue<trans::STempleGlyph>(rune);
    return TempleData::getJGlyphArr(&r);
  }
  double getJGlyphExp(const core::Value& rune) override {
    return TempleData::getJGlyphExp(trans::fromValue<trans::STempleGlyph>(rune));
  }
  std::string getRuneTypeName(int type) override {
    return type >= 0 ? TempleData::getRuneTypeName(static_cast<std::uint32_t>(type)) : std::string();
  }
};

// The temple badge of the city's buildings; the other marks go on to what stood before.
class TempleBadge final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  bool templeRedPoint() const override { return templeData().isRedPoint(); }
};

}  // namespace

void registerTempleInduct();

void registerTempleFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with. The
  // catalogue has no temple key: the paid ones are refused for what they cost (a hole by
  // its item or its coins, the one-tap level-up by its diamonds); the others' conditions
  // (stars, locks, members, holes) are the windows' to check, and no key refuses them.
  describePlain("temple", {
      {"PQTempleOpenHole", {"PRTempleOpenHole"}, {"kErrCoinLack", "kErrItemDataNotExist"}},
      {"PQTempleGlyphOneKeyLevelUp", {"PRTempleGlyphOneKeyLevelUp"}, {"kErrCoinLack"}},
      {"PQTempleEmbedGlyph", {"PRTempleEmbedGlyph"}, {}},
      {"PQTempleGlyphTrain", {"PRTempleGlyphTrain"}, {}},
      {"PQTempleGlyphOneKeyTrain", {"PRTempleGlyphOneKeyTrain"}, {}},
      {"PQTempleLockGlyph", {"PRTempleLockGlyph"}, {}},
      {"PQTempleActiveSoldierOrTotem", {"PRTempleActiveSoldierOrTotem"}, {}},
      {"PQTempleActiveGroup", {"PRTempleActiveGroup"}, {}},
      {"PQTempleGroupLevelUp", {"PRTempleGroupLevelUp"}, {}},
      {"PQTempleTakeScoreReward", {"PRTempleTakeScoreReward"}, {}},
  });
  describeUnrefused("temple", {
      {"PQTempleInfo", "the temple record: sent whatever the player's state"},
  });
  auto& root = ctx.root();
  ctx.emplace<TempleData>();
  ctx.emplace<TempleRequests>();
  ctx.emplace<RecTemple>(ctx.replies());
  if (root.find<ui::UIClassRegistry>()) ctx.emplace<TempleWindows>();
  root.provide<manager::ports::TempleTips>(std::make_unique<TempleDataTips>());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<TempleBadge>(before); });
  registerTempleInduct();
}

}  // namespace game
