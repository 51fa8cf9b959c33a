#pragma once
// The fixed names the tutorial reaches in the task window: its steps name a window and a
// control path in it, or an operation it runs. Renaming one breaks the guide's design data.
#include <array>
#include <string_view>

namespace game::task_names {

inline constexpr std::string_view kTaskUI = "TaskUI";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool operation;  // an operation or member it calls, not a control
};

inline constexpr std::array<Reached, 11> kReachedByName{{
    {kTaskUI, "mainView", false},
    {kTaskUI, "mainView.btn_go", false},
    {kTaskUI, "mainView.btn_get", false},
    {kTaskUI, "branchView_1.btn", false},
    {kTaskUI, "branchView_2.btn", false},
    {kTaskUI, "btn_2", false},
    {kTaskUI, "setAchieveSelect", true},
    {kTaskUI, "getMainView", true},
    {kTaskUI, "onMainViewBtnGo", true},
    {kTaskUI, "onMainViewBtnGet", true},
    {kTaskUI, "onBranchViewBtn", true},
}};

}  // namespace game::task_names
