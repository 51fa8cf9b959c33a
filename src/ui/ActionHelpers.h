#pragma once
// Action helpers: global functions that build one timed animation on a node out of the
// engine's actions and run it there. They keep no state; whatever they need lives in the
// actions they hand to the node.
#include <functional>
#include <optional>
#include <string>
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

// A frame sheet: one image under the writable "res/" tree cut into equal frames, `across`
// lines from the top, `row` frames per line from the left, `time` seconds each.
struct FrameSheet {
  std::string res;
  double time = 0;
  double width = 0;
  double height = 0;
  int across = 0;
  int row = 0;
};

// A countdown sheet: a folder under the writable "res/" tree holding "1.png" up to
// "<count>.png", shown at (x, y) with the given scale.
struct CountdownSheet {
  std::string path;
  int count = 0;
  double x = 0;
  double y = 0;
  double scale = 1;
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
void a_fadeout(engine::Node* node, std::optional<double> delay, double t, const DoneArg& done = {},
               const core::Value& arg = {});
void a_fadeout_move(engine::Node* node, double fadeT, double moveT, engine::Vec2 offset,
                    std::optional<double> delay = std::nullopt, const DoneArg& done = {},
                    const core::Value& arg = {});
void a_fadein_move_fadeout(engine::Node* node, double fadeInT, double moveT, engine::Vec2 point,
                           double hold, double fadeOutT, std::optional<double> delay = std::nullopt,
                           const DoneArg& done = {}, const core::Value& arg = {});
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
void a_flyto(engine::Node* node, double fadeInT, double moveT, engine::Vec2 point, double fadeOutT,
             const Done& done = {});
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
// Plays the sheet on the node (a sprite). With loop it runs forever; otherwise it plays
// once, removes the node from its parent and calls done (arg). start is the number of
// leading frames to skip (0 to the frame count less one). A missing image logs on
// "error" and plays no frames.
void a_play(engine::Node* node, const FrameSheet& sheet, bool loop, int start = 0,
            const core::Value& ignored = {}, const DoneArg& done = {}, const core::Value& arg = {});
void a_countdown(engine::Node* node, double delay, double scale = 1, const DoneArg& done = {},
                 const core::Value& arg = {});
// Counts down from `from` (1 < from <= count) one image a second after startDelay; done ()
// follows the last image. Out of range, nothing happens. The sprites stay in the parent.
void play_countdown(engine::Node* parent, const CountdownSheet& sheet, int from,
                    std::optional<double> startDelay = std::nullopt, const Done& done = {});
engine::ActionPtr a_image_up_move(engine::Node* node);
engine::ActionPtr a_repeate(engine::Node* node, const DoneNode& fn, double interval,
                            unsigned times);
// The label is an engine Label or a ui Text; anything else is a programming error.
void a_num_rolling(engine::Node* label, long long to, long long from = 0, const Done& done = {});

}  // namespace ui
