#pragma once
// The touch layer's and the runner's arithmetic as plain functions: whether a touch begin
// is accepted and whether a touch end completes a step, where the pointer and the target
// point stand after the step's offsets and the centring on the target's anchor, where the
// bubble sits, the readiness of one node of a target path, and the voice file of a step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/guide/InductData.h"
#include "platform/engine/Geometry.h"

namespace game::guide::run {

inline constexpr double kTouchRadius = 150;  // inclusive, design pixels
inline constexpr double kSwipeDistance = 10;  // a swipe must move more than this
inline constexpr int kEndsThatLetThrough = 2;  // the second counted touch completes any step
inline constexpr double kBubbleTextWidth = 350;
inline constexpr const char* kHandEffect = "xsz-tx-01";
inline constexpr const char* kGuideEffect = "zsyq-tx-01";

bool within(engine::Vec2 a, engine::Vec2 b, double radius);

// Touch began on a clickable step: a slide accepts any begin, a tap or a drag one within
// the radius of the target point. No target point accepts nothing.
bool beginAccepted(int response, bool clickable, const std::optional<engine::Vec2>& target, engine::Vec2 at);

// Touch ended: `endCount` already counts this touch. The second counted touch completes
// the step whatever it did; otherwise an accepted begin completes a slide that moved more
// than 10 pixels, a drag at once, and a tap that ends within the radius of the target.
bool endCompletes(int response, int endCount, bool beganAccepted, const std::optional<engine::Vec2>& target,
                  engine::Vec2 begin, engine::Vec2 end);

struct Points {
  engine::Vec2 target;   // where a tap must land or a drag must start
  engine::Vec2 pointer;  // where the pointer shows
};
// From the target node's point (its position in the scene), anchor and size.
Points placePoints(const Step& step, engine::Vec2 point, engine::Vec2 anchor, engine::Size size);

// Where the bubble stands relative to the pointer: face 1 above, 2 below, else beside it
// on the side with more room.
engine::Vec2 bubblePosition(double face, double pointerX, double screenWidth);
// The y of the bubble's text for a text of height h, centred in a 140-pixel band.
double bubbleTextY(double textHeight);

// One node of a target path is ready: it exists and either the step acts on a moving
// target (`isAction`) or the node runs no actions.
bool moduleReady(bool exists, bool isAction, bool runsActions);

// "a.b.c" into its members; "" into none.
std::vector<std::string> splitPath(std::string_view path);

}  // namespace game::guide::run
