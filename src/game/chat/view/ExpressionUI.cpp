/*
 * Builds a recycling grid of animated emoticons and turns a touch on one into an `AddExp` event.
 * The table asks makeRow for row nodes and fill for their contents; fill stores a code and an icon
 * in the FaceItem kept on each background, and pick later reads the code back from there. A touch
 * therefore needs no knowledge of the grid, just of the background it hit. The view must be owned
 * by a shared pointer before ctor runs, since the table's callbacks hold it weakly.
 */
#include "game/chat/view/ExpressionUI.h"

#include <algorithm>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/AnimateSprite.h"
#include "display/UIMgr.h"
#include "game/chat/ExpressionData.h"
#include "game/chat/view/ChatAddRules.h"
#include "game/chat/view/ChatRecord.h"
#include "game/player/AccountTips.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "ui/TableLists.h"
#include "ui/UIClass.h"

namespace game {

namespace {

constexpr const char* kFaceKey = "chat.face";

ExpressionData* expressions() {
  return dynamic_cast<ExpressionData*>(core::Services::current().find<ui::ExpressionData>());
}

}  // namespace

FaceItem* faceItem(engine::Node& background) { return background.getExtra<FaceItem>(kFaceKey); }

engine::NodePtr ChatFace::getFaceBg(const engine::NodePtr& parent, double x, double y) {
  auto bg = engine::Sprite::create();
  if (engine::director().getSpriteFrameCache().getSpriteFrameByName(kBg)) bg->setSpriteFrame(std::string(kBg));
  bg->setContentSize({chat_add::kFaceCell, chat_add::kFaceCell});
  bg->setPosition({x + 31, y + 25});
  // Starts without a code, so pick ignores the background until fill has given it one.
  bg->setExtra(kFaceKey, FaceItem{});
  // Not swallowed: a drag that starts on an emoticon picks it and scrolls the grid.
  std::weak_ptr<engine::Node> weak = bg;
  display::UIMgr::registerScriptHandler(
      bg,
      [weak](const display::TouchArgs&) {
        if (auto self = weak.lock()) pick(*self);
      },
      display::UIMgr::Phase::kBegan, true);
  if (parent) parent->addChild(bg);
  return bg;
}

// Goes from code to number, from number to key and from key to frame list. A miss at the first two
// steps, or no expression table, gives null; fill stores that as an empty icon and the code stays
// pickable.
engine::NodePtr ChatFace::getFace(const std::string& code, const engine::NodePtr& parent, double x, double y) {
  const auto n = chat_add::faceNumber(code);
  const auto key = n ? ExpressionData::getValuebyKey(*n) : std::nullopt;
  auto* table = expressions();
  if (!key || !table) return nullptr;
  auto face = display::AnimateSprite::create(table->getFrameList(*key), true, 1, 0.2, true);
  face->setScale(1.2);
  face->setPosition({x, y});
  if (parent) parent->addChild(face, 1);
  return face;
}

void ChatFace::pick(const engine::Node& background) {
  auto* item = faceItem(const_cast<engine::Node&>(background));
  // Cells past the end of the list are hidden and hold no code; either is enough to drop the
  // touch.
  if (!item || !item->data || !background.isVisible()) return;
  auto* table = expressions();
  if (table && table->canAdd()) {
    core::eventMgr().dispatch(core::EventType::AddExp, core::Value(*item->data));
  } else {
    showErrorTip(ExpressionData::kTooMany);
  }
}

std::shared_ptr<ExpressionUI> ExpressionUI::createView() { return display::createNode<ExpressionUI>(); }

void ExpressionUI::ctor() {
  layout = ui::getLayout(kLayout);
  if (!layout) {
    core::logMgr().error("emoticon picker: layout missing:", kLayout);
    layout = engine::Node::create();
  }
  addChild(layout);
  setContentSize(layout->getContentSize());
  sc = chatControl(layout, "sc", kLayout);
  bg = chatControl(layout, "bg", kLayout);
  typelist = ExpressionData::getShowList();
  // The layout's `sc` just lends its position and size; the table that takes its place is a child
  // of `bg`.
  sc->setVisible(false);
  const engine::Size size = sc->getContentSize();
  // The table belongs to this view, so a strong pointer in its callbacks would form a cycle and
  // keep both alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  table = ui::createTableView(
      ui::TableData::of(typelist),
      [weak](int) -> engine::NodePtr {
        auto self = std::dynamic_pointer_cast<ExpressionUI>(weak.lock());
        return self ? self->makeRow() : nullptr;
      },
      [weak](const ui::TableData&, engine::Node& view, int r, int c, int) {
        if (auto self = std::dynamic_pointer_cast<ExpressionUI>(weak.lock())) self->fill(view, r, c);
      },
      sc->getPosition() + engine::Vec2{-15, -20}, size, {size.width, chat_add::kFaceCell}, bg, nullptr,
      chat_add::kFaceColumns);
}

engine::NodePtr ExpressionUI::makeRow() {
  auto row = engine::Node::create();
  row->setContentSize({chat_add::kFaceCell * chat_add::kFaceColumns, chat_add::kFaceCell});
  std::vector<engine::NodePtr> made;
  for (int c = 1; c <= chat_add::kFaceColumns; ++c) made.push_back(ChatFace::getFaceBg(row, (c - 1) * chat_add::kFaceCell, 0));
  // The row's address is the key under which fill finds its backgrounds again; a row not entered
  // here would stay blank.
  rows_[row.get()] = std::move(made);
  return row;
}

// Runs again for the same cell whenever the table reuses a row, so whatever the cell showed before
// has to go first. Columns count from 1, the stored backgrounds from 0.
void ExpressionUI::fill(engine::Node& row, int r, int c) {
  ui::setTableCellIndex(row, r);
  auto it = rows_.find(&row);
  if (it == rows_.end() || c < 1 || c > static_cast<int>(it->second.size())) return;
  auto& background = it->second[static_cast<std::size_t>(c - 1)];
  FaceItem* item = faceItem(*background);
  if (!item) return;
  if (item->icon) item->icon->removeFromParent();
  item->icon = nullptr;
  item->data = chat_add::faceAt(typelist, r, c);
  // With 48 codes at five a row, the tenth row has three, and its last two backgrounds hide.
  background->setVisible(item->data.has_value());
  if (item->data) {
    // The icon is a child of the row, not of the background, so hiding the background would not
    // hide it; that is why it is removed by itself above.
    item->icon = ChatFace::getFace(*item->data, row.shared_from_this(),
                                   background->getPositionX(), background->getPositionY());
  }
}

// The map is ordered by node address, so the cells are sorted by row index * 10 + column: the
// third cell of row 2 gets 22. This holds for up to ten columns; a row without an index counts as
// 0.
std::vector<engine::NodePtr> ExpressionUI::items() const {
  std::vector<std::pair<int, engine::NodePtr>> ordered;
  for (const auto& [row, made] : rows_) {
    const int r = ui::tableCellIndex(*const_cast<engine::Node*>(row)).value_or(0);
    for (std::size_t i = 0; i < made.size(); ++i) ordered.emplace_back(r * 10 + static_cast<int>(i), made[i]);
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<engine::NodePtr> out;
  for (auto& [k, n] : ordered) out.push_back(n);
  return out;
}

}  // namespace game
