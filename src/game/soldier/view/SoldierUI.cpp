/*
 * Runs a window with five tabs beside one list. The constructor builds the tab buttons, the list
 * and the event handlers, and selects tab 1. Choosing a tab goes through changeContent(), which
 * gives the list its new type, places the highlighted button and redraws the red points. Data
 * events lead to updateData(), which refreshes the red points and the list. Tabs and their arrays
 * are numbered from 1, and `index` holds the current one.
 */
#include "game/soldier/view/SoldierUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/soldier/SoldierListRules.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace soldier_view;

namespace {
// Tabs count from 1 while the table counts from 0. Numbers out of range are pulled to the nearest
// tab: 0 gives the first and 9 the fifth.
const soldier_rules::RosterTab& tab(int i) { return soldier_rules::kRosterTabs[std::clamp(i, 1, 5) - 1]; }
}  // namespace

std::uint32_t SoldierUI::getEquipType(int i) { return soldier_rules::getEquipType(i); }
int SoldierUI::getIndex(std::uint32_t t) { return soldier_rules::getIndex(t); }

void SoldierUI::ctor() {
  isUpRoleTopView = true;
  sceneName = "common";
  const std::string folder = soldierDefine().prePath;
  // The red points are frames of the common sheet.
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  engine::NodePtr lay = field("mainBtnLay");
  // A single highlighted button serves all tabs: changeContent() moves it to the chosen tab. It
  // sits at order 10, above the plain buttons at 1.
  mainBtnS = ui::getLayout(folder + "mainBtnS.ExportJson");
  if (mainBtnS) {
    mainBtnS->setVisible(false);
    if (lay) lay->addChild(mainBtnS, 10);
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  const double height = lay ? lay->getContentSize().height : 0;
  for (int i = 1; i <= 5; ++i) {
    auto button = ui::getLayout(folder + "mainBtn.ExportJson");
    if (!button) continue;
    setBtn(button, i, false);
    // Tabs are stacked downwards from the top of the panel, one kTabPitch each, so tab 1 lies one
    // pitch below the top edge.
    button->setPosition({0, height - kTabPitch * i});
    if (lay) lay->addChild(button, 1);
    ui::ScaleButtonOptions options;
    options.scaleOnPress = false;
    ui::createScaleButton(button, options);
    ui::addTouchEnded(button, [weak, i](const display::TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<SoldierUI>(weak.lock())) self->chooseTab(i);
    });
    btnList[i] = button;
  }
  auto bottom = engine::Sprite::createWithSpriteFrameName("soldierbg_bottom.png");
  if (bottom) {
    bottom->setAnchorPoint({0, 0});
    addChild(bottom, 20);
  }
  listView = makeSoldierList();
  listView->setPosition({388, 40});
  // The list is a child of this window, so the callback holds the window weakly to avoid a cycle.
  listView->closeRoster = [weak] {
    if (auto self = std::dynamic_pointer_cast<SoldierUI>(weak.lock())) {
      if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindow(self);
    }
  };
  addChild(listView, 5);
  // The list must exist and `index` must be set before this call, as changeContent() uses both to
  // load the first tab.
  index = 1;
  changeContent();

  // One handler serves three events. Recruiting has its own, which runs changeContent() first so
  // that the list is given its type again before the refresh. onShow() registers them all.
  auto refresh = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto self = std::dynamic_pointer_cast<SoldierUI>(weak.lock())) self->updateData();
  });
  event_list.emplace_back(core::EventType::UserSoldierUpdate, refresh);
  event_list.emplace_back(core::EventType::UserItemUpdate, refresh);
  event_list.emplace_back(core::EventType::UserFightExtAbleUpdate, refresh);
  event_list.emplace_back(core::EventType::UserSoldierRecruit,
                          core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                            if (auto self = std::dynamic_pointer_cast<SoldierUI>(weak.lock())) {
                              self->changeContent();
                              self->updateData();
                            }
                          }));
}

void SoldierUI::setBtn(const engine::NodePtr& button, int i, bool selected) {
  const auto& t = tab(i);
  setImage(ui::fieldPath(*button, "mainBtnTitle"), std::string(selected ? t.selectedTitle : t.title) + ".png", true);
  setImage(ui::fieldPath(*button, "mainBtnIcon"), std::string(t.icon) + ".png", true);
}

void SoldierUI::chooseTab(int i) {
  manager::actionMgr().save("UI", fmt::format("SoldierUI click mainBtn_obj{} T{}", i, getEquipType(i)));
  index = i;
  changeContent();
}

void SoldierUI::changeContent() {
  // The previous button is shown again before the new one is hidden. This order matters when the
  // current tab is chosen again: both are the same button, and it must end up hidden under
  // mainBtnS.
  if (curBtn) curBtn->setVisible(true);
  if (listView) listView->setType(getEquipType(index));
  if (auto button = btnList[index]) {
    button->setVisible(false);
    if (mainBtnS) {
      mainBtnS->setVisible(true);
      mainBtnS->setPosition({button->getPosition().x - kSelectedShift, button->getPosition().y});
      setBtn(mainBtnS, index, true);
    }
    curBtn = button;
  }
  // The selected tab's red point sits on mainBtnS, so it has to be worked out again whenever the
  // selection moves.
  updateDataRedPoint();
}

void SoldierUI::clearRed() {
  for (int i = 1; i <= 5; ++i) setRedByIndex(i, false);
  if (mainBtnS) ui::setButtonPoint(mainBtnS, false);
}

// For the selected tab the point goes on mainBtnS, and the hidden button underneath loses its own,
// so no old point shows when that button returns. The point lies 8 from the left and 8 below the
// top: a height of 90 gives y = 82.
void SoldierUI::setRedByIndex(int i, bool on) {
  engine::NodePtr target = i == index ? mainBtnS : btnList[i];
  if (i == index && btnList[i]) ui::setButtonPoint(btnList[i], false);
  if (!target) return;
  const engine::Size s = target->getContentSize();
  ui::setButtonPoint(target, on, engine::Vec2{8, s.height - 8});
}

void SoldierUI::updateDataRedPoint() {
  // All points are cleared first because the loop at the end only switches points on.
  clearRed();
  soldier_rules::TypeAttention a;
  a.recruit = SoldierData::enRecruitMapByEquipType();
  auto [level, star] = SoldierData::starAndLevelUpMap();
  a.level = std::move(level);
  a.star = std::move(star);
  // These checks go by equip type, 1 to 4, whereas the result is per tab, 1 to 5; tabRedPoints()
  // turns one into the other.
  for (std::uint32_t t = 1; t <= 4; ++t) {
    a.stepUp[t] = SoldierData::hasStepUp(t);
    a.bookDress[t] = SoldierData::hasBookDress(t);
  }
  const auto lit = soldier_rules::tabRedPoints(a);
  for (int i = 1; i <= 5; ++i) {
    if (lit[i]) setRedByIndex(i, true);
  }
}

void SoldierUI::updateData() {
  if (!listView) return;
  updateDataRedPoint();
  listView->updateData();
}

engine::NodePtr SoldierUI::getSelectedItem(std::uint32_t soldierId) {
  if (!listView) return nullptr;
  // The list is put on tab 1 before the hero is looked up, and inductItem is read only after
  // setDefaultSoldier(). This changes the visible tab if another was open.
  if (index != 1) {
    index = 1;
    changeContent();
  }
  listView->setDefaultSoldier(soldierId);
  return listView->inductItem;
}

void SoldierUI::onShow() {
  core::eventMgr().addList(event_list);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The list is started one frame later, and the window may be closed by then, so both it and the
  // list are checked again.
  core::timerMgr().runNextFrame([weak] {
    auto self = std::dynamic_pointer_cast<SoldierUI>(weak.lock());
    if (!self || !self->listView) return;
    self->listView->onShow();
    self->updateData();
  });
}

void SoldierUI::onClose() {
  // Mirrors onShow(): with the events removed, a closed window is no longer refreshed.
  core::eventMgr().removeList(event_list);
  if (listView) listView->onClose();
}

void SoldierUI::dispose() {
  if (listView) listView->dispose();
}

// prePath is read at registration, so it must be set before this call.
ui::WindowClassPtr registerSoldierUI() {
  return ui::createUIClass<SoldierUI>(SoldierUI::kName, soldierDefine().prePath + "main.ExportJson",
                                      ui::kPopSmallToBig);
}

}  // namespace game
