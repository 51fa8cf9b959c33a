/*
 * Builds and fills a popup for one hero, with a model panel on one side and two pages that take
 * turns in the window. setData unpacks the tip record, draws the panel and passes the hero to both
 * pages, which keep their own copies and can redraw without the popup. selectTab moves one page
 * into the window and takes the other out, so the popup's members are what keep the absent page
 * alive. The pages' ctor has to run after the node is created and before the first selectTab. The
 * model is borrowed from the model port and given back in onClose.
 */
#include "game/soldier/view/TipsSoldierUI.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Config.h"
#include "core/Services.h"
#include "utils/Helpers.h"
#include "game/player/QualityData.h"
#include "game/soldier/SkillData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/BattleTables.h"
#include "trans/Record.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace soldier_view;
namespace r = soldier_rules;

namespace {

const std::string kLocal = "image/ui/TipsSoldierUI/local/";
const std::string kOther = "image/ui/SoldierUI/otherlocal/";

engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Turns touch off for this widget alone; its children keep their own setting.
void noTouch(const engine::NodePtr& n) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(false);
}
// An explicit point wins over the touch's location; with neither, the origin is used.
engine::Vec2 pointOf(const display::TouchArgs& a) {
  if (a.point) return *a.point;
  return a.touch ? a.touch->getLocation() : engine::Vec2{};
}
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
// Rounds down and holds the result within 32 bits before the cast, because converting an
// out-of-range double is undefined. For example 2.9 gives 2 and -1 gives 0.
std::uint32_t whole(double v) { return static_cast<std::uint32_t>(std::clamp<double>(std::floor(v), 0, 4294967295.0)); }

}  // namespace

// --- skill page ---------------------------------------------------------------------------

void TipsSoldierSkill::ctor() {
  setContentSize({354, 345});
  view = engine::ui::ScrollView::create();
  view->setDirection(engine::ui::ScrollView::Direction::kVertical);
  view->setContentSize({350, r::kTipSkillViewHeight});
  view->setPosition({2, 10});
  view->setInnerContainerSize({350, r::kTipSkillRowHeight * r::kTipSkillRows});
  view->setTouchEnabled(true);
  addChild(view);
  // Weak, because the callbacks below are stored on children of this node and a strong pointer
  // would form a cycle. It also needs a shared owner to exist already, which is why this work is
  // in ctor() and not in the constructor.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  view->addEventListener([weak](engine::ui::ScrollView* v, engine::ui::ScrollView::EventType type) {
    auto self = std::dynamic_pointer_cast<TipsSoldierSkill>(weak.lock());
    // Stores the position as a distance from the minimum offset, turned into a percentage.
    // updateData reverses both steps, so the two must change together.
    if (self && type == engine::ui::ScrollView::EventType::kScrolling)
      self->percent = r::tipScrollPercent(v->getInnerContainerPosition().y - v->getMinOffset().y);
  });
  const double h = r::kTipSkillRowHeight * r::kTipSkillRows;
  for (int i = 0; i < r::kTipSkillRows; ++i) {
    auto item = ui::getLayout(TipsSoldierUI::kFolder + "skillItem.ExportJson");
    // A layout that fails to load leaves an empty slot in items, which updateData skips; the other
    // rows keep their places.
    if (!item) continue;
    noTouch(item);
    // Positions count up from the bottom, so row 0 sits one row height below the top and the last
    // row ends at 0.
    item->setPosition({6, h - r::kTipSkillRowHeight * (i + 1)});
    view->getInnerContainer()->addChild(item);
    items[i] = item;
    if (auto bg = part(item, "bg")) {
      // The row itself was made deaf to touch above, so its background is the part that receives
      // the tap.
      if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(bg)) w->setTouchEnabled(true);
      // The start point is kept per row, so that the end handler can tell a tap from a drag.
      display::UIMgr::addTouchBegin(bg, [weak, i](const display::TouchArgs& a) {
        if (auto self = std::dynamic_pointer_cast<TipsSoldierSkill>(weak.lock())) self->starts_[i] = pointOf(a);
      });
      display::UIMgr::addTouchEnded(bg, [weak, i](const display::TouchArgs& a) {
        auto self = std::dynamic_pointer_cast<TipsSoldierSkill>(weak.lock());
        if (self) self->tapRow(i, self->starts_[i], pointOf(a));
      });
    }
  }
}

void TipsSoldierSkill::setData(const trans::SUserSoldier* hero, server::SoldierPtr row,
                               server::SoldierQualityPtr quality) {
  // Copies the hero, so the caller's pointer need not outlive this call. A null hero clears the
  // copy, and updateData then leaves the old picture in place.
  hero_ = hero ? std::optional<trans::SUserSoldier>(*hero) : std::nullopt;
  row_ = std::move(row);
  quality_ = std::move(quality);
  updateData();
}

void TipsSoldierSkill::updateData() {
  // The popup selects its first tab before it has data, so this is reached with nothing set and
  // must return quietly.
  if (!hero_ || !row_ || !quality_) return;
  rows = r::tipSkillRows(*row_, *hero_, *quality_);
  for (int i = 0; i < r::kTipSkillRows; ++i) {
    const auto& row = rows[i];
    const auto& item = items[i];
    if (!item) continue;
    std::optional<std::string> icon, name;
    if (row.skillId) {
      // The level comes from the hero's own skill list, and the table row is then looked up by id
      // and level together.
      const std::uint32_t level = SoldierData::getLevel(hero_->skill_list, row.skillId);
      if (row.passive) {
        // Passive slots are looked up in the odd table and the others in the skill table. If no
        // row is found, icon and name stay unset and are written as empty text below, which wipes
        // what an earlier hero left there.
        if (auto odd = server::findOdd(row.skillId, level)) {
          icon = SkillData::oddUrlByJson(odd.get());
          name = odd->name.value_or("");
        }
      } else if (auto skill = server::findSkill(row.skillId, level)) {
        icon = SkillData::killUrlByJson(skill.get());
        name = skill->name.value_or("");
      }
    }
    setImage(part(item, "skillIcon"), icon.value_or(""));
    setText(part(item, "name"), name.value_or(""));
    setText(part(item, "desc"), row.label);
    setImage(part(item, "typeIcon"), fmt::format("TipsSoldierUI/soldierd_skillt{}.png", row.typeIcon), true);
    gray(part(item, "skillIcon"), !row.open);
    // Exactly one of the two descriptions is visible, depending on whether the slot is open.
    showNode(part(item, "desc"), row.open);
    showNode(part(item, "descNotOpen"), !row.open);
    setText(part(item, "descNotOpen.txt1"), row.lockText);
    setColour(part(item, "descNotOpen.txt1"), row.lockColour);
  }
  // Back to where the reader left the page.
  const double y = r::tipScrollOffset(percent) + view->getMinOffset().y;
  // The clamp keeps the page between its minimum offset and 0, so a rounded percentage cannot push
  // it past either end.
  view->setInnerContainerPosition({0, std::clamp(y, view->getMinOffset().y, 0.0)});
}

void TipsSoldierSkill::tapRow(int i, engine::Vec2 start, engine::Vec2 end) {
  if (i < 0 || i >= r::kTipSkillRows) return;
  // Logged before the distance test, so drags that end on a row are recorded too.
  save("TipsSoldierSkill click content_bg");
  // A finger that moved further than the tolerance was scrolling. From (10, 10) to (13, 14) the
  // distance is 5, and that is compared with FUZZY_VAR.
  if (std::hypot(end.x - start.x, end.y - start.y) > core::Config::FUZZY_VAR) return;
  const auto& row = rows[i];
  // Empty slots have a skill id of 0 and open no tip.
  if (!row.skillId || !hero_) return;
  core::Value extra = core::Value::object();
  // A locked skill still opens its tip, with an added line naming the grade that unlocks it.
  if (!row.open) {
    extra["cue"] = core::Value("[br]" + core::fontNameString("TIP_R") +
                               fmt::format("进阶到{}之后获得", row.lockText));
  }
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips) return;
  const std::uint32_t level = SoldierData::getLevel(hero_->skill_list, row.skillId);
  if (row.passive) {
    if (auto odd = server::findOdd(row.skillId, level))
      tips->showTips(end, manager::TipsMgr::TYPE_ODD, core::Value::opaque(odd), extra);
  } else if (auto skill = server::findSkill(row.skillId, level)) {
    tips->showTips(end, manager::TipsMgr::TYPE_SKILL, core::Value::opaque(skill), extra);
  }
}

// --- attribute page -----------------------------------------------------------------------

void TipsSoldierArr::ctor() {
  // The page is stacked from the bottom up: each piece is placed at y and then raises y by its own
  // height. The order of the calls is therefore the order on screen, read from the bottom.
  double y = 0;
  auto piece = [&](const std::string& file) {
    auto s = engine::Sprite::create(kLocal + file);
    s->setAnchorPoint({0, 0});
    s->setPosition({0, y});
    addChild(s);
    y += s->getContentSize().height;
    return s;
  };
  piece("soidierd_arrbgb.png");
  // Counts down because the stack grows upwards: row 14 goes in first at the bottom and row 1 ends
  // at the top. Odd and even rows take different backgrounds, and slot i - 1 holds row i, so
  // arrItems[0] is the top row.
  for (int i = 14; i >= 1; --i) {
    auto bg = piece(i % 2 == 1 ? "soidierd_arrbgm1.png" : "soidierd_arrbgm2.png");
    auto item = ui::getLayout(TipsSoldierUI::kFolder + "arrItem.ExportJson");
    if (item) {
      noTouch(item);
      bg->addChild(item);
      arrItems[i - 1] = item;
    }
  }
  auto topPiece = piece("soidierd_arrbgt.png");
  if (auto title = engine::Sprite::createWithSpriteFrameName("TipsSoldierUI/soldierd_arrt2.png")) topPiece->addChild(title);
  descBlock = ui::getLayout(TipsSoldierUI::kFolder + "arrCon.ExportJson");
  // Used as the page width when the description block cannot be loaded.
  double width = 330;
  if (descBlock) {
    descBlock->setPosition({0, y});
    setImage(part(descBlock, "bg1"), kLocal + "soldierd_arrbg1.png");
    addChild(descBlock);
    y += descBlock->getContentSize().height;
    width = descBlock->getContentSize().width;
  }
  setContentSize({width, y + 3});
}

void TipsSoldierArr::setData(const trans::SUserSoldier* hero, server::SoldierPtr row, const trans::SFightExtAble* able) {
  hero_ = hero ? std::optional<trans::SUserSoldier>(*hero) : std::nullopt;
  row_ = std::move(row);
  able_ = able ? std::optional<trans::SFightExtAble>(*able) : std::nullopt;
  updateData();
}

void TipsSoldierArr::updateData() {
  // All three parts are needed; until they are there the page keeps its present text.
  if (!hero_ || !row_ || !able_) return;
  setText(part(descBlock, "desc"), row_->desc.value_or(""));
  const auto rows = r::tipAttrRows(*able_);
  // The index goes straight into arrItems, so tipAttrRows must not return more than fourteen rows.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    setText(part(arrItems[i], "label"), rows[i].label);
    setText(part(arrItems[i], "value"), std::to_string(rows[i].value));
    setText(part(arrItems[i], "add"), "");
  }
}

// --- the popup ----------------------------------------------------------------------------

core::Value TipsSoldierUI::makeData(const trans::SUserSoldier& hero, const trans::SFightExtAble& able) {
  // The keys written here are the ones setData reads, so both must change together. The table row
  // travels as an opaque pointer, while the hero and attributes become plain values. A hero id
  // without a table row leaves out jSoldier, and the popup then draws nothing for it.
  core::Value v = core::Value::object();
  if (auto row = server::findSoldier(hero.soldier_id)) v["jSoldier"] = core::Value::opaque(row);
  v["sSoldier"] = trans::toValue(hero);
  v["sFightExtAble1"] = trans::toValue(able);
  return v;
}

void TipsSoldierUI::ctor() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  styleCon = ui::getLayout(kFolder + "styleCon.ExportJson");
  if (styleCon) {
    styleCon->setPosition({16, 65});
    addChild(styleCon, 2);
    setImage(part(styleCon, "qBg"), kOther + "soldiern_q1.png");
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(styleCon)) w->setTouchEnabled(true);
    display::UIMgr::addTouchEnded(styleCon, [weak](const display::TouchArgs&) {
      auto self = std::dynamic_pointer_cast<TipsSoldierUI>(weak.lock());
      if (self && self->styleView) soldier_ports::modelPort().playOne(self->styleView, "physical1");
    });
  }
  const engine::NodePtr bg2 = field("bg2");
  const engine::Vec2 at = bg2 ? bg2->getPosition() : engine::Vec2{};
  // Node creation and ctor() are separate steps, since ctor() takes a weak pointer to the node
  // itself.
  skillPage = engine::makeNode<TipsSoldierSkill>();
  skillPage->ctor();
  skillPage->setPosition({at.x + 3, at.y});
  arrPage = engine::makeNode<TipsSoldierArr>();
  arrPage->ctor();
  arrView = engine::ui::ScrollView::create();
  arrView->setDirection(engine::ui::ScrollView::Direction::kVertical);
  arrView->setContentSize({364, 330});
  arrView->setPosition({at.x - 7, at.y + 10});
  // Takes its size from the attribute page, which is only known once that page's ctor has stacked
  // its pieces.
  arrView->setInnerContainerSize(arrPage->getContentSize());
  arrView->getInnerContainer()->addChild(arrPage);
  selected = ui::getLayout(kFolder + "subBtns.ExportJson");
  if (selected) {
    selected->setVisible(false);
    addChild(selected, 5);
  }
  const engine::NodePtr holder = field("subBtns");
  // Tabs are numbered from 1, so slot 0 of tabs stays empty. They sit 96 apart, at x = 0 and x =
  // 96 inside the holder.
  for (int i = 1; i <= 2; ++i) {
    auto tab = ui::getLayout(kFolder + "subBtn.ExportJson");
    if (!tab) continue;
    tab->setPosition({96.0 * (i - 1), -2});
    setImage(part(tab, "icon"), fmt::format("TipsSoldierUI/soldierd_subt{}.png", i), true);
    if (holder) holder->addChild(tab);
    ui::createScaleButton(tab);
    ui::addTouchEnded(tab, [weak, i](const display::TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<TipsSoldierUI>(weak.lock())) {
        save(fmt::format("TipsSoldierUI click subBtn_obj{}", i));
        self->selectTab(i);
      }
    });
    tabs[i] = tab;
  }
  // Has to come after the pages, the tabs and the selected marker exist, because it uses them all.
  // No data is set yet, so the page update it triggers returns at once.
  selectTab(1);
  if (auto line = engine::Sprite::createWithSpriteFrameName("TipsSoldierUI/line1.png")) {
    line->setPosition(at);
    addChild(line, 100);
  }
  if (auto close = field("btn_close")) {
    ui::createScaleButton(close);
    ui::addTouchEnded(close, [weak](const display::TouchArgs&) {
      save("TipsSoldierUI click btn_close");
      // The locked pointer keeps the popup alive until this handler ends, even if PopMgr drops its
      // own reference.
      auto self = std::dynamic_pointer_cast<TipsSoldierUI>(weak.lock());
      if (!self) return;
      if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindow(self);
    });
  }
}

// Takes 1 for the skills and 2 for the attributes; the value also indexes tabs, so nothing else
// may be passed. The previous tab button is shown again, and the new one is hidden under the
// selected marker.
void TipsSoldierUI::selectTab(int i) {
  if (index >= 1 && index <= 2 && tabs[index]) tabs[index]->setVisible(true);
  // Both pages are detached first, whichever was showing, so that just one is in the window
  // afterwards and none is added twice.
  skillPage->removeFromParent();
  arrView->removeFromParent();
  index = i;
  if (i == 1) {
    addChild(skillPage, 3);
    skillPage->updateData();
  } else {
    addChild(arrView, 3);
    arrPage->updateData();
  }
  if (tabs[i]) {
    tabs[i]->setVisible(false);
    if (selected) {
      const engine::NodePtr holder = field("subBtns");
      const engine::Vec2 base = holder ? holder->getPosition() : engine::Vec2{};
      // The tab's position is relative to its holder while the marker is a child of the window, so
      // the holder's position is added. For tab 2 that gives 96 - 6 = 90 and -2 - 4 = -6 from the
      // holder.
      selected->setPosition({tabs[i]->getPosition().x + base.x - 6, tabs[i]->getPosition().y + base.y - 4});
      selected->setVisible(true);
      setImage(part(selected, "icon"), fmt::format("TipsSoldierUI/soldierd_subts{}.png", i), true);
    }
  }
}

void TipsSoldierUI::setData(const core::Value& data, const core::Value& /*extra*/) {
  const core::Value& row = data.get("jSoldier");
  if (const auto* p = row.opaqueAs<server::SoldierPtr>()) jSoldier = *p;
  else jSoldier = nullptr;
  // Cleared before reading, so a record lacking one of these parts does not show the previous
  // hero's.
  sSoldier.reset();
  sFightExtAble1.reset();
  if (data.get("sSoldier").isObject()) sSoldier = trans::fromValue<trans::SUserSoldier>(data.get("sSoldier"));
  if (data.get("sFightExtAble1").isObject())
    sFightExtAble1 = trans::fromValue<trans::SFightExtAble>(data.get("sFightExtAble1"));
  // Depends on the hero just read, so it cannot move above that step.
  jSoldierQuality = sSoldier ? server::findSoldierQuality(sSoldier->quality) : nullptr;
  updateData();
  const trans::SUserSoldier* hero = sSoldier ? &*sSoldier : nullptr;
  // The pages draw from their own copies, so these calls are what brings the new hero to them;
  // updateData alone redraws what they already hold. The pointers refer to this popup's members
  // and are only needed during the calls.
  skillPage->setData(hero, jSoldier, jSoldierQuality);
  arrPage->setData(hero, jSoldier, sFightExtAble1 ? &*sFightExtAble1 : nullptr);
}

void TipsSoldierUI::updateData() {
  if (!jSoldier || !sSoldier) return;
  refreshStyle();
  skillPage->updateData();
  arrPage->updateData();
}

void TipsSoldierUI::refreshStyle() {
  const auto& row = *jSoldier;
  auto [grade, suffix] = SoldierData::getQualityAndNum(sSoldier->quality);
  setText(part(styleCon, "name"), row.name.value_or("") + suffix);
  setColour(part(styleCon, "name"), QualityData::getColor(grade));
  // Goes through the full star count, so stars lit earlier are also turned off. A hero with 3
  // stars gets pictures 1 to 3 lit and the rest unlit.
  for (std::uint32_t i = 1; i <= SoldierData::kMaxStar; ++i) {
    setImage(part(styleCon, fmt::format("star_{}", i)),
             i <= sSoldier->star ? "TipsSoldierUI/soldierd_star.png" : "TipsSoldierUI/soldierd_starn.png", true);
  }
  // The model is fetched once and kept until onClose; later refreshes reuse it and do not borrow a
  // second one.
  if (!styleView && styleCon) {
    styleView = soldier_ports::modelPort().useModel(row.animation_name.value_or(""));
    if (styleView) {
      const auto placeholder = part(styleCon, "style");
      const engine::Vec2 p = placeholder ? placeholder->getPosition() : engine::Vec2{};
      styleView->setPosition({p.x, p.y - 50});
      styleCon->addChild(styleView);
      soldier_ports::modelPort().playOne(styleView, "stand");
    }
  }
  setText(field("type_name"), fmt::format("【{}】{}", SoldierData::getEquipTypeName(row).value_or(""),
                                          SoldierData::getOccName(row).value_or("")));
  // Hidden first and shown again only for a plus above 0. With a quality effect of (3, 2) the
  // background is soldiern_q3.png and the badge soldiern_qn2.png; with (3, 0) the badge stays
  // hidden.
  showNode(part(styleCon, "quality"), false);
  if (jSoldierQuality && jSoldierQuality->quality_effect) {
    setImage(part(styleCon, "qBg"), kOther + fmt::format("soldiern_q{}.png", whole(jSoldierQuality->quality_effect->first)));
    const std::uint32_t plus = whole(jSoldierQuality->quality_effect->second);
    if (plus > 0) {
      showNode(part(styleCon, "quality"), true);
      setImage(part(styleCon, "quality.qn"), fmt::format("TipsSoldierUI/soldiern_qn{}.png", plus), true);
    }
  }
}

void TipsSoldierUI::onClose() {
  // Gives the borrowed model back. Clearing the pointer prevents a second return and lets
  // refreshStyle borrow again.
  if (styleView) {
    soldier_ports::modelPort().recoverModel(styleView);
    styleView = nullptr;
  }
}

void TipsSoldierUI::dispose() {
  // The page that is not selected has no parent, so it is released only by clearing these members.
  // arrPage needs no removal of its own because it sits inside arrView.
  if (skillPage) skillPage->removeFromParent();
  if (arrView) arrView->removeFromParent();
  skillPage = nullptr;
  arrPage = nullptr;
  arrView = nullptr;
}

ui::WindowClassPtr registerTipsSoldierUI() {
  auto cls = ui::createUIClass<TipsSoldierUI>(TipsSoldierUI::kName, TipsSoldierUI::kFolder + "main.ExportJson",
                                              ui::kPopSmallToBig);
  // Without a tips manager the class is still created and returned, just not tied to the tip type.
  if (auto* tips = core::Services::current().find<manager::TipsMgr>())
    tips->registerTipsRender(manager::TipsMgr::TYPE_SOLDIER_WIN, cls);
  return cls;
}

}  // namespace game
