#pragma once
// The HUD controls the tutorial's data names by text. The table is fixed: renaming a
// control in a layout must keep these names, and the tests resolve every one of them.
#include <array>
#include <string_view>

#include "platform/engine/Node.h"

namespace game::hud {

struct TutorialTarget {
  std::string_view name;    // as the tutorial data writes it
  std::string_view widget;  // the HUD widget holding it
};

inline constexpr std::array<TutorialTarget, 3> kTutorialTargets{{
    {"con_bottom.btn_hero", "RoleBottomView"},
    {"con_bottom.btn_totem", "RoleBottomView"},
    {"btn_task", "RoleRightView"},
}};

// The control a tutorial name stands for; none for a name outside the table.
engine::NodePtr findTutorialTarget(std::string_view name);

}  // namespace game::hud
