#pragma once
// FightRoleMgr: the eighteen battle roles, one per station, made once after the station
// grid is positioned and reused by every fight. Walking it visits the roles in station
// order; the lookups find roles by guid, side and index, camp and kind, and tell which
// station a touch falls on. A totem whose station a fighter holds stands aside on a
// role of its own, walked after the eighteen.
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
  // How far behind its fighter (towards its own edge) a totem standing aside is drawn.
  static constexpr double kAsideOffset = 70;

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
  // An empty role for a totem whose station (0 to 17) a fighter holds, on that station's
  // side and index; empty ones are reused by later fights.
  FightRole& standAside(int station);
  // The totem roles standing aside, filled or not.
  std::vector<FightRole*> getAside() const;
  // The station under the point, which is rounded to whole numbers in place.
  std::optional<int> hitTest(engine::Vec2& point) const;
  // The totem a touch at the point falls on: the one at the station under it, else the
  // first totem (on a station, then standing aside) whose own shape holds the point.
  FightRole* totemAt(engine::Vec2& point) const;

  double boxHalfWidth() const { return boxHalfW_; }
  double boxHalfHeight() const { return boxHalfH_; }

  // The eighteen station roles in station order, then the roles standing aside.
  auto begin() const { return roles_.begin(); }
  auto end() const { return roles_.end(); }
  FightRole& operator[](int station) const { return *roles_.at(static_cast<std::size_t>(station)); }

 private:
  bool covers(const FightRole& role, const engine::Vec2& point) const;

  // The roles hold their stations by reference: the aside stations live here.
  std::vector<std::unique_ptr<Station>> asideStations_;
  std::vector<std::unique_ptr<FightRole>> roles_;
  double boxHalfW_ = 0;
  double boxHalfH_ = 0;
};

FightRoleMgr& fightRoleMgr();

}  // namespace game::fight
