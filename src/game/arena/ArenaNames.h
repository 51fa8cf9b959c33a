#pragma once
// The fixed names the tutorial reaches in the arena: controls it points at (resolved by
// ArenaUI::reach), the event it dispatches itself, and the model fields its conditions
// read and set. Renaming one breaks the guide's design data.
#include <array>
#include <string_view>

namespace game::arena_names {

inline constexpr std::string_view kArenaUI = "ArenaUI";

struct Reached {
  std::string_view window;
  std::string_view name;
  bool operation;  // an event or model field, not a control
};

inline constexpr std::array<Reached, 6> kReachedByName{{
    {kArenaUI, "definebtn", false},
    {kArenaUI, "card1.card.tiaozhanbtn", false},
    {kArenaUI, "ArenaDefine", true},
    {kArenaUI, "localrank", true},
    {kArenaUI, "outShowFlag", true},
    {kArenaUI, "lishiflag", true},
}};

}  // namespace game::arena_names
