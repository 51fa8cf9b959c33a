#pragma once
// Music and effects around a talk button's touch. A press silences them for its
// recording; the touch's end gives them back, but not over a voice clip that is playing:
// they stay as the clip has them and come back once it has ended. A new press in between
// keeps them silent for its own recording.
namespace game {

void giveTalkSoundBack();
// A press: a give-back still waiting for a clip to end is dropped.
void keepTalkSoundSilent();

}  // namespace game
