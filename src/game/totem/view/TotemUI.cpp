/*
 * Runs the main totem window, with a paged list that can be filtered by element and the details of
 * the chosen totem. A list change sets flushPage, and updateData then rebuilds the pages and picks
 * a totem. changeTotem copies the player's record and looks up the table rows for its levels, and
 * updateView redraws everything from those fields. Button presses go out as commands, and the
 * model's events lead back into the same path. What onShow and later steps attach outside the
 * layout is taken down in onClose, so the window can be opened again.
 */
#include "game/totem/view/TotemUI.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "display/LabelBatch.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/fight/view/UIRoleForFight.h"
#include "game/player/CoinData.h"
#include "game/totem/TotemData.h"
#include "game/totem/view/TotemPopups.h"
#include "game/totem/view/TotemViewRules.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/PageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace tv = totem_view;
namespace ET = core::EventType;

constexpr const char* kStarOn = "TotemUI/totem_res_25.png";
constexpr const char* kStarOff = "TotemUI/totem_res_26.png";
constexpr const char* kDot = "TotemUI/totem_res_30.png";
constexpr const char* kDotOn = "TotemUI/totem_res_31.png";
constexpr const char* kSheet = "image/ui/NTotemUI/NTotemUI0.plist";
constexpr engine::Color3B kGrey{204, 204, 204};

// Table ids and types are doubles. Values outside the unsigned 32-bit range become 0 before the
// cast, so an id of 0 stands for one that can't be used.
std::uint32_t whole(double v) { return v > 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0; }

using ui::setText;
using ui::setImage;
using ui::setShown;
// Layout images and sprites made in code take a sheet frame by different calls. Any other node, or
// null, is left alone.
void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) {
    i->loadTexture(frame, engine::ui::TextureResType::kPlist);
  } else if (auto s = std::dynamic_pointer_cast<engine::Sprite>(n)) {
    s->setSpriteFrame(frame);
  }
}
// Clamped here, so callers may pass a share above 100, such as when more is held than needed.
void setPercent(const engine::NodePtr& n, double p) {
  if (auto b = std::dynamic_pointer_cast<engine::ui::LoadingBar>(n)) b->setPercent(std::clamp(p, 0.0, 100.0));
}
void touchable(const engine::NodePtr& n) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(true);
}
void trail(const std::string& text) { manager::saveTrail("UI", text); }
manager::TipsMgr* tips() { return core::Services::current().find<manager::TipsMgr>(); }
// Accepts a null root and returns null, which lets the code below reach into panels and cells
// without checking each one first.
engine::NodePtr part(const engine::NodePtr& root, std::string_view path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}
std::string fill(std::string text, const std::vector<std::string>& args) {
  // Substitution in order, never a format: a "%" in a name stays as it is.
  std::string out;
  // Arguments go into the result and are not scanned again. "%s and %s" with "5" and "a%sb" gives
  // "5 and a%sb", and a "%s" beyond the last argument stays in the text.
  std::size_t arg = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && arg < args.size()) {
      out += args[arg++];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
std::string coinIcon(const trans::S3UInt32& coin) {
  return coinData().getCoinUrl(coin.cate, coin.objid).value_or(TotemData::kWhiteImage);
}
// Gives the middle of a node in its parent's coordinates, whatever its anchor. A node at x 20 that
// is 100 wide has its middle at 70 with anchor 0 and at 20 with anchor 0.5. Scale is not counted.
engine::Vec2 centreOf(const engine::NodePtr& n) {
  const engine::Size s = n->getContentSize();
  const engine::Vec2 a = n->getAnchorPoint();
  return n->getPosition() + engine::Vec2{s.width * (0.5 - a.x), s.height * (0.5 - a.y)};
}
// Gives one value for both an absent list and an index past its end, so the cost lines have a
// single case to hide.
std::optional<trans::S3UInt32> entry(const std::optional<std::vector<trans::S3UInt32>>& list, std::size_t i) {
  if (!list || i >= list->size()) return std::nullopt;
  return (*list)[i];
}

}  // namespace

// Handlers keep this weak pointer instead of the window itself, because a strong one stored in the
// window's own children would keep it alive for good. The window must already be owned by a shared
// pointer when this is called.
std::weak_ptr<TotemUI> TotemUI::self() { return std::dynamic_pointer_cast<TotemUI>(shared_from_this()); }

// --- life cycle ----------------------------------------------------------------------

void TotemUI::ctor() {
  isUpRoleTopView = true;
  // The red points' common sheet and the window's own, held for this window so that
  // another window's release does not take them away while it is open.
  // Another sheet's release takes its frames by name, the red point's among them, while
  // the common sheet still counts as loaded: load that sheet again then.
  auto& frames = engine::director().getSpriteFrameCache();
  if (!frames.getSpriteFrameByName("tip_red.png")) frames.removeSpriteFramesFromFile("image/ui/Common/Common0.plist");
  for (const char* sheet : {"image/ui/Common/Common0.plist", kSheet}) {
    if (auto* pools = core::Services::current().find<manager::LoadMgr>()) {
      pools->loadPlist(sheet, "", manager::LoadMgr::WINDOW, kName);
    } else {
      // Without the load manager the sheets go directly into the frame cache, so the frames below
      // can be found either way.
      engine::director().getSpriteFrameCache().addSpriteFrames(sheet);
    }
  }
  itemList.clear();
  page_view = field("page_view");
  con = field("con");
  Image_5 = field("Image_5");
  Image_8 = field("Image_8");
  sPanel = field("sPanel");
  curType = field("curType");
  txt_name = field("txt_name");
  typeImg = field("typeImg");
  con_totem = field("con_totem");
  con_star = field("con_star");
  con_br = field("con_br");
  txt_br = field("con_br.txt_br");
  img_skill = field("img_skill");
  txt_skill = field("txt_skill");
  con_skill = field("con_skill");
  con_attr = field("con_attr");
  field("img_skill.icon");
  for (int i = 1; i <= 5; ++i) field("con_star.star" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    for (const char* p : {"con_attr.img_", "con_attr.txt_", "con_attr.lv_", "con_attr.lvmax_", "con_attr.pgs_"})
      field(p + n);
  }
  auto weak = self();

  // The model tap.
  touchable(con_totem);
  display::UIMgr::addTouchEnded(con_totem, [weak](const display::TouchArgs&) {
    if (auto w = weak.lock()) w->onModelTap();
  });
  // The tips of the attribute rows and the skill.
  auto tipOn = [weak](const engine::NodePtr& node, int type, int which) {
    touchable(node);
    display::UIMgr::addTouchBegin(node, [weak, type, which](const display::TouchArgs& a) {
      auto w = weak.lock();
      // The tips describe the levels of an owned totem, so a totem without a record shows none.
      if (!w || !w->sTotem) return;
      // Looked up at the moment of the touch, not when the handler is made, so the tip fits the
      // totem chosen by then. The number stands for the skill (0), wake (1), formation (2) or
      // speed (3).
      const core::Value data = which == 0   ? (w->jSkill ? core::Value::opaque(w->jSkill) : core::Value())
                               : which == 1 ? (w->jWakeOdd ? core::Value::opaque(w->jWakeOdd) : core::Value())
                               : which == 2 ? (w->jFormationOdd ? core::Value::opaque(w->jFormationOdd) : core::Value())
                                            : (w->jSpeedOdd ? core::Value::opaque(w->jSpeedOdd) : core::Value());
      // A level for which the table has no skill or odd leaves nothing to explain.
      if (data.isNil()) return;
      if (auto* t = tips()) t->showTips(a.point.value_or(engine::Vec2{}), type, data);
    });
  };
  tipOn(field("con_attr.img_1"), manager::TipsMgr::TYPE_ODD, 1);
  tipOn(field("con_attr.img_2"), manager::TipsMgr::TYPE_ODD, 2);
  tipOn(field("con_attr.img_3"), manager::TipsMgr::TYPE_ODD, 3);
  tipOn(img_skill, manager::TipsMgr::TYPE_SKILL, 0);

  // The filter button and its drop-down.
  touchable(Image_8);
  display::UIMgr::addTouchBegin(Image_8, [weak](const display::TouchArgs&) {
    auto w = weak.lock();
    if (w && w->sPanel) w->sPanel->setVisible(!w->sPanel->isVisible());
  });
  // The order matches the buttons sPanel.btn_1 to btn_5, and type 0 stands for all elements.
  static constexpr int kTypes[] = {0, c::kTotemTypeDaDi, c::kTotemTypeHuoYan, c::kTotemTypeShuiLiu,
                                   c::kTotemTypeKongQi};
  for (int i = 0; i < 5; ++i) {
    const std::string b = "sPanel.btn_" + std::to_string(i + 1);
    auto button = field(b);
    field(b + ".img");
    setText(field(b + ".txt"), kTypes[i] == 0 ? std::string(kAll) : TotemData::getTypeName(kTypes[i]));
    touchable(button);
    const int type = kTypes[i];
    // The press lights the button's mark, and updateType puts out the marks of all five when the
    // window is redrawn.
    display::UIMgr::addTouchBegin(button, [weak, b](const display::TouchArgs&) {
      if (auto w = weak.lock()) setShown(w->field(b + ".img"), true);
    });
    display::UIMgr::addTouchEnded(button, [weak, type](const display::TouchArgs&) {
      auto w = weak.lock();
      if (!w) return;
      trail("[TotemUI] click [changeType." + std::to_string(type) + "]");
      w->changeType(type);
    });
  }
  // Starts closed; Image_8 toggles it and changeType closes it again.
  setShown(sPanel, false);

  // The selection frame, moved between cells.
  selectedItem = engine::Sprite::create(std::string(kFolder) + "bg/bg_item_cur.png");
}

void TotemUI::delayInit() {
  if (layout) display::UIFactory::getTitleTriangle(layout);
  setImage(part(con_attr, "bg"), std::string(kFolder) + "bg/bg_list.png");
  setImage(part(con_skill, "bg"), std::string(kFolder) + "bg/bg_skill.png");
  const engine::Size s = getContentSize();
  // Adds to the present height, so calling this twice would make the window 92 taller instead of
  // 46.
  setContentSize({s.width, s.height + 46});
}

void TotemUI::onShow() {
  auto weak = self();
  // Wraps a method without arguments as an event handler. The handlers are stored in events_
  // because onClose has to remove the same ones.
  auto on = [weak](void (TotemUI::*fn)()) {
    return core::EventMgr::handler([weak, fn](const core::Value&, const core::EventName&) {
      if (auto w = weak.lock()) ((*w).*fn)();
    });
  };
  events_.emplace_back(ET::UserTotemUpdate, on(&TotemUI::updateData));
  events_.emplace_back(ET::UserTotemChange, on(&TotemUI::onTotemChange));
  events_.emplace_back(ET::UserTotemBlessSuccess, on(&TotemUI::playBlessEffect));
  core::eventMgr().addList(events_);
  // Each opening starts with all elements on page 1, and the flag makes the delayed updateData
  // build the list instead of just refreshing the details.
  selectedType = 0;
  flushPage = true;
  curPage = 1;
  performWithDelay(
      [weak] {
        if (auto w = weak.lock()) w->updateData();
      },
      0);
  // Effects go on the scene's effect layer, above the window. If there is no such layer, the node
  // is put into the window itself so that it has a parent in any case.
  effectLay = engine::Node::create();
  if (auto* scenes = core::Services::current().find<manager::SceneMgr>()) {
    if (auto layer = scenes->getLayer(manager::SceneMgr::LAYER_EFFECT)) layer->addChild(effectLay);
  }
  if (!effectLay->getParent()) addChild(effectLay, 100);
}

// Undoes what onShow and later updates set up. The event handlers go first, so nothing redraws the
// window while it is being taken apart.
void TotemUI::onClose() {
  core::eventMgr().removeList(events_);
  events_.clear();
  removeView();
  // The panels are dropped, not just detached, and the next opening builds them again.
  for (engine::NodePtr* panel : {&_active, &_upgrade, &_charge}) {
    if (*panel) (*panel)->removeFromParent();
    *panel = nullptr;
  }
  // These effects belonged to the panels just dropped. A pointer left over would make marker and
  // updateCharge think the effect exists, and the new panel would get none.
  blessProgressE = ChargeE = starProgressEffect = starBtnEffect = nullptr;
  onUpgradeHandler = nullptr;
  if (effectLay) effectLay->removeFromParent();
  effectLay = nullptr;
  // The listener is registered with the dispatcher and has to be removed there. Clearing the
  // pointer lets setPageView make a new one on the next opening.
  if (swipeListener_) engine::eventDispatcher().removeEventListener(swipeListener_);
  swipeListener_ = nullptr;
}

// The selection frame is made once in ctor, so it outlives a close and is let go here.
void TotemUI::dispose() {
  if (selectedItem) selectedItem->removeFromParent();
  selectedItem = nullptr;
  itemList.clear();
  jTotemList.clear();
}

// --- list ------------------------------------------------------------------------------

void TotemUI::updateData() {
  // Without the flag the call just refreshes the chosen totem and leaves the pages, the scroll
  // position and the choice as they are.
  if (flushPage) {
    auto& model = totemData();
    jTotemList = model.getTypeJson(selectedType);
    std::sort(jTotemList.begin(), jTotemList.end(),
              [&model](const server::TotemPtr& a, const server::TotemPtr& b) { return model.sortJsonFunc(a, b); });
    if (jTotemList.empty()) {
      setShown(con_br, false);
      flushPage = false;
      return;
    }
    // The first totem in sorted order is chosen unless a requested one is found below.
    jTotem = jTotemList.front();
    std::optional<int> target;
    if (defaultTotemId) {
      for (std::size_t k = 0; k < jTotemList.size(); ++k) {
        // A request stays stored until its totem turns up in the list, so one that is not found
        // now is tried again at the next rebuild.
        if (whole(jTotemList[k]->id) != *defaultTotemId) continue;
        jTotem = jTotemList[k];
        // pageOf takes a position counted from 1, while k counts from 0.
        target = tv::pageOf(k + 1);
        defaultTotemId.reset();
        break;
      }
    }
    setPageView();
    // Has to follow setPageView, which ends by going back to page 1.
    if (target) toPage(*target, true);
    flushPage = false;
  }
  // Also runs after a rebuild, because the new cells are still bare and get their contents from
  // updateList further down this path.
  if (jTotem) changeTotem(jTotem);
}

// Throws away the old pages and builds new ones from jTotemList. The cells are only placed and
// wired here; setItemData fills them later.
void TotemUI::setPageView() {
  if (curPage > 1) toPage(1, true);
  auto pv = std::dynamic_pointer_cast<engine::ui::PageView>(page_view);
  for (auto& cell : itemList) cell->removeFromParent();
  itemList.clear();
  // Taken off its cell first, so the frame is free to be put on one of the new cells.
  if (selectedItem) selectedItem->removeFromParent();
  if (pv) pv->removeAllPages();
  const int pages = tv::pageCount(jTotemList.size());
  auto weak = self();
  for (int p = 1; p <= pages; ++p) {
    auto page = engine::ui::Layout::create();
    if (pv) page->setContentSize(pv->getContentSize());
    const double pageTop = page->getContentSize().height;
    // Walks the part of the list that belongs to page p. With 4 cells to a page, page 2 covers
    // indexes 4 to 7, and the last page stops at the end of the list.
    for (std::size_t i = (p - 1) * tv::kPerPage; i < jTotemList.size() && i < std::size_t(p) * tv::kPerPage; ++i) {
      auto cell = ui::getLayout(kItemLayout);
      // A cell layout that can't be loaded leaves a gap in the page and does not stop the rest.
      if (!cell) continue;
      ui::initLayout(cell);
      const server::TotemPtr row = jTotemList[i];
      // updateList reads the row back from the cell, so a cell and its totem stay together without
      // relying on indexes.
      cell->setExtra("jTotem", row);
      const double h = cell->getContentSize().height;
      // Cells are laid from the top down. The first sits with its upper edge at the page's top and
      // each further one is listSpace lower.
      cell->setPosition({0, pageTop - h - static_cast<double>(i % tv::kPerPage) * listSpace});
      touchable(cell);
      display::UIMgr::addTouchEnded(cell, [weak, row](const display::TouchArgs&) {
        auto w = weak.lock();
        if (!w) return;
        trail("[TotemUI] click [totem." + core::numberText(row->id) + "]");
        w->changeTotem(row);
      });
      page->addChild(cell);
      itemList.push_back(cell);
    }
    if (pv) pv->addPage(page);
  }
  if (pv) {
    // The page view can also turn by itself, but curPage decides. Whenever the two differ it is
    // sent back to curPage, and the comparison keeps that scroll from setting off another once
    // they agree.
    pv->addEventListener([weak](engine::ui::PageView* sender, engine::ui::PageView::EventType) {
      auto w = weak.lock();
      if (!w || !sender) return;
      // The lower limit of 1 keeps the subtraction from going below zero and turning into a huge
      // index.
      const std::size_t want = static_cast<std::size_t>(std::max(w->curPage, 1) - 1);
      if (sender->getCurrentPageIndex() != want) sender->scrollToPage(want);
    });
  }
  initPageImg(pages);
  // Made once per opening, since this function runs again on every filter change and a second
  // listener would turn two pages per swipe.
  if (!swipeListener_ && con) {
    swipeListener_ = engine::EventListenerTouchOneByOne::create();
    // The touch is passed on, so the cells under the finger still get their taps.
    swipeListener_->setSwallowTouches(false);
    swipeListener_->onTouchBegan = [weak](engine::Touch& t, engine::Event&) {
      auto w = weak.lock();
      if (!w || !w->page_view || !w->isVisible()) return false;
      const engine::Vec2 local = w->page_view->convertToNodeSpace(t.getLocation());
      const engine::Size s = w->page_view->getContentSize();
      // Returning false means the touch is not followed, so a swipe counts only if it begins on
      // the list.
      if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return false;
      w->swipeFrom_ = t.getLocation();
      return true;
    };
    swipeListener_->onTouchEnded = [weak](engine::Touch& t, engine::Event&) {
      auto w = weak.lock();
      if (!w || !w->swipeFrom_) return;
      const engine::Vec2 from = *w->swipeFrom_;
      // Cleared before the swipe is handled, so one touch can turn the page at most once.
      w->swipeFrom_.reset();
      w->swipe(from, t.getLocation());
    };
    swipeListener_->onTouchCancelled = [weak](engine::Touch&, engine::Event&) {
      if (auto w = weak.lock()) w->swipeFrom_.reset();
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(swipeListener_, con);
  }
  toPage(1, true);
}

void TotemUI::swipe(engine::Vec2 from, engine::Vec2 to) {
  const int pages = tv::pageCount(jTotemList.size());
  // Distance, direction and the limits of the page range are judged by swipeTurn, and getting the
  // current page back means no turn.
  const int next = tv::swipeTurn(to.x - from.x, to.y - from.y, curPage, pages);
  if (next != curPage) toPage(next, true);
}

// Builds one dot per page and centres the row on Image_5. It runs on each rebuild, since another
// filter can give another number of pages.
void TotemUI::initPageImg(int pages) {
  if (!pageImgCon) {
    pageImgCon = engine::Node::create();
    addChild(pageImgCon, 50);
  }
  // The nodes and pageDots are emptied together, or setCurPageImg would go on changing dots that
  // are no longer shown.
  pageImgCon->removeAllChildren();
  pageDots.clear();
  double width = 0;
  auto weak = self();
  for (int p = 1; p <= pages; ++p) {
    auto dot = engine::ui::ImageView::create();
    dot->loadTexture(kDot, engine::ui::TextureResType::kPlist);
    dot->setName("img" + std::to_string(p));
    const double w = dot->getContentSize().width;
    // Places the middle of the dot. Dots 20 wide with a gap of 6 get their middles at 10, 36 and
    // 62.
    dot->setPosition({width + w / 2, 0});
    width += w + 6;
    dot->setTouchEnabled(true);
    display::UIMgr::addTouchBegin(dot, [weak, p](const display::TouchArgs&) {
      auto self = weak.lock();
      if (!self) return;
      trail("[TotemUI] click [toPage." + std::to_string(p) + "]");
      if (p != self->curPage) self->toPage(p, true);
    });
    pageImgCon->addChild(dot);
    pageDots.push_back(dot);
  }
  // Takes off the gap behind the last dot. Three dots 20 wide add up to 78 and become 72, so the
  // row starts 36 left of the middle.
  if (width > 0) width -= 6;
  pageImgCon->setExtra("count", pages);
  if (Image_5) {
    const engine::Size s = Image_5->getContentSize();
    // Image_5 may sit deeper in the layout than the dots, which hang on the window, so its middle
    // is carried over through world coordinates.
    const engine::Vec2 at = convertToNodeSpace(Image_5->convertToWorldSpace({s.width / 2, s.height / 2}));
    pageImgCon->setPosition({at.x - width / 2, at.y});
  }
  setCurPageImg();
}

void TotemUI::setCurPageImg() {
  for (std::size_t i = 0; i < pageDots.size(); ++i)
    setFrame(pageDots[i], static_cast<int>(i) + 1 == curPage ? kDotOn : kDot);
}

// Sets the page and its dot, and moves the page view as well if asked to. Just the lower bound is
// checked here, so callers pass a page that exists.
void TotemUI::toPage(int page, bool scroll) {
  curPage = std::max(page, 1);
  setCurPageImg();
  if (!scroll) return;
  // An empty page view has no index to scroll to.
  if (auto pv = std::dynamic_pointer_cast<engine::ui::PageView>(page_view); pv && pv->getPageCount() > 0)
    pv->scrollToPage(static_cast<std::size_t>(curPage - 1));
}

void TotemUI::changeType(int type) {
  flushPage = true;
  setShown(sPanel, false);
  // Held to the types the filter buttons offer, with 0 for all.
  selectedType = std::clamp(type, 0, 4);
  updateData();
}

// Goes to the unfiltered list so that the element chosen before can't hide the wanted totem.
// updateData then finds its page and uses up the request.
void TotemUI::changeTotemById(std::uint32_t id) {
  defaultTotemId = id;
  changeType(0);
}

// Reads the record again for the totem on show and keeps the list order and page. This is how a
// totem activated a moment ago turns from the grey look to the owned one.
void TotemUI::onTotemChange() {
  if (jTotem) changeTotem(jTotem);
}

void TotemUI::updateType() {
  for (int i = 1; i <= 5; ++i) setShown(part(sPanel, "btn_" + std::to_string(i) + ".img"), false);
  setText(curType, selectedType == 0 ? std::string(kAll) : TotemData::getTypeName(selectedType));
}

// --- detail ----------------------------------------------------------------------------

void TotemUI::changeTotem(const server::TotemPtr& row) {
  if (!row) return;
  jTotem = row;
  // Cleared first because an empty sTotem is how the rest of the window knows that the totem is
  // not owned.
  sTotem.reset();
  if (const trans::STotem* own = TotemData::getTotemById(whole(row->id))) sTotem = *own;
  // The values for a totem without a record: star 1 and all three attributes at level 0.
  level = 1;
  wake_lv = formation_add_lv = speed_lv = 0;
  if (sTotem) {
    level = sTotem->level;
    wake_lv = sTotem->wake_lv;
    formation_add_lv = sTotem->formation_add_lv;
    speed_lv = sTotem->speed_lv;
  }
  const double id = row->id;
  // The same table is read once per attribute, each time with that attribute's own level. A totem
  // at star 3 with wake level 12 takes its skill from row 3 and its wake odd from row 12. A
  // missing row or field gives null.
  auto atStar = server::findTotemAttr(id, level);
  jSkill = atStar && atStar->skill ? server::findSkill(atStar->skill->first, atStar->skill->second) : nullptr;
  auto atWake = server::findTotemAttr(id, wake_lv);
  jWakeOdd = atWake && atWake->wake ? server::findOdd(atWake->wake->first, atWake->wake->second) : nullptr;
  auto atFormation = server::findTotemAttr(id, formation_add_lv);
  jFormationOdd = atFormation && atFormation->formation_add_attr
                      ? server::findOdd(atFormation->formation_add_attr->first, atFormation->formation_add_attr->second)
                      : nullptr;
  auto atSpeed = server::findTotemAttr(id, speed_lv);
  jSpeedOdd = atSpeed && atSpeed->speed ? server::findOdd(atSpeed->speed->first, atSpeed->speed->second) : nullptr;
  updateView();
}

void TotemUI::setStar(int n) {
  // Stars up to n are lit and the rest set back, since the same nodes serve one totem after
  // another.
  for (int i = 1; i <= TotemData::MAX_LEVEL; ++i)
    setFrame(part(con_star, "star" + std::to_string(i)), i <= n ? kStarOn : kStarOff);
}

void TotemUI::updateView() {
  if (!jTotem) return;
  const int type = static_cast<int>(jTotem->type.value_or(0));
  // 1. Skill.
  setImage(part(img_skill, "icon"), TotemData::getAvatarUrl(jTotem));
  // The frame and the rest of the window are still drawn when the skill is missing; the log entry
  // names the totem and its star.
  if (jSkill) {
    setText(txt_skill, jSkill->desc.value_or(""));
  } else {
    core::logMgr().error("图腾技能不正确", core::numberText(jTotem->id), "星级", level);
  }
  setFrame(img_skill, TotemData::getBigQuFrame(static_cast<int>(level)));
  // 2. Attribute names.
  setText(part(con_attr, "txt_1"), TotemData::getWakeName(type) + "觉醒");
  setText(part(con_attr, "txt_2"), jFormationOdd ? jFormationOdd->name.value_or("") : "");
  setText(part(con_attr, "txt_3"), jSpeedOdd ? jSpeedOdd->name.value_or("") : "");
  // 3. Name, background, element.
  setText(txt_name, jTotem->name.value_or(""));
  if (txt_name) txt_name->setColor(TotemData::getColor(static_cast<int>(level)));
  setImage(part(con_totem, "bg"), std::string(kFolder) + "bg/bg_" + std::to_string(level) + ".png");
  setFrame(typeImg, "TotemUI/type_" + std::to_string(type) + ".png");
  // 4. Model.
  addView();
  // 5. Fight value and stars.
  setShown(con_br, sTotem.has_value());
  setShown(con_star, sTotem.has_value());
  if (sTotem) {
    setText(txt_br, std::to_string(TotemData::getFightValue(*sTotem)));
    setStar(static_cast<int>(level));
  }
  // 6. and 7. Levels, caps and bars.
  const std::uint32_t cap =
      TotemData::levelPerStar * (sTotem ? level : whole(jTotem->init_lv.value_or(1)));
  // In the order of the attribute rows, so index 0 fills lv_1, lvmax_1 and pgs_1.
  const std::uint32_t levels[] = {wake_lv, formation_add_lv, speed_lv};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    setText(part(con_attr, "lv_" + n), "lv" + std::to_string(levels[i]) + "/");
    // The cap grows with the stars. If levelPerStar were 10, a totem at star 3 would show 30 in
    // all three rows; one not owned uses its starting star instead.
    setText(part(con_attr, "lvmax_" + n), std::to_string(cap));
    setPercent(part(con_attr, "pgs_" + n), TotemData::getAttrPercent(level, levels[i]));
  }
  // 8. to 10.
  updateList();
  // All three are called each time because each one shows or removes its own panel. No record
  // means the activate panel, a record that is gathering energy the charge panel, and any other
  // record the upgrade panel.
  updateActive();
  updateUpgrade();
  updateCharge();
  updateType();
}

void TotemUI::updateList() {
  // Taken off before the cells are filled, and setItemData puts it on the cell of the chosen
  // totem. If that totem is not in the list, the frame stays off.
  if (selectedItem) selectedItem->removeFromParent();
  for (auto& cell : itemList) {
    auto* row = cell->getExtra<server::TotemPtr>("jTotem");
    if (row) setItemData(cell, *row);
  }
}

// Both looks are written out in full, because a cell is refreshed many times and may change from
// not owned to owned in between.
void TotemUI::setItemData(const engine::NodePtr& cell, const server::TotemPtr& row) {
  if (!cell || !row) return;
  auto& model = totemData();
  const trans::STotem* own = TotemData::getTotemById(whole(row->id));
  // A totem not yet owned is drawn as star 1.
  const int s = own ? static_cast<int>(own->level) : 1;
  setImage(part(cell, "bg"), TotemData::getQualityUrl(s));
  setImage(part(cell, "icon"), TotemData::getAvatarUrl(row));
  auto name = part(cell, "name");
  setText(name, row->name.value_or(""));
  for (int i = 1; i <= TotemData::MAX_LEVEL; ++i) {
    auto star = part(cell, "star" + std::to_string(i));
    setFrame(star, i <= s ? kStarOn : kStarOff);
    if (star) star->setScale(0.6);
  }
  auto progress = part(cell, "progress");
  // The name's home height, so the grey look can lift it and the normal one put it back.
  if (name && !cell->getExtra<double>("nameY")) cell->setExtra("nameY", name->getPositionY());
  // The height stored on the first visit stays the base. A name at 30 goes to 40 in the grey look
  // and back to 30 when owned, and repeated refreshes do not make it climb.
  const double nameY = cell->getExtra<double>("nameY") ? *cell->getExtra<double>("nameY") : 0;
  if (own) {
    if (name) {
      name->setColor(engine::Color3B::white());
      name->setPositionY(nameY);
    }
    for (const char* p : {"bg", "icon"})
      if (auto n = part(cell, p)) n->setColor(engine::Color3B::white());
    setShown(progress, false);
    // The red point calls for either of the two things an owned totem can do, a star-up or a
    // bless.
    ui::setButtonPoint(cell, TotemData::checkCanUpLevel(*own) || model.checkCanBless(*own));
  } else {
    if (name) {
      name->setColor(kGrey);
      name->setPositionY(nameY + 10);
    }
    for (const char* p : {"bg", "icon"})
      if (auto n = part(cell, p)) n->setColor({128, 128, 128});
    setShown(progress, true);
    const int pct = TotemData::getActivateProgress(row);
    setPercent(part(progress, "bar"), pct);
    setText(part(progress, "txt"), std::to_string(pct) + "%");
    ui::setButtonPoint(cell, false);
  }
  // The single selection frame becomes a child of the chosen cell, so it scrolls with it.
  if (jTotem && row->id == jTotem->id && selectedItem) {
    const engine::Size cs = cell->getContentSize();
    selectedItem->setPosition({cs.width / 2, cs.height / 2});
    cell->addChild(selectedItem, 10);
  }
  auto badge = cell->getChildByName("activity");
  // The badge is found by its name, which keeps repeated refreshes from adding a second one, and
  // it goes as soon as the totem can't be activated any more.
  if (model.checkCanActivate(row)) {
    if (!badge) {
      auto b = engine::Sprite::createWithSpriteFrameName("TotemUI/activity.png");
      if (b) {
        b->setName("activity");
        const engine::Size cs = cell->getContentSize();
        b->setPosition({cs.width / 2, cs.height});
        cell->addChild(b, 11);
      }
    }
  } else if (badge) {
    badge->removeFromParent();
  }
}

void TotemUI::addView() {
  // Every redraw comes through here, so the model on show is handed back before another is
  // borrowed.
  removeView();
  if (!jTotem) return;
  const std::string anim = jTotem->animation_name.value_or("");
  if (anim.empty()) return;
  const std::uint32_t look = std::min<std::uint32_t>(level, tv::kModelLook);
  _totemRole = fight::fightViews().useModel(anim + std::to_string(look), c::kAttrTotem, anim, look);
  // A model without a place to stand stays in _totemRole, and removeView still returns it.
  if (!_totemRole || !con_totem) return;
  if (auto n = _totemRole->node()) {
    const engine::Size s = con_totem->getContentSize();
    n->setPosition({s.width / 2, 20});
    con_totem->addChild(n, 5);
  }
  _totemRole->chnAction("stand", false);
}

// Takes the node off the window before the view goes back to the pool, and clears the pointer so
// that closing after a removal does nothing more.
void TotemUI::removeView() {
  if (!_totemRole) return;
  if (auto n = _totemRole->node()) n->removeFromParent();
  fight::fightViews().recoverModel(_totemRole);
  _totemRole = nullptr;
}

void TotemUI::onModelTap() {
  trail("[TotemUI] click [con_totem]");
  if (!_totemRole) return;
  if (auto* sounds = core::Services::current().find<manager::SoundMgr>())
    sounds->playEffect("sound/ui/totem_updown.mp3");
  // This kind of view has a call for playing an action once; other views get a plain change of
  // action.
  if (auto role = std::dynamic_pointer_cast<fight::view::UIRoleForFight>(_totemRole)) {
    role->playOnce("sf");
  } else {
    _totemRole->chnAction("sf", false);
  }
}

// --- action panels -----------------------------------------------------------------------

void TotemUI::attachPanel(const engine::NodePtr& panel, const std::string& name) {
  // A panel already in place is left as it is, which lets each update call this without checking.
  if (!panel || panel->getParent()) return;
  panel->setName(name);
  engine::NodePtr host = layout ? layout : shared_from_this();
  host->addChild(panel, 20);
  // The panel is reached by name like the layout's own controls ("_upgrade.btn").
  ui::initLayout(host);
}

// The panel object is kept, and a later update attaches it again without loading its layout anew.
void TotemUI::detachPanel(const engine::NodePtr& panel) {
  if (panel && panel->getParent()) panel->removeFromParent();
}

// Hidden rather than removed, so marker or updateCharge can show the same effect again.
void TotemUI::stopEffect(engine::NodePtr& effect) {
  if (effect) effect->setVisible(false);
}

// Puts a light and a looping effect at the end of a bar's filled part. The effect is made on the
// first call and moved on later ones, and the caller's pointer keeps it between calls.
engine::NodePtr TotemUI::marker(engine::NodePtr& effect, const engine::NodePtr& panel, const char* name,
                                const engine::NodePtr& bar, double percent) {
  if (!panel || !bar) return nullptr;
  const double x = tv::fillEnd(centreOf(bar).x, bar->getContentSize().width, percent);
  const engine::Vec2 at{x - 7, centreOf(bar).y + 2};
  if (auto light = part(panel, "light")) light->setPosition(at);
  if (!effect) {
    effect = display::ArmatureSprite::addArmatureEx(kArmature, name, kName, panel, at.x,
                                                    at.y, {}, 5, 1);
  }
  if (effect) {
    effect->setPosition(at);
    effect->setVisible(true);
  }
  return effect;
}

void TotemUI::buildActive() {
  _active = ui::getLayout(std::string(kFolder) + "NTotemActivate.ExportJson");
  if (!_active) return;
  ui::initLayout(_active);
  // The panel is built anew after each reopening, and labels of the dropped one must not stay in
  // the list, which updateActive reads by index.
  batches_.clear();
  for (int i = 1; i <= 3; ++i) {
    // Each condition line consists of three pieces, so the amount can be changed and coloured
    // apart from the words around it.
    auto batch = display::LabelBatch::create(3, 16);
    batch->setName("batch_" + std::to_string(i));
    if (auto pot = part(_active, "pot_" + std::to_string(i))) batch->setPosition({pot->getPositionX() + 14, pot->getPositionY()});
    _active->addChild(batch);
    batches_.push_back(batch);
  }
  // Run again because the labels joined the panel after the first call.
  ui::initLayout(_active);
  auto btn = ui::createScaleButton(part(_active, "btn"));
  auto weak = self();
  if (btn) {
    ui::addTouchEnded(btn, [weak](const display::TouchArgs&) {
      auto w = weak.lock();
      if (!w) return;
      trail("[TotemUI] click onActiveHandler");
      w->onActiveHandler(false);
    });
  }
}

void TotemUI::updateActive() {
  // An owned totem needs no activating, so the panel leaves as soon as a record is there.
  if (sTotem || !jTotem) {
    detachPanel(_active);
    return;
  }
  if (!_active) buildActive();
  if (!_active) return;
  attachPanel(_active, "_active");
  auto& model = totemData();
  ui::setButtonPoint(part(_active, "btn"), model.checkCanActivate(jTotem));
  const auto& conds = jTotem->activate_conds;
  // All three places are visited even if the row has fewer conditions, since the totem shown
  // before may have filled them. Conditions beyond the third are not displayed.
  for (std::size_t i = 0; i < 3; ++i) {
    auto batch = std::dynamic_pointer_cast<display::LabelBatch>(batches_[i]);
    auto pot = part(_active, "pot_" + std::to_string(i + 1));
    if (i < conds.size()) {
      const tv::CondLine line = tv::condLine(TotemData::getCondDesc(conds[i]), TotemData::getCondVal(conds[i]),
                                             conds[i].val);
      if (batch) {
        batch->setString({line.head, line.amount, line.tail});
        batch->setFontColor(2, line.met ? tv::kMet : tv::kUnmet);
      }
      setShown(pot, true);
    } else {
      if (batch) batch->setString({"", "", ""});
      setShown(pot, false);
    }
  }
}

// Checks the conditions again at the press and sends the command. The window itself changes later,
// when the model announces the new record.
void TotemUI::onActiveHandler(bool guided) {
  if (!jTotem || sTotem) return;
  auto& model = totemData();
  if (!model.checkCanActivate(jTotem, true, true)) return;
  const std::uint32_t id = whole(jTotem->id);
  // A guided activation opens the reveal before the command goes out.
  if (guided) model.showTotemGet(id);
  core::command().run("totem activate", {core::Value(static_cast<std::int64_t>(id))});
}

void TotemUI::buildUpgrade() {
  _upgrade = ui::getLayout(std::string(kFolder) + "NTotemUpgrade.ExportJson");
  if (!_upgrade) return;
  ui::initLayout(_upgrade);
  setShown(part(_upgrade, "light"), false);
  auto weak = self();
  // Kept as a member so that a guided step can start the same bless as the button. onClose clears
  // it, which is why the button checks it before calling.
  onUpgradeHandler = [weak](bool guided) {
    if (auto w = weak.lock()) w->upgrade(guided);
  };
  if (auto btn = ui::createScaleButton(part(_upgrade, "btn"))) {
    ui::addTouchEnded(btn, [weak](const display::TouchArgs&) {
      auto w = weak.lock();
      if (w && w->onUpgradeHandler) w->onUpgradeHandler(false);
    });
  }
  if (auto* t = tips()) {
    for (const char* icon : {"ico_1", "ico_2"}) {
      touchable(part(_upgrade, icon));
      t->addCoinTipsHandler(part(_upgrade, icon));
    }
  }
}

void TotemUI::updateUpgrade() {
  // Blessing and charging exclude each other: while the totem gathers energy, this panel gives way
  // to the charge panel.
  if (!sTotem || TotemData::isAddEnergying(*sTotem)) {
    if (_upgrade) {
      // The effect lives on the panel, so it is hidden along with it and shown again by marker.
      stopEffect(blessProgressE);
      detachPanel(_upgrade);
    }
    return;
  }
  if (!_upgrade) buildUpgrade();
  if (!_upgrade) return;
  attachPanel(_upgrade, "_upgrade");
  auto& model = totemData();
  ui::setButtonPoint(part(_upgrade, "btn"), model.checkCanBless(*sTotem));
  const double pct = tv::blessTotalPercent(*sTotem);
  setText(part(_upgrade, "txt_pgs"),
          std::to_string(tv::blessTotal(*sTotem)) + "/" + std::to_string(tv::blessTotalMax(sTotem->level)));
  setPercent(part(_upgrade, "pgs"), pct);
  marker(blessProgressE, _upgrade, "zdyt-tx-01", part(_upgrade, "pgs"), pct);

  // The cost depends on which attribute comes next and on the level it has now, with 0 used when
  // it has no value.
  const int attr = TotemData::getBlessAttr(*sTotem);
  const auto costs = TotemData::getBlessCost(*sTotem, TotemData::getAttrValue(*sTotem, attr).value_or(0));
  // Fills one cost line or hides it whole when there is no such cost. A null name for the held
  // amount means the line has no place for it.
  auto line = [&](const char* ico, const char* cos, const char* has, std::optional<trans::S3UInt32> coin) {
    for (const char* p : {ico, cos, has})
      if (p) setShown(part(_upgrade, p), coin.has_value());
    if (!coin) return;
    auto icon = part(_upgrade, ico);
    setImage(icon, coinIcon(*coin));
    if (icon) {
      icon->setScale(0.3);
      // The icon node stays while totems change, so the coin stored on it is renewed on each
      // update.
      icon->setExtra("tipsData", trans::toValue(*coin));
    }
    setText(part(_upgrade, cos), "×" + std::to_string(coin->val));
    if (has) {
      const std::int64_t held = CoinData::getCoinByCate(coin->cate, coin->objid);
      auto h = part(_upgrade, has);
      setText(h, "(" + std::to_string(held) + ")");
      // Holding exactly the price is enough: a cost of 50 with 50 held has the met colour, with 49
      // the unmet one.
      if (h) h->setColor(static_cast<std::int64_t>(coin->val) <= held ? tv::kMet : tv::kUnmet);
    }
  };
  // The list and the lines run in opposite order. Entry 1 goes to the upper names with the held
  // amount, entry 0 to the line without it.
  line("ico_1", "cos_1", "has_1", entry(costs, 1));
  line("ico_2", "cos_2", nullptr, entry(costs, 0));
}

void TotemUI::upgrade(bool guided) {
  auto& model = totemData();
  // Presses made while a bless is still waiting for its reply are ignored.
  if (model.lockBless || !sTotem) return;
  // The model checks the chosen attribute (with its prompts), locks, records the record
  // before and sends; a guided bless predicts first.
  // A bless in flight takes the red points off until its reply.
  if (model.blessTotem(sTotem->guid, guided) && !guided) updateView();
}

void TotemUI::buildCharge() {
  _charge = ui::getLayout(std::string(kFolder) + "NTotemCharge.ExportJson");
  if (!_charge) return;
  ui::initLayout(_charge);
  setShown(part(_charge, "light"), false);
  auto weak = self();
  if (auto btn = ui::createScaleButton(part(_charge, "btn"))) {
    ui::addTouchEnded(btn, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->onStarUpTap();
    });
  }
  if (auto* t = tips()) {
    touchable(part(_charge, "ico"));
    t->addCoinTipsHandler(part(_charge, "ico"));
  }
}

void TotemUI::updateCharge() {
  // The reverse of the test in updateUpgrade, so an owned totem has one of the two panels and not
  // both.
  if (!sTotem || !TotemData::isAddEnergying(*sTotem)) {
    if (_charge) {
      stopEffect(ChargeE);
      stopEffect(starProgressEffect);
      stopEffect(starBtnEffect);
      detachPanel(_charge);
    }
    return;
  }
  const bool u = TotemData::checkCanUpLevel(*sTotem);
  if (!_charge) buildCharge();
  if (!_charge) return;
  attachPanel(_charge, "_charge");
  const auto costs = TotemData::getAccelerateCost(*sTotem);
  // Both costs are set anew for the totem on show, because onStarUpTap reads them later and must
  // not charge by those of another totem.
  costMoney.reset();
  costItem = entry(costs, 0);
  if (costs) {
    // Looks through all costs for the money one, which decides whether a tap asks for confirmation
    // first.
    for (const auto& e : *costs)
      if (e.cate == c::kCoinMoney) costMoney = e;
  }
  ui::setButtonPoint(part(_charge, "btn"), u);
  auto bar = part(_charge, "pgs");
  double pct = 0;
  if (costItem) {
    auto icon = part(_charge, "ico");
    setImage(icon, coinIcon(*costItem));
    if (icon) {
      icon->setScale(0.3);
      icon->setExtra("tipsData", trans::toValue(*costItem));
    }
    const std::int64_t held = CoinData::getCoinByCate(costItem->cate, costItem->objid);
    setText(part(_charge, "txt_pgs"), std::to_string(held) + "/" + std::to_string(costItem->val));
    pct = tv::chargePercent(held, costItem->val);
  } else {
    setText(part(_charge, "txt_pgs"), "0/0");
  }
  setPercent(bar, pct);
  // Ready for the star-up, the bar and the button glow; until then the moving light marks how far
  // the charge has come. Each branch hides the effects of the other.
  if (u) {
    stopEffect(ChargeE);
    // Made once and then shown or hidden, so repeated updates do not stack effects on the panel.
    if (!starProgressEffect && bar) {
      const engine::Vec2 at = centreOf(bar);
      starProgressEffect = display::ArmatureSprite::addArmatureEx(kArmature,
                                                                   "sxjdtgh-tx-02", kName, _charge, at.x, at.y, {}, 5, 1);
    }
    auto btn = part(_charge, "btn");
    if (!starBtnEffect && btn) {
      const engine::Vec2 at = centreOf(btn);
      starBtnEffect = display::ArmatureSprite::addArmatureEx(kArmature,
                                                             "sxangh-tx-01", kName, _charge, at.x, at.y, {}, 6, 1);
    }
    setShown(starProgressEffect, true);
    setShown(starBtnEffect, true);
  } else {
    stopEffect(starProgressEffect);
    stopEffect(starBtnEffect);
    marker(ChargeE, _charge, "zdyt2-tx-01", bar, pct);
  }
}

void TotemUI::onStarUpTap() {
  if (!sTotem || !_charge) return;
  // The player may answer the question much later, so just the id is kept and the record is read
  // afresh then.
  const std::uint32_t guid = sTotem->guid;
  okFun = [guid] {
    const trans::STotem* t = TotemData::getTotem(guid);
    // Checked again when the command is about to go out, as the totem may have changed or gone
    // since the tap.
    if (t && TotemData::checkCanUpLevel(*t, true))
      core::command().run("totem accelerate", {core::Value(static_cast<std::int64_t>(guid)), core::Value(false)});
  };
  // The item is checked before the question about money, so the player is not asked to agree to a
  // star-up that can't be paid.
  if (costItem && coinData().checkLackCoinX(&*costItem)) return;
  if (costMoney) {
    // The box gets its own copy, so its answer does not depend on the window still being open.
    auto run = okFun;
    manager::messageBoxes().showMsgBox(
        fill(kStarUpAsk, {std::to_string(costMoney->val), jTotem ? jTotem->name.value_or("") : ""}),
        [run] { run(); });
    return;
  }
  okFun();
}

// --- bless feedback ----------------------------------------------------------------------

void TotemUI::playBlessEffect() {
  auto& model = totemData();
  // Needs the record from before the bless and the one after it, since the effects are worked out
  // from the difference.
  if (!model.qBlessTotem || !model.bBlessTotem) return;
  auto change = tv::blessChangeOf(*model.qBlessTotem, *model.bBlessTotem);
  if (!change) return;
  playBlessBoxEffect(change->row, change->level);
  playArrEffect(change->row, change->level);
  playBlessFightAddEffect();
}

void TotemUI::playBlessBoxEffect(int row, std::uint32_t newLevel) {
  auto bar = part(con_attr, "pgs_" + std::to_string(row));
  if (!bar) return;
  // The bar first goes back to the level before the bless: a new level of 5 draws it at 4. The
  // check for 0 keeps the unsigned subtraction from wrapping round.
  const double p = TotemData::getAttrPercent(level, newLevel > 0 ? newLevel - 1 : 0);
  setPercent(bar, p);
  const char* name = tv::blessBarEffect(p);
  lastBarEffect = name;
  lastBarRow = row;
  if (!effectLay) return;
  // A bar that reports no width is taken to have the standard one, so the effect still lands along
  // it.
  const double width = bar->getContentSize().width > 0 ? bar->getContentSize().width : kBarWidth;
  const engine::Vec2 local = centreOf(bar);
  // The effect sits a tenth of the bar's width past the end of the fill, which is 20 for a bar 200
  // wide.
  const double x = tv::fillEnd(local.x, width, p) + width / 10;
  engine::Vec2 at{x, local.y + 35};
  // The bar and the effect node have different parents, so the point goes through world
  // coordinates. If either parent is missing, that half of the change is left out.
  if (auto parent = bar->getParent()) at = parent->convertToWorldSpace(at);
  if (auto lay = effectLay->getParent()) at = lay->convertToNodeSpace(at);
  auto weak = self();
  display::ArmatureSprite::addArmatureOnce(kArmature, name, kName, effectLay, at.x, at.y,
                                           [weak](display::ArmatureSprite&) {
                                             // The redraw waits a frame so that it does not
                                             // rebuild parts of the window from inside the
                                             // effect's own end callback. It also replaces the
                                             // lowered bar with the current levels.
                                             core::timerMgr().runNextFrame([weak] {
                                               if (auto w = weak.lock()) w->updateView();
                                             });
                                           });
}

void TotemUI::playArrEffect(int row, std::uint32_t newLevel) {
  auto& model = totemData();
  const auto type = tv::typeByIndex(row);
  if (!type || !model.qBlessTotem) return;
  const auto texts = TotemData::getBlessAdd(model.qBlessTotem->id, newLevel, *type);
  // A level without a text for this attribute shows no message.
  if (texts.empty() || texts.front().empty()) return;
  auto icon = part(con_attr, "img_" + std::to_string(row));
  // Left empty if the row has no icon, and the message is then shown without a given place.
  std::optional<engine::Vec2> at;
  if (icon) {
    const engine::Size s = icon->getContentSize();
    at = icon->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  if (auto* t = tips()) t->showSuccess(texts.front(), at);
}

void TotemUI::playBlessFightAddEffect() {
  auto& model = totemData();
  if (!model.qBlessTotem || !model.bBlessTotem) return;
  // Made signed before subtracting. A fall from 120 to 100 gives -20 and is dropped below, where
  // unsigned numbers would wrap to a huge gain.
  const std::int64_t g = static_cast<std::int64_t>(TotemData::getFightValue(*model.bBlessTotem)) -
                         static_cast<std::int64_t>(TotemData::getFightValue(*model.qBlessTotem));
  if (g <= 0) return;
  if (auto* t = tips()) t->showFightAdd({693, 133}, shared_from_this(), g);
}

void registerTotemWindows() {
  ui::createUIClass<TotemUI>(TotemUI::kName, TotemUI::kLayout, ui::kPopSmallToBig);
  // The smaller totem windows are registered along with this one, so a single call covers them
  // all.
  registerTotemPopups();
}

}  // namespace game
