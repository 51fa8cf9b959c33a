/*
 * Builds the rating window and moves it between two pages: the list of categories and the items of
 * one category. Touches only tell the model what was chosen; the drawing follows when
 * FightPowerUpdate or FightPowerType reaches the handlers set in onShow. The model's curType
 * decides the page, 0 being the list, and the model also holds the scores shown last, from which
 * the items animate to the new ones. The nodes are built in ctor, the events and the board of
 * units are added from onShow, and onClose takes both away again.
 */
#include "game/fightpower/view/FightPowerUI.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "display/UIMgr.h"
#include "game/fightpower/FightPowerData.h"
#include "game/fightpower/FightPowerRules.h"
#include "game/formation/FormationData.h"
#include "game/formation/view/FormationView.h"
#include "game/player/UserData.h"
#include "game/soldier/SoldierData.h"
#include "game/totem/TotemData.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
namespace fp = fightpower;

const std::string kFolder = "image/ui/FightPower/";
// The x here equals the bar end built into glowX, so moving the bar means changing both.
constexpr engine::Vec2 kBarAt{101, 38};
// The header's resting place; runTypeAction starts it 10 lower and lets it rise back here.
constexpr engine::Vec2 kHeaderAt{1, 353};

using ui::setText;
using ui::setFrame;
// Accepts a null node, so a part the layout lacks is skipped.
void shown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void outline(const engine::NodePtr& n) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->enableOutline({48, 0, 0, 255}, 2);
}
engine::NodePtr part(const engine::NodePtr& n, std::string_view name) { return n ? ui::fieldPath(*n, name) : nullptr; }
void trail(const std::string& text) { manager::saveTrail("UI", text); }
std::string points(int v) { return std::to_string(v) + "分"; }

// Writes the running values to the label, 0.05 s apart.
void runNumAction(const engine::NodePtr& label, int from, int to, std::vector<int>* record) {
  const std::vector<int> steps = fp::countSteps(from, to);
  // Recorded before the label is checked, so the caller gets the steps even when there is no label
  // to write them on.
  if (record) *record = steps;
  if (!label || steps.empty()) return;
  std::vector<engine::FiniteActionPtr> seq;
  // The label owns the running action, so a shared pointer inside the callbacks would make the
  // label keep itself alive.
  std::weak_ptr<engine::Node> weak = label;
  for (int v : steps) {
    seq.push_back(engine::CallFunc::create([weak, v] { setText(weak.lock(), points(v)); }));
    seq.push_back(engine::DelayTime::create(0.05));
  }
  // Ends a count still under way; otherwise two sequences would write to the same label in turn.
  label->stopAllActions();
  label->runAction(engine::Sequence::create(seq));
}

}  // namespace

// --- FightPowerModule ---------------------------------------------------------------------

std::shared_ptr<FightPowerModule> FightPowerModule::create(int category) {
  auto m = std::make_shared<FightPowerModule>();
  m->node = ui::getLayout(kLayout);
  // An empty widget replaces a layout that cannot be loaded, so callers can place and add the node
  // without a check.
  if (!m->node) m->node = engine::ui::Widget::create();
  m->bg = part(m->node, "bg");
  m->Label_3 = part(m->node, "Label_3");
  m->fla_unopen = part(m->node, "fla_unopen");
  m->num_point = part(m->node, "num_point");
  m->setType(category);
  return m;
}

// Also used to turn the page header into another category; the texts and the score change only
// with the next refresh.
void FightPowerModule::setType(int category) {
  data_type = category;
  setFrame(bg, "FightPower/icon_" + std::to_string(category) + ".png");
}

void FightPowerModule::refresh(bool withMark) {
  auto& m = fightPowerData();
  const bool open = m.cheakOpen(data_type).first;
  shown(Label_3, open);
  shown(num_point, open);
  shown(fla_unopen, !open);
  const auto rows = m.getDataListType(data_type);
  server::FightpowerPtr first;
  // The category's description is taken from its row with id 1; without that row the label is
  // emptied.
  for (const auto& r : rows)
    if (static_cast<int>(r->id) == 1) first = r;
  setText(Label_3, first ? first->tips.value_or("") : "");
  const int score = m.getPointType(data_type);
  setText(num_point, std::to_string(score));
  // The mark needs an open category and a score below 50: 49 shows it, 50 does not. The page
  // header passes false, so it stays unmarked.
  FightPowerData::updateEffect(node, "jsgx4-tx-01", withMark && open && score < 50);
}

// --- FightPowerItem ------------------------------------------------------------------------

std::shared_ptr<FightPowerItem> FightPowerItem::create(int stype) {
  auto it = std::make_shared<FightPowerItem>();
  it->data_type = stype;
  it->node = ui::getLayout(kLayout);
  if (!it->node) it->node = engine::ui::Widget::create();
  for (auto [slot, name] : {std::pair{&it->bg, "bg"}, {&it->name, "name"}, {&it->Label_5, "Label_5"},
                            {&it->tips, "tips"}, {&it->fla_a, "fla_a"}}) {
    *slot = part(it->node, name);
  }
  setFrame(it->bg, "FightPower/bg_item.png");
  outline(it->name);
  outline(it->Label_5);
  shown(it->fla_a, false);
  auto bar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("FightPower/icon_pro.png"));
  bar->setType(engine::ProgressTimer::Type::kBar);
  // The midpoint at the left edge and a change rate along x only make the bar fill from left to
  // right at full height.
  bar->setMidpoint({0, 0.5});
  bar->setBarChangeRate({1, 0});
  bar->setPosition(kBarAt);
  bar->setPercentage(0);
  it->node->addChild(bar, 2);
  it->left = bar;
  // The glow shows only inside the bar's shape.
  auto stencil = engine::Sprite::createWithSpriteFrameName("FightPower/icon_pro.png");
  stencil->setPosition({9, 29});
  auto clip = engine::ClippingNode::create(stencil);
  // Parts of the glow are drawn only where the stencil picture's alpha is above one half.
  clip->setAlphaThreshold(0.5);
  it->node->addChild(clip, 3);
  // The glow is a child of the clipping node and is cut to the bar; the shine below hangs on the
  // item itself and is not cut.
  it->effect1 = FightPowerData::signEffectAction("dftbl2-tx-01", kBarAt.x, kBarAt.y, clip);
  shown(it->effect1, false);
  it->shine = FightPowerData::signEffectAction("dftmgx2-tx-01", kBarAt.x, kBarAt.y, it->node);
  shown(it->shine, false);
  return it;
}

// Stopping the actions also drops the callback at the end of the glow's sequence, so a label count
// that has not begun will not start.
void FightPowerItem::stopGlow() {
  if (effect1) {
    effect1->stopAllActions();
    effect1->setVisible(false);
  }
}

// With initial set, the item draws the score shown last and nothing moves; a later call without it
// finds the difference and animates. With 30 stored and 45 measured, the first call shows 30 and
// the second runs from 30 to 45.
void FightPowerItem::updateData(bool initial) {
  auto& m = fightPowerData();
  const int category = m.curType;
  FightPowerData::updateEffect(node, "pftsdfjs-tx-01", false);
  // A sub-type with no stored score counts as 0, so its first change runs up from an empty bar.
  const int old = m.getOldPoint(category, data_type).value_or(0);
  const int now = initial ? old : m.getPointTypeStype(category, data_type);
  FightPowerData::updateEffect(node, "pftsdfjs-tx-01", now < 50, engine::Vec2{245, 65});
  if (auto row = m.getDataListTypeData(category, data_type)) {
    setText(name, row->name.value_or(""));
    setText(tips, row->s_tips.value_or(""));
  }
  auto bar = std::dynamic_pointer_cast<engine::ProgressTimer>(left);
  if (now != old) {
    setText(Label_5, points(old));
    if (bar) {
      bar->stopAllActions();
      bar->setPercentage(old);
      bar->runAction(engine::ProgressFromTo::create(0.5, old, now));
    }
    // Stored when the animation starts, not when it ends, so another refresh in the meantime
    // compares with the new score and does not start the same change again.
    m.updateValueMap(category, data_type, now);
    // Only a rise gets the glow; a fall goes straight to counting the label down.
    if (now > old && effect1) {
      effect1->stopAllActions();
      effect1->setVisible(true);
      // The glow travels with the bar's edge: from 30 to 45 it starts at x -22.1 (nudge 5) and
      // ends at 2.35 (nudge 2), in the same half second as the bar.
      effect1->setPosition({fp::glowX(old, 5), kBarAt.y});
      std::weak_ptr<engine::Node> weakShine = shine, weakGlow = effect1, weakLabel = Label_5;
      auto* counts = &lastCount;
      std::vector<engine::FiniteActionPtr> seq{engine::MoveTo::create(0.5, {fp::glowX(now, 2), kBarAt.y})};
      // A full score adds half a second of shine before the glow is hidden and the label starts to
      // count.
      if (now >= 100) {
        seq.push_back(engine::CallFunc::create([weakShine] { shown(weakShine.lock(), true); }));
        seq.push_back(engine::DelayTime::create(0.5));
        seq.push_back(engine::CallFunc::create([weakShine] { shown(weakShine.lock(), false); }));
      }
      seq.push_back(engine::DelayTime::create(0.01));
      // The label keeps the old score until the glow has arrived, and only then counts to the new
      // one.
      seq.push_back(engine::CallFunc::create([weakGlow, weakLabel, old, now, counts] {
        shown(weakGlow.lock(), false);
        runNumAction(weakLabel.lock(), old, now, counts);
      }));
      effect1->runAction(engine::Sequence::create(seq));
      // Filled at once, although the label itself counts later, so the steps can be read without
      // waiting for the glow.
      lastCount = fp::countSteps(old, now);
    } else {
      runNumAction(Label_5, old, now, &lastCount);
    }
  } else {
    if (bar) bar->setPercentage(now);
    setText(Label_5, points(now));
  }
  m.curStype = 0;
}

// --- FightPowerUI --------------------------------------------------------------------------

void FightPowerUI::ctor() {
  sceneName = "common";
  if (auto* pools = core::Services::current().find<manager::LoadMgr>()) {
    pools->loadPlist("image/ui/FormationUI/FormationBG.plist", "image/ui/FormationUI/FormationBG.png",
                     manager::LoadMgr::WINDOW, kName);
  }
  setFrame(field("bgf"), "FightPower/bg_img.png");
  setFrame(field("bg_title"), "FightPower/bg_title.png");
  field("num_point");
  field("num_fight");
  auto container = field("container");
  auto page = field("bg_item");
  // The window must already be owned by a shared pointer here; otherwise this stays empty and the
  // board's listener below ignores every release.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int category = 1; category <= FightPowerData::kCategories; ++category) {
    auto m = FightPowerModule::create(category);
    // Category 1 stands highest, at 14 plus three spacings, and category 4 lowest, at 14.
    m->node->setPosition({3, 14 + mspace * (4 - category)});
    if (container) container->addChild(m->node);
    ui::createScaleButton(m->node);
    ui::addTouchEnded(m->node, [category](const display::TouchArgs& a) {
      if (a.sender) a.sender->setScale(1);
      trail(kName + " click FightPowerModule");
      auto& model = fightPowerData();
      // A closed category floats its text and the list stays; only an open one becomes the current
      // type.
      if (model.cheakOpen(category, true).first) model.setCurType(category);
    });
    module_list.push_back(m);
  }
  // One more module serves as the header of the item page. It starts as category 1, and updateItem
  // and runTypeAction give it the current one.
  cur_module = FightPowerModule::create(1);
  cur_module->node->setPosition(kHeaderAt);
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(cur_module->node)) w->setTouchEnabled(false);
  if (page) page->addChild(cur_module->node);
  for (int stype = 1; stype <= 4; ++stype) {
    auto it = FightPowerItem::create(stype);
    const engine::Vec2 home{9, 17 + ispace * (4 - stype)};
    it->node->setPosition(home);
    if (page) page->addChild(it->node);
    ui::createScaleButton(it->node);
    ui::addTouchEnded(it->node, [stype](const display::TouchArgs&) {
      trail("FightPowerItem click FightPowerItem");
      fightPowerData().itemClickHandle(stype);
    });
    item_list.push_back(it);
    // Kept in the same order as item_list, because the slides look up an item's resting place by
    // the item's index.
    itemp_list.push_back(home);
  }
  if (auto back = part(page, "btn_back")) {
    ui::createScaleButton(back);
    ui::addTouchEnded(back, [](const display::TouchArgs&) { fightPowerData().setCurType(0); });
  } else {
    field("bg_item.btn_back");
  }
  shown(container, true);
  shown(page, false);
  // The board takes only releases: no dragging here.
  if (auto bgf = fieldAs<engine::ui::Widget>("bgf")) {
    bgf->setTouchEnabled(true);
    // Lets a touch on the background travel on to other listeners instead of ending here.
    bgf->setSwallowTouches(false);
    std::weak_ptr<engine::ui::Widget> weakBg = bgf;
    // The background owns this listener, so both pointers are weak; a shared one to the background
    // would be a cycle.
    bgf->addTouchEventListener([weak, weakBg](engine::ui::Widget*, engine::ui::TouchEventType phase) {
      auto self = std::dynamic_pointer_cast<FightPowerUI>(weak.lock());
      auto b = weakBg.lock();
      if (self && b && phase == engine::ui::TouchEventType::kEnded) self->onBoardRelease(b->getTouchEndPosition());
    });
  }
}

void FightPowerUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<FightPowerUI>(weak.lock()); };
  events_ = {{E::FightPowerUpdate, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
                if (auto w = self()) w->updateData();
              })},
             {E::FightPowerType, core::EventMgr::handler([self](const core::Value& v, const core::EventName&) {
                // The event's value is the type that was current before the change; a value that
                // is not a number counts as 0, the list.
                if (auto w = self()) w->runTypeAction(static_cast<int>(v.intOr(0)));
              })}};
  // The list is kept in events_ because onClose needs the same handlers to remove them.
  core::eventMgr().addList(events_);
  fightPowerData().addWinEvent();
  // The first draw waits for the timer instead of running inside onShow, and the window may be
  // gone by then, hence the check in the callback.
  performWithDelay(
      [self] {
        if (auto w = self()) {
          w->updateData();
          w->initroleModel();
        }
      },
      0);
}

void FightPowerUI::onClose() {
  // The services are looked up with find, so closing also works when one of them no longer exists.
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
  if (view) {
    view->dispose();
    view->removeFromParent();
    view.reset();
  }
  if (roleview) {
    roleview->removeFromParent();
    roleview.reset();
  }
  if (auto* m = core::Services::current().find<FightPowerData>()) {
    // Sends a later opening back to the list. The stored scores are left alone, so the next change
    // still starts from what was last seen.
    m->curType = 0;
    m->curStype = 0;
    m->removeWindEvent();
  }
}

void FightPowerUI::initroleModel() {
  // The board is built once per opening; onClose resets view, which allows it to be built again.
  if (view) return;
  auto bgf = field("bgf");
  if (!bgf) return;
  roleview = engine::Node::create();
  roleview->setPosition({0, -54});
  bgf->addChild(roleview, 10);
  view = engine::makeNode<FormationView>();
  view->setType(c::kFormationTypeCommon);
  view->init(roleview);
  view->setPosition({0, -54});
  bgf->addChild(view);
  view->updateData(false);
}

// Shows a tip with the name and fight value of the unit under the released touch. Occupied slots
// are collected first, then each slot's box is tested.
void FightPowerUI::onBoardRelease(engine::Vec2 point) {
  if (!view) return;
  auto& m = fightPowerData();
  std::vector<bool> roles(9, false);
  std::vector<const FormationView::Role*> bySlot(9, nullptr);
  for (const auto& [key, role] : view->roles()) {
    const std::uint32_t slot = role.formation.formation_index;
    // The slot is unsigned, so one comparison keeps it inside the nine entries; mirrored roles are
    // left out.
    if (slot < 9 && !role.isMirror) {
      roles[slot] = true;
      bySlot[slot] = &role;
    }
  }
  for (int slot = 1; slot <= 9; ++slot) {
    // The model counts slots from 1, while roles and bySlot start at 0. A slot with a false flag
    // must not count as hit, because its bySlot entry is null.
    if (!m.hitTestMethod(point, slot, roles)) continue;
    const FormationView::Role& role = *bySlot[static_cast<std::size_t>(slot - 1)];
    const FormationEntry& e = role.formation;
    const FormationUnit unit = formationData().getJsonByGuid(c::kFormationTypeCommon, e.guid, e.attr, false,
                                                             std::nullopt, e.isFake);
    std::string name;
    std::uint32_t value = 0;
    // Totems and soldiers keep their names and fight values in different places; a missing table
    // row leaves the name empty.
    if (e.attr == c::kAttrTotem) {
      if (unit.totem) name = unit.totem->name.value_or("");
      value = unit.totemRec ? TotemData::getFightValue(*unit.totemRec) : 0;
    } else {
      if (unit.soldier) name = unit.soldier->name.value_or("");
      value = SoldierData::getFightValue(e.guid, e.attr);
    }
    // The name is escaped so that brackets in it are not read as markup, while the line break
    // added here still works.
    const std::string text = ui::RichTextUtil::escape(name) + "[br]战力：" + std::to_string(value);
    // Noted even when there is no tips manager to display it.
    tipsShown.push_back(text);
    if (auto* tips = core::Services::current().find<manager::TipsMgr>())
      tips->showTips(point, manager::TipsMgr::TYPE_STRING, core::Value(text));
  }
}

void FightPowerUI::updateData() {
  auto& m = fightPowerData();
  setText(field("num_point"), std::to_string(m.getPointAll()));
  setText(field("num_fight"), std::to_string(UserData::getFightValue()));
  // Both pages always exist; the current type only decides which one is visible and gets redrawn.
  if (m.curType == 0) {
    shown(field("container"), true);
    shown(field("bg_item"), false);
    for (auto& mod : module_list) mod->refresh();
  } else {
    shown(field("container"), false);
    shown(field("bg_item"), true);
    updateItem();
  }
}

void FightPowerUI::updateItem() {
  auto& m = fightPowerData();
  cur_module->setType(m.curType);
  cur_module->refresh(false);
  const int n = m.currentItemCount(m.curType);
  for (int k = 1; k <= static_cast<int>(item_list.size()); ++k) {
    auto& it = item_list[static_cast<std::size_t>(k - 1)];
    // With three current sub-types, items 1 to 3 are drawn and item 4 is hidden; a hidden item is
    // not updated, so its stored score does not change.
    shown(it->node, k <= n);
    if (k <= n) it->updateData();
  }
}

// Animates a page change. Entering a category slides its items in from the left, one after
// another; going back to the list slides them out from the bottom up and then redraws. The
// previous type matters only on the way back.
void FightPowerUI::runTypeAction(int previous) {
  auto& m = fightPowerData();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<FightPowerUI>(weak.lock()); };
  auto header = cur_module->node;
  if (m.curType > 0) {
    shown(field("container"), false);
    shown(field("bg_item"), true);
    cur_module->setType(m.curType);
    cur_module->refresh(false);
    header->stopAllActions();
    header->setPosition({kHeaderAt.x, kHeaderAt.y - 10});
    header->runAction(engine::MoveTo::create(0.1, kHeaderAt));
    const int n = m.currentItemCount(m.curType);
    // Stops before the division below; the header has already been refreshed.
    if (n == 0) return;
    // Four items give a step of 0.1 s: item k waits k times 0.05 s and slides for 0.1 s, so the
    // last arrives after 0.3 s.
    const double step = 0.4 / n;
    for (int k = 1; k <= static_cast<int>(item_list.size()); ++k) {
      auto& it = item_list[static_cast<std::size_t>(k - 1)];
      // A glow left over from the category shown before must not go on under the new one.
      it->stopGlow();
      shown(it->node, false);
      if (k > n) continue;
      const engine::Vec2 home = itemp_list[static_cast<std::size_t>(k - 1)];
      std::weak_ptr<FightPowerItem> weakItem = it;
      const bool last = k == n;
      it->node->stopAllActions();
      // Each item stays hidden during its delay, then appears 230 to the left with its old score.
      // Only the last arrival calls updateData, so the score changes start together once all items
      // are in place.
      it->node->runAction(engine::Sequence::create(
          engine::DelayTime::create(k * step / 2), engine::CallFunc::create([weakItem, home] {
            auto item = weakItem.lock();
            if (!item) return;
            item->node->setPosition({home.x - 230, home.y});
            item->node->setVisible(true);
            item->updateData(true);
          }),
          engine::MoveTo::create(step, home), engine::CallFunc::create([self, last] {
            if (auto w = self(); w && last) w->updateData();
          })));
    }
    return;
  }
  // Without a category page to leave there is nothing to slide out.
  if (previous <= 0) {
    updateData();
    return;
  }
  // The current type is already 0 here, so the count has to come from the type being left.
  const int n = m.currentItemCount(previous);
  auto finish = [self, previous] {
    auto w = self();
    if (!w) return;
    // Category 1 switches to the list at once; for the others the header first sinks by 10 within
    // 0.1 s.
    if (previous == 1) {
      w->updateData();
      return;
    }
    auto h = w->cur_module->node;
    h->runAction(engine::Sequence::create(engine::MoveBy::create(0.1, {0, -10}), engine::CallFunc::create([self] {
      if (auto v = self()) v->updateData();
    })));
  };
  // The last slide normally calls finish, so with no items it must be called directly or the list
  // would never appear.
  if (n == 0) {
    finish();
    return;
  }
  for (int j = 1; j <= n; ++j) {
    // With four items, j from 1 to 4 visits positions 3, 2, 1, 0. The last one is position 0, so
    // skipping positions beyond the item list never skips the call to finish.
    const auto pos = static_cast<std::size_t>(n - j);  // position n + 1 - j, from 0
    if (pos >= item_list.size()) continue;
    auto& it = item_list[pos];
    const engine::Vec2 home = itemp_list[pos];
    std::weak_ptr<engine::Node> weakNode = it->node;
    const bool last = j == n;
    it->node->stopAllActions();
    // The delays grow by 0.06 s: of four items the last starts at 0.24 s and is out at 0.29 s.
    it->node->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.06 * j), engine::MoveTo::create(0.05, {home.x - 300, home.y}),
        engine::CallFunc::create([weakNode, last, finish] {
          shown(weakNode.lock(), false);
          if (last) finish();
        })));
  }
}

// Needs the window registry to exist; registerFightPowerFeature checks for it before calling.
void registerFightPowerWindow() {
  ui::createUIClass<FightPowerUI>(FightPowerUI::kName, FightPowerUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
