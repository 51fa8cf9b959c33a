#pragma once
// The fixed names the tutorial reaches in the campaign map scene and its windows: its
// lessons name the scene, a member path under it, an operation it calls, a command, or a
// window's control. Renaming one breaks the guide's design data.
#include <array>
#include <string_view>

namespace game::copy_map_names {

inline constexpr std::string_view kScene = "copyUI";
inline constexpr std::string_view kPresent = "CopyPresentUI";

struct Reached {
  std::string_view owner;  // the scene or window
  std::string_view name;
  bool operation;  // an operation, getter or command it calls, not a node
};

inline constexpr std::array<Reached, 17> kReachedByName{{
    {kScene, "mainUI", false},
    {kScene, "getBuild", true},
    {kScene, "mainUI.btn_right", false},
    {kScene, "mainUI.clickToArea", true},
    {kScene, "mainUI.star.image", false},
    {kScene, "mainUI.copySelect.btn_elite", false},
    {kScene, "mainUI.resCollectUI", false},
    {kScene, "mainUI.getBuilding", true},
    {kScene, "mainUI.ReplayNewCopy", true},
    {kScene, "building.isTouchEnabled", true},
    {kScene, "cmd DesWin show", true},
    {kScene, "cmd CopySelect", true},
    {kScene, "NCopyUI show copy", true},
    {kScene, "NCopyUI show default", true},
    {kScene, "NCopyUI show", true},
    {kPresent, "btn_get", false},
    {kPresent, "CopyPresentUI show", true},
}};

}  // namespace game::copy_map_names
