/*
 * Runs the window where the player picks a product and spends energy to make it. A tap in the list
 * goes through its callback to select, which stores the product and the cost that onCreate later
 * checks before sending. The ledger's callback then clears the making id, and the PaperCreate
 * event shows the success and frees the button. Coin and record events redraw the list, because
 * its frames depend on what can be made now. The callbacks hold weak pointers, so one that fires
 * after its node is gone leaves the node alone.
 */
#include "game/paper/view/PaperCreateUI.h"

#include <algorithm>
#include <cstdio>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/paperq.h"
#include "game/paper/view/PaperLevelupUI.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/player/ports/Neighbours.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/TableLists.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
using P = PaperUICommon;
using TouchArgs = display::TouchArgs;

constexpr engine::Size kCellSize{280, P::kRowHeight};

using ui::setText;
using ui::setImage;
void shown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Switches touch and look together; a null node or one that is not a widget is left as it is.
void enable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) {
    w->setEnabled(on);
    w->setBright(on);
  }
}

}  // namespace

// --- PaperList -------------------------------------------------------------------------

void PaperList::build(OnSelect onSelect) {
  onSelect_ = std::move(onSelect);
  products = P::sortedProducts();
  // The table's callbacks are kept with this node, so a strong pointer in them would form a cycle
  // and keep the list alive. Taking a weak one needs the list to be owned by a shared pointer
  // already, so build cannot run from a constructor.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto slider = engine::ui::Slider::create(P::kFolder + "sliderbg.png", P::kFolder + "sliderbar.png");
  slider->setRotation(90);
  slider->setPosition({292, 138});
  slider->setScaleX(0.92);
  addChild(slider);
  ui::createTableView(
      ui::TableData{},
      [weak](int) -> engine::NodePtr {
        auto self = std::dynamic_pointer_cast<PaperList>(weak.lock());
        if (!self) return nullptr;
        engine::NodePtr cell = ui::getLayout(kItemLayout);
        // If the layout fails to load, a plain node stands in so that the table still gets a cell.
        if (!cell) cell = engine::Node::create();
        self->cells.push_back(cell);
        return cell;
      },
      [weak](const ui::TableData&, engine::Node& view, int row, int, int) {
        if (auto self = std::dynamic_pointer_cast<PaperList>(weak.lock())) self->fill(view, row);
      },
      {0, 0}, kViewSize, kCellSize, shared_from_this(), slider);
  if (auto* st = ui::tableListState(*this)) {
    st->touchCell = [weak](engine::Node&, std::size_t n, int) {
      if (auto self = std::dynamic_pointer_cast<PaperList>(weak.lock())) self->touch(n);
    };
    // The table was created with empty data. The count is set once touchCell is in place, and the
    // reload then draws the rows.
    st->dataLen = products.size();
    if (st->tableView) st->tableView->reloadData();
    st->setSliderCell(0);
  }
}

void PaperList::fill(engine::Node& cell, int row) {
  ui::setTableCellIndex(cell, row);
  const std::size_t n = static_cast<std::size_t>(row);
  // Rows count from 1, so row 1 shows products[0]. Row 0 fails the first test, and a negative row
  // wraps to a huge number and fails the second.
  const server::PaperCreatePtr product = n >= 1 && n <= products.size() ? products[n - 1] : nullptr;
  server::ItemPtr item = product ? server::findItem(product->item_id) : nullptr;
  // A cell can be filled again for another row, so visibility is set both ways on each fill;
  // otherwise an earlier product's icon or mark could linger.
  for (const char* name : {"icon", "name", "frame"}) shown(ui::fieldPath(cell, name), item != nullptr);
  shown(ui::fieldPath(cell, "lock"), product && product == selected);
  if (!item) return;  // no design row: the cell stays unfilled
  if (auto url = ItemData::getItemUrl(product->item_id)) setImage(ui::fieldPath(cell, "icon"), *url);
  setText(ui::fieldPath(cell, "name"), item->name.value_or(""));
  // The frame depends on canCreate, and so on the energy held and the learned level; a change in
  // either needs a redraw.
  setImage(ui::fieldPath(cell, "frame"),
           P::kFolder + P::frameOf(item->quality.value_or(0), PaperSkillData::canCreate(*product)));
}

void PaperList::redraw() {
  if (auto* st = ui::tableListState(*this)) {
    if (!st->tableView) return;
    // The scroll offset is saved and put back around the reload, so the player's place in the list
    // is kept.
    const engine::Vec2 at = st->tableView->getContentOffset();
    st->tableView->reloadData();
    st->tableView->setContentOffset(at);
  }
}

void PaperList::touch(std::size_t n) {
  P::trail(PaperCreateUI::kName + " click paper");
  if (n < 1 || n > products.size()) return;
  const server::PaperCreatePtr& p = products[n - 1];
  // A second tap on the selected product stops here, without a redraw or another call to
  // onSelect_.
  if (p == selected) return;
  if (!server::findItem(p->item_id)) return;  // an unfilled cell changes nothing
  // The selection is stored before the redraw because fill reads it to place the mark.
  selected = p;
  redraw();
  if (onSelect_) onSelect_(p);
}

void PaperList::onShow() {
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  const int m = P::unlockedCount(products, row ? row->paper_level_limit.value_or(0) : -1);
  if (auto* st = ui::tableListState(*this); st && st->tableView && m > 2) {
    engine::Vec2 at = st->tableView->getContentOffset();
    // The offset is held at or below 0 however large the step: from -300, a step of 350 stops at 0
    // instead of reaching 50.
    at.y = std::min(0.0, at.y + P::scrollFor(m));
    st->tableView->setContentOffset(at);
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  performWithDelay(
      [weak, m] {
        // The selection is tested inside the delayed call, so a product kept from an earlier
        // showing, or tapped in the meantime, is not replaced. With nothing unlocked, m is below 1
        // and nothing is selected.
        auto self = std::dynamic_pointer_cast<PaperList>(weak.lock());
        if (self && !self->selected && m >= 1) self->touch(static_cast<std::size_t>(m));
      },
      0);
}

// --- PaperCreateUI ---------------------------------------------------------------------

void PaperCreateUI::ctor() {
  isUpRoleTopView = true;
  const engine::Size s = getContentSize();
  setContentSize({std::max(0.0, s.width - P::kShrink), std::max(0.0, s.height - P::kShrink)});
  // Nothing is selected yet, so the message, the cover and the making panel stay hidden until
  // select shows the ones that apply.
  shown(field("bg.err_text"), false);
  shown(field("cover_bg"), false);
  shown(field("create_bg"), false);
  list = engine::makeNode<PaperList>();
  list->setPosition({15, 20});
  addChild(list, 2);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<PaperCreateUI>(weak.lock()); };
  list->build([self](const server::PaperCreatePtr& p) {
    if (auto w = self()) w->select(p);
  });
  auto create = field("create_bg.btn_create");
  P::pressStyle(create);
  display::UIMgr::addTouchEnded(create, [self](const TouchArgs&) {
    if (auto w = self()) w->onCreate();
  });
  auto levelup = field("bg.btn_levelup");
  P::pressStyle(levelup);
  display::UIMgr::addTouchEnded(levelup, [self](const TouchArgs&) {
    if (auto w = self()) w->onLevelupButton();
  });
  for (const char* path : {"text_bg.left_act_score", "text_bg.skill_text", "text_bg.item_desc", "cover_bg.item_icon",
                           "cover_bg.item_name", "create_bg.cost_text", "bg.Image_18"})
    field(path);
}

void PaperCreateUI::delayInit() {
  setImage(field("head_figure"), P::kFolder + "head_figure.png");
  setImage(field("cover_bg"), P::kFolder + "right_cover.png");
  auto mask = engine::Sprite::create(P::kFolder + "slot_mask.png");
  mask->setAnchorPoint({0, 0});
  mask->setPosition({19, 20});
  // At order 5 the mask lies above the list, which was added at 2.
  addChild(mask, 5);
}

void PaperCreateUI::onShow() {
  list->onShow();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Wraps a member function as an event handler that does nothing once the window is gone.
  auto on = [weak](void (PaperCreateUI::*fn)()) {
    return core::EventMgr::handler([weak, fn](const core::Value&, const core::EventName&) {
      if (auto w = std::dynamic_pointer_cast<PaperCreateUI>(weak.lock())) ((*w).*fn)();
    });
  };
  // The list is kept in a member because onClose needs the same entries to remove them.
  events_ = {{E::UserOther, on(&PaperCreateUI::refresh)},
             {E::UserCoinUpdate, on(&PaperCreateUI::onCoin)},
             {E::PaperCreate, on(&PaperCreateUI::onCreated)}};
  core::eventMgr().addList(events_);
  performWithDelay(
      [weak] {
        if (auto w = std::dynamic_pointer_cast<PaperCreateUI>(weak.lock())) w->refresh();
      },
      0);
}

void PaperCreateUI::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
  PaperSharedWindow::onClose();
}

void PaperCreateUI::refresh() {
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  // Without a profession the texts stay as they were.
  if (!row) return;
  // Stored as well as shown: onCoin compares against it to tell whether the energy has changed.
  left_score = CoinData::getCoinByCate(c::kCoinActiveScore);
  setText(field("text_bg.left_act_score"),
          P::fmt2("%d/%d", left_score, static_cast<std::int64_t>(row->active_score_limit.value_or(0))));
  const auto* d = PaperSkillData::getData(static_cast<std::uint32_t>(row->skill_type.value_or(0)));
  char buf[256];
  // The casts match the format's %d, and a text longer than the buffer is cut off, not overrun.
  std::snprintf(buf, sizeof buf, kLearned, static_cast<int>(row->paper_level_limit.value_or(0)), d ? d->title : "");
  setText(field("text_bg.skill_text"), buf);
  list->redraw();
}

void PaperCreateUI::onCoin() {
  const std::int64_t held = CoinData::getCoinByCate(c::kCoinActiveScore);
  // A coin event that leaves the energy unchanged ends here and costs no redraw.
  if (held == left_score) return;
  left_score = held;
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  setText(field("text_bg.left_act_score"),
          P::fmt2("%d/%d", held, row ? static_cast<std::int64_t>(row->active_score_limit.value_or(0)) : 0));
  list->redraw();
}

void PaperCreateUI::select(const server::PaperCreatePtr& product) {
  if (!product) return;
  server::ItemPtr item = server::findItem(product->item_id);
  if (!item) return;
  auto icon = field("cover_bg.item_icon");
  if (auto url = ItemData::getItemUrl(product->item_id)) setImage(icon, *url);
  if (icon) icon->setScale(0.7);
  setText(field("cover_bg.item_name"), item->name.value_or(""));
  setText(field("text_bg.item_desc"), item->desc.value_or(""));
  shown(field("cover_bg"), true);
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  // With no profession the limit is -1, so even a product whose level is empty, and counts as 0,
  // takes the locked branch.
  const double limit = row ? row->paper_level_limit.value_or(0) : -1;
  if (product->level_limit.value_or(0) > limit) {
    shown(field("create_bg"), false);
    auto err = field("bg.err_text");
    // The lock compares level_limit with the profession's paper_level_limit, but the text names
    // paper_skill_level_limit, a separate column. Keep the two apart when changing either.
    setText(err, P::fmt(kNeedLevel, static_cast<std::int64_t>(product->paper_skill_level_limit.value_or(0))));
    shown(err, true);
  } else {
    shown(field("bg.err_text"), false);
    create_need_score = PaperSkillData::createCostOf(*product);
    setText(field("create_bg.cost_text"), std::to_string(create_need_score));
    shown(field("create_bg"), true);
  }
  // This is set for a locked product too; what keeps onCreate from being tapped then is the hidden
  // create_bg, the button's parent.
  paper_to_create = product;
}

void PaperCreateUI::onCreate() {
  P::trail(kName + " click btn_create");
  if (!paper_to_create) return;
  if (coinData().checkLackCoin(c::kCoinActiveScore, create_need_score)) return;
  auto button = field("create_bg.btn_create");
  // The button goes off before the stars fly, so a second tap during the flight cannot start
  // another making.
  enable(button, false);
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(P::kHoly);
  auto from = field("bg.Image_18");
  // The position is relative to the parent, so the parent converts it to world space; without the
  // image or its parent the flight starts at the origin.
  const engine::Vec2 start = from && from->getParent() ? from->getParent()->convertToWorldSpace(from->getPosition())
                                                       : engine::Vec2{};
  // The id is copied now, so choosing another product during the flight does not change what is
  // sent.
  const auto id = static_cast<std::uint32_t>(paper_to_create->item_id);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  P::burst("xin2.png", start, {644, 132}, {}, [weak, id] {
    // The request goes out when the flight ends, even if the window has gone by then; in that case
    // its id is simply not kept.
    auto sent = PaperRequests::create(id, [weak](WaitedRequests::Id own, bool answered) {
      auto w = std::dynamic_pointer_cast<PaperCreateUI>(weak.lock());
      // Only the making this window still waits for may clear the id or free the button; the end
      // of an older one is ignored.
      if (!w || w->making_ != own) return;
      w->making_ = 0;
      // The answer frees the button with its success; a refusal or no answer frees it here.
      if (!answered) enable(w->field("create_bg.btn_create"), true);
    });
    // Without a ledger this stores 0, and the PaperCreate event then frees the button by itself.
    if (auto w = std::dynamic_pointer_cast<PaperCreateUI>(weak.lock())) w->making_ = sent;
  });
}

void PaperCreateUI::onCreated() {
  ports::effectsPort().showSuccess(kDone);
  // A late product (its wait ran out) is shown, but the making waiting now keeps the button.
  if (!making_) enable(field("create_bg.btn_create"), true);
}

void PaperCreateUI::onLevelupButton() {
  P::trail(kName + " click btn_levelup");
  P::showWindow(PaperSkillLevelupUI::kName);
  P::hideWindow(kName);
}

void registerPaperCreateWindow() {
  // The tutorial's runner opens this window by the literal "PaperCreateUI", so a change to kName
  // has to be made there too.
  ui::createUIClass<PaperCreateUI>(PaperCreateUI::kName, PaperCreateUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
