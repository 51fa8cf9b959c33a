/*
 * Runs the shop's two buy dialogs and the auto-sell prompt, from filling their controls to sending
 * the buy or sell command. A caller passes BuyParams to createView(), which stores them statically
 * and shows the window by name; ctor() then copies them into the dialog, and onShow() fills the
 * controls from that copy. Timers, touch handlers and bound commands hold weak pointers to the
 * windows, so they do nothing once a dialog is gone. Closing has to stop the timers and reset the
 * goods' long-press tips.
 */
#include "game/store/view/StoreDialogs.h"

#include <cmath>

#include "core/Command.h"
#include "core/Services.h"
#include "game/player/ItemData.h"
#include "game/store/StoreData.h"
#include "game/temple/TempleData.h"
#include "game/totem/TotemData.h"
#include "manager/PopMgr.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"

namespace game {

namespace c = trans::consts;
using namespace store_view;

namespace {

// A control the layout lacks is skipped, so a dialog with a missing button still opens.
void onRelease(const engine::NodePtr& n, std::function<void()> fn) {
  if (!n) return;
  ui::createScaleButton(n);
  ui::addTouchEnded(n, [f = std::move(fn)](const display::TouchArgs&) { f(); });
}

}  // namespace

void GoodsDisplay::fill(const BuyParams& p, const std::string& owner, const engine::NodePtr& parent) {
  // A glyph is a separate node standing in for the icon. The one from an earlier fill has to leave
  // first, or two would lie on top of each other; the icon is shown again because that fill may
  // have hidden it.
  if (glyph) {
    glyph->removeFromParent();
    glyph.reset();
  }
  setShown(icon, true);
  if (p.leixin == c::kCoinItem) {
    setImage(icon, ItemData::getItemUrl(p.coin).value_or(""));
  } else if (p.leixin == c::kCoinTotem) {
    setImage(icon, TotemData::getAvatarUrlById(p.coin));
  } else if (p.leixin == c::kCoinGlyph) {
    if (icon) {
      const auto at = icon->getPosition();
      // The glyph goes under the icon's own parent because the position was read in that parent's
      // coordinates; `parent` serves only when the icon has none.
      glyph = TempleData::getGlyphObject(p.coin, owner, icon->getParent() ? icon->getParent() : parent, at.x, at.y);
      if (glyph) setShown(icon, false);
    }
  } else if (auto file = store::currencyGoodsIcon(p.leixin)) {
    // A category that currencyGoodsIcon() does not know leaves the icon's image as it was.
    setImage(icon, *file);
  }
  setImage(bg, ItemData::getItemBgUrl(static_cast<int>(p.coinbg)));
  setText(count, store::countLabel(p.count));
  StoreCommon::addOutline(count);
  press.leixin = p.leixin;
  press.coin = p.coin;
  press.count1 = p.count;
  // The press sits on whichever node is visible, since the icon is hidden behind a glyph.
  // Releasing it buys nothing and just ends the tip. The handler captures `this`, so the
  // GoodsDisplay must stay where it is while the node can be touched.
  press.attach(glyph ? glyph : icon, [this] { press.reset(); });
}

// --- quantity dialog ----------------------------------------------------------------------

BuyParams& StoreTipBuy::params() {
  static BuyParams p;
  return p;
}

void StoreTipBuy::createView(const BuyParams& p) {
  // The parameters must be stored before the window is shown, because ctor() reads them from there
  // and gets no arguments.
  params() = p;
  showWindow(kName);
}

void StoreTipBuy::ctor() {
  // The dialog works on its own copy, so a later createView() does not change the price or goods
  // under an open dialog.
  p = params();
  ui::initLayout(layout);
  sub = field("sub");
  add = field("add");
  cancle = field("cancle");
  sure = field("sure");
  name = field("name");
  dwnum = field("dwnum");
  hfnum = field("hfnum");
  buynum1 = field("buynum1");
  buynum = field("buynum");
  coin1 = field("coin1");
  coin2 = field("coin2");
  goods.icon = field("coin");
  goods.bg = field("coinbg");
  goods.count = field("count");
  setShown(buynum, false);
  // The layout's text control only marks the place: it is hidden, and an input field takes over
  // its size, anchor, position and z-order. The field starts at "1", the same as `quantity`.
  if (auto text = field("text")) {
    text->setVisible(false);
    input = ui::TextInput::create(text->getContentSize().width, text->getContentSize().height);
    input->setMaxByteLength(8);
    input->setFontColor(engine::Color3B{255, 174, 1});
    input->setAnchorPoint(text->getAnchorPoint());
    input->setPosition(text->getPosition());
    input->setName("input");
    if (text->getParent()) text->getParent()->addChild(input, text->getLocalZOrder());
    input->setText("1");
  }
  // Handlers that held a shared pointer would keep the dialog alive through its own buttons and
  // timers.
  std::weak_ptr<StoreTipBuy> weak = std::dynamic_pointer_cast<StoreTipBuy>(shared_from_this());
  auto self = [weak] { return weak.lock(); };
  for (auto [button, dir] : {std::pair{sub, -1}, std::pair{add, 1}}) {
    if (!button) continue;
    ui::createScaleButton(button);
    const int d = dir;
    ui::addTouchBegan(button, [self, d](const display::TouchArgs&) {
      if (auto w = self()) w->pressStep(d);
    });
    ui::addTouchEnded(button, [self, d](const display::TouchArgs&) {
      if (auto w = self()) w->releaseStep(d);
    });
    ui::addTouchCancel(button, [self, d](const display::TouchArgs&) {
      if (auto w = self()) w->cancelStep(d);
    });
  }
  onRelease(sure, [self] {
    if (auto w = self()) w->confirm();
  });
  onRelease(cancle, [self] {
    trail("StoreTipBuy click up cancle");
    if (auto w = self()) w->close();
  });
  // Typed text is brought back into range by polling every kTick (0.01 s) and not by an input
  // event, so a quantity that is too high is replaced while the player is still in the field.
  clamp_ = core::timerMgr().startTimer(
      [self](double) {
        if (auto w = self()) w->clampTick();
      },
      kTick);
}

void StoreTipBuy::onShow() {
  setText(name, p.name);
  setText(dwnum, store::shortNumber(p.cur));
  setText(hfnum, store::shortNumber(p.cur));
  // One unit costs p.cur, so the total matches the starting quantity of 1 before the first clamp
  // tick runs.
  shownTotal = p.cur;
  setText(buynum1, "1");
  goods.fill(p, kName, layout);
  StoreUntil::selectCoin(p.cointype, {coin1, coin2});
}

// Both timers have to stop here, because a dialog closed while plus or minus is still pressed gets
// no release to end the repeat. The value from killTimer() is stored back, so the old id is not
// kept.
void StoreTipBuy::onClose() {
  clamp_ = core::timerMgr().killTimer(clamp_);
  hold_ = core::timerMgr().killTimer(hold_);
  goods.press.reset();
}

// The one place where the quantity, the input text, the count label and the total change together.
// At a price of 50, a quantity of 3 gives a total of 150, the figure confirm() later checks.
void StoreTipBuy::setQuantity(std::int64_t q) {
  quantity = q;
  const std::string text = std::to_string(q);
  // The clamp calls this about a hundred times a second, so the field is written only when its
  // text really differs.
  if (input && input->getText() != text) input->setText(text);
  setText(buynum1, text);
  shownTotal = static_cast<double>(q) * p.cur;
  setText(hfnum, store::shortNumber(shownTotal));
}

void StoreTipBuy::step(int dir) {
  // Going up needs the price and the funds to know where to stop; going down needs neither.
  setQuantity(dir < 0 ? store::stepDown(quantity) : store::stepUp(quantity, p.cur, p.allmoney));
}

void StoreTipBuy::clampTick() {
  if (!input) return;
  auto typed = store::typedQuantity(input->getText());
  // The quantity then keeps its last value, and confirm() sends no purchase while the text is
  // still no number.
  if (!typed) return;  // text that is no number is left alone
  setQuantity(store::clampQuantity(*typed, p.cur, p.allmoney));
}

void StoreTipBuy::pressStep(int dir) {
  trail(dir < 0 ? "StoreTipBuy click down sub" : "StoreTipBuy click down add");
  // Each press starts with a fresh HeldStep and no older timer, so two repeats cannot run side by
  // side. The timer fires every kTick, but the quantity moves only on the ticks that
  // HeldStep::tick() accepts.
  held_ = store::HeldStep();
  hold_ = core::timerMgr().killTimer(hold_);
  std::weak_ptr<StoreTipBuy> weak = std::dynamic_pointer_cast<StoreTipBuy>(shared_from_this());
  hold_ = core::timerMgr().startTimer(
      [weak, dir](double) {
        auto w = weak.lock();
        if (w && w->held_.tick()) w->step(dir);
      },
      kTick);
}

void StoreTipBuy::releaseStep(int dir) {
  trail(dir < 0 ? "StoreTipBuy click up sub" : "StoreTipBuy click up add");
  hold_ = core::timerMgr().killTimer(hold_);
  // The step on release is what makes a short tap count: if the repeat has not fired yet, this is
  // the only change of the quantity.
  step(dir);
}

// Ends the repeat without the extra step of a release; steps the repeat has already made stay.
void StoreTipBuy::cancelStep(int dir) {
  trail(dir < 0 ? "StoreTipBuy click up sub" : "StoreTipBuy click up add");
  hold_ = core::timerMgr().killTimer(hold_);
}

void StoreTipBuy::confirm() {
  trail("StoreTipBuy click up sure");
  // When the total is not affordable the dialog stays open, so the player can lower the quantity
  // and try again.
  if (!store::affordable(shownTotal, p.allmoney)) {
    if (auto text = store::confirmShortageText(p.cointype)) floatError(*text);
    return;
  }
  // The typed text only decides whether to send. What goes out is `quantity`, the value last set
  // by a step or the clamp and shown in the labels. Without an input field the check passes.
  auto typed = input ? store::typedQuantity(input->getText()) : std::optional<double>(1);
  // -1 is the default id of BuyParams and means no goods were set: nothing is sent, yet the dialog
  // closes.
  if (p.id != -1 && typed) {
    core::command().run(StoreData::kBuy, {p.id, static_cast<double>(quantity)});
  }
  close();
}

// --- one-unit dialog ------------------------------------------------------------------------

BuyParams& StoreTipDailyBuy::params() {
  static BuyParams p;
  // The stored parameters start with an empty name in place of the default of BuyParams. The flag
  // limits this to the first call, so a name stored later by createView() survives.
  static bool first = true;
  if (first) {
    first = false;
    p.name.clear();
  }
  return p;
}

void StoreTipDailyBuy::createView(const BuyParams& p) {
  params() = p;
  showWindow(kName);
}

void StoreTipDailyBuy::ctor() {
  p = params();
  ui::initLayout(layout);
  znumber = field("znumber");
  cnumber = field("cnumber");
  shenyu = field("shenyu");
  buyed = field("buyed");
  zhuanshi = field("zhuanshi");
  cancle = field("cancle");
  sure = field("sure");
  goods.icon = field("coin");
  goods.bg = field("coinbg");
  goods.count = field("count");
  std::weak_ptr<StoreTipDailyBuy> weak = std::dynamic_pointer_cast<StoreTipDailyBuy>(shared_from_this());
  onRelease(sure, [weak] {
    if (auto w = weak.lock()) w->confirm();
  });
  onRelease(cancle, [weak] {
    trail("StoreTipDailyBuy click up cancle");
    if (auto w = weak.lock()) w->close();
  });
  // The last one-unit dialog answers the command, and only while it lives and shows.
  core::command().bind(kSureCommand, [weak](const core::Command::Args&) {
    auto w = weak.lock();
    if (w && w->isShow()) w->confirm();
    return core::Value();
  });
  // Remembers that this dialog made the binding, so unbindSure() acts once although onClose() and
  // dispose() both call it.
  bound_ = true;
}

void StoreTipDailyBuy::onShow() {
  setText(znumber, store::shortNumber(p.cur));
  // Purchases left: a limit of 5 with 2 bought shows 3. At 0 or less the remaining count and its
  // caption give way to the sold-out mark.
  const double left = p.limitcount - p.buyedcount;
  setText(cnumber, store::shortNumber(left));
  const bool none = left <= 0;
  setShown(buyed, none);
  setShown(shenyu, !none);
  setShown(cnumber, !none);
  goods.fill(p, kName, layout);
  StoreUntil::selectCoin(p.cointype, {zhuanshi});
}

void StoreTipDailyBuy::confirm() {
  trail("StoreTipDailyBuy click up sure");
  // All three conditions must hold: with funds of 100, a price of 100, a limit of 3 and 2 bought,
  // one unit is left and the command goes out. If one fails, the dialog closes without a message.
  if (p.allmoney >= p.cur && p.limitcount - p.buyedcount >= 1 && p.id != -1) {
    core::command().run(StoreData::kBuy, {p.id, 1.0});
  }
  close();
}

void StoreTipDailyBuy::onClose() {
  goods.press.reset();
  unbindSure();
}

void StoreTipDailyBuy::dispose() { unbindSure(); }

void StoreTipDailyBuy::unbindSure() {
  if (!bound_) return;
  bound_ = false;
  auto* root = core::Services::currentOrNull();
  auto* cmd = root ? root->find<core::Command>() : nullptr;
  if (!cmd) return;
  // A newer dialog may have bound the command since: only its own binding goes.
  auto* pop = root->find<manager::PopMgr>();
  // The window now registered under the name tells whose binding is current: none or this dialog
  // means it may go, while another dialog keeps its own.
  auto shown = pop ? std::dynamic_pointer_cast<StoreTipDailyBuy>(pop->getWindow(kName)) : nullptr;
  if (!shown || shown.get() == this) cmd->unbind(kSureCommand);
}

// --- auto-sell --------------------------------------------------------------------------------

std::shared_ptr<StoreAutoUntil> StoreAutoUntil::create(const AutoSellEntry& e) {
  auto r = std::make_shared<StoreAutoUntil>();
  r->node = ui::getLayout(kLayout);
  r->coinbg = need(r->node, "coinbg", "AutoSellUntil");
  r->coin = need(r->node, "coin", "AutoSellUntil");
  r->name = need(r->node, "name", "AutoSellUntil");
  r->count = need(r->node, "count", "AutoSellUntil");
  setImage(r->coinbg, ItemData::getItemBgUrl(static_cast<int>(e.quality)));
  setImage(r->coin, ItemData::getItemUrl(e.itemid).value_or(""));
  if (r->coin) r->coin->setScale(0.6);
  setText(r->name, e.name);
  if (r->name) r->name->setColor(ItemData::getItemColor(static_cast<int>(e.quality)));
  setText(r->count, "X" + std::to_string(e.count));
  // Places the count 10 units right of the name's right edge, allowing for both anchors. A name at
  // x 100, width 80, anchor 0.5 ends at 140; a count of width 30 and anchor 0.5 then goes to 165.
  // The texts must be set before this, since the widths depend on them.
  if (r->name && r->count) {
    const auto at = r->name->getPosition();
    const double right = at.x + r->name->getContentSize().width * (1 - r->name->getAnchorPoint().x);
    r->count->setPositionX(right + 10 + r->count->getContentSize().width * r->count->getAnchorPoint().x);
  }
  r->press.leixin = c::kCoinItem;
  r->press.coin = e.itemid;
  r->press.count1 = e.count;
  // A raw pointer avoids a cycle: the row owns the node, and a shared pointer in the node's
  // handler would keep the row alive. The row must therefore outlive touches on its node; the
  // prompt holds it in `rows`.
  StoreAutoUntil* raw = r.get();
  r->press.attach(r->node, [raw] {
    trail("StoreAutoSell click view");
    raw->press.reset();
  });
  return r;
}

void StoreAutoSell::ctor() {
  ui::initLayout(layout);
  scrollview = field("scrollview");
  coinbg1 = field("coinbg1");
  coin1 = field("coinbg1.coin1");
  coinlabel1 = field("coinbg1.coinlabel1");
  coinbg2 = field("coinbg2");
  coin2 = field("coinbg2.coin2");
  coinlabel2 = field("coinbg2.coinlabel2");
  sure = field("sure");
  cancle = field("cancle");
  std::weak_ptr<StoreAutoSell> weak = std::dynamic_pointer_cast<StoreAutoSell>(shared_from_this());
  onRelease(sure, [weak] {
    if (auto w = weak.lock()) w->confirm();
  });
  onRelease(cancle, [weak] {
    trail("StoreAutoSell click cancle");
    if (auto w = weak.lock()) w->close();
  });
}

void StoreAutoSell::onShow() {
  rows.clear();
  sale.clear();
  std::vector<store::AutoSellValue> values;
  std::vector<engine::NodePtr> nodes;
  // One pass over the list fills the values to add up, the pairs to sell and the visible rows.
  // `sale` is a snapshot, so confirm() sells the entries and counts that were listed at this
  // moment.
  for (const auto& e : storeData().getAutoList()) {
    values.push_back({static_cast<std::uint32_t>(e.coin.cate), e.coin.val, static_cast<double>(e.count)});
    sale.emplace_back(e.guid, e.count);
    rows.push_back(StoreAutoUntil::create(e));
    if (rows.back()->node) nodes.push_back(rows.back()->node);
  }
  totals = store::autoSellTotals(values);
  if (auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(scrollview)) {
    ui::initScrollviewWith(view, nodes, 2, 30, 0, 6, 6);
  }
  // With no gold to earn, the second box moves into the first one's place so that no gap remains.
  // If both totals are zero, the second box stays and shows zero.
  if (totals.gold == 0) {
    if (coinbg1 && coinbg2) {
      coinbg2->setPosition(coinbg1->getPosition());
    }
    setShown(coinbg1, false);
  } else if (totals.water == 0) {
    setShown(coinbg2, false);
  }
  setText(coinlabel1, "X" + store::shortNumber(totals.gold));
  setText(coinlabel2, "X" + store::shortNumber(totals.water));
}

void StoreAutoSell::confirm() {
  trail("StoreAutoSell click confirmHandler");
  // The command takes the items as a list of objects with "first" (guid) and "second" (count),
  // after the bag they come from.
  core::Array list;
  for (const auto& [guid, count] : sale) {
    core::Object pair;
    pair["first"] = std::int64_t{guid};
    pair["second"] = std::int64_t{count};
    list.emplace_back(std::move(pair));
  }
  core::command().run("item sell", {std::int64_t{c::kBagFuncCommon}, core::Value(std::move(list))});
  close();
}

void StoreAutoSell::onClose() {
  // A row held down while the prompt closes would otherwise keep its per-frame callback.
  for (auto& r : rows) r->press.reset();
}

// Ties each window name to its class and layout; showWindow() works by name, so this has to run
// before the first dialog is opened.
void registerStoreDialogs() {
  ui::createUIClass<StoreTipBuy>(StoreTipBuy::kName, StoreTipBuy::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<StoreTipDailyBuy>(StoreTipDailyBuy::kName, StoreTipDailyBuy::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<StoreAutoSell>(StoreAutoSell::kName, StoreAutoSell::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
