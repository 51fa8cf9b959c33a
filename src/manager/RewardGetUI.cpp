/*
 * Fills a popup of prebuilt cells from a list of rewards and runs a one-shot callback when the
 * popup closes. ctor builds the cells hidden and records how each looks untouched. setData stores
 * its inputs and hands over to updateData, which sets the button, clears and refills the cells,
 * and leaves placing and visibility to resetPostion. itemList and looks_ run in parallel by index,
 * so they must grow together. onOk only asks PopMgr to remove the window; the callback waits for
 * onClose.
 */
#include "manager/RewardGetUI.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "ui/ports/CoinData.h"
#include "ui/ports/ItemData.h"

namespace manager {

namespace {

// Gives null both when there is no services root and when the root lacks T, so callers need a
// single test.
template <class T>
T* findService() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<T>() : nullptr;
}

// A reward member as an unsigned 32-bit id; none when it is missing, no number or out of
// that range.
std::optional<std::uint32_t> idField(const core::Value& reward, std::string_view key) {
  const core::Value& v = reward.get(key);
  if (!v.isNumber()) return std::nullopt;
  const std::int64_t n = v.asInt();
  // The test is done in 64 bits because the cast would wrap: 4294967296 would turn into id 0 and
  // -1 into 4294967295.
  if (n < 0 || n > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// A null node and a node of another type both cast to null, so a field absent from the layout is
// skipped.
void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) t->setString(text);
}

void setImage(const engine::NodePtr& node, const engine::ui::ImageSource& source) {
  if (auto v = std::dynamic_pointer_cast<engine::ui::ImageView>(node)) {
    v->loadTexture(source.name, source.type);
  }
}

}  // namespace

void RewardGetUI::ctor() {
  h = 155;
  // The list with n entries serves n rewards and holds the x of each cell's centre, the anchor
  // being 0.5. Three rewards stand at 94, 244 and 394, all at height h.
  pos1 = {245};
  pos2 = {167, 318};
  pos3 = {94, 244, 394};
  pos4 = {65, 184, 301, 420};
  for (std::size_t i = 0; i < kCells; ++i) {
    engine::NodePtr cell = ui::getLayout(kItemLayout);
    CellLook look;
    if (cell) {
      cell->setAnchorPoint({0.5, 0.5});
      cell->setVisible(false);  // shown once a reward fills it
      addChild(cell, kCellZ);
      look.box = ui::fieldPath(*cell, "box");
      look.icon = ui::fieldPath(*cell, "icon");
      look.name = ui::fieldPath(*cell, "name");
      look.num = ui::fieldPath(*cell, "num");
      // Kept so that clearCell can bring the cell back to its layout state before each fill.
      if (look.icon) look.iconAt = look.icon->getPosition();
      if (auto box = std::dynamic_pointer_cast<engine::ui::ImageView>(look.box)) {
        look.boxImage = box->getImageSource();
      }
    }
    // Pushed even when the layout gave no cell: a null cell with an empty look keeps index i the
    // same in both vectors.
    itemList.push_back(std::move(cell));
    looks_.push_back(std::move(look));
  }
  // coinLen is still 0 here, so this hides all cells.
  resetPostion();

  btnOk = field("btnOk");
  if (!btnOk) {
    core::logMgr().error("RewardGetUI: the layout has no btnOk");
    return;
  }
  ui::createScaleButton(btnOk);
  // Stays disabled until updateData has a canGet flag to go by.
  ui::buttonDisable(btnOk, true);
  // Weak, because the popup holds the button and the button's handler would otherwise hold the
  // popup, a cycle that keeps both alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  ui::addTouchEnded(btnOk, [weak](const display::TouchArgs&) {
    if (auto self = std::dynamic_pointer_cast<RewardGetUI>(weak.lock())) self->onOk();
  });
}

void RewardGetUI::onClose() {
  // Once per popup, even if the callback opens another one.
  std::function<void()> fn = std::move(callBack);
  // A moved-from std::function has no specified content, so it is emptied explicitly, and before
  // the call, so that a nested onClose finds nothing to run.
  callBack = nullptr;
  if (fn) fn();
}

void RewardGetUI::setData(core::Value rewards, std::optional<bool> can, std::string text,
                          std::function<void()> onClosed) {
  coins = std::move(rewards);
  canGet = can.value_or(true);
  cue = std::move(text);
  // Replaces the callback of an earlier setData without running it.
  callBack = std::move(onClosed);
  updateData();
}

void RewardGetUI::updateData() {
  if (btnOk) {
    // The switch first: it changes which of the button's pictures shows.
    ui::buttonDisable(btnOk, !canGet);
    if (auto* programs = findService<display::ProgramMgr>()) {
      if (canGet) {
        programs->setNormal(btnOk.get());
      } else {
        programs->setGray(btnOk.get());
      }
    }
  }
  // Nil passes quietly as an empty list. Other values that are no array are logged and then also
  // count as empty.
  if (!coins.isArray() && !coins.isNil()) {
    core::logMgr().error("RewardGetUI: the rewards are no list");
  }
  coinLen = coins.isArray() ? coins.size() : 0;
  // coinLen keeps the full count while filling stops at kCells: of six rewards the first four are
  // drawn.
  for (std::size_t i = 0; i < std::min(coinLen, kCells); ++i) fillCell(i, coins.at(i));
  resetPostion();
}

// Undoes what an earlier reward left in the cell, since setData can be called again on the same
// popup. The index must be within looks_; fillCell checks it against itemList, which has the same
// length.
void RewardGetUI::clearCell(std::size_t index) {
  CellLook& look = looks_[index];
  if (look.icon) {
    setImage(look.icon, {});
    look.icon->setPosition(look.iconAt);
    look.icon->setVisible(true);
  }
  if (look.box) {
    setImage(look.box, look.boxImage);
    look.box->removeChildByName(ui::GlyphFigure::kName);
  }
  setText(look.name, "");
  setText(look.num, "");
}

void RewardGetUI::fillCell(std::size_t index, const core::Value& reward) {
  if (index >= itemList.size() || !itemList[index]) return;
  clearCell(index);
  const auto cate = idField(reward, "cate");
  const auto objid = idField(reward, "objid");
  // A malformed reward leaves its cell cleared but keeps its place in the row, because
  // resetPostion goes by the count alone.
  if (!reward.isObject() || !cate || !objid) {
    core::logMgr().error("RewardGetUI: reward", index + 1,
                         "is no {cate, objid, val}:", reward.toText());
    return;
  }
  CellLook& look = looks_[index];
  const engine::NodePtr& cell = itemList[index];
  ui::CoinData& data = ui::coinData();

  if (auto url = data.getCoinUrl(*cate, *objid)) setImage(look.icon, {*url});
  const std::string amount = core::numberText(reward.get("val").numberOr(0));
  if (auto name = data.getCoinName(*cate, *objid)) {
    // With name "Gold" and amount 5 the name field reads "GoldX5" and the number field "5".
    // Without a name, cate 2 and objid 7 show as "2:7" in the number field.
    setText(look.name, *name + "X" + amount);
    setText(look.num, amount);
  } else {
    setText(look.num, std::to_string(*cate) + ":" + std::to_string(*objid));
  }

  if (*cate == trans::consts::kCoinItem) {
    core::Services* root = core::Services::currentOrNull();
    if (root && root->find<server::StaticDataMgr>()) {
      if (auto row = server::findItem(*objid)) {
        // A row without a quality counts as quality 1; a fraction is cut off by the cast below.
        const double q = row->quality.value_or(1);
        setImage(look.box, {ui::getItemBgUrl(static_cast<int>(q))});
      }
    }
  } else if (*cate == trans::consts::kCoinGlyph) {
    data.setGlyphItem(reward, winName, cell, "icon", "box", kFigureAt, true);
  } else if (*cate == trans::consts::kCoinSoldier) {
    data.setSoldierItem(reward, cell, "icon", "box", kFigureAt);
  }
}

void RewardGetUI::resetPostion() {
  if (coinLen == 0) {
    // Nothing to show: no cell stands empty at the corner.
    for (const auto& cell : itemList) {
      if (cell) cell->setVisible(false);
    }
    return;
  }
  const std::vector<double>* lists[] = {&pos1, &pos2, &pos3, &pos4};
  // coinLen is at least 1 here, so the subtraction cannot wrap. Two rewards pick index 1, pos2;
  // six are capped to four and pick index 3, pos4.
  const std::vector<double>& pos = *lists[std::min(coinLen, kCells) - 1];
  for (std::size_t i = 0; i < itemList.size(); ++i) {
    const engine::NodePtr& cell = itemList[i];
    if (!cell) continue;
    if (i < coinLen && i < pos.size()) {
      cell->setVisible(true);
      cell->setPosition(pos[i], h);
    } else {
      cell->setVisible(false);
      cell->setPosition(0, 0);
    }
  }
}

void RewardGetUI::onOk() {
  // A second release while the popup shrinks away would float the cue twice.
  if (closing_) return;
  closing_ = true;
  if (auto* trail = findService<ActionMgr>()) trail->save("UI", kOkTrail);
  if (!cue.empty()) {
    if (auto* tips = findService<TipsMgr>()) {
      tips->showGreen(cue);
    } else {
      core::logMgr().error("RewardGetUI: no tips manager for the cue", cue);
    }
  }
  // This strong pointer keeps the popup alive until onOk returns, even if the removal drops the
  // other references.
  auto self = std::static_pointer_cast<ui::UIWindow>(shared_from_this());
  if (auto* pop = findService<PopMgr>()) pop->removeWindow(self);
}

ui::WindowClassPtr registerRewardGetUI() {
  auto cls =
      ui::createUIClass<RewardGetUI>(RewardGetUI::kName, RewardGetUI::kLayout, ui::kPopSmallToBig);
  // Common popups wait until the rewards have been seen.
  cls->traits.holdsBack = {Com};
  return cls;
}

}  // namespace manager
