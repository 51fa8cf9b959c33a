#pragma once
// The fixed names other features reach by name, the tutorial above all: its steps name a
// window and a control path in it, or a handler it runs with a control. Renaming one of
// these breaks the guide's design data, so they stand here, once.
#include <array>
#include <string_view>

namespace game::names {

inline constexpr std::string_view kTeamUpgradeUI = "TeamUpgradeUI";
// The level-up popup's confirm button: its panel `item`, then the button.
inline constexpr std::string_view kTeamUpgradeConfirm = "item.btn_confirm";

inline constexpr std::string_view kAlteractyTipsUI = "AlteractyTipsUI";
// The first entry of the sources list, and the handler that presses an entry.
inline constexpr std::string_view kAlteractyFirstEntry = "item1";
inline constexpr std::string_view kAlteractyTouchHandler = "touchEndedHandler";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool handler;  // a handler run with a control, not a control
};

inline constexpr std::array<Reached, 3> kReachedByName{{
    {kTeamUpgradeUI, kTeamUpgradeConfirm, false},
    {kAlteractyTipsUI, kAlteractyFirstEntry, false},
    {kAlteractyTipsUI, kAlteractyTouchHandler, true},
}};

}  // namespace game::names
