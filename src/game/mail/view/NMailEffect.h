#pragma once
// NMailEffect: the new-mail animation in the middle of the screen. A new mail raises it;
// it plays 0.5 s later unless a story is on screen or every window is being closed, in
// which case the next scene show or window close that finds the way clear schedules it.
// Several new mails before it plays give one effect.
#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/mail/ports/MailPorts.h"

namespace game {

class NMailEffect final : public ports::MailEffectPort {
 public:
  static constexpr double kDelay = 0.5;
  static constexpr const char* kFolder = "image/armature/ui/mailboxUI/";
  static constexpr const char* kName = "sdyj-tx-01";
  static constexpr const char* kStory = "GutUI";

  NMailEffect();
  ~NMailEffect() override;

  void setRecMail(bool on) override { isRecMail = on; }
  void checkShowEffect() override;
  void showMailBoxEffect();
  bool pending() const { return timer_id != core::TimerId{}; }

  bool isRecMail = false;
  core::TimerId timer_id{};
  int played = 0;

 private:
  core::EventMgr::Handler onCheck_;
};

}  // namespace game
