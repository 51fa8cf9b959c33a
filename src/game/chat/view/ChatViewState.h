#pragma once
// What the chat views share for the whole run: the recording overlays' frame counter,
// whether the strip paused the music for a recording, the give-back of music and effects
// waiting for a voice clip to end (TalkSound.h), the chat window's row-pool cursors
// (shared by every instance of the window), the time-header memory of the rows and the
// name of the player whose avatar was last tapped.
#include <array>
#include <string>

#include "core/TimerMgr.h"
#include "game/chat/view/ChatViewRules.h"

namespace game {

struct ChatViewState {
  int recordCounter = chat_view::kDotFrames;
  bool stripMusicPaused = false;
  core::TimerId soundBack = 0;
  std::array<std::size_t, 4> cursors{1, 1, 1, 1};
  chat_view::HeaderMemory header;
  std::string name = "wo";

  void resetCursors() { cursors = {1, 1, 1, 1}; }
};

ChatViewState& chatViewState();

}  // namespace game
