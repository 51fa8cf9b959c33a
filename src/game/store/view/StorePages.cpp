/*
 * Builds the shop's four pages (medal, daily, courage and guild), their goods cells and the
 * achievement panel above the medal and courage goods. A page builds cells from the shop model's
 * lists and rebuilds or refills them when an update event brings a new list. A release on a cell
 * goes through tap(), then the cell's own checks(), then open(), which shows a buy dialog.
 * StoreDataType and Achieve in the shop model are shared state: pages and cells set them and the
 * panel reads Achieve, so the order of those writes matters. Pages register timers, listeners or
 * commands, which onClose() has to remove.
 */
#include "game/store/view/StorePages.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/guild/GuildData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/VarData.h"
#include "game/temple/TempleData.h"
#include "game/totem/TotemData.h"
#include "game/store/view/ShopRules.h"
#include "manager/MessageBoxes.h"
#include "manager/MsgBox.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BuildingTables.h"
#include "trans/gen/Constants.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"
#include "ui/LayoutCopies.h"
#include "ui/UIClass.h"
#include "utils/DateTools.h"

namespace game {

namespace c = trans::consts;
using namespace store_view;

namespace {

constexpr double kMargin = 10, kGap = 10;

std::shared_ptr<engine::ui::ScrollView> asScroll(const engine::NodePtr& n) {
  return std::dynamic_pointer_cast<engine::ui::ScrollView>(n);
}

// A cell whose layout failed to load has no node and is left out, so the scroll helpers receive
// real nodes only.
template <class Cell>
std::vector<engine::NodePtr> nodesOf(const std::vector<std::shared_ptr<Cell>>& cells) {
  std::vector<engine::NodePtr> out;
  for (const auto& cell : cells) {
    if (cell->node) out.push_back(cell->node);
  }
  return out;
}

// Takes a node out of the view without destroying it: the caller's shared pointer keeps it, so it
// can be added again later.
void detach(const engine::NodePtr& n) {
  if (n && n->getParent()) n->removeFromParent();
}

void onRelease(const engine::NodePtr& n, std::function<void()> fn) {
  if (!n) return;
  ui::createScaleButton(n);
  ui::addTouchEnded(n, [f = std::move(fn)](const display::TouchArgs&) { f(); });
}

// Countdowns run on the server's clock, so a wrong device clock does not shift them.
core::ServerDate serverNow() { return gameData().getServerDate(); }

std::string countdown(std::int64_t seconds) { return core::DateTools::secondToStringTwo(seconds, 3); }

// Lays out groups in a scroll view: an achievement panel in one column over the cells.
void layOut(const engine::NodePtr& view, const std::shared_ptr<StoreAchieveSurr>& achieve,
            const std::vector<engine::NodePtr>& cells) {
  auto scroll = asScroll(view);
  if (!scroll) return;
  // Cells may still hang in the view from an earlier layout, and a node can have just one parent,
  // so they are taken out before being added again.
  for (const auto& n : cells) detach(n);
  if (achieve && achieve->node) {
    detach(achieve->node);
    // The second list gives the columns of each group in order, so it needs as many entries as
    // there are groups: the panel alone in 1 column, then the goods in 3.
    ui::initScrollViewWithList(scroll, {{achieve->node}, cells}, {1, 3}, kMargin, kMargin, kGap, kGap);
  } else {
    ui::initScrollViewWithList(scroll, {cells}, {3}, kMargin, kMargin, kGap, kGap);
  }
}

}  // namespace

// Empty when the guild service or its record is missing and also at level 0, so callers can treat
// "no guild" as one case. The guild page shows "0" for it and picks its goods as for level 1.
std::optional<double> guildLevel() {
  auto* guilds = core::Services::current().find<GuildData>();
  const auto* simple = guilds ? guilds->getSimple() : nullptr;
  if (!simple || simple->level == 0) return std::nullopt;
  return simple->level;
}

// --- cells -----------------------------------------------------------------------------------

engine::NodePtr GoodsCell::need(std::string_view path) const { return store_view::need(node, path, owner_); }

void GoodsCell::build(const char* layout, const char* owner) {
  // The owner is stored first because need() puts it into its log messages.
  owner_ = owner;
  node = ui::getLayoutCopy(layout);  // hundreds of cells share one read
  if (!node) core::logMgr().error(owner, ": no layout ", layout);
  kuang = need("kuang");
  bg = need("bg");
  coin = need("coin");
  name = need("name");
  count = need("count");
  StoreCommon::addOutline(count);
  // The handler calls tap(), which dispatches to the concrete cell's crumb(), kind(), checks() and
  // open(). With no node, attach() does nothing and the cell stays inert.
  press.attach(node, [this] { tap(); });
}

// The tip's goods and the funds are updated before change(), the concrete cell's redraw. Cells are
// refilled with other goods, so a tip left on the old entry would describe the wrong thing.
void GoodsCell::setEntry(const ShopGoodsEntry& e) {
  entry = e;
  press.leixin = e.leixin;
  press.coin = e.coin;
  press.count1 = e.count;
  allmoney = held(e.type);
  change();
}

void GoodsCell::fillCommon(bool roundFrame, bool totemGlyph) {
  // The glyph of the previous entry goes first, since a refilled cell may now hold goods of
  // another category.
  if (glyph) {
    glyph->removeFromParent();
    glyph.reset();
  }
  const int quality = static_cast<int>(entry.bgid);
  // The round frame comes without a quality background: in that case `bg` keeps what the layout
  // gave it.
  if (roundFrame) {
    setImage(kuang, ItemData::getItemYuankuanUrl(quality));
  } else {
    setImage(kuang, ItemData::getItemKuangeziUrl(quality));
    setImage(bg, ItemData::getItemBgUrl(static_cast<int>(entry.coinbg)));
  }
  setShown(coin, true);
  if (entry.leixin == c::kCoinTotem) {
    setImage(coin, TotemData::getAvatarUrlById(entry.coin));
  } else if (entry.leixin == c::kCoinGlyph && coin) {
    const auto at = coin->getPosition();
    const auto parent = coin->getParent() ? coin->getParent() : node;
    // The glyph takes the icon's place under the icon's parent, and the icon is hidden only if a
    // glyph was really made. totemGlyph picks which of the two data classes builds it; guild cells
    // use TotemData, the other cells TempleData.
    glyph = totemGlyph ? engine::NodePtr(TotemData::getGlyphObject(entry.coin, "Store", parent, at.x, at.y))
                       : engine::NodePtr(TempleData::getGlyphObject(entry.coin, "Store", parent, at.x, at.y));
    if (glyph) setShown(coin, false);
  } else {
    setImage(coin, ItemData::getItemUrl(entry.coin).value_or(""));
  }
  setText(name, entry.name);
  setText(count, store::countLabel(entry.count));
}

// The caller supplies price and limit because cells keep them in different fields: xunzhan for
// medals, nowmoney for daily goods, money for courage and guild goods. The funds are those last
// read by setEntry() or checks().
BuyParams GoodsCell::buyParams(double cur, double limit) const {
  BuyParams p;
  p.leixin = entry.leixin;
  p.count = entry.count;
  p.name = entry.name;
  p.cointype = entry.type;
  p.id = entry.id;
  p.cur = cur;
  p.allmoney = allmoney;
  p.coin = entry.coin;
  p.coinbg = entry.coinbg;
  p.buyedcount = entry.buyedcount;
  p.limitcount = limit;
  return p;
}

void GoodsCell::tap() {
  trail(crumb());
  // The release that ends a long press must not buy. The flag has to be read before reset(), which
  // clears it; both paths reset, so the per-frame callback stops either way.
  if (press.pressflag) {
    press.reset();
    return;
  }
  press.reset();
  // Done ahead of the checks, so the kind is set even when they refuse the purchase.
  // StoreyongqiUntil::checks() writes the kind itself, after its first exits.
  if (setsKindFirst()) storeData().StoreDataType = kind();
  if (!checks()) return;
  open();
}

// Medal cell.

std::shared_ptr<StorexunzhanUntil> StorexunzhanUntil::createView(const ShopGoodsEntry& e) {
  auto cell = std::make_shared<StorexunzhanUntil>();
  cell->build(kLayout, "Storexunzhan");
  cell->price = cell->need("price");
  cell->xunzhanlabel = cell->need("price.xunzhanlabel");
  cell->xunzhan = cell->need("price.xunzhan");
  cell->win = cell->need("win");
  cell->winlabel = cell->need("win.winlabel");
  // Comes after the controls are fetched, because setEntry() calls change(), which writes into
  // them.
  cell->setEntry(e);
  if (e.coin == 80201) {
    // The tutorial buys this totem through the cell.
    cell->watertotem_ = true;
    // The commands outlive a single call, so they hold the cell weakly: without the cell the first
    // does nothing and the second returns an empty value.
    std::weak_ptr<StorexunzhanUntil> weak = cell;
    core::command().bind("buywatertotem", [weak](const core::Command::Args&) {
      // Calls open() directly, so the arena-win and funds checks of a normal tap are skipped here;
      // the purchase limits in open() still apply.
      if (auto self = weak.lock()) self->open();
      return core::Value();
    });
    core::command().bind("watertotemself", [weak](const core::Command::Args&) {
      auto self = weak.lock();
      return self ? core::Value::opaque(self->node) : core::Value();
    });
  }
  return cell;
}

StorexunzhanUntil::~StorexunzhanUntil() {
  if (!watertotem_) return;
  auto* root = core::Services::currentOrNull();
  if (auto* cmd = root ? root->find<core::Command>() : nullptr) {
    cmd->unbind("buywatertotem");
    cmd->unbind("watertotemself");
  }
}

void StorexunzhanUntil::change() {
  fillCommon(true, false);
  setText(xunzhanlabel, store::shortNumber(entry.xunzhan));
  StoreUntil::selectCoin(entry.type, {xunzhan});
  // Until the player has the arena wins, the cell shows the number required in place of the price.
  const bool locked = store::winsShort(entry.winlimit, arenaWins());
  setShown(price, !locked);
  setShown(win, locked);
  setText(winlabel, store::shortNumber(entry.winlimit));
}

bool StorexunzhanUntil::checks() {
  // Arena wins come before funds, so a player short of both hears about the wins first.
  if (store::winsShort(entry.winlimit, arenaWins())) {
    floatError("需要竞技场胜利" + store::shortNumber(entry.winlimit) + "场");
    return false;
  }
  // Funds may have changed since the cell was filled. They are read again here, and open() passes
  // this figure on to the dialog.
  allmoney = held(entry.type);
  if (allmoney < entry.xunzhan) {
    shortFunds(entry.type);
    return false;
  }
  return true;
}

void StorexunzhanUntil::open() {
  // The three limits and the number bought decide the dialog: a quantity choice, a single unit, or
  // a refusal. The quantity dialog does not read a limit, so 0 is passed; the one-unit dialog gets
  // the limit that medalBuyStep() picked.
  const auto step = store::medalBuyStep({entry.daylimit, entry.hislimit, entry.serverlimit,
                                         static_cast<double>(entry.buyedcount)});
  switch (step.kind) {
    case store::MedalBuy::Quantity: StoreTipBuy::createView(buyParams(entry.xunzhan, 0)); break;
    case store::MedalBuy::UsedUp: floatError("购买次数已超过"); break;
    case store::MedalBuy::OneUnit: StoreTipDailyBuy::createView(buyParams(entry.xunzhan, step.limit)); break;
  }
}

void StorexunzhanUntil::updateRedPoint() {
  // The cell's own red point is switched off; the medal page sets points on its tabs in
  // updateredPoint().
  if (node) ui::setButtonPoint(node, false);
}

// Daily and guild cells.

std::shared_ptr<StoremeiriUntil> StoremeiriUntil::createView(const ShopGoodsEntry& e, bool guildCell) {
  auto cell = std::make_shared<StoremeiriUntil>();
  // Must be set before setEntry(), because change() chooses the guild or the daily look by it.
  cell->guild = guildCell;
  cell->build(kLayout, "Storemeiri");
  cell->tejia = cell->need("tejia");
  cell->oldlabel = cell->need("oldlabel");
  cell->oldcoin = cell->need("oldcoin");
  cell->line = cell->need("line");
  cell->nowlabel = cell->need("nowlabel");
  cell->nowcoin = cell->need("nowcoin");
  cell->buyed = cell->need("buyed");
  cell->shenyu = cell->need("shenyu");
  cell->shenyunum = cell->need("shenyunum");
  cell->setEntry(e);
  return cell;
}

void StoremeiriUntil::change() {
  if (guild) {
    // Guild goods have a single price, which reuses the old-price label; the line, the second
    // price and the tejia mark are hidden. With a limit of 5 and 5 bought nothing is left, so
    // price and remaining count give way to the sold-out mark.
    const double left = entry.limitcount - entry.buyedcount;
    setShown(line, false);
    setShown(nowcoin, false);
    setShown(nowlabel, false);
    setShown(tejia, false);
    const bool soldOut = left <= 0;
    setShown(oldlabel, !soldOut);
    setShown(oldcoin, !soldOut);
    setShown(shenyu, !soldOut);
    setShown(shenyunum, !soldOut);
    setShown(buyed, soldOut);
    fillCommon(false, true);
    setText(shenyunum, store::shortNumber(left));
    setText(oldlabel, "价钱:" + store::shortNumber(entry.money));
    StoreUntil::selectCoin(entry.type, {oldcoin});
    return;
  }
  fillCommon(false, false);
  setShown(shenyu, false);
  setShown(shenyunum, false);
  auto row = server::findVendible(entry.id);
  // The mark shows for activity type 2 only; goods without a row, or with no type in it, count as
  // 0 and go without.
  setShown(tejia, row && row->activity_type.value_or(0) == 2);
  setText(oldlabel, "原价:" + store::shortNumber(entry.oldmoney));
  setText(nowlabel, "现价:" + store::shortNumber(entry.nowmoney));
  StoreUntil::selectCoin(entry.type, {oldcoin, nowcoin});
  const bool soldOut = entry.buyedcount >= entry.limitcount;
  // Sold out hides both prices, their coins and the line as one group, so that only the sold-out
  // mark remains; the same call brings them back when a new entry has units left.
  for (const auto& n : {oldlabel, oldcoin, line, nowlabel, nowcoin}) setShown(n, !soldOut);
  setShown(buyed, soldOut);
}

// Guild goods test funds and then the units left. Daily goods test funds and then arena wins, and
// leave the sold-out case to open().
bool StoremeiriUntil::checks() {
  allmoney = held(entry.type);
  if (guild) {
    if (allmoney < entry.money) {
      floatError("公会币不足");
      return false;
    }
    if (entry.limitcount - entry.buyedcount <= 0) {
      floatError("已售罄");
      return false;
    }
    return true;
  }
  if (allmoney < entry.nowmoney) {
    // Daily goods may lead to the window listing ways to earn the currency; guild goods just float
    // a text.
    shortFunds(entry.type);
    return false;
  }
  if (store::winsShort(entry.winlimit, arenaWins())) {
    arenaPrompt();
    return false;
  }
  return true;
}

void StoremeiriUntil::open() {
  if (guild) {
    StoreTipDailyBuy::createView(buyParams(entry.money, entry.limitcount));
    return;
  }
  if (entry.buyedcount < entry.limitcount) {
    StoreTipDailyBuy::createView(buyParams(entry.nowmoney, entry.limitcount));
  } else {
    floatError("该商品已售罄");
  }
}

// Courage cell.

std::shared_ptr<StoreyongqiUntil> StoreyongqiUntil::createView() {
  // Built without an entry: the courage page reuses these cells by position and fills them with
  // goods afterwards.
  auto cell = std::make_shared<StoreyongqiUntil>();
  cell->build(kLayout, "Storedijing");
  cell->pricelabel = cell->need("pricelabel");
  cell->pricecoin = cell->need("pricecoin");
  cell->buyed = cell->need("buyed");
  return cell;
}

void StoreyongqiUntil::change() {
  fillCommon(false, false);
  setText(pricelabel, "价钱:" + store::shortNumber(entry.money));
  StoreUntil::selectCoin(entry.type, {pricecoin});
  // Units are left while the number bought is below the limit: with a limit of 1, one purchase
  // swaps the price for the sold-out mark. checks() relies on this mark.
  const bool left = entry.buyedcount < entry.limitcount;
  setShown(pricelabel, left);
  setShown(pricecoin, left);
  setShown(buyed, !left);
}

bool StoreyongqiUntil::checks() {
  // A tap is dropped without a message while yongqiflag is off or the cell is hidden.
  if (!storeData().yongqiflag || !node || !node->isVisible()) return false;
  // Sold out is judged by the visible mark, which change() sets, and not by the counts.
  if (buyed && buyed->isVisible()) {
    floatError("已售罄");
    return false;
  }
  // The model's kind changes only after the silent exits and the sold-out case, so those taps
  // leave it as it was.
  storeData().StoreDataType = Type::DJ;
  allmoney = held(entry.type);
  if (allmoney < entry.money) {
    StoreTip::getstr(entry.type);
    return false;
  }
  if (store::winsShort(entry.winlimit, arenaWins())) {
    arenaPrompt();
    return false;
  }
  return true;
}

void StoreyongqiUntil::open() { StoreTipDailyBuy::createView(buyParams(entry.money, entry.limitcount)); }

// --- achievement panel -----------------------------------------------------------------------

std::shared_ptr<StoreAchieveSurr> StoreAchieveSurr::createView() {
  auto panel = std::make_shared<StoreAchieveSurr>();
  // The panel's look is fixed here from the model, so the page must set Achieve before creating
  // it: "MD" for courage, and "JJ" for medals.
  panel->courage = storeData().Achieve == "MD";
  panel->node = ui::getLayout(kLayout);
  const char* owner = "StoreAchieveSurr";
  setImage(need(panel->node, "bg", owner), "image/ui/StoreUI/storeui_dibg.png");
  std::weak_ptr<StoreAchieveSurr> weak = panel;
  // The three buttons are named btn1 to btn3, and their parts are found by dotted paths: index 0
  // looks up "btn1.count", for example.
  for (int i = 0; i < 3; ++i) {
    auto& b = panel->btns[static_cast<std::size_t>(i)];
    const std::string base = "btn" + std::to_string(i + 1);
    b.btn = need(panel->node, base, owner);
    auto in = [&](const char* name) { return need(panel->node, base + "." + name, owner); };
    b.thingcoin = in("thingcoin");
    b.bg = in("bg");
    b.namelabel = in("namelabel");
    b.count = in("count");
    b.w = in("w");
    b.jiaqian = in("jiaqian");
    b.xunzhanlabel = in("xunzhanlabel");
    b.xunzhan = in("xunzhan");
    b.qianjin = in("qianjin");
    b.num = in("num");
    b.ci = in("ci");
    b.goumai = in("goumai");
    if (panel->courage) {
      setImage(b.bg, "image/ui/StoreUI/ItemAchievekuan/item_1_1.png");
      if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(b.namelabel)) t->setFontSize(20);
    } else {
      setImage(b.bg, "image/ui/StoreUI/ItemAchievekuan/item_2_1.png");
      if (b.thingcoin) b.thingcoin->setScale(0.7);
    }
    // The handler holds the panel weakly and carries the button's index, with which tap() finds
    // both the button and its entry.
    b.press->attach(b.btn, [weak, i] {
      if (auto self = weak.lock()) self->tap(i);
    });
    StoreCommon::addOutline(b.count);
    // Buttons start hidden; refreshData() reveals those that have an entry.
    setShown(b.btn, false);
  }
  panel->refreshData();
  return panel;
}

void StoreAchieveSurr::refreshData() {
  // The list is kept so that tap() can tell which buttons have goods. Entries fill the buttons in
  // order: with two entries the third button is hidden, and entries past the last button are not
  // shown.
  shown = storeData().getShowAchData();
  for (std::size_t i = 0; i < btns.size(); ++i) {
    auto& b = btns[i];
    // Removed before the check on the entry, so a button that loses its goods does not keep an old
    // glyph.
    if (b.glyph) {
      b.glyph->removeFromParent();
      b.glyph.reset();
    }
    if (i >= shown.size()) {
      setShown(b.btn, false);
      continue;
    }
    const auto& e = shown[i];
    b.data1 = e;
    setShown(b.btn, true);
    b.press->leixin = e.leixin;
    b.press->coin = e.coin;
    b.press->count1 = e.count;
    // Courage images carry the prefix "1_" and medal ones "2_", followed by the entry's bgid.
    setImage(b.bg, std::string("image/ui/StoreUI/ItemAchievekuan/item_") + (courage ? "1_" : "2_") +
                       store::shortNumber(e.bgid) + ".png");
    setShown(b.thingcoin, true);
    if (e.leixin == c::kCoinTotem) {
      setImage(b.thingcoin, TotemData::getAvatarUrlById(e.coin));
    } else if (e.leixin == c::kCoinGlyph && b.thingcoin) {
      const auto at = b.thingcoin->getPosition();
      // The glyph is placed on the button at the coordinates of the icon it replaces, which is
      // looked up as a part of that same button.
      b.glyph = TotemData::getGlyphObject(e.coin, "Store", b.btn, at.x, at.y);
      if (b.glyph) {
        b.glyph->setLocalZOrder(5);
        setShown(b.thingcoin, false);
      }
    } else if (auto file = store::currencyGoodsIcon(e.leixin)) {
      setImage(b.thingcoin, *file);
    } else {
      setImage(b.thingcoin, ItemData::getItemUrl(e.coin).value_or(""));
    }
    setText(b.namelabel, e.name);
    setText(b.xunzhanlabel, store::shortNumber(e.xunzhan));
    StoreUntil::selectCoin(e.type, {b.xunzhan});
    // Large amounts are split into a short text and a separate "W" image. The image gets z-order 6
    // to stay above a glyph at 5; otherwise an empty frame clears what an earlier entry left.
    const auto amount = store::achievementAmount(e.count);
    setText(b.count, amount.text);
    if (amount.tenThousand) {
      setImage(b.w, "image/ui/StoreUI/store_W.png");
      if (b.w) b.w->setLocalZOrder(6);
    } else {
      setFrame(b.w, "empty.png");
    }
    setShown(b.w, amount.tenThousand);
    // The two groups exclude each other: an open entry shows its price, a locked one the four
    // progress texts.
    for (const auto& n : {b.jiaqian, b.xunzhanlabel, b.xunzhan}) setShown(n, e.open);
    for (const auto& n : {b.qianjin, b.num, b.ci, b.goumai}) setShown(n, !e.open);
    setText(b.qianjin, e.string);
    setText(b.num, e.string1);
    setText(b.ci, e.string2);
    setText(b.goumai, e.string3);
  }
}

void StoreAchieveSurr::tap(int i) {
  auto& model = storeData();
  // The page is judged by Achieve at the moment of the tap, and the kind is set before the
  // long-press test, so even a release that only ends a tip updates it.
  const bool md = model.Achieve == "MD";
  if (model.Achieve == "JJ") model.StoreDataType = Type::XZ;
  if (md) model.StoreDataType = Type::DJ;
  trail("StoreAchieveSurr click down btn" + std::to_string(i + 1));
  auto& b = btns[static_cast<std::size_t>(i)];
  // Undoes the z-order of 100 that the press gave the button; the cancel handler does the same for
  // a press that slides off.
  if (b.btn) b.btn->setLocalZOrder(1);
  if (b.press->pressflag) {
    b.press->reset();
    return;
  }
  b.press->reset();
  // Guards against a button with no current entry, whose data1 may be left over from an earlier
  // list.
  if (static_cast<std::size_t>(i) >= shown.size()) return;
  const ShopGoodsEntry& e = b.data1;
  if (!e.open) {
    auto row = server::findAchievementGoods(e.id);
    // The target is the second number of the row's condition, or 0 when the row or its condition
    // is absent.
    const double target = row && row->cond ? row->cond->second : 0;
    floatError(store::lockedAchievementText({e.string, e.string1, e.string2, e.string3}, target));
    return;
  }
  const std::uint32_t cate = md ? c::kCoinTomb : c::kCoinMedal;
  const double funds = held(cate);
  // Funds are tested in the page's own currency, tomb coins for courage and medals otherwise, and
  // the shortage text follows the same choice.
  if (funds < e.xunzhan) {
    floatError(md ? "勇气勋章不足" : "勋章不足");
    return;
  }
  // hislimit caps achievement goods and is passed on as the dialog's limit: at a limit of 1 with
  // none bought, the dialog shows 1 left.
  if (e.buyedcount < e.hislimit) {
    BuyParams p;
    p.leixin = e.leixin;
    p.count = e.count;
    p.buyedcount = e.buyedcount;
    p.limitcount = e.hislimit;
    p.cointype = e.type;
    p.id = e.id;
    p.cur = e.xunzhan;
    p.allmoney = held(e.type);
    p.coin = e.coin;
    p.coinbg = e.coinbg;
    p.name.clear();
    StoreTipDailyBuy::createView(p);
  } else {
    floatError("该商品已售罄");
  }
}

// --- medal page ------------------------------------------------------------------------------

std::shared_ptr<StorexunzhanSurr> StorexunzhanSurr::createView() {
  auto page = std::make_shared<StorexunzhanSurr>();
  page->node = ui::getLayout(kLayout);
  const char* owner = "StorexunzhanSurr";
  page->scrollview = need(page->node, "scrollview", owner);
  page->slider = need(page->node, "slider", owner);
  page->bottom = need(page->node, "bottom", owner);
  std::weak_ptr<StorexunzhanSurr> weak = page;
  // The handler is kept in onList_ because onClose() needs the same one to remove the listener. A
  // payload that is not a ShopList is ignored.
  page->onList_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    auto self = weak.lock();
    if (!self) return;
    if (const auto* list = v.opaqueAs<ShopList>()) self->refreshData(*list);
  });
  core::eventMgr().addListener(core::EventType::UpdateStoreDataXZ, page->onList_);
  static const char* kTabs[] = {"tubtn", "shuibtn", "huobtn", "fengbtn"};
  std::vector<ui::TabEntry> entries;
  for (int i = 0; i < 4; ++i) {
    // The suffix tells the two states of a tab apart: "tubtn2" is the selected button, "tubtn1"
    // the unselected one.
    ui::TabEntry e{need(page->node, std::string(kTabs[i]) + "2", owner), need(page->node, std::string(kTabs[i]) + "1", owner)};
    page->tabEntries[static_cast<std::size_t>(i)] = e;
    if (e.btn_selected) ui::createScaleButton(e.btn_selected, {.scaleOnPress = false, .lighten = false});
    entries.push_back(e);
  }
  bool complete = true;
  // Tabs are created only if all eight buttons exist. Otherwise `tabs` stays empty, which the
  // command below allows for, and the kind can still be changed by that command.
  for (const auto& e : entries) complete = complete && e.btn_selected && e.btn_unselected;
  if (complete) {
    page->tabs = ui::createTab(entries, {core::Value(1), core::Value(2), core::Value(3), core::Value(4)});
    page->tabs->addEventListener(page.get(), [weak](const ui::TabSelection& s) {
      if (auto self = weak.lock()) self->choose(static_cast<int>(s.data.intOr(1)));
    });
    page->tabs->setSelectedIndex(1);
  }
  core::command().bind(kStoreType, [weak](const core::Command::Args& a) {
    auto self = weak.lock();
    if (!self || a.empty()) return core::Value();
    // The kind may come as a plain number or wrapped in an object under "data".
    const core::Value& data = a[0].isObject() ? a[0].get("data") : a[0];
    if (!data.isNumber()) {
      core::logMgr().error(kStoreType, ": needs a medal kind 1 to 4");
      return core::Value();
    }
    const auto k = data.asNumber();
    // Written as a negated range so that NaN is refused too, before the cast to int. The second
    // test refuses fractions: 2.5 casts to 2 and differs.
    if (!(k >= 1 && k <= 4) || k != static_cast<int>(k)) {
      core::logMgr().error(kStoreType, ": needs a medal kind 1 to 4");
      return core::Value();
    }
    // The goods change even if the tabs were not created; the highlight follows when they were.
    self->choose(static_cast<int>(k));
    if (self->tabs) self->tabs->setSelectedIndex(static_cast<int>(k));
    return core::Value();
  });
  page->updateredPoint();
  return page;
}

// Covers a page dropped without being closed; after a normal close, closed_ makes this call return
// at once.
StorexunzhanSurr::~StorexunzhanSurr() { onClose(); }

void StorexunzhanSurr::showScrollview() {
  // refreshData() stores its cells under `current`, so the kind is set to 1 first. loadView() then
  // builds the cells of the other kinds in advance, which lets a later tab change reuse them.
  current = 1;
  refreshData(storeData().getXZData()[1]);
  loadView();
  current = 1;
}

void StorexunzhanSurr::loadView() {
  const auto& lists = storeData().getXZData();
  for (int k = 1; k <= 4; ++k) {
    auto& slot = viewlist[static_cast<std::size_t>(k)];
    // Kinds already built are kept. A kind with an empty list still gets a slot, just with no
    // cells, so choose() treats it as loaded and lays out an empty page.
    if (slot) continue;
    std::vector<std::shared_ptr<StorexunzhanUntil>> cells;
    for (const auto& e : lists[static_cast<std::size_t>(k)]) cells.push_back(StorexunzhanUntil::createView(e));
    slot = std::move(cells);
  }
}

void StorexunzhanSurr::choose(int k) {
  storeData().TypeXZ = k;
  // Must come before refreshData(), which files the new cells under `current`; the other way round
  // they would replace those of the previous tab.
  current = k;
  const auto& slot = viewlist[static_cast<std::size_t>(k)];
  if (!slot) {
    refreshData(storeData().getXZData()[static_cast<std::size_t>(k)]);
  } else {
    setScrollview(*slot);
  }
}

void StorexunzhanSurr::layoutCells(const std::vector<std::shared_ptr<StorexunzhanUntil>>& cells) {
  auto& model = storeData();
  // Set before the panel is made, since StoreAchieveSurr::createView() takes its look from this
  // value.
  model.Achieve = "JJ";
  if (!model.getShowAchData().empty()) {
    achieve = StoreAchieveSurr::createView();
  } else {
    if (achieve) detach(achieve->node);
    achieve.reset();
  }
  // Cells of all four kinds are kept, so those of the tab just left may still be in the view. They
  // are taken out here, and layOut() puts in only the chosen ones.
  if (auto scroll = asScroll(scrollview)) {
    for (auto& kept : viewlist) {
      if (!kept) continue;
      for (auto& cell : *kept) detach(cell->node);
    }
  }
  layOut(scrollview, achieve, nodesOf(cells));
}

void StorexunzhanSurr::refreshData(const ShopList& list) {
  auto& model = storeData();
  // Achieve is switched to "JJ" while the page is built and put back at the end, so a list
  // arriving in the background does not change the value another page has set.
  const std::string before = model.Achieve;
  model.Achieve = "JJ";
  // An empty list leaves the current cells in place; the slider binding and the red points are
  // refreshed in both cases.
  if (!list.empty()) {
    std::vector<std::shared_ptr<StorexunzhanUntil>> cells;
    for (const auto& e : list) cells.push_back(StorexunzhanUntil::createView(e));
    auto& slot = viewlist[static_cast<std::size_t>(current)];
    if (slot) {
      for (auto& old : *slot) {
        // Old cells end their long press and leave the view before they are replaced, so no tip
        // timer runs on for goods no longer shown.
        old->press.reset();
        detach(old->node);
      }
    }
    slot = cells;
    layoutCells(cells);
  }
  ui::bindScrollViewAndSlider(asScroll(scrollview), std::dynamic_pointer_cast<engine::ui::Slider>(slider), false);
  updateredPoint();
  model.Achieve = before;
}

void StorexunzhanSurr::setScrollview(const std::vector<std::shared_ptr<StorexunzhanUntil>>& cells) {
  layoutCells(cells);
  ui::bindScrollViewAndSlider(asScroll(scrollview), std::dynamic_pointer_cast<engine::ui::Slider>(slider), false);
}

void StorexunzhanSurr::updateredPoint() {
  auto& model = storeData();
  if (bottom) {
    // The line of text is added as new children each time, so the previous one has to be cleared
    // or the texts would overlap.
    bottom->removeAllChildren();
    const std::string markup = "[font=ZH_P5]当前已挑战胜利[font=ZH_P6]" + store::shortNumber(model.getWinTime()) +
                               "[font=ZH_P5]次" + std::string(16, ' ') + "已消费[font=ZH_P6]" +
                               std::to_string(VarData::getVar("medal_history_consume")) + "[font=ZH_P5]勋章";
    manager::MsgBoxRichText::ButtonChoice choice;
    manager::MsgBoxRichText::addMultiLine(markup, "", bottom, choice);
    bottomText = markup;
  }
  const auto points = model.getRedPoint();
  // Point i belongs to tab i, which is medal kind i + 1. Both states of a tab get it, so it stays
  // visible when the selection changes.
  for (std::size_t i = 0; i < 4; ++i) {
    for (const auto& b : {tabEntries[i].btn_selected, tabEntries[i].btn_unselected}) {
      if (!b) continue;
      const auto s = b->getContentSize();
      // Eight units in from the far corner: on a button of 100 by 40 the point sits at (92, 32).
      ui::setButtonPoint(b, points[i], engine::Vec2{s.width - 8, s.height - 8});
    }
  }
}

void StorexunzhanSurr::onClose() {
  // May run twice, from the owner and again from the destructor. The flag keeps the second run
  // from removing the command binding of a page created in between.
  if (closed_) return;
  closed_ = true;
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UpdateStoreDataXZ, onList_);
  if (auto* cmd = root->find<core::Command>()) cmd->unbind(kStoreType);
  for (auto& slot : viewlist) {
    // Ending the presses stops the tip callbacks; clearing the slots then releases the cells.
    if (!slot) continue;
    for (auto& cell : *slot) cell->press.reset();
    slot.reset();
  }
}

// --- daily page ------------------------------------------------------------------------------

std::shared_ptr<StoremeiriSurr> StoremeiriSurr::createView() {
  auto page = std::make_shared<StoremeiriSurr>();
  page->node = ui::getLayout(kLayout);
  const char* owner = "StoremeiriSurr";
  page->goods = need(page->node, "goods", owner);
  page->refreshbtn = need(page->node, "refreshbtn", owner);
  page->costlabel = need(page->node, "costlabel", owner);
  page->ticketlabel = need(page->node, "ticketlabel", owner);
  page->timelabel = need(page->node, "timelabel", owner);
  page->refreshData(storeData().getMRData());
  setText(page->costlabel, "50");
  // Both labels stay hidden until the first tick has something to write into them.
  setShown(page->ticketlabel, false);
  setShown(page->timelabel, false);
  std::weak_ptr<StoremeiriSurr> weak = page;
  // The timer is registered under the page's address, the same key that onClose() uses to remove
  // it.
  core::timerMgr().addTimeFun(page.get(), [weak](double) {
    if (auto self = weak.lock()) self->tick();
  });
  page->onList_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    auto self = weak.lock();
    if (!self) return;
    if (const auto* list = v.opaqueAs<ShopList>()) self->refreshData(*list);
  });
  core::eventMgr().addListener(core::EventType::ShowMeiriStore, page->onList_);
  onRelease(page->refreshbtn, [weak] {
    if (auto self = weak.lock()) self->refresh();
  });
  return page;
}

void StoremeiriSurr::refreshData(const ShopList& list) {
  // An empty list keeps the goods already shown and does not blank the page.
  if (list.empty()) return;
  for (auto& old : cells) {
    old->press.reset();
    detach(old->node);
  }
  cells.clear();
  for (const auto& e : list) cells.push_back(StoremeiriUntil::createView(e));
  if (auto panel = std::dynamic_pointer_cast<engine::ui::Layout>(goods)) {
    ui::initVector(panel, nodesOf(cells), 3, kMargin, kMargin, kGap, kGap);
  }
}

// Runs from the timer and rewrites both labels on each call, so ticket gains and losses show
// without an event of their own.
void StoremeiriSurr::tick() {
  const auto now = serverNow();
  setText(timelabel, std::string(store::kDailyCountdownHead) +
                         countdown(store::secondsToDailyRenewal(now.hour, now.min, now.sec)));
  setShown(timelabel, true);
  const auto tickets = ItemData::getItemCount(store::kRefreshTicket, c::kBagFuncCommon);
  // With one ticket or more the count is shown in yellow-green, otherwise "0" in red.
  setText(ticketlabel, tickets >= 1 ? std::to_string(tickets) : "0");
  if (ticketlabel) {
    ticketlabel->setColor(tickets >= 1 ? engine::Color3B{173, 254, 0} : engine::Color3B{255, 48, 0});
  }
  setShown(ticketlabel, true);
}

void StoremeiriSurr::refresh() {
  trail("StoremeiriSurr click refresh");
  const auto tickets = ItemData::getItemCount(store::kRefreshTicket, c::kBagFuncCommon);
  manager::messageBoxes().showMsgBox(store::dailyRefreshPrompt(tickets), [] {
    // Tickets and diamonds are read again when the player answers, since both may have changed
    // while the prompt was open. If they do not suffice, a second prompt offers the recharge
    // window.
    const auto nowTickets = ItemData::getItemCount(store::kRefreshTicket, c::kBagFuncCommon);
    const auto diamonds = CoinData::getCoinByCate(c::kCoinGold);
    if (store::dailyRefreshAnswer(nowTickets, diamonds) == store::RefreshAnswer::Send) {
      core::command().run(StoreData::kRefreshDaily, {});
    } else {
      manager::messageBoxes().showMsgBox(store::kDiamondsShortPrompt, [] { StoreCommon::intoVip(); });
    }
  });
}

void StoremeiriSurr::onClose() {
  // Without services there is nothing left to deregister from, so the function stops here.
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* timers = root->find<core::TimerMgr>()) timers->removeTimeFun(this);
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::ShowMeiriStore, onList_);
  for (auto& cell : cells) cell->press.reset();
}

// --- courage page ----------------------------------------------------------------------------

std::shared_ptr<StoreyongqiSurr> StoreyongqiSurr::createView() {
  auto page = std::make_shared<StoreyongqiSurr>();
  page->node = ui::getLayout(kLayout);
  const char* owner = "StoreyongqiSurr";
  page->scrollview = need(page->node, "scrollview", owner);
  page->refreshbtn = need(page->node, "refreshbtn", owner);
  page->costlabel = need(page->node, "costlabel", owner);
  page->refreshData(storeData().getDJData());
  // Called with the key itself to show the first price; later calls come from the variable event
  // and pass the name of the variable that changed.
  page->refreshTime("tomb_refreshed_times");
  std::weak_ptr<StoreyongqiSurr> weak = page;
  page->onList_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    auto self = weak.lock();
    if (!self) return;
    if (const auto* list = v.opaqueAs<ShopList>()) self->refreshData(*list);
  });
  // The event covers more than one variable; refreshTime() drops names other than its own.
  page->onVar_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    if (auto self = weak.lock()) self->refreshTime(v.stringOr(""));
  });
  core::eventMgr().addListener(core::EventType::UpdateStoreDataDJ, page->onList_);
  core::eventMgr().addListener(core::EventType::UserVarUpdate, page->onVar_);
  onRelease(page->refreshbtn, [weak] {
    if (auto self = weak.lock()) self->refresh();
  });
  return page;
}

void StoreyongqiSurr::refreshData(const ShopList& list) {
  auto& model = storeData();
  // Set even for an empty list, and not restored afterwards: the panel made below and its taps
  // read it to tell courage from medals.
  model.Achieve = "MD";
  if (list.empty()) return;
  // Cells are reused by position and only added when the list grows. Going from 6 goods to 8
  // creates two cells; back at 6, the last two are detached but kept.
  for (std::size_t p = 0; p < list.size(); ++p) {
    if (p >= viewlist.size()) viewlist.push_back(StoreyongqiUntil::createView());
    viewlist[p]->refreshData(list[p]);
  }
  std::vector<engine::NodePtr> nodes;
  for (std::size_t p = 0; p < list.size(); ++p) {
    if (viewlist[p]->node) nodes.push_back(viewlist[p]->node);
  }
  // Kept cells beyond the list leave the view until a longer list comes.
  for (std::size_t p = list.size(); p < viewlist.size(); ++p) detach(viewlist[p]->node);
  // The old panel leaves the view before its replacement is made, so two panels never share it.
  if (achieve) detach(achieve->node);
  achieve = model.getShowAchData().empty() ? nullptr : StoreAchieveSurr::createView();
  layOut(scrollview, achieve, nodes);
}

void StoreyongqiSurr::refreshTime(const std::string& key) {
  if (key != "tomb_refreshed_times") return;
  setText(costlabel, store::shortNumber(store::courageRefreshCost(storeData().getYongqineed())));
}

void StoreyongqiSurr::refresh() {
  trail("StoreyongqiSurr click refresh");
  // The cost is worked out once and captured, so the amount compared with the diamonds is the one
  // the prompt named. The diamonds themselves are read when the player answers.
  const double cost = store::courageRefreshCost(storeData().getYongqineed());
  manager::messageBoxes().showMsgBox(store::courageRefreshPrompt(cost), [cost] {
    if (static_cast<double>(CoinData::getCoinByCate(c::kCoinGold)) >= cost) {
      storeData().StoreDataType = Type::DJ;
      core::command().run(StoreData::kRefreshTomb, {});
    } else {
      manager::messageBoxes().showMsgBox(store::kDiamondsShortPrompt, [] { StoreCommon::intoVip(); });
    }
  });
}

void StoreyongqiSurr::onClose() {
  auto* root = core::Services::currentOrNull();
  // Unlike the other pages, cells are released even when the services are gone, because clearing
  // them needs no service.
  if (root) {
    if (auto* events = root->find<core::EventMgr>()) {
      events->removeListener(core::EventType::UpdateStoreDataDJ, onList_);
      events->removeListener(core::EventType::UserVarUpdate, onVar_);
    }
  }
  for (auto& cell : viewlist) cell->press.reset();
  viewlist.clear();
}

// --- guild page ------------------------------------------------------------------------------

std::shared_ptr<StoreguildSurr> StoreguildSurr::createView() {
  auto page = std::make_shared<StoreguildSurr>();
  page->node = ui::getLayout(kLayout);
  const char* owner = "StoreGuildSurr";
  page->levellabel = need(page->node, "levellabel", owner);
  page->scrollview = need(page->node, "scrollview", owner);
  page->guildbtn = need(page->node, "guildbtn", owner);
  page->timelabel = need(page->node, "timelabel", owner);
  const auto level = guildLevel();
  setText(page->levellabel, level ? store::shortNumber(*level) : "0");
  setShown(page->timelabel, false);
  page->refreshData(storeData().getGHData());
  // Registers the timer and the list listener. It uses shared_from_this(), so it can run only once
  // a shared pointer owns the page, as it does here.
  page->onShow();
  onRelease(page->guildbtn, [] {
    // Guild membership is looked up at the moment of the tap, so joining a guild while the page is
    // open takes effect.
    if (guildLevel()) {
      showWindow("GuildMainUI");
    } else {
      floatError("公会尚未开启");
    }
  });
  return page;
}

void StoreguildSurr::onShow() {
  std::weak_ptr<StoreguildSurr> weak = std::static_pointer_cast<StoreguildSurr>(shared_from_this());
  core::timerMgr().addTimeFun(this, [weak](double) {
    if (auto self = weak.lock()) self->tick();
  });
  onList_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    auto self = weak.lock();
    if (!self) return;
    if (const auto* list = v.opaqueAs<ShopList>()) self->refreshData(*list);
  });
  core::eventMgr().addListener(core::EventType::UpdateStoreDataGH, onList_);
}

void StoreguildSurr::refreshData(const ShopList& list) {
  // A player without a guild sees the goods offered at level 1.
  const double level = guildLevel().value_or(1);
  auto row = server::findGuildLevel(level);
  if (!row) core::logMgr().error("StoreguildSurr: no GuildLevel row ", level, "; no guild goods shown");
  // The old cells go whatever the new list holds, so an empty list or a missing level row leaves
  // the page empty, unlike on the daily and courage pages.
  for (auto& old : cells) {
    old->press.reset();
    detach(old->node);
  }
  cells.clear();
  for (const auto& e : list) {
    // Only goods that the guild level's row offers get a cell; the `true` below gives it the guild
    // look and the guild checks.
    if (row && server::guildShopOffers(*row, e.id)) {
      cells.push_back(StoremeiriUntil::createView(e, true));
    }
  }
  if (auto scroll = asScroll(scrollview)) ui::initScrollviewWith(scroll, nodesOf(cells), 3, kMargin, kMargin, kGap, kGap);
}

void StoreguildSurr::tick() {
  const auto now = serverNow();
  setText(timelabel, countdown(store::secondsToGuildReset(now.hour, now.min, now.sec)) + store::kGuildResetTail);
  setShown(timelabel, true);
}

void StoreguildSurr::onClose() {
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  // Removes the timer by the address it was registered under; the listener needs the handler
  // stored in onShow().
  if (auto* timers = root->find<core::TimerMgr>()) timers->removeTimeFun(this);
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UpdateStoreDataGH, onList_);
  for (auto& cell : cells) cell->press.reset();
}

}  // namespace game
