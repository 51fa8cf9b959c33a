/*
 * Builds the window in stages: ctor makes the hero's frame and prepares the event handlers, onShow
 * registers them and starts a timer, and buildStep adds the remaining panels tick by tick. setData
 * can come before the panels stand, so the drawing code tests for them and the last tick draws
 * once more. Hero and item events come back through setData with the row already held. The model
 * is borrowed from modelPort and is given back before another is taken and when the window closes.
 */
#include "game/soldier/view/SoldierInfoNotGet.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/SoldierListRules.h"
#include "game/soldier/ports/Neighbours.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace soldier_view;
namespace c = trans::consts;

namespace {
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
engine::Vec2 posOf(const engine::NodePtr& n) { return n ? n->getPosition() : engine::Vec2{}; }
// The tab's picture number: skills 1, attributes 3 (2 is the owned hero's equipment tab).
int pictureOf(int tab) { return tab == 1 ? 1 : 3; }
}  // namespace

void SoldierInfoNotGet::ctor() {
  sceneName = "common";
  isUpRoleTopView = true;
  const std::string folder = soldierDefine().prePathI;
  // The window must already be held by a shared_ptr here, or this pointer is empty and the
  // handlers do nothing. They hold it weakly because the window owns the nodes and the event list
  // that store them; a shared pointer would form a cycle and keep the window alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  index = 1;
  styleCon = ui::getLayout(folder + "styleCon.ExportJson");
  if (styleCon) {
    styleCon->setPosition(posOf(field("qBg")));
    addChild(styleCon, 2);
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(styleCon)) w->setTouchEnabled(true);
    display::UIMgr::addTouchEnded(styleCon, [weak](const display::TouchArgs&) {
      auto self = std::dynamic_pointer_cast<SoldierInfoNotGet>(weak.lock());
      if (!self) return;
      save("SoldierInfoNotGet click styleCon");
      if (self->styleView) soldier_ports::modelPort().playOne(self->styleView, "physical1");
    });
  }
  setImage(field("qBg"), soldierDefine().prePath2 + "soldiern_q0.png");
  marker = ui::getLayout(folder + "subBtns.ExportJson");
  if (marker) {
    marker->setVisible(false);
    addChild(marker, 5);
  }
  // Going through setData replaces the model as well as the numbers. Events that come before a
  // hero is set are ignored.
  auto refresh = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    auto self = std::dynamic_pointer_cast<SoldierInfoNotGet>(weak.lock());
    if (self && self->hero) self->setData(self->hero, self->equipType);
  });
  // Only collected here: onShow adds the list and onClose removes the same one, so the two stay
  // paired.
  events_.emplace_back(core::EventType::UserSoldierUpdate, refresh);
  events_.emplace_back(core::EventType::UserItemUpdate, refresh);
  // This window does not page through heroes, so the arrows of its layout are hidden.
  for (const char* arrow : {"pre", "next"}) {
    if (auto n = field(arrow)) n->setVisible(false);
  }
  if (auto strip = engine::Sprite::createWithSpriteFrameName("soldierd_bgbottom.png")) {
    strip->setPosition({725, 26});
    addChild(strip, 555);
  }
}

void SoldierInfoNotGet::onShow() {
  core::eventMgr().addList(events_);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  timer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto self = std::dynamic_pointer_cast<SoldierInfoNotGet>(weak.lock())) self->buildStep();
      },
      kBuildTick);
}

// One stage per tick, so the layouts are not all loaded in one frame. The order matters for the
// last stage, which fills the panels made by the earlier ones.
void SoldierInfoNotGet::buildStep() {
  ++step;
  const std::string folder = soldierDefine().prePathI;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (step == 1) {
    notRecruit = ui::getLayout(folder + "notRecruit.ExportJson");
    if (notRecruit) {
      notRecruit->setPosition(posOf(field("stepBg")));
      setImage(part(notRecruit, "style"), soldierDefine().prePath2 + "soldierd_not_bg.png");
      addChild(notRecruit, 1);
    }
  } else if (step == 2) {
    recruitPanel = ui::getLayout(folder + "norRecuit2.ExportJson");
    if (recruitPanel) {
      recruitPanel->setPosition(posOf(field("starBg")));
      addChild(recruitPanel, 1);
      if (auto get = part(recruitPanel, "btnStore")) {
        ui::createScaleButton(get);
        ui::addTouchEnded(get, [weak](const display::TouchArgs&) {
          if (auto self = std::dynamic_pointer_cast<SoldierInfoNotGet>(weak.lock())) self->onGetStore();
        });
      }
      if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(part(recruitPanel, "progress.levelV_4")))
        label->enableOutline({24, 50, 20, 255}, 1);
    }
  } else if (step == 3) {
    skillLay = SoldierInfoSkill::create();
    skillLay->setPosition(posOf(field("rightBg")));
    const engine::NodePtr strip = field("subBtns");
    for (int t = 1; t <= 2; ++t) {
      auto tab = ui::getLayout(folder + "subBtn.ExportJson");
      if (!tab) continue;
      // Positions are inside the strip: tab 1 stands at x 5 and tab 2 at 118.
      tab->setPosition({5 + 113.0 * (t - 1), 4});
      setImage(part(tab, "icon"), fmt::format("soldierd_subt{}.png", pictureOf(t)), true);
      if (strip) strip->addChild(tab);
      ui::ScaleButtonOptions options;
      options.scaleOnPress = false;
      ui::createScaleButton(tab, options);
      ui::addTouchEnded(tab, [weak, t](const display::TouchArgs&) {
        if (auto self = std::dynamic_pointer_cast<SoldierInfoNotGet>(weak.lock())) {
          save(fmt::format("SoldierInfoNotGet click subBtn_obj{}", t));
          self->selectTab(t);
        }
      });
      tabs[t] = tab;
    }
    // Shows the skill list even if it has no row yet; its updateData then returns at once, and the
    // last tick fills it.
    selectTab(index);
  } else {
    // Fourth tick: the timer ends here, and timer_ takes what killTimer returns because onClose
    // tests it.
    timer_ = core::timerMgr().killTimer(timer_);
    // A hero set before the third tick found no skill list, and one set before the second found no
    // recruit panel, so both are filled again. With no hero set yet, both calls draw nothing.
    if (skillLay) skillLay->setData(nullptr, hero, nullptr);
    updateData();
  }
}

// The tab must be 1 or 2, since it indexes tabs, whose slot 0 is unused.
void SoldierInfoNotGet::selectTab(int t) {
  for (int i = 1; i <= 2; ++i) {
    // The chosen tab's own button is hidden and the marker is drawn in its place.
    if (tabs[i]) tabs[i]->setVisible(i != t);
  }
  // Detaching does not destroy the panels, because skillLay and arrScrollView still hold them.
  // arrScrollView is null until the attribute tab is first opened.
  for (const engine::NodePtr& panel : {engine::NodePtr(skillLay), engine::NodePtr(arrScrollView)}) {
    if (panel && panel->getParent()) panel->removeFromParent();
  }
  if (t == 1 && skillLay) {
    addChild(skillLay, 3);
    skillLay->updateData();
  } else if (t == 2) {
    // The attribute sheet is made on the first visit and kept. From then on the window's setData
    // passes it new heroes.
    if (!arrLay) {
      arrLay = SoldierInfoArr::create(true);
      arrScrollView = engine::ui::ScrollView::create();
      arrScrollView->setDirection(engine::ui::ScrollView::Direction::kVertical);
      arrScrollView->setContentSize({364, 390});
      arrScrollView->setPosition(posOf(field("rightBg")));
      arrScrollView->setTouchEnabled(true);
      const engine::Size size = arrLay->gSize();
      // The inner container is never smaller than the view: a sheet 300 wide and 500 high gives
      // 364 by 500, and one 200 high gives 390.
      arrScrollView->setInnerContainerSize({std::max(364.0, size.width), std::max(390.0, size.height)});
      arrScrollView->getInnerContainer()->addChild(arrLay);
      arrLay->setData(nullptr, hero, nullptr);
    }
    addChild(arrScrollView, 3);
    arrLay->updateData();
  }
  index = t;
  if (tabs[t] && marker) {
    const engine::Vec2 strip = posOf(field("subBtns"));
    // Tabs are children of the strip but the marker is a child of the window, so the strip's
    // position is added. For tab 2 the marker's x is the strip's x plus 118 minus 6, that is plus
    // 112.
    marker->setPosition({tabs[t]->getPosition().x + strip.x - 6, tabs[t]->getPosition().y + strip.y - 10});
    marker->setVisible(true);
    setImage(part(marker, "icon"), fmt::format("soldierd_subts{}.png", pictureOf(t)), true);
  }
}

void SoldierInfoNotGet::setData(const server::SoldierPtr& row, std::uint32_t type) {
  hero = row;
  equipType = type;
  // The model was made for the previous row's animation. Giving it back and clearing the pointer
  // makes updateData fetch one for the new row.
  if (styleView) {
    soldier_ports::modelPort().recoverModel(styleView);
    styleView = nullptr;
  }
  updateData();
  // The null hero selects the drawing for a hero not owned, worked out from the table row alone.
  if (skillLay) skillLay->setData(nullptr, hero, nullptr);
  if (arrLay) arrLay->setData(nullptr, hero, nullptr);
}

// Can run at any build stage: the name, stars and model need styleCon, and everything after them
// waits for recruitPanel.
void SoldierInfoNotGet::updateData() {
  if (!hero) return;
  const auto& row = *hero;
  setText(part(styleCon, "name"), row.name.value_or(""));
  setColour(part(styleCon, "name"), {255, 255, 255});
  const double stars = row.star.value_or(0);
  // With a star value of 3, places 1 to 3 get the lit picture and 4 to 6 the unlit one. The whole
  // row is then drawn gray.
  for (int i = 1; i <= 6; ++i) {
    auto star = part(styleCon, fmt::format("star_{}", i));
    setImage(star, i <= stars ? "soldierd_star.png" : "soldierd_starn.png", true);
    gray(star, true);
  }
  // Taken only when none is held, so repeated refreshes keep the same model and do not borrow a
  // second.
  if (!styleView && styleCon) {
    styleView = soldier_ports::modelPort().useModel(row.animation_name.value_or(""));
    if (styleView) {
      const engine::Vec2 p = posOf(part(styleCon, "style"));
      styleView->setPosition({p.x, p.y - 50});
      styleCon->addChild(styleView, 3);
      soldier_ports::modelPort().playOne(styleView, "stand");
    }
  }
  if (auto badge = part(styleCon, "quality")) badge->setVisible(false);
  if (!recruitPanel) return;
  auto recruit = SoldierData::getRecruitInfo(static_cast<std::uint32_t>(row.id));
  if (recruit && !recruit->cost_.empty()) {
    // Just the first cost entry is shown. The count held is not capped in the text, so 90 held for
    // a need of 80 reads "90/80".
    const auto& stones = recruit->cost_.front();
    const auto item = static_cast<std::uint32_t>(stones.objid);
    const auto need = static_cast<std::uint32_t>(stones.val);
    const std::int64_t held = ItemData::getItemCount(item);
    setPercent(part(recruitPanel, "progress.progress"), soldier_rules::stonePercent(held, need));
    setText(part(recruitPanel, "progress.levelV_4"), fmt::format("{}/{}", held, need));
    if (auto url = ItemData::getItemUrl(item)) setImage(part(recruitPanel, "icon"), *url);
    gray(part(recruitPanel, "icon"), true);
    // Kept for onGetStore, which does nothing until a cost has been found here.
    recruitCost = stones;
  }
  setText(part(recruitPanel, "occ"), "职业：" + SoldierData::getOccName(row).value_or(""));
  setText(part(recruitPanel, "equipType"), "装备类型：" + SoldierData::getEquipTypeName(row).value_or(""));
}

void SoldierInfoNotGet::onGetStore() {
  save("SoldierInfoNotGet click onGetStore");
  if (!recruitCost) return;
  // Passes the whole count the recruit needs, not the part still missing.
  coinData().checkLackCoin(c::kCoinItem, static_cast<std::int64_t>(recruitCost->val),
                           static_cast<std::uint32_t>(recruitCost->objid));
}

void SoldierInfoNotGet::onClose() {
  // Closing before the fourth tick leaves the build timer running, so it is stopped here.
  if (timer_) timer_ = core::timerMgr().killTimer(timer_);
  core::eventMgr().removeList(events_);
  // Given back before releaseUnFormationModel runs, and cleared so that the pointer is not used
  // again.
  if (styleView) {
    soldier_ports::modelPort().recoverModel(styleView);
    styleView = nullptr;
  }
  soldier_ports::modelPort().releaseUnFormationModel();
  // Comes last, when this window no longer listens for events or holds a model.
  core::command().run("ui show", {core::Value("SoldierUI"), core::Value(std::int64_t{manager::SPECIAL})});
}

// Drops the window's own references, which kept a panel alive while the other tab was showing.
void SoldierInfoNotGet::dispose() {
  skillLay.reset();
  arrLay.reset();
  arrScrollView.reset();
}

ui::WindowClassPtr registerSoldierInfoNotGet() {
  return ui::createUIClass<SoldierInfoNotGet>(SoldierInfoNotGet::kName,
                                              soldierDefine().prePathI + "infoMain.ExportJson", ui::kPopSmallToBig);
}

}  // namespace game
