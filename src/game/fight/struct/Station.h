#pragma once
// The eighteen battle stations: 0 to 8 on the left side, 9 to 17 on the right, each at a
// fixed screen position worked out once from the visible size. The fight and the line-up
// screens share the positions and the touch areas built on them.
#include <array>
#include <cstddef>

#include "platform/engine/Geometry.h"

namespace game::fight {

inline constexpr int kStationCount = 18;
inline constexpr int kSideStations = 9;
inline constexpr int kCentreIndex = 4;  // the middle of a side

class Station {
 public:
  Station() = default;
  explicit Station(int number) : index(number % kSideStations), isMirror(number >= kSideStations) {}

  int index = 0;          // the position within the side, the unit's fight_index
  bool isMirror = false;  // right side: a unit there faces left
  double vX = 0;
  double vY = 0;

  double x() const { return vX; }
  double y() const { return vY; }
  engine::Vec2 pos() const { return {vX, vY}; }
  // dx points from the station towards the other side; a dx of exactly 0 counts as 130.
  double destX(double dx) const;
  // The station's number (0 to 17).
  int number() const { return index + (isMirror ? kSideStations : 0); }
};

class StationList {
 public:
  // Makes the stations and positions them for the visible size.
  StationList(double width, double height);
  StationList() : StationList(0, 0) {}

  // Station n; none for n outside 0 to 17.
  const Station* get(int n) const;
  // Sets the position of the k-th element (station k - 1); k outside 1 to 18 is ignored.
  void setPos(int k, double x, double y);
  // Makes the 18 stations in number order at (0, 0).
  void init();
  // Positions every station for a visible size of W by H points.
  void initPos(double width, double height);

  std::size_t size() const { return stations_.size(); }
  auto begin() const { return stations_.begin(); }
  auto end() const { return stations_.end(); }

 private:
  std::array<Station, kStationCount> stations_{};
};

}  // namespace game::fight
