/*
 * Animates hero quality on widgets that belong to a window, found by key in effStepData.
 * initXpPercent() raises or lowers an armature behind a clipping stencil to show progress.
 * playEfect() starts a chain: the light plays, afterLight() swaps in the new pictures,
 * qualifyScale() pops the badge if there is one, and showStepSuccessWin() opens the result window.
 * One shared object serves them all, so removeAllEffect() and dispose() must clear its nodes
 * before another window's widgets are used.
 */
#include "game/soldier/view/SoldierStepUpEffect.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/Command.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/soldier/SoldierData.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Sprite.h"
#include "ui/ActionHelpers.h"
#include "ui/UIClass.h"
#include "game/soldier/view/SoldierViewHelpers.h"

namespace game {

namespace {

const std::string kArmatures = "image/armature/ui/SoldierUI/";

// Gives null both for a key that is not listed and for a widget already destroyed, so callers
// check the result each time instead of keeping it.
engine::NodePtr shared(std::string_view key) {
  // Weak: the record outlives the window whose widgets it names.
  const auto* node = soldierData().effStepData.get(key).opaqueAs<std::weak_ptr<engine::Node>>();
  return node ? node->lock() : nullptr;
}
std::int64_t sharedNumber(std::string_view key) {
  return soldierData().effStepData.get(key).intOr(0);
}
// Clears the caller's pointer at once, though the armature itself goes only on the next frame. The
// field can therefore be refilled straight away.
void dropArmature(engine::NodePtr& a) {
  if (auto s = std::dynamic_pointer_cast<display::ArmatureSprite>(a)) s->removeNextFrame();
  a = nullptr;
}

}  // namespace

bool SoldierStepUpEffect::isData() const {
  return soldierData().effStepData.size() > 0;
}

std::optional<std::string> SoldierStepUpEffect::getXpEffectUrl(std::uint32_t quality) {
  static constexpr std::array<const char*, 9> kNames = {"lv-tx-01",  "lv-tx-02", "lan-tx-01",
                                                       "lan-tx-02", "lan-tx-03", "zi-tx-01",
                                                       "zi-tx-02",  "zi-tx-03", "zi-tx-04"};
  // Quality is 1-based: 1 gives lv-tx-01 and 9 gives zi-tx-04. The check for 0 also keeps the
  // unsigned `quality - 1` from wrapping.
  if (quality < 1 || quality > kNames.size()) return std::nullopt;
  return std::string(kNames[quality - 1]);
}

void SoldierStepUpEffect::initXpPercent(std::uint32_t quality, double fraction) {
  fraction = std::min(fraction, 1.0);
  if (!isData()) return;
  // Each quality has its own armature, so a change drops the old one. With the same quality it
  // stays and slides on from its current height.
  if (quality != fillQuality) dropArmature(fill);
  if (quality == 0) return;
  const engine::NodePtr qBg = shared("qBg");
  // The clip is built once and stays attached to the qBg it was made for. Another window's frame
  // gets a clip only after dispose() has cleared this one.
  if (!clip && qBg) {
    auto stencil = engine::Sprite::create(soldierDefine().prePath2 + "soldiern_q1.png");
    stencil->setAnchorPoint({0, 0});
    stencil->setScale(0.9);
    clip = engine::ClippingNode::create(stencil);
    clip->setAnchorPoint({0, 0});
    clip->setPosition({11, 15});
    clip->setAlphaThreshold(0.5);
    qBg->addChild(clip);
  }
  const auto name = getXpEffectUrl(quality);
  if (!name) return;
  // A new fill starts at the empty height, so it rises into view.
  if (!fill && clip) {
    fill = display::ArmatureSprite::addArmatureEx(kArmatures, *name, "SoldierUI", clip, kFillX, kEmptyY);
  }
  // The height is linear in the fraction: 0 gives y = -157, 0.5 gives -157 + 135 = -22, and 1
  // gives 113. Values outside 0 to 1 are held to the ends.
  fillTarget = {kFillX, kEmptyY + kFillSpan * std::max(0.0, fraction)};
  fillQuality = quality;
  if (fill) {
    // A move still running from an earlier call would pull the fill towards its old target.
    fill->stopAllActions();
    fill->runAction(engine::MoveTo::create(0.3, fillTarget));
  }
}

void SoldierStepUpEffect::playEfect() {
  dropArmature(light);
  if (!isData()) return;
  const engine::NodePtr styleCon = shared("styleCon");
  if (!styleCon) return;
  light = display::ArmatureSprite::addArmatureEx(kArmatures, "jjgd-tx-01", "SoldierUI", styleCon, 114, 140,
                                                 [this](display::ArmatureSprite& a) {
                                                   // afterLight() is put off by one frame, out of the
                                                   // armature's own callback. Its timer id is kept so
                                                   // removeAllEffect() can cancel it, and is set to 0
                                                   // once it has fired.
                                                   nextFrame = core::timerMgr().killTimer(nextFrame);
                                                   a.stop();
                                                   a.removeNextFrame();
                                                   light = nullptr;
                                                   nextFrame = core::timerMgr().runNextFrame([this] {
                                                     nextFrame = 0;
                                                     afterLight();
                                                   });
                                                 },
                                                 0, 0);
  if (auto* sounds = core::Services::current().find<manager::SoundMgr>()) sounds->playUI("UI_rolelevelwin");
}

void SoldierStepUpEffect::afterLight() {
  const std::int64_t q1 = sharedNumber("q1");
  const std::int64_t q2 = sharedNumber("q2");
  // q2 is the badge number and q1 the frame number. With q1 = 3 and q2 = 1, the badge shows
  // soldiern_qn1.png and the frame soldiern_q3.png; q2 = 0, or no such key, skips the badge pop.
  if (q2 > 0) {
    soldier_view::setImage(shared("qLay") ? ui::fieldPath(*shared("qLay"), "qn") : nullptr,
                           fmt::format("soldiern_qn{}.png", q2), true);
    qualifyScale();
  } else {
    showStepSuccessWin();
  }
  soldier_view::setImage(shared("qBg"), fmt::format("{}soldiern_q{}.png", soldierDefine().prePath2, q1));
}

void SoldierStepUpEffect::qualifyScale() {
  const engine::NodePtr badge = shared("qLay");
  if (!badge) {
    showStepSuccessWin();
    return;
  }
  badge->setVisible(true);
  // Badge and number shrink from triple size at the same time, and only the number's animation
  // carries the callback that opens the result window.
  ui::a_scale_fadein_bs(badge.get(), 0.1, {3, 3}, {1, 1});
  const engine::NodePtr number = ui::fieldPath(*badge, "qn");
  if (!number) {
    // No number inside the badge: the badge's own pop ends the step.
    showStepSuccessWin();
    return;
  }
  ui::a_scale_fadein_bs(number.get(), 0.1, {3, 3}, {1, 1}, [this] { showStepSuccessWin(); });
}

void SoldierStepUpEffect::showStepSuccessWin() {
  if (soldierDefine().qStepQualify == 1) return;
  const auto& hero = soldierDefine().stepUpSoldier;
  if (!hero) return;
  // Copied because `hero` refers into shared state, which could change while the window is being
  // opened.
  const trans::SUserSoldier shown = *hero;
  // The window must be shown before getWindow() is asked for it. If it is not found, the cast
  // gives null and no data is set.
  core::command().run("ui show", {core::Value("SoldierStepSuccess"), core::Value(std::int64_t{manager::SPECIAL})});
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) {
    if (auto* w = dynamic_cast<HeroResultTarget*>(pop->getWindow("SoldierStepSuccess").get())) w->setData(shown);
  }
}

void SoldierStepUpEffect::removeAllEffect() {
  // Cancels a pending afterLight(), which would otherwise still open the result window.
  nextFrame = core::timerMgr().killTimer(nextFrame);
  dropArmature(fill);
  fillQuality = 0;
  dropArmature(light);
  if (const engine::NodePtr badge = shared("qLay")) {
    // Stopping the pop may leave the badge or number at a size between 3 and 1, so both scales are
    // put back to 1. It also drops the callback waiting on the number.
    badge->stopAllActions();
    badge->setScale(1);
    if (auto number = ui::fieldPath(*badge, "qn")) {
      number->stopAllActions();
      number->setScale(1);
    }
  }
}

void SoldierStepUpEffect::dispose() { clip = nullptr; }

SoldierStepUpEffect& stepUpEffect() {
  return core::Services::current().installIfMissing<SoldierStepUpEffect, SoldierStepUpEffect>();
}

}  // namespace game
