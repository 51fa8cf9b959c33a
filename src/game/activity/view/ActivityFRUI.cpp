/*
 * Lays out the gift window once and afterwards changes just its button. ctor builds the nodes and
 * calls initRewardList, which follows the table rows to the gift's coins and places their cells.
 * While the window is open, pay and variable events lead to updateData, which derives the button's
 * look from ActivityData. onButton asks that model again at click time, then either runs the claim
 * command or swaps to the recharge window. Callbacks hold the window weakly, so a late event or
 * delay finds nothing instead of a dead window.
 */
#include "game/activity/view/ActivityFRUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/activity/ActivityData.h"
#include "game/player/view/TeamCommon.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "server/tables/ItemTables.h"

namespace game {

namespace {

std::string local(const char* file) { return std::string(ActivityData::path2) + file; }

// Plain digits, ten at most, keep std::stod from throwing and the double exact; a sign, space or
// decimal point gives none.
std::optional<double> wholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stod(text);
}

}  // namespace

// The start is half a row left of 402, and the cells then step by 114. For three cells it is 402 -
// (315 + 20) / 2 = 234.5, followed by 348.5 and 462.5.
double ActivityFRUI::cellX(int i, int n) { return 402 - (105.0 * n + 10.0 * (n - 1)) / 2 + 114.0 * (i - 1); }

void ActivityFRUI::ctor() {
  sceneName = "common";
  auto base = engine::ui::Layout::create();
  base->setContentSize(kSize);
  base->setTouchEnabled(true);
  addChild(base);
  setContentSize(kSize);
  auto bg = engine::ui::ImageView::create(local("bg_fr.png"));
  bg->setAnchorPoint({0, 0});
  base->addChild(bg);
  bgImage = bg;
  auto button = engine::ui::Button::create(local("btn_recharge.png"));
  button->setPosition(326, 41);
  base->addChild(button, 2);
  btn = button;
  // The button belongs to this window, so a strong reference in its callback could keep the window
  // alive through its own child.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  TeamCommon::createButton(btn, [weak] {
    if (auto w = std::dynamic_pointer_cast<ActivityFRUI>(weak.lock())) w->onButton();
  });
  initRewardList();
}

// Follows the Global row to a Reward row and its coins. A missing row or missing data leaves the
// window without cells and without a log entry; text that is no whole number is logged.
void ActivityFRUI::initRewardList() {
  std::vector<trans::S3UInt32> coins;
  if (auto global = server::findGlobal("first_pay_coin"); global && global->data) {
    if (auto id = wholeNumber(*global->data)) {
      if (auto row = server::findReward(*id)) {
        for (const auto& t : row->coins) {
          // The test skips unused entries and also keeps a negative cate from wrapping to a huge
          // unsigned value in the cast.
          if (t.cate > 0) coins.push_back({static_cast<std::uint32_t>(t.cate), static_cast<std::uint32_t>(t.objid),
                                           static_cast<std::uint32_t>(t.val)});
        }
      }
    } else {
      core::logMgr().error("Global first_pay_coin is no Reward id: ", *global->data);
    }
  }
  const int n = static_cast<int>(coins.size());
  for (int i = 1; i <= n; ++i) {
    auto item = createItem(coins[static_cast<std::size_t>(i) - 1]);
    // n still counts a cell that could not be made, so its place stays empty and the other cells
    // do not shift.
    if (!item || !item->node) continue;
    item->node->setPosition(cellX(i, n), 137);
    if (auto base = bgImage ? bgImage->getParent() : nullptr) base->addChild(item->node, 1);
    if (i == 1) createBtnEffect(item->node);
    // The parent holds the node alone; this list keeps the BagItem object until dispose.
    items.push_back(item);
  }
}

BagItemPtr ActivityFRUI::createItem(const trans::S3UInt32& reward) {
  auto item = BagItem::create();
  if (!item || !item->node) return item;
  if (item->item_num_line) item->item_num_line->setVisible(false);
  if (item->btn_item_delect) item->btn_item_delect->setVisible(false);
  item->setReward(reward);
  item->showTips(true);
  return item;
}

void ActivityFRUI::createBtnEffect(const engine::NodePtr& cell) {
  const engine::Size s = cell->getContentSize();
  display::ArmatureSprite::addArmatureEx(kEffectFolder, kEffect, "main", cell, s.width / 2, s.height / 2 - 3, {}, 0,
                                         display::ArmatureSprite::kFromData, display::ports::kScenePool);
}

void ActivityFRUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<ActivityFRUI>(weak.lock()); };
  onUpdate_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto w = self()) w->updateData();
  });
  core::eventMgr().addListener(core::EventType::UserPayUpdate, onUpdate_);
  core::eventMgr().addListener(core::EventType::UserVarUpdate, onUpdate_);
  // Without this first refresh the button would keep the look ctor gave it until a pay or variable
  // event came. The zero delay runs it apart from onShow itself.
  performWithDelay(
      [self] {
        if (auto w = self()) w->updateData();
      },
      0);
}

void ActivityFRUI::onClose() {
  // Looked up as a pointer, so a close without an event manager skips the removal. onUpdate_ is
  // the same handler that onShow added, which is why it is a member.
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserPayUpdate, onUpdate_);
    events->removeListener(core::EventType::UserVarUpdate, onUpdate_);
  }
}

void ActivityFRUI::dispose() { items.clear(); }

void ActivityFRUI::updateData() {
  auto b = std::dynamic_pointer_cast<engine::ui::Button>(btn);
  if (!b) return;
  // Shown again first, because an earlier refresh may have hidden it for a gift already taken.
  b->setVisible(true);
  if (!ActivityData::hasFirstRecharge()) {
    b->loadTextureNormal(local("btn_recharge.png"));
    b->setPositionX(326);
  } else if (!ActivityData::hasGetedFR()) {
    b->loadTextureNormal(local("btn_get.png"));
    b->setPositionX(370);
  } else {
    b->setVisible(false);
  }
}

void ActivityFRUI::onButton() {
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) a->save("UI", "ActivityFRUI click btn");
  // The claim is decided by the model's state now, not by the texture last drawn on the button.
  if (ActivityData::isCanGet()) {
    core::command().run(ActivityData::kFirstRecharge);
    return;
  }
  core::command().run("ui hide", {std::string(kName)});
  core::command().run("ui show", {std::string("VipPayUI"), std::int64_t{manager::SPECIAL}});
}

void registerActivityFRWindow() { ui::createUIClassEx<ActivityFRUI>(ActivityFRUI::kName, ui::kPopSmallToBig); }

}  // namespace game
