#include "game/fight/struct/Station.h"

namespace game::fight {

namespace {

// Offsets from the screen edge of each index (left side, right side) and its height.
// The right side's offsets are one point smaller than the left side's, so the two sides
// mirror about (W + 1) / 2; kept as they are, the line-up screens place units the same.
constexpr double kLeft[kSideStations] = {444, 303, 162, 399, 258, 117, 353, 212, 71};
constexpr double kRight[kSideStations] = {443, 302, 161, 398, 257, 116, 352, 211, 70};
constexpr double kY[kSideStations] = {392, 394, 393, 302, 304, 303, 212, 214, 213};

}  // namespace

double Station::destX(double dx) const {
  if (dx == 0) dx = 130;
  return isMirror ? vX - dx : vX + dx;
}

StationList::StationList(double width, double height) {
  init();
  initPos(width, height);
}

const Station* StationList::get(int n) const {
  if (n < 0 || n >= kStationCount) return nullptr;
  return &stations_[static_cast<std::size_t>(n)];
}

void StationList::setPos(int k, double x, double y) {
  if (k < 1 || k > kStationCount) return;
  auto& s = stations_[static_cast<std::size_t>(k - 1)];
  s.vX = x;
  s.vY = y;
}

void StationList::init() {
  for (int n = 0; n < kStationCount; ++n) stations_[static_cast<std::size_t>(n)] = Station(n);
}

void StationList::initPos(double width, double height) {
  const double margin = width - 780 < 100 ? 0 : 50;
  const double shift = (768 - height) / 2;
  for (int n = 0; n < kSideStations; ++n) {
    setPos(n + 1, margin + kLeft[n], kY[n] - shift);
    setPos(n + 1 + kSideStations, width - (margin + kRight[n]), kY[n] - shift);
  }
}

}  // namespace game::fight
