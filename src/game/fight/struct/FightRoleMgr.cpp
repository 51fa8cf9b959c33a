/*
 * Builds the battle roles over the station grid and answers lookups on them by guid, by side and
 * index, by camp and kind, and by touch point. The first kStationCount entries of the role list
 * match the grid by position, and roles for displaced totems are appended behind them.
 * Position-based lookups stop at that boundary, while searches by guid or kind run over the whole
 * list. Touches go through one shape test, first station by station and then, for totems, over
 * every role.
 */
#include "game/fight/struct/FightRoleMgr.h"

#include <cmath>

#include "core/Services.h"
#include "trans/gen/Constants.h"

namespace game::fight {

FightRoleMgr::FightRoleMgr(const StationList& stations) {
  for (int n = 0; n < kStationCount; ++n) roles_.push_back(std::make_unique<FightRole>(*stations.get(n)));
  // Stations 0 and 2 are two columns apart, so a quarter of the distance is half a column: offsets
  // 444 and 162 give 70.5, and neighbouring boxes meet without overlapping.
  boxHalfW_ = (stations.get(0)->x() - stations.get(2)->x()) / 4;
  boxHalfH_ = (stations.get(1)->y() - stations.get(7)->y()) / 4;
}

FightRole* FightRoleMgr::getRole(std::uint32_t guid) const {
  for (const auto& r : roles_) {
    // A role's guid starts at 0, so without the filled check a search for 0 could return an empty
    // station.
    if (r->filled() && r->guid == guid) return r.get();
  }
  return nullptr;
}

FightRole* FightRoleMgr::getByIndex(std::optional<bool> isMirror, int index) const {
  if (!isMirror) return nullptr;
  // Stops at the grid because a role standing aside repeats the side and index of its station.
  for (int n = 0; n < kStationCount; ++n) {
    const auto& r = roles_[static_cast<std::size_t>(n)];
    if (r->isMirror() == *isMirror && r->index() == index) return r.get();
  }
  return nullptr;
}

FightRole& FightRoleMgr::standAside(int station) {
  const Station& own = roles_.at(static_cast<std::size_t>(station))->station;
  for (std::size_t k = kStationCount; k < roles_.size(); ++k) {
    FightRole& r = *roles_[k];
    if (!r.filled() && r.station.number() == station) return r;
  }
  // The role keeps a reference to this station, so it lives on the heap: its address survives both
  // the move below and growth of the vector.
  auto place = std::make_unique<Station>(station);
  // The negative offset moves away from the enemy: 444 becomes 374 on the left, while the right
  // side adds 70.
  place->vX = own.destX(-kAsideOffset);
  place->vY = own.vY;
  // May reallocate the list, so this must not run during a walk over the roles; FightRole pointers
  // stay valid.
  roles_.push_back(std::make_unique<FightRole>(*place));
  asideStations_.push_back(std::move(place));
  return *roles_.back();
}

std::vector<FightRole*> FightRoleMgr::getAside() const {
  std::vector<FightRole*> out;
  for (std::size_t k = kStationCount; k < roles_.size(); ++k) out.push_back(roles_[k].get());
  return out;
}

std::vector<FightRole*> FightRoleMgr::getLeft() const {
  std::vector<FightRole*> out;
  for (int n = 0; n < kSideStations; ++n) out.push_back(roles_[static_cast<std::size_t>(n)].get());
  return out;
}

std::vector<FightRole*> FightRoleMgr::getRight() const {
  std::vector<FightRole*> out;
  for (int n = kSideStations; n < kStationCount; ++n) out.push_back(roles_[static_cast<std::size_t>(n)].get());
  return out;
}

std::vector<FightRole*> FightRoleMgr::getSoldierList(std::optional<std::uint32_t> camp,
                                                     std::optional<std::uint32_t> attr) const {
  std::vector<FightRole*> out;
  for (const auto& r : roles_) {
    // Must come first, since the kind filter dereferences fightSoldier.
    if (!r->filled()) continue;
    if (camp && r->camp != *camp) continue;
    if (attr && r->fightSoldier->attr != *attr) continue;
    out.push_back(r.get());
  }
  return out;
}

std::vector<FightRole*> FightRoleMgr::getAllSoldier() const {
  std::vector<FightRole*> out;
  for (const auto& r : roles_) {
    if (r->filled() && r->fightSoldier->attr != trans::consts::kAttrTotem) out.push_back(r.get());
  }
  return out;
}

bool FightRoleMgr::covers(const FightRole& r, const engine::Vec2& point) const {
  const Station& s = r.station;
  if (r.playerView) {
    // The ellipse is centred 55 above the station, so at dx 0 it spans y - 25 to y + 135, edge
    // included; the box below excludes its edge.
    const double dx = point.x - s.x();
    const double dy = point.y - s.y() - kEllipseRise;
    return dx * dx / (kEllipseHalfX * kEllipseHalfX) + dy * dy / (kEllipseHalfY * kEllipseHalfY) <= 1;
  }
  return std::abs(point.x - s.x()) < boxHalfW_ && std::abs(point.y - s.y()) < boxHalfH_;
}

std::optional<int> FightRoleMgr::hitTest(engine::Vec2& point) const {
  point.x = std::floor(point.x + 0.5);
  point.y = std::floor(point.y + 0.5);
  // Where shapes overlap, the lowest station number wins.
  for (int n = 0; n < kStationCount; ++n) {
    const auto& r = roles_[static_cast<std::size_t>(n)];
    if (covers(*r, point)) return r->station.number();
  }
  return std::nullopt;
}

FightRole* FightRoleMgr::totemAt(engine::Vec2& point) const {
  if (const auto station = hitTest(point)) {
    // Splits the number into side and index: 13 gives the mirrored side, index 4.
    FightRole* r = getByIndex(*station >= kSideStations, *station % kSideStations);
    if (r && r->checkAttr(trans::consts::kAttrTotem)) return r;
  }
  // An empty station's box reaches over the upper body of the one in front of it, and a
  // totem standing aside has no station of its own: any totem whose shape holds the point.
  for (const auto& r : roles_) {
    if (r->checkAttr(trans::consts::kAttrTotem) && covers(*r, point)) return r.get();
  }
  return nullptr;
}

FightRoleMgr& fightRoleMgr() { return core::use<FightRoleMgr>(); }

}  // namespace game::fight
