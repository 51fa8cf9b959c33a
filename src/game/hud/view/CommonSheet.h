#pragma once
// The common sheet (the red points' frames) held by the scene that shows a borrowed HUD
// part: only the city holds it for itself.

namespace game::hud {

// Loads "image/ui/Common/Common0.plist" under the current scene's name (plainly into the
// frame cache in a root without the load manager). A sheet released by name can take the
// red point's frame while the common sheet still counts as held: it is loaded again then.
void holdCommonSheet();

}  // namespace game::hud
