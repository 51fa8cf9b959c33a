// The no-guild page: the paged guild list with its hand scrolling, the guild rows, the
// search box, and the search and create windows.
#include <fmt/format.h>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/FontStyle.h"
#include "display/UIMgr.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/view/GuildViewCommon.h"
#include "game/guild/view/GuildViewRules.h"
#include "game/guild/view/GuildViews.h"
#include "game/player/CoinData.h"
#include "manager/PopMgr.h"
#include "platform/engine/Sprite.h"
#include "server/tables/BuildingTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ActionHelpers.h"
#include "ui/RichText.h"
#include "ui/ScrollLists.h"
#include "ui/TextInput.h"
#include "utils/DateTools.h"
#include "server/StaticDataMgr.h"
#include "utils/StringTools.h"

namespace game {

namespace c = trans::consts;
namespace gv = guild_view;
using namespace guild_ui;

namespace {
// The panel's width never follows the rows; sortInfo gives it this width each time and changes
// just the height.
constexpr double kPanelWidth = 690;

// Whether a guild is full at its level; none without a level row.
std::optional<bool> levelFull(std::uint32_t level, std::uint32_t members) {
  // A level without a row stays distinct from "not full": setData hands the empty optional on to
  // guildRowLook, which makes the choice.
  auto row = server::findGuildLevel(level);
  if (!row) return std::nullopt;
  return server::guildIsFull(*row, members);
}

void hide(const char* window) { run("ui hide", {window}); }
void showWin(const char* window) { run("ui show", {window, num(manager::SPECIAL)}); }

// The input is returned even when the holder is missing, so callers can still read its text
// although it is not on screen. A null style is skipped.
std::shared_ptr<ui::TextInput> putInput(const engine::NodePtr& holder, const display::FontStylePtr& style,
                                        const std::string& placeholder) {
  auto input = ui::TextInput::create(280, 30);
  input->setMaxByteLength(50);
  input->setReturnType(engine::ui::EditBox::KeyboardReturnType::kSend);
  if (style) display::FontStyle::applyStyle(input, style);
  // Set after the style, so that white stands whatever colour the style brings.
  input->setFontColor(engine::Color3B{255, 255, 255});
  input->setPlaceHolder(placeholder);
  if (holder) holder->addChild(input);
  return input;
}
}  // namespace

// --- guild row ------------------------------------------------------------------------------

std::shared_ptr<GuildMainCreateInfo> GuildMainCreateInfo::create(const std::string& owner) {
  auto row = engine::makeNode<GuildMainCreateInfo>();
  row->load("GuildMainCreate/create_info.ExportJson", owner);
  // The row owns its button and the button owns this handler. A strong pointer here would close a
  // cycle and the row would never be freed.
  std::weak_ptr<GuildMainCreateInfo> weak = row;
  guild_ui::onTap(row->part("btn"), [weak] {
    if (auto r = weak.lock()) r->onButton();
  });
  return row;
}

// Fills the row from the guild's short record and from what GuildMgr knows about invitations and
// applications. The copy kept in simple is what onButton sends and what the page's getInfo
// compares to avoid a second row for the same guild.
void GuildMainCreateInfo::setData(const trans::SGuildSimple& s) {
  simple = s;
  setText(part("title.number"), std::to_string(s.level));
  setText(part("name"), s.name);
  setText(part("count"), std::to_string(s.member_count));
  setText(part("declaration"), s.declaration);
  guild_ui::show(part("panelFriend"), false);
  const auto inviter = GuildMgr::getInvitedFriendFromGuild(s.guid);
  // The inviter can be known while their panel is not yet at hand. Both facts go to guildRowLook
  // separately, and the friend's name is written only when the panel exists.
  const trans::SUserGuildPanel* inviterPanel = inviter ? GuildMgr::getUserPanel(*inviter).first : nullptr;
  const bool applied = GuildMgr::checkInApply(s.guid);
  const auto look = gv::guildRowLook(levelFull(s.level, s.member_count), inviter.has_value(),
                                     inviterPanel != nullptr, applied);
  if (inviterPanel) setText(part("panelFriend.name"), inviterPanel->name);
  guild_ui::show(part("panelFriend"), look.friendNote);
  if (auto b = part("btn")) b->setPositionY(look.buttonY);
  // An empty optional means "leave it": the button or the full mark then keeps the visibility it
  // already had, rather than being hidden.
  if (look.button) guild_ui::show(part("btn"), *look.button);
  if (look.full) guild_ui::show(part("full"), *look.full);
  // Fixes what the next tap asks for. With an application pending the tap sends kObjectDel and
  // withdraws it; otherwise it sends kObjectAdd. The button picture from the same look must agree
  // with this.
  set_type = applied ? c::kObjectDel : c::kObjectAdd;
  setFrame(part("btn"), look.buttonImage);
  if (auto holder = part("panel")) {
    // Emptied first, otherwise a second setData on the same row would stack another badge and
    // emblem on the old ones.
    holder->removeAllChildren();
    const engine::Size sz = holder->getContentSize();
    auto badge = engine::Sprite::create(guild::levelBadgePath(s.level));
    badge->setPosition(sz.width / 2, sz.height / 2);
    holder->addChild(badge);
    // The emblem goes in after the badge and at the same centre. When GuildMgr has no image for
    // the guild, the badge stands alone.
    if (auto img = GuildMgr::getGuildImg(s.guid, &simple)) {
      auto emblem = engine::Sprite::create(*img);
      emblem->setPosition(sz.width / 2, sz.height / 2);
      holder->addChild(emblem);
    }
  }
  setRole(GuildMgr::getUserPanel(s.creator_id).first);
}

// A null panel leaves the master's name as it was, so a row can be filled before the creator's
// panel is known.
void GuildMainCreateInfo::setRole(const trans::SUserGuildPanel* p) {
  if (p) setText(part("master"), p->name);
}

void GuildMainCreateInfo::onButton() {
  // Membership is read at the tap and not when the row was built, so a row still on screen after
  // the player has joined a guild sends nothing.
  if (guildData().getGuildId() != 0) return;
  run("guild apply", {num(simple.guid), num(set_type)});
}

// --- search box -----------------------------------------------------------------------------

std::shared_ptr<GuildMainCreateLook> GuildMainCreateLook::create(const std::string& owner) {
  auto box = engine::makeNode<GuildMainCreateLook>();
  box->load("GuildMainCreate/look.ExportJson", owner);
  // The tap only opens the search window. The name typed there comes back through the
  // GuildSearchName event handled below, so the two never hold each other.
  guild_ui::onTap(box->layout, [] { showWin(GuildMainCreateSearch::kName); });
  std::weak_ptr<GuildMainCreateLook> weak = box;
  // The handler is kept in onName_ because removing the listener needs this same handler again.
  // Values that are not strings are ignored.
  box->onName_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    if (auto b = weak.lock(); b && v.isString()) b->setValue(v.asString());
  });
  core::eventMgr().addListener(core::EventType::GuildSearchName, box->onName_);
  box->listening_ = true;
  return box;
}

// Covers a box dropped without removeScript having run. If it did run, listening_ is already false
// and this does nothing.
GuildMainCreateLook::~GuildMainCreateLook() { onClose(); }

void GuildMainCreateLook::setValue(const std::string& name) {
  setText(part("search_view.text"), name);
  // The page reads this flag: true makes update draw the search results and makes loadData return
  // at once; false means the paged list.
  flag = true;
}

void GuildMainCreateLook::clear() {
  setText(part("search_view.text"), "查看其他公会");
  flag = false;
}

void GuildMainCreateLook::onClose() {
  if (!listening_) return;
  listening_ = false;
  // The destructor can run while the services are being torn down, so a missing root or event
  // manager is accepted and there is then nothing to unregister from.
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr)
    events->removeListener(core::EventType::GuildSearchName, onName_);
}

// --- the page -------------------------------------------------------------------------------

std::shared_ptr<GuildMainCreate> GuildMainCreate::create(const std::string& owner) {
  auto page = engine::makeNode<GuildMainCreate>();
  page->owner = owner;
  page->load("GuildMainCreate/create.ExportJson", owner);
  std::weak_ptr<GuildMainCreate> weak = page;
  guild_ui::onTap(page->part("btn"), [] { showWin(GuildMainCreateNew::kName); });
  guild_ui::onTap(page->part("btn_reset"), [weak] {
    if (auto p = weak.lock()) p->onReset();
  });
  page->search_view = GuildMainCreateLook::create(owner);
  // The slot lends its position alone; the box itself is added to the page, at order 5.
  if (auto slot = page->part("search")) {
    page->search_view->setPosition(slot->getPosition());
  }
  page->addChild(page->search_view, 5);
  page->view = page->part("view");
  page->panel = page->part("view.panel");
  // The page moves the list itself from its own touch handlers, so neither the view nor the panel
  // takes touches.
  setTouch(page->view, false);
  setTouch(page->panel, false);
  page->scrollview = std::dynamic_pointer_cast<engine::ui::ScrollView>(page->part("scrollview"));
  // Must come after panel and search_view are set: it ends in loadData, and rows made while panel
  // is null would enter infoList without ever being added to a parent.
  page->registerScript();
  return page;
}

void GuildMainCreate::registerScript() {
  // shared_from_this needs an owning shared_ptr, so this cannot be called from the class's
  // constructor; create calls it once makeNode has returned.
  std::weak_ptr<GuildMainCreate> weak = std::static_pointer_cast<GuildMainCreate>(shared_from_this());
  using Phase = display::UIMgr::Phase;
  // Takes the position of the real touch when there is one, then the point given with the event,
  // and a default Vec2 when neither is present.
  auto at = [](const display::TouchArgs& a) {
    return a.touch ? a.touch->getLocation() : a.point.value_or(engine::Vec2{});
  };
  display::UIMgr::registerScriptHandler(
      shared_from_this(),
      [weak, at](const display::TouchArgs& a) {
        if (auto p = weak.lock()) p->touchBegan(at(a));
      },
      Phase::kBegan, true);
  display::UIMgr::registerScriptHandler(
      shared_from_this(),
      [weak, at](const display::TouchArgs& a) {
        if (auto p = weak.lock()) p->touchMoved(at(a));
      },
      Phase::kMoved, true);
  display::UIMgr::registerScriptHandler(
      shared_from_this(),
      [weak, at](const display::TouchArgs& a) {
        if (auto p = weak.lock()) p->touchEnded(at(a));
      },
      Phase::kEnded, true);
  loadData();
}

// With placed reset, the next sortInfo puts the panel back at its starting position instead of
// where the last drag left it. Rows already in infoList are kept.
void GuildMainCreate::removeScript() {
  display::UIMgr::removeScriptHandler(shared_from_this());
  placed = false;
  if (search_view) search_view->onClose();
}

// Draws one of two modes, chosen by the search box's flag. Search results are built anew in the
// scroll view; the paged list lives in view, where the existing rows are merely refreshed, since
// new ones come from loadData.
void GuildMainCreate::update() {
  guild_ui::show(part("bg.empty"), false);
  if (scrollview) {
    scrollview->setVisible(false);
    scrollview->removeAllChildren();
  }
  if (search_view && search_view->flag) {
    guild_ui::show(view, false);
    // Entering search mode drops the paged rows. On the way back the row count is 0, so loadData
    // starts again from the page wanted for an empty list, and the cleared placed lets it set the
    // position afresh.
    infoList.clear();
    if (panel) panel->removeAllChildren();
    placed = false;
    guild_list.clear();
    // A copy, so the loop does not depend on searchList staying unchanged while the rows are being
    // built.
    const auto results = guildData().searchList;
    if (results.empty()) {
      guild_ui::show(part("bg.empty"), true);
      return;
    }
    for (const auto& s : results) {
      auto row = GuildMainCreateInfo::create(owner);
      row->setData(s);
      guild_list.push_back(row);
    }
    if (scrollview) {
      std::vector<engine::NodePtr> ns(guild_list.begin(), guild_list.end());
      ui::initScrollviewWith(scrollview, ns, 1, 0, 0, 0, 3);
      scrollview->setVisible(true);
    }
    return;
  }
  guild_ui::show(view, true);
  for (auto& row : infoList) row->update();
}

// The number of rows already held decides the page. If that page is stored its guilds are added;
// if not, it may be requested and nothing is added in this call, so another call has to pick the
// page up later. Repeated calls are harmless because getInfo finds guilds already listed.
void GuildMainCreate::loadData() {
  if (search_view && search_view->flag) return;
  const std::size_t n = infoList.size();
  const std::uint32_t page = gv::pageWanted(n);
  auto [stored, sum] = guildData().getGuildList(page);
  if (!stored) {
    if (gv::askForPage(n, sum)) guildData().checkList(page, GuildMgr::guildDefault);
    return;
  }
  // Copied because building a row calls back into GuildMgr, and the loop should not rest on the
  // stored pointer staying valid meanwhile.
  const std::vector<trans::SGuildSimple> list = stored->list;
  for (const auto& s : list) getInfo(s);
  sortInfo();
}

// Looks a guild up by guid before making a row, so overlapping pages give no duplicates. A row
// that is found is returned as it is; the newer record is not written into it.
std::shared_ptr<GuildMainCreateInfo> GuildMainCreate::getInfo(const trans::SGuildSimple& s) {
  for (auto& row : infoList)
    if (row->simple.guid == s.guid) return row;
  auto row = GuildMainCreateInfo::create(owner);
  row->setData(s);
  if (panel) panel->addChild(row);
  infoList.push_back(row);
  return row;
}

// Stacks the rows in infoList order without reordering them, and sizes the panel to fit. Three
// rows of height 100 land at y 0, 100 and 200, and the panel becomes 300 high.
void GuildMainCreate::sortInfo() {
  double y = 0;
  for (auto& row : infoList) {
    row->setPosition(0, y);
    y += row->getContentSize().height;
  }
  if (!panel) return;
  panel->setContentSize({kPanelWidth, y});
  // Only the first layout sets the position. When a later page makes the panel taller, it stays
  // where the player has scrolled it.
  if (!placed) {
    panel->setPosition(2, gv::firstPlacement(y, gv::kListTop));
    placed = true;
  }
}

void GuildMainCreate::onReset() {
  if (!search_view || !search_view->flag) return;
  // The order matters: clear lowers the flag, without which loadData would return at once, and
  // update then shows the view with the rows loadData has just added.
  search_view->clear();
  loadData();
  update();
}

void GuildMainCreate::touchBegan(engine::Vec2 p) {
  // lastY follows the finger from move to move, while baseY stays at the point from which a fling
  // is measured.
  scroll_.lastY = p.y;
  scroll_.baseY = p.y;
}

void GuildMainCreate::touchMoved(engine::Vec2 p) {
  if (!panel) return;
  // A snap or fling may still be running; it is stopped so that it does not pull the panel against
  // the finger.
  panel->stopAllActions();
  panel->setPosition(2, panel->getPositionY() + (p.y - scroll_.lastY));
  scroll_.lastY = p.y;
  const std::int64_t now = core::DateTools::getMiliSecond();
  // A pause of 200 ms or more starts the fling measure again. Begin at 100, move to 160, rest,
  // then move to 165: baseY becomes 165, and a release at 180 is measured from 165, not from 100.
  if (now - scroll_.moveTime >= 200) scroll_.baseY = p.y;
  scroll_.moveTime = now;
}

// Takes the position the list had before any snap back, because by the time this runs the snap has
// already moved the panel and the pull could no longer be seen.
void GuildMainCreate::pullCheck(double y) {
  if (!panel) return;
  if (!gv::listPulled(y, panel->getContentSize().height)) return;
  loadData();
  // Read again, since loadData may have added rows and made the panel taller.
  const double h = panel->getContentSize().height;
  ui::a_moveto(panel.get(), 0.2, {2, gv::kPullLine - h});
}

void GuildMainCreate::touchEnded(engine::Vec2 p) {
  if (!panel) return;
  const double h = panel->getContentSize().height;
  const double y = panel->getPositionY();
  std::weak_ptr<GuildMainCreate> weak = std::static_pointer_cast<GuildMainCreate>(shared_from_this());
  // No move in the last 200 ms means the finger was at rest, so there is no fling: the list snaps
  // back if listSnap gives a target and is then checked for a pull.
  if (core::DateTools::getMiliSecond() - scroll_.moveTime >= 200) {
    if (auto to = gv::listSnap(y, h, false)) {
      ui::a_moveto(panel.get(), 0.2, {2, *to}, [weak, y] {
        if (auto s = weak.lock()) s->pullCheck(y);
      });
    } else {
      pullCheck(y);
    }
    return;
  }
  const double d = gv::flingDistance(p.y, scroll_.baseY);
  // The fling runs for half a second and the page may be gone by its end, hence the weak pointer.
  // Position and height are read afresh there, because the end of the fling decides the snap.
  ui::a_moveto(panel.get(), 0.5, {2, y + d}, [weak] {
    auto s = weak.lock();
    if (!s || !s->panel) return;
    const double at = s->panel->getPositionY();
    const double hh = s->panel->getContentSize().height;
    if (auto to = gv::listSnap(at, hh, true)) {
      ui::a_moveto(s->panel.get(), 0.2, {2, *to}, [weak, at] {
        if (auto t = weak.lock()) t->pullCheck(at);
      });
    } else {
      s->pullCheck(at);
    }
  });
}

// --- search window --------------------------------------------------------------------------

void GuildMainCreateSearch::ctor() {
  input = putInput(field("chat.panel"), display::FontStyle::GUILD_4(), "请输入公会名字");
  std::weak_ptr<GuildMainCreateSearch> weak = std::static_pointer_cast<GuildMainCreateSearch>(shared_from_this());
  guild_ui::onTap(field("btn_ok"), [weak] {
    if (auto w = weak.lock()) w->onOk();
  });
  guild_ui::onTap(field("btn_cancel"), [] { hide(kName); });
}

void GuildMainCreateSearch::onShow() {
  // The window may be shown again, and a name from the previous search should not be waiting in
  // the field.
  if (input) input->setText("");
}

void GuildMainCreateSearch::onOk() {
  const std::string text = input ? input->getText() : std::string();
  // A refused name leaves the window open with its text, so the player can correct it.
  if (auto no = gv::nameRefusal(text)) {
    box(*no);
    return;
  }
  // Sent before the search command, so the search box has its flag up and the page is in search
  // mode by the time results are drawn.
  core::eventMgr().dispatch(std::string(core::EventType::GuildSearchName), core::Value(text));
  run("guild search", {text});
  hide(kName);
}

// --- create window --------------------------------------------------------------------------

void GuildMainCreateNew::ctor() {
  if (auto g = server::findGlobal("guild_create_cost")) {
    // The price is written as cate%objid%val: "1%0%500" would give cate 1, objid 0 and val 500. A
    // missing or malformed value is logged, the three fields keep their initial values, and the
    // window still opens.
    const std::string data = g->data.value_or("");
    if (auto t = server::patternTriple(data)) {
      cate = static_cast<std::uint32_t>(t->cate);
      objid = static_cast<std::uint32_t>(t->objid);
      val = static_cast<std::int64_t>(t->val);
    } else {
      core::logMgr().error("guild: guild_create_cost is not cate%objid%val:", data);
    }
  } else {
    core::logMgr().error("guild: no global guild_create_cost");
  }
  // For any other currency the picture from the layout stays.
  if (cate == c::kCoinMoney) setFrame(field("icon"), "coin.png");
  setText(field("pay"), gv::createPriceText(val));
  std::weak_ptr<GuildMainCreateNew> weak = std::static_pointer_cast<GuildMainCreateNew>(shared_from_this());
  // The cell starts on emblem 0 and its tap only opens the picker. The choice returns through the
  // GuildLogo event that onShow listens for.
  cell = GuildMainLogoInfo::create(
      0, [](std::uint32_t) { run("ui show", {GuildMainLogo::kName, num(manager::SPECIAL)}); }, winName);
  if (auto head = field("head")) head->addChild(cell);
  input = putInput(field("chat.panel"), display::FontStyle::ZH_5(), std::string("请输入文字") + std::string(20, ' '));
  if (input) {
    input->changeHandler = [weak](ui::TextInput&) {
      if (auto w = weak.lock()) w->drawCounter();
    };
  }
  counter = engine::Node::create();
  if (auto holder = field("chat")) {
    counter->setPosition(300, 30);
    holder->addChild(counter);
  }
  // Needs both input and counter, and shows the count for the empty field before anything is
  // typed.
  drawCounter();
  guild_ui::onTap(field("btn_ok"), [weak] {
    if (auto w = weak.lock()) w->onOk();
  });
  guild_ui::onTap(field("btn_cancel"), [] { hide(kName); });
}

void GuildMainCreateNew::onShow() {
  created_ = false;
  // A creation starts from the first emblem, and the emblem sent is the one shown: one
  // kept from a creation the server refused would go with this guild unseen.
  callback(0);
  if (auto* model = core::Services::current().find<GuildData>()) model->pendingImg = 0;
  std::weak_ptr<GuildMainCreateNew> weak = std::static_pointer_cast<GuildMainCreateNew>(shared_from_this());
  onLogo_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    auto w = weak.lock();
    if (!w || !v.isNumber()) return;
    // The range is tested on the double before the cast, because converting a negative or too
    // large double to an unsigned integer is undefined.
    const double n = v.asNumber();
    if (n >= 0 && n < guild::kEmblemCount) w->callback(static_cast<std::uint32_t>(n));
  });
  core::eventMgr().addListener(core::EventType::GuildLogo, onLogo_);
}

void GuildMainCreateNew::onClose() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr)
    events->removeListener(core::EventType::GuildLogo, onLogo_);
  // A cancelled creation takes its emblem with it: the next guild starts from the first.
  if (auto* model = root && !created_ ? root->find<GuildData>() : nullptr) model->pendingImg = 0;
}

// Both the reset in onShow and the picker's event pass through here, which keeps index and the
// emblem on screen the same.
void GuildMainCreateNew::callback(std::uint32_t n) {
  index = n;
  if (cell) cell->setData(n);
}

void GuildMainCreateNew::drawCounter() {
  if (!counter) return;
  counter->removeAllChildren();
  const std::size_t len = input ? core::StringTools::len(input->getText()) : 0;
  ui::RichTextUtil::DisposeRichText(gv::nameCounter(len), counter);
}

void GuildMainCreateNew::onOk() {
  const std::string name = input ? input->getText() : std::string();
  // The player's holding is read at the moment of the tap, so coins gained while the window was
  // open count.
  if (auto no = gv::createRefusal(name, CoinData::getCoinByCate(cate, objid), val)) {
    box(*no);
    return;
  }
  run("guild create", {name});
  // Must be set before hide: onClose reads it, and with false it would zero pendingImg while the
  // creation is still under way.
  created_ = true;
  hide(kName);
}

}  // namespace game
