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
#include "ui/UIClass.h"

namespace game {

// With the equipment whose armour types the professions make.
extern const int paperFeatureRank = 110;

namespace {

// The learned profession for the blacksmith; the other marks go on to what stood before
// (nothing, when it is the first).
class PaperSkillMark final : public city::ports::CityBuildingNeighbours {
 public:
  explicit PaperSkillMark(city::ports::CityBuildingNeighbours* before) : before_(before) {}
  std::uint32_t paperSkillId() const override { return PaperSkillData::getSkillId(); }
  bool altarFree() const override { return before_ && before_->altarFree(); }
  bool trialRedPoint() const override { return before_ && before_->trialRedPoint(); }
  bool arenaRedPoint() const override { return before_ && before_->arenaRedPoint(); }
  bool templeRedPoint() const override { return before_ && before_->templeRedPoint(); }
  bool guildRedPoint() const override { return before_ && before_->guildRedPoint(); }
  std::int64_t arenaCdTime() const override { return before_ ? before_->arenaCdTime() : 0; }
  bool doubleRunning(int entryId) const override { return before_ && before_->doubleRunning(entryId); }
  void selectGuildShopTab() override {
    if (before_) before_->selectGuildShopTab();
  }
  bool holyBubbleShows() const override { return before_ && before_->holyBubbleShows(); }
  bool mineBubbleShows() const override { return before_ && before_->mineBubbleShows(); }

 private:
  city::ports::CityBuildingNeighbours* before_;
};

}  // namespace

void registerPaperFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  ctx.emplace<PaperSkillData>(ctx.replies());
  ctx.emplace<PaperRequests>();
  ctx.emplace<ErrPaper>();
  // Ahead of the city's other marks and as the port's default: the features that provide
  // them later take its place and pass the crafting profession on to it.
  root.installIfMissing<city::ports::CityBuildingNeighbours, PaperSkillMark>(nullptr);
  // A root without the window manager (model tests) registers no window.
  if (root.find<ui::UIClassRegistry>()) registerPaperWindows(ctx.emplace<PaperWindowState>());
}

}  // namespace game
