/*
 * Builds the attribute sheet once, as a stack of pictures from the bottom up, and then fills its
 * rows in place. The key list chosen at creation fixes how many rows there are, and updateData
 * relies on sheetRows giving its rows in that same order, so row i is written into arrItems[i].
 * setData stores the hero and refreshes; updateData can be called again when new values arrive.
 * The numbers come from the stored block of an owned hero, or from one worked out from the hero's
 * table row.
 */
#include "game/soldier/view/SoldierInfoArr.h"

#include "game/soldier/SoldierData.h"
#include "game/soldier/SoldierInfoRules.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"

namespace game {

using namespace soldier_view;
namespace r = soldier_rules;

namespace {
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
}  // namespace

std::shared_ptr<SoldierInfoArr> SoldierInfoArr::create(bool notRecruited) {
  auto sheet = engine::makeNode<SoldierInfoArr>();
  sheet->build(notRecruited);
  return sheet;
}

void SoldierInfoArr::build(bool notRecruited) {
  arrs = r::sheetKeys(notRecruited);
  const std::string other = soldierDefine().prePath2;
  const std::string folder = soldierDefine().prePathI;
  constexpr double kLeft = 12;
  double y = 0;
  // y is the running top of the stack, so the order of the calls is the order on screen. With bars
  // 20 and 30 high, the second starts at 20 and the next piece at 50.
  auto bar = [&](const std::string& file) {
    auto s = engine::Sprite::create(other + file);
    s->setAnchorPoint({0, 0});
    s->setPosition({kLeft, y});
    addChild(s);
    y += s->getContentSize().height;
    return s;
  };
  bar("soidierd_arrbgb.png");
  // From the bottom up: the last key just above the bottom bar, the first key on top.
  const std::size_t n = arrs.size();
  // Sized before the loop, which fills it backwards. A row whose layout fails to load stays null
  // and updateData skips it.
  arrItems.assign(n, nullptr);
  for (std::size_t i = n; i >= 1; --i) {
    // The shade goes by the key's place from the top: the first key gets bgm1, a sheet of 11 also
    // ends on bgm1, and one of 14 ends on bgm2.
    auto bg = bar(i % 2 == 1 ? "soidierd_arrbgm1.png" : "soidierd_arrbgm2.png");
    if (auto item = ui::getLayout(folder + "arrItem.ExportJson")) {
      if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(item)) w->setTouchEnabled(false);
      item->setPosition({35, 2});
      bg->addChild(item);
      arrItems[i - 1] = item;
    }
  }
  auto top = bar("soidierd_arrbgt.png");
  if (auto title = engine::Sprite::createWithSpriteFrameName("soldierd_arrt2.png")) {
    const engine::Size s = top->getContentSize();
    title->setPosition({s.width / 2, s.height / 2});
    top->addChild(title);
  }
  descCon = ui::getLayout(folder + "arrCon.ExportJson");
  // The width comes from the description layout alone; without it the width stays 0.
  width = 0;
  if (descCon) {
    descCon->setPosition({kLeft, y});
    setImage(part(descCon, "bg1"), other + "soldierd_arrbg1.png");
    addChild(descCon);
    y += descCon->getContentSize().height;
    width = descCon->getContentSize().width;
  }
  height = y;
  setContentSize({width, height});
}

void SoldierInfoArr::setData(const trans::SUserSoldier* hero, server::SoldierPtr row, server::SoldierLvPtr lvRow) {
  sData = hero ? std::optional<trans::SUserSoldier>(*hero) : std::nullopt;
  jSoldier = std::move(row);
  jLvInfo = std::move(lvRow);
  // Lets the new hero send one equipment query; later refreshes of the same data send none.
  qEquipExt = false;
  updateData();
}

void SoldierInfoArr::updateData() {
  if (!jSoldier) return;
  setText(part(descCon, "desc"), jSoldier->desc.value_or(""));
  std::vector<r::SheetRow> rows;
  if (!sData) {
    trans::SFightExtAble block = SoldierData::newFightExtAble();
    SoldierData::getNotRecruitFightValue(jSoldier.get(), &block);
    rows = r::sheetRows(arrs, block, nullptr);
  } else {
    const auto* entry = SoldierData::getSoldierFightExtAble(sData->guid);
    // Leaves the rows as they are and the query unsent; a later updateData does both.
    if (!entry) return;  // the attribute list has not come yet
    const trans::SFightExtAble* equip = soldierData().getEquipExtByGuid(sData->guid);
    if (!qEquipExt) {
      // Set before the command runs, so a refresh arriving during it does not send a second one.
      qEquipExt = true;
      runHeroCommand("soldier equipext", sData->guid);
    }
    rows = r::sheetRows(arrs, entry->able, equip);
  }
  for (std::size_t i = 0; i < rows.size() && i < arrItems.size(); ++i) {
    const auto& item = arrItems[i];
    if (!item) continue;
    auto label = part(item, "label");
    auto value = part(item, "value");
    setText(label, rows[i].label);
    setText(value, std::to_string(rows[i].value));
    setText(part(item, "add"), rows[i].add);
    if (label && value) {
      // Measured after the label's text is set, since its width changes with it. A label at x 40
      // with anchor 0.5 and width 60 has its left edge at 10, so the value goes to 70.
      const double edge = label->getPositionX() - label->getAnchorPoint().x * label->getContentSize().width;
      value->setPositionX(edge + label->getContentSize().width);
    }
  }
}

}  // namespace game
