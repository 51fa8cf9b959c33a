#pragma once
// Setters the hero windows use on controls found by name (a control of another kind, or
// none, is left alone), and the openers of the hero detail windows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

#include "game/soldier/SoldierData.h"
#include "platform/engine/Node.h"
#include "ui/ControlEdits.h"

namespace game::soldier_view {

using ui::setText;
void setColour(const engine::NodePtr& n, engine::Color3B colour);
// An image file, or with `frame` a sprite frame of the loaded sheets.
void setImage(const engine::NodePtr& n, const std::string& name, bool frame = false);
void setPercent(const engine::NodePtr& n, double percent);
// The grey (or normal) look on the node and what it holds.
void gray(const engine::NodePtr& n, bool on);
std::string escapeMarkup(std::string_view text);
// The reveal pop: shown, scaled from nothing to 1.5 and back to 1 (0.1 s each), then `after`.
void popIn(const engine::NodePtr& n, std::function<void()> after = {});

// A hero request with the common hero pair of that guid first (then `more`).
void runHeroCommand(const std::string& name, std::uint32_t guid, std::vector<core::Value> more = {});

// "SoldierInfoNotGet" for a hero row, "SoldierInfo" for an owned hero, opened as special
// popups and handed their hero.
void openNotGetDetail(const server::SoldierPtr& row, std::uint32_t equipType);
void openHeroDetail(const trans::SUserSoldier& hero, std::uint32_t equipType);

}  // namespace game::soldier_view

namespace game {
// What the detail windows take from their opener (`setData`).
class NotGetDetailTarget {
 public:
  virtual ~NotGetDetailTarget() = default;
  virtual void setData(const server::SoldierPtr& row, std::uint32_t equipType) = 0;
};
class HeroDetailTarget {
 public:
  virtual ~HeroDetailTarget() = default;
  virtual void setData(const trans::SUserSoldier& hero, std::uint32_t equipType) = 0;
};
}  // namespace game
