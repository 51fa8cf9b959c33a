#pragma once
// The fixed names the tutorial reaches in the hero windows: its steps name a window and a
// control path in it, or an operation it runs. Renaming one breaks the guide's design data.
#include <array>
#include <string_view>

namespace game::soldier_names {

inline constexpr std::string_view kSoldierUI = "SoldierUI";
inline constexpr std::string_view kSoldierGetUI = "SoldierGetUI";
inline constexpr std::string_view kCardUI = "CardUI";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool operation;  // an operation or member it calls, not a control
};

inline constexpr std::array<Reached, 15> kReachedByName{{
    {kSoldierUI, "getSelectedItem", true},
    {kSoldierUI, "listView", true},
    {kSoldierUI, "listView.toInfo", true},
    {kSoldierUI, "listView.toModel", true},
    {kSoldierUI, "listView.levelUpById", true},
    {kSoldierUI, "listView.onRecruit", true},
    {kSoldierUI, "listView.okFun", true},
    {kSoldierUI, "listView.top.btnTo", false},
    {kSoldierUI, "listView.top.btnBack", false},
    {kSoldierGetUI, "btn_get", false},
    {kCardUI, "norFrontGo", false},
    {kCardUI, "norOneBtn", false},
    {kCardUI, "dimFrontGo", false},
    {kCardUI, "dimOneBtn", false},
    {kCardUI, "toBack", true},
}};

}  // namespace game::soldier_names
