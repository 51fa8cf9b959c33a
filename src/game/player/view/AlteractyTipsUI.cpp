/*
 * Shows where a requested item or currency can be obtained. The request lives in the shared
 * alteractData() model: updateData reads its category, item id and type, fills the header, then
 * asks AlteractData for the rows and gives each one an entry from getItem. Entries are kept in
 * `items` by position and refilled on the next call, so a touch handler works on whatever row its
 * entry holds at that moment. A press checks cheakOpen again and either jumps through goToFinsh or
 * floats the row's description.
 */
#include "game/player/view/AlteractyTipsUI.h"

#include <fmt/format.h>

#include <charconv>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/UIFactory.h"
#include "ui/FieldOf.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"

namespace game {

namespace c = trans::consts;

namespace {

constexpr engine::Color3B kYellow{252, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{49, 255, 22};
constexpr engine::Color3B kOpen{237, 219, 121};

// The three setters do nothing when the node is null or of another widget class, so callers can
// pass a looked-up part without testing it.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
void setColour(const engine::NodePtr& n, engine::Color3B colour) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setTextColor({colour.r, colour.g, colour.b, 255});
}
void setImage(const engine::NodePtr& n, const std::string& path) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(path, engine::ui::TextureResType::kLocal);
}
engine::NodePtr part(const engine::NodePtr& root, std::string_view path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}

}  // namespace

// --- an entry ---------------------------------------------------------------------------

std::shared_ptr<AlteractyTipsItem> AlteractyTipsItem::create() {
  auto e = std::make_shared<AlteractyTipsItem>();
  e->node = ui::getLayout(kLayout);
  if (!e->node) {
    core::logMgr().error("AlteractyTipsItem: no layout", kLayout);
    // An empty node stands in for a failed layout, because updateData and getItem use `node`
    // without a null test.
    e->node = engine::Node::create();
  }
  return e;
}

void AlteractyTipsItem::updateData(const AlteractData::RowPtr& row) {
  // Stored before the null test: with a null row the old texts stay, but the touch handlers see
  // that there is no row to open.
  data = row;
  if (!row) return;
  const std::string folder = std::string(AlteractyTipsUI::kFolder) + "moreimg/";
  // Without an icon name of its own a row uses its link type as the file name: link_type 3 loads
  // moreimg/3.png.
  const std::string iconName = row->icon && !row->icon->empty()
                                   ? *row->icon
                                   : std::to_string(static_cast<std::int64_t>(row->link_type.value_or(0)));
  if (auto icon = part(node, "icon")) {
    setImage(icon, folder + iconName + ".png");
    const double w = icon->getContentSize().width;
    if (w > 0) icon->setScale(70 / w);
  }
  setImage(part(node, "bg"), folder + "bg_item.png");
  auto name = part(node, "name");
  setText(name, AlteractData::getName(*row));
  bool elite = false;
  if (row->link_type.value_or(0) == AlteractData::TYPE_COPY) {
    auto parts = AlteractData::getArrStr(row->link_data.value_or(""));
    elite = !parts.empty() && parts[0] == 2;
  }
  auto marker = part(node, "bg_elipt");
  if (marker) marker->setVisible(elite);
  auto count = part(node, "count");
  const auto left = AlteractData::getLeftNum(*row);
  if (count) {
    count->setVisible(left.text.has_value());
    setText(count, left.text.value_or(""));
    setColour(count, left.left ? kGreen : kRed);
  }
  // Name, marker and attempts on one line, centred, 5 apart.
  std::vector<engine::NodePtr> line;
  // Runs after the texts and visibility are set, since both decide the widths; a hidden marker or
  // count takes no room.
  for (const auto& n : {name, marker, count}) {
    if (n && n->isVisible()) line.push_back(n);
  }
  double width = 0;
  for (const auto& n : line) width += n->getContentSize().width * n->getScaleX();
  width += 5.0 * (line.empty() ? 0 : line.size() - 1);
  // Example: a name 80 wide and a count 40 wide need 80 + 5 + 40 = 125; in a node 305 wide x
  // starts at 90 and the count's left edge falls at 175.
  double x = (node->getContentSize().width - width) / 2;
  for (const auto& n : line) {
    const double w = n->getContentSize().width * n->getScaleX();
    // x is the part's left edge, while a position refers to the anchor: with anchor 0.5 a name 80
    // wide at x 90 is placed at 130.
    n->setPositionX(x + w * n->getAnchorPoint().x);
    x += w + 5;
  }
  auto desc = part(node, "bg_tips.Label_10");
  setText(desc, AlteractData::getLinkDesc(*row));
  setColour(desc, AlteractData::cheakOpen(*row).open ? kOpen : kRed);
}

void AlteractyTipsItem::bindOwnTouch() {
  // The node keeps the handler and the entry keeps the node, so a strong capture would hold both
  // alive for good. weak_from_this also needs the entry to be owned by a shared_ptr, as create()
  // returns it.
  std::weak_ptr<AlteractyTipsItem> weak = weak_from_this();
  ui::addTouchEnded(node, [weak](const display::TouchArgs&) {
    auto self = weak.lock();
    if (!self || !self->data) return;
    if (AlteractData::cheakOpen(*self->data).open) {
      alteractData().goToFinsh(*self->data);
    } else {
      manager::floatingTips().showError(AlteractData::getLinkDesc(*self->data));
    }
  });
}

// --- the window -------------------------------------------------------------------------

void AlteractyTipsUI::ctor() {
  if (auto title = field("title")) setImage(title, std::string(kFolder) + "moreimg/txt_title.png");
}

void AlteractyTipsUI::dispose() { items.clear(); }

std::shared_ptr<AlteractyTipsItem> AlteractyTipsUI::getItem(std::size_t index, const AlteractData::RowPtr&) {
  // An existing entry comes back as it is, still showing its former row; the caller must follow
  // with updateData. The touch handler is thus attached once per entry, at creation.
  if (index < items.size() && items[index]) return items[index];
  auto e = AlteractyTipsItem::create();
  ui::ScaleButtonOptions options;
  options.pressScale = 1.05;
  ui::createScaleButton(e->node, options);
  std::weak_ptr<engine::Node> self = weak_from_this();
  std::weak_ptr<AlteractyTipsItem> weakEntry = e;
  ui::addTouchEnded(e->node, [self, weakEntry](const display::TouchArgs&) {
    auto win = std::dynamic_pointer_cast<AlteractyTipsUI>(self.lock());
    auto entry = weakEntry.lock();
    if (win && entry) win->touchEndedHandler(*entry);
  });
  if (items.size() <= index) items.resize(index + 1);
  items[index] = e;
  return e;
}

// Maps a field name to its entry, the reverse of the naming in updateData: `item2` gives items[1].
// The number must fill the rest of the name and lie within the list, so `item`, `item0` and
// `item2x` give null.
std::shared_ptr<AlteractyTipsItem> AlteractyTipsUI::entry(std::string_view fieldName) const {
  if (fieldName.rfind("item", 0) != 0) return nullptr;
  std::size_t n = 0;
  const auto digits = fieldName.substr(4);
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || p != digits.data() + digits.size() || n == 0 || n > items.size()) return nullptr;
  return items[n - 1];
}

void AlteractyTipsUI::touchEndedHandler(AlteractyTipsItem& e) {
  manager::actionMgr().save("UI", "AlteractyTipsUI click AlteractyTipsItem");
  if (e.data && AlteractData::cheakOpen(*e.data).open) {
    alteractData().goToFinsh(*e.data, mainUI);
  } else {
    manager::floatingTips().showError(e.data ? AlteractData::getLinkDesc(*e.data) : std::string("未开启"));
  }
}

void AlteractyTipsUI::updateData() {
  auto& model = alteractData();
  setText(field("bg_num.txt_num"), "拥有数量：");
  auto count = field("item_count");
  setColour(count, kYellow);
  // With no request at all, the list and the rest of the header keep their former content.
  if (!model.cate && !model.item_id && !model.item_type) return;
  const std::uint32_t cate = model.cate.value_or(0);
  const std::uint32_t itemId = model.item_id.value_or(0);
  const std::uint32_t itemType = model.item_type.value_or(0);
  auto& coins = coinData();

  std::string countText = std::to_string(CoinData::getCoinByCate(cate, itemId));
  std::string name = coins.getCoinName(cate, itemId).value_or("");
  if (cate == c::kCoinTeamXp) {
    setText(field("bg_num.txt_num"), "当前等级：");
    const std::uint32_t level = gameData().teamLevel().value_or(0);
    // need_level serves one call: at level 12 with 20 needed the count reads 12/20, then the value
    // is cleared and the next call takes the other branch unless it is set again.
    if (model.need_level) {
      countText = fmt::format("{}/{}", level, *model.need_level);
      name = fmt::format("{}级开启下个区域", *model.need_level);
      model.need_level.reset();
    } else {
      name = "下个区域未开启";
      countText = std::to_string(level);
    }
    setColour(count, kRed);
  }
  int quality = 4;
  if (itemId > 0) {
    if (auto row = server::findItem(itemId)) quality = ItemData::getQuality(row.get(), nullptr);
  }
  std::string icon = coins.getCoinUrl(cate, itemId).value_or("");
  std::string frame;
  double scale = 1;
  // Totems and soldiers are recognised by the item type, not the category, and replace the name
  // and picture worked out above. A soldier without a record keeps the icon from getCoinUrl.
  auto& looks = ports::looksPort();
  if (itemType == c::kCoinTotem) {
    icon = looks.totemAvatarUrl(itemId);
    name = coins.getCoinName(c::kCoinTotem, itemId).value_or("");
    countText = "未获得";
    frame = looks.totemQualityFrame(1);
    scale = looks.totemAvatarScale();
  } else if (itemType == c::kCoinSoldier) {
    name = coins.getCoinName(c::kCoinSoldier, itemId).value_or("");
    if (auto hero = server::findSoldier(itemId)) icon = looks.soldierAvatarUrl(itemId);
    frame = looks.soldierQualityFrame(1);
  }
  setText(count, countText);

  auto bgItem = field("bg_item");
  setImage(bgItem, ItemData::getItemBgUrl(quality));
  if (auto pic = field("bg_item.icon_item")) {
    setImage(pic, icon);
    pic->setScale(scale);
    // The frame of the previous call goes first, or each refresh would stack one more and a plain
    // item would keep a totem's frame.
    pic->removeChildByName("frame");
    if (!frame.empty()) {
      auto f = engine::Sprite::create(frame);
      f->setName("frame");
      const engine::Size s = pic->getContentSize();
      f->setPosition(s.width / 2, s.height / 2);
      pic->addChild(f);
    }
    if (bgItem) {
      const engine::Size s = bgItem->getContentSize();
      pic->setPosition(s.width / 2, s.height / 2);
    }
  }
  setImage(field("bg_name"), fmt::format("image/ui/bagUI/itembg/bg_name_{}.png", quality));
  auto txtName = field("bg_name.txt_name");
  setText(txtName, name);
  setColour(txtName, CoinData::getCoinC3B(cate, itemId));

  // The list.
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(field("ScrollView"));
  const auto rows = AlteractData::getalterDatalist(cate, model.item_id, model.item_type);
  std::vector<engine::NodePtr> nodes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto e = getItem(i, rows[i]);
    e->updateData(rows[i]);
    e->node->setName("item" + std::to_string(i + 1));
    ui::setFieldOf(*this, e->node->getName(), e->node);  // the tutorial points at `item1`
    nodes.push_back(e->node);
  }
  // A shorter list than last time drops the surplus entries, so `items` matches the rows one to
  // one.
  items.resize(rows.size());
  if (emptyText) {
    emptyText->removeFromParent();
    emptyText.reset();
  }
  if (view) {
    ui::initScrollviewWith(view, nodes, 1, 0, 0, 0, 4);
    if (rows.empty()) {
      display::TextOptions options;
      options.size = 20;
      const engine::Size s = view->getContentSize();
      emptyText = display::UIFactory::getText(std::string(kEmptySoulStone), view, s.width / 2, s.height / 2, options);
    }
  }
}

void registerAlteractyTipsUI() {
  ui::createUIClass<AlteractyTipsUI>(AlteractData::kWindow, std::string(AlteractyTipsUI::kFolder) + "AlternativesTipsUI_1.ExportJson",
                                     ui::kPopSmallToBig);
}

}  // namespace game
