#pragma once
// The fixed names the tutorial reaches in the hero windows: its steps name a window and a
// control path in it, or an operation it runs. Renaming one breaks the guide's design data.
#include <array>
#include <string_view>

namespace game::soldier_names {

inline constexpr std::string_view kSoldierUI = "SoldierUI";
inline constexpr std::string_view kSoldierGetUI = "SoldierGetUI";
inline constexpr std::string_view kCardUI = "CardUI";
inline constexpr std::string_view kSoldierInfo = "SoldierInfo";
inline constexpr std::string_view kSoldierStepSuccess = "SoldierStepSuccess";
inline constexpr std::string_view kSkillBookMergeUI = "SkillBookMergeUI";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool operation;  // an operation or member it calls, not a control
};

inline constexpr std::array<Reached, 26> kReachedByName{{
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
    {kSoldierInfo, "inductEatBook", true},
    {kSoldierInfo, "GetBtnStepUp", true},
    {kSoldierInfo, "onStepUp", true},
    {kSoldierInfo, "InductUseOneItem", true},
    {kSoldierInfo, "sData.soldier_id", true},
    {kSoldierInfo, "stepCon.nNotItem", false},
    {kSoldierInfo, "item_2_1", false},
    {kSoldierStepSuccess, "btnOk", false},
    {kSkillBookMergeUI, "left_panel.btn", false},
    {kSkillBookMergeUI, "equipSkill", true},
    {kSkillBookMergeUI, "getSkill", true},
}};

}  // namespace game::soldier_names
