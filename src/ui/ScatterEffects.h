#pragma once
// Scatter effects (copies that burst out and fly into a target, gathering groups, pop-in
// sequences), the opacity and fade walks over widget trees, and the press pulse.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Widget.h"

namespace ui {

using Each = std::function<void()>;

// Quadrant of a direction: 1 (+,+), 2 (+,-), 3 (-,+), 4 (-,-); zero counts as positive.
int quadrantOf(engine::Vec2 d);

void a_move_SpeedDown(engine::ui::Widget* node, engine::Node* parent, double radius, double t,
                      int count, engine::Vec2 target, const Each& each = {}, const Each& done = {});
void a_diverse_move_SpeedDown(const std::string& frameName, engine::Vec2 start,
                              engine::Node* parent, double radius, double t, int count,
                              engine::Vec2 target, const Each& each = {}, const Each& done = {});
void a_copy_disperse(engine::ui::Widget* node, engine::Node* parent, double radius, double t,
                     int count);
// Each node flies out along its quadrant's path (the quadrant of the target point itself),
// swerves, flies into the target and is removed; each and done follow every node. Nodes
// past the fourth take the paths again from the first.
void a_four_move(const std::vector<engine::Node*>& nodes, double t1, double t2,
                 const core::Value& ignored, engine::Vec2 target, const Each& each = {},
                 const Each& done = {});
void a_copy_move(const std::vector<engine::Node*>& nodes, double d, double d2, double t1, double t2,
                 engine::Vec2 offset, const Each& each = {}, const Each& done = {});
void a_scale_seq(const std::vector<engine::Node*>& nodes, double scale, double t,
                 const Each& done = {});

enum class FadeKind { kFadeIn, kFadeOut, kFadeTo };

void setUiOpacity(engine::Node* node, std::uint8_t opacity);
void setUIOpacityAll(engine::Node* node, std::uint8_t opacity);
// extra: the target opacity of kFadeTo (required there, ignored by the others).
void setUIFade(engine::Node* node, FadeKind kind, double t, std::optional<double> extra = {},
               const std::function<void(engine::Node*)>& done = {});

void showScaleEffect(engine::Node* node);

}  // namespace ui
