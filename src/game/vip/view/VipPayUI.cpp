/*
 * Runs the recharge window, which switches between a row of pay entries and a list of privileges
 * with a pack panel beside it. ctor finds the controls and builds the panel, onShow subscribes to
 * the payment events and draws, and those events draw again until onClose or dispose unsubscribes.
 * switch_ holds the current view and sLevel the browsed level; refresh sets sLevel back to the
 * player's own. A tap on an entry goes through checks and a confirmation before the platform is
 * asked to pay.
 */
#include "game/vip/view/VipPayUI.h"

#include <algorithm>

#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "display/ProgramMgr.h"
#include "game/pay/PayData.h"
#include "game/player/GameData.h"
#include "game/player/view/TeamCommon.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/PlatformSdk.h"
#include "server/tables/ItemTables.h"
#include "ui/ControlEdits.h"
#include "ui/LayoutCopies.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

constexpr const char* kPicturePrivilege = "vip_btn_privilege.png";
constexpr const char* kPictureRecharge = "vip_btn_recharge.png";
constexpr const char* kEntryBackground = "image/ui/VipUI/vip_gift_bg.png";
constexpr double kEntryGap = 10;
constexpr double kLineHeight = 30;
constexpr double kLineFont = 20;
constexpr engine::Color4B kDescriptionColour{120, 230, 90, 255};
constexpr engine::Color4B kPrivilegeColour{250, 225, 160, 255};
// The privilege area's width alone and beside the pack panel.
constexpr double kRightFull = 840, kRightNarrow = 300;

using ui::setImage;
using ui::setShown;
using ui::setText;

int playerVip() {
  return static_cast<int>(gameData().getSimpleDataByKey("vip_level").value_or(0));
}

// A level without a row needs 0 experience, which the bar shows as full.
double levelXp(int level) {
  auto row = server::findLevel(level);
  return row ? row->vip_xp.value_or(0) : 0;
}

void trail(const std::string& text) { manager::saveTrail("UI", text); }

// The content size leaves out the node's own scale, so it is multiplied in to get the width on
// screen. Nodes that are not texts count as 0.
double textWidth(const engine::NodePtr& n) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getContentSize().width * t->getScaleX();
  return 0;
}

// Gives null once the window is gone, which lets late callbacks end without doing anything.
std::shared_ptr<VipPayUI> self(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<VipPayUI>(weak.lock());
}

}  // namespace

// --- pay entry ------------------------------------------------------------------------

std::unique_ptr<PayRender> PayRender::create(server::PayPtr row) {
  auto node = ui::getLayoutCopy(kLayout);
  // Without a layout there is no entry; showPayItem leaves such a row out and puts the next one in
  // its place.
  if (!node) return nullptr;
  auto r = std::make_unique<PayRender>();
  r->node = node;
  // The tap handler keeps a plain pointer, so the render has to outlive the taps on its node.
  PayRender* raw = r.get();
  ui::createScaleButton(node);
  ui::addTouchEnded(node, [raw](const display::TouchArgs&) { raw->onTap(); });
  r->setRender(row);
  return r;
}

// Concerns the layout the entries have in common, not a single entry, so the window calls it once,
// after dropping its entries.
void PayRender::dispose() {
  if (auto* copies = core::Services::current().find<ui::LayoutCopies>()) copies->forget(kLayout);
}

void PayRender::setRender(const server::PayPtr& row) {
  // The row is stored even when it is null: the old texts then stay, but a tap finds no data and
  // ends.
  data = row;
  if (!row || !node) return;
  auto& pay = payData();
  const bool card = PayData::cheakIsMoon(*row);
  // Card state is looked up just for cards and the bonus just for diamond packs; the other
  // argument gets a neutral value.
  const auto texts = vip_pay::entryTexts(*row, card, card ? pay.checkCardValid(*row) : pay::CardState{},
                                         card ? 0 : pay.getGivePresent(*row));
  auto at = [this](std::string_view path) { return ui::fieldIn(node, path); };
  setShown(at("txt_give"), texts.give.has_value());
  if (texts.give) setText(at("txt_give"), *texts.give);
  setText(at("txt_title"), texts.title);
  setText(at("txt_cost"), texts.cost);
  setImage(at("pay_icon"), texts.icon);
  setImage(at("pay_bg"), kEntryBackground);
  setText(at("con_dia.txt_dia"), texts.diamonds);
  // The number and the diamond centred together across the entry.
  auto number = at("con_dia.txt_dia"), picture = at("con_dia.img_dia"), box = at("con_dia");
  if (number && picture && box) {
    const double w = textWidth(number), pw = picture->getContentSize().width;
    // In a box 200 wide, a number of 60 and a picture of 30 leave 110, so the number starts at 55
    // and the picture at 115, ending 55 short of the right edge.
    const double left = (box->getContentSize().width - w - pw) / 2;
    number->setAnchorPoint({0, 0.5});
    number->setPositionX(left);
    picture->setAnchorPoint({0, 0.5});
    picture->setPositionX(left + w);
  }
}

void PayRender::onTap() {
  trail("PayRender click PayRender");
  if (!data) return;
  const core::Value& login = core::config().login_data;
  // Paying is open when the login data is an object whose "pay" is 1; a missing value counts as 0
  // and is turned away.
  if (!login.isObject() || login.get("pay").intOr(0) != 1) {
    manager::floatingTips().showError("该功能尚未开启");
    return;
  }
  const bool card = PayData::cheakIsMoon(*data);
  // Only a permanent card is refused here. A card with time left can be bought again.
  if (card && payData().checkCardValid(*data).permanent) {
    manager::floatingTips().showError("已购买！");
    return;
  }
  // The callbacks hold the row and not this entry, because a refresh may destroy the entry while
  // the box is still open.
  server::PayPtr offer = data;
  manager::messageBoxes().showMsgBox(vip_pay::confirmText(*offer, card), [offer] {
    // The platform is called a frame later, after the box's own callback has returned.
    core::timerMgr().runNextFrame([offer] {
      auto& config = core::config();
      const std::string name = offer->name.value_or("");
      const auto& setting = config.data.get(vip_pay::kCallbackSetting);
      const std::string platform = config.platform.get("name").stringOr("");
      // A setting that is missing or not a string falls back to the built-in pattern.
      auto url = vip_pay::callbackUrl(setting.isString() ? setting.asString() : vip_pay::kDefaultCallbackUrl,
                                      config.data.get("host").stringOr(""), platform);
      if (!url) {
        core::logMgr().error("PayRender: platform name \"", platform,
                             "\" is empty or leaves its folder; the purchase is not handed over");
        return;
      }
      sdk::platformSdk().pay(offer->pay.value_or(0), name, *url, vip_pay::extraData(gameData().id, name));
    });
  });
}

// --- window ---------------------------------------------------------------------------

void VipPayUI::ctor() {
  sceneName = "common";
  isUpRoleTopView = true;
  vip_num = field("vip_num");
  exp_bar = field("exp_bar");
  // writeLine addresses these texts by index, so the order matters: 1 is the yuan, 3 the days, 5
  // the target level. A missing control is stored as null and keeps its place.
  for (const char* name : {"txt_first", "txt_rmb", "txt_mid", "txt_day", "txt_last", "txt_vip_lev"})
    txtObjList.push_back(field(name));
  btn_switch = field("btn_switch");
  pay_layer = field("pay_layer");
  con_pay = field("pay_layer.con_pay");
  right_layer = field("right_layer");
  vip_lev = field("right_layer.vip_lev");
  img_privilege = field("right_layer.img_privilege");
  con_right = field("right_layer.con_right");
  btn_prev = field("right_layer.btn_prev");
  btn_next = field("right_layer.btn_next");
  img_bg = field("img_bg");
  img_badge = field("img_bg.img_badge");

  // The buttons are part of this window, so strong pointers in their handlers would form a cycle
  // and keep it alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  TeamCommon::createButton(btn_switch, [weak] {
    if (auto w = self(weak)) w->onSwitch();
  });
  TeamCommon::createButton(btn_prev, [weak] {
    if (auto w = self(weak)) w->onStep(-1);
  });
  TeamCommon::createButton(btn_next, [weak] {
    if (auto w = self(weak)) w->onStep(1);
  });

  activityui = VipBuyUI::create();
  if (activityui && activityui->node && right_layer) {
    // The panel stands 20 points right of the narrowed privilege list, so its place depends on
    // kRightNarrow.
    activityui->node->setPosition(kRightNarrow + 20, 20);
    activityui->node->setScale(0.7);
    right_layer->addChild(activityui->node, 2);
  }
  if (activityui) {
    activityui->setLevel(1);
    activityui->onShow();
  }
  switch_ = PAY;
  sLevel = 1;
}

void VipPayUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The window may be gone by the next frame, hence the lock. The flag outlasts a close, so
  // showing the same window again does not stack a second set of effects.
  core::timerMgr().runNextFrame([weak] {
    auto w = self(weak);
    if (!w || w->effectsAdded_) return;
    w->effectsAdded_ = true;
    display::ArmatureSprite::addArmatureEx(kEffects, "vip-tx-01", kName, w->img_badge, 0, 0, {}, 1, 1);
    display::ArmatureSprite::addArmatureEx(kEffects, "vip-tx-02", kName, w->btn_switch, 0, 0, {}, 1, 1);
  });
  listen();
  refresh(true);
}

void VipPayUI::onClose() {
  unlisten();
  if (activityui) activityui->onClose();
}

void VipPayUI::dispose() {
  unlisten();
  entries.clear();
  PayRender::dispose();
}

void VipPayUI::listen() {
  // Dropping the old subscriptions first keeps a second onShow without a close from doubling them.
  unlisten();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto h = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = self(weak)) w->refresh();
  });
  // The list is kept as a member because unlisten needs the same entries to remove them. The three
  // events share one handler, which redraws the whole window.
  events_ = {{core::EventType::CheckPayOK, h}, {core::EventType::PRPayMonthCardList, h},
             {core::EventType::UserPayUpdate, h}};
  core::eventMgr().addList(events_);
}

void VipPayUI::unlisten() {
  // The services may already be torn down at this point; the list is cleared either way, which
  // makes repeated calls harmless.
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* ev = root->find<core::EventMgr>()) ev->removeList(events_);
  }
  events_.clear();
}

void VipPayUI::refresh(bool first) {
  const int v = std::min(playerVip(), pay::kVipMax);
  // Level 0 has no privilege page, so browsing starts at 1, while the header below still shows 0.
  sLevel = v == 0 ? 1 : v;
  updateVipUpPanel(v);
  if (first) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // On the first showing the header is filled at once and the view a frame later. The level is
    // captured, so both parts are drawn for the same one.
    core::timerMgr().runNextFrame([weak, v] {
      if (auto w = self(weak)) w->updateVipLayout(v);
    });
  } else {
    updateVipLayout(v);
  }
}

void VipPayUI::updateVipUpPanel(int level) {
  setText(vip_num, std::to_string(level));
  const double xp = gameData().getSimpleDataByKey("vip_xp").value_or(0);
  // The row of the current level says what the next one takes. With 1000 needed and 400 held the
  // bar stands at 40 percent, and the missing 600 reads as 60 yuan and 6 days.
  const double need = levelXp(level);
  if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(exp_bar)) bar->setPercent(vip_pay::barPercent(xp, need));
  updateVipUpgradeTitle(need - xp, level);
}

void VipPayUI::updateVipUpgradeTitle(double missing, int level) { writeLine(vip_pay::headerLine(level, missing)); }

void VipPayUI::writeLine(const vip_pay::UpgradeLine& line) {
  // The indexes below need the full set of six, which ctor provides.
  if (txtObjList.size() != 6) return;
  setText(txtObjList[0], line.first);
  setText(txtObjList[1], line.rmb);
  setText(txtObjList[3], line.day);
  setText(txtObjList[5], line.vipLev);
  setShown(txtObjList[2], line.midShown);
  setShown(txtObjList[3], line.midShown);
  // One line from the first text's left edge, closing up over hidden texts.
  if (!txtObjList[0]) return;
  // Measured after the texts are set, since their widths count. A first text at 100, 40 wide with
  // anchor 0.5, starts at 80 and the next at 120. The loop then moves the anchors to the left
  // edge, so a later call finds the same start again.
  double x = txtObjList[0]->getPositionX() - txtObjList[0]->getAnchorPoint().x * textWidth(txtObjList[0]);
  for (const auto& t : txtObjList) {
    if (!t || !t->isVisible()) continue;
    t->setAnchorPoint({0, t->getAnchorPoint().y});
    t->setPositionX(x);
    x += textWidth(t);
  }
}

void VipPayUI::updateVipLayout(int level) {
  const bool pay = switch_ == PAY;
  if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(btn_switch))
    b->loadTextureNormal(pay ? kPicturePrivilege : kPictureRecharge, engine::ui::TextureResType::kPlist);
  setShown(pay_layer, pay);
  setShown(right_layer, !pay);
  if (pay) {
    showPayItem(payData().getPayDataList());
  } else {
    showRightContent(level == 0 ? 1 : level);
  }
  updateSize();
}

void VipPayUI::showPayItem(const std::vector<server::PayPtr>& rows) {
  auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_pay);
  if (!scroll) return;
  // The nodes leave the scroll view before the entries are destroyed, because their tap handlers
  // point to those entries.
  for (const auto& e : entries)
    if (e->node) e->node->removeFromParent();
  entries.clear();
  double x = 0, height = scroll->getContentSize().height;
  for (const auto& row : rows) {
    auto entry = PayRender::create(row);
    if (!entry) continue;
    const auto size = entry->node->getContentSize();
    entry->node->setAnchorPoint({0, 0.5});
    entry->node->setPosition(x, height / 2);
    scroll->addChild(entry->node);
    x += size.width + kEntryGap;
    entries.push_back(std::move(entry));
  }
  // After the loop x stands one gap too far: three entries 100 wide give 330 and a row of 320.
  // With no entries it would be -10, and the view's own width is used.
  scroll->setInnerContainerSize({std::max(x - kEntryGap, scroll->getContentSize().width), height});
  scroll->jumpToLeft();
}

void VipPayUI::showRightContent(int level) {
  if (level <= 0) level = 1;
  auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_right);
  if (scroll) scroll->getInnerContainer()->removeAllChildren();
  setText(vip_lev, std::to_string(level));
  if (vip_lev && img_privilege) {
    img_privilege->setAnchorPoint({0, 0.5});
    // The picture's left edge goes to the number's right edge, so this has to follow the new
    // number.
    img_privilege->setPositionX(vip_lev->getPositionX() + (1 - vip_lev->getAnchorPoint().x) * textWidth(vip_lev));
  }
  const auto lines = payData().obtainPrivilegeList(level);
  // Done before the check for the scroll view, so the step buttons are right even when the list
  // cannot be drawn.
  setBtnEnabled(level, playerVip());
  if (!scroll) return;
  const double width = scroll->getContentSize().width, view = scroll->getContentSize().height;
  // Never lower than the view, because y counts from the bottom and a short list would otherwise
  // hang at the lower end. Four lines need 120; in a view of 200 they start at 200, 170, 140 and
  // 110.
  const double height = std::max(view, kLineHeight * static_cast<double>(lines.size()));
  scroll->setInnerContainerSize({width, height});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto t = engine::ui::Text::create(std::to_string(i + 1) + ". " + lines[i].rights, "", kLineFont);
    t->setTextColor(lines[i].icon == 0 ? kDescriptionColour : kPrivilegeColour);
    t->setAnchorPoint({0, 1});
    t->setPosition(0, height - kLineHeight * static_cast<double>(i));
    scroll->addChild(t);
  }
  scroll->jumpToTop();
}

void VipPayUI::showUpgradeCondition() {
  const int p = playerVip();
  updateSize();  // sets the pack panel to the shown level and refreshes it, or closes it
  const double xp = gameData().getSimpleDataByKey("vip_xp").value_or(0);
  // For a level below the player's own there is no line, and the one already shown stays.
  if (auto line = vip_pay::browsedLine(sLevel, p, xp, levelXp)) writeLine(*line);
}

void VipPayUI::updateSize() {
  auto width = [this](double w) {
    if (con_right) con_right->setContentSize({w, con_right->getContentSize().height});
  };
  // The panel belongs to the privilege view and to levels 1 to 10. Stepping from 10 to 11 hides it
  // and widens the list from 300 to 840 points.
  const bool packShown = switch_ == RIGHTS && sLevel >= vip_pay::kPackLevelFrom && sLevel <= vip_pay::kPackLevelTo;
  if (activityui && activityui->node) activityui->node->setVisible(packShown);
  if (packShown) {
    activityui->setLevel(sLevel);
    activityui->onShow();
    width(kRightNarrow);
  } else {
    if (activityui) activityui->onClose();
    width(kRightFull);
  }
}

void VipPayUI::setBtnEnabled(int shown, int playerLevel) {
  const auto steps = vip_pay::stepButtons(shown, playerLevel);
  // Remembered for onStep, which turns a press away by these flags.
  prevCanHandel = steps.prev;
  nextCanHandel = steps.next;
  setBtnStale(btn_prev, steps.prev);
  setBtnStale(btn_next, steps.next);
}

// Changes just the look of the button; the press still arrives and is judged in onStep.
void VipPayUI::setBtnStale(const engine::NodePtr& button, bool enabled) {
  if (!button) return;
  if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
    if (enabled) {
      programs->setNormal(button.get());
    } else {
      programs->setGray(button.get());
    }
  }
}

void VipPayUI::onSwitch() {
  trail("VipPayUI click btn_switch");
  switch_ = switch_ == PAY ? RIGHTS : PAY;
  // Also takes the browsed level back to the player's own, so a switch does not keep the page that
  // was open.
  refresh();
}

void VipPayUI::onStep(int by) {
  const bool enabled = by < 0 ? prevCanHandel : nextCanHandel;
  if (!enabled) {
    // A press on a greyed button redraws the current page and leaves no trail entry.
    showRightContent(sLevel);
    return;
  }
  trail(by < 0 ? "VipPayUI click btn_prev" : "VipPayUI click btn_next");
  // The flags have already checked the step against the player's limit; the clamp holds the level
  // within the table's range as well.
  sLevel = std::clamp(sLevel + by, 1, pay::kVipMax);
  showRightContent(sLevel);
  // Comes after the level has changed, since both the pack panel and the upgrade line are drawn
  // from sLevel.
  showUpgradeCondition();
}

void registerVipPayWindow() { ui::createUIClass<VipPayUI>(VipPayUI::kName, VipPayUI::kLayout, ui::kPopSmallToBig); }

}  // namespace game
