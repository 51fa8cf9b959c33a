#pragma once
// The fixed names the tutorial reaches in the equipment window: its steps name a window and
// a control path in it, or an operation it runs. Renaming one breaks the guide's design data.
#include <array>
#include <string_view>

namespace game::equip_names {

inline constexpr std::string_view kEquipmentUI = "EquipmentUI";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool operation;  // an operation or member it calls, not a control
};

inline constexpr std::array<Reached, 11> kReachedByName{{
    {kEquipmentUI, "item_1", false},
    {kEquipmentUI, "button_type_1", false},
    {kEquipmentUI, "infoview.info_all", false},
    {kEquipmentUI, "infoview.button_streng", false},
    {kEquipmentUI, "strengView.right_button", false},
    {kEquipmentUI, "onButtonStrengTouche", true},
    {kEquipmentUI, "onButtonStrengRightTouche", true},
    {kEquipmentUI, "onTypeButtonTouch", true},
    {kEquipmentUI, "onItemClicked", true},
    {kEquipmentUI, "onSubclassButtonTouchBegin", true},
    {kEquipmentUI, "onSubclassButtonTouchEnd", true},
}};

// The crafting window: the tutorial highlights the craft button and wears the new piece.
inline constexpr std::string_view kEquipmentMadeUI = "EquipmentMadeUI";
inline constexpr std::array<Reached, 4> kMadeReachedByName{{
    {kEquipmentMadeUI, "madeItemView.button", false},
    {kEquipmentMadeUI, "onButtonTouch", true},
    {kEquipmentMadeUI, "getRightButton", true},
    {kEquipmentMadeUI, "rightButtonTouch", true},
}};

}  // namespace game::equip_names
