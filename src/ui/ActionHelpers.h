#pragma once
// Action helpers: global functions that build one timed animation on a node out of the
// engine's actions and run it there. They keep no state; whatever they need lives in the
// actions they hand to the node.
#include <functional>
#include <optional>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Action.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace ui {

// done (): called with nothing, only when given.
using Done = std::function<void()>;
// done (arg): called with the extra argument the caller passed (nil when none).
using DoneArg = std::function<void(const core::Value&)>;
// done (node): handed to the engine, which calls it with the node.
using DoneNode = std::function<void(engine::Node*)>;

struct ScalePair {
  double x = 1;
  double y = 1;
};

// Something with a sprite that dips after a jump lands on it (a cell of a board).
class JumpCell {
 public:
  virtual ~JumpCell() = default;
  virtual engine::Node* getSprite() = 0;
  virtual engine::Node* node() = 0;
};

void f_delay_do(engine::Node* node, const DoneArg& fn, const core::Value& arg = {},
                std::optional<double> delay = std::nullopt);
void a_fadeIn_delay_fadeOut(engine::Node* node, double hold, const Done& done = {});
void a_fadein(engine::Node* node, double t, std::optional<double> delay = std::nullopt,
              const DoneNode& done = {});
void a_fadeout(engine::Node* node, std::optional<double> delay, double t,
               const DoneArg& done = {}, const core::Value& arg = {});
void a_fadeout_move(engine::Node* node, double fadeT, double moveT, engine::Vec2 offset,
                    std::optional<double> delay = std::nullopt, const DoneArg& done = {},
                    const core::Value& arg = {});
void a_fadein_move_fadeout(engine::Node* node, double fadeInT, double moveT, engine::Vec2 point,
                           double hold, double fadeOutT,
                           std::optional<double> delay = std::nullopt, const DoneArg& done = {},
                           const core::Value& arg = {});
void a_move(engine::Node* node, double delay, double t, engine::Vec2 point,
            const DoneArg& done = {}, const core::Value& arg = {});
void a_emove_fadeIn(engine::Node* node, double t, engine::Vec2 point,
                    std::optional<double> delay = std::nullopt, const DoneArg& done = {},
                    const core::Value& arg = {});
void a_moveto(engine::Node* node, double t, engine::Vec2 point, const Done& done = {});
void a_scale_moveto(engine::Node* node, double t, ScalePair scale, engine::Vec2 point,
                    const Done& done = {});
void a_move_movefade(engine::Node* node, double t1, engine::Vec2 p1, double t2, engine::Vec2 p2,
                     const Done& done = {});
void a_forever_move(engine::Node* node, double t, engine::Vec2 offset, const Done& each = {});
void a_moveBy_cell(engine::Node* node, double t, engine::Vec2 offset);
void a_move_easein(engine::Node* node, std::optional<double> delay, double t,
                   std::optional<double> hold, engine::Vec2 offset);
void a_move_easeout(engine::Node* node, std::optional<double> delay, double t,
                    std::optional<double> hold, engine::Vec2 offset);
void a_move_scale(engine::Node* node, double t, double dx, double dy, double scale,
                  const engine::FiniteActionPtr& extra = nullptr);
void a_flyto(engine::Node* node, double fadeInT, double moveT, engine::Vec2 point,
             double fadeOutT, const Done& done = {});
void a_move_fadein_bs(engine::Node* node, double t, engine::Vec2 start, engine::Vec2 end,
                      const Done& done = {});
void a_scale_fadein_bs(engine::Node* node, double t, ScalePair start, ScalePair end,
                       const Done& done = {});
void a_scale_fadein(engine::Node* node, double t, ScalePair scale, const Done& done = {});
void a_scale_fadeout(engine::Node* node, double t, ScalePair scale, const Done& done = {});
void a_jump(engine::Node* node, std::optional<double> delay, double t, engine::Vec2 point,
            double height, int jumps, const DoneArg& done = {}, const core::Value& arg = {});
void a_sequence_jump(engine::Node* node, std::optional<double> delay, double t,
                     const std::vector<engine::Vec2>& points, double height, int jumps,
                     const DoneArg& done = {}, const core::Value& arg = {});
void a_sequence_jump_moveCell(engine::Node* node, double delay, double t,
                              const std::vector<engine::Vec2>& points, double height, int jumps,
                              const std::vector<JumpCell*>& cells, const DoneArg& done = {},
                              const core::Value& arg = {});
void a_roleJump_moveCell(engine::Node* node, double delay, double t,
                         const std::vector<engine::Vec2>& points, double height, int jumps,
                         const std::vector<engine::Node*>& cells,
                         const std::vector<engine::Node*>& secondCells, const DoneArg& done = {},
                         const core::Value& arg = {});
void a_shake(engine::Node* node, double t, int times, double angle, const core::Value& ignored = {},
             const DoneArg& done = {}, const core::Value& arg = {});
void a_rotate(engine::Node* node, double t, double angle, const DoneArg& done = {},
              const core::Value& arg = {});
void a_overturn(engine::Node* front, engine::Node* back, double t, int turns);
void a_countdown(engine::Node* node, double delay, double scale = 1, const DoneArg& done = {},
                 const core::Value& arg = {});
engine::ActionPtr a_image_up_move(engine::Node* node);
engine::ActionPtr a_repeate(engine::Node* node, const DoneNode& fn, double interval,
                            unsigned times);
// The label is an engine Label or a ui Text; anything else is a programming error.
void a_num_rolling(engine::Node* label, long long to, long long from = 0, const Done& done = {});

}  // namespace ui
