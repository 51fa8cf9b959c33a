#pragma once
// The fixed names the tutorial reaches in the temple window: its lessons name the window, a
// control path in it, or an operation or member they call. Renaming one breaks the guide's
// design data.
#include <array>
#include <string_view>

namespace game::temple_names {

inline constexpr std::string_view kTempleUI = "TempleUI";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool operation;  // an operation or member it calls, not a control
};

inline constexpr std::array<Reached, 9> kReachedByName{{
    {kTempleUI, "btn_1", false},
    {kTempleUI, "setAchieveSelect", true},
    {kTempleUI, "getGroupName", true},
    {kTempleUI, "getModule", true},
    {kTempleUI, "setPercent", true},
    {kTempleUI, "collect.name_list", true},
    {kTempleUI, "tableCellTouched", true},
    {kTempleUI, "collect.act_module.act_group_btn", false},
    {kTempleUI, "onActivity", true},
}};

}  // namespace game::temple_names
