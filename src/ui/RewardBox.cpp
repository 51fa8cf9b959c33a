/*
 * Animates reward feedback with engine actions: a caption that drifts up and fades, and a label
 * whose number climbs to a target. The count is cut into equal whole steps, one per frame time,
 * and the action that runs them belongs to the label. The last step stops the action, calls done
 * and writes the target.
 */
#include "ui/RewardBox.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"

namespace ui {

std::shared_ptr<engine::Sprite> showRewardText(const engine::NodePtr& parent, engine::Vec2 point,
                                               const std::string& kind) {
  const std::string image = kind == "box" ? "image/ui/CopyUI/txt/txt_get_box.png"
                                          : "image/ui/CopyUI/txt/txt_get_prize.png";
  auto s = engine::Sprite::create(image);
  s->setPosition(point);
  if (parent) parent->addChild(s, 10);
  // Both moves have absolute targets measured from point, so the second one goes to +40 to cover
  // the remaining 20.
  auto up = engine::MoveTo::create(0.5, point + engine::Vec2{0, 20});
  auto fade = engine::Spawn::create(engine::MoveTo::create(0.5, point + engine::Vec2{0, 40}),
                                    engine::FadeOut::create(0.5));
  s->runAction(engine::Sequence::create(up, fade));
  return s;
}

std::string formatCount(const std::string& format, std::int64_t value) {
  // "+%d" with 15 gives "+15"; a format without the marker comes back unchanged.
  const auto at = format.find("%d");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + std::to_string(value) + format.substr(at + 2);
}

void showAnimateText(const std::shared_ptr<engine::ui::Text>& label, double seconds,
                     std::int64_t from, std::int64_t to, const std::string& format,
                     std::function<void()> done) {
  const std::int64_t diff = to - from;
  if (diff == 0) {
    if (done) done();
    return;
  }
  if (!label) return;
  auto* director = engine::Director::current();
  const double rate = director ? director->getFrameRate() : 0;
  // The negated comparison also catches NaN, so the division below gets a positive finite rate.
  if (!(rate > 0) || !std::isfinite(rate)) {
    label->setString(formatCount(format, to));
    if (done) done();
    return;
  }
  const double tick = 1 / rate;
  const double wanted = std::ceil(seconds / tick);
  // The cap of 1e9 comes before the cast because a double too big for the integer has no defined
  // result. The lower bound of 1 keeps the divisions by times valid when seconds is 0.
  const std::int64_t times =
      std::clamp<std::int64_t>(std::isfinite(wanted) ? static_cast<std::int64_t>(
                                                           std::min(wanted, 1e9))
                                                     : kMaxAnimateTicks,
                               1, kMaxAnimateTicks);
  // ceil(diff / times) in whole numbers: exact even for values past a double's precision.
  const std::int64_t step = diff / times + ((diff % times != 0 && diff > 0) ? 1 : 0);
  if (auto* root = core::Services::currentOrNull(); root && root->find<core::LogMgr>()) {
    core::logMgr().log("debug", " dn = ", diff, " frame = ", rate, " delay = ", tick,
                       " times = ", times, " add = ", step);
  }
  auto value = std::make_shared<std::int64_t>(from);
  // Capturing the shared pointer instead would form a cycle: label, action, lambda, label.
  engine::ui::Text* raw = label.get();  // the action runs on the label and dies with it
  auto stepFn = engine::CallFunc::create([raw, value, step, to, format, done] {
    *value += step;
    // From 0 to 100 in 40 ticks the step is 3; tick 34 reaches 102, which falls through and is
    // shown as 100.
    if (*value < to) {
      raw->setString(formatCount(format, *value));
      return;
    }
    *value = to;
    // Stop, report, then show the target: the final text is the count's whatever done did.
    const engine::NodePtr keep = raw->shared_from_this();  // done may remove the label
    const std::function<void()> finished = done;
    const std::string text = formatCount(format, to);
    // This ends every action on the label, not just the count.
    raw->stopAllActions();
    if (finished) core::protectedCall("showAnimateText done", finished);
    raw->setString(text);
  });
  // The delay comes before the step, so the label keeps its old text for one tick; from itself is
  // not written.
  label->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::DelayTime::create(tick), stepFn)));
}

}  // namespace ui
