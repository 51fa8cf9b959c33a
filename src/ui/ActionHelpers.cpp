/*
 * Turns durations, points and callbacks into engine actions and starts them on a node. Most
 * helpers collect steps, put an optional delay in front, end with the callback and hand the list
 * to run() as one sequence, so stopping the node's actions midway drops the callback too. Steps
 * grouped in a Spawn run together and last as long as the longest. Start states such as position
 * or zero opacity are set directly and do not wait for the sequence.
 */
#include "ui/ActionHelpers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/ui/Text.h"
#include "utils/Helpers.h"

namespace ui {

using namespace engine;

namespace {

using Steps = std::vector<FiniteActionPtr>;

// A missing delay adds no step, while 0 still adds one of no length.
void addDelay(Steps& steps, std::optional<double> delay) {
  if (delay) steps.push_back(DelayTime::create(*delay));
}

// done is captured by value, so it outlives the caller's copy; an empty one gives a step that does
// nothing, which lets callers add it without a test.
FiniteActionPtr call(const Done& done) {
  return CallFunc::create([done] {
    if (done) done();
  });
}

FiniteActionPtr callArg(const DoneArg& done, const core::Value& arg) {
  return CallFunc::create([done, arg] {
    if (done) done(arg);
  });
}

void run(Node* node, Steps steps) {
  node->runAction(Sequence::create(std::move(steps)));
}

void requireNode(const Node* node, const char* fn) {
  core::gcAssert(node != nullptr, fn);
}

// Dip of a landing cell: down 10, back up 10.
FiniteActionPtr dip(double each) {
  return Sequence::create(MoveBy::create(each, {0, -10}), MoveBy::create(each, {0, 10}));
}

}  // namespace

void f_delay_do(Node* node, const DoneArg& fn, const core::Value& arg,
                std::optional<double> delay) {
  // Unlike the other helpers this one accepts a null node, and then fn is not called at all.
  if (!node) return;
  run(node, {DelayTime::create(delay.value_or(0)), callArg(fn, arg)});
}

void a_fadeIn_delay_fadeOut(Node* node, double hold, const Done& done) {
  requireNode(node, "a_fadeIn_delay_fadeOut");
  // With hold = 1 the callback comes after 0.2 + 1 + 0.2 = 1.4 seconds.
  run(node, {FadeIn::create(0.2), DelayTime::create(hold), FadeOut::create(0.2), call(done)});
}

void a_fadein(Node* node, double t, std::optional<double> delay, const DoneNode& done) {
  requireNode(node, "a_fadein");
  Steps s;
  addDelay(s, delay);
  s.push_back(FadeIn::create(t));
  // CallFuncN gets done directly, without the empty test that call() adds, so an empty one is left
  // out here.
  if (done) s.push_back(CallFuncN::create(done));
  run(node, std::move(s));
}

void a_fadeout(Node* node, std::optional<double> delay, double t, const DoneArg& done,
               const core::Value& arg) {
  requireNode(node, "a_fadeout");
  Steps s;
  addDelay(s, delay);
  s.push_back(FadeOut::create(t));
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}

void a_fadeout_move(Node* node, double fadeT, double moveT, Vec2 offset,
                    std::optional<double> delay, const DoneArg& done, const core::Value& arg) {
  requireNode(node, "a_fadeout_move");
  Steps s;
  addDelay(s, delay);
  // With fadeT = 0.2 and moveT = 0.5 the pair takes 0.5, so the callback waits for the move
  // although the node has already faded.
  s.push_back(Spawn::create(FadeOut::create(fadeT), MoveBy::create(moveT, offset)));
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}

void a_fadein_move_fadeout(Node* node, double fadeInT, double moveT, Vec2 point, double hold,
                           double fadeOutT, std::optional<double> delay, const DoneArg& done,
                           const core::Value& arg) {
  requireNode(node, "a_fadein_move_fadeout");
  Steps s;
  addDelay(s, delay);
  s.push_back(Spawn::create(FadeIn::create(fadeInT), MoveTo::create(moveT, point)));
  s.push_back(DelayTime::create(hold));
  s.push_back(FadeOut::create(fadeOutT));
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}

void a_move(Node* node, double delay, double t, Vec2 point, const DoneArg& done,
            const core::Value& arg) {
  requireNode(node, "a_move");
  // The node's other actions are stopped only when the move itself starts.
  auto start = [node, t, point, done, arg] {
    // This also stops the sequence that carried the delay, so the move has to be started after it;
    // the other way round it would be stopped as well. Callbacks of the stopped actions are lost.
    node->stopAllActions();
    run(node, {MoveTo::create(t, point), callArg(done, arg)});
  };
  // Without a delay the old actions stop before a_move returns; with one they go on until it has
  // passed.
  if (delay > 0) {
    node->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(start)));
  } else {
    start();
  }
}

void a_emove_fadeIn(Node* node, double t, Vec2 point, std::optional<double> delay,
                    const DoneArg& done, const core::Value& arg) {
  requireNode(node, "a_emove_fadeIn");
  Steps s;
  addDelay(s, delay);
  s.push_back(
      Spawn::create(FadeIn::create(t), EaseExponentialIn::create(MoveTo::create(t, point))));
  // The node is hidden on arrival, before the callback, so whoever needs it on screen has to show
  // it again.
  s.push_back(Hide::create());
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}

void a_moveto(Node* node, double t, Vec2 point, const Done& done) {
  requireNode(node, "a_moveto");
  run(node, {MoveTo::create(t, point), call(done)});
}

void a_scale_moveto(Node* node, double t, ScalePair scale, Vec2 point, const Done& done) {
  requireNode(node, "a_scale_moveto");
  run(node,
      {Spawn::create(ScaleTo::create(t, scale.x, scale.y), MoveTo::create(t, point)), call(done)});
}

void a_move_movefade(Node* node, double t1, Vec2 p1, double t2, Vec2 p2, const Done& done) {
  requireNode(node, "a_move_movefade");
  run(node, {MoveTo::create(t1, p1), Spawn::create(MoveTo::create(t2, p2), FadeOut::create(t2)),
             call(done)});
}

void a_forever_move(Node* node, double t, Vec2 offset, const Done& each) {
  requireNode(node, "a_forever_move");
  // Each round goes out and back by the same offset, so the node does not drift; with t = 2 the
  // callback comes every 4 seconds.
  node->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(t, offset), MoveBy::create(t, -offset), call(each))));
}

void a_moveBy_cell(Node* node, double t, Vec2 offset) {
  requireNode(node, "a_moveBy_cell");
  run(node, {MoveBy::create(t, offset), MoveBy::create(t, -offset)});
}

namespace {
// Without hold the node stays at the offset; with it, even 0, the node waits and then runs the
// reversed move, taking 2 * t + hold after the delay. The ease's third argument follows the
// duration: t = 4 passes 2.
void moveEased(Node* node, std::optional<double> delay, double t, std::optional<double> hold,
               Vec2 offset, EaseCurve curve) {
  Steps s;
  addDelay(s, delay);
  auto eased = ActionEase::create(curve, MoveBy::create(t, offset), t / 2);
  s.push_back(eased);
  if (hold) {
    s.push_back(DelayTime::create(*hold));
    s.push_back(eased->reverseFinite());
  }
  run(node, std::move(s));
}
}  // namespace

void a_move_easein(Node* node, std::optional<double> delay, double t, std::optional<double> hold,
                   Vec2 offset) {
  requireNode(node, "a_move_easein");
  moveEased(node, delay, t, hold, offset, EaseCurve::kIn);
}

void a_move_easeout(Node* node, std::optional<double> delay, double t, std::optional<double> hold,
                    Vec2 offset) {
  requireNode(node, "a_move_easeout");
  moveEased(node, delay, t, hold, offset, EaseCurve::kOut);
}

void a_move_scale(Node* node, double t, double dx, double dy, double scale,
                  const FiniteActionPtr& extra) {
  requireNode(node, "a_move_scale");
  // These run one after the other, not together: with t = 0.5 the scaling starts at 0.5 and ends
  // at 1, and extra follows.
  Steps s{MoveBy::create(t, {dx, dy}), ScaleTo::create(t, scale)};
  if (extra) s.push_back(extra);
  run(node, std::move(s));
}

void a_flyto(Node* node, double fadeInT, double moveT, Vec2 point, double fadeOutT,
             const Done& done) {
  requireNode(node, "a_flyto");
  // The shrink has a fixed length of 0.3 seconds, so the middle step lasts at least that long even
  // when moveT is shorter.
  run(node, {FadeIn::create(fadeInT),
             Spawn::create(ScaleTo::create(0.3, 0.3), MoveTo::create(moveT, point)),
             FadeOut::create(fadeOutT), call(done)});
}

void a_move_fadein_bs(Node* node, double t, Vec2 start, Vec2 end, const Done& done) {
  requireNode(node, "a_move_fadein_bs");
  // Set before the sequence runs, so the node does not show at its old place or opacity first.
  node->setPosition(start);
  node->setOpacity(0);
  // Children follow the node's opacity only with cascading on; without it they would stay visible
  // through the fade.
  node->setCascadeOpacityEnabled(true);
  run(node, {Spawn::create(MoveTo::create(t, end), FadeIn::create(t)), call(done)});
}

void a_scale_fadein_bs(Node* node, double t, ScalePair start, ScalePair end, const Done& done) {
  requireNode(node, "a_scale_fadein_bs");
  node->setScaleX(start.x);
  node->setScaleY(start.y);
  node->setOpacity(0);
  node->setCascadeOpacityEnabled(true);
  run(node, {Spawn::create(ScaleTo::create(t, end.x, end.y), FadeIn::create(t)), call(done)});
}

// Scales from whatever size the node has now, whereas a_scale_fadein_bs sets its own start.
void a_scale_fadein(Node* node, double t, ScalePair scale, const Done& done) {
  requireNode(node, "a_scale_fadein");
  node->setOpacity(0);
  node->setCascadeOpacityEnabled(true);
  run(node, {Spawn::create(ScaleTo::create(t, scale.x, scale.y), FadeIn::create(t)), call(done)});
}

void a_scale_fadeout(Node* node, double t, ScalePair scale, const Done& done) {
  requireNode(node, "a_scale_fadeout");
  node->setCascadeOpacityEnabled(true);
  run(node, {Spawn::create(ScaleTo::create(t, scale.x, scale.y), FadeOut::create(t)), call(done)});
}

void a_jump(Node* node, std::optional<double> delay, double t, Vec2 point, double height, int jumps,
            const DoneArg& done, const core::Value& arg) {
  requireNode(node, "a_jump");
  Steps s;
  addDelay(s, delay);
  s.push_back(JumpTo::create(t, point, height, jumps));
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}

void a_sequence_jump(Node* node, std::optional<double> delay, double t,
                     const std::vector<Vec2>& points, double height, int jumps, const DoneArg& done,
                     const core::Value& arg) {
  requireNode(node, "a_sequence_jump");
  Steps s;
  addDelay(s, delay);
  // t covers the whole path: 2 seconds over four points gives 0.5 per jump. An empty list leaves
  // just the delay and the callback, and the test avoids dividing by zero.
  const double each = points.empty() ? 0 : t / static_cast<double>(points.size());
  for (const auto& p : points) s.push_back(JumpTo::create(each, p, height, jumps));
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}

namespace {
// Calls dipAt(i, each) at each landing, so it must not be empty. The dip runs on another node and
// the next jump does not wait for it: with each = 0.5 a cell sinks for 0.5 and rises for 0.5, and
// is at its lowest when the next landing comes.
void jumpWithDips(Node* node, double delay, double t, const std::vector<Vec2>& points,
                  double height, int jumps, const std::function<void(std::size_t, double)>& dipAt,
                  const DoneArg& done, const core::Value& arg) {
  Steps s;
  if (delay > 0) s.push_back(DelayTime::create(delay));
  const double each = points.empty() ? 0 : t / static_cast<double>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    s.push_back(JumpTo::create(each, points[i], height, jumps));
    s.push_back(CallFunc::create([dipAt, i, each] { dipAt(i, each); }));
  }
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}
}  // namespace

void a_sequence_jump_moveCell(Node* node, double delay, double t, const std::vector<Vec2>& points,
                              double height, int jumps, const std::vector<JumpCell*>& cells,
                              const DoneArg& done, const core::Value& arg) {
  requireNode(node, "a_sequence_jump_moveCell");
  jumpWithDips(
      node, delay, t, points, height, jumps,
      [cells](std::size_t i, double each) {
        // Tested at the landing: the list may be shorter than the points or hold nulls, and such
        // landings get no dip. The vector is copied but its pointers are plain, so the cells must
        // outlive the jumps.
        if (i < cells.size() && cells[i] && cells[i]->getSprite()) {
          cells[i]->getSprite()->runAction(dip(each));
        }
      },
      done, arg);
}

void a_roleJump_moveCell(Node* node, double delay, double t, const std::vector<Vec2>& points,
                         double height, int jumps, const std::vector<Node*>& cells,
                         const std::vector<Node*>& secondCells, const DoneArg& done,
                         const core::Value& arg) {
  requireNode(node, "a_roleJump_moveCell");
  jumpWithDips(
      node, delay, t, points, height, jumps,
      [cells, secondCells](std::size_t i, double each) {
        if (i < cells.size() && cells[i]) cells[i]->runAction(dip(each));
        if (i < secondCells.size() && secondCells[i]) secondCells[i]->runAction(dip(each));
      },
      done, arg);
}

void a_shake(Node* node, double t, int times, double angle, const core::Value& /*ignored*/,
             const DoneArg& done, const core::Value& arg) {
  requireNode(node, "a_shake");
  Steps s;
  // Angles are absolute, so the shake ends at 0 whatever the rotation was before. With times = 3
  // and t = 0.1 it takes 3 * 0.2 + 0.05 = 0.65 seconds.
  for (int i = 0; i < times; ++i) {
    s.push_back(RotateTo::create(t, angle));
    s.push_back(RotateTo::create(t, -angle));
  }
  s.push_back(RotateTo::create(t / 2, 0));
  s.push_back(callArg(done, arg));
  run(node, std::move(s));
}

void a_rotate(Node* node, double t, double angle, const DoneArg& /*done*/,
              const core::Value& /*arg*/) {
  requireNode(node, "a_rotate");
  // Runs forever, so its callback can never come.
  node->runAction(RepeatForever::create(
      Sequence::create(RotateTo::create(t, angle), RotateTo::create(t, -angle))));
}

void a_overturn(Node* front, Node* back, double t, int turns) {
  requireNode(front, "a_overturn");
  requireNode(back, "a_overturn");
  // The front makes 2 * turns + 1 quarter turns of u seconds each. With t = 3 and turns = 1, u is
  // 1 and the front goes 270 degrees in 3 seconds; the back's quarter turn comes on top and ends
  // at 4.
  const double u = t / (2.0 * turns + 1);
  back->setVisible(false);
  const double first = (2.0 * turns + 1) * u;
  front->runAction(Sequence::create(OrbitCamera::create(first, 1, 0, 0, 90 + 180.0 * turns, 0, 0),
                                    CallFunc::create([front, back, u] {
                                      // The swap comes after an odd number of quarter turns, when
                                      // the front is edge-on and the change does not show; the
                                      // back takes over from 90 degrees.
                                      front->setVisible(false);
                                      back->setVisible(true);
                                      back->runAction(OrbitCamera::create(u, 1, 0, 90, 90, 0, 0));
                                    })));
}

void a_countdown(Node* node, double delay, double scale, const DoneArg& done,
                 const core::Value& arg) {
  requireNode(node, "a_countdown");
  const double s = scale;
  // scale sets both size and pace: at 1 the node grows to 1.5 and settles to 1 in 0.5 seconds
  // each, at 2 it grows to 3 and settles to 2 in 1 second each. The fade keeps its 0.5 seconds. A
  // node hidden beforehand stays unseen until Show, after the delay.
  run(node, {DelayTime::create(delay), Show::create(), ScaleTo::create(0.5 * s, 1.5 * s),
             Spawn::create(ScaleTo::create(0.5 * s, s), FadeOut::create(0.5)), callArg(done, arg)});
}

void a_play(Node* node, const FrameSheet& sheet, bool loop, int start,
            const core::Value& /*ignored*/, const DoneArg& done, const core::Value& arg) {
  requireNode(node, "a_play");
  core::gcAssert(sheet.width > 0 && sheet.height > 0, "a_play: a frame needs a size");
  core::gcAssert(sheet.across >= 1 && sheet.row >= 1, "a_play: a sheet needs frames");
  core::gcAssert(sheet.time >= 0, "a_play: a frame cannot last less than nothing");
  const int total = sheet.across * sheet.row;
  core::gcAssert(start >= 0 && start < total, "a_play: start lies outside the sheet");

  std::vector<SpriteFramePtr> frames;
  const std::optional<std::string> file = core::getResFilename(sheet.res);
  std::error_code ec;
  if (file && std::filesystem::is_regular_file(*file, ec)) {
    TexturePtr texture = textureCache().addImage(*file);
    for (int line = 0; line < sheet.across; ++line) {
      for (int col = 0; col < sheet.row; ++col) {
        if (line * sheet.row + col < start) continue;
        frames.push_back(SpriteFrame::create(
            texture, Rect(col * sheet.width, line * sheet.height, sheet.width, sheet.height)));
      }
    }
  } else if (file) {
    core::logMgr().error("a_play: no frame sheet at", *file);
  }
  auto animate = Animate::create(Animation::create(frames, sheet.time));
  if (loop) {
    // A looping sheet neither removes the node nor calls done; without frames there is nothing to
    // repeat and no action starts.
    if (!frames.empty()) node->runAction(RepeatForever::create(animate));
    return;
  }
  // The node leaves its parent before the callback step, so done must not count on finding it
  // there. A missing sheet takes this path too, with no frames.
  run(node, {animate, RemoveSelf::create(true), callArg(done, arg)});
}

void play_countdown(Node* parent, const CountdownSheet& sheet, int from,
                    std::optional<double> startDelay, const Done& done) {
  requireNode(parent, "play_countdown");
  // An out-of-range from, 1 included, returns without calling done, so the caller must not wait
  // for it.
  if (from <= 1 || from > sheet.count) return;
  // Every path first: a refused one (already logged) drops the whole countdown rather
  // than a run whose last image, and so its done, never comes.
  std::vector<std::string> files;
  // The numbers run up to sheet.count: with count = 5 and from = 3, images 3, 4 and 5 are shown,
  // three in all.
  for (int i = sheet.count - from + 1; i <= sheet.count; ++i) {
    auto file = core::getResFilename(fmt::format("{}/{}.png", sheet.path, i));
    if (!file) return;
    files.push_back(std::move(*file));
  }
  const double first = startDelay.value_or(0);
  for (std::size_t k = 0; k < files.size(); ++k) {
    auto sprite = Sprite::create(files[k]);
    // All the sprites are added now, so each stays hidden until the Show step of its own
    // a_countdown.
    sprite->setVisible(false);
    sprite->setPosition({sheet.x, sheet.y});
    parent->addChild(sprite);
    DoneArg last;
    if (k + 1 == files.size() && done) last = [done](const core::Value&) { done(); };
    // Images start one second apart, which is the length of one a_countdown at scale 1.
    a_countdown(sprite.get(), first + static_cast<double>(k), sheet.scale, last);
  }
}

// Rises 43 in 0.65 seconds, fading in at the start, then 25 more in 0.25 while fading out, and
// then takes the node out of its parent: 68 in 0.9 seconds altogether.
ActionPtr a_image_up_move(Node* node) {
  requireNode(node, "a_image_up_move");
  node->setOpacity(0);
  auto action = Sequence::create(
      Spawn::create(FadeIn::create(0.1), EaseSineOut::create(MoveBy::create(0.65, {0, 43}))),
      Spawn::create(FadeOut::create(0.25), MoveBy::create(0.25, {0, 25})),
      RemoveSelf::create(true));
  return node->runAction(action);
}

ActionPtr a_repeate(Node* node, const DoneNode& fn, double interval, unsigned times) {
  requireNode(node, "a_repeate");
  // The wait comes before the call: interval = 2 and times = 3 call fn at 2, 4 and 6 seconds.
  auto action =
      Repeat::create(Sequence::create(DelayTime::create(interval), CallFuncN::create([fn](Node* n) {
                                        if (fn) fn(n);
                                      })),
                     times);
  return node->runAction(action);
}

namespace {
void setLabelText(Node* label, long long v) {
  const std::string text = std::to_string(v);
  if (auto* l = dynamic_cast<Label*>(label)) {
    l->setString(text);
  } else if (auto* t = dynamic_cast<engine::ui::Text*>(label)) {
    t->setString(text);
  } else {
    core::gcAssert(false, "a_num_rolling: the node is no label");
  }
}

// One action per roll: a value every millisecond as its own delayed call would put a
// million actions on the label for a roll to a million.
class NumberRoll : public ActionInterval {
 public:
  // The value rises by one per millisecond: a roll from 0 to 2500 lasts 2.5 seconds. to must be
  // above from, which a_num_rolling sees to, as update() only counts up.
  NumberRoll(long long from, long long to, Done done)
      : ActionInterval(static_cast<double>(to - from) / 1000.0),
        from_(from),
        to_(to),
        shown_(from),
        done_(std::move(done)) {}
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    shown_ = from_;
  }
  void update(double t) override {
    // Once to_ is shown nothing more happens, so done_ comes once per run.
    if (!target_ || shown_ >= to_) return;
    long long due = to_;
    if (t < 1) {
      // The value comes from the elapsed time: 0.25 seconds from 100 gives 350. The epsilon keeps
      // a time a hair under a whole millisecond from being floored to the one before.
      const double ms = std::floor((elapsed_ + kActionTimeEpsilon) * 1000.0);
      due = std::min(to_, from_ + static_cast<long long>(ms));
    }
    if (due <= shown_) return;
    shown_ = due;
    if (!target_->isVisible()) target_->setVisible(true);
    setLabelText(target_, due);
    if (due == to_ && done_) done_();
  }
  ActionPtr clone() const override { return std::make_shared<NumberRoll>(from_, to_, done_); }
  // update() only counts up, so the reverse is the same roll again.
  ActionPtr reverse() const override { return clone(); }

 private:
  long long from_, to_, shown_;
  Done done_;
};

}  // namespace

void a_num_rolling(Node* label, long long to, long long from, const Done& done) {
  requireNode(label, "a_num_rolling");
  if (!label->isVisible()) label->setVisible(true);
  // With nothing to count up, the final value is shown and done is called before this returns.
  if (to <= from) {
    setLabelText(label, to);
    if (done) done();
    return;
  }
  // Written here because update() writes only values above from.
  setLabelText(label, from);
  label->runAction(std::make_shared<NumberRoll>(from, to, done));
}

}  // namespace ui
