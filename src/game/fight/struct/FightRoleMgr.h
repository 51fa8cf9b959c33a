#pragma once
// FightRoleMgr: the eighteen battle roles, one per station, made once after the station
// grid is positioned and reused by every fight. Walking it visits the roles in station
// order; the lookups find roles by guid, side and index, camp and kind, and tell which
// station a touch falls on.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/Station.h"
#include "platform/engine/Geometry.h"

namespace game::fight {

class FightRoleMgr {
 public:
  // Touch shapes: an ellipse over a role with a view, a box over one without.
  static constexpr double kEllipseRise = 55;
  static constexpr double kEllipseHalfX = 55;
  static constexpr double kEllipseHalfY = 80;

  explicit FightRoleMgr(const StationList& stations);
  FightRoleMgr(const FightRoleMgr&) = delete;
  FightRoleMgr& operator=(const FightRoleMgr&) = delete;

  FightRole* getRole(std::uint32_t guid) const;
  FightRole* getByIndex(std::optional<bool> isMirror, int index) const;
  std::vector<FightRole*> getLeft() const;
  std::vector<FightRole*> getRight() const;
  std::vector<FightRole*> getSoldierList(std::optional<std::uint32_t> camp = std::nullopt,
                                         std::optional<std::uint32_t> attr = std::nullopt) const;
  std::vector<FightRole*> getAllSoldier() const;
  // The station under the point, which is rounded to whole numbers in place.
  std::optional<int> hitTest(engine::Vec2& point) const;

  double boxHalfWidth() const { return boxHalfW_; }
  double boxHalfHeight() const { return boxHalfH_; }

  auto begin() const { return roles_.begin(); }
  auto end() const { return roles_.end(); }
  FightRole& operator[](int station) const { return *roles_.at(static_cast<std::size_t>(station)); }

 private:
  std::array<std::unique_ptr<FightRole>, kStationCount> roles_;
  double boxHalfW_ = 0;
  double boxHalfH_ = 0;
};

FightRoleMgr& fightRoleMgr();

}  // namespace game::fight
