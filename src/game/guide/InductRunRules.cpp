/*
 * Holds the geometry and touch decisions of a tutorial step, free of nodes and state. placePoints
 * gives the target and pointer points; beginAccepted and then endCompletes judge a touch against
 * that target.
 */
#include "game/guide/InductRunRules.h"

namespace game::guide::run {

bool within(engine::Vec2 a, engine::Vec2 b, double radius) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy <= radius * radius;
}

bool beginAccepted(int response, bool clickable, const std::optional<engine::Vec2>& target, engine::Vec2 at) {
  if (!clickable || !target) return false;
  if (response == kResponseTpyeSlide) return true;
  return within(at, *target, kTouchRadius);
}

bool endCompletes(int response, int endCount, bool beganAccepted, const std::optional<engine::Vec2>& target,
                  engine::Vec2 begin, engine::Vec2 end) {
  // Tested before the begin, so a second end completes the step even when both touches missed.
  if (endCount >= kEndsThatLetThrough) return true;
  if (!beganAccepted || !target) return false;
  // A slide is measured from where the touch began, not from the target.
  if (response == kResponseTpyeSlide) return !within(end, begin, kSwipeDistance);
  if (response == kResponseTpyeDrag) return true;
  return within(end, *target, kTouchRadius);
}

Points placePoints(const Step& step, engine::Vec2 point, engine::Vec2 anchor, engine::Size size) {
  const engine::Vec2 off{step.offPoint.x, step.offPoint.y};
  Points p{point + off, point + off};
  const bool dragStart = step.responseTpye == kResponseTpyeDrag && step.offPoint.x1.has_value();
  if (dragStart) p.target = p.target + engine::Vec2{*step.offPoint.x1, step.offPoint.y1.value_or(0)};
  engine::Vec2 shift;
  if (anchor.x > 0.5) {
    // Moves the point from the anchor to the node's centre: anchor (1, 1) on a 100 by 40 node
    // shifts by (-50, -20).
    shift = {-size.width * (anchor.x - 0.5), -size.height * (anchor.y - 0.5)};
  } else if (anchor.x < 0.5) {
    shift = {size.width * (0.5 - anchor.x), size.height * (0.5 - anchor.y)};
  }
  p.target = p.target + shift;
  // Only a drag with a start offset keeps the two points apart.
  if (!dragStart) p.pointer = p.target;
  return p;
}

engine::Vec2 bubblePosition(double face, double pointerX, double screenWidth) {
  if (face == 1) return {0, 175};
  if (face == 2) return {-55, -135};
  return pointerX < screenWidth / 2 - 50 ? engine::Vec2{350, 20} : engine::Vec2{-350, 20};
}

// A text 40 high gives 25 + 50 + 40 = 115, its top edge.
double bubbleTextY(double textHeight) { return 25 + (140 - textHeight) / 2 + textHeight; }

bool moduleReady(bool exists, bool isAction, bool runsActions) { return exists && (isAction || !runsActions); }

std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> out;
  while (!path.empty()) {
    const auto dot = path.find('.');
    out.emplace_back(path.substr(0, dot));
    // "a." yields just "a", because the emptied path ends the loop.
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return out;
}

}  // namespace game::guide::run
