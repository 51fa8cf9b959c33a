/*
 * Turns the player's own objects into entries that can be posted to chat. ChatAdd holds one
 * ChatAddList at a time and replaces it when another tab is pressed. The list reads the player's
 * data into one of its four vectors, and its table then asks makeRow for rows of cells and fill to
 * load them. A cell keeps a copy of its entry, from which a touch either posts an attachment or
 * shows details, both through commands or tips. Cells are reused for different entries, so each
 * refresh starts from a cleared cell. Callbacks hold weak pointers, so they do not keep a closed
 * list or cell alive.
 */
#include "game/chat/view/ChatAdd.h"

#include <algorithm>
#include <string>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ProgramMgr.h"
#include "game/chat/ChatAddData.h"
#include "game/chat/view/ChatRecord.h"
#include "game/equip/EquipmentData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/TeamData.h"
#include "game/soldier/SoldierData.h"
#include "game/totem/TotemData.h"
#include "manager/ActionMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/Record.h"
#include "ui/ScaleButton.h"
#include "ui/TableLists.h"
#include "ui/UIClass.h"

namespace game {

namespace {

void crumb(const std::string& text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("UI", text);
}

std::uint32_t ownId() { return gameData().id; }

void setImage(const engine::NodePtr& n, const std::string& file) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) img->loadTexture(file);
}

// A sprite frame only when the sheet is loaded: an unknown frame is no fault of the entry.
void setFrame(const engine::NodePtr& n, const std::string& frame) {
  auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n);
  if (img && engine::director().getSpriteFrameCache().getSpriteFrameByName(frame)) {
    img->loadTexture(frame, engine::ui::TextureResType::kPlist);
  }
}

void setText(const engine::NodePtr& n, const std::string& s) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(s);
}

// An empty table number stays empty, which lets each caller choose its own fallback: 1 for cell
// frames, 0 for totem element and quality.
std::optional<std::int64_t> num(const server::Number& n) {
  return n ? std::optional<std::int64_t>(static_cast<std::int64_t>(*n)) : std::nullopt;
}

engine::NodePtr control(const engine::NodePtr& root, const std::string& path, const char* layout) {
  return chatControl(root, path.c_str(), layout);
}

}  // namespace

// --- cells ---------------------------------------------------------------------------------

ChatAddCellPtr ChatAddCell::createView(int tab) {
  auto c = std::make_shared<ChatAddCell>();
  c->tab = tab;
  const chat_add::Tab* t = chat_add::tab(tab);
  const char* layout = t ? t->cellLayout : "";
  c->node = ui::getLayout(layout);
  if (!c->node) {
    core::logMgr().error("chat picker: layout missing:", layout);
    // An empty node stands in for the missing layout, so the code below has a root to work on.
    c->node = engine::Node::create();
  }
  c->bg = control(c->node, "bg", layout);
  c->kuan = control(c->node, "bg.kuan", layout);
  c->icon = control(c->node, "bg.icon", layout);
  // The layout's icon position is kept because the hero refresh shifts the icon from it; shifting
  // from the current position would add up each time the cell is reused.
  c->iconBase = c->icon->getPosition();
  // Controls are looked up only for the tabs that use them and stay null elsewhere. The refresh
  // for a kind of entry therefore needs a cell made for that kind's tab: totems use name and type,
  // heroes text, glyphs coin.
  if (tab == 3) {
    c->name = control(c->node, "bg.name", layout);
    c->type = control(c->node, "bg.type", layout);
  }
  if (tab == 5) c->text = control(c->node, "bg.text", layout);
  if (tab == 3 || tab == 5) {
    for (int i = 1; i <= 5; ++i) c->stars.push_back(control(c->node, "bg.star" + std::to_string(i), layout));
  }
  if (tab == 1 || tab == 2 || tab == 4) {
    c->coin = control(c->node, "bg.coin", layout);
    // The coin image is never shown for a glyph; its position tells where the glyph's icon object
    // goes.
    c->coin->setVisible(false);
  }
  // This must come after make_shared, since weak_from_this gives an empty pointer until a shared
  // pointer owns the cell.
  c->setTouch();
  c->clear();
  return c;
}

ChatAddCell::~ChatAddCell() {
  // The frame callback is registered under this pointer, so it is removed under the same one. The
  // service is looked up and tested because it may be absent at this point.
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) timers->killPerFrame(this);
  if (press) press->close();
}

void ChatAddCell::setTouch() {
  press = PressButton::initBtn(bg, false);
  // The cell owns the press button, which holds these handlers; a strong pointer in them would
  // form a cycle and keep the cell from being destroyed.
  std::weak_ptr<ChatAddCell> weak = weak_from_this();
  press->addTouchBegan([weak] {
    if (auto self = weak.lock()) self->touchBegan();
  });
  press->addTouchEnded([weak] {
    if (auto self = weak.lock()) self->touchEnded(true);
  });
  press->addTouchCancel([weak] {
    // A cancelled touch takes the same path as an ended one, so the frame callback stops there
    // too.
    if (auto self = weak.lock()) self->touchEnded(false);
  });
}

// Leaves the cell hidden and without an entry. At most one of the four entries is set afterwards
// by a refresh, which attachment and showDetails count on when they test them.
void ChatAddCell::clear() {
  if (glyphIcon) glyphIcon->removeFromParent();
  glyphIcon = nullptr;
  leixin.clear();
  item.reset();
  totem.reset();
  hero.reset();
  glyph.reset();
  quality = 0;
  frameName.clear();
  node->setVisible(false);
}

// Serves two tabs with one record type, so leixin is what later tells a piece of equipment from a
// bag item. A null entry leaves the cell cleared and hidden, as for the other overloads.
void ChatAddCell::refreshData(const trans::SUserItem* entry) {
  clear();
  if (!entry) return;
  node->setVisible(true);
  item = *entry;
  const auto url = ItemData::getItemUrl(entry->item_id);
  setImage(icon, url.value_or(""));
  if (tab == 2) {
    leixin = ChatAddData::ZHUAN;
    // The colour is derived from the piece's main attribute factor, not from the item table, and
    // is kept because the attachment carries it.
    quality = chat_add::equipColour(EquipmentData::getEquipmentQuality(entry->main_attr_factor));
    frameName = chat_add::cellFrame(quality);
    iconScale = 0.7;
  } else {
    leixin = ChatAddData::WU;
    const auto row = server::findItem(entry->item_id);
    frameName = chat_add::cellFrame(row ? num(row->quality).value_or(1) : 1);
    iconScale = 0.5;
  }
  icon->setScale(iconScale);
  setImage(kuan, frameName);
}

void ChatAddCell::refreshData(const trans::STotem* entry) {
  clear();
  if (!entry) return;
  node->setVisible(true);
  totem = *entry;
  leixin = ChatAddData::TU;
  const auto row = server::findTotem(entry->id);
  setText(name, row && row->name ? *row->name : "");
  if (auto colour = chat_add::totemNameColour(entry->level)) name->setColor(*colour);
  const int lit = chat_add::totemLitStars(entry->level);
  // With lit at 3, stars 0 to 2 get the lit image and stars 3 and 4 the unlit one. Hero cells show
  // and hide their stars instead.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    setImage(stars[i], static_cast<int>(i) < lit ? chat_add::kStarLit : chat_add::kStarUnlit);
  }
  const auto element = chat_add::totemElement(row ? num(row->type).value_or(0) : 0);
  setText(type, element ? element->text : "");
  if (element) type->setColor(element->colour);
  setImage(icon, TotemData::getAvatarUrlById(entry->id));
  iconScale = 0.9;
  icon->setScale(iconScale);
  frameName = chat_add::totemQualityFrame(row ? num(row->quality).value_or(0) : 0);
  setFrame(kuan, frameName);
}

void ChatAddCell::refreshData(const trans::SUserSoldier* entry) {
  clear();
  if (!entry) return;
  node->setVisible(true);
  hero = *entry;
  leixin = ChatAddData::YING;
  setText(text, std::to_string(entry->level));
  const int marks = chat_add::heroStarMarks(entry->star);
  for (std::size_t i = 0; i < stars.size(); ++i) stars[i]->setVisible(static_cast<int>(i) < marks);
  if (const auto row = server::findSoldier(entry->soldier_id)) {
    setImage(icon, SoldierData::getAvatarUrl(*row));
  }
  // Starts from the saved layout position, so repeated refreshes give the same place.
  icon->setPosition(iconBase + TeamData::AVATAR_OFFSET);
  frameName = SoldierData::getQualityFrameName(entry->quality);
  setFrame(kuan, frameName);
}

void ChatAddCell::refreshData(const trans::STotemGlyph* entry) {
  clear();
  if (!entry) return;
  node->setVisible(true);
  glyph = *entry;
  leixin = ChatAddData::DIAO;
  // The icon object is made for this entry at the coin's position and remembered, so that clear
  // can take it off again.
  glyphIcon = TotemData::getGlyphObject(entry->id, "ChatUI", bg, coin->getPositionX(), coin->getPositionY(), *entry);
  const auto row = server::findTempleGlyph(entry->id);
  frameName = chat_add::cellFrame(row ? num(row->quality).value_or(1) : 1);
  setImage(kuan, frameName);
}

// Equipment and bag items share the item field, so leixin decides between them; for the other
// kinds the filled field is enough. Totem, hero and suit records also take the player's id.
std::optional<core::Value> ChatAddCell::attachment() const {
  if (item && leixin == ChatAddData::ZHUAN) return chat_add::pieceAttachment(*item, quality);
  if (item && leixin == ChatAddData::WU) return chat_add::itemAttachment(*item);
  if (totem) return chat_add::totemAttachment(ownId(), *totem);
  if (hero) return chat_add::heroAttachment(ownId(), *hero);
  if (glyph) return chat_add::glyphAttachment(*glyph);
  return std::nullopt;
}

void ChatAddCell::touchBegan() {
  // A hidden cell has no entry, so a touch on it starts neither the hold nor the frame callback.
  if (!node->isVisible()) return;
  crumb("ChatAddCommon click down data");
  hold.begin();
  std::weak_ptr<ChatAddCell> weak = weak_from_this();
  core::timerMgr().callPerFrame(this, [weak](double dt) {
    if (auto self = weak.lock()) self->frame(dt);
  });
}

// Runs once per frame while the touch lasts; the hold adds up the time and tells when the details
// are due.
void ChatAddCell::frame(double dt) {
  if (hold.tick(dt)) showDetails();
}

// Each branch needs both the kind and its filled entry. Totems and heroes are named to their
// commands by owner id and guid, while items are handed over directly.
void ChatAddCell::showDetails() {
  auto& cmd = core::command();
  const auto me = core::Value(std::int64_t{ownId()});
  if (leixin == ChatAddData::ZHUAN && item) {
    EquipmentData::showEquipmentTips(node, item);
  } else if (leixin == ChatAddData::TU && totem) {
    cmd.run("chattotem", {me, core::Value(std::int64_t{totem->guid})});
  } else if (leixin == ChatAddData::YING && hero) {
    cmd.run("chatsoldier", {me, core::Value(std::int64_t{hero->guid})});
  } else if (leixin == ChatAddData::WU && item) {
    if (auto* tips = core::Services::current().find<manager::TipsMgr>()) {
      // The cell's position is relative to its row, so it is converted through the parent to the
      // world position that the tip is given.
      const engine::Vec2 at = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                                : node->getPosition();
      tips->showTips(at, manager::TipsMgr::TYPE_ITEM, core::Value::opaque(server::findItem(item->item_id)),
                     trans::toValue(*item));
    }
  }
}

void ChatAddCell::touchEnded(bool inside) {
  crumb("ChatAddCommon click up data");
  // The hold decides whether this release counts as a post. Its answer is taken first, and the
  // frame callback is then stopped whichever way it went.
  const bool posts = hold.release(inside);
  core::timerMgr().killPerFrame(this);
  if (!posts) return;
  // The record is written to text before it goes to the command; a cell without an entry posts
  // nothing.
  if (auto record = attachment()) core::command().run("chatother", {core::Value(ChatAddData::write(*record))});
}

// --- lists ---------------------------------------------------------------------------------

ChatAddListPtr ChatAddList::createView(int tab) {
  auto l = std::make_shared<ChatAddList>();
  l->tab = tab;
  l->build();
  return l;
}

ChatAddList::~ChatAddList() {
  // The node is still null if build has not run, hence the test before asking for the table's
  // state.
  if (auto* st = node ? ui::tableListState(*node) : nullptr) st->closeTableview();
}

// Needs a list already owned by a shared pointer, because the handlers take weak_from_this. The
// sub-buttons and the starting type are set before the table, since reload reads both.
void ChatAddList::build() {
  const chat_add::Tab* t = chat_add::tab(tab);
  const char* layout = t ? t->listLayout : "";
  node = ui::getLayout(layout);
  if (!node) {
    core::logMgr().error("chat picker: layout missing:", layout);
    node = engine::Node::create();
  }
  bg2 = control(node, "bg2", layout);
  // This size serves twice: as the table's view size and as the panel height when layoutSubs
  // stacks the buttons around it.
  panel_ = bg2->getContentSize();
  std::weak_ptr<ChatAddList> weak = weak_from_this();
  if (tab == 1 || tab == 2 || tab == 5) {
    for (int k = 1; k <= 4; ++k) {
      auto b = control(node, "btn" + std::to_string(k), layout);
      ui::createScaleButton(b);
      ui::addTouchEnded(b, [weak, k](const display::TouchArgs&) {
        if (auto self = weak.lock()) self->pressSub(k);
      });
      buttons.push_back(b);
    }
    // Glyphs start on button 1, equipment and heroes on the plate type. Tabs 3 and 4 have no
    // sub-buttons and leave type at 0.
    type = tab == 1 ? 1 : chat_add::kPlate;
  }
  if (tab == 2) {
    send = control(node, "fasong", layout);
    ui::createScaleButton(send);
    ui::addTouchEnded(send, [weak](const display::TouchArgs&) {
      if (auto self = weak.lock()) self->fasong();
    });
  }
  // The table starts with no data; reload below sets the true length and has the rows made and
  // filled.
  table = ui::createTableView(
      ui::TableData{},
      [weak](int) -> engine::NodePtr {
        auto self = weak.lock();
        return self ? self->makeRow() : nullptr;
      },
      [weak](const ui::TableData&, engine::Node& view, int r, int c, int) {
        if (auto self = weak.lock()) self->fill(view, r, c);
      },
      bg2->getPosition(), panel_, t ? t->row : engine::Size{}, node, nullptr, t ? t->perRow : 1);
  reload();
}

// Stacks the sub-buttons in a column with the list panel fitted in according to the selected one.
// It runs on each reload, because a new selection moves both the buttons and the panel.
void ChatAddList::layoutSubs() {
  if (buttons.empty()) return;
  // The glyph tab runs from button 1 to 4, the other two from 4 to 1. The positions that come back
  // are still indexed by button number less one.
  const std::vector<int> order = tab == 1 ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{4, 3, 2, 1};
  const double top = node->getContentSize().height;
  const double step = buttons.front()->getContentSize().height;
  const auto column = chat_add::subColumn(order, type, top, step, panel_.height);
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    auto& b = buttons[k];
    // With the anchor at the top left, the computed y is the button's upper edge.
    b->setAnchorPoint({0, 1});
    b->setPosition({b->getPositionX(), column.button[k]});
    const bool on = static_cast<int>(k + 1) == type;
    setImage(b, on ? chat_add::kSubOn : chat_add::kSubOff);
    if (auto s = ui::fieldOf(*b, "shang")) s->setVisible(on);
    if (auto x = ui::fieldOf(*b, "xia")) x->setVisible(!on);
  }
  // The column gives the panel's upper edge, so its height is taken off to get the lower one: an
  // edge at 300 with a height of 200 puts it at 100. The table is then moved to the same place.
  bg2->setPosition({bg2->getPositionX(), column.panel - panel_.height});
  if (table) table->setPosition(bg2->getPosition());
}

// Empties all four vectors and fills the one that belongs to the tab, so entries of an earlier
// selection cannot remain. The cells hold copies and are filled anew by the table reload at the
// end.
void ChatAddList::reload() {
  items.clear();
  totems.clear();
  heroes.clear();
  glyphs.clear();
  switch (tab) {
    case 1: {
      glyphs = chat_add::glyphEntries(TotemData::getGlyphList(), chat_add::glyphTypeOfButton(type),
                                      [](std::uint32_t id) {
                                        auto row = server::findTempleGlyph(id);
                                        return row ? num(row->type) : std::nullopt;
                                      });
      break;
    }
    case 2:
      // The type and suit level are kept with the list, so pressSub and fasong refer to the same
      // suit that is on show.
      equip_type = type;
      level = EquipmentData::suitInUse(static_cast<std::uint32_t>(type));
      items = EquipmentData::getEquipmentListForSuit(static_cast<std::uint32_t>(type), level);
      break;
    case 3: totems = chat_add::totemOrder(TotemData::getData()); break;
    case 4: items = ItemData::getTable(ItemData::kCommon); break;
    case 5: {
      // The heroes are stored by guid, while heroEntries takes a plain list, so they are copied
      // out first. It gets the armour type by a lookup in the hero table.
      std::vector<trans::SUserSoldier> roster;
      for (const auto& [guid, hero] : SoldierData::getTable()) roster.push_back(hero);
      heroes = chat_add::heroEntries(roster, type, [](std::uint32_t id) {
        auto row = server::findSoldier(id);
        return row ? num(row->equip_type) : std::nullopt;
      });
      break;
    }
    default: break;
  }
  layoutSubs();
  // The length must be set before reloadData, or the table would lay out rows for the previous
  // selection.
  if (auto* st = ui::tableListState(*node)) st->dataLen = count();
  if (table) table->reloadData();
}

std::size_t ChatAddList::count() const {
  // The sum is the size of the one filled vector, as reload leaves the other three empty.
  return items.size() + totems.size() + heroes.size() + glyphs.size();
}

void ChatAddList::pressSub(int k) {
  crumb(std::string(tab == 2 ? "ChatZhuan" : tab == 5 ? "ChatYing" : "ChatDiao") + " click up btn" +
        std::to_string(k));
  // Pressing the selected button again does not reload. On the equipment tab it runs "chatequip"
  // for the suit shown; on the other tabs it does nothing.
  if (k == type) {
    if (tab == 2) {
      core::command().run("chatequip", {core::Value(std::int64_t{ownId()}), core::Value(std::int64_t{equip_type}),
                                        core::Value(std::int64_t{level})});
    }
    return;
  }
  type = k;
  reload();
}

void ChatAddList::fasong() {
  crumb("ChatZhuan click up fasong");
  const auto record = chat_add::suitAttachment(ownId(), equip_type, level);
  core::command().run("chatother", {core::Value(ChatAddData::write(record))});
}

// Builds one reusable row with as many cells as the tab has columns, set side by side at
// kCellStep. The cells stay empty until fill is called for the row.
engine::NodePtr ChatAddList::makeRow() {
  const chat_add::Tab* t = chat_add::tab(tab);
  auto row = engine::Node::create();
  row->setContentSize(t ? t->row : engine::Size{});
  std::vector<ChatAddCellPtr> made;
  for (int i = 0; i < (t ? t->perRow : 1); ++i) {
    auto cell = ChatAddCell::createView(tab);
    cell->node->setPosition({chat_add::kCellStep * i, 0});
    row->addChild(cell->node);
    made.push_back(cell);
  }
  // The row node holds only the cells' nodes, so this map is what keeps the cell objects alive and
  // lets fill find them from the row it is given.
  rows_[row.get()] = std::move(made);
  return row;
}

void ChatAddList::fill(engine::Node& row, int r, int c) {
  ui::setTableCellIndex(row, r);
  auto it = rows_.find(&row);
  if (it == rows_.end() || c < 1 || c > static_cast<int>(it->second.size())) return;
  ChatAddCell& cell = *it->second[static_cast<std::size_t>(c - 1)];
  const chat_add::Tab* t = chat_add::tab(tab);
  // Rows and columns count from 1. With two cells per row, row 3 column 1 gives 2 * 2 + 1 = 5,
  // which is element 4 of the vector.
  const std::size_t at = static_cast<std::size_t>((t ? t->perRow : 1) * (r - 1) + c);
  switch (tab) {
    // A place beyond the last entry, as in a last row that is not full, passes null and so hides
    // its cell.
    case 1: cell.refreshData(at <= glyphs.size() ? &glyphs[at - 1] : static_cast<const trans::STotemGlyph*>(nullptr)); break;
    case 3: cell.refreshData(at <= totems.size() ? &totems[at - 1] : static_cast<const trans::STotem*>(nullptr)); break;
    case 5:
      cell.refreshData(at <= heroes.size() ? &heroes[at - 1] : static_cast<const trans::SUserSoldier*>(nullptr));
      break;
    // Equipment and bag items both lie in items, so tabs 2 and 4 share this branch.
    default: cell.refreshData(at <= items.size() ? &items[at - 1] : static_cast<const trans::SUserItem*>(nullptr));
  }
}

std::vector<ChatAddCellPtr> ChatAddList::cells() const {
  std::vector<std::pair<int, ChatAddCellPtr>> ordered;
  for (const auto& [row, made] : rows_) {
    const int r = ui::tableCellIndex(*const_cast<engine::Node*>(row)).value_or(0);
    // The map is ordered by node address, so a sort key is built from row and column: the second
    // cell of row 2 gets 21. The keys stay distinct while a row has no more than ten cells.
    for (std::size_t i = 0; i < made.size(); ++i) ordered.emplace_back(r * 10 + static_cast<int>(i), made[i]);
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ChatAddCellPtr> out;
  for (auto& [k, c] : ordered) out.push_back(c);
  return out;
}

// --- the picker ----------------------------------------------------------------------------

std::shared_ptr<ChatAdd> ChatAdd::createView() { return display::createNode<ChatAdd>(); }

// Kept apart from the constructor because weak_from_this works only once a shared pointer owns the
// node.
void ChatAdd::ctor() {
  node = ui::getLayout(kLayout);
  if (!node) {
    core::logMgr().error("chat picker: layout missing:", kLayout);
    node = engine::Node::create();
  }
  addChild(node);
  setContentSize(node->getContentSize());
  vector = control(node, "vector", kLayout);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int n = 1; n <= chat_add::kTabs; ++n) {
    auto b = control(node, "btn" + std::to_string(n), kLayout);
    // Disabled tabs are stored too, so that button n stays at index n - 1. They are then greyed
    // and get no touch handler.
    btn.push_back(b);
    if (!chat_add::tab(n)->enabled) {
      if (auto* programs = core::Services::current().find<display::ProgramMgr>()) programs->setGray(b.get());
      continue;
    }
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [weak, n](const display::TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<ChatAdd>(weak.lock())) self->press(n);
    });
  }
  resetView();
}

// Returns to the state with no tab chosen. The list's node is taken off the panel before the list
// is released, as the parent would otherwise keep it on show.
void ChatAdd::resetView() {
  for (auto& b : btn) {
    setImage(b, chat_add::kTabOff);
    if (auto s = ui::fieldOf(*b, "shang")) s->setVisible(false);
  }
  if (chat_view) {
    chat_view->node->removeFromParent();
    chat_view.reset();
  }
}

void ChatAdd::press(int n) {
  const chat_add::Tab* t = chat_add::tab(n);
  // The test is repeated here because press can also be called directly, without going through a
  // button.
  if (!t || !t->enabled) return;
  crumb("ChatAdd click btn" + std::to_string(n));
  // Pressing the open tab again keeps its list, with its sub-button selection and the data it read
  // earlier.
  if (chat_view && chat_view->tab == n) return;
  // The old list has to go before chat_view is overwritten, since its node is reached through that
  // pointer.
  resetView();
  auto& b = btn[static_cast<std::size_t>(n - 1)];
  setImage(b, chat_add::kTabOn);
  if (auto s = ui::fieldOf(*b, "shang")) s->setVisible(true);
  chat_view = ChatAddList::createView(n);
  chat_view->node->setTag(n);
  vector->addChild(chat_view->node);
}

}  // namespace game
