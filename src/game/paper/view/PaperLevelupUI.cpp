/*
 * Runs the window that raises a learned paper skill and the one that asks before forgetting it.
 * Neither edits the skill record itself: a tap checks the coins and sends a request, and a later
 * UserOther event, compared with the skill id in PaperSkillData, shows whether the record has
 * changed. refresh() has to run before a level-up tap, because it stores the costs which that tap
 * checks. The level-up button stays disabled from the tap until the request ends without success
 * or the emblems have moved on. Both windows add their listeners in onShow and remove them in
 * onClose.
 */
#include "game/paper/view/PaperLevelupUI.h"

#include <cstdio>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "display/UIMgr.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/paperq.h"
#include "game/paper/view/PaperCreateUI.h"
#include "game/player/CoinData.h"
#include "manager/FloatingTips.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RichText.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
using P = PaperUICommon;
using TouchArgs = display::TouchArgs;

// Emblem stops inside the bg node, from right to left: a new emblem enters at kTx4, then passes
// kTx3, kTx2 and kTx1 and fades out on its way to kGone. One level-up moves each emblem by one
// stop.
constexpr engine::Vec2 kTx1{240, 246}, kTx2{375, 252}, kTx3{511, 233}, kTx4{600, 233}, kGone{100, 246};
constexpr engine::Vec2 kMiddleAt{310, 145};

using ui::setText;
using ui::setImage;
// Enabled and bright are set together so that a button that takes no taps also looks that way. A
// null node or one that is not a widget is skipped, since the cast then gives null.
void enable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) {
    w->setEnabled(on);
    w->setBright(on);
  }
}
void touchable(const engine::NodePtr& n) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(true);
}
// A number the server left out counts as 0, so callers need no check of their own.
std::int64_t whole(const server::Number& v) { return static_cast<std::int64_t>(v.value_or(0)); }

engine::NodePtr emblem(const std::string& name, const engine::NodePtr& parent, engine::Vec2 at, double scale) {
  auto a = display::ArmatureSprite::addArmatureEx(P::kArmatures, name, PaperSkillLevelupUI::kName, parent, at.x, at.y);
  if (a) a->setScale(scale);
  return a;
}

}  // namespace

// --- PaperSkillLevelupUI -----------------------------------------------------------------

void PaperSkillLevelupUI::ctor() {
  isUpRoleTopView = true;
  const engine::Size s = getContentSize();
  setContentSize({std::max(0.0, s.width - P::kShrink), std::max(0.0, s.height - P::kShrink)});
  // The touch handlers are stored in the window's own children, so they hold the window weakly; a
  // strong pointer would form a cycle and keep it alive. Each handler locks the pointer and does
  // nothing once the window is gone.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<PaperSkillLevelupUI>(weak.lock()); };
  if (auto star = field("bg.star_icon")) {
    touchable(star);
    display::UIMgr::addTouchBegin(star, [](const TouchArgs& a) {
      P::trail(kName + " down star");
      P::showTips(a.sender ? a.sender->getTouchBeganPosition() : a.point.value_or(engine::Vec2{}));
    });
    auto up = [](const TouchArgs&) {
      P::trail(kName + " up star");
      P::hideTips();
    };
    // The same handler serves ended and cancelled touches; without the cancel a finger that slides
    // off the star would leave the tip on screen.
    display::UIMgr::addTouchEnded(star, up);
    display::UIMgr::addTouchCancel(star, up);
  }
  // Gives a button its press effect and sends the finished touch to a member function, reached
  // through the weak pointer.
  auto button = [&](const char* path, void (PaperSkillLevelupUI::*fn)()) {
    auto b = field(path);
    P::pressStyle(b);
    display::UIMgr::addTouchEnded(b, [self, fn](const TouchArgs&) {
      if (auto w = self()) ((*w).*fn)();
    });
  };
  button("btn_bg.btn_levelup", &PaperSkillLevelupUI::onLevelupButton);
  button("btn_forget", &PaperSkillLevelupUI::onForgetButton);
  button("btn_create_paper", &PaperSkillLevelupUI::onCreateButton);
  // A node of its own for the rich text line, so that refresh() can empty it without touching the
  // other children of text_bg.
  middle = engine::Node::create();
  middle->setPosition(kMiddleAt);
  middle->setAnchorPoint({0.5, 0});
  if (auto text = field("text_bg")) text->addChild(middle);
  for (const char* path : {"left_star", "text_bg.cur_level", "text_bg.next_level", "text_bg.nnext_level",
                           "text_bg.active_limit_add", "text_bg.active_reduce", "text_bg.ability_1",
                           "text_bg.ability_2", "btn_bg.star_cost", "btn_bg.money_cost"})
    field(path);
}

void PaperSkillLevelupUI::delayInit() {
  setImage(field("head_figure"), P::kFolder + "head_figure.png");
  setImage(field("bg.levelup_bg"), P::kFolder + "levelup_bg.jpg");
  setImage(field("bg.soldier"), P::kFolder + "soldier.png");
  auto bg = field("bg");
  // The level held now has its own picture on the left, and the next two share another, the nearer
  // one at full size. stepEmblems() must end in this same arrangement, or the next level-up would
  // start from the wrong places.
  tx1 = emblem("gql-tx-01", bg, kTx1, 0.75);
  tx2 = emblem("gql-tx-02", bg, kTx2, 1);
  tx3 = emblem("gql-tx-02", bg, kTx3, 0.75);
}

void PaperSkillLevelupUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<PaperSkillLevelupUI>(weak.lock()); };
  // UserOther does not say what changed, so the skill id decides: 0 means nothing is learned, and
  // the id already shown means there is no new level. Only a different id starts the animation.
  events_ = {{E::UserOther, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
                auto w = self();
                const std::uint32_t skill = PaperSkillData::getSkillId();
                if (w && skill > 0 && skill != w->shownSkill_) w->playLevelUp();
              })}};
  core::eventMgr().addList(events_);
  refresh();
  // Draws the figures a second time from a callback with zero delay, after onShow has returned.
  performWithDelay(
      [self] {
        if (auto w = self()) w->refresh();
      },
      0);
}

void PaperSkillLevelupUI::onClose() {
  // The event manager is looked up with find and tested, so closing also works when that service
  // is not there. The base onClose must still run, as it clears the mark that this window is
  // shown.
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
  PaperSharedWindow::onClose();
}

// Redraws the window from the current record and the one after it. shownSkill_ is updated before
// the early returns, so the listener measures later events against what was last drawn. It can be
// called repeatedly.
void PaperSkillLevelupUI::refresh() {
  shownSkill_ = PaperSkillData::getSkillId();
  setText(field("left_star"), P::fmt2("%d/%d", P::starsHeld(), P::starsTotal()));
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  if (!row) return;
  const std::int64_t level = whole(row->level);
  setText(field("text_bg.cur_level"), P::fmt("%d级", level));
  setText(field("text_bg.next_level"), P::fmt("%d级", level + 1));
  setText(field("text_bg.nnext_level"), P::fmt("%d级", level + 2));
  // Shows only the gain over the base limit: with a base of 100 and a record of 130 the text is
  // +30.
  setText(field("text_bg.active_limit_add"),
          P::fmt("+%d", whole(row->active_score_limit) - PaperSkillData::getBaseActiveScoreLimit()));
  // The record counts in hundredths of a percent, so 1500 is shown as -15%; the integer division
  // drops a remainder, and 1550 also gives -15%.
  setText(field("text_bg.active_reduce"), P::fmt("-%d%%", whole(row->create_cost_reduce) / 100));
  const auto type = static_cast<std::uint32_t>(whole(row->skill_type));
  const auto [title, titleShort] = PaperSkillData::getSkillName(type);
  const std::string ability = PaperSkillData::getAbility(type);
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d级%s", static_cast<int>(whole(row->collect_skill_level)), ability.c_str());
  setText(field("text_bg.ability_1"), buf);
  std::snprintf(buf, sizeof buf, "%d级%s图纸制作", static_cast<int>(whole(row->paper_level_limit)), titleShort.c_str());
  setText(field("text_bg.ability_2"), buf);
  server::PaperSkillPtr next = PaperSkillData::getNextJSkill(*row);
  if (!next) return;  // the top: the middle line and the costs stay as they were
  // Emptied first because each refresh would otherwise add another line over the old one. If
  // levelUpLine finds nothing that rises, the line stays empty.
  middle->removeAllChildren();
  if (auto line = P::levelUpLine(*row, *next, titleShort, ability)) ui::RichTextUtil::DisposeRichText(*line, middle);
  auto& m = paperSkillData();
  // Kept in the shared data because onLevelupButton checks the coins against these two values and
  // not against the record.
  m.level_up_star = static_cast<std::uint32_t>(whole(next->level_up_star));
  m.level_up_money = static_cast<std::uint32_t>(whole(next->level_up_money));
  setText(field("btn_bg.star_cost"), P::fmt("×%d", m.level_up_star));
  setText(field("btn_bg.money_cost"), P::fmt("×%d", m.level_up_money));
}

// Checks, then lets the stars fly, and sends the request only when the flight is over. The flight
// gives the record and the coins time to change, which is why PaperUICommon::onLevelup checks them
// again before sending.
void PaperSkillLevelupUI::onLevelupButton() {
  P::trail(kName + " click btn_levelup");
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  if (!row) return;
  if (!PaperSkillData::getNextJSkill(*row)) {
    manager::floatingTips().showError(kTop);
    return;
  }
  auto& m = paperSkillData();
  // Stars come before money, so a player short of both is stopped at the stars. Nothing has been
  // disabled yet, and the button can be tapped again.
  if (coinData().checkLackCoin(c::kCoinStar, m.level_up_star)) return;
  if (coinData().checkLackCoin(c::kCoinMoney, m.level_up_money)) return;
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(P::kHoly);
  // Blocks a second tap during the flight and the wait. Every way out of the code below has to
  // enable it again while the window lives: nothing sent, no answer or refusal, or the end of
  // playLevelUp().
  enable(field("btn_bg.btn_levelup"), false);
  auto star = field("bg.star_icon");
  // The star and the emblem may hang under different parents, so both positions are turned into
  // world coordinates. Without a centre emblem the flight ends where it began.
  const engine::Vec2 from =
      star && star->getParent() ? star->getParent()->convertToWorldSpace(star->getPosition()) : engine::Vec2{};
  const engine::Vec2 to = tx2 && tx2->getParent() ? tx2->getParent()->convertToWorldSpace(tx2->getPosition()) : from;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  P::burst("xin1.png", from, to, {}, [weak] {
    auto sent = PaperUICommon::onLevelup([weak](WaitedRequests::Id own, bool answered) {
      auto w = std::dynamic_pointer_cast<PaperSkillLevelupUI>(weak.lock());
      // Only the request recorded in levelling_ may touch the button; an ending that belongs to
      // another id is ignored.
      if (!w || w->levelling_ != own) return;
      w->levelling_ = 0;
      // The new record frees the button after the emblems' step; a refusal or no answer here.
      if (!answered && !w->animating) enable(w->field("btn_bg.btn_levelup"), true);
    });
    // The window is locked only after the request has gone out, so closing it during the flight
    // does not stop the level-up.
    auto w = std::dynamic_pointer_cast<PaperSkillLevelupUI>(weak.lock());
    if (!w) return;
    if (!sent) enable(w->field("btn_bg.btn_levelup"), true);  // no longer allowed after the flight: nothing sent
    else w->levelling_ = *sent;
  });
}

void PaperSkillLevelupUI::playLevelUp() {
  // A record that arrives during the animation starts no second one. Its figures are not lost,
  // since the refresh at the end of stepEmblems() reads the data as it is then.
  if (animating) return;
  auto bg = field("bg");
  if (!tx1 || !tx2 || !tx3 || !bg) {  // the emblems are not up yet: the figures alone
    refresh();
    enable(field("btn_bg.btn_levelup"), true);
    return;
  }
  animating = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Plays a flash over the centre emblem before the row moves. If it cannot be made, the row moves
  // at once, as animating would otherwise stay true and the button disabled.
  auto blink = display::ArmatureSprite::addArmatureEx(P::kArmatures, "gql-tx-03", kName, bg, kTx2.x, kTx2.y, {}, 10, 0);
  if (!blink) {
    stepEmblems();
    return;
  }
  blink->onPlayComplete([weak](display::ArmatureSprite& a) {
    auto w = std::dynamic_pointer_cast<PaperSkillLevelupUI>(weak.lock());
    // The armature is still inside its own completion callback, so its removal is put off to the
    // next frame. This comes before the window check so that it is removed either way.
    a.removeNextFrame();
    if (!w) return;
    // The parent has to be read before the removal, which clears it. The centre emblem is then
    // replaced by one with the picture of a held level, ready to move into the left place.
    auto parent = w->tx2 ? w->tx2->getParent() : nullptr;
    if (w->tx2) w->tx2->removeFromParent();
    w->tx2 = parent ? emblem("gql-tx-01", parent->shared_from_this(), kTx2, 1) : nullptr;
    w->performWithDelay(
        [weak] {
          if (auto v = std::dynamic_pointer_cast<PaperSkillLevelupUI>(weak.lock())) v->stepEmblems();
        },
        0);
  });
}

// Moves the row one stop to the left and brings in a fourth emblem from the right. Position and
// scale change together in half a second: the centre one goes from 1 to 0.75 and the right one
// from 0.75 to 1.
void PaperSkillLevelupUI::stepEmblems() {
  using namespace engine;
  auto bg = field("bg");
  auto tx4 = emblem("gql-tx-02", bg, kTx4, 0.5);
  constexpr double t = 0.5;
  if (tx1) tx1->runAction(Spawn::create(MoveTo::create(t, kGone), ScaleTo::create(t, 0.5), FadeOut::create(t)));
  if (tx2) tx2->runAction(Spawn::create(MoveTo::create(t, kTx1), ScaleTo::create(t, 0.75)));
  if (tx3) tx3->runAction(Spawn::create(MoveTo::create(t, kTx2), ScaleTo::create(t, 1)));
  if (tx4) tx4->runAction(Spawn::create(MoveTo::create(t, kTx3), ScaleTo::create(t, 0.75)));
  std::weak_ptr<Node> weak = weak_from_this();
  // Waits as long as the actions last, then renames the emblems to match their new places. The
  // order matters: tx1 is removed before it is overwritten, and tx2 is copied to tx1 before it
  // takes tx3.
  performWithDelay(
      [weak, tx4] {
        auto w = std::dynamic_pointer_cast<PaperSkillLevelupUI>(weak.lock());
        if (!w) return;
        if (w->tx1) w->tx1->removeFromParent();
        w->tx1 = w->tx2;
        w->tx2 = w->tx3;
        w->tx3 = tx4;
        w->animating = false;
        w->refresh();
        enable(w->field("btn_bg.btn_levelup"), true);
      },
      t);
}

void PaperSkillLevelupUI::onForgetButton() {
  P::trail(kName + " click btn_forget");
  P::showWindow(PaperSkillForgetUI::kName);
}

void PaperSkillLevelupUI::onCreateButton() {
  P::trail(kName + " click btn_create_paper");
  P::showWindow(PaperCreateUI::kName);
  P::hideWindow(kName);
}

// --- PaperSkillForgetUI ------------------------------------------------------------------

void PaperSkillForgetUI::ctor() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto yes = field("btn_yes");
  P::pressStyle(yes);
  display::UIMgr::addTouchEnded(yes, [weak](const TouchArgs&) {
    if (auto w = std::dynamic_pointer_cast<PaperSkillForgetUI>(weak.lock())) w->onYes();
  });
  auto no = field("btn_no");
  P::pressStyle(no);
  display::UIMgr::addTouchEnded(no, [weak](const TouchArgs&) {
    P::trail(kName + " click btn_no");
    if (auto w = std::dynamic_pointer_cast<PaperSkillForgetUI>(weak.lock())) w->close();
  });
}

void PaperSkillForgetUI::onShow() {
  server::PaperSkillPtr row = PaperSkillData::getJSkill();
  const auto type = row ? static_cast<std::uint32_t>(whole(row->skill_type)) : 0;
  // The type picks an entry of skill_desc, so it is checked before use. Type 4 reads element 0 and
  // type 1 reads element 3. The cost is kept for the check in onYes().
  if (row && P::knownType(type)) {
    cost = PaperSkillData::forgetCost(whole(row->level));
    const auto& d = PaperSkillData::skill_desc[static_cast<std::size_t>(4 - type)];  // index 5 - type, from 1
    char buf[256];
    std::snprintf(buf, sizeof buf, kAsk, d.title);
    setText(field("equip_text"), buf);
    setText(field("cost_text"), P::fmt("× %d", cost));
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  events_ = {{E::UserOther, core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                if (auto w = std::dynamic_pointer_cast<PaperSkillForgetUI>(weak.lock())) w->onUserOther();
              })}};
  core::eventMgr().addList(events_);
}

void PaperSkillForgetUI::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
}

// Sends the request and leaves the window open; onUserOther() closes it once the record is really
// gone.
void PaperSkillForgetUI::onYes() {
  P::trail(kName + " click btn_yes");
  if (!PaperSkillData::getJSkill()) return;  // nothing learned: nothing to forget
  if (coinData().checkLackCoin(c::kCoinGold, cost)) return;
  PaperRequests::forget();
}

void PaperSkillForgetUI::onUserOther() {
  // The event also comes for other changes, so a skill id that is not 0 means the skill is still
  // there and both windows stay.
  if (PaperSkillData::getSkillId() != 0) return;
  P::hideWindow(kName);
  P::hideWindow(PaperSkillLevelupUI::kName);
}

// Ties each window class to its name and layout; showWindow and hideWindow find the windows by
// these same names, so this has to run before they are used.
void registerPaperLevelupWindows() {
  ui::createUIClass<PaperSkillLevelupUI>(PaperSkillLevelupUI::kName, PaperSkillLevelupUI::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<PaperSkillForgetUI>(PaperSkillForgetUI::kName, PaperSkillForgetUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
