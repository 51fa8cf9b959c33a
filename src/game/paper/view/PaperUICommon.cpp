/*
 * Holds what the paper windows have in common: the star tip, the rules for stars and products,
 * text patterns, the star flight and the way windows are opened. The helpers take their data from
 * the running services and mostly do nothing when one is absent, so callers need not check. One
 * tip object lives in PaperWindowState and is reused by every window that shows it.
 * registerPaperWindows must run first, because it supplies the class from which the tip is built.
 * PaperSharedWindow gives its subclasses a common pop animation and records whether they are open.
 */
#include "game/paper/view/PaperUICommon.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "core/Command.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/paperq.h"
#include "game/paper/view/PaperCreateUI.h"
#include "game/paper/view/PaperSelectUI.h"
#include "game/paper/view/PaperLevelupUI.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Text.h"
#include "ui/ControlEdits.h"
#include "ui/ScaleButton.h"
#include "ui/ScatterEffects.h"
#include "ui/ports/EffectLayer.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;

using ui::setText;

}  // namespace

// --- StarTipsUI ------------------------------------------------------------------------

void StarTipsUI::ctor() {
  field("sum_text");
  field("left_star");
  field("copy_star");
}

void StarTipsUI::refresh() {
  const std::int64_t held = PaperUICommon::starsHeld();
  const std::int64_t copy = gameData().user.star.copy;
  setText(field("sum_text"), PaperUICommon::fmt2("%d/%d", held, copy));
  setText(field("left_star"), std::to_string(held));
  setText(field("copy_star"), std::to_string(copy));
}

// --- the star tip ------------------------------------------------------------------------

PaperWindowState::~PaperWindowState() {
  // The tip may still hang on the tips layer when the state ends; the layer would then keep it
  // alive and visible.
  if (tip) tip->removeFromParent();
}

// Null both when there is no window state and when no tip has been shown yet.
std::shared_ptr<StarTipsUI> PaperUICommon::tip() {
  auto* state = core::Services::current().find<PaperWindowState>();
  return state ? state->tip : nullptr;
}

// Puts the tip 20 above the touch and flips it to the other side where it would leave the screen.
// With a touch at 900, 600, a tip of 200 by 100 and a screen of 960 by 640, x becomes 700 and y
// becomes 480. Neither goes below 0.
engine::Vec2 PaperUICommon::tipPosition(engine::Vec2 touch, engine::Size tip, engine::Size screen) {
  engine::Vec2 at{touch.x, touch.y + 20};
  if (at.x + tip.width > screen.width) at.x = std::max(0.0, touch.x - tip.width);
  if (at.y + tip.height > screen.height) at.y = std::max(0.0, touch.y - 20 - tip.height);
  return at;
}

void PaperUICommon::showTips(engine::Vec2 touch) {
  auto* state = core::Services::current().find<PaperWindowState>();
  if (!state || !state->tipClass) return;
  // A reference to the pointer in the state, so the tip built here on first use is kept for later
  // calls.
  auto& one = state->tip;
  if (!one) {
    one = std::dynamic_pointer_cast<StarTipsUI>(state->tipClass->newInstance());
    if (!one) return;
    // With the anchor in the lower left corner, the position set below is that corner, as
    // tipPosition() assumes.
    one->setAnchorPoint({0, 0});
  }
  one->refresh();
  engine::Size screen = engine::Director::kDesignSize;
  if (auto* d = core::Services::current().find<engine::Director>()) screen = d->getWinSize();
  one->setPosition(tipPosition(touch, one->getContentSize(), screen));
  // A node can have only one parent, so the tip is detached before it is added again, for instance
  // when a second touch begins before the first has ended.
  one->removeFromParent();
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (auto layer = scenes ? scenes->getLayer(manager::SceneMgr::LAYER_TIPS) : nullptr) layer->addChild(one, kTipsZ);
}

void PaperUICommon::hideTips() {
  // Only takes the tip off the layer; the state still owns it and the next showTips() uses it
  // again.
  if (auto one = tip()) one->removeFromParent();
}

// --- requests ---------------------------------------------------------------------------

std::optional<WaitedRequests::Id> PaperUICommon::onLevelup(PaperRequests::Ended ended) {
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  if (!row) return std::nullopt;
  server::PaperSkillPtr next = PaperSkillData::getNextJSkill(*row);
  if (!next) return std::nullopt;
  if (starsHeld() < next->level_up_star.value_or(0)) return std::nullopt;
  if (CoinData::getCoinByCate(c::kCoinMoney) < next->level_up_money.value_or(0)) return std::nullopt;
  return PaperRequests::levelUp(std::move(ended));
}

// --- rules ------------------------------------------------------------------------------

std::int64_t PaperUICommon::starsHeld() { return CoinData::getCoinByCate(c::kCoinStar); }

std::int64_t PaperUICommon::starsTotal() {
  const auto& s = gameData().user.star;
  // The first part is widened before the addition, so the whole sum is done in 64 bits.
  return std::int64_t{s.copy} + s.hero + s.totem;
}

// Qualities 1 to 5 map to the entries 0 to 4, and a fraction is cut off, so 3.7 gives entry 2. A
// product that cannot be made, or a quality outside that range, gets the last entry, the same as
// quality 5.
std::string PaperUICommon::frameOf(double quality, bool makeable) {
  const int q = static_cast<int>(quality);
  if (!makeable || q < 1 || q > 5) return kFrames[4];
  return kFrames[q - 1];
}

std::vector<server::PaperCreatePtr> PaperUICommon::sortedProducts() {
  // Sorts a copy, so the order in the shared data does not change. The comparison reads item_id
  // directly, so the list must hold no null entries.
  auto list = PaperSkillData::getPaperList();
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->item_id < b->item_id; });
  return list;
}

// A product whose limit equals the player's counts as unlocked, and so does one without a limit.
// Null entries are passed over.
int PaperUICommon::unlockedCount(const std::vector<server::PaperCreatePtr>& products, double paperLevelLimit) {
  int m = 0;
  for (const auto& p : products)
    if (p && p->level_limit.value_or(0) <= paperLevelLimit) ++m;
  return m;
}

// Up to two unlocked products need no scrolling. The third gives 49 and each further one adds a
// row, so five give 49 plus two row heights.
double PaperUICommon::scrollFor(int unlocked) { return unlocked > 2 ? 49 + (unlocked - 3) * kRowHeight : 0; }

// Names one gain of the next level, the first that rises in this order: paper level, collecting
// level, activity limit. If the paper level goes from 2 to 3, the line says 3 and leaves out any
// other gain. The first two show the new value, but the limit shows the difference, so 100 to 150
// gives +50. With no rise there is no line.
std::optional<std::string> PaperUICommon::levelUpLine(const server::PaperSkillRecord& cur,
                                                      const server::PaperSkillRecord& next,
                                                      const std::string& titleShort, const std::string& ability) {
  const std::string w = "[font=PAPER_W20]", y = "[font=PAPER_Y20]";
  auto n = [](const server::Number& v) { return static_cast<std::int64_t>(v.value_or(0)); };
  if (n(next.paper_level_limit) > n(cur.paper_level_limit))
    return w + std::to_string(n(next.paper_level_limit)) + "级" + y + titleShort + "图纸制作";
  if (n(next.collect_skill_level) > n(cur.collect_skill_level))
    return y + "获得" + w + std::to_string(n(next.collect_skill_level)) + "级" + y + ability;
  if (n(next.active_score_limit) > n(cur.active_score_limit))
    return y + "手工活力上限" + w + " +" + std::to_string(n(next.active_score_limit) - n(cur.active_score_limit));
  return std::nullopt;
}

// --- effects ----------------------------------------------------------------------------

void PaperUICommon::burst(const std::string& frame, engine::Vec2 from, engine::Vec2 to, std::function<void()> each,
                          std::function<void()> done) {
  // Without an effect layer there is no flight, but done still runs, at once. Callers send their
  // request from it, so skipping it would leave a disabled button waiting. The each callback is
  // not called in this case.
  if (!ui::effectLayer().getLayer()) {
    if (done) done();
    return;
  }
  ui::a_diverse_move_SpeedDown(frame, from, nullptr, 80, 0.5, 4, to, each, done);
}

void PaperUICommon::trail(const std::string& text) {
  if (auto* actions = core::Services::current().find<manager::ActionMgr>()) actions->save("UI", text);
}

void PaperUICommon::pressStyle(const engine::NodePtr& button) {
  if (button) ui::createScaleButton(button);
}

void PaperUICommon::showWindow(const std::string& name) {
  // Windows are opened through the command service by name, so the caller needs no object of the
  // window; the name must be one that was registered.
  core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
}

void PaperUICommon::hideWindow(const std::string& name) { core::command().run("ui hide", {core::Value(name)}); }

namespace {
// The pattern with each "%d" filled in turn and "%%" as "%": whole numbers of any size.
std::string fill(std::string_view pattern, std::initializer_list<std::int64_t> values) {
  std::string out;
  auto next = values.begin();
  // With the value 15 the pattern "-%d%%" becomes "-15%": the first pair takes the value, the
  // second gives one percent sign. Each match skips the second character of its pair.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      // When the values have run out, a further "%d" is copied as it stands, so a pattern with too
      // many places never reads past the list.
      if (pattern[i + 1] == 'd' && next != values.end()) {
        out += std::to_string(*next++);
        ++i;
        continue;
      }
      if (pattern[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}
}  // namespace

std::string PaperUICommon::fmt(const char* pattern, std::int64_t a) { return fill(pattern, {a}); }

std::string PaperUICommon::fmt2(const char* pattern, std::int64_t a, std::int64_t b) { return fill(pattern, {a, b}); }

// --- the shared animation ----------------------------------------------------------------

bool PaperSharedWindow::show() {
  auto& m = paperSkillData();
  // Set before the base call so that the base class already sees the shared opening style. The
  // shown mark set here is cleared in onClose().
  popType = m.openPopType;
  m.setWinShow(winName, true);
  return ui::UIWindow::show();
}

bool PaperSharedWindow::close(bool noAnimation) {
  popType = paperSkillData().closePopType;
  return ui::UIWindow::close(noAnimation);
}

void PaperSharedWindow::onClose() {
  // A subclass that overrides onClose() has to call this one, or the data would go on listing the
  // window as open. The service is tested because it may be absent by the time a window closes.
  if (auto* m = core::Services::current().find<PaperSkillData>()) m->setWinShow(winName, false);
}

// --- registration ----------------------------------------------------------------------

void registerPaperWindows(PaperWindowState& state) {
  // The class is kept because showTips() creates the tip from it; until it is set, showTips()
  // returns without doing anything.
  state.tipClass = ui::createUIClass<StarTipsUI>(StarTipsUI::kName, StarTipsUI::kLayout);
  registerPaperSelectWindows();
  registerPaperCreateWindow();
  registerPaperLevelupWindows();
}

}  // namespace game
