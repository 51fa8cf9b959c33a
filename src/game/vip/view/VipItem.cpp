/*
 * Builds a reward cell and answers a touch on it with a tip. The pictures are laid out once, on a
 * square of the standard side, inside a holder node, so another size needs just a new content size
 * on the cell and a scale on the holder. The touch listener leads to showTip, which works from the
 * reward stored in the cell and the cell's current size.
 */
#include "game/vip/view/VipItem.h"

#include "core/Services.h"
#include "game/vip/VipRules.h"
#include "manager/ActionMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/TextAtlas.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"
#include "ui/ports/CoinData.h"

namespace game {

namespace {
constexpr int kDigitWidth = 18, kDigitHeight = 24;
constexpr double kTipDrop = 100;
constexpr double kNumMargin = 8;
}  // namespace

std::shared_ptr<VipItem> VipItem::create(const server::Triple& reward, std::optional<double> size) {
  auto cell = engine::ui::makeWidget<VipItem>();
  cell->reward = reward;
  const double side = vip::kCellSide;
  cell->setContentSize({side, side});
  cell->setTouchEnabled(true);
  cell->setSwallowTouches(false);

  auto holder = engine::Node::create();
  cell->addChild(holder);
  auto bg = engine::ui::ImageView::create(kBackground);
  bg->setPosition(side / 2, side / 2);
  holder->addChild(bg);
  cell->bg = bg;

  const auto cate = static_cast<std::uint32_t>(reward.cate), objid = static_cast<std::uint32_t>(reward.objid);
  auto icon = engine::ui::ImageView::create(ui::coinData().getCoinUrl(cate, objid).value_or(""));
  icon->setPosition(side / 2, side / 2);
  holder->addChild(icon, 1);
  cell->icon = icon;

  const vip::Amount amount = vip::amountText(reward.val);
  auto w = engine::ui::ImageView::create(kTenThousands, engine::ui::TextureResType::kPlist);
  w->setAnchorPoint({1, 0});
  w->setPosition(side - kNumMargin, kNumMargin);
  w->setVisible(amount.tenThousands);
  holder->addChild(w, 2);
  cell->w = w;
  auto num = engine::ui::TextAtlas::create(amount.digits, kDigits, kDigitWidth, kDigitHeight, "0");
  num->setAnchorPoint({1, 0});
  // A hidden picture still has a width, so the flag decides whether the digits make room for it.
  const double wWidth = amount.tenThousands ? w->getContentSize().width : 0;
  num->setPosition(side - kNumMargin - wWidth, kNumMargin);
  holder->addChild(num, 2);
  cell->num = num;

  // Size 51 on a side of 102 scales the holder by 0.5. No size, zero or a negative one keeps the
  // standard side.
  if (size && *size > 0) {
    cell->setContentSize({*size, *size});
    holder->setScale(*size / side);
  }
  // The cell owns this listener; a shared pointer in it would keep the cell alive for good.
  std::weak_ptr<engine::Node> weak = cell;
  cell->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::kBegan) return;
    if (auto c = std::dynamic_pointer_cast<VipItem>(weak.lock())) c->showTip();
  });
  return cell;
}

void VipItem::showTip() {
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) a->save("UI", "Item click showTips");
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips) return;
  const engine::Size s = getContentSize();
  engine::Vec2 p = convertToWorldSpace({s.width / 2, s.height / 2});
  p.y -= kTipDrop;
  const auto cate = static_cast<std::uint32_t>(reward.cate), objid = static_cast<std::uint32_t>(reward.objid);
  // Item rewards hand their table row to the tip, and an unknown item shows none. Other kinds get
  // a plain text such as "name*500".
  if (cate == trans::consts::kCoinItem) {
    if (auto row = server::findItem(objid)) tips->showTips(p, manager::TipsMgr::TYPE_ITEM, core::Value::opaque(row));
    return;
  }
  const std::string name = ui::coinData().getCoinName(cate, objid).value_or("");
  tips->showTips(p, manager::TipsMgr::TYPE_STRING, core::Value(name + "*" + core::numberText(reward.val)));
}

}  // namespace game
