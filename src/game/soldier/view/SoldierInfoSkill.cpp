/*
 * Draws two panels of the hero windows: a skill list with a fixed number of cells and a suit panel
 * with six slots. Both are built once and refilled in place: setData stores the hero and its rows,
 * then updateData works out what the cells show and keeps the records behind them. A touch opens
 * its tip from those kept records instead of looking them up again. Until a hero row has been set,
 * updateData does nothing. The skill list also remembers how far it was scrolled and returns there
 * after a refresh.
 */
#include "game/soldier/view/SoldierInfoSkill.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Command.h"
#include "utils/Helpers.h"
#include "core/Services.h"
#include "game/equip/EquipmentData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/soldier/SkillData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/Widget.h"
#include "server/StaticDataMgr.h"
#include "trans/Record.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"

namespace game {

using namespace soldier_view;
namespace r = soldier_rules;

namespace {

engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Prefers the point given with the event, then the touch's own location, and falls back to the
// origin when there is neither.
engine::Vec2 pointOf(const display::TouchArgs& a) {
  if (a.point) return *a.point;
  return a.touch ? a.touch->getLocation() : engine::Vec2{};
}
// The result may be null, so both touch handlers test it before showing a tip.
manager::TipsMgr* tipsMgr() { return core::Services::current().find<manager::TipsMgr>(); }

}  // namespace

// --- skill list ---------------------------------------------------------------------------

std::shared_ptr<SoldierInfoSkill> SoldierInfoSkill::create() {
  auto list = engine::makeNode<SoldierInfoSkill>();
  list->build();
  return list;
}

void SoldierInfoSkill::build() {
  setContentSize({364, 390});
  view = engine::ui::ScrollView::create();
  view->setDirection(engine::ui::ScrollView::Direction::kVertical);
  view->setContentSize({350, r::kSkillViewHeight});
  // Centres the view across the panel: 7 + 350 + 7 = 364.
  view->setPosition({7, 10});
  const double h = r::kSkillCellHeight * r::kSkillCells;
  view->setInnerContainerSize({350, h});
  view->setTouchEnabled(true);
  addChild(view);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Remembers the place as a percentage, measured from the container's minimum offset, for
  // updateData to restore. Other scroll events are ignored.
  view->addEventListener([weak](engine::ui::ScrollView* v, engine::ui::ScrollView::EventType type) {
    auto self = std::dynamic_pointer_cast<SoldierInfoSkill>(weak.lock());
    if (self && type == engine::ui::ScrollView::EventType::kScrolling)
      self->percent = r::skillScrollPercent(v->getInnerContainerPosition().y - v->getMinOffset().y);
  });
  const std::string folder = soldierDefine().prePathI;
  for (int k = 1; k <= r::kSkillCells; ++k) {
    auto cell = ui::getLayout(folder + "skillItem.ExportJson");
    if (!cell) continue;
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(cell)) w->setTouchEnabled(false);
    // y counts up from the container's bottom, so cell 1 is on top and the last cell sits at 0.
    // With five cells 100 high, h is 500, cell 1 stands at 400 and cell 5 at 0.
    cell->setPosition({0, h - r::kSkillCellHeight * k});
    view->getInnerContainer()->addChild(cell);
    cells[k - 1] = cell;
    auto bg = part(cell, "bg");
    setImage(bg, soldierDefine().prePath2 + "soldier_skillbg.png");
    // The tip opens where a touch begins; the touch goes on to scroll the list.
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(bg)) {
      w->setTouchEnabled(true);
      w->setSwallowTouches(false);
    }
    display::UIMgr::addTouchBegin(bg, [weak, k](const display::TouchArgs& a) {
      if (auto self = std::dynamic_pointer_cast<SoldierInfoSkill>(weak.lock())) self->touchCell(k, pointOf(a));
    });
  }
}

void SoldierInfoSkill::setData(const trans::SUserSoldier* hero, server::SoldierPtr row,
                               server::SoldierQualityPtr quality) {
  sData = hero ? std::optional<trans::SUserSoldier>(*hero) : std::nullopt;
  jSoldier = std::move(row);
  jSoldierQuality = std::move(quality);
  updateData();
}

void SoldierInfoSkill::updateData() {
  if (!jSoldier) return;
  // Every cell's content is worked out before any is drawn; fill then reads its entry from shown.
  // A null hero stands for one not owned.
  shown = r::skillCells(*jSoldier, sData ? &*sData : nullptr, jSoldierQuality.get());
  filled = true;
  // Copied first because moving the container can call the scroll listener, which overwrites
  // percent; the copy is written back at the end. With no scrolling so far there is no value, and
  // the list stays where it is.
  const std::optional<int> keep = percent;
  for (int k = 1; k <= r::kSkillCells; ++k) fill(k);
  if (keep) {
    const double y = r::skillScrollOffset(*keep) + view->getMinOffset().y;
    // Keeps the list inside its range. The clamp needs a minimum offset of 0 or less, which holds
    // while the cells together are at least as tall as the view.
    view->setInnerContainerPosition({0, std::clamp(y, view->getMinOffset().y, 0.0)});
    percent = keep;
  }
}

void SoldierInfoSkill::fill(int k) {
  if (!jSoldier || !filled) return;
  const auto& cell = cells[k - 1];
  const auto& s = shown[k - 1];
  // Cleared first, so a cell whose skill is absent or has no table row cannot show the previous
  // hero's tip. At most one of the two is set below.
  skillInfo[k - 1] = nullptr;
  oddInfo[k - 1] = nullptr;
  std::optional<std::string> icon, name;
  // Id 0 is a cell without a skill. Passive skills are looked up in the odd table and the others
  // in the skill table, both by id and level.
  if (s.skillId) {
    if (s.passive) {
      if (auto odd = server::findOdd(s.skillId, s.level)) {
        icon = SkillData::oddUrlByJson(odd.get());
        name = odd->name.value_or("");
        oddInfo[k - 1] = odd;
      }
    } else if (auto skill = server::findSkill(s.skillId, s.level)) {
      icon = SkillData::killUrlByJson(skill.get());
      name = skill->name.value_or("");
      skillInfo[k - 1] = skill;
    }
  }
  if (!cell) return;
  setImage(part(cell, "skillIcon"), icon.value_or(""));
  setText(part(cell, "name"), name.value_or(""));
  setText(part(cell, "desc"), s.label);
  setImage(part(cell, "typeIcon"), fmt::format("soldierd_skillt{}.png", s.typeIcon), true);
  // An open cell shows its description and a coloured icon; a locked one shows the unlock text and
  // a gray icon. Both states are written on every fill because the cells are reused between
  // heroes.
  setGrow(k, !s.open());
  showNode(part(cell, "desc"), s.open());
  showNode(part(cell, "descNotOpen"), !s.open());
  setText(part(cell, "descNotOpen.txt1"), s.unlockText);
  setColour(part(cell, "descNotOpen.txt1"), s.unlockColour);
}

void SoldierInfoSkill::setGrow(int k, bool grayOn) {
  // k counts from 1, and other values are ignored.
  if (k >= 1 && k <= r::kSkillCells) gray(part(cells[k - 1], "skillIcon"), grayOn);
}

void SoldierInfoSkill::touchCell(int k, engine::Vec2 at) {
  if (k < 1 || k > r::kSkillCells) return;
  save("SoldierInfoSkill click content_bg");
  auto* tips = tipsMgr();
  if (!tips) return;
  core::Value extra = core::Value::object();
  const auto& s = shown[k - 1];
  // The cue is added to the tip while the cell has an unlock text. The text is escaped because the
  // tip reads markup such as [br]; for "A" the line says 进阶到A之后获得.
  if (!s.unlockText.empty())
    extra["cue"] = core::Value("[br]" + core::fontNameString("TIP_R") +
                               fmt::format("进阶到{}之后获得", escapeMarkup(s.unlockText)));
  // A cell with neither record opens no tip, though the touch has already been logged.
  if (skillInfo[k - 1]) {
    tips->showTips(at, manager::TipsMgr::TYPE_SKILL, core::Value::opaque(skillInfo[k - 1]), extra);
  } else if (oddInfo[k - 1]) {
    tips->showTips(at, manager::TipsMgr::TYPE_ODD, core::Value::opaque(oddInfo[k - 1]), extra);
  }
}

// --- suit panel ---------------------------------------------------------------------------

std::shared_ptr<SoldierInfoEquip> SoldierInfoEquip::create() {
  auto panel = engine::makeNode<SoldierInfoEquip>();
  panel->build();
  return panel;
}

void SoldierInfoEquip::build() {
  const std::string folder = soldierDefine().prePathI;
  layout = ui::getLayout(folder + "equipCon.ExportJson");
  // Without its layout the panel stays empty, and updateData tests for that before drawing.
  if (!layout) return;
  addChild(layout);
  setContentSize(layout->getContentSize());
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int k = 1; k <= 6; ++k) {
    auto cell = ui::getLayout(folder + "equipItem.ExportJson");
    if (!cell) continue;
    cell->setPosition(r::suitSlotPosition(k));
    layout->addChild(cell);
    equipList[k - 1] = cell;
    auto icon = part(cell, "icon");
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(icon)) w->setTouchEnabled(true);
    display::UIMgr::addTouchBegin(icon, [weak, k](const display::TouchArgs& a) {
      if (auto self = std::dynamic_pointer_cast<SoldierInfoEquip>(weak.lock())) self->touchSlot(k, pointOf(a));
    });
  }
  if (auto mark = part(layout, "toMark")) {
    ui::createScaleButton(mark);
    ui::addTouchEnded(mark, [weak](const display::TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<SoldierInfoEquip>(weak.lock())) self->onToMark();
    });
  }
}

void SoldierInfoEquip::setData(const trans::SUserSoldier* hero, server::SoldierPtr row) {
  sData = hero ? std::optional<trans::SUserSoldier>(*hero) : std::nullopt;
  jSoldier = std::move(row);
  updateData();
}

void SoldierInfoEquip::updateData() {
  if (!jSoldier || !layout) return;
  // Raised to 0 before the cast, since converting a negative double to an unsigned type is
  // undefined.
  const auto t = static_cast<std::uint32_t>(std::max(0.0, jSoldier->equip_type.value_or(0)));
  setImage(part(layout, "equipIcon"), fmt::format("soldierd_equiptype{}.png", t), true);
  setText(part(layout, "type"), SoldierData::getEquipTypeName(*jSoldier).value_or(""));
  setText(part(layout, "Label_7"), "该英雄装备");
  // For a hero not owned, the armour type and heading are all that is drawn; the slots need the
  // hero's level.
  if (!sData) return;
  const std::uint32_t teamLevel = gameData().teamLevel().value_or(0);
  // Replaces the type name and heading written above, so it has to come after them. The slots are
  // still worked out below.
  if (r::suitNeedsHeroLevel(teamLevel, sData->level)) {
    setText(part(layout, "type"), "");
    setText(part(layout, "Label_7"), "需要英雄20级");
  }
  const std::uint32_t inUse = EquipmentData::suitInUse(t);
  // A 0 from suitInUse is passed on as no value, so suitLevel does not take it for a real suit
  // level.
  const std::uint32_t L = r::suitLevel(EquipmentData::getLevel(sData->level),
                                       inUse ? std::optional<std::uint32_t>(inUse) : std::nullopt);
  for (int k = 1; k <= 6; ++k) {
    const auto& cell = equipList[k - 1];
    equipLevel[k - 1] = L;
    pieces[k - 1] = std::nullopt;
    std::optional<trans::SUserItem> piece;
    // At suit level 0 nothing is looked up and all six slots are drawn empty.
    if (L > 0) piece = EquipmentData::getEquipmentForConditionMin(t, L, static_cast<std::uint32_t>(k));
    server::ItemPtr item = piece ? server::findItem(piece->item_id) : nullptr;
    // Needs both the piece and its table row. A piece whose item id has no row is drawn as an
    // empty slot, and its entry in pieces stays unset, so touchSlot opens no tip.
    if (piece && item) {
      pieces[k - 1] = piece;
      ItemData::setItemUlr(part(cell, "icon"), piece->item_id);
      setText(part(cell, "name"), item->name.value_or(""));
      setColour(part(cell, "name"), ItemData::getItemColor(ItemData::getQuality(item.get(), &*piece)));
    } else {
      setImage(part(cell, "icon"), "soldiern_equip_no.png", true);
      setText(part(cell, "name"), "");
    }
  }
}

void SoldierInfoEquip::touchSlot(int k, engine::Vec2 at) {
  if (k < 1 || k > 6) return;
  save("SoldierInfoEquip click itemView_icon");
  if (!pieces[k - 1]) return;
  if (auto* tips = tipsMgr()) tips->showTips(at, manager::TipsMgr::TYPE_EQUIP, trans::toValue(*pieces[k - 1]));
}

void SoldierInfoEquip::onToMark() {
  save("SoldierInfoEquip click toMark");
  // A team level not known yet counts as 0 and is refused. The 20 in the message is plain text,
  // not taken from kSuitOpenLevel, so the two have to be kept in step by hand.
  if (gameData().teamLevel().value_or(0) < r::kSuitOpenLevel) {
    manager::floatingTips().showError("战队等级达到20级开放");
    return;
  }
  // The owner closes first, so anything it opens while closing comes before EquipmentUI. No member
  // is used after this call, so the panel may go away with its owner.
  if (closeOwner) closeOwner();
  core::command().run("ui show", {core::Value("EquipmentUI"), core::Value(std::int64_t{manager::SPECIAL})});
}

}  // namespace game
