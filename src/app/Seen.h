#pragma once
// What a seen run (a window, screenshots) asks of the started client: the scene standing
// at the start, the node a shown name stands for (a window, the scene) and whether it has
// settled. A window has once its show is over (no longer popping) and nothing in its tree
// plays to an end (engine::playsToAnEnd: its drop or pop and whatever its own entrance
// runs); a scene once nothing closes over it: no window on its way out and nothing on the
// layers above the scene playing to an end (the opening's notice fading out). The client's
// seen run and the picture sweep both wait on it.
#ifdef GC_HAVE_RENDER
#include <string>

#include "platform/render/Run.h"

namespace app {

class Game;

// Fills the run's shownAtStart, shownNode and settled from the started game, which must
// outlive the run.
void watchShown(Game& game, render::RunOptions& run);

}  // namespace app
#endif
