/*
 * Builds the auction window's frame and its buy tab, and turns taps into requests to the market
 * model. A tap on a filter or tier changes a local choice, copies it into the selection held by
 * auctionData() and asks the model for that list. The rows are redrawn when the kRefresh command
 * runs initView, which reads the model's store again. The window owns its tab layers while they
 * hold it weakly, and selectView tells the purchase and filter taps whether the buy tab is in
 * front. ctor must run before onShow, which binds the command and the tier listener that onClose
 * removes.
 */
#include "game/market/view/AuctionUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/market/AuctionData.h"
#include "game/player/ItemData.h"
#include "manager/ActionMgr.h"
#include "manager/PopWayMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollView.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/LayoutCopies.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"

namespace game {

namespace c = trans::consts;
using auction::AuctionRow;
using ui::setShown;
using ui::setText;

namespace {

constexpr double kRowGap = 6;

void waitHide() { core::command().run("loading wait hide", {core::Value(AuctionData::kWaitKey)}); }

void saveTrail(const std::string& text) {
  // The trail is optional: with no ActionMgr among the current services, nothing is saved and the
  // tap carries on.
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) a->save("UI", text);
}

void onRelease(const engine::NodePtr& n, std::function<void()> fn) {
  // A control missing from the layout arrives here as null and simply gets no handler, so the rest
  // of the window still works.
  if (!n) return;
  ui::createScaleButton(n);
  ui::addTouchEnded(n, [f = std::move(fn)](const display::TouchArgs&) { f(); });
}

void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) {
    // kPlist makes the engine look the name up among loaded sprite sheet frames instead of opening
    // a file. A node that is neither an ImageView nor a Button is left as it is.
    i->loadTexture(frame, engine::ui::TextureResType::kPlist);
  } else if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(n)) {
    b->loadTextureNormal(frame, engine::ui::TextureResType::kPlist);
  }
}

// The rows drawn over the list area, the last row on the top line.
template <class Row>
void layRows(const engine::NodePtr& area, const std::vector<std::shared_ptr<Row>>& rows) {
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(area);
  if (!view) return;
  std::vector<engine::NodePtr> nodes;
  // Rows whose layout failed to load have no node and are skipped, so they leave no gap in the
  // list.
  for (const auto& r : rows)
    if (r && r->node) nodes.push_back(r->node);
  ui::initScrollviewWith(view, nodes, 1, 0, 0, 0, kRowGap);
}

}  // namespace

// --- common -------------------------------------------------------------------------------

void AuctionCommon::setKuan(int quality, const std::vector<engine::NodePtr>& nodes) {
  for (const auto& n : nodes) ui::setImage(n, std::string(kFolder) + "bg/auctionbg_" + std::to_string(quality) + ".png");
}

void AuctionCommon::setMoneyCoin(std::uint32_t cate, const std::vector<engine::NodePtr>& nodes) {
  if (cate != c::kCoinMoney) return;
  for (const auto& n : nodes) setFrame(n, "auction_coin.png");
}

void AuctionCommon::setCoin(std::uint32_t leixin, std::uint32_t id, const std::vector<engine::NodePtr>& nodes,
                            bool half) {
  // Stays empty for a currency other than the two below, and for an item with no known url. The
  // nodes then keep their present image, but their scale is still set.
  std::string file;
  if (leixin == c::kCoinItem) {
    file = ItemData::getItemUrl(id).value_or("");
  } else if (leixin == c::kCoinActiveScore) {
    file = "image/icon/coin/" + std::to_string(c::kCoinActiveScore) + ".png";
  }
  for (const auto& n : nodes) {
    if (!n) continue;
    if (!file.empty()) ui::setImage(n, file);
    n->setScale(half ? 0.5 : 1);
  }
}

engine::NodePtr AuctionPanel::need(const std::string& path) const {
  // Logs a missing control and returns null instead of stopping, so callers must be ready for a
  // null node.
  engine::NodePtr n = node ? ui::fieldPath(*node, path) : nullptr;
  if (!n) core::logMgr().error(layout, ": the layout has no control ", path);
  return n;
}

bool AuctionPanel::load(const std::string& file) {
  // The name is stored before the copy is tried, because need() puts it in its error messages.
  layout = file;
  node = ui::getLayoutCopy(file);
  if (!node) core::logMgr().error(file, ": the layout could not be read");
  return node != nullptr;
}

// --- buy rows -----------------------------------------------------------------------------

std::shared_ptr<AuctionBuyUntil> AuctionBuyUntil::createView(std::weak_ptr<AuctionUI> win) {
  auto r = std::make_shared<AuctionBuyUntil>();
  r->win = std::move(win);
  // On failure the caller still gets an object, with node and all controls null. addLayer and
  // layRows test node for this reason.
  if (!r->load(kLayout)) return r;
  r->quanbtn = r->need("quanbtn");
  r->goubtn = r->need("goubtn");
  r->coin = r->need("coin");
  r->kuan = r->need("kuan");
  r->jinbi = r->need("jinbi");
  r->name = r->need("name");
  r->type = r->need("type");
  r->num = r->need("num");
  r->money = r->need("money");
  // The handler lives on a node that the row itself owns, so a strong pointer here would form a
  // cycle and keep the row alive for good.
  std::weak_ptr<AuctionBuyUntil> weak = r;
  onRelease(r->goubtn, [weak] {
    if (auto s = weak.lock()) s->buyOne();
  });
  onRelease(r->quanbtn, [weak] {
    if (auto s = weak.lock()) s->buyTen();
  });
  return r;
}

void AuctionBuyUntil::refreshData(const AuctionRow& r) {
  // The row keeps its own copy because a purchase tap comes later and passes this listing to the
  // model.
  row = r;
  AuctionCommon::setCoin(r.leixin, r.coin, {coin}, true);
  AuctionCommon::setKuan(r.coinbg, {kuan});
  AuctionCommon::setMoneyCoin(r.cointype, {jinbi});
  setText(name, r.name);
  setText(type, "T" + std::to_string(r.t));
  // A first id of 0 selects the fixed kStockCount text in place of a number. An idlist of {0}
  // shows that text, while {17, 18} with a count of 20 shows 20. The empty test must come first,
  // since front() on an empty vector is undefined.
  const bool stock = !r.idlist.empty() && r.idlist.front() == 0;
  setText(num, stock ? std::string(auction::kStockCount) : auction::numberText(r.count));
  setText(money, auction::numberText(r.money));
}

void AuctionBuyUntil::buyOne() {
  auto w = win.lock();
  if (w) w->trail("goubtn");
  // The tap is already in the trail here, even if it is then dropped. It buys only while the buy
  // tab is selected and refreshData has filled row.
  if (!w || w->selectView != AuctionUI::kBuy || !row) return;
  auctionData().buyOne(*row);
}

void AuctionBuyUntil::buyTen() {
  auto w = win.lock();
  if (w) w->trail("quanbtn");
  if (!w || w->selectView != AuctionUI::kBuy || !row) return;
  auctionData().buyTen(*row);
}

// --- buy tab ------------------------------------------------------------------------------

std::shared_ptr<AuctionBuy> AuctionBuy::createView(std::weak_ptr<AuctionUI> win) {
  auto b = std::make_shared<AuctionBuy>();
  b->win = std::move(win);
  if (!b->load(kLayout)) return b;
  b->cailiaobtn = b->need("cailiaobtn");
  b->tuzhibtn = b->need("tuzhibtn");
  b->banbtn = b->need("banbtn");
  b->suobtn = b->need("suobtn");
  b->pibtn = b->need("pibtn");
  b->bubtn = b->need("bubtn");
  b->huanbtn = b->need("huanbtn");
  b->scrollview = b->need("scrollview");
  // Records the layout's own heights, which must happen before placeTypes moves anything. The
  // order has to match the types array in placeTypes, and a missing button stores 0 so that later
  // indexes still line up.
  for (const auto& n : {b->banbtn, b->suobtn, b->pibtn, b->bubtn}) b->typeY_.push_back(n ? n->getPositionY() : 0);
  std::weak_ptr<AuctionBuy> weak = b;
  // Wraps a callback so that it holds the tab weakly and does nothing once the tab is gone.
  auto act = [weak](std::function<void(AuctionBuy&)> fn) {
    return [weak, fn] {
      if (auto s = weak.lock()) fn(*s);
    };
  };
  onRelease(b->tuzhibtn, act([](AuctionBuy& s) { s.chooseGroup(c::kMarketCargoTypePaper); }));
  onRelease(b->cailiaobtn, act([](AuctionBuy& s) { s.chooseGroup(c::kMarketCargoTypeMaterial); }));
  onRelease(b->banbtn, act([](AuctionBuy& s) { s.chooseType(4); }));
  onRelease(b->suobtn, act([](AuctionBuy& s) { s.chooseType(3); }));
  onRelease(b->pibtn, act([](AuctionBuy& s) { s.chooseType(2); }));
  onRelease(b->bubtn, act([](AuctionBuy& s) { s.chooseType(1); }));
  onRelease(b->huanbtn, act([](AuctionBuy& s) { s.refresh(); }));
  b->markType();
  b->placeTypes();
  return b;
}

bool AuctionBuy::selected() const {
  auto w = win.lock();
  return w && w->selectView == AuctionUI::kBuy;
}

void AuctionBuy::onShow() {
  // Every opening starts from materials and type 4, whatever was chosen last time. The model's
  // selection is set as well, so that it agrees with the buttons before any request goes out.
  group_ = c::kMarketCargoTypeMaterial;
  type_ = 4;
  auto& model = auctionData();
  model.selection.group = group_;
  model.selection.type = type_;
  markType();
  placeTypes();
}

void AuctionBuy::request() {
  auto& model = auctionData();
  model.selection.group = group_;
  model.selection.type = type_;
  // If the window is gone, the tier already in the selection is kept.
  if (auto w = win.lock()) model.selection.tier = w->getT();
  model.requestSelected(true);
}

void AuctionBuy::chooseGroup(int group) {
  if (auto w = win.lock()) w->trail(group == c::kMarketCargoTypePaper ? "tuzhibtn" : "cailiaobtn");
  // Tapping the group that is already selected sends no request. chooseType has no such test, so
  // tapping the same armour type again asks for the list again.
  if (!selected() || group == group_) return;
  group_ = group;
  placeTypes();
  request();
}

void AuctionBuy::chooseType(int type) {
  // Indexed by type, with an unused entry at 0 because types start at 1. The clamp protects only
  // this lookup; type_ takes the value as given.
  static constexpr const char* kNames[] = {"", "bubtn", "pibtn", "suobtn", "banbtn"};
  if (auto w = win.lock()) w->trail(kNames[std::clamp(type, 1, 4)]);
  if (!selected()) return;
  type_ = type;
  markType();
  request();
}

void AuctionBuy::refresh() {
  if (auto w = win.lock()) w->trail("huanbtn");
  request();
}

void AuctionBuy::markType() {
  const std::pair<engine::NodePtr, int> buttons[] = {{banbtn, 4}, {suobtn, 3}, {pibtn, 2}, {bubtn, 1}};
  for (const auto& [btn, t] : buttons) setFrame(btn, t == type_ ? "auction_suojiabtn.png" : "auction_huanseanniu.png");
}

// The armour buttons stand under the selected group button: under the top one for
// materials, under the lower one (which then moves up above them) for blueprints.
void AuctionBuy::placeTypes() {
  if (!cailiaobtn || !tuzhibtn) return;
  // cailiaobtn is put at the higher position for both groups, so top comes out the same on every
  // call.
  const double top = std::max(cailiaobtn->getPositionY(), tuzhibtn->getPositionY());
  const double low = std::min(cailiaobtn->getPositionY(), tuzhibtn->getPositionY());
  const bool material = group_ == c::kMarketCargoTypeMaterial;
  cailiaobtn->setPositionY(top);
  tuzhibtn->setPositionY(material ? low : top - (cailiaobtn->getContentSize().height + 4));
  // With top at 400 and a button 60 high, the blueprint button goes to 400 - 64 = 336 and shift is
  // -64, so an armour button recorded at 300 lands at 236. For materials shift is 0, which
  // restores the recorded heights. Adding to typeY_ and not to the current position keeps repeated
  // calls from drifting.
  const double shift = material ? 0 : tuzhibtn->getPositionY() - top;
  const engine::NodePtr types[] = {banbtn, suobtn, pibtn, bubtn};
  for (std::size_t i = 0; i < 4 && i < typeY_.size(); ++i)
    if (types[i]) types[i]->setPositionY(typeY_[i] + shift);
}

void AuctionBuy::initView() {
  const auto& model = auctionData();
  // Reads what the model holds for the current choices and sends no request itself. Without a
  // window the tier falls back to 1.
  auto merged = auction::mergeRows(model.getStoreList(group_, type_, win.lock() ? win.lock()->getT() : 1));
  // Old rows are dropped and built anew on each refresh. Their tap handlers hold weak pointers, so
  // a late tap on an old row finds nothing to act on.
  rows.clear();
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    auto r = AuctionBuyUntil::createView(win);
    r->refreshData(*it);
    rows.push_back(std::move(r));
  }
  layRows(scrollview, rows);
}

// --- window -------------------------------------------------------------------------------

void AuctionUI::trail(const std::string& control) const { saveTrail("[AuctionUI] click [" + control + "]"); }

void AuctionUI::ctor() {
  manager::popWayMgr().setSTBSkew(50, 0);
  ui::initLayout(layout);
  vector = field("vector");
  buybtn = field("buybtn");
  sellbtn = field("sellbtn");
  recordbtn = field("recordbtn");
  selllight = field("sellbtn.light");
  recordlight = field("recordbtn.light");
  btnbg = field("btnbg");
  typelabel = field("btnbg.type");
  xuanzebtn = field("btnbg.xuanzebtn");
  shangla = field("btnbg.xuanzebtn.shangla");
  xiala = field("btnbg.xuanzebtn.xiala");
  bg = field("btnbg.bg");
  for (int i = 1; i <= auction::kMenuTiers; ++i) tierbtns.push_back(field("btnbg.bg.t" + std::to_string(i) + "btn"));
  // shared_from_this needs a shared_ptr that already owns the window, so this setup cannot move
  // into the C++ constructor.
  std::weak_ptr<AuctionUI> weak = std::dynamic_pointer_cast<AuctionUI>(shared_from_this());
  auto act = [weak](std::function<void(AuctionUI&)> fn) {
    return [weak, fn] {
      if (auto s = weak.lock()) fn(*s);
    };
  };
  onRelease(buybtn, act([](AuctionUI& w) { w.showBuy(); }));
  onRelease(sellbtn, act([](AuctionUI& w) { w.showSell(); }));
  onRelease(recordbtn, act([](AuctionUI& w) { w.showRecord(); }));
  onRelease(xuanzebtn, act([](AuctionUI& w) { w.toggleMenu(); }));
  // i is captured by value, so each button keeps its own tier number; tier 1 sits at index 0.
  for (int i = 1; i <= static_cast<int>(tierbtns.size()); ++i)
    onRelease(tierbtns[static_cast<std::size_t>(i - 1)], act([i](AuctionUI& w) { w.setTier(i); }));
  setShown(recordbtn, false);
  setShown(selllight, false);
  setShown(recordlight, false);
  menuOpen_ = false;
  setShown(bg, false);
  setShown(shangla, false);
  setShown(xiala, true);
  buy = AuctionBuy::createView(weak);
  addLayer(buy->node);
  tier_ = 1;
  // The full height of the menu panel, taken before onSetT shrinks it and used there as the base.
  panelHeight_ = bg ? bg->getContentSize().height : 0;
  firstOpen = true;
}

void AuctionUI::addLayer(const engine::NodePtr& n) {
  // A layer whose layout failed to load has a null node and is not attached.
  if (n && vector) vector->addChild(n);
}

void AuctionUI::onShow() {
  selectView = kBuy;
  std::weak_ptr<AuctionUI> weak = std::dynamic_pointer_cast<AuctionUI>(shared_from_this());
  buy->onShow();
  std::weak_ptr<AuctionBuy> weakBuy = buy;
  // The command and the listener are both in place before setAuctionStore runs, so anything it
  // triggers, even at once, will find them.
  core::command().bind(AuctionBuy::kRefresh, [weakBuy](const core::Command::Args&) {
    if (auto b = weakBuy.lock()) b->initView();
    return core::Value();
  });
  // Kept in a member because onClose must pass the same handler to removeListener.
  onSetT_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    if (auto w = weak.lock()) w->onSetT(v);
  });
  core::eventMgr().addListener(core::EventType::AuctionUIsetT, onSetT_);
  auctionData().setAuctionStore();
}

void AuctionUI::onSetT(const core::Value& v) {
  // Only the first numeric value after ctor is applied, so a later event cannot undo the player's
  // own tier choice. A value that is not a number returns before firstOpen is cleared and does not
  // use up that one chance.
  if (!firstOpen || !v.isNumber()) return;
  firstOpen = false;
  // The cast drops the fraction and the clamp keeps the result on a real button: 2.9 gives 2, and
  // 0 gives 1.
  const int tier = std::clamp(static_cast<int>(v.asNumber()), 1, auction::kMenuTiers);
  tier_ = tier;
  auctionData().selection.tier = tier;
  setText(typelabel, "T" + std::to_string(tier));
  double shrink = 0;
  for (int i = 1; i <= static_cast<int>(tierbtns.size()); ++i) {
    const auto& b = tierbtns[static_cast<std::size_t>(i - 1)];
    const bool on = i <= tier;
    setShown(b, on);
    // Adds up the heights of the hidden buttons. If three buttons of 40 are hidden, a panel of 300
    // shrinks to 180.
    if (!on && b) shrink += b->getContentSize().height;
  }
  if (bg) bg->setContentSize({bg->getContentSize().width, std::max(0.0, panelHeight_ - shrink)});
}

void AuctionUI::toggleMenu() {
  trail("xuanzebtn");
  menuOpen_ = !menuOpen_;
  setShown(bg, menuOpen_);
  setShown(shangla, menuOpen_);
  setShown(xiala, !menuOpen_);
}

void AuctionUI::setTier(int tier) {
  trail("t" + std::to_string(tier) + "btn");
  tier_ = tier;
  setText(typelabel, "T" + std::to_string(tier));
  // Marking the menu open first makes toggleMenu close it whatever its state was. That call also
  // adds its own "xuanzebtn" entry to the trail.
  menuOpen_ = true;
  toggleMenu();
  auto& model = auctionData();
  model.selection.tier = tier;
  // The tab's choices are sent along with the tier, so the request matches the buttons on screen;
  // without a tab the model's values stay.
  model.selection.group = buy ? buy->getSelectGounp() : model.selection.group;
  model.selection.type = buy ? buy->getSelectType() : model.selection.type;
  model.requestSelected(true);
}

void AuctionUI::hideLayers() {
  for (const engine::NodePtr& n : {buy ? buy->node : nullptr, sell ? sell->node : nullptr,
                                   record ? record->node : nullptr})
    setShown(n, false);
}

void AuctionUI::showBuy() {
  trail("buybtn");
  // All layers are hidden first and the chosen one is shown at the end, so two tabs are not
  // visible together.
  hideLayers();
  selectView = kBuy;
  setShown(recordlight, false);
  setShown(selllight, false);
  setShown(btnbg, true);
  setShown(recordbtn, false);
  if (!buy) {
    buy = AuctionBuy::createView(std::dynamic_pointer_cast<AuctionUI>(shared_from_this()));
    addLayer(buy->node);
  }
  setShown(buy->node, true);
  if (buybtn && sellbtn) {
    // The higher order draws the active tab's button over its neighbour; showSell swaps the two
    // numbers.
    buybtn->setLocalZOrder(2);
    sellbtn->setLocalZOrder(1);
  }
}

void AuctionUI::showSell() {
  trail("sellbtn");
  hideLayers();
  selectView = kSell;
  setShown(recordlight, false);
  setShown(btnbg, false);
  setShown(selllight, true);
  setShown(recordbtn, true);
  // Built on the first visit and reused afterwards, so the layer keeps its state between tab
  // changes.
  if (!sell) {
    sell = AuctionSell::createView(std::dynamic_pointer_cast<AuctionUI>(shared_from_this()));
    addLayer(sell->node);
  }
  setShown(sell->node, true);
  if (buybtn && sellbtn) {
    sellbtn->setLocalZOrder(2);
    buybtn->setLocalZOrder(1);
  }
}

void AuctionUI::showRecord() {
  trail("recordbtn");
  hideLayers();
  selectView = kRecord;
  // btnbg, recordbtn and the order of the tab buttons are not touched here, so they stay as the
  // previous tab left them.
  setShown(selllight, false);
  setShown(recordlight, true);
  if (!record) {
    record = AuctionRecord::createView();
    addLayer(record->node);
  }
  setShown(record->node, true);
}

void AuctionUI::onClose() {
  auto& events = core::eventMgr();
  // Removed with the handler stored in onShow, so each opening registers afresh without piling up
  // listeners.
  events.removeListener(core::EventType::AuctionUIsetT, onSetT_);
  if (buy) buy->onClose();
  if (sell) sell->onClose();
  if (record) record->onClose();
  core::command().unbind(AuctionBuy::kRefresh);
  // Takes down the loading overlay under this window's wait key, so a request still running cannot
  // leave it on screen after closing.
  waitHide();
}

bool AuctionUI::backHandler() {
  waitHide();
  close();
  return true;
}

}  // namespace game
