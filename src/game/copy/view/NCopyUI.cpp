/*
 * Draws the copy map and turns its pages. layer_1 and layer_2 carry buildings and the path line,
 * layer_3 and layer_4 the backgrounds; currLayer and currLayerBg point at the pair in front, and a
 * page turn swaps both. The selected area, tab and sub-view live in the shared copyData() model:
 * swipes, arrows and tabs change it first, then showUI redraws from it through onUpdate and
 * showAreaCopy. Building views are pooled between draws. firstShow picks the starting pages and
 * adds the listeners that onClose removes.
 */
#include "game/copy/view/NCopyUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/Display.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/CopyRules.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/copy/view/CopyMapRules.h"
#include "game/player/AlteractData.h"
#include "game/player/GameData.h"
#include "game/session/DoubleBadges.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/FieldOf.h"
#include "ui/ScaleButton.h"
#include "ui/SubPanelSlide.h"
#include "ui/UIClass.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;
namespace r = copyrules;
namespace m = copymap;

namespace {

constexpr double kScreenW = 1136;
constexpr double kScreenH = 640;
// Length of a page turn in seconds. It is also how long isMove refuses another turn, so the lock
// ends with the slide.
constexpr double kSlide = 0.5;
// The title, the star box and the borrowed panels fly in this fast at the first draw.
constexpr double kPanelSlide = 0.3;
// The tags let the endless sway and bob be stopped alone, without ending other actions on the same
// node.
constexpr int kSwayTag = 0x5157;
constexpr int kBobTag = 0x5158;
constexpr const char* kRollSound = "sound/ui/sfx_roll.mp3";

void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void trail(const std::string& channel, const std::string& text) { manager::actionMgr().save(channel, text); }
std::uint32_t teamLevel() {
  const auto* s = gameData().simple();
  return s ? s->team_level : 0;
}
// A command that nobody has bound is logged and skipped, so the map still works where that feature
// is not loaded.
void runIfBound(std::string_view name, const core::Command::Args& args = {}) {
  if (core::command().isBound(name)) core::command().run(name, args);
  else core::logMgr().log("copy", std::string(name) + ": not available here");
}
engine::NodePtr newLayer() {
  auto n = display::Node::create();
  return n;
}

}  // namespace

void NCopyUI::ctor() {
  setContentSize({kScreenW, kScreenH});
  // Backgrounds sit at z 0, building pages at z 1 and the fixed widgets at z 5, so both pages can
  // slide beneath the title, tabs, stars and arrows.
  for (Page* p : {&layer_3, &layer_4}) {
    p->layer = newLayer();
    addChild(p->layer, 0);
  }
  for (Page* p : {&layer_1, &layer_2}) {
    p->layer = newLayer();
    p->bg = display::Node::create();
    p->layer->addChild(p->bg);
    addChild(p->layer, 1);
  }
  areaName = CopyAreaName::create();
  areaName->setAnchorPoint({0.5, 1});
  areaName->setPosition(kScreenW / 2, kScreenH - 6);
  addChild(areaName, 5);
  copySelect = NCopySelect::create();
  copySelect->setPosition(25, 510 - copySelect->getContentSize().height);
  copySelect->setVisible(false);
  copySelect->addEventListener([this](const ui::TabSelection& e) { handler(e); });
  addChild(copySelect, 5);
  star = CopyStar::create();
  star->setAnchorPoint({1, 1});
  star->setPosition(kScreenW, kScreenH - 65);
  addChild(star, 5);

  auto arrow = [this](bool right) {
    auto b = engine::ui::ImageView::create("copy_btn_arrow.png", engine::ui::TextureResType::kPlist);
    b->setTouchEnabled(true);
    if (right) b->setScaleX(-1);
    b->setPosition(right ? kScreenW - 50 : 50, kScreenH / 2);
    b->setVisible(false);
    addChild(b, 5);
    ui::createScaleButton(b);
    engine::NodePtr node = b;
    // The button owns this listener, so a strong reference to the button inside it would form a
    // cycle and keep it alive.
    std::weak_ptr<engine::Node> weak = b;
    ui::addTouchEnded(b, [this, weak](const display::TouchArgs&) { clickToArea(weak.lock()); });
    return node;
  };
  btn_left = arrow(false);
  btn_right = arrow(true);
  ui::setFieldOf(*this, "btn_right", btn_right);  // the tutorial points at the right arrow

  auto& cmd = core::command();
  // Names that are still bound, for example by an earlier map, are released first so that the
  // handlers below take their place.
  for (const char* name : {"cmd DesWin show", "cmd CopySelect", "cmd enter copy"})
    if (cmd.isBound(name)) cmd.unbind(name);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  cmd.bind("cmd DesWin show", [](const core::Command::Args& a) {
    const auto copyId = static_cast<std::uint32_t>(a.empty() ? 0 : a.at(0).intOr(0));
    // Holds the copy id by value because PopMgr may run it after this command has returned.
    // Without a PopMgr the window is opened directly.
    auto go = [copyId] {
      core::Value p = core::Value::object();
      p["type"] = core::Value(std::int64_t{r::kNormal});
      p["copy_id"] = core::Value(std::int64_t{copyId});
      p["boss_id"] = core::Value(std::int64_t{r::normalBossId(copyId)});
      core::command().run("BossInfoUI show", {p});
    };
    if (auto* pop = core::Services::current().find<manager::PopMgr>())
      pop->checkPriorityPop(std::string("BossInfoUI"), manager::Com, go);
    else
      go();
    return core::Value();
  });
  cmd.bind("cmd CopySelect", [weak](const core::Command::Args&) {
    auto self = std::dynamic_pointer_cast<NCopyUI>(weak.lock());
    if (!self) return core::Value();
    self->copySelect->setSelect(static_cast<int>(r::kElite));
    if (self->areaList) {
      const auto& elite = (*self->areaList)[r::kElite];
      // Takes area ids to run from 1 without gaps, so the number of areas is also the id of the
      // last one: 8 elite areas select area 8.
      copyData().setCurrAreaInfo(static_cast<std::uint32_t>(elite.size()), r::kElite);
      self->showUI();
    }
    return core::Value();
  });
  cmd.bind("cmd enter copy", [](const core::Command::Args&) {
    const auto& walk = gameData().user.copy;
    // Stored before the scene is entered; a walk at position 3 stores 4.
    copyRewardData().prePosi = walk.posi + 1;
    core::command().run("scene enter", {core::Value("copy")});
    return core::Value();
  });
}

// Undoes just the command bindings of ctor; event listeners are taken off in onClose.
void NCopyUI::dispose() {
  auto* cmd = core::Services::current().find<core::Command>();
  if (!cmd) return;
  for (const char* name : {"cmd DesWin show", "cmd CopySelect", "cmd enter copy"})
    if (cmd->isBound(name)) cmd->unbind(name);
}

// Looks up with find, so asking never adds an empty entry to the map. An area with an empty list
// counts as absent, which lets showLeftRight call front() after a true answer.
bool NCopyUI::hasList(std::uint32_t tab, std::uint32_t area) const {
  if (!areaList) return false;
  auto t = areaList->find(tab);
  if (t == areaList->end()) return false;
  auto l = t->second.find(area);
  return l != t->second.end() && !l->second.empty();
}

void NCopyUI::firstShow() {
  moveDir = 0;
  isMove = false;
  currLayer = &layer_1;
  currLayerBg = &layer_3;
  // An earlier visit may have ended with this pair slid off the screen by a page turn, so it is
  // brought back to 0.
  layer_1.layer->setPositionX(0);
  layer_3.layer->setPositionX(0);

  // The flag keeps a repeated firstShow from registering the same handlers twice; onClose lowers
  // it.
  if (!listening_) {
    listening_ = true;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<NCopyUI>(weak.lock()); };
    event_list = {
        {ET::UserCopyUpdate, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
           if (auto s = self()) s->onUpdate();
         })},
        {ET::GetPresent, core::EventMgr::handler([self](const core::Value& v, const core::EventName&) {
           auto s = self();
           if (!s) return;
           auto& model = copyData();
           s->star->setAreaStar(model.area_id, model.area_type);
           if (auto* tips = core::Services::current().find<manager::TipsMgr>()) tips->showSuccess(m::kClaimedText);
           // A payload that is not an object counts as type 0 and leaves changeEffect out.
           const auto type = v.isObject() ? v.get("mopup_type").intOr(0) : 0;
           if (type == 1 || type == 2) s->star->changeEffect();
         })},
        {ET::CopyPtViewItem, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
           if (auto s = self())
             for (auto& b : s->currLayer->list) b->cp->applyData();
         })},
        {ET::TeamLevelUp, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
           if (auto s = self()) s->copySelect->setVisible(copyData().elite_open_level <= teamLevel());
         })},
        {ET::CopyNewBuildingReplay, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
           auto s = self();
           if (!s) return;
           auto& model = copyData();
           if (auto b = s->getBuilding(model.getNextCopyId(model.area_type))) s->ReplayNewCopy(b, 1);
         })},
        {ET::UserCoinUpdate, core::EventMgr::handler([](const core::Value&, const core::EventName&) {
           copy_ports::copyPanelsPort().refresh();
         })},
        {ET::CloseWindow, core::EventMgr::handler([](const core::Value&, const core::EventName&) {
           copy_ports::copyPanelsPort().refresh();
         })},
    };
    core::eventMgr().addList(event_list);
  }
  showExUI();
  auto& model = copyData();
  // Copied before the first draw, because showStarsEffect runs inside that draw, uses this copy
  // and resets it.
  starReward = model.starReward;
  if (model.curSelectUI == m::kMaterial) {
    // The material view needs a non-zero paper_skill; without it a remembered material selection
    // falls back to the copy map.
    if (gameData().user.other.paper_skill == 0) {
      model.curSelectUI = 1;
      showUI();
    } else {
      showMaterialUI();
    }
  } else {
    showUI();
  }
  // After the first draw, the title and the star box fly in with the borrowed panels.
  ui::UICommon::showSubUI(areaName, 2, kPanelSlide);
  ui::UICommon::showSubUI(star, 2, kPanelSlide);
  copy_ports::copyPanelsPort().slideIn();
}

void NCopyUI::showUI() {
  auto& model = copyData();
  if (!areaList) areaList = model.getAllAreaCopyList();
  const std::uint32_t tab = model.area_type == r::kElite ? r::kElite : r::kNormal;
  // An area without copies is replaced by the last area of the tab: area 9 in a tab of 7 areas
  // becomes 7. A tab that is not in the list gives area 0.
  if (!hasList(tab, model.area_id)) {
    const auto t = areaList->find(tab);
    model.area_id = t == areaList->end() ? 0 : static_cast<std::uint32_t>(t->second.size());
  }
  copySelect->setVisible(model.elite_open_level <= teamLevel());
  copySelect->setSelect(static_cast<int>(tab));
  addCopyBg();
  showLeftRight();
  onUpdate();
  copy_ports::copyPanelsPort().refresh();
  copyMgr().equipShow();
  updateDoubleFla();
  // showUI runs again on each page turn, so this listener has its own flag and is added once until
  // onClose.
  if (!doubleListening_) {
    doubleListening_ = true;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    doubleHandler_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
      if (auto s = std::dynamic_pointer_cast<NCopyUI>(weak.lock())) s->updateDoubleFla();
    });
    core::eventMgr().addListener(ET::ActivityDoubleUpdate, doubleHandler_);
  }
}

void NCopyUI::addCopyBg() {
  const std::uint32_t area = copyData().area_id;
  Page& bg = *currLayerBg;
  // The picture is kept while the area stays the same, so a plain update does not load it again.
  if (bg.bg_copy && bg.bgArea != area) {
    bg.bg_copy->removeFromParent();
    bg.bg_copy = nullptr;
  }
  // Offset of the 1136 by 640 design area from the display centre: with x() at 568 and y() at 320
  // both are 0. The buildings get the same offset below, which keeps them in place on the picture.
  const double ox = display::x() - kScreenW / 2;
  const double oy = display::y() - kScreenH / 2;
  if (!bg.bg_copy) {
    auto pic = engine::ui::ImageView::create(m::areaBackground(area));
    pic->setAnchorPoint({0, 0});
    pic->setContentSize({kScreenW, kScreenH});
    pic->setPosition(ox, oy);
    pic->setTouchEnabled(true);
    // The picture listens for swipes but does not swallow the touch, so other listeners can still
    // receive it.
    pic->setSwallowTouches(false);
    pic->addTouchEventListener([this](engine::ui::Widget* sender, engine::ui::TouchEventType type) {
      if (!sender) return;
      if (type == engine::ui::TouchEventType::kBegan) touchX_ = sender->getTouchBeganPosition().x;
      if (type == engine::ui::TouchEventType::kEnded) swipe(sender->getTouchEndPosition().x - touchX_);
    });
    bg.layer->addChild(pic);
    bg.bg_copy = pic;
    bg.bgArea = area;
  }
  currLayer->bg->setPosition(ox, oy);
}

// Does nothing in the material view or while a page is still sliding. The model is moved to the
// new area first, and the old one is handed on so that moveCopyLayer can put it back if the target
// is closed.
void NCopyUI::swipe(double dx) {
  if (copySelect->tab && copySelect->tab->getSelectedIndex() == m::kMaterial) return;
  if (isMove) return;
  auto& model = copyData();
  const std::uint32_t tab = model.area_type == r::kElite ? r::kElite : r::kNormal;
  const int dir = m::swipeDirection(dx, model.area_id, hasList(tab, model.area_id + 1));
  if (dir == 0) return;
  const std::uint32_t previous = model.area_id;
  moveDir = dir;
  model.area_id = dir < 0 ? previous - 1 : previous + 1;
  moveCopyLayer(previous);
}

void NCopyUI::showLeftRight() {
  auto& model = copyData();
  const std::uint32_t tab = model.area_type == r::kElite ? r::kElite : r::kNormal;
  const bool next = hasList(tab, model.area_id + 1);
  // Stays 0 when there is no next area.
  std::uint32_t nextFirst = 0;
  if (next) nextFirst = (*areaList)[tab][model.area_id + 1].front();
  const auto a = m::arrows(model.area_id, next, nextFirst, model.getNextCopyId(tab));
  setShown(btn_left, a.left);
  setShown(btn_right, a.right);
  // Redraws come often, and rightSways keeps each from stacking another endless sway on the arrow.
  // The swing runs from x 1086 to 1066 and back, one second each way.
  if (a.sway && !rightSways) {
    rightSways = true;
    const double x = btn_right->getPositionX();
    auto sway = engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1.0, {x - 20, btn_right->getPositionY()}),
        engine::MoveTo::create(1.0, {x, btn_right->getPositionY()})));
    sway->setTag(kSwayTag);
    btn_right->runAction(sway);
  } else if (!a.sway && rightSways) {
    rightSways = false;
    btn_right->stopActionByTag(kSwayTag);
    // Stopping in mid-swing leaves the arrow off its place, so x is set back to 1086.
    btn_right->setPositionX(kScreenW - 50);
  }
}

void NCopyUI::resetUI() {
  if (copyData().curSelectUI == m::kMaterial) releaseMaterialUI();
  // Removes the path line along with the buildings, which is why copyLine is dropped next. The
  // views outlive this because the page's list still shares ownership until they are moved to the
  // pool.
  currLayer->bg->removeAllChildren();
  copyLine = nullptr;
  for (auto& b : currLayer->list) {
    b->setSelected(false);
    buildPool.push_back(b);
  }
  currLayer->list.clear();
}

void NCopyUI::onUpdate() {
  auto& model = copyData();
  if (model.wait_close) return;
  // With no copy in progress, the next one is requested if its area is open, and drawing is left
  // to a later update. wait_open prevents a second request. A copy the model marks as refused
  // falls through, so the map is still drawn instead of waiting for it.
  if (gameData().user.copy.copy_id == 0) {
    const std::uint32_t next = model.getNextCopyId();
    if (next != 0 && model.checkOpenAreaBy(next).open) {
      if (model.refusedOpen != next) {
        if (!model.wait_open) core::command().run("copy open", {core::Value(std::int64_t{next})});
        return;
      }
    }
  }
  resetUI();
  // resetUI has just closed the material panels, so they are opened again here.
  if (model.curSelectUI == m::kMaterial) {
    showMaterialUI();
    return;
  }
  if (server::findArea(model.area_id)) {
    areaName->setData(model.area_id);
    star->setAreaStar(model.area_id, model.area_type);
    // Has to come before showStarsEffect, which looks for the rewarded building among those drawn
    // here.
    showAreaCopy(model.area_id, model.area_type);
    showStarsEffect();
    showBossReward();
  }
  updateNewCopy();
}

// Reuses the oldest pooled view first. Open state and visibility are reset because ReplayNewCopy
// may have left the view hidden or opened; data and position are set by the caller.
std::shared_ptr<NCopyView> NCopyUI::takeBuilding() {
  if (!buildPool.empty()) {
    auto b = buildPool.front();
    buildPool.erase(buildPool.begin());
    b->setOpenView(false);
    b->setVisible(true);
    return b;
  }
  return NCopyView::create();
}

void NCopyUI::showAreaCopy(std::uint32_t area, std::uint32_t tab) {
  auto& model = copyData();
  const std::uint32_t next = model.getNextCopyId(tab);
  // If the next elite copy lies in an earlier area, steps back one area and redraws, repeating
  // through onUpdate. From area 5 with the next copy in area 3 it goes to 4, then 3, and it never
  // goes below 1.
  if (tab == r::kElite && r::areaOf(next) < area && model.area_id > 1) {
    model.area_id -= 1;
    onUpdate();
    return;
  }
  const auto list = model.getAreaCopyList(area, tab, true, tab == r::kElite);
  if (copyLine && (lineArea != area || lineTab != tab)) {
    copyLine->removeFromParent();
    copyLine = nullptr;
  }
  if (!copyLine) {
    copyLine = ui::getLayout(m::pathLayout(m::pathDesign(area), tab));
    if (copyLine) {
      if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(copyLine)) w->setTouchEnabled(false);
      lineArea = area;
      lineTab = tab;
      currLayer->bg->addChild(copyLine, -1);
    }
  }
  if (copyLine) {
    // Hides the segments first, then shows one fewer than there are copies: 5 copies show line_1
    // to line_4. Writing the test as i + 1 <= size avoids the unsigned wrap that size - 1 would
    // give on an empty list.
    for (int i = 1; i <= 20; ++i)
      if (auto seg = ui::fieldOf(*copyLine, "line_" + std::to_string(i))) seg->setOpacity(0);
    for (std::size_t i = 1; i + 1 <= list.size(); ++i)
      if (auto seg = ui::fieldOf(*copyLine, "line_" + std::to_string(i))) seg->setOpacity(255);
  }
  std::shared_ptr<NCopyView> last;
  int place = 0;
  for (std::uint32_t copyId : list) {
    auto row = server::findCopy(copyId);
    if (!row) continue;
    // Counts drawn copies from 1; an id without a row is skipped and takes no number.
    // ReplayNewCopy uses this number to find the segment leading to the building.
    ++place;
    auto b = takeBuilding();
    b->setData({tab, row});
    const double x = row->pos ? row->pos->first : 0;
    const double y = row->pos ? row->pos->second : 0;
    b->setPosition(x, y);
    b->build_index = place;
    b->setName("building" + std::to_string(place));
    // Lower buildings are drawn in front: y 100 gives z 540, y 400 gives z 240.
    currLayer->bg->addChild(b, static_cast<int>(kScreenH - y));
    currLayer->list.push_back(b);
    b->showOpenReadyView(tab == r::kElite ? 2 : 1, false);
    auto plate = b->cp->img_copy_name_bg;
    if (copyId == next) {
      // A pooled view may have been stopped in mid-bob, so its plate is put back before a new bob
      // starts; otherwise the 20 point moves would begin from a shifted place.
      b->cp->resetNameBgPt();
      if (plate) {
        plate->stopActionByTag(kBobTag);
        auto bob = engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(1.0, {0, 20}), engine::MoveBy::create(1.0, {0, -20})));
        bob->setTag(kBobTag);
        plate->runAction(bob);
      }
      b->bobbing = true;
    } else if (b->bobbing) {
      if (plate) plate->stopActionByTag(kBobTag);
      b->cp->resetNameBgPt();
      b->bobbing = false;
    }
    last = b;
  }
  // When a reveal is due, the ready view of the next copy stays off; otherwise it is turned on for
  // that building alone.
  if (!showNewCopy(area, last, tab)) {
    if (auto b = getBuilding(next)) b->showOpenReadyView(tab == r::kElite ? 2 : 1, true);
  }
}

// Tells whether a newly opened copy is due to be revealed and uses up the mark that says so, so
// the same copy is reported once. It plays nothing itself.
bool NCopyUI::showNewCopy(std::uint32_t area, const std::shared_ptr<NCopyView>& last, std::uint32_t tab) {
  auto& model = copyData();
  if (tab == r::kElite) {
    auto boss = model.getNewBoss(model.area_id, r::kElite);
    if (!boss || r::areaOf(boss->copy_id) != model.area_id) return false;
    // Worked out before clearNewBoss, because it reads the boss entry that the call clears. The
    // entry is cleared even when the answer is no.
    const bool due = m::eliteRevealDue(boss->copy_id, model.area_id) && last;
    model.clearNewBoss(model.area_id, r::kElite);
    return due;
  }
  const std::uint32_t next = model.getNextCopyId(r::kNormal);
  if (!m::normalRevealDue(next, area, model.pre_copy_id)) return false;
  // Recorded even when no building was drawn, in which case the answer is still false.
  model.pre_copy_id = next;
  return last != nullptr;
}

// Searches the front page only; null means that the copy is not drawn there.
std::shared_ptr<NCopyView> NCopyUI::getBuilding(std::uint32_t copyId) const {
  for (const auto& b : currLayer->list)
    if (b->copyId() == copyId) return b;
  return nullptr;
}

void NCopyUI::ReplayNewCopy(const std::shared_ptr<NCopyView>& building, int kind) {
  if (!building || !building->data) return;
  if (copyData().getCopyStars(building->copyId(), building->data->type).first > 0) return;
  // The first building has no segment leading to it, so it opens at once, as it does when the area
  // has no path line.
  if (!copyLine || building->build_index == 1) {
    building->setOpenView(true, kind);
    building->openEffectPlay(kind);
    return;
  }
  revealBlocked = true;
  runIfBound("loading wait show", {core::Value("copy_newbuilding"), core::Value(3.0)});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The overlay is hidden after 2 seconds even if the map has gone by then; the weak reference
  // guards just the revealBlocked flag.
  core::timerMgr().callLater(
      [weak] {
        runIfBound("loading wait hide", {core::Value("copy_newbuilding")});
        if (auto s = std::dynamic_pointer_cast<NCopyUI>(weak.lock())) s->revealBlocked = false;
      },
      2.0);
  building->setVisible(false);
  building->setOpenView(true, kind);
  auto seg = ui::fieldOf(*copyLine, "line_" + std::to_string(building->build_index - 1));
  std::weak_ptr<NCopyView> remembered = building;
  // Looks up the target again when the line has faded in, because a redraw in that second can give
  // the pooled view to another copy. The remembered view is used only if the next copy is not on
  // the page. Other buildings are closed, and all are made visible again.
  auto end = [weak, remembered, kind] {
    auto s = std::dynamic_pointer_cast<NCopyUI>(weak.lock());
    if (!s) return;
    auto& model = copyData();
    auto target = s->getBuilding(model.getNextCopyId(model.area_type));
    if (!target) target = remembered.lock();
    for (auto& b : s->currLayer->list) {
      if (b != target) b->setOpenView(false);
      b->setVisible(true);
    }
    if (target) target->openEffectPlay(kind);
  };
  // Without a segment there is no fade to wait for; end has to run now or the building would stay
  // hidden.
  if (!seg) {
    end();
    return;
  }
  seg->setOpacity(0);
  seg->runAction(engine::Sequence::create(engine::FadeIn::create(1.0), engine::CallFunc::create(end)));
}

void NCopyUI::clickToArea(const engine::NodePtr& button) {
  if (isMove || !button) return;
  auto& model = copyData();
  const bool right = button == btn_right;
  const std::uint32_t previous = model.area_id;
  // Area 1 is the first, and stopping here also keeps the unsigned subtraction from wrapping. To
  // the right there is no limit here: moveCopyLayer refuses an area that is not open.
  if (!right && previous <= 1) return;
  const std::uint32_t target = right ? previous + 1 : previous - 1;
  moveDir = right ? 1 : -1;
  trail("UI", std::string(right ? "NCopyUI click btn_right toArea:" : "NCopyUI click btn_left toArea:") +
                  std::to_string(target));
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(kRollSound);
  model.area_id = target;
  moveCopyLayer(previous);
  core::eventMgr().dispatch(ET::CopyPage, core::Value(std::int64_t{target}));
}

// Expects model.area_id to hold the target and moveDir the direction already. A closed target
// restores the previous area, if one was given, and tells the player why: the team experience
// prompt for a level that is too low, otherwise the text from the check.
void NCopyUI::moveCopyLayer(std::optional<std::uint32_t> previous) {
  auto& model = copyData();
  const std::uint32_t target = model.area_id;
  const auto open = model.checkOpenArea(target);
  if (!open.open) {
    if (previous) model.area_id = *previous;
    auto row = server::findArea(target);
    if (row) alteractData().need_level = static_cast<std::uint32_t>(row->level.value_or(0));
    if (open.levelFlag) alteractData().showByData(c::kCoinTeamXp);
    else if (!open.text.empty()) manager::floatingTips().showError(open.text);
    return;
  }
  isMove = true;
  Page* oldB = currLayer;
  Page* oldBg = currLayerBg;
  currLayer = currLayer == &layer_1 ? &layer_2 : &layer_1;
  currLayerBg = currLayerBg == &layer_3 ? &layer_4 : &layer_3;
  const double w = kScreenW;
  // Turning right, the new pair starts at x 1136 and slides to 0 while the old pair goes to -1136;
  // turning left mirrors this.
  const double in = moveDir < 0 ? -w : w;
  currLayer->layer->setPositionX(in);
  currLayerBg->layer->setPositionX(in);
  // The page that slid in last time is cleared before it is drawn again.
  copyLine = nullptr;
  // Must follow the swap, since it draws into currLayer and currLayerBg. The outgoing pair keeps
  // its drawing and stays visible while it slides away.
  showUI();
  for (Page* p : {oldB, oldBg}) p->layer->runAction(engine::MoveTo::create(kSlide, {-in, 0}));
  for (Page* p : {currLayer, currLayerBg}) p->layer->runAction(engine::MoveTo::create(kSlide, {0, 0}));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  core::timerMgr().callLater(
      [weak] {
        if (auto s = std::dynamic_pointer_cast<NCopyUI>(weak.lock())) s->isMove = false;
      },
      kSlide);
}

void NCopyUI::handler(const ui::TabSelection& e) {
  auto& model = copyData();
  const int value = static_cast<int>(e.data.intOr(e.selectedIndex));
  if (value == m::kMaterial) {
    if (gameData().user.other.paper_skill == 0) {
      manager::floatingTips().showError(m::kNeedCraft);
      // The tab bar has already switched to the refused tab, so it is set back to the view that is
      // still shown.
      copySelect->setSelect(model.curSelectUI == m::kMaterial ? m::kMaterial : static_cast<int>(model.area_type));
      return;
    }
    // Runs while curSelectUI still names the old view, so resetUI closes the material panels only
    // if that was the view being left.
    resetUI();
    model.curSelectUI = m::kMaterial;
    showMaterialUI();
    return;
  }
  setShown(btn_left, true);
  setShown(btn_right, true);
  setShown(star, true);
  if (!areaList) areaList = model.getAllAreaCopyList();
  const auto tab = static_cast<std::uint32_t>(value);
  std::uint32_t area = r::areaOf(model.getNextCopyId(tab));
  // Opens the tab at the area of its next copy, or one before if that area is closed: next copy in
  // closed area 6 gives 5. The test for area 0 keeps the subtraction from wrapping.
  if (!model.checkOpenArea(area).open && area > 0) area -= 1;
  model.setCurrAreaInfo(area, tab);
  if (model.curSelectUI == m::kMaterial) {
    // Has to happen before showUI, and curSelectUI must change with it, or the redraw would take
    // the material path again.
    releaseMaterialUI();
    model.curSelectUI = value;
  }
  model.curSelectUI = value;
  showUI();
  copySelect->setSelect(value == static_cast<int>(r::kElite) ? static_cast<int>(r::kElite) : static_cast<int>(r::kNormal));
}

void NCopyUI::showMaterialUI() {
  setShown(areaName, false);
  setShown(btn_left, false);
  setShown(btn_right, false);
  setShown(star, false);
  setShown(copySelect, true);
  copySelect->setSelect(m::kMaterial);
  if (currLayerBg->bg_copy) {
    currLayerBg->bg_copy->removeFromParent();
    currLayerBg->bg_copy = nullptr;
  }
  // Repeated updates come through here, so an open view is closed before another is opened in the
  // same layer.
  if (materialOpen) copy_ports::copyMaterialPort().close(resCollectUI);
  resCollectUI = copy_ports::copyMaterialPort().open(currLayerBg->layer);
  materialOpen = true;
  copy_ports::copyPanelsPort().setMaterialMode(true);
}

void NCopyUI::releaseMaterialUI() {
  if (materialOpen) copy_ports::copyMaterialPort().close(resCollectUI);
  materialOpen = false;
  // With the picture gone, addCopyBg builds a new one at the next map draw. The star box and
  // arrows are not shown again here; handler and showLeftRight see to them.
  if (currLayerBg->bg_copy) {
    currLayerBg->bg_copy->removeFromParent();
    currLayerBg->bg_copy = nullptr;
  }
  copy_ports::copyPanelsPort().setMaterialMode(false);
  copy_ports::copyPanelsPort().setTopStaminaOnly(true);
  setShown(areaName, true);
}

void NCopyUI::showStarsEffect() {
  starFlights = 0;
  if (!starReward) return;
  const StarReward gain = *starReward;
  // Used up before the building is looked for, so a reward whose building is not on the page is
  // dropped and does not fly at a later redraw.
  starReward.reset();
  auto b = getBuilding(gain.copy_id);
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (!b || !scenes) return;
  auto layer = scenes->getLayer(manager::SceneMgr::LAYER_EFFECT);
  // The stars fly in the effect layer, outside the map's own nodes, so both ends are converted to
  // world coordinates.
  const engine::Vec2 from = b->convertToWorldSpace({0, 0});
  const engine::Vec2 to = star->convertToWorldSpace({0, 0}) + engine::Vec2{0, 100};
  std::weak_ptr<engine::Node> box = star;
  for (int i = 0; i < gain.star; ++i) {
    auto img = display::Sprite::createWithSpriteFrameName("copy_star_light.png");
    img->setScale(2);
    img->setPosition(from.x, from.y);
    layer->addChild(img);
    double dx = 0, dy = 0;
    // Scatters each star by uniform() * 100 - 50 on both axes: a draw of 0.2 gives -30, 0.5 gives
    // 0. Without a random source they all fly on the same path.
    if (auto* rnd = core::Services::current().find<core::RandomSource>()) {
      dx = rnd->uniform() * 100 - 50;
      dy = rnd->uniform() * 100 - 50;
    }
    std::weak_ptr<engine::Node> self = img;
    // Each flight takes 0.9 seconds, and the box pulses on each arrival. Both nodes are held
    // weakly: the star would otherwise keep itself alive through its own action, and the box may
    // be gone by then.
    img->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.2, {dx, dy}), engine::DelayTime::create(0.2), engine::MoveTo::create(0.5, to),
        engine::CallFunc::create([self, box] {
          if (auto s = self.lock()) s->removeFromParent();
          if (auto b2 = std::dynamic_pointer_cast<CopyStar>(box.lock()); b2 && b2->image)
            b2->image->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1, 1.2),
                                                          engine::ScaleTo::create(0.1, 1.0)));
        })));
    ++starFlights;
  }
}

void NCopyUI::showBossReward() {
  auto& model = copyData();
  if (model.getBossReward.empty()) return;
  const auto xp = m::bossTeamXp(model.getBossReward);
  // Cleared before the event goes out, so a redraw caused by a listener cannot pay out the same
  // reward twice. It is cleared even when it holds no team experience.
  model.getBossReward.clear();
  if (!xp) return;
  const auto* s = gameData().simple();
  core::Value v = core::Value::object();
  const std::int64_t level = s ? s->team_level : 0;
  const std::int64_t held = s ? static_cast<std::int64_t>(s->team_xp) : 0;
  v["val"] = core::Value(*xp);
  v["level"] = core::Value(level);
  v["sumExp"] = core::Value(held);
  core::eventMgr().dispatch(ET::showExpBarUI, v);
  copy_ports::copyPanelsPort().refresh();
}

namespace {

bool copyActivityRuns(const std::string& name) { return copy_ports::copyActivityPort().checkIsInActivity(name); }

// The watcher's badges stand above the holder's own children.
void raise(const engine::NodePtr& on, const std::string& name) {
  if (auto badge = double_badges::heldBadge(on, name)) badge->setLocalZOrder(10);
}

}  // namespace

void NCopyUI::updateDoubleFla() {
  const bool item = copyActivityRuns(m::kItemDouble);
  const bool money = copyActivityRuns(m::kMoneyFactor);
  const auto badges = m::doubleBadges(item, money);
  titleBadges.clear();
  for (const char* name : {m::kItemDouble, m::kMoneyFactor}) {
    auto it = std::find_if(badges.begin(), badges.end(), [&](const m::Badge& b) { return b.name == name; });
    // An activity without a badge in the list gets 0, 0 here, and a badge it still holds is not
    // moved.
    const engine::Vec2 at = it == badges.end() ? engine::Vec2{0, 0} : engine::Vec2{it->pos.x, it->pos.y};
    // Moving from two badges to one: the one left stands alone near the middle.
    if (auto held = double_badges::heldBadge(areaName, name); held && it != badges.end()) held->setPosition(at);
    double_badges::updateTargetFla(areaName, std::string(name), at, copyActivityRuns);
    raise(areaName, name);
    if (it != badges.end()) titleBadges.push_back(name);
  }
  tabBadges = item || money;
  // The normal and selected images of a tab are separate buttons, so both carry the badge and it
  // stays visible when the selection changes.
  for (const auto& b : {copySelect->btn_normal, copySelect->btn_normal_select, copySelect->btn_elite,
                        copySelect->btn_elite_select}) {
    double_badges::updateTargetFlaByUrl(b, std::string(kTabBadge), tabBadges, {33, -3}, false, copyActivityRuns);
    raise(b, kTabBadge);
  }
}

void NCopyUI::updateNewCopy() {
  auto& mgr = copyMgr();
  newEliteBadge = m::newEliteBadge(mgr.isNewEliteOpen(), mgr.isNewCopyOpen(), copyData().area_type == r::kNormal);
  for (const auto& b : {copySelect->btn_elite, copySelect->btn_elite_select}) {
    double_badges::updateTargetFlaByUrl(b, std::string(kNewEliteBadge), newEliteBadge, {-87, -100}, true,
                                        copyActivityRuns);
    raise(b, kNewEliteBadge);
  }
}

void NCopyUI::showExUI() {
  auto& panels = copy_ports::copyPanelsPort();
  panels.attach(shared_from_this(), copy_ports::PanelPlace::kMap);
  panels.setTopStaminaOnly(true);
}

// Listeners go first, so nothing below can trigger a redraw, and the material view is released
// while the shared panels are still attached. Both building pages are emptied, because the one
// that slid out last still holds its views.
void NCopyUI::onClose() {
  if (doubleListening_) {
    core::eventMgr().removeListener(ET::ActivityDoubleUpdate, doubleHandler_);
    doubleListening_ = false;
  }
  copyData().fightCopy = false;
  if (listening_) {
    core::eventMgr().removeList(event_list);
    event_list.clear();
    listening_ = false;
  }
  if (copyData().curSelectUI == m::kMaterial) releaseMaterialUI();
  copy_ports::copyPanelsPort().detach();
  for (Page* p : {&layer_1, &layer_2}) {
    for (auto& b : p->list) {
      b->setSelected(false);
      buildPool.push_back(b);
    }
    p->list.clear();
    p->bg->removeAllChildren();
  }
  copyLine = nullptr;
  // The views are handed to a timer callback that does nothing but hold them, so they are released
  // after this call. Closing from inside a building's own callback therefore does not destroy that
  // building while it is still running.
  auto pool = std::move(buildPool);
  buildPool.clear();
  core::timerMgr().callLater([pool] { (void)pool; }, 0);
}

}  // namespace game
