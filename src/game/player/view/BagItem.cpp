/*
 * Fills one cell from plain values. The layout's named parts are looked up once in create, and the
 * setters then load textures and texts into them, skipping a part the layout lacks. setReward
 * covers background, icon and count, ending in setItemCount, which leaves the placing of the
 * number to placeCount. The stored `reward` is also what the touch handler from showTips reads.
 */
#include "game/player/view/BagItem.h"

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "ui/UIClass.h"

namespace game {

namespace c = trans::consts;

std::shared_ptr<BagItem> BagItem::create(const std::string& layout) {
  auto cell = std::make_shared<BagItem>();
  cell->node = ui::getLayout(layout);
  if (!cell->node) {
    core::logMgr().error("BagItem: no layout", layout);
    cell->node = engine::Node::create();
    return cell;
  }
  auto part = [&](const char* name) { return ui::fieldOf(*cell->node, name); };
  cell->item_quality = part("item_quality");
  cell->item_icon = part("item_icon");
  cell->item_num = part("item_num");
  cell->item_num_line = part("item_num_line");
  cell->btn_item_delect = part("btn_item_delect");
  cell->item_bg = part("item_bg");
  return cell;
}

void BagItem::setItemIcon(std::uint32_t itemId) {
  if (!item_icon) return;
  if (itemId == 0) {
    item_icon->setVisible(false);
    return;
  }
  auto url = ItemData::getItemUrl(itemId);
  auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(item_icon);
  if (!url || !image) {
    item_icon->setVisible(false);
    return;
  }
  image->loadTexture(*url, engine::ui::TextureResType::kLocal);
  item_icon->setVisible(true);
}

void BagItem::placeCount() {
  if (!item_num) return;
  item_num->setVisible(true);
  if (w && w->isVisible()) {
    // The marker's right edge sits on the corner, so the number moves left by the marker's drawn
    // width: 20 wide at scalew 0.5 takes 10, which gives x 88.
    const double width = w->getContentSize().width * (scalew ? *scalew : 1.0);
    item_num->setPosition(kCorner.x - width, kCorner.y);
  } else {
    item_num->setPosition(kCorner);
  }
}

void BagItem::setItemCount(std::optional<std::int64_t> n) {
  // Hiding leaves `count` as it was, so the same count given later skips the rebuild and only
  // needs the marker's visibility set.
  if (!n) {
    if (item_num) item_num->setVisible(false);
    if (w) w->setVisible(false);
    return;
  }
  if (n != count) {
    count = n;
    num = *n;
    if (w) w->setVisible(false);
    if (*n >= 10000) {
      if (!w) {
        auto marker = engine::Sprite::createWithSpriteFrameName(kMarkerFrame);
        marker->setAnchorPoint({1, 0});
        marker->setPosition(kCorner);
        // The marker takes its scale only here, so scalew has to be set before the first count of
        // 10000 or more.
        if (scalew) marker->setScale(*scalew);
        node->addChild(marker, 3);
        w = marker;
      }
      // Whole units only: 25000 shows 2 and the marker, 9999 shows 9999 without it. `count` keeps
      // the full value.
      num = *n / 10000;
      w->setVisible(true);
    }
    if (auto text = std::dynamic_pointer_cast<engine::ui::Text>(item_num)) text->setString(std::to_string(num));
  } else if (w) {
    // The same count after a hidden one shows the marker again.
    w->setVisible(*n >= 10000);
  }
  placeCount();
}

void BagItem::setReward(const trans::S3UInt32& r) {
  reward = r;
  int quality = 3;
  if (r.cate == c::kCoinItem) {
    if (auto row = server::findItem(r.objid)) {
      // Equipment gets background 1 whatever its own quality; rewards that are no item, or have no
      // record, stay at 3.
      quality = row->type.value_or(0) == c::kItemTypeEquip ? 1 : ItemData::getQuality(row.get(), nullptr);
    }
  }
  if (auto frame = std::dynamic_pointer_cast<engine::ui::ImageView>(item_quality)) {
    frame->loadTexture(ItemData::getItemBgUrl(quality), engine::ui::TextureResType::kLocal);
  }
  auto url = coinData().getCoinUrl(r.cate, r.objid);
  if (!url || url->empty()) {
    core::logMgr().debug("路径不存在：", r.cate, r.objid);
    return;
  }
  if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(item_icon)) {
    image->loadTexture(*url, engine::ui::TextureResType::kLocal);
    item_icon->setVisible(true);
  }
  setItemCount(static_cast<std::int64_t>(r.val));
}

void BagItem::showTips(bool on) {
  if (!on || !node) return;
  if (auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(node)) widget->setTouchEnabled(false);
  std::weak_ptr<engine::Node> weakNode = node;
  BagItem* self = this;
  // The node can outlive the cell while a parent holds it, so the handler cannot rely on the raw
  // `self`: alive_ dies with the cell, and its expiry is tested before `self` is read. The reward
  // is read at touch time, so a later setReward needs no new handler.
  std::weak_ptr<bool> alive = alive_;
  display::UIMgr::registerScriptHandler(
      node,
      [weakNode, self, alive](const display::TouchArgs& a) {
        auto n = weakNode.lock();
        if (!n || alive.expired() || !n->isVisible() || !self->reward) return;
        auto* tips = core::Services::current().find<manager::TipsMgr>();
        if (!tips) return;
        tips->showTips(a.point.value_or(engine::Vec2{}), manager::TipsMgr::TYPE_COIN, trans::toValue(*self->reward));
      },
      engine::ui::TouchEventType::kBegan, true);
}

}  // namespace game
