#pragma once
// The fixed names the tutorial reaches in the totem window: its lessons name the window, a
// control path in it, or an operation or member they call. Renaming one breaks the guide's
// design data.
#include <array>
#include <string_view>

namespace game::totem_names {

inline constexpr std::string_view kTotemUI = "TotemUI";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool operation;  // an operation or member it calls, not a control
};

inline constexpr std::array<Reached, 7> kReachedByName{{
    {kTotemUI, "flushPage", true},
    {kTotemUI, "updateData", true},
    {kTotemUI, "changeTotem", true},
    {kTotemUI, "onUpgradeHandler", true},
    {kTotemUI, "onActiveHandler", true},
    {kTotemUI, "_upgrade.btn", false},
    {kTotemUI, "_active.btn", false},
}};

}  // namespace game::totem_names
