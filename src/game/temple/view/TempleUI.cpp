/*
 * Runs the main temple window with its collection, rune and upgrade pages, and supplies the pool
 * that lends them rune icons. selectIndex and isUpgrade choose the page, updateData fills it, and
 * placeModule makes it the one shown in the panel. Server events lead back to updateData, except
 * the eat-glyph event, which goes to the upgrade page alone. The fight value and score last shown
 * are kept in the temple model as baselines, so a gain is announced once. The rune and upgrade
 * pages are created on first use and stay until dispose.
 */
#include "game/temple/view/TempleUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "display/ProgramMgr.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/player/UserData.h"
#include "game/temple/view/TempleCollect.h"
#include "game/temple/view/TempleRune.h"
#include "game/temple/view/TempleRuneAttr.h"
#include "game/temple/view/TempleRuneChoosers.h"
#include "game/temple/view/TempleScoreDetail.h"
#include "game/temple/view/TempleUpgradeModule.h"
#include "game/temple/view/TempleViewRules.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

namespace ET = core::EventType;
namespace tv = temple_view;

// Gives null when no tips service is registered; the callers test for that.
manager::TipsMgr* tips() { return core::Services::current().find<manager::TipsMgr>(); }

void loadSheets(const char* owner) {
  // Another sheet's release takes its frames by name, the red point's among them, while
  // the common sheet still counts as loaded: load that sheet again then.
  auto& frames = engine::director().getSpriteFrameCache();
  if (!frames.getSpriteFrameByName("tip_red.png")) frames.removeSpriteFramesFromFile("image/ui/Common/Common0.plist");
  // The soldier sheet holds the hero quality frames of the collection rows.
  for (const char* sheet : {"image/ui/Common/Common0.plist", "image/ui/SoldierUI/SoldierUI0.plist", TempleUI::kSheet}) {
    // With a load manager the sheets are booked under the owner's name; without one they go
    // straight into the frame cache.
    if (auto* pools = core::Services::current().find<manager::LoadMgr>()) {
      pools->loadPlist(sheet, "", manager::LoadMgr::WINDOW, owner);
    } else {
      frames.addSpriteFrames(sheet);
    }
  }
}

}  // namespace

// --- panels and the icon pool ------------------------------------------------------------

bool TemplePanel::load(const std::string& file, const char* owner) {
  // The sheets come first, so that their frames are in the cache when the layout is built.
  loadSheets(owner);
  layout = ui::getLayout(std::string(TempleUI::kFolder) + file);
  if (!layout) {
    core::logMgr().error("temple panels: no layout", file);
    return false;
  }
  ui::initLayout(layout);
  addChild(layout);
  // The panel takes the layout's size, so whoever places it can treat it as a node of that size.
  setContentSize(layout->getContentSize());
  return true;
}

engine::NodePtr TemplePanel::part(std::string_view path) {
  auto n = layout ? ui::fieldPath(*layout, path) : nullptr;
  // A missing control is logged only when the layout itself loaded; a failed load has been logged
  // once already.
  if (!n && layout) core::logMgr().error("temple panels: no control", std::string(path), layout->getName());
  return n;
}

std::shared_ptr<TempleGlyphNode> RuneIconPool::take(const server::TempleGlyphPtr& row, const std::string& owner,
                                                    const engine::NodePtr& parent, double x, double y,
                                                    const std::optional<trans::STempleGlyph>& rune) {
  // Without a table row there is neither an icon name to search by nor anything to build, so the
  // result is null and callers must allow for it.
  if (!row) return nullptr;
  const std::string name = row->icon.value_or("");
  std::shared_ptr<TempleGlyphNode> node;
  // Idle nodes are kept in one list for each icon name, and the one returned last is reused first.
  // give files a node under its _dwname, so reuse works where that equals the row's icon name.
  if (auto it = pool_.find(name); it != pool_.end() && !it->second.empty()) {
    node = it->second.back();
    it->second.pop_back();
  }
  const int type = static_cast<int>(row->type.value_or(0));
  if (!node) {
    node = TempleData::getGlyphObject(static_cast<std::uint32_t>(row->id), owner, parent, x, y, rune);
    if (!node) return nullptr;
    ++made;
    // The level label is made once and stays with the node through the pool, found later by the
    // name "lv". A reused node still carries its old text, so callers set the level after each
    // take.
    auto lv = display::UIFactory::getText(std::string(), node, 52, 52, {16});
    lv->setName("lv");
    lv->enableOutline(engine::Color4B{30, 12, 0, 255}, 1);
  } else {
    // Nodes are pooled by icon and not by type, so the type picture has to be set again: type 3
    // loads type_3.png, while 0 leaves the picture alone.
    if (type != 0) {
      if (auto s = std::dynamic_pointer_cast<engine::Sprite>(node->t_icon))
        s->setTexture("image/ui/TempleUI/type_" + std::to_string(type) + ".png");
    }
    // A reused node was stopped and detached by give, so it gets its data, animation, position and
    // parent again. A new one received these in getGlyphObject.
    node->jGlyph = row;
    node->sGlyph = rune;
    node->play();
    node->setPosition(x, y);
    if (parent) parent->addChild(node);
  }
  // The last borrower may have faded or scaled the node, so both are reset.
  node->setOpacity(255);
  node->setScale(1);
  return node;
}

// Takes a node back: normal colours, animation stopped, filed, and off its parent. The caller must
// then drop its own pointer and not give the same node twice, since nothing here tests whether it
// is already filed.
void RuneIconPool::give(const std::shared_ptr<TempleGlyphNode>& node) {
  if (!node) return;
  if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
    if (node->icon) programs->setNormal(node->icon.get());
  }
  node->stop();
  pool_[node->_dwname].push_back(node);
  node->removeFromParent();
}

// Only idle nodes are released here. Icons still on loan are not known to the pool, so borrowers
// give them back first.
void RuneIconPool::clear() {
  for (auto& [name, nodes] : pool_)
    for (auto& n : nodes) n->removeFromParent();
  pool_.clear();
}

std::size_t RuneIconPool::pooled() const {
  std::size_t n = 0;
  for (const auto& [name, nodes] : pool_) n += nodes.size();
  return n;
}

void setRuneLevelText(const std::shared_ptr<TempleGlyphNode>& node, const std::string& text) {
  if (!node) return;
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node->getChildByName("lv"))) t->setString(text);
}
std::string runeLevelText(const std::shared_ptr<TempleGlyphNode>& node) {
  auto t = node ? std::dynamic_pointer_cast<engine::ui::Text>(node->getChildByName("lv")) : nullptr;
  return t ? t->getString() : std::string();
}

// --- window ---------------------------------------------------------------------------------

std::weak_ptr<TempleUI> TempleUI::self() { return std::dynamic_pointer_cast<TempleUI>(shared_from_this()); }

void TempleUI::ctor() {
  isUpRoleTopView = true;
  loadSheets(kName);
  // Starting the baseline at the present value keeps gains made before the window opened from
  // being announced.
  templeData().setCurFightValue(UserData::getFightValue());
  look = field("look");
  score_txt = field("score_txt");
  panel = field("panel");
  collect = TempleCollect::createView();
  for (const char* name : {"btn_1", "btn_2"}) {
    if (auto b = fieldAs<engine::ui::ImageView>(name)) btnList.push_back(b);
  }
  auto weak = self();
  if (btnList.size() == 2) {
    // Tab numbers start at 1. Returning true from the callback refuses the switch and false lets
    // it happen, so the level test has to come before onTab.
    display::UIFactory::initSubMenu(btnList, {"btn_text_collect_", "btn_text_rune_"}, [weak](int index) {
      auto w = weak.lock();
      if (!w) return false;
      if (index == 2) {
        if (auto refusal = tv::runeTabRefusal(gameData().teamLevel().value_or(0), TempleData::getRuneOpenLevel())) {
          showErrorTip(*refusal);
          return true;  // the previous tab stays selected
        }
      }
      w->onTab(index);
      return false;
    });
  }
  if (auto b = ui::createScaleButton(look)) {
    ui::addTouchEnded(b, [](const display::TouchArgs&) {
      core::command().run("ui show", {core::Value(TempleScoreDetail::kName), core::Value(std::int64_t{manager::SPECIAL})});
    });
  }
}

void TempleUI::delayInit() {
  if (panel) display::UIFactory::getTitleTriangle(panel);
}

void TempleUI::onShow() {
  checkScoreEffect();
  // This asks for fresh data, while updateData below already shows what the model holds now.
  core::command().run("temple info", {});
  auto weak = self();
  // Turns a member function into an event handler that holds the window weakly, so the
  // subscriptions do not keep it alive.
  auto on = [weak](void (TempleUI::*fn)()) {
    return core::EventMgr::handler([weak, fn](const core::Value&, const core::EventName&) {
      if (auto w = weak.lock()) ((*w).*fn)();
    });
  };
  events_.emplace_back(ET::TempleInfo, on(&TempleUI::updateData));
  events_.emplace_back(ET::TempleGroupLevelUp, on(&TempleUI::updateData));
  events_.emplace_back(ET::TempleActSoldier, on(&TempleUI::updateData));
  events_.emplace_back(ET::TempleEatGlyph, on(&TempleUI::updateEatGlyph));
  core::eventMgr().addList(events_);
  updateData();
}

void TempleUI::onClose() {
  core::eventMgr().removeList(events_);
  events_.clear();
  if (collect) collect->onClose();
}

void TempleUI::dispose() {
  if (auto* t = tips()) t->hideFightAdd();
  // onClose calls this too, so the collection page must accept being closed twice.
  if (collect) collect->onClose();
  for (engine::NodePtr m : {engine::NodePtr(rune), engine::NodePtr(upgrade), engine::NodePtr(collect)})
    if (m) m->removeFromParent();
  rune = nullptr;
  upgrade = nullptr;
  collect = nullptr;
  cur_module = nullptr;
  // The pool is emptied last, after the pages that borrow from it have been detached and released.
  pool.clear();
}

void TempleUI::onTab(int index) {
  // Going to the collection tab ends the upgrade view, so a return to the second tab opens the
  // rune page.
  if (index == 1) isUpgrade = false;
  selectIndex = index;
  updateData();
}

void TempleUI::placeModule(const engine::NodePtr& module) {
  // At most one page hangs in the panel. A page that is already there is not detached and added
  // again, so repeated updates leave it in place.
  if (cur_module && cur_module != module) cur_module->removeFromParent();
  cur_module = module;
  if (module && panel && module->getParent() != panel) {
    module->removeFromParent();
    panel->addChild(module);
  }
}

void TempleUI::updateData() {
  // 1. The fight-value gain since the baseline.
  auto& model = templeData();
  const std::int64_t fight = UserData::getFightValue();
  // With a baseline of 1000 and a fight value of 1050, 50 is shown and the baseline moves to 1050,
  // so the next event stays quiet. A drop is not shown and leaves the baseline where it was.
  const std::int64_t gain = fight - model.getCurFightValue();
  if (gain > 0) {
    if (auto* t = tips()) t->showFightAdd({480, 320}, shared_from_this(), gain);
    model.setCurFightValue(fight);
  }
  // 2. and 3.
  checkScoreEffect();
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(score_txt))
    t->setString(std::to_string(TempleData::getRewardScore(1)));
  // 4. to 6. The current page into the panel.
  engine::NodePtr page;
  if (selectIndex == 1) {
    page = std::static_pointer_cast<engine::Node>(collect);
  } else if (isUpgrade) {
    page = getUpgradeModule();
  } else {
    page = getRuneModule();
  }
  // The outgoing page leaves before the new one is filled; cur_module itself changes only in
  // placeModule.
  if (cur_module && cur_module != page) cur_module->removeFromParent();
  if (btnList.size() == 2) {
    ui::setButtonPoint(btnList[0], TempleData::checkCollectIsRed());
    ui::setButtonPoint(btnList[1], model.checkRuneIsRed());
  }
  if (auto p = std::dynamic_pointer_cast<TemplePanel>(page)) {
    // The collection page also gets onShow on each update, not just when its tab is opened, so
    // that method has to bear repeated calls.
    if (selectIndex == 1) p->onShow();
    p->updateData();
  }
  placeModule(page);
  // 7.
  ui::setButtonPoint(look, TempleData::checkIsCanTakeReward());
}

void TempleUI::checkScoreEffect() {
  // While the effect is running nothing is compared or recorded, so a score that arrives meanwhile
  // is measured later against the recorded one.
  if (pShowNode) return;
  auto& model = templeData();
  const tv::ScoreCheck check = tv::scoreCheck(TempleData::getRewardScore(1), model.getCurScore(), isFirst);
  if (!check.record) return;
  if (check.animate) {
    auto weak = self();
    pShowNode = display::ArmatureSprite::addArmatureEx(
        "image/armature/ui/TempleUI/", kScoreEffect, kName, shared_from_this(), 480, 320,
        [weak](display::ArmatureSprite& a) {
          a.stop();
          auto w = weak.lock();
          if (!w) return;
          // The armature is still inside its own callback here, so its removal waits for the next
          // frame. Clearing pShowNode then lets checkScoreEffect work again.
          w->performWithDelay(
              [weak] {
                auto w2 = weak.lock();
                if (!w2) return;
                if (w2->pShowNode) w2->pShowNode->removeFromParent();
                w2->pShowNode = nullptr;
              },
              0);
        },
        10, 0);
    showGreenTip("神殿积分 +" + std::to_string(check.gain));
  }
  // The score is recorded after the gain has been shown, and becomes the baseline for the next
  // comparison.
  model.setCurScore(TempleData::getRewardScore(1));
  isFirst = false;
}

// Switches between the rune and upgrade pages at once, without waiting for an event. selectIndex
// is not touched, and updateData honours isUpgrade only while the collection tab is not selected.
void TempleUI::setUpgradeShow(bool show) {
  isUpgrade = show;
  if (cur_module) cur_module->removeFromParent();
  cur_module = nullptr;
  std::shared_ptr<TemplePanel> page;
  if (show) {
    core::command().run("temple info", {});
    page = getUpgradeModule();
  } else {
    page = getRuneModule();
  }
  if (page) page->updateData();
  placeModule(page);
}

void TempleUI::setUpgradeData(const std::optional<trans::STempleGlyph>& r) {
  // This does nothing until the upgrade page exists, so for a first use setUpgradeShow(true) has
  // to come before it.
  if (upgrade) upgrade->setData(r);
}

void TempleUI::updateEatGlyph() {
  if (upgrade) upgrade->updateEatGlyph();
}

std::shared_ptr<TempleGlyphNode> TempleUI::addDwObject(const server::TempleGlyphPtr& row, const engine::NodePtr& parent,
                                                       double x, double y,
                                                       const std::optional<trans::STempleGlyph>& r) {
  // The pages share the window's pool; what they borrow here goes back through disposeDwObject.
  return pool.take(row, kName, parent, x, y, r);
}

void TempleUI::disposeDwObject(const std::shared_ptr<TempleGlyphNode>& node) { pool.give(node); }

std::shared_ptr<TempleRune> TempleUI::getRuneModule() {
  // The page is created when first needed and then kept, so switching pages does not lose its
  // state.
  if (!rune) rune = TempleRune::createView(self());
  return rune;
}

std::shared_ptr<TempleUpgradeModule> TempleUI::getUpgradeModule() {
  if (!upgrade) upgrade = TempleUpgradeModule::createView(self());
  return upgrade;
}

// --- tutorial hooks -------------------------------------------------------------------------

void TempleUI::setAchieveSelect(int index) {
  auto weak = self();
  performWithDelay(
      [weak, index] {
        auto w = weak.lock();
        // The index counts from 1 and is checked when the timer fires. Since the real handler is
        // called, the level test for the rune tab applies here too.
        if (!w || index < 1 || index > static_cast<int>(w->btnList.size())) return;
        // The tab's own release handler: click sound, selection and the tab callback.
        const auto& button = w->btnList[static_cast<std::size_t>(index - 1)];
        if (auto* release = button->getExtra<display::UIMgr::Handler>("__touchEnded"); release && *release)
          (*release)(display::TouchArgs{engine::ui::TouchEventType::kEnded, button.get(), nullptr, nullptr, std::nullopt});
      },
      0.2);
}

engine::NodePtr TempleUI::getGroupName(int index, bool asCell) {
  // Here the index counts from 0, unlike in setAchieveSelect. The result is null when the list is
  // not built or has no cell for that index at the moment.
  if (!collect || !collect->name_list || !collect->name_list->tableView || index < 0) return nullptr;
  auto cell = collect->name_list->tableView->cellAtIndex(static_cast<std::size_t>(index));
  if (!cell) return nullptr;
  return asCell ? engine::NodePtr(cell) : cell->getChildByTag(1);
}

engine::NodePtr TempleUI::getModule(int index) {
  if (!collect || !collect->act_module || index < 0) return nullptr;
  auto row = collect->act_module->rowAt(static_cast<std::size_t>(index));
  return row ? row->act_btn : nullptr;
}

void TempleUI::setPercent() {
  if (collect && collect->act_module) collect->act_module->setPercent(100);
}

void registerTempleWindows() {
  // Windows are opened by these registered names, as the look button does with "ui show", so
  // registration must come before the first such command.
  ui::createUIClass<TempleUI>(TempleUI::kName, TempleUI::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<TempleScoreDetail>(TempleScoreDetail::kName, TempleScoreDetail::kLayout, ui::kPopSmallToBig);
  registerRuneChoosers();
  registerTempleRuneAttr();
  registerTempleCollectWindows();
}

}  // namespace game
