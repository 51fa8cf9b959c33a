/*
 * Gives the shop's pages and dialogs control setters that tolerate null, jumps to other windows,
 * currency icons, shortage messages and the press-and-hold tip. Layout controls arrive as base
 * nodes; the setters cast them and skip a node of another type. A hold runs from began() through a
 * per-frame callback to showGoodsTip(), and reset() has to follow to stop that callback. Funds and
 * arena wins are read anew on each call, so nothing here caches them.
 */
#include "game/store/view/StoreCommon.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/player/AlteractData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/store/StoreData.h"
#include "game/store/view/ShopRules.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BuildingTables.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"

namespace game {

namespace c = trans::consts;

namespace store_view {

void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void setImage(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(file);
}
void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) {
    i->loadTexture(frame, engine::ui::TextureResType::kPlist);
  }
}
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string();
}
void trail(const std::string& text) { manager::saveTrail("UI", text); }
void floatError(const std::string& text) { manager::floatingTips().showError(text); }
void showWindow(const std::string& name) {
  core::command().run("ui show", {name, std::int64_t{manager::SPECIAL}});
}
// A null root and an unknown path end the same way: an error is logged and null comes back, which
// the setters above accept.
engine::NodePtr need(const engine::NodePtr& root, std::string_view path, std::string_view owner) {
  engine::NodePtr n = root ? ui::fieldPath(*root, path) : nullptr;
  if (!n) core::logMgr().error(owner, ": the layout has no control ", path);
  return n;
}
double held(std::uint32_t cate) { return static_cast<double>(CoinData::getCoinByCate(cate)); }
double arenaWins() { return storeData().getWinTime(); }

}  // namespace store_view

using namespace store_view;

// A row whose common_open is empty also yields 100, so a gap in the table keeps the building shut
// below team level 100.
double StoreCommon::openLevel(double buildingId) {
  auto row = server::findBuilding(buildingId);
  return row && row->common_open ? *row->common_open : 100;
}

void StoreCommon::intoVip() { showWindow("VipPayUI"); }

void StoreCommon::intoArena() {
  const double level = openLevel(20);
  if (gameData().loaded() && gameData().user.simple.team_level >= level) {
    showWindow("ArenaUI");
  } else {
    floatError(store::shortNumber(level) + "级开放");
  }
}

void StoreCommon::intoMudi() {
  const double level = openLevel(22);
  if (gameData().loaded() && gameData().user.simple.team_level >= level) {
    // The shop is hidden before the tomb window opens; the arena jump leaves it up.
    core::command().run("ui hide", {std::string("Store")});
    showWindow("TombMainUI");
  } else {
    floatError(store::shortNumber(level) + "级开放");
  }
}

void StoreCommon::addOutline(const engine::NodePtr& label) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(label)) t->enableOutline({45, 18, 0, 255}, 2);
}

void StoreUntil::selectCoin(std::uint32_t cate, const std::vector<engine::NodePtr>& images) {
  auto icon = store::coinIcon(cate);
  if (!icon) return;
  for (const auto& n : images) {
    // icon->file separates an image with a texture file of its own from a frame inside a sprite
    // sheet, and the two need different loadTexture calls.
    if (icon->file) {
      setImage(n, icon->image);
    } else {
      setFrame(n, icon->image);
    }
  }
}

void StoreUntil::showGoodsTip(std::uint32_t leixin, std::uint32_t coin, double count, const engine::NodePtr& at) {
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips) return;
  engine::Vec2 point;
  if (at) {
    const engine::Size s = at->getContentSize();
    // The widget's middle is taken in its own coordinates and then converted: a 100 by 60 icon
    // gives (50, 30) before the conversion. Without a widget the point keeps its default value.
    point = at->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  if (leixin == c::kCoinTotem) {
    if (auto row = server::findTotem(coin)) tips->showTips(point, manager::TipsMgr::TYPE_TOTEM, core::Value::opaque(row));
  } else if (leixin == c::kCoinGlyph) {
    if (auto row = server::findTempleGlyph(coin)) tips->showTips(point, manager::TipsMgr::TYPE_RUNE, core::Value::opaque(row));
  } else if (leixin == c::kCoinItem) {
    if (auto row = server::findItem(coin)) tips->showTips(point, manager::TipsMgr::TYPE_ITEM, core::Value::opaque(row));
  } else if (leixin == c::kCoinMoney || leixin == c::kCoinGold || leixin == c::kCoinWater) {
    // A count of zero or less becomes 0, because converting a negative double to an unsigned
    // integer is undefined. A count of 2.7 becomes 2.
    trans::S3UInt32 t{leixin, 0, static_cast<std::uint32_t>(count > 0 ? count : 0)};
    tips->showTips(point, manager::TipsMgr::TYPE_COIN, trans::toValue(t));
  }
}

// The per-frame callback captures `this`, so it must be gone before the object is. At shutdown the
// services may already be torn down, hence the null checks.
LongPressTip::~LongPressTip() {
  if (timing_) {
    if (auto* timers = core::Services::currentOrNull() ? core::Services::currentOrNull()->find<core::TimerMgr>() : nullptr) {
      timers->killPerFrame(this);
    }
  }
}

void LongPressTip::attach(const engine::NodePtr& widget, std::function<void()> ended) {
  if (!widget) return;
  widget_ = widget;
  ui::createScaleButton(widget);
  ui::addTouchBegan(widget, [this](const display::TouchArgs&) { began(); });
  ui::addTouchCancel(widget, [this](const display::TouchArgs&) {
    trail("StoreUntil click up data");
    if (auto w = widget_.lock()) w->setLocalZOrder(1);
    reset();
  });
  // The release does not reset the tip itself: `ended` has to call reset(), or the per-frame
  // callback keeps running after the finger is up.
  ui::addTouchEnded(widget, [fn = std::move(ended)](const display::TouchArgs&) {
    if (fn) fn();
  });
}

void LongPressTip::began() {
  trail("StoreUntil click down data");
  if (auto w = widget_.lock()) w->setLocalZOrder(100);
  heldFor_ = 0;
  shown_ = false;
  pressflag = false;
  timing_ = true;
  core::timerMgr().callPerFrame(this, [this](double dt) {
    heldFor_ += dt;
    // With frames of 0.06 s the sum is 0.18 after three and 0.24 after the fourth, which is when
    // the tip opens. shown_ keeps later frames of the same press from opening it again.
    if (heldFor_ > kHold) {
      pressflag = true;
      if (!shown_) {
        shown_ = true;
        StoreUntil::showGoodsTip(leixin, coin, count1, widget_.lock());
      }
    }
  });
}

// Clears pressflag too, so a release handler must read the flag before it calls this.
void LongPressTip::reset() {
  if (timing_) core::timerMgr().killPerFrame(this);
  timing_ = false;
  heldFor_ = 0;
  pressflag = false;
}

void StoreTip::getstr(std::uint32_t cate) {
  const std::string name = coinData().getCoinName(cate, 0).value_or("");
  if (auto text = store::shortageText(cate, name)) floatError(*text);
}

std::string StoreTip::getArenastr() {
  return "[image=tip.png][br][image=team.png][font=ZH_3]  竞技场胜利次数不足是否前往";
}

void shortFunds(std::uint32_t cate) {
  if (AlteractData::canShow(cate)) {
    alteractData().showByData(cate);
  } else {
    StoreTip::getstr(cate);
  }
}

void arenaPrompt() {
  manager::messageBoxes().showMsgBox(StoreTip::getArenastr(), [] { showWindow("ArenaUI"); });
}

}  // namespace game
