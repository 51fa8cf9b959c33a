/*
 * Carries the copy-cleared window from the star count to the departure from the scene. ctor works
 * out the stars and places them unseen; then each stage starts the next: the opening effect ends
 * and brings the banner, the banner reaches its holding frame and brings the stars, and the third
 * star sets isClose. From then on a click outside the window leads to dismiss, which plays the
 * banner out and calls leaveScene. While isSendMsg is set, leaving waits for the commit's answer
 * or a timeout. The delayed steps hold the window weakly, so they don't keep a closed one alive.
 */
#include "game/copy/view/CopySearchCompleteUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/Display.h"
#include "display/Node.h"
#include "game/copy/CopyData.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/copy/view/CopyEffects.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"

namespace game {

namespace ET = core::EventType;

namespace {

constexpr const char* kFolder = "image/ui/CopySearchCompleteUI/";

void playSound(const std::string& path) {
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(path);
}

// An unbound command is skipped, so the loading indicator is optional here, while "scene leave"
// below is run without this check.
void runIfBound(std::string_view name, const core::Command::Args& args = {}) {
  if (core::command().isBound(name)) core::command().run(name, args);
}

// The window goes first, without its closing animation, so the scene switch finds it gone.
void leaveCopy(const std::shared_ptr<ui::UIWindow>& window) {
  // The window may be null, because the delayed call in leaveScene can outlast it; the scene is
  // left all the same.
  if (window) {
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindow(window, true, true);
  }
  core::command().run("scene leave");
}

struct StarPlace {
  const char* image;
  double x, y;
};
// Ordered from left to right, and the index is compared with the star count: with stars = 2 the
// left and the big middle star are earned and the right one is grey.
constexpr StarPlace kStars[] = {{"star_small.png", 429, 434}, {"star_big.png", 567, 482}, {"star_small.png", 695, 434}};

}  // namespace

// A negative count is treated like 0 and gives 3.
int CopySearchCompleteUI::starsFor(int lost) { return lost <= 0 ? 3 : lost == 1 ? 2 : 1; }

void CopySearchCompleteUI::ctor() {
  setContentSize({display::sx(), display::sy()});
  playSound("sound/ui/fubenpass.mp3");
  // The fight's count of lost heroes comes first. If there is none, the star count is taken from
  // the model for the copy that was entered.
  if (auto lost = copy_ports::copyFightPort().lostHeroes()) {
    stars = starsFor(*lost);
  } else {
    auto& model = copyData();
    stars = model.getCopyStars(model.into_copy_id, 1).first;
  }
  for (int i = 0; i < 3; ++i) {
    auto star = display::Sprite::create(std::string(kFolder) + kStars[i].image);
    star->setPosition(kStars[i].x, kStars[i].y);
    // Starts a quarter too large; showStars shrinks it to 1 while fading it in.
    star->setScale(1.25);
    star->setOpacity(0);
    star->setVisible(false);
    if (i >= stars) star->setColor({110, 110, 110});  // the grey look of an unearned star
    addChild(star, 3);
    star_list.push_back(star);
  }
}

void CopySearchCompleteUI::onShow() {
  isClose = false;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<CopySearchCompleteUI>(weak.lock()); };
  events_ = {{ET::WindowOutClick, core::EventMgr::handler([self](const core::Value& v, const core::EventName&) {
                const auto w = self();
                // The event can name other windows, so only a click that names this one counts,
                // and before the third star even that does nothing.
                if (!w || !v.isObject() || v.get("winName").stringOr("") != kName) return;
                if (w->isClose) w->dismiss();
              })}};
  core::eventMgr().addList(events_);
  auto opening = copyEffect("tswc-tx-01", shared_from_this(), display::x(), display::y(),
                            [self](display::ArmatureSprite& fx) {
                              // Removal is put off by a frame, since this runs inside the effect's
                              // own callback.
                              fx.removeNextFrame();
                              if (auto w = self()) w->showBanner();
                            });
  // Without the effect its end callback never comes, so the banner has to be started here.
  if (!opening) showBanner();
}

void CopySearchCompleteUI::showBanner() {
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playUI("UI_open");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  fbtg_bg = copyEffect("fbtg-tx-02", shared_from_this(), display::x(), display::y(), {}, 1);
  fbtg = copyEffect("fbtg-tx-01", shared_from_this(), display::x(), display::y(), {}, 2);
  // With no banner there is no frame to wait for, so the stars start at once.
  if (!fbtg) {
    showStars();
    return;
  }
  // The banner holds at its frame 72 while the stars come in.
  core::timerMgr().callPerFrame(this, [weak](double) {
    auto w = std::dynamic_pointer_cast<CopySearchCompleteUI>(weak.lock());
    if (!w || !w->fbtg) return;
    // The test is >= because a slow frame can jump past 72, say from 71 to 74; gotoAndStop then
    // brings the banner back to exactly 72.
    if (w->fbtg->getCurrentFrameIndex() >= kBannerStop) {
      // The per-frame call has to end here, or each later frame would start the star sequence
      // again.
      core::timerMgr().killPerFrame(w.get());
      w->fbtg->gotoAndStop(kBannerStop);
      w->showStars();
    }
  });
}

// Chains three pairs of delay and callback into one sequence, so the stars begin at 0.16, 0.32 and
// 0.48 seconds, and each takes 0.12 seconds to settle.
void CopySearchCompleteUI::showStars() {
  std::vector<engine::FiniteActionPtr> steps;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int i = 0; i < 3; ++i) {
    steps.push_back(engine::DelayTime::create(kStarGap));
    steps.push_back(engine::CallFunc::create([weak, i] {
      auto w = std::dynamic_pointer_cast<CopySearchCompleteUI>(weak.lock());
      if (!w) return;
      auto& star = w->star_list[std::size_t(i)];
      star->setVisible(true);
      star->runAction(engine::Spawn::create(engine::ScaleTo::create(kStarFade, 1), engine::FadeIn::create(kStarFade)));
      // An unearned star comes in as well, but silently and without being counted in litStars.
      if (i < w->stars) {
        ++w->litStars;
        playSound("sound/ui/star.mp3");
      }
      // Dismissal is allowed as soon as the third star begins to appear, earned or not.
      if (i == 2) w->isClose = true;
    }));
  }
  runAction(engine::Sequence::create(std::move(steps)));
}

void CopySearchCompleteUI::dismiss() {
  // Further clicks can arrive while the banner plays out; without this guard each would start the
  // departure again.
  if (dismissed_) return;
  dismissed_ = true;
  for (auto& star : star_list) star->runAction(engine::FadeOut::create(0.13));
  if (fbtg_bg) fbtg_bg->runAction(engine::FadeOut::create(0.13));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Waits one more frame, so the window isn't removed from inside the banner's completion
  // callback.
  auto atEnd = [weak] {
    core::timerMgr().runNextFrame([weak] {
      if (auto w = std::dynamic_pointer_cast<CopySearchCompleteUI>(weak.lock())) w->leaveScene();
    });
  };
  if (fbtg) {
    // The handler is set before play() resumes the banner from the frame it was held at, so the
    // end can't be missed.
    fbtg->onPlayComplete([atEnd](display::ArmatureSprite& fx) {
      fx.stop();
      atEnd();
    });
    fbtg->play();
  } else {
    atEnd();
  }
}

void CopySearchCompleteUI::leaveScene() {
  auto self = std::static_pointer_cast<ui::UIWindow>(shared_from_this());
  // With no commit outstanding the copy is left at once. Otherwise the answer gets one second to
  // arrive before the loading indicator is shown.
  if (!copyData().isSendMsg) {
    leaveCopy(self);
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  core::timerMgr().callLater(
      [weak] {
        auto w = std::dynamic_pointer_cast<CopySearchCompleteUI>(weak.lock());
        // Checked before the window pointer, because the scene is to be left even if the window
        // has gone meanwhile.
        if (!copyData().isSendMsg) {
          leaveCopy(w);
          return;
        }
        if (!w) return;
        w->waiting_ = true;
        runIfBound("loading wait show", {core::Value(kWaitKey)});
        auto done = [weak](bool timedOut) {
          auto me = std::dynamic_pointer_cast<CopySearchCompleteUI>(weak.lock());
          // Either event may end the wait. The first one clears waiting_ through endWait, so a
          // second can't leave the copy twice.
          if (!me || !me->waiting_) return;
          auto hold = me->waitEvents_;  // this closure lives in one of them
          me->endWait();
          // A timeout only adds the error tip; the copy is left in both cases.
          if (timedOut) {
            if (auto* tips = core::Services::current().find<manager::TipsMgr>()) tips->showError(kTimeout);
          }
          leaveCopy(me);
        };
        w->waitEvents_ = {
            {ET::UpdateCopyLog,
             core::EventMgr::handler([done](const core::Value&, const core::EventName&) { done(false); })},
            {ET::LoadOverTime,
             core::EventMgr::handler([done](const core::Value& key, const core::EventName&) {
               // The timeout event carries the key of the wait that ran out, and other waits must
               // not end this one.
               if (key.stringOr("") == kWaitKey) done(true);
             })},
        };
        core::eventMgr().addList(w->waitEvents_);
      },
      kLeaveWait);
}

// Also called by onClose when no wait was begun; the list is then empty, and the hide command
// still runs if it is bound.
void CopySearchCompleteUI::endWait() {
  waiting_ = false;
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    auto keep = waitEvents_;  // one of them may be running
    events->removeList(waitEvents_);
  }
  waitEvents_.clear();
  runIfBound("loading wait hide", {core::Value(kWaitKey)});
}

void CopySearchCompleteUI::onClose() {
  // The window can close before the banner reaches its holding frame, with the per-frame call
  // still running.
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) timers->killPerFrame(this);
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
  endWait();
  core::eventMgr().dispatch(ET::CopySearchCompleteUIHide);
  for (auto& star : star_list) star->removeFromParent();
  star_list.clear();
}

// Registers the window under kName and binds the command that pops it up by that same name.
// Without a PopMgr the command does nothing.
void registerCopySearchCompleteUI() {
  ui::createUIClassEx<CopySearchCompleteUI>(CopySearchCompleteUI::kName)->traits.holdsBack = {
      manager::InductUI, manager::Gut, manager::GetToTem, manager::Com};
  core::command().bind("show copyComplete", [](const core::Command::Args&) {
    if (auto* pop = core::Services::current().find<manager::PopMgr>())
      pop->popUpWindow(CopySearchCompleteUI::kName, true, manager::MODEL, true);
    return core::Value();
  });
}

}  // namespace game
