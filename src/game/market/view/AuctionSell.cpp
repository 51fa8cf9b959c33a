// The sell tab with its rows and dialogs, and the sales-log tab.
#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/market/AuctionData.h"
#include "game/market/view/AuctionUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/tables/ShopTables.h"
#include "ui/ControlEdits.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"

namespace game {

using auction::AuctionRow;
using auction::RowKind;
using ui::setShown;
using ui::setText;

namespace {

constexpr double kRowGap = 6;

void saveTrail(const std::string& text) {
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) a->save("UI", text);
}

// Gives a control its press scaling and runs fn when the touch ends on it. A null node, from a
// layout without that control, is skipped.
void onRelease(const engine::NodePtr& n, std::function<void()> fn) {
  if (!n) return;
  ui::createScaleButton(n);
  ui::addTouchEnded(n, [f = std::move(fn)](const display::TouchArgs&) { f(); });
}

template <class Row>
void layRows(const engine::NodePtr& area, const std::vector<std::shared_ptr<Row>>& rows) {
  // An area that is missing or is no scroll view leaves the rows unplaced; rows without a node are
  // left out.
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(area);
  if (!view) return;
  std::vector<engine::NodePtr> nodes;
  for (const auto& r : rows)
    if (r && r->node) nodes.push_back(r->node);
  ui::initScrollviewWith(view, nodes, 1, 0, 0, 0, kRowGap);
}

// Guards the row buttons: false once the window is gone or while another tab is selected, so such
// a touch does nothing.
bool sellSelected(const std::weak_ptr<AuctionUI>& win) {
  auto w = win.lock();
  return w && w->selectView == AuctionUI::kSell;
}

}  // namespace

// --- sell rows ----------------------------------------------------------------------------

std::shared_ptr<AuctionSellUntil> AuctionSellUntil::createView(std::weak_ptr<AuctionUI> win) {
  auto r = std::make_shared<AuctionSellUntil>();
  r->win = std::move(win);
  // A failed load still returns the object, with its controls unset, so callers get no null
  // pointer.
  if (!r->load(kLayout)) return r;
  r->sjlabel = r->need("sjlabel");
  r->wsjlabel = r->need("wsjlabel");
  r->shangjiabtn = r->need("shangjiabtn");
  r->xiugaibtn = r->need("xiugaibtn");
  r->xiajiabtn = r->need("xiajiabtn");
  r->coin = r->need("coin");
  r->kuan = r->need("kuan");
  r->jinbi = r->need("jinbi");
  r->name = r->need("name");
  r->type = r->need("type");
  r->num = r->need("num");
  r->money = r->need("money");
  r->time = r->need("time");
  return r;
}

void AuctionSellUntil::refreshData(const AuctionRow& r) {
  // The row is copied, so a button acts on what was drawn even after the model has replaced its
  // lists.
  row = r;
  const bool listed = r.shangjia == RowKind::Shang;
  // A bag stack gets the listing button and its label; an own listing gets the price, the time
  // left and the two buttons that change or withdraw it.
  setShown(wsjlabel, !listed);
  setShown(shangjiabtn, !listed);
  for (const auto& n : {sjlabel, xiajiabtn, xiugaibtn, money, time, jinbi}) setShown(n, listed);
  AuctionCommon::setMoneyCoin(r.cointype, {jinbi});
  AuctionCommon::setCoin(r.leixin, r.coin, {coin}, true);
  AuctionCommon::setKuan(r.coinbg, {kuan});
  setText(name, r.name);
  setText(type, "T" + std::to_string(r.t));
  setText(num, auction::numberText(r.count));
  setText(money, auction::numberText(r.money));
  if (listed) {
    if (auto left = auction::timeLeftText(r.start_time, gameData().getServerTime())) setText(time, *left);
  }
  // The handlers sit on the row's own nodes, so they hold it weakly; a shared pointer there would
  // keep the row alive through itself.
  std::weak_ptr<AuctionSellUntil> weak = std::static_pointer_cast<AuctionSellUntil>(shared_from_this());
  auto self = [weak] { return weak.lock(); };
  onRelease(shangjiabtn, [self] {
    saveTrail("[AuctionSell] click [shangjiabtn]");
    auto s = self();
    if (s && s->row && s->row->shangjia == RowKind::Weishang && sellSelected(s->win)) auctionData().setAuctionUp(*s->row);
  });
  onRelease(xiugaibtn, [self] {
    saveTrail("[AuctionSell] click [xiugaibtn]");
    auto s = self();
    if (s && s->row && s->row->shangjia == RowKind::Shang && sellSelected(s->win)) auctionData().setModifylist(*s->row);
  });
  onRelease(xiajiabtn, [self] {
    saveTrail("[AuctionSell] click [xiajiabtn]");
    auto s = self();
    // Taking a listing down needs its cargo id alone and goes straight to the command, while the
    // other two buttons hand the whole row to the model.
    if (s && s->row && s->row->shangjia == RowKind::Shang && sellSelected(s->win))
      core::command().run("xiajia", {core::Value(s->row->cargo_id)});
  });
}

// --- sell tab -----------------------------------------------------------------------------

std::shared_ptr<AuctionSell> AuctionSell::createView(std::weak_ptr<AuctionUI> win) {
  auto s = std::make_shared<AuctionSell>();
  s->win = std::move(win);
  if (!s->load(kLayout)) return s;
  s->scrollview = s->need("scrollview");
  s->initView();
  std::weak_ptr<AuctionSell> weak = s;
  // The listener stays in the event manager until onClose, so it holds the tab weakly.
  s->onView_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto t = weak.lock()) t->initView();
  });
  core::eventMgr().addListener(core::EventType::AuctionSellView, s->onView_);
  return s;
}

void AuctionSell::initView() {
  auto& model = auctionData();
  // A copy, because the own listings are appended to it and the model's list must stay as it is.
  std::vector<AuctionRow> list = model.getWshangjiaList();
  const auto& own = model.getShangjialist();
  list.insert(list.end(), own.begin(), own.end());
  rows.clear();
  // Drawn back to front: bag stacks A, B and own listings X, Y appear as Y, X, B, A, so the own
  // listings come first.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    auto r = AuctionSellUntil::createView(win);
    r->refreshData(*it);
    // rows owns the row objects; their touch handlers hold weak pointers and would do nothing for
    // a row not kept here.
    rows.push_back(std::move(r));
  }
  layRows(scrollview, rows);
}

void AuctionSell::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>())
    events->removeListener(core::EventType::AuctionSellView, onView_);
}

// --- sales log ----------------------------------------------------------------------------

std::shared_ptr<AuctionRecordUntil> AuctionRecordUntil::createView() {
  auto r = std::make_shared<AuctionRecordUntil>();
  if (!r->load(kLayout)) return r;
  r->vector = r->need("vector");
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(r->node)) w->setTouchEnabled(false);
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(r->vector)) w->setTouchEnabled(false);
  return r;
}

void AuctionRecordUntil::refreshData(const auction::SaleRow& row) {
  markup = auction::saleMarkup(row);
  if (!vector) return;
  // Without this a second refresh would draw over the first text.
  vector->removeAllChildren();
  ui::RichTextLayout l;
  l.width = vector->getContentSize().width;
  ui::RichTextUtil::DisposeRichText(markup, vector, l);
}

std::shared_ptr<AuctionRecord> AuctionRecord::createView() {
  auto s = std::make_shared<AuctionRecord>();
  if (!s->load(kLayout)) return s;
  s->scrollview = s->need("scrollview");
  s->initView();
  std::weak_ptr<AuctionRecord> weak = s;
  s->onView_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto t = weak.lock()) t->initView();
  });
  core::eventMgr().addListener(core::EventType::AuctionRecordView, s->onView_);
  return s;
}

void AuctionRecord::initView() {
  const auto& list = auctionData().getSaleList();
  rows.clear();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    auto r = AuctionRecordUntil::createView();
    r->refreshData(*it);
    rows.push_back(std::move(r));
  }
  layRows(scrollview, rows);
}

void AuctionRecord::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>())
    events->removeListener(core::EventType::AuctionRecordView, onView_);
}

// --- listing dialog -----------------------------------------------------------------------

void AuctionUp::lookUp() {
  ui::initLayout(layout);
  text1 = field("text1");
  numlabel = field("numlabel");
  sub1 = field("sub1");
  add1 = field("add1");
  sub2 = field("sub2");
  add2 = field("add2");
  sjbtn = field("sjbtn");
  canclebtn = field("canclebtn");
  coin = field("coin");
  kuan = field("kuan");
  name = field("name");
  realnum = field("realnum");
  baifenbi = field("baifenbi");
  danjialabel = field("danjialabel");
}

// Wires the step, confirm and cancel buttons for both dialogs. Each entry holds a button, what it
// changes (1 the count, 2 the percent) and the direction. A press starts the repeat timer, a
// release makes a step, and a touch cancel just stops the timer. With countSteps false the count
// buttons get no handlers.
void AuctionUp::hookButtons(bool countSteps) {
  std::weak_ptr<AuctionUp> weak = std::dynamic_pointer_cast<AuctionUp>(shared_from_this());
  auto self = [weak] { return weak.lock(); };
  std::vector<std::tuple<engine::NodePtr, int, int>> steps = {{sub2, 2, -1}, {add2, 2, 1}};
  if (countSteps) {
    steps.emplace_back(sub1, 1, -1);
    steps.emplace_back(add1, 1, 1);
  }
  for (const auto& [button, which, dir] : steps) {
    if (!button) continue;
    ui::createScaleButton(button);
    const int w = which, d = dir;
    ui::addTouchBegan(button, [self, w, d](const display::TouchArgs&) {
      if (auto s = self()) s->pressStep(w, d);
    });
    ui::addTouchEnded(button, [self, w, d](const display::TouchArgs&) {
      if (auto s = self()) s->releaseStep(w, d);
    });
    ui::addTouchCancel(button, [self](const display::TouchArgs&) {
      if (auto s = self()) s->cancelStep();
    });
  }
  onRelease(sjbtn, [self] {
    if (auto s = self()) s->confirm();
  });
  onRelease(canclebtn, [self] {
    auto s = self();
    if (!s) return;
    saveTrail(std::string("[") + s->nameOf() + "] click [canclebtn]");
    // Uses nameOf() and not kName, because both dialogs run this handler.
    core::command().run("ui hide", {core::Value(s->nameOf())});
  });
}

void AuctionUp::ctor() {
  lookUp();
  auto& model = auctionData();
  row = model.getAuctionUp();
  bagCount = row ? static_cast<std::int64_t>(row->count) : 0;
  // Starts from the percent held in the model, where step() stores each change.
  percent = model.Uppersent;
  count = 1;
  if (text1) {
    // text1 serves as a placeholder: it is hidden, and the input field takes over its size,
    // anchor, position and draw order.
    text1->setVisible(false);
    const auto size = text1->getContentSize();
    input = ui::TextInput::create(size.width, size.height);
    input->setMaxByteLength(8);
    input->setFontColor(engine::Color3B{255, 174, 1});
    input->setFontSize(24);
    input->setAnchorPoint(text1->getAnchorPoint());
    input->setPosition(text1->getPosition());
    input->setName("input");
    if (text1->getParent()) text1->getParent()->addChild(input, text1->getLocalZOrder());
    input->setText("1");
  }
  setShown(numlabel, false);
  hookButtons(true);
}

void AuctionUp::onShow() {
  redraw();
  std::weak_ptr<AuctionUp> weak = std::dynamic_pointer_cast<AuctionUp>(shared_from_this());
  // Any earlier timer is stopped first, so showing the dialog twice leaves one poll running.
  input_ = core::timerMgr().killTimer(input_);
  input_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto s = weak.lock()) s->inputTick();
      },
      kTick);
}

// Stops redraw_ as well, which the repricing dialog sets in its onShow.
void AuctionUp::onClose() {
  auto& timers = core::timerMgr();
  input_ = timers.killTimer(input_);
  hold_ = timers.killTimer(hold_);
  redraw_ = timers.killTimer(redraw_);
}

// The goods' value at 100 %: 0 when the market table has the item without a value, 1 when there is
// no row or no table entry. A value of 50 at 120 % is shown as 60.
double AuctionUp::unitValue() const {
  auto market = row ? server::findMarket(row->coin) : nullptr;
  return market ? market->value.value_or(0) : 1;
}

void AuctionUp::redraw() {
  if (row) {
    AuctionCommon::setCoin(row->leixin, row->coin, {coin}, false);
    setText(name, row->name);
    ui::setImage(kuan, ItemData::getItemBgUrl(row->coinbg));
  }
  setText(realnum, "背包数量:" + std::to_string(bagCount));
  setText(baifenbi, "当前单价:" + std::to_string(percent) + "%");
  const std::string shown = std::to_string(count);
  // Written only when it differs, since the poll redraws on every tick and would otherwise keep
  // setting the field while the player types.
  if (input && input->getText() != shown) input->setText(shown);
  setText(danjialabel, auction::numberText(auction::unitPrice(unitValue(), percent)));
}

// Reads the field on a timer instead of waiting for an edit event. With 20 in the bag a typed 25
// becomes 20, and redraw writes that back into the field.
void AuctionUp::inputTick() {
  if (!input) return;
  count = auction::typedCount(input->getText(), bagCount);
  redraw();
}

void AuctionUp::step(int which, int dir) {
  if (which == 1) {
    count = dir < 0 ? auction::countDown(count) : auction::countUp(count, bagCount);
  } else {
    percent = dir < 0 ? auction::percentDown(percent) : auction::percentUp(percent);
    auctionData().Uppersent = percent;
  }
  redraw();
}

void AuctionUp::pressStep(int which, int dir) {
  static constexpr const char* kNames[] = {"sub1", "add1", "sub2", "add2"};
  // The index for which 2 and dir -1 is (2 - 1) * 2 + 0 = 2, the name sub2.
  saveTrail(std::string("[") + nameOf() + "] click [" + kNames[(which - 1) * 2 + (dir > 0 ? 1 : 0)] + "]");
  // A fresh hold state makes the repeat start over with each press; held_.tick() then decides
  // which timer ticks make a step.
  held_ = auction::HeldStep();
  hold_ = core::timerMgr().killTimer(hold_);
  std::weak_ptr<AuctionUp> weak = std::dynamic_pointer_cast<AuctionUp>(shared_from_this());
  hold_ = core::timerMgr().startTimer(
      [weak, which, dir](double) {
        auto s = weak.lock();
        if (s && s->held_.tick()) s->step(which, dir);
      },
      kTick);
}

// The timer is stopped before the step, so a tap too short to repeat moves by exactly one; after a
// long hold this adds one last step.
void AuctionUp::releaseStep(int which, int dir) {
  hold_ = core::timerMgr().killTimer(hold_);
  step(which, dir);
}

// A cancelled touch makes no final step; steps already repeated during the hold stay.
void AuctionUp::cancelStep() { hold_ = core::timerMgr().killTimer(hold_); }

void AuctionUp::confirm() {
  saveTrail("[AuctionUp] click [sjbtn]");
  // An empty bag brings the count to 0: nothing is sent and the dialog just closes.
  if (row && count > 0) {
    core::Value goods = core::Value::object({{"cate", core::Value(row->leixin)},
                                             {"objid", core::Value(row->coin)},
                                             {"val", core::Value(static_cast<double>(count))}});
    core::command().run("shangjia", {goods, core::Value(percent)});
  }
  core::command().run("ui hide", {core::Value(kName)});
}

// --- repricing dialog ---------------------------------------------------------------------

void AuctionModify::ctor() {
  lookUp();
  row = auctionData().getModifylist();
  // Starts from the listing's own percent, not the one held in the model; without a row it is 100.
  percent = row ? static_cast<int>(row->percent) : auction::kPercentStart;
  count = 1;
  bagCount = row ? static_cast<std::int64_t>(row->count) : 0;
  setShown(text1, false);
  // Repricing does not change the count, so both count buttons are disabled and greyed, and
  // hookButtons(false) gives them no handlers.
  for (const auto& n : {sub1, add1}) {
    ui::setUsable(n, false);
    if (n) n->setColor(engine::Color3B{128, 128, 128});
  }
  hookButtons(false);
}

void AuctionModify::onShow() {
  std::weak_ptr<AuctionModify> weak = std::dynamic_pointer_cast<AuctionModify>(shared_from_this());
  redraw_ = core::timerMgr().runNextFrame([weak] {
    if (auto s = weak.lock()) {
      // The callback has run, so the id is cleared and onClose has no spent timer to stop.
      s->redraw_ = 0;
      s->redraw();
    }
  });
}

void AuctionModify::redraw() {
  if (row) {
    AuctionCommon::setCoin(row->leixin, row->coin, {coin}, false);
    setText(name, row->name);
    ui::setImage(kuan, ItemData::getItemBgUrl(row->coinbg));
  }
  setText(numlabel, std::to_string(count));
  setText(realnum, "背包数量:" + auction::numberText(row ? row->count : 0));
  setText(baifenbi, "当前单价:" + std::to_string(percent) + "%");
  setText(danjialabel, auction::numberText(auction::unitPrice(unitValue(), percent)));
}

void AuctionModify::confirm() {
  saveTrail("[AuctionModify] click [sjbtn]");
  // Sends the cargo id and the new percent but no count; without a row the dialog just closes.
  if (row) core::command().run("marketxiugai", {core::Value(row->cargo_id), core::Value(percent)});
  core::command().run("ui hide", {core::Value(kName)});
}

// Both dialogs share AuctionUp's layout and differ in class, so a control renamed in that layout
// affects the two of them.
void registerAuctionWindows() {
  ui::createUIClass<AuctionUI>(AuctionUI::kName, AuctionUI::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<AuctionUp>(AuctionUp::kName, AuctionUp::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<AuctionModify>(AuctionModify::kName, AuctionUp::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
