// The level and star panel of the hero detail window: level against its cap, star items
// against the next star's cost, fight value, occupation and armour type; levelling by tap
// or hold (one request per level), and the star-up after a confirmation.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/SoldierInfoRules.h"
#include "game/soldier/view/SoldierInfo.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace soldier_view;
namespace r = soldier_rules;
namespace c = trans::consts;

namespace {
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
// The clamp comes before the cast because converting a double outside the 32-bit range is
// undefined. Fractions drop: 12.9 gives 12 and -3 gives 0.
std::uint32_t whole(double v) { return static_cast<std::uint32_t>(std::clamp<double>(std::floor(v), 0, 4294967295.0)); }
}  // namespace

// Runs its body once; a later call returns while starCon is set. The touch handlers hold only a
// weak pointer to the window, so the buttons neither keep it alive nor act after it is gone.
void SoldierInfo::buildStar() {
  if (starCon) return;
  starCon = ui::getLayout(soldierDefine().prePathI + "starCon.ExportJson");
  if (!starCon) return;
  if (auto at = field("starBg")) starCon->setPosition(at->getPosition());
  addChild(starCon, 1);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto me = [weak] { return std::dynamic_pointer_cast<SoldierInfo>(weak.lock()); };
  if (auto more = part(starCon, "more")) {
    ui::createScaleButton(more);
    ui::addTouchBegan(more, [me](const display::TouchArgs&) {
      if (auto w = me()) w->levelPress();
    });
    // A cancelled touch ends the press the same way as a lifted finger; without it the timer
    // started in levelPress would go on levelling.
    auto up = [me](const display::TouchArgs&) {
      if (auto w = me()) w->levelRelease();
    };
    ui::addTouchEnded(more, up);
    ui::addTouchCancel(more, up);
  }
  if (auto star = part(starCon, "btnStarUp")) {
    ui::createScaleButton(star);
    ui::addTouchEnded(star, [me](const display::TouchArgs&) {
      if (auto w = me()) w->onStarUp();
    });
  }
  if (auto count = std::dynamic_pointer_cast<engine::ui::Text>(part(starCon, "progress.levelV_4")))
    count->enableOutline({24, 50, 20, 255}, 1);
}

// Besides drawing, this stores starUpCost, which onStarUp needs before it will act, so it must
// have run with a star row first. With no star row only the red point is refreshed.
void SoldierInfo::updateStar() {
  if (!jSoldier || !starCon || !sData) return;
  ui::setButtonPoint(part(starCon, "btnStarUp"), SoldierData::enableStarUp(sData->star, jSoldier.get()));
  if (!jStarInfo) return;
  const std::uint32_t item = jSoldier->star_cost ? whole(jSoldier->star_cost->objid) : 0;
  const std::uint32_t need = whole(jStarInfo->cost.value_or(0));
  starUpCost = std::make_pair(item, need);
  if (auto url = ItemData::getItemUrl(item)) setImage(part(starCon, "icon"), *url);
  const std::int64_t held = ItemData::getItemCount(item);
  setPercent(part(starCon, "progress.progress"), r::starBarPercent(held, need));
  setText(part(starCon, "progress.levelV_4"), fmt::format("{}/{}", held, need));
  if (jLvInfo && jLevelBaseInfo)
    setText(part(starCon, "levelV"),
            fmt::format("{}/{}", sData->level, whole(jLevelBaseInfo->soldier_lv.value_or(0))));
  // Has to follow the normal count and bar, since it overwrites both for a hero already at the
  // highest star.
  if (sData->star >= SoldierData::kMaxStar) {
    setText(part(starCon, "progress.levelV_4"), "已满星");
    setPercent(part(starCon, "progress.progress"), 100);
  }
  setText(part(starCon, "fight"),
          fmt::format("战力：{}", SoldierData::getFightValue(sData->guid, c::kAttrSoldier)));
  setText(part(starCon, "occ"), "职业：" + SoldierData::getOccName(*jSoldier).value_or(""));
  setText(part(starCon, "equipType"), "装备类型：" + SoldierData::getEquipTypeName(*jSoldier).value_or(""));
}

// Shared by the hold timer and the release. Each call sends at most one command, and nothing goes
// out at the cap or when the water is short.
void SoldierInfo::onLevelUp() {
  if (!sData) return;
  const auto L = server::findSoldierLv(sData->level);
  const auto team = server::findLevel(gameData().teamLevel().value_or(0));
  const auto step = r::levelUpStep(sData->level, L.get(), team.get());
  if (step == r::LevelUpStep::Nothing) return;
  if (step == r::LevelUpStep::AtCap) {
    manager::floatingTips().showError("升级战队可提升等级上限");
    return;
  }
  // L is read here without a check, so levelUpStep must answer Nothing or AtCap whenever the level
  // row is null.
  const std::uint32_t cost = L->cost ? whole(L->cost->val) : 0;
  if (coinData().checkLackCoin(c::kCoinWater, cost)) return;
  soldierData().lvUpNeed = cost;
  runHeroCommand("soldier soldierLvUp", sData->guid);
}

// Starts a fresh hold. The previous timer is stopped first so that two can't level side by side,
// and HoldRepeat is replaced so that its count begins again.
void SoldierInfo::levelPress() {
  save("SoldierInfo click starCon_more");
  stopTimer(lvDownTimer_);
  lvHold = r::HoldRepeat(kLevelHoldThreshold);
  lvLongClick = false;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  lvDownTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        auto w = std::dynamic_pointer_cast<SoldierInfo>(weak.lock());
        // tick() decides which timer periods count; the first one that does marks the press as
        // long, and every one that does tries one level.
        if (!w || !w->lvHold.tick()) return;
        w->lvLongClick = true;
        w->onLevelUp();
      },
      kHoldPeriod);
}

void SoldierInfo::levelRelease() {
  stopTimer(lvDownTimer_);
  if (lvLongClick) save("SoldierInfo longclick starCon_more");
  lvLongClick = false;
  // A press shorter than the threshold has sent nothing yet, so this is the call that levels on a
  // tap. It runs after a hold as well: three repeats are followed by a fourth try.
  onLevelUp();
}

// The star items are checked before the question is asked, the money only once the player agrees.
void SoldierInfo::onStarUp() {
  save("SoldierInfo click starCon_btnStarUp");
  if (!sData || !jStarInfo || !starUpCost) return;
  if (sData->star >= SoldierData::kMaxStar) {
    manager::floatingTips().showError("该英雄星级已满");
    return;
  }
  if (coinData().checkLackCoin(c::kCoinItem, starUpCost->second, starUpCost->first)) return;
  const std::int64_t money = jStarInfo->need_money ? static_cast<std::int64_t>(jStarInfo->need_money->val) : 0;
  const std::uint32_t guid = sData->guid;
  // The callback keeps guid and money by value and never touches the window, which may be closed
  // while the box is open. A hero at star 3 is asked about star 4.
  manager::messageBoxes().showMsgBox(r::starUpAsk(money, sData->star + 1u), [guid, money] {
    save("SoldierInfo click showMsgBox_ok");
    if (coinData().checkLackCoin(c::kCoinMoney, money)) return;
    // The fight value must be read before the command goes out, while it still belongs to the old
    // star.
    soldierDefine().upPreFight = SoldierData::getFightValue(guid, c::kAttrSoldier);
    runHeroCommand("soldier starup", guid);
  });
}

}  // namespace game
