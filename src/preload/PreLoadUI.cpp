/*
 * Shows boot progress in two stages: setPercent records a target and writes the text lines, and
 * update moves the bar toward maxPercent a little each frame. A report that brings its own first
 * line also sets the bar at once; a plain download report leaves the movement to update. Both ways
 * reach the bar through doSetPercent, which carries the glow along. The instance lives in
 * PreLoadMgr from the first getInstance until dispose.
 */
#include "preload/PreLoadUI.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/LayoutReader.h"
#include "preload/PreLoadMgr.h"
#include "preload/PreLoadUtils.h"

namespace preload {

namespace {

void styleLine(engine::ui::Text& text, engine::Color4B colour) {
  text.setFontSize(20);
  text.setTextColor(colour);
  text.enableOutline(engine::Color4B{0, 0, 0, 255}, 2);
}

}  // namespace

std::shared_ptr<PreLoadUI> PreLoadUI::getInstance(bool noCreate) {
  auto& mgr = preLoadMgr();
  if (!mgr.ui && !noCreate) {
    mgr.ui = engine::makeNode<PreLoadUI>();
    mgr.ui->build();
  }
  return mgr.ui;
}

void PreLoadUI::build() {
  auto root = PreLoadUtils::getLayout(kLayout);  // a broken file is logged by the reader
  if (root) {
    addChild(root);
    // A field that is missing or of another type becomes null here, which is why later uses of the
    // bar and the texts test the pointer first.
    bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(engine::ui::getFieldByPath(root, "bar"));
    txt_tips1 = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::getFieldByPath(root, "txt_tips1"));
    txt_tips2 = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::getFieldByPath(root, "txt_tips2"));
    logo = engine::ui::getFieldByPath(root, "logo");
    if (auto old = engine::ui::getFieldByPath(root, "light")) {
      // The layout's "light" only marks a place: its parent and position are read before it is
      // removed, then a looping armature takes over that spot.
      auto parent = old->getParent();
      const engine::Vec2 at = old->getPosition();
      old->removeFromParent();
      light = preLoadUtils().getArmature("image/armature/ui/loading/", "jz-tx-02", kOwner,
                                         parent ? parent : root, at.x, at.y, {}, 2, 1);
    }
    if (!bar || !txt_tips1 || !txt_tips2) core::logMgr().error("PreLoadUI: the layout lacks bar or tips:", kLayout);
  }
  if (txt_tips1) {
    styleLine(*txt_tips1, engine::Color4B{255, 255, 255, 255});
    txt_tips1->setString("正在更新配置");
  }
  if (txt_tips2) {
    styleLine(*txt_tips2, engine::Color4B{255, 247, 16, 255});
    txt_tips2->setString(kUpdating);
  }
  const engine::Size visible = engine::director().getVisibleSize();
  const engine::Vec2 origin = engine::director().getVisibleOrigin();
  setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  percent = 0;
  maxPercent = 0;
  // Runs after the light is made, so that the glow starts at the bar's empty end.
  doSetPercent(0);
  scheduleUpdate();
}

// Turns a report into a whole percentage, rounded down: 512000 of 2048000 gives 25 and, without a
// first line, the text "500kb/2000kb". A total of 0 gives 0 instead of a division by zero.
void PreLoadUI::setPercent(double current, std::optional<double> totalIn, std::optional<std::string> first,
                           std::optional<std::string> second) {
  double total = totalIn.value_or(1000);
  if (total < current) total = current;
  percent = total > 0 ? std::floor(100 * current / total) : 0;
  maxPercent = std::max(maxPercent, percent);
  tips1_str = first;
  if (first) {
    if (txt_tips2) txt_tips2->setString(second.value_or(kInitialising));
    if (txt_tips1) txt_tips1->setString(*first);
    doSetPercent(percent);
  } else {
    if (txt_tips2) txt_tips2->setString(kUpdating);
    if (txt_tips1) {
      txt_tips1->setString("正在更新——" + std::to_string(static_cast<long long>(std::floor(current / 1024))) +
                           "kb/" + std::to_string(static_cast<long long>(std::floor(total / 1024))) + "kb");
    }
  }
}

void PreLoadUI::update(double) {
  if (!isRunning()) return;
  const double b = barValue();
  // A lower report after a full bar means a new run. If 3 follows 100, the bar first fills up,
  // then drops to 0 and waits there until the next setPercent raises maxPercent again.
  if (maxPercent == 0 || (percent != maxPercent && std::ceil(b) == 100)) {
    maxPercent = 0;
    doSetPercent(0);
  } else {
    // The last step lands on the target: a step that would pass it would otherwise leave
    // the bar short of it for good (and never full).
    if (b < maxPercent) doSetPercent(std::min(maxPercent, b + std::max(0.1, (maxPercent - b) * 0.05)));
  }
  // b was read before this frame's step, so this text appears at the earliest one frame after the
  // bar is full. A report with its own first line keeps that line.
  if (percent == maxPercent && b >= 100 && !tips1_str && txt_tips1) txt_tips1->setString("正在获取更新");
}

void PreLoadUI::doSetPercent(double value) {
  if (!bar) return;
  bar->setPercent(value);
  if (light) {
    const double w = bar->getContentSize().width;
    // The fill edge is measured from the bar's middle: with a width of 400, 25% puts the glow 100
    // left of the bar's position.
    light->setPosition(bar->getPositionX() + w * value / 100 - w / 2, bar->getPosition().y);
  }
}

void PreLoadUI::dispose() {
  // The scene and the manager may hold the last references, so this one keeps the object alive
  // until the method returns.
  auto self = shared_from_this();
  unscheduleUpdate();
  removeFromParent();
  preLoadUtils().removeArmatureInfo(kOwner);
  auto& mgr = preLoadMgr();
  if (mgr.ui.get() == this) mgr.ui.reset();
}

}  // namespace preload
