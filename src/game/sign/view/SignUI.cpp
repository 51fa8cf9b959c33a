/*
 * Shows the sign-in week, the reward previews and the claim buttons, all drawn from SignData. A
 * press checks the model again and sends a request; the reply updates the model, whose event
 * brings the window back to updateData. That method redraws everything, so no view state has to be
 * patched by hand. The cells and the window share model.cangetIndex: setData stores the signable
 * cell there, and updateData then places the glow on it. Callbacks hold weak pointers, so a late
 * event or press on a destroyed window does nothing.
 */
#include "game/sign/view/SignUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/player/ItemData.h"
#include "game/player/view/TeamCommon.h"
#include "game/session/Session.h"
#include "game/sign/SignData.h"
#include "manager/ActionMgr.h"
#include "platform/engine/Director.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"
#include "ui/ports/CoinData.h"

namespace game {

namespace {

namespace c = trans::consts;

using ui::fieldIn;
using ui::setImage;
using ui::setShown;
using ui::setText;
using ui::setUsable;
void trail(const std::string& text) { manager::saveTrail("UI", text); }
std::vector<trans::S3UInt32> coinsOf(const server::TripleList& list) {
  std::vector<trans::S3UInt32> out;
  for (const auto& t : list) {
    // Triples without a positive category are dropped, so they take up no reward cell.
    if (t.cate > 0) out.push_back({static_cast<std::uint32_t>(t.cate), static_cast<std::uint32_t>(t.objid),
                                   static_cast<std::uint32_t>(t.val)});
  }
  return out;
}

}  // namespace

std::shared_ptr<SignItem> SignItem::create(int index) {
  auto item = std::make_shared<SignItem>();
  item->index = index;
  item->node = ui::getLayout(kLayout);
  item->img_day = fieldIn(item->node, "img_day");
  item->fla_day = fieldIn(item->node, "fla_day");
  item->fla_done = fieldIn(item->node, "fla_done");
  item->btn = fieldIn(item->node, "btn");
  // The item holds its node, and the node's press callback would hold the item; a weak pointer
  // keeps that from becoming a cycle that is never freed.
  std::weak_ptr<SignItem> weak = item;
  auto press = [weak] {
    if (auto self = weak.lock()) self->onPress();
  };
  TeamCommon::createButton(item->btn, press);
  TeamCommon::createButton(item->node, press);
  return item;
}

// Redraws the cell for one shifted time. Cells are reused on each update, so everything is first
// hidden and disabled, and the branches below turn on what applies. A past day that was not signed
// matches none of the last three branches and shows neither button nor done mark.
void SignItem::setData(std::int64_t shifted) {
  time = shifted;
  auto& model = signData();
  setUsable(node, false);
  setShown(fla_day, false);
  setShown(fla_done, false);
  setShown(btn, false);
  ui::setButtonPoint(btn, false);
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(img_day)) {
    i->loadTexture("SignUI/day_" + std::to_string(index) + ".png", engine::ui::TextureResType::kPlist);
  }
  const int day = model.getCountInOpenDay(shifted);
  // Dates before the opening, or an unknown opening, leave the cell with its weekday picture
  // alone.
  if (day <= 0) return;
  const int d = model.getDifDay(shifted, model.getCurrentSeverTime());
  auto flag = std::dynamic_pointer_cast<engine::ui::ImageView>(fla_day);
  // The opening day keeps its own flag even when it is also today, since day == 1 is tested first
  // for the picture.
  if (day == 1 || d == 0) {
    setShown(fla_day, true);
    if (flag) flag->loadTexture(day == 1 ? "SignUI/fla_open_day.png" : "SignUI/fla_today.png",
                                engine::ui::TextureResType::kPlist);
  }
  auto button = std::dynamic_pointer_cast<engine::ui::Button>(btn);
  if (model.canSign(shifted)) {
    if (button) button->loadTextureNormal("SignUI/btn_sign1.png", engine::ui::TextureResType::kPlist);
    setShown(btn, true);
    setUsable(btn, true);
    if (auto dot = ui::setButtonPoint(btn, true)) dot->setScale(0.8);
    setUsable(node, true);
    // Tells updateData which cell gets the glow; the index counts from 1, and 0 means none.
    model.cangetIndex = index;
  } else if (model.hasSign(shifted)) {
    setShown(fla_done, true);
  } else if (d > 0) {
    // A coming day shows the waiting picture on a button that cannot be pressed.
    if (button) button->loadTextureNormal("SignUI/btn_await2.png", engine::ui::TextureResType::kPlist);
    setShown(btn, true);
    setUsable(btn, false);
  }
}

void SignItem::onPress() {
  trail("[SignItem] click [btn]");
  // The state may have changed since the cell was drawn, so today's right to sign is checked
  // again. The request carries no day.
  if (signData().canSign()) session().send_msg(trans::PQSign{});
}

void SignUI::ctor() {
  sceneName = "common";
  // The red points are frames of the common sheet.
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Locks the weak pointer at each press, so the button callbacks below do not keep the window
  // alive.
  auto self = [weak] { return std::dynamic_pointer_cast<SignUI>(weak.lock()); };
  auto days = field("days");
  for (int k = 1; k <= 7; ++k) {
    auto item = SignItem::create(k);
    if (days && item->node) {
      days->addChild(item->node);
      // Cells stand 120 apart, from 0 for the first to 720 for the seventh.
      item->node->setPositionX((k - 1) * 120.0);
    }
    items.push_back(item);
  }
  for (const char* name : {"txt_count", "txt_count_sum", "txt_count_title", "txt_haohua_title", "txt_getted_normal",
                           "txt_getted_haohua", "txt_getted_sun", "btn_get_normal", "bg_haohua"}) {
    field(name);
  }
  setText(field("txt_getted_normal"), kTomorrow);
  setText(field("txt_getted_haohua"), kRechargeTomorrow);
  setShown(field("txt_getted_sun"), false);
  setShown(field("btn_get_normal"), false);
  TeamCommon::createButton(field("btn_get_haohua"), [self] {
    if (auto w = self()) w->onGetHaohua();
  });
  TeamCommon::createButton(field("btn_haohua"), [self] {
    if (auto w = self()) w->onHaohua();
  });
  TeamCommon::createButton(field("btn_get_sum"), [self] {
    if (auto w = self()) w->onGetSum();
  });
  display::ArmatureSprite::addArmatureEx("image/armature/ui/SignUI/", "hhjlgx4-tx-01", kName, field("bg_haohua"), 0, 0,
                                         {}, 0, 1);
  display::ArmatureSprite::addArmatureEx("image/armature/ui/TeamUpgradeUI/", "zdsj-zdqdangx-tx-01", kName,
                                         field("btn_haohua"), 0, 0, {}, 0, 1);
}

void SignUI::onShow() {
  // Forces a fresh flag, since the cached one may date from before the window opened.
  signData().getCanGet(true);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  onMark_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = std::dynamic_pointer_cast<SignUI>(weak.lock())) w->updateData();
  });
  core::eventMgr().addListener(core::EventType::UserMarkUpdate, onMark_);
  core::eventMgr().addListener(core::EventType::UserMarkReward, onMark_);
  // The first fill is put off through a zero delay rather than run inside onShow; the weak pointer
  // covers a window that is gone by then.
  performWithDelay(
      [weak] {
        if (auto w = std::dynamic_pointer_cast<SignUI>(weak.lock())) w->updateData();
      },
      0);
}

void SignUI::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    // Removal passes the same onMark_ handler that onShow registered, so the two methods must stay
    // in step on the event types.
    events->removeListener(core::EventType::UserMarkUpdate, onMark_);
    events->removeListener(core::EventType::UserMarkReward, onMark_);
  }
}

void SignUI::dispose() {
  // The glow hangs on a cell's node, so it is detached before the cells are released.
  if (glow) glow->removeFromParent();
  glow.reset();
  items.clear();
}

// Fills a fixed row or column of reward cells named prefix1, prefix2 and so on, hiding those
// without a coin. Coins beyond count are not shown.
void SignUI::fillCells(const char* prefix, const std::vector<trans::S3UInt32>& coins, int count, bool stacked) {
  for (int i = 0; i < count; ++i) {
    auto cell = field(std::string(prefix) + std::to_string(i + 1));
    if (!cell) continue;
    const bool has = static_cast<std::size_t>(i) < coins.size();
    setShown(cell, has);
    if (!has) continue;
    const double n = static_cast<double>(std::min<std::size_t>(coins.size(), static_cast<std::size_t>(count)));
    // Centres the used cells around 0 at a spacing of 100: two coins land at -50 and 50, three at
    // -100, 0 and 100. Because n is capped at count, five coins in four cells still spread from
    // -150 to 150.
    const double offset = (i - (n - 1) / 2) * 100;
    if (stacked) cell->setPositionY(offset);
    else cell->setPositionX(offset);
    const auto& coin = coins[i];
    // Quality 3 picks the frame for coins that are not items, and for items with no row or no
    // quality.
    int quality = 3;
    if (coin.cate == c::kCoinItem) {
      if (auto row = server::findItem(coin.objid)) quality = static_cast<int>(row->quality.value_or(3));
    }
    setImage(fieldIn(cell, "frame"), ItemData::getItemBgUrl(quality));
    const std::string icon = ui::coinData().getCoinUrl(coin.cate, coin.objid).value_or("");
    // Without a picture the icon and number are hidden, yet the cell and its frame stay, so the
    // centring of the others still holds.
    if (icon.empty()) {
      core::logMgr().debug("路径不存在：", coin.cate, coin.objid);
      setShown(fieldIn(cell, "icon"), false);
      setShown(fieldIn(cell, "num"), false);
      continue;
    }
    setShown(fieldIn(cell, "icon"), true);
    setShown(fieldIn(cell, "num"), true);
    setImage(fieldIn(cell, "icon"), icon);
    setText(fieldIn(cell, "num"), std::to_string(coin.val));
  }
}

void SignUI::updateData() {
  auto& model = signData();
  // Must be cleared before the cells are filled, or yesterday's signable cell would keep the glow
  // when nothing can be signed.
  model.cangetIndex = 0;
  const auto week = model.getItemTimeList();
  for (std::size_t k = 0; k < items.size() && k < week.size(); ++k) items[k]->setData(week[k]);
  auto normal = model.getCurJSinData(false);
  auto luxury = model.getCurJSinData(true);
  fillCells("normal.normal_", normal ? coinsOf(normal->rewards) : std::vector<trans::S3UInt32>{}, 4, false);
  fillCells("bg_haohua.haohua_", luxury ? coinsOf(luxury->haohua_rewards) : std::vector<trans::S3UInt32>{}, 4, false);
  // Without a count this asks for the next untaken total; a null row empties both cells.
  auto sum = model.getNextTotalReward();
  fillCells("sum.sum_", sum ? coinsOf(sum->rewards) : std::vector<trans::S3UInt32>{}, 2, true);

  setText(field("txt_count"), std::to_string(model.getCount()));
  setText(field("txt_count_sum"), std::to_string(model.getCount()) + "/" + std::to_string(model.getNextCount()));
  setShown(field("txt_getted_normal"), model.getCountInOpenDay() > 0 && model.hasSign());
  auto getHaohua = field("btn_get_haohua");
  // One of three states shows for the luxury reward: the claim button when it is due, the taken
  // text once claimed, or the button leading to the recharge window.
  const bool luxuryDue = model.canGetHaoHua();
  setShown(getHaohua, luxuryDue);
  setUsable(getHaohua, luxuryDue);
  ui::setButtonPoint(getHaohua, luxuryDue);
  setShown(field("txt_getted_haohua"), !luxuryDue && model.hasGetHaoHua());
  setShown(field("btn_haohua"), !luxuryDue && !model.hasGetHaoHua());
  auto getSum = field("btn_get_sum");
  const bool sumDue = model.canGetSum();
  // This button stays visible and is merely disabled until a total is due.
  setShown(getSum, true);
  setUsable(getSum, sumDue);
  ui::setButtonPoint(getSum, sumDue);

  if (model.cangetIndex > 0) {
    auto cell = items[static_cast<std::size_t>(model.cangetIndex - 1)]->node;
    // The glow is kept if it already sits on the right cell; otherwise it is removed and built
    // again on the new one, so repeated updates do not restart or stack it.
    if (glow && glow->getParent() != cell) {
      glow->removeFromParent();
      glow.reset();
    }
    if (!glow && cell) {
      glow = display::ArmatureSprite::addArmatureEx("image/armature/ui/SignUI/", "qdgx2-tx-01", kName, cell, 0, 0, {},
                                                    0, 1);
    }
  } else if (glow) {
    glow->removeFromParent();
    glow.reset();
  }
}

void SignUI::onGetHaohua() {
  trail("[SignUI] click [btn_get_haohua]");
  // The claim also needs a reward row, so nothing is sent when the table has none for the day.
  if (signData().canGetHaoHua() && signData().getCurJSinData(true)) session().send_msg(trans::PQTakeHaohuaReward{});
}

void SignUI::onHaohua() {
  trail("[SignUI] click [btn_haohua]");
  // This window is taken down before the recharge window is asked for; without a pop manager just
  // the second step runs.
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(kName);
  core::command().run("ui show", {std::string("VipPayUI"), std::int64_t{manager::SPECIAL}});
}

void SignUI::onGetSum() {
  trail("[SignUI] click [btn_get_sum]");
  // Checked again at the press, and the row is looked up anew, so the id sent matches the total
  // that is due now.
  if (!signData().canGetSum()) return;
  if (auto row = signData().getNextTotalReward()) {
    trans::PQTakeSignSumReward q;
    q.reward_id = static_cast<std::uint32_t>(row->id);
    session().send_msg(q);
  }
}

void registerSignWindows() { ui::createUIClass<SignUI>(SignUI::kName, SignUI::kLayout, ui::kPopSmallToBig); }

}  // namespace game
