/*
 * Helpers for the tree's views that look up and restyle nodes and build reward cells. The node
 * helpers accept a null node and then do nothing or return an empty result, so callers can pass a
 * lookup straight on.
 */
#include "game/tree/view/TreeViewKit.h"

#include "core/Services.h"
#include "manager/ActionMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"
#include "ui/ports/CoinData.h"

namespace game::tree::view {

namespace c = trans::consts;

engine::NodePtr child(const engine::NodePtr& root, std::string_view path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}


std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string();
}

void setColour(const engine::NodePtr& n, engine::Color3B c) {
  // The cast gives null for a null node or one that is not a Text, and both are skipped. Alpha is
  // always set to full.
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n))
    t->setTextColor({c.r, c.g, c.b, 255});
}


void setUsable(const engine::NodePtr& n, bool on) {
  if (!n) return;
  // A node that is not a Widget gets only the grey look; its touch state is not changed here.
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) {
    w->setTouchEnabled(on);
    w->setBright(on);
  }
  ui::setBtnGray(n, on ? "normal" : "gray");
}

void trail(const std::string& text) { manager::saveTrail("UI", text); }

void playClick() {
  if (auto* s = core::Services::current().find<manager::SoundMgr>()) s->playEffect(kClick);
}

BagItemPtr rewardCell(const trans::S3UInt32& coin, const std::string& owner) {
  auto cell = BagItem::create();
  // A cell that failed to build is returned as it is, so callers must check both the pointer and
  // its node, as buildRewards does.
  if (!cell || !cell->node) return cell;
  cell->setReward(coin);
  cell->showTips(true);
  setShown(cell->item_num_line, false);
  setShown(cell->btn_item_delect, false);
  core::Value r = core::Value::object();
  r["cate"] = core::Value(std::int64_t{coin.cate});
  r["objid"] = core::Value(std::int64_t{coin.objid});
  r["val"] = core::Value(std::int64_t{coin.val});
  const engine::Size s = cell->node->getContentSize();
  // Glyphs and soldiers get an extra drawing step centred in the cell: a 100 by 100 node gives 50,
  // 50. Other coins keep what setReward made.
  if (coin.cate == c::kCoinGlyph)
    ui::coinData().setGlyphItem(r, owner, cell->node, "item_icon", "item_quality",
                                {s.width / 2, s.height / 2}, true);
  else if (coin.cate == c::kCoinSoldier)
    ui::coinData().setSoldierItem(r, cell->node, "item_icon", "item_quality",
                                  {s.width / 2, s.height / 2});
  return cell;
}

}  // namespace game::tree::view
