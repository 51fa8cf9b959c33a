#pragma once
// fight1: a full backdrop description for battle scene 1, kept beside the fight scene as
// the worked example of the three time lines: a normal backdrop, a change from frame 210
// to 430 (shakes, fades, a moving fore image, the light burst, scattered sparks) that
// switches to the special backdrop of a boss's second form. Nothing in the client loads
// it; its pictures, sheets and particle files are not shipped.
#include "core/Value.h"

namespace game::fight {

// The description, ready for `FightBackground::setData`.
core::Value fight1();

}  // namespace game::fight
