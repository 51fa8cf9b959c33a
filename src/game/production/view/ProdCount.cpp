/*
 * Shows the results of a ten-times speed-up row by row and then the total. The data is handed over
 * through buildingMgr().prodCount: ctor copies it, so it must be filled before the window is
 * built, and onClose empties it. onShow lays out all rows hidden, a timer reveals them one at a
 * time, and the last one runs the command "item show", which leads back to showTotal. Until then
 * isClose stays false and holds the window open.
 */
#include "game/production/view/ProdCount.h"

#include <algorithm>

#include "core/Command.h"
#include "core/Services.h"
#include "game/production/BuildingData.h"
#include "game/production/BuildingMgr.h"
#include "game/production/view/ViewKit.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "ui/ScrollLists.h"

namespace game {

namespace pv = production_view;

engine::NodePtr ProdItem::create(std::uint32_t type, std::int64_t multiplier) {
  auto row = engine::ui::Layout::create();
  row->setContentSize({kWidth, kHeight});
  // The figure is the output for the building type alone, the same in every row; the multiplier
  // stands beside it and is not worked into it.
  auto count = engine::ui::Text::create(std::to_string(BuildingData::obtainCoinCount(type)), "", 22);
  count->setName("num");
  count->setAnchorPoint({0, 0.5});
  count->setPosition({20, kHeight / 2});
  row->addChild(count);
  auto icon = engine::ui::ImageView::create(type == kBuildingTypeWaterFactory ? "building_holy.png" : "building_coin.png",
                                            engine::ui::TextureResType::kPlist);
  icon->setName("icon");
  // Placed from the measured width of the number: a text 60 wide ends at 80, which puts the icon
  // at x = 110.
  icon->setPosition({20 + count->getContentSize().width + 30, kHeight / 2});
  row->addChild(icon);
  if (multiplier >= 2) {
    auto m = engine::ui::Text::create("X" + std::to_string(multiplier), "", 22);
    m->setName("multiple");
    m->setPosition({kWidth - 60, kHeight / 2});
    row->addChild(m);
  }
  auto line = engine::ui::ImageView::create("holy_divide_line.png", engine::ui::TextureResType::kPlist);
  line->setName("line");
  line->setPosition({kWidth / 2, 1});
  row->addChild(line);
  return row;
}

void ProdCount::ctor() {
  isClose = false;
  const auto& given = buildingMgr().prodCount;
  // Without a handed-over result, or with type 0, the window falls back to the sun well.
  type = given.given && given.type != 0 ? given.type : kBuildingTypeWaterFactory;
  list = given.list;
  sum = given.sum;
  pv::setShown(field("bg3.slider"), false);
  pv::setShown(field("bg3.container"), false);
  pv::setShown(field("bg1.confirm"), false);
  pv::setFrame(field("bg3.container.bigholy"), BuildingMgr::speedArt(type).bigIcon);
  field("bg3.container.holyCount");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<ProdCount>(weak.lock()); };
  if (auto b = fieldAs<engine::ui::Widget>("bg1.confirm")) {
    b->setTouchEnabled(true);
    b->addTouchEventListener([self](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t != engine::ui::TouchEventType::kEnded) return;
      if (auto w = self()) w->onConfirm();
    });
  }
  if (auto view = fieldAs<engine::ui::ScrollView>("bg3.ScrollView")) view->setTouchEnabled(true);
}

void ProdCount::onShow() {
  isClose = false;
  rows.clear();
  shownRows = 0;
  for (auto m : list) {
    auto row = ProdItem::create(type, m);
    row->setVisible(false);
    rows.push_back(row);
  }
  auto view = fieldAs<engine::ui::ScrollView>("bg3.ScrollView");
  // The hidden rows are handed over together, so the list is laid out once for its full length and
  // revealing a row moves nothing.
  if (view) ui::initScrollviewWith(view, rows, 1, 0, 5, 0, 2);
  if (rows.empty()) {
    // Nothing to reveal: the total is all there is.
    showTotal();
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  reveal_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto w = std::static_pointer_cast<ProdCount>(weak.lock())) w->revealNext();
      },
      kRowSeconds);
}

void ProdCount::revealNext() {
  // Covers a tick that finds no row left, which would otherwise index past the end.
  if (shownRows >= rows.size()) {
    reveal_ = core::timerMgr().killTimer(reveal_);
    return;
  }
  rows[shownRows]->setVisible(true);
  ++shownRows;
  if (auto view = fieldAs<engine::ui::ScrollView>("bg3.ScrollView")) {
    const double viewHeight = view->getContentSize().height;
    double shownHeight = 5;
    // Adds 2 between rows but not before the first: three rows of 40 give 5 + 40 + 42 + 42 = 129.
    for (std::size_t i = 0; i < shownRows; ++i) shownHeight += rows[i]->getContentSize().height + (i ? 2 : 0);
    // No scrolling while the revealed rows still fit in the view.
    if (shownHeight > viewHeight) {
      const double inner = view->getInnerContainerSize().height;
      // Content offset that keeps the newest row at the bottom of the view.
      const double y = std::min(0.0, -(inner - shownHeight - 5));
      view->scrollToOffset({0, y}, 0.3, true);
    }
  }
  if (shownRows == rows.size()) {
    // The timer ends before the command runs, so no further tick follows the total. The command
    // has an effect only once bindItemShow has bound it.
    reveal_ = core::timerMgr().killTimer(reveal_);
    core::command().run("item show", {});
  }
}

void ProdCount::showTotal() {
  // From here on onBeforeClose lets the window go; the empty result gets here directly from
  // onShow.
  isClose = true;
  pv::setShown(field("bg3.container"), true);
  pv::setShown(field("bg1.confirm"), true);
  auto count = field("bg3.container.holyCount");
  // The text is set before the icon is placed, because the icon's position depends on the new
  // width.
  pv::setText(count, std::to_string(sum));
  if (auto big = field("bg3.container.bigholy"); big && count) {
    // Puts the icon's left edge at the number's right edge for whatever anchors they have: x 100,
    // width 80 and anchor 0.5 end at 140, and an icon 40 wide with anchor 0.5 goes to 160.
    const double right = count->getPositionX() + count->getContentSize().width * (1 - count->getAnchorPoint().x);
    big->setPositionX(right + big->getContentSize().width * big->getAnchorPoint().x);
  }
}

void ProdCount::onConfirm() {
  pv::trail(pv::clickText(kName, "confirm"));
  pv::setShown(field("bg3.container"), false);
  // Holds a reference of its own, so the window stays alive until this call returns.
  std::shared_ptr<ui::UIWindow> me = std::static_pointer_cast<ui::UIWindow>(shared_from_this());
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindow(me);
}

void ProdCount::onClose() {
  pv::setShown(field("bg3.container"), false);
  // Emptied so that the next window cannot pick up this result again.
  buildingMgr().prodCount = {};
  reveal_ = core::timerMgr().killTimer(reveal_);
}

// Stops the reveal for a window dropped without onClose, and tolerates services that are already
// gone.
void ProdCount::dispose() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) reveal_ = timers->killTimer(reveal_);
  rows.clear();
}

void registerProdCountWindows() {
  ui::createUIClass<ProdCount>(ProdCount::kName, ProdCount::kLayout, ui::kPopSmallToBig);
}

void bindItemShow() {
  // Bound once; it acts on the result window shown now.
  core::command().bind("item show", [](const core::Command::Args&) {
    auto* pop = core::Services::current().find<manager::PopMgr>();
    // With no result window open the command does nothing and still returns an empty value.
    if (auto w = pop ? std::dynamic_pointer_cast<ProdCount>(pop->getWindow(ProdCount::kName)) : nullptr) w->showTotal();
    return core::Value();
  });
}

}  // namespace game
