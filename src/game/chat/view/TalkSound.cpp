/*
 * Silences or restores music and effects around voice recording. At most one give-back waits at a
 * time, its timer held in the shared chat view state, so any talk button can drop it.
 */
#include "game/chat/view/TalkSound.h"

#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/ChatViewState.h"
#include "manager/SoundMgr.h"

namespace game {

namespace {

// How often a waiting give-back looks whether the clip has ended.
constexpr double kClipPoll = 0.1;

void restore() {
  if (auto* s = core::Services::current().find<manager::SoundMgr>()) {
    s->resumeAllMusic();
    s->resumeAllEffect();
    s->setPlayChat(false);
  }
}

}  // namespace

// Drops an older wait first, then restores at once or polls: a clip ending 0.25 s after the
// release is noticed at about 0.3 s.
void giveTalkSoundBack() {
  keepTalkSoundSilent();
  if (!chatData().isPlaying) {
    restore();
    return;
  }
  chatViewState().soundBack = core::timerMgr().startTimer(
      [](double) {
        if (chatData().isPlaying) return;
        // The timer ends itself before restoring, so the sound is given back once.
        keepTalkSoundSilent();
        restore();
      },
      kClipPoll);
}

void keepTalkSoundSilent() {
  auto& shared = chatViewState();
  shared.soundBack = core::timerMgr().killTimer(shared.soundBack);
}

}  // namespace game
