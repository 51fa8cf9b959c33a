/*
 * Shows one hero in detail, with a model panel on one side and three tabbed panels on the other,
 * and lets the player page through a list of heroes. The constructor wires events and starts a
 * timer whose ticks build the parts one by one. Opening, paging and the update events go through
 * setData, which fetches the hero's current record into sData, looks up its table rows and calls
 * updateData to redraw. The panels are given a pointer to sData and those rows, and a panel that
 * does not exist yet gets them when it is built. onClose stops the timers, returns the model and
 * shows SoldierUI again.
 */
#include "game/soldier/view/SoldierInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/AlteractData.h"
#include "game/player/GameData.h"
#include "game/player/QualityData.h"
#include "game/soldier/SkillBookRules.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/SoldierInfoRules.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/soldier/view/SoldierStepUpEffect.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace soldier_view;
namespace r = soldier_rules;

namespace {
// Passes null through, so a lookup in a layout that failed to load ends in the null-tolerant
// helpers instead of a crash.
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
engine::Vec2 posOf(const engine::NodePtr& n) { return n ? n->getPosition() : engine::Vec2{}; }
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Turns a weak node into the window type a callback needs; the result is null once the window is
// gone, which is why callers test it.
template <class W>
std::shared_ptr<W> self(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<W>(weak.lock());
}
}  // namespace

void SoldierInfo::ctor() {
  sceneName = "common";
  isUpRoleTopView = true;
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  const std::string folder = soldierDefine().prePathI;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  subDefault = r::defaultTab(soldierDefine().soldierLevel);
  // selectTab reads index to bring back the button of the tab being left, so it needs a valid tab
  // number before the first call.
  index = subDefault;

  const engine::NodePtr qBg = field("qBg");
  setImage(qBg, soldierDefine().prePath2 + "soldiern_q1.png");
  styleCon = ui::getLayout(folder + "styleCon.ExportJson");
  if (styleCon) {
    styleCon->setPosition(posOf(qBg));
    addChild(styleCon, 2);
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(styleCon)) w->setTouchEnabled(true);
    display::UIMgr::addTouchEnded(styleCon, [weak](const display::TouchArgs&) {
      auto w = self<SoldierInfo>(weak);
      if (!w) return;
      save("SoldierInfo click styleCon");
      if (w->styleView) soldier_ports::modelPort().playOne(w->styleView, "physical1");
    });
  }
  // Stored as weak pointers, so this shared map does not keep the nodes alive after the window is
  // gone.
  auto& shared = soldierData().effStepData;
  using Weak = std::weak_ptr<engine::Node>;
  shared["qLay"] = core::Value::opaque(Weak(part(styleCon, "quality")));
  shared["qBg"] = core::Value::opaque(Weak(qBg));
  shared["styleCon"] = core::Value::opaque(Weak(styleCon));

  subBtnS = ui::getLayout(folder + "subBtns.ExportJson");
  if (subBtnS) {
    subBtnS->setVisible(false);
    addChild(subBtnS, 5);
  }

  auto refresh = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = self<SoldierInfo>(weak); w && w->sData) {
      // A copy is passed because setData overwrites sData while its argument is in use. The
      // nullopt keeps the present list and page.
      const trans::SUserSoldier hero = *w->sData;
      w->setData(&hero, std::nullopt);
    }
  });
  events_.emplace_back(core::EventType::UserSoldierUpdate, refresh);
  events_.emplace_back(core::EventType::UserItemUpdate, refresh);
  events_.emplace_back(core::EventType::UserFightExtAbleUpdate, refresh);
  events_.emplace_back(core::EventType::UserSoldierEquipExt,
                       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                         // arrLay exists only after the third tab has been opened; until then
                         // there is nothing to refresh.
                         if (auto w = self<SoldierInfo>(weak); w && w->arrLay) w->arrLay->updateData();
                       }));
  events_.emplace_back(
      core::EventType::SoldierEatBookQ,
      core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
        if (auto w = self<SoldierInfo>(weak)) w->onEatBookQ(skillbook_rules::readEatBookMark(v));
      }));

  // Page buttons: hidden until the first hero comes.
  int step = 0;
  for (auto* button : {&btnPre_, &btnNext_}) {
    const char* path = step == 0 ? "pre.btnPre" : "next.btnNext";
    // The first round of the loop wires the previous button with -1, the second the next button
    // with +1.
    const int move = step == 0 ? -1 : 1;
    *button = field(path);
    if (*button) {
      ui::createScaleButton(*button);
      (*button)->setVisible(false);
      ui::addTouchEnded(*button, [weak, move](const display::TouchArgs&) {
        if (auto w = self<SoldierInfo>(weak)) w->page(move);
      });
    }
    ++step;
  }
  // The greyed arrows stay hidden as well until setPageButtons knows the list's length.
  showNode(field("pre.btnPreDis"), false);
  showNode(field("next.btnNextDis"), false);

  if (auto bg = engine::Sprite::create(soldierDefine().prePath2 + "soldierd_bg1.png")) {
    bg->setAnchorPoint({0, 0});
    if (auto stepBg = field("stepBg")) stepBg->addChild(bg, -1);
  }
  if (auto strip = engine::Sprite::createWithSpriteFrameName("soldierd_bgbottom.png")) {
    strip->setPosition({725, 26});
    addChild(strip, 555);
  }
  buildTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto w = self<SoldierInfo>(weak)) w->buildTick();
      },
      kBuildTick);
}

void SoldierInfo::onShow() {
  // The list is filled once in the constructor. onClose takes it off the event manager without
  // clearing it, so the same handlers can be added here again.
  core::eventMgr().addList(events_);
  flyItems.clear();
}

// Does one stage per tick: the step part, the star part, the skill panel with the tab buttons,
// then the first full draw, which also stops the timer.
void SoldierInfo::buildTick() {
  ++buildTicks;
  if (buildTicks == 1) {
    buildStep();
  } else if (buildTicks == 2) {
    buildStar();
  } else if (buildTicks == 3) {
    skillLay = SoldierInfoSkill::create();
    skillLay->setPosition(posOf(field("rightBg")));
    const engine::NodePtr strip = field("subBtns");
    const std::string folder = soldierDefine().prePathI;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    for (int i = 1; i <= 3; ++i) {
      auto tab = ui::getLayout(folder + "subBtn.ExportJson");
      // A tab whose layout is missing leaves its subBtn slot null, which selectTab allows for.
      if (!tab) continue;
      // Tabs stand 113 apart, at x 5, 118 and 231.
      tab->setPosition({5 + 113.0 * (i - 1), 4});
      setImage(part(tab, "icon"), fmt::format("soldierd_subt{}.png", i), true);
      if (strip) strip->addChild(tab);
      ui::ScaleButtonOptions options;
      options.scaleOnPress = false;
      ui::createScaleButton(tab, options);
      ui::addTouchEnded(tab, [weak, i](const display::TouchArgs&) {
        if (auto w = self<SoldierInfo>(weak)) {
          save(fmt::format("SoldierInfo click subBtn_obj{}", i));
          w->selectTab(i);
        }
      });
      subBtn[i] = tab;
    }
    // Comes after skillLay and the buttons are made, since selectTab attaches the one and hides
    // the other.
    selectTab(subDefault);
  } else {
    stopTimer(buildTimer_);
    // Catches up on a setData call that came before the skill panel existed and so skipped it.
    if (skillLay) skillLay->setData(sData ? &*sData : nullptr, jSoldier, jSoldierQuality);
    updateData();
  }
}

void SoldierInfo::setData(const trans::SUserSoldier& hero, std::uint32_t equipType) { setData(&hero, equipType); }

// An equipType builds a new list of heroes to page through; nullopt keeps the old one. A null hero
// can still build the list, but nothing is drawn then.
void SoldierInfo::setData(const trans::SUserSoldier* hero, std::optional<std::uint32_t> equipType) {
  if (hero) alteractData().linkSoldierGuid = hero->guid;
  removeFlyItems();
  // drawModelPanel makes a model only when there is none, so the old hero's must be given back
  // first for the new one to appear.
  if (styleView) {
    soldier_ports::modelPort().recoverModel(styleView);
    styleView = nullptr;
  }
  if (equipType) {
    ReList.emplace();
    for (const auto* h : SoldierData::SoldiersByEquipType(*equipType)) ReList->push_back(*h);
    dataLen = static_cast<int>(ReList->size());
    // Pages count from 1, and 0 means the hero is not in the list. A hero found at position 2 of
    // the vector is page 3.
    pageIndex = 0;
    for (int i = 0; hero && i < dataLen; ++i) {
      if ((*ReList)[i].guid == hero->guid) pageIndex = i + 1;
    }
    setPageButtons();
  }
  if (!ReList || !hero) return;
  // Only the guid of the argument counts from here on. The record is fetched afresh, because the
  // caller's copy may be older than the last update.
  const auto* now = SoldierData::getSoldier(hero->guid);
  if (!now) return;  // no longer owned: nothing to show again
  sData = *now;
  // ReList holds copies, so the shown hero's entry is replaced to stay in step with sData.
  for (auto& entry : *ReList) {
    if (entry.guid == now->guid) entry = *now;
  }
  jSoldier = server::findSoldier(now->soldier_id);
  jStarInfo = server::findSoldierStar(now->star);
  jLvInfo = server::findSoldierLv(now->level);
  teamLevel = gameData().teamLevel().value_or(0);
  jLevelBaseInfo = server::findLevel(teamLevel);
  jSoldierQuality = server::findSoldierQuality(now->quality);
  updateData();
  if (skillLay) skillLay->setData(&*sData, jSoldier, jSoldierQuality);
  if (equipLay) equipLay->setData(&*sData, jSoldier);
  if (arrLay) arrLay->setData(&*sData, jSoldier, jLvInfo);
}

// Redraws everything from sData and the rows already looked up, without fetching the hero again.
// Panels not built yet are skipped.
void SoldierInfo::updateData() {
  checkEatItem();
  initCacheStep();
  qualityFull = sData && sData->quality >= r::kTopQuality;
  drawModelPanel();
  updateStar();
  updateStep();
  updateStepBook();
  drawQualityLook();
  // Tested after drawQualityLook, which reads the same flag to hold back the new look. It is
  // cleared before the effect plays, so the effect starts once and the next redraw is an ordinary
  // one.
  if (soldierDefine().stepUp) {
    soldierDefine().stepUp = false;
    stepUpEffect().playEfect();
  }
  if (skillLay) skillLay->updateData();
  if (equipLay) equipLay->updateData();
  if (arrLay) arrLay->updateData();
}

void SoldierInfo::drawModelPanel() {
  if (!jSoldier || !sData || !styleCon) return;
  const auto name = part(styleCon, "name");
  setText(name, jSoldier->name.value_or(""));
  setColour(name, QualityData::getColor(SoldierData::getQualityAndNum(sData->quality).first));
  // Six slots are always drawn: a hero with 4 stars gets the lit picture in slots 1 to 4 and the
  // other one in 5 and 6.
  for (int i = 1; i <= 6; ++i) {
    setImage(part(styleCon, fmt::format("star_{}", i)), i <= sData->star ? "soldierd_star.png" : "soldierd_starn.png",
             true);
  }
  // A redraw that did not come through setData finds the model still in place and leaves it there.
  if (!styleView) {
    styleView = soldier_ports::modelPort().useModel(jSoldier->animation_name.value_or(""));
    if (styleView) {
      const engine::Vec2 p = posOf(part(styleCon, "style"));
      styleView->setPosition({p.x, p.y - 50});
      styleCon->addChild(styleView, 3);
      soldier_ports::modelPort().playOne(styleView, "stand");
    }
  }
}

// The row's quality_effect pair picks the pictures: (3, 2) gives background soldiern_q3.png and
// badge soldiern_qn2.png. A second value of 0 hides the badge, and a missing pair counts as (0,
// 0).
void SoldierInfo::drawQualityLook() {
  const engine::NodePtr badge = part(styleCon, "quality");
  showNode(badge, false);
  if (!jSoldierQuality) return;
  const int c = static_cast<int>(jSoldierQuality->quality_effect ? jSoldierQuality->quality_effect->first : 0);
  const int p = static_cast<int>(jSoldierQuality->quality_effect ? jSoldierQuality->quality_effect->second : 0);
  auto& shared = soldierData().effStepData;
  shared["q1"] = core::Value(std::int64_t{c});
  shared["q2"] = core::Value(std::int64_t{p});
  const bool stepping = soldierDefine().stepUp;
  // During a step-up the background and item frame keep their old pictures, and the badge below
  // stays fully transparent.
  if (!stepping) {
    setImage(field("qBg"), fmt::format("{}soldiern_q{}.png", soldierDefine().prePath2, c));
    setImage(part(stepCon, "nItemBg"), fmt::format("qualitybg{}.png", c), true);
  }
  if (p > 0 && badge) {
    badge->setVisible(true);
    badge->setOpacity(0);
    if (!stepping) {
      badge->setOpacity(255);
      setImage(part(badge, "qn"), fmt::format("soldiern_qn{}.png", p), true);
    }
  }
}

// For each direction either the working arrow or its greyed twin shows, never both.
void SoldierInfo::setPageButtons() {
  const auto b = r::pageButtons(pageIndex, dataLen);
  showNode(btnPre_, b.pre);
  showNode(field("pre.btnPreDis"), !b.pre);
  showNode(btnNext_, b.next);
  showNode(field("next.btnNextDis"), !b.next);
}

void SoldierInfo::page(int step) {
  save(step < 0 ? "SoldierInfo click btnPre" : "SoldierInfo click btnNext");
  if (!ReList) return;
  const int to = pageIndex + step;
  // Checked before any state changes, so a step back from page 1, which gives 0, leaves the window
  // as it was.
  if (to < 1 || to > dataLen) return;
  eatBookQ = false;
  pageIndex = to;
  // Copied because setData writes to the entries of ReList while it reads its argument.
  const trans::SUserSoldier hero = (*ReList)[to - 1];
  setData(&hero, std::nullopt);
  // setData refreshes the arrows only when it builds a list, so paging has to do it here.
  setPageButtons();
}

// Swaps the shown panel. The skill panel comes from the build ticks; the other two are made on
// their first opening and kept. Choosing the current tab again just reattaches and redraws it.
void SoldierInfo::selectTab(int i) {
  if (i < 1 || i > 3) return;
  if (subBtn[index]) subBtn[index]->setVisible(true);
  // Detached panels live on through the members that hold them, so they can be added again later.
  for (const engine::NodePtr& panel :
       {engine::NodePtr(skillLay), engine::NodePtr(equipLay), engine::NodePtr(arrScrollView)}) {
    if (panel && panel->getParent()) panel->removeFromParent();
  }
  const engine::Vec2 at = posOf(field("rightBg"));
  if (i == 1 && skillLay) {
    addChild(skillLay, 3);
    skillLay->updateData();
  } else if (i == 2) {
    if (!equipLay) {
      equipLay = SoldierInfoEquip::create();
      equipLay->setPosition(at);
      // The panel belongs to the window, so a strong pointer in its callback would make the two
      // keep each other alive.
      std::weak_ptr<engine::Node> weak = weak_from_this();
      equipLay->closeOwner = [weak] {
        if (auto w = self<SoldierInfo>(weak)) manager::popMgr().removeWindow(w);
      };
      equipLay->setData(sData ? &*sData : nullptr, jSoldier);
    }
    addChild(equipLay, 3);
    equipLay->updateData();
  } else if (i == 3) {
    if (!arrLay) {
      arrLay = SoldierInfoArr::create(false);
      arrScrollView = engine::ui::ScrollView::create();
      arrScrollView->setDirection(engine::ui::ScrollView::Direction::kVertical);
      arrScrollView->setContentSize({364, 390});
      arrScrollView->setPosition(at);
      arrScrollView->setTouchEnabled(true);
      const engine::Size size = arrLay->gSize();
      // The inner area is never smaller than the 364 by 390 view: content 300 wide and 600 high
      // gets 364 by 600 and scrolls vertically.
      arrScrollView->setInnerContainerSize({std::max(364.0, size.width), std::max(390.0, size.height)});
      arrScrollView->getInnerContainer()->addChild(arrLay);
      arrLay->setData(sData ? &*sData : nullptr, jSoldier, jLvInfo);
    }
    addChild(arrScrollView, 3);
    arrLay->updateData();
  }
  index = i;
  if (subBtn[i]) {
    subBtn[i]->setVisible(false);
    // One highlighted button serves all tabs and is laid over the hidden one. It is a child of the
    // window, not of the strip, so the strip's position is added: tab 2 at (118, 4) puts it at
    // strip.x + 112, strip.y - 6.
    if (subBtnS) {
      const engine::Vec2 strip = posOf(field("subBtns"));
      subBtnS->setPosition({subBtn[i]->getPosition().x + strip.x - 6, subBtn[i]->getPosition().y + strip.y - 10});
      subBtnS->setVisible(true);
      setImage(part(subBtnS, "icon"), fmt::format("soldierd_subts{}.png", i), true);
    }
  }
}

void SoldierInfo::stopTimer(core::TimerId& id) {
  // An id of 0 stands for no timer, so this can be called whether or not one is running.
  if (id) id = core::timerMgr().killTimer(id);
}

void SoldierInfo::onClose() {
  eatBookQ = false;
  stopTimer(downTimer_);
  isDownStepItem = false;
  stopTimer(lvDownTimer_);
  // Matters when the window closes before its fourth build tick.
  stopTimer(buildTimer_);
  checkEatItem();
  stepUpEffect().removeAllEffect();
  core::eventMgr().removeList(events_);
  if (styleView) {
    soldier_ports::modelPort().recoverModel(styleView);
    styleView = nullptr;
  }
  soldier_ports::modelPort().releaseUnFormationModel();
  core::command().run("ui show", {core::Value("SoldierUI"), core::Value(std::int64_t{manager::SPECIAL})});
  removeFlyItems();
  // This map lives in the shared soldier data and would otherwise outlast the window.
  soldierData().equipExt_map.clear();
}

// Panels of unselected tabs have no parent, so these members are what keeps them alive until they
// are released here.
void SoldierInfo::dispose() {
  stepUpEffect().dispose();
  skillLay.reset();
  equipLay.reset();
  arrLay.reset();
  arrScrollView.reset();
  bookEffect.reset();
}

ui::WindowClassPtr registerSoldierInfo() {
  return ui::createUIClass<SoldierInfo>(SoldierInfo::kName, soldierDefine().prePathI + "infoMain.ExportJson",
                                        ui::kPopSmallToBig);
}

}  // namespace game
