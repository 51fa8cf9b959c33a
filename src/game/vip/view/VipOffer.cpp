/*
 * Fills controls that belong to a surrounding window or panel with the offer of one VIP level.
 * build has to come first, as it stores the nodes that the update methods write to; missing nodes
 * are skipped. updateData redraws button, prices and cells, while updateRefreshTime runs a
 * countdown on a one-second timer that ends at zero or in the destructor. onBuy reads level, coins
 * and price afresh and sends the purchase command when the check passes.
 */
#include "game/vip/view/VipOffer.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/Services.h"
#include "core/Value.h"
#include "game/player/CoinData.h"
#include "game/vip/VipActivityData.h"
#include "game/vip/view/VipItem.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kDarkBrown{92, 52, 22, 255};
constexpr const char* kShortPrompt = "[image=alert.png][font=ZH_10]钻石不足，是否购买钻石";
constexpr double kDiamondGap = 4;

// Takes both kinds of text node. A null node or another type fails both casts and is left alone.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) {
    t->setString(text);
  } else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) {
    a->setString(text);
  }
}
void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void setUsable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
// The diamond picture stands right after its number.
void follow(const engine::NodePtr& number, const engine::NodePtr& picture) {
  if (!number || !picture) return;
  const engine::Size s = number->getContentSize();
  // The right edge is the position plus the share of the width that lies right of the anchor. At x
  // 100, width 40, anchor 0.5 and scale 1 it is 120; a picture 20 wide with anchor 0.5 then goes
  // to 120 + 4 + 10 = 134.
  const double right = number->getPositionX() + s.width * (1 - number->getAnchorPoint().x) * number->getScaleX();
  picture->setPositionX(right + kDiamondGap + picture->getContentSize().width * picture->getAnchorPoint().x);
}

}  // namespace

// The timer's callback holds a plain pointer to this object, so the timer must be gone before the
// object is.
VipOffer::~VipOffer() { stopCountdown(); }

void VipOffer::build(const Lookup& field) {
  // The bought mark below is found by its frame name, so this sheet has to be in the cache before
  // the mark is created.
  engine::director().getSpriteFrameCache().addSpriteFrames(kSheet);
  // The red points of the level buttons draw from the common sheet.
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  btn_buy = field("btn_buy");
  txt_limit_buy = field("txt_limit_buy");
  orgi_price_num = field("orgi_price_num");
  img_dia1 = field("img_dia1");
  curr_price_num = field("curr_price_num");
  img_dia2 = field("img_dia2");
  txt_countdown = field("txt_countdown");
  con_package = field("con_package");
  img_buy = engine::ui::ImageView::create(kBoughtFrame, engine::ui::TextureResType::kPlist);
  img_buy->setName("img_buy");
  img_buy->setVisible(false);
  if (btn_buy) {
    // As a sibling of the button the mark shares its coordinates, so the button's position fits
    // unchanged, and one z-order higher puts it on top.
    if (auto parent = btn_buy->getParent()) {
      parent->addChild(img_buy, btn_buy->getLocalZOrder() + 1);
      img_buy->setPosition(btn_buy->getPosition());
    }
  }
}

void VipOffer::updateData(int level) {
  setBuyBtn(level);
  updateString(level);
  updatePackage(level);
}

void VipOffer::setBuyBtn(int level) {
  auto& model = vipActivityData();
  switch (vip::buyState(VipActivityData::vipLevel(), level, model.isBuyPackage(level))) {
    case vip::BuyState::OutOfReach:
      // The button's touch state is left as it was here; a press is judged by onBuy.
      setShown(btn_buy, true);
      setShown(img_buy, false);
      break;
    case vip::BuyState::BoughtOut:
      setShown(img_buy, true);
      setShown(btn_buy, false);
      break;
    case vip::BuyState::Buyable:
      setShown(btn_buy, true);
      setUsable(btn_buy, true);
      setShown(img_buy, false);
      break;
  }
}

void VipOffer::updateString(int level) {
  // The test for a positive level comes before the cast, which would turn a negative level into a
  // huge unsigned one.
  const bool low = level > 0 && VipActivityData::vipLevel() < static_cast<std::uint32_t>(level);
  setText(txt_limit_buy, "VIP" + std::to_string(level));
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(txt_limit_buy)) t->setTextColor(low ? kRed : kDarkBrown);
  const vip::Price p = vipActivityData().getPrice(level);
  setText(orgi_price_num, core::numberText(p.real));
  setText(curr_price_num, core::numberText(p.paid));
  // The pictures can be placed once the new numbers are set, because their place depends on the
  // number's width.
  follow(orgi_price_num, img_dia1);
  follow(curr_price_num, img_dia2);
}

void VipOffer::updatePackage(int level) {
  if (!con_package) return;
  // The cells are made anew on each call, so the old ones must go first or they would pile up.
  con_package->removeAllChildren();
  const auto items = vipActivityData().getPackage(level);
  const engine::Size area = con_package->getContentSize();
  const auto xs = vip::centredRow(items.size(), vip::kCellStep);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto cell = VipItem::create(items[i]);
    cell->setAnchorPoint({0, 0.5});
    // With the anchor on the cell's left edge, half of the spare width between step and side is
    // added, which centres the cell in its slot.
    cell->setPosition(area.width / 2 + xs[i] + (vip::kCellStep - vip::kCellSide) / 2, area.height / 2);
    con_package->addChild(cell);
  }
}

void VipOffer::updateRefreshTime() {
  remaining = vipActivityData().getNextRefreshTime();
  // An id of 0 means no timer runs. Repeated calls therefore reload the remaining time but keep a
  // single timer.
  if (tid == 0) {
    tid = core::timerMgr().startTimer([this](double) { tick(); }, 1.0);
  }
  // Shows the time without waiting a second. This tick already takes one off, so 60 fetched reads
  // as 59. It must follow the start of the timer, since with nothing remaining it stops that timer
  // again.
  tick();
}

void VipOffer::tick() {
  if (remaining > 0) --remaining;
  setText(txt_countdown, VipActivityData::getCDTime(remaining));
  if (remaining <= 0) stopCountdown();
}

void VipOffer::stopCountdown() {
  if (tid == 0) return;
  // The destructor also comes through here, possibly after the services are gone; then there is no
  // timer manager to ask and the id is just cleared.
  if (auto* timers = core::Services::currentOrNull() ? core::Services::current().find<core::TimerMgr>() : nullptr) {
    tid = timers->killTimer(tid);
  }
  tid = 0;
}

void VipOffer::onBuy(int level, const std::string& owner) {
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) {
    a->save("UI", fmt::format("[{}] click [{}]", owner, "btn_buy"));
  }
  auto& model = vipActivityData();
  // The state is read again at the press, as it may have changed since the button was drawn.
  const auto check = vip::checkBuy(VipActivityData::vipLevel(), level, CoinData::getCoinByCate(trans::consts::kCoinGold),
                                   model.getPrice(level).paid, model.isBuyPackage(level));
  switch (check) {
    case vip::BuyCheck::LevelTooLow:
      manager::floatingTips().showError(fmt::format("Vip{}级可购买", level));
      return;
    case vip::BuyCheck::TooFewDiamonds:
      // Confirming the prompt opens the recharge window; the purchase itself is not resumed
      // afterwards.
      manager::messageBoxes().showMsgBox(kShortPrompt, [] {
        core::command().run("ui show", {std::string("VipPayUI"), std::int64_t{manager::SPECIAL}});
      });
      return;
    case vip::BuyCheck::BoughtOut:
      manager::floatingTips().showError("已购买");
      return;
    case vip::BuyCheck::Send:
      core::command().run(VipActivityData::kBuy, {std::int64_t{level}, std::int64_t{1}});
      return;
  }
}

}  // namespace game
