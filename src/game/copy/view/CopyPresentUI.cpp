/*
 * Shows the rewards of one campaign area and claims them when they are due. The "CopyPresentUI
 * show" command opens the window and calls showUI, which stores the area, reads the reward and its
 * state from the copy model and fills the cells. `success` links display and claim: showUI sets it
 * only for a due reward, and claim clears it before sending "copy takePresent". Both the button
 * and the closing of the window go through claim, so one showing sends at most one request.
 */
#include "game/copy/view/CopyPresentUI.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/copy/view/CopyMapRules.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"

namespace game {

namespace c = trans::consts;

namespace {

void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void setTouch(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
void loadFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n))
    img->loadTexture(frame, engine::ui::TextureResType::kPlist);
}
void loadFile(const engine::NodePtr& n, const std::string& file) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) img->loadTexture(file);
}
// A missing value and a negative one both give the fallback, so a negative number cannot turn into
// a huge unsigned id.
std::uint32_t u32(const core::Value& v, std::uint32_t fallback) {
  const auto n = v.intOr(fallback);
  return n < 0 ? fallback : static_cast<std::uint32_t>(n);
}

}  // namespace

void CopyPresentUI::ctor() {
  // The layout's own picture is the "taken" one. Its name is remembered here because showUI may
  // replace it with the locked picture and needs it back later.
  if (auto taken = std::dynamic_pointer_cast<engine::ui::ImageView>(field("geted")))
    takenImage_ = taken->getImageSource().name;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    auto cell = ui::getLayout(kItemLayout);
    // A cell whose layout is missing stays null, and showUI passes over it.
    if (!cell) continue;
    // With the anchor in the middle, the x values from rewardCellXs are the centres of the cells.
    cell->setAnchorPoint({0.5, 0.5});
    setTouch(cell, false);
    cell->setVisible(false);
    addChild(cell, 5);
    cells[i] = cell;
  }
  if (auto b = field("btn_get")) {
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [this](const display::TouchArgs&) {
      manager::actionMgr().save("UI", "CopyPresentUI click btn_get");
      // Claims before the window is removed. If the removal also runs onClose, the second claim
      // finds `success` false and does nothing.
      claim();
      if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(kName);
    });
  }
}

void CopyPresentUI::claim() {
  if (!success) return;
  // Cleared before the command runs, so a claim reached again from inside the command cannot send
  // it twice.
  success = false;
  core::command().run("copy takePresent", {core::Value(std::int64_t{showType}), core::Value(std::int64_t{area_id}),
                                           core::Value(std::int64_t{area_attr})});
}

// Closing the window without the button still claims a due reward; in any other state this does
// nothing.
void CopyPresentUI::onClose() { claim(); }

void CopyPresentUI::showUI(std::uint32_t type, std::uint32_t areaId, std::uint32_t attr) {
  // Disarmed first, so a window used again for another area cannot carry over a claim from the
  // last one.
  success = false;
  showType = type;
  area_id = areaId;
  area_attr = attr;
  // Only the full-star reward changes the background and its height; the clear reward keeps what
  // the layout has.
  if (attr != copymap::kAttrPass) {
    if (auto back = field("bg")) {
      loadFrame(back, kStarBack);
      back->setPositionY(166);
    }
  }
  auto& model = copyData();
  const int earned = model.getAreaGetStar(areaId, type);
  const int obtainable = model.getAreaAllStars(areaId);
  auto reward = model.getCopyAreaReward(areaId, type);
  // The reward is a pair of the coin list and the state. The -1 marks that there is none, and
  // presentView is not asked in that case.
  state = reward ? reward->second : -1;

  auto geted = field("geted");
  auto button = field("btn_get");
  // Everything is hidden and touch is turned off first, so each case below switches on only what
  // it needs and nothing remains from an earlier showing.
  setShown(geted, false);
  setShown(field("notFullStar"), false);
  setShown(button, false);
  setTouch(button, false);
  setTouch(shared_from_this(), false);

  if (!reward) {
    // Nothing to list and nothing to claim: the taken look.
    loadFrame(geted, takenImage_);
    setShown(geted, true);
  } else {
    switch (copymap::presentView(state)) {
      case copymap::PresentView::kLocked:
        loadFrame(geted, kLocked);
        setShown(geted, true);
        break;
      case copymap::PresentView::kCounting:
        setShown(field("notFullStar"), true);
        setText(field("notFullStar.numStar"), fmt::format("{}/{}", earned, obtainable));
        break;
      case copymap::PresentView::kDue:
        // The only place that arms the claim. It goes together with the button, so a reward that
        // is not due cannot be requested from here.
        success = true;
        setShown(button, true);
        setTouch(button, true);
        setTouch(shared_from_this(), true);
        break;
      case copymap::PresentView::kTaken:
        loadFrame(geted, takenImage_);
        setShown(geted, true);
        break;
    }
  }

  // Without a reward the list is empty, so rewardCellXs returns no positions and the loop below
  // hides every cell.
  const std::vector<trans::S3UInt32> coins = reward ? reward->first : std::vector<trans::S3UInt32>{};
  coinLen = coins.size();
  const auto xs = copymap::rewardCellXs(coinLen);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto& cell = cells[i];
    if (!cell) continue;
    // The positions never outnumber the coins, so coins[i] below stays in range. With six rewards
    // there are four positions, and only the first four rewards are drawn.
    if (i >= xs.size()) {
      cell->setVisible(false);
      continue;
    }
    const auto& coin = coins[i];
    cell->setVisible(true);
    cell->setPosition(xs[i], copymap::kRewardCellY);
    auto icon = ui::fieldOf(*cell, "icon");
    setShown(icon, true);
    if (auto url = coinData().getCoinUrl(coin.cate, coin.objid)) loadFile(icon, *url);
    const std::string name = coinData().getCoinName(coin.cate, coin.objid).value_or("");
    // An unknown name becomes empty, so a value of 5 then reads "X5".
    setText(ui::fieldOf(*cell, "name"), name + "X" + std::to_string(coin.val));
    setText(ui::fieldOf(*cell, "num"), std::to_string(coin.val));
    // The same entry as a value object, the form that the glyph and soldier helpers below take.
    core::Value r = core::Value::object();
    r["cate"] = core::Value(std::int64_t{coin.cate});
    r["objid"] = core::Value(std::int64_t{coin.objid});
    r["val"] = core::Value(std::int64_t{coin.val});
    if (coin.cate == c::kCoinItem) {
      auto item = server::findItem(coin.objid);
      // An unknown item, or one without a quality, gets the frame of quality 1.
      const int quality = item && item->quality ? static_cast<int>(*item->quality) : 1;
      loadFile(ui::fieldOf(*cell, "box"), ItemData::getItemBgUrl(quality));
    } else if (coin.cate == c::kCoinGlyph) {
      ui::coinData().setGlyphItem(r, kName, cell, "icon", "box", {50, 50}, false);
    } else if (coin.cate == c::kCoinSoldier) {
      ui::coinData().setSoldierItem(r, cell, "icon", "box", {50, 50});
    }
  }
}

// Has to run before the first "CopyPresentUI show": it registers the window class under the name
// that popUpWindow is given below and binds the command.
void registerCopyPresentUI() {
  ui::createUIClass<CopyPresentUI>(CopyPresentUI::kName, CopyPresentUI::kLayout, ui::kPopSmallToBig);
  core::command().bind("CopyPresentUI show", [](const core::Command::Args& a) {
    const core::Value p = a.empty() ? core::Value() : a.at(0);
    if (!p.isObject()) {
      core::logMgr().error("CopyPresentUI show: no area given");
      return core::Value();
    }
    auto* pop = core::Services::current().find<manager::PopMgr>();
    if (!pop) return core::Value();
    // A second request while the window is open is dropped, so the area shown, and with it the
    // pending claim, cannot change underneath the player.
    if (pop->isOpen(CopyPresentUI::kName)) return core::Value();
    auto win = std::dynamic_pointer_cast<CopyPresentUI>(pop->popUpWindow(CopyPresentUI::kName, true, manager::SPECIAL));
    if (win)
      win->showUI(u32(p.get("showType"), 1), u32(p.get("area_id"), 0), u32(p.get("area_attr"), copymap::kAttrPass));
    return core::Value();
  });
}

}  // namespace game
