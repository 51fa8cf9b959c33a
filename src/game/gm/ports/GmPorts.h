#pragma once
// What the game masters' tools need of the tutorial: switching tutorial starts off, through
// the tutorial runner's port below the features (the guide provides it; the default does
// nothing).
#include "game/InductRunner.h"

namespace game::ports {

using GmTutorialPort = guide::InductRunner;

GmTutorialPort& gmTutorialPort();

}  // namespace game::ports
