#pragma once
// Names the tutorial addresses in the world tree's node; they stay fixed.
#include <array>
#include <string_view>

namespace game::tree {

// Material points by collect level (index 0 is level 1).
inline constexpr std::array<std::string_view, 6> kMaterialPointNames = {
    "material_points_1", "material_points_2", "material_points_3",
    "material_points_4", "material_points_5", "material_points_6"};
// The member the tutorial calls to press a point.
inline constexpr std::string_view kPointPress = "onTouchBegin";
// The event the tutorial waits for once the node is built.
inline constexpr std::string_view kShownEvent = "ShowMaterialUI";

}  // namespace game::tree
