/*
 * Lets the player pick one of four paper professions, confirm the price in stars and send the
 * request to learn it. The two windows share no pointers: the first leaves the choice and the
 * star's position in PaperSkillData, and the second reads them when it is shown and again on yes.
 * That is why onSelect stores both before it opens the confirmation. The request is sent after the
 * stars have flown, and the windows give way to the paper making window only when an event finds a
 * learned skill in the data.
 */
#include "game/paper/view/PaperSelectUI.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "display/UIMgr.h"
#include "game/copy/CopyData.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/paperq.h"
#include "game/paper/view/PaperCreateUI.h"
#include "game/paper/view/PaperUICommon.h"
#include "game/player/CoinData.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
using P = PaperUICommon;
using TouchArgs = display::TouchArgs;

// The campaign map's material tab, opened next after a profession is learned.
constexpr int kCopyMaterialTab = 3;

using ui::setText;
using ui::setImage;
void touchable(const engine::NodePtr& n) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(true);
}
// Prefers the place where the widget says the touch began, then the point passed with the event,
// and uses the origin if neither is there.
engine::Vec2 touchPoint(const TouchArgs& a) {
  if (a.sender) return a.sender->getTouchBeganPosition();
  return a.point.value_or(engine::Vec2{});
}

// The window's layout frame is 50 smaller each way than its art.
void shrink(ui::UIWindow& w) {
  const engine::Size s = w.getContentSize();
  w.setContentSize({std::max(0.0, s.width - P::kShrink), std::max(0.0, s.height - P::kShrink)});
}

// The star icon holds the tip while pressed.
void starTip(const engine::NodePtr& star, const std::string& who) {
  // The handlers copy the window's name for the log and hold no pointer to the window, so nothing
  // needs locking here.
  if (!star) return;
  touchable(star);
  display::UIMgr::addTouchBegin(star, [who](const TouchArgs& a) {
    P::trail(who + " down star");
    P::showTips(touchPoint(a));
  });
  auto up = [who](const TouchArgs&) {
    P::trail(who + " up star");
    P::hideTips();
  };
  display::UIMgr::addTouchEnded(star, up);
  display::UIMgr::addTouchCancel(star, up);
}

// Turns a choice counted from 1 into a table entry: 1 gives element 0, while 0 or a number past
// the end gives null. The choice comes from shared data, so callers outside the fixed loops test
// the result.
const PaperSkillData::SkillDesc* descAt(int index) {
  if (index < 1 || index > static_cast<int>(PaperSkillData::skill_desc.size())) return nullptr;
  return &PaperSkillData::skill_desc[static_cast<std::size_t>(index - 1)];
}

}  // namespace

// --- PaperSkillSelectUI ------------------------------------------------------------------

void PaperSkillSelectUI::ctor() {
  sceneName = "common";
  isUpRoleTopView = true;
  shrink(*this);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The loop uses descAt(i) without a null check, so skill_desc must keep at least four entries.
  // The entry's name is also part of the node names and, in delayInit(), of the picture file, so
  // it must match the layout and the art.
  for (int i = 1; i <= 4; ++i) {
    const std::string name = descAt(i)->name;
    setText(field("text_bg." + name + "_cost"), "× " + std::to_string(PaperSkillData::getLearnCost(i)));
    auto pic = field("bg." + name);
    touchable(pic);
    // The index is captured by value, so each picture keeps its own number after the loop has
    // moved on.
    display::UIMgr::addTouchEnded(pic, [weak, i](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<PaperSkillSelectUI>(weak.lock())) self->onSelect(i);
    });
  }
  starTip(field("bg.star"), kName);
}

void PaperSkillSelectUI::delayInit() {
  setImage(field("head_figure"), P::kFolder + "head_figure.png");
  for (int i = 1; i <= 4; ++i) setImage(field("bg." + std::string(descAt(i)->name)), P::kFolder + descAt(i)->name + ".png");
  auto bg = field("bg");
  // Two effects for each profession column, one above the other; the x values in kEffectX follow
  // the order of the four columns.
  for (double x : kEffectX) {
    display::ArmatureSprite::addArmatureEx(P::kArmatures, "sgjn-xzhkgx-tx-01", kName, bg, x, 163);
    display::ArmatureSprite::addArmatureEx(P::kArmatures, "sgjn-xzyxjngx-tx-01", kName, bg, x, 320);
  }
}

void PaperSkillSelectUI::onShow() {
  setText(field("left_star"), P::fmt2("%d/%d", P::starsHeld(), P::starsTotal()));
}

void PaperSkillSelectUI::onSelect(int index) {
  P::trail(kName + " click selectbg");
  if (!descAt(index)) return;
  auto& m = paperSkillData();
  m.select_to_learn = index;
  // Stored in world coordinates because the stars are launched from another window, which cannot
  // reach this node. The offset is a point inside the star's own space. If the star is not found,
  // the earlier position stays.
  if (auto star = field("bg.star")) m.star_position = star->convertToWorldSpace({42, 45});
  P::showWindow(PaperSkillLearnConfirmUI::kName);
}

// --- PaperSkillLearnConfirmUI --------------------------------------------------------------

void PaperSkillLearnConfirmUI::ctor() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto yes = field("btn_yes");
  P::pressStyle(yes);
  display::UIMgr::addTouchEnded(yes, [weak](const TouchArgs&) {
    if (auto self = std::dynamic_pointer_cast<PaperSkillLearnConfirmUI>(weak.lock())) self->onYes();
  });
  auto no = field("btn_no");
  P::pressStyle(no);
  display::UIMgr::addTouchEnded(no, [weak](const TouchArgs&) {
    P::trail(kName + " click btn_no");
    if (auto self = std::dynamic_pointer_cast<PaperSkillLearnConfirmUI>(weak.lock())) self->close();
  });
  field("bg.Image_22");
}

// Fills the texts from the stored choice. A choice outside the table leaves them as they are, but
// the listener is added in any case, so onClose() always has a matching list to remove.
void PaperSkillLearnConfirmUI::onShow() {
  const auto* d = descAt(paperSkillData().select_to_learn);
  if (d) {
    setText(field("equip_text"), d->title);
    setText(field("occ_text"), d->occ);
    setText(field("cost_text"), "× " + std::to_string(PaperSkillData::getLearnCost(paperSkillData().select_to_learn)));
    char buf[128];
    std::snprintf(buf, sizeof buf, kAsk, d->title);
    setText(field("occ_confirm_text"), buf);
    setImage(field("bg.skill_png"), P::kFolder + d->name + ".png");
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  events_ = {{E::UserOther, core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                if (auto self = std::dynamic_pointer_cast<PaperSkillLearnConfirmUI>(weak.lock())) self->onUserOther();
              })}};
  core::eventMgr().addList(events_);
}

void PaperSkillLearnConfirmUI::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
}

// Takes the price from the choice again and stops if the choice is not in the table or stars are
// lacking. Otherwise the stars fly to the picture and the request follows at the end of the
// flight.
void PaperSkillLearnConfirmUI::onYes() {
  P::trail(kName + " click btn_yes");
  auto& m = paperSkillData();
  const auto* d = descAt(m.select_to_learn);
  const std::int64_t cost = PaperSkillData::getLearnCost(m.select_to_learn);
  if (!d || coinData().checkLackCoin(c::kCoinStar, cost)) return;
  // Copied now, so that the request sent after the flight carries the type confirmed by this tap,
  // even if the shared choice changes or the window closes meanwhile.
  const std::uint32_t type = d->equip_type;
  auto target = field("bg.Image_22");
  const engine::Vec2 to = target ? target->convertToWorldSpace({0, 0}) : engine::Vec2{};
  std::weak_ptr<engine::Node> weakTarget = target;
  P::burst(
      "xin1.png", m.star_position, to,
      [weakTarget] {
        if (auto t = weakTarget.lock()) {
          // Stops a pulse that is still running before starting the next, so that overlapping ones
          // do not fight over the scale. The picture grows to 1.5 and returns to 1, a tenth of a
          // second each way.
          t->stopAllActions();
          t->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1, 1.5), engine::ScaleTo::create(0.1, 1)));
        }
      },
      [type] { PaperRequests::learn(type); });
}

void PaperSkillLearnConfirmUI::onUserOther() {
  // UserOther can arrive for other reasons while the answer is still awaited; as long as the skill
  // id is 0 the confirmation stays open.
  if (PaperSkillData::getSkillId() == 0) return;
  P::hideWindow(kName);
  P::hideWindow(PaperSkillSelectUI::kName);
  P::showWindow(PaperCreateUI::kName);
  // Only noted for the campaign map, which need not exist at this moment; without CopyData the
  // step is skipped.
  if (auto* copy = core::Services::current().find<CopyData>()) copy->curSelectUI = kCopyMaterialTab;
}

// Both windows must be registered under these names before showWindow can open them, as it passes
// on nothing but the name.
void registerPaperSelectWindows() {
  ui::createUIClass<PaperSkillSelectUI>(PaperSkillSelectUI::kName, PaperSkillSelectUI::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<PaperSkillLearnConfirmUI>(PaperSkillLearnConfirmUI::kName, PaperSkillLearnConfirmUI::kLayout,
                                              ui::kPopSmallToBig);
}

}  // namespace game
