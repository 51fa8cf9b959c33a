/*
 * Pure arithmetic for the eight-page wheel, with no state, so each result depends only on the
 * arguments and the page tables. A drag goes through dragNeighbour, followRotation and
 * updateExtremeX while it moves, and through releaseTarget when it ends.
 */
#include "game/city/CityRules.h"

#include <cmath>
#include <cstdlib>

#include "game/city/PageInfo.h"

namespace game::city {

int getPageBy(double angle) {
  double m = std::fmod(360 - angle, 360.0);
  // fmod keeps the sign of its first operand: angle 400 gives -40, brought to 320, which is page
  // 8. Angle -45 gives 45, page 2.
  if (m < 0) m += 360;
  return static_cast<int>(std::floor(m / kPageAngle)) + 1;
}

double pageAngle(int page) { return (page - 1) * -kPageAngle; }

int prevPage(int page) { return page == 1 ? 8 : page - 1; }
int nextPage(int page) { return page == 8 ? 1 : page + 1; }

engine::Vec2 mapToWheel(double x, double y) {
  // Map y grows downwards and wheel y upwards, so y is flipped as the origin moves to the wheel's
  // centre.
  return {x - PageInfo::radius, PageInfo::height - y - PageInfo::radius};
}

std::string cellOfMapPoint(double x, double y) {
  // The row comes first: with cells of 50, point (120, 60) is "1_2". floor sends -10 to cell -1,
  // where a plain cast would give 0.
  auto r = static_cast<long>(std::floor(y / PageInfo::cell));
  auto c = static_cast<long>(std::floor(x / PageInfo::cell));
  return std::to_string(r) + "_" + std::to_string(c);
}

std::string cellOfGroundPoint(engine::Vec2 local) {
  double x = local.x + PageInfo::radius;
  double y = local.y + PageInfo::radius;
  return cellOfMapPoint(x, PageInfo::height - y);
}

engine::Vec2 piecePosition(int row, int column) {
  return {static_cast<double>(column * PageInfo::piece_width - PageInfo::radius),
          static_cast<double>(PageInfo::piece_height * (PageInfo::row - row - 1) - PageInfo::radius -
                              PageInfo::left_space)};
}

std::string pieceImage(const std::string& key) { return "image/mainPage/pieces/" + key + ".png"; }

bool isPageOpen(int page, std::uint32_t teamLevel, std::uint32_t maxPassCopy) {
  const auto& table = PageOpenTable();
  auto it = table.find(page);
  if (it == table.end()) return false;
  const PageOpenRow& row = it->second;
  if (row.type == 1) return teamLevel >= static_cast<std::uint32_t>(row.data);
  if (row.type == 2) return maxPassCopy >= static_cast<std::uint32_t>(row.data);
  return false;
}

int dragNeighbour(int currPage, double dx) { return dx < 0 ? nextPage(currPage) : prevPage(currPage); }

double updateExtremeX(double extremeX, double startX, double x) {
  // 0 stands for no extreme yet. From start 300, a move to 400 sets 400, coming back to 350 keeps
  // it, and crossing to 280 starts anew at 280.
  if (extremeX == 0) return x;
  if ((extremeX - startX) * (x - startX) > 0) {
    return x > startX ? std::max(extremeX, x) : std::min(extremeX, x);
  }
  if (x != startX) return x;
  return extremeX;
}

std::optional<double> followRotation(double preAngle, double dx, double width, bool neighbourOpen) {
  // A drag across the full width is one page, 45 degrees. On width 900 a closed neighbour follows
  // 99 (4.95 degrees) but not 100 (5 degrees).
  double d = dx * kPageAngle / width;
  if (neighbourOpen || std::abs(d) < kLockedWiggle) return preAngle + d;
  return std::nullopt;
}

double releaseTarget(double preAngle, double dx, double width, double releaseX, double extremeX,
                     bool neighbourOpen) {
  if (neighbourOpen && std::abs(dx) > width / 10 && std::abs(releaseX - extremeX) <= kComeBackLimit) {
    double target = dx > 0 ? preAngle + kPageAngle : preAngle - kPageAngle;
    // Adding 360 keeps the value positive: from 0, a drag of -200 on width 1000 targets -45 and
    // returns 315, page 2.
    return std::fmod(std::floor(360 + target), 360.0);
  }
  return preAngle;
}

TurnRoad turnRoad(int currPage, int targetPage) {
  if (targetPage == currPage) return {};
  int gap = std::abs(currPage - targetPage);
  // Gap 7 is the step between pages 1 and 8, neighbours across the ring's seam. Other distances
  // jump.
  if (gap == 1 || gap == 7) return {TurnRoad::kRotate, 0.25 * gap, pageAngle(targetPage)};
  return {TurnRoad::kJump, 0, 0};
}

}  // namespace game::city
