/*
 * Turns a JSON play script into checked steps, then carries them out against the running scene,
 * one check a frame. Parsing is strict: the first bad step rejects the whole script with its
 * number and reason, so the runner relies on well-formed steps. Each frame PlayRunner asks whether
 * the current step's wait is met and, where there is one, at which screen point. It then sends
 * touches to the engine's dispatcher or runs a command. Four values carry over between frames
 * beside the step index: time waited, time held, time since the last act, and whether the script
 * has stopped.
 */
#include "app/PlayScript.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "game/guide/GuideRun.h"
#include "manager/BackButton.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "utils/Json.h"

namespace app {

namespace {

// The upper bound is also written out as 57 in readStep's error text, so change both together.
constexpr std::uint32_t kLastTutorial = 57;
// Limits each axis of "by" separately, not the length of the drag; the error text in readStep
// repeats the number.
constexpr double kLongestDrag = 2000;
// A drag moves this far between touch moves, as a finger's samples come.
constexpr double kDragStep = 8;

// Returns false so that a check can report and leave in one statement; a null error just drops the
// reason.
bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Fills the step as it goes, so after a false return it may be half written and must be thrown
// away, as parsePlayScript does. Fields that are absent keep the defaults of PlayStep.
bool readStep(const core::Value& v, PlayStep& s, std::string* error) {
  if (!v.isObject()) return fail(error, "is not an object");
  // Unknown fields are refused rather than skipped, so a misspelt "hold" cannot quietly leave the
  // default in force. A new field must be added to this list as well as read below.
  for (const auto& [key, value] : v.asObject()) {
    if (key != "wait" && key != "do" && key != "seconds" && key != "again" && key != "hold" &&
        key != "by")
      return fail(error, "has the unknown field \"" + key + "\"");
  }
  const core::Value& wait = v.get("wait");
  // Exactly one entry is required because the next line takes the first one as the kind of wait
  // and would pass over others.
  if (!wait.isObject() || wait.asObject().size() != 1)
    return fail(error, "needs \"wait\" with one of scene, window, tutorial or node");
  const auto& [kind, what] = *wait.asObject().begin();
  if (kind == "tutorial") {
    const double id = what.isNumber() ? what.asNumber() : 0;
    // The range is tested before the cast to an unsigned integer, and the floor test refuses
    // fractions: 2 passes, 2.5 does not. A value that is not a number becomes 0 and fails the
    // lower bound.
    if (!(id >= 1 && id <= kLastTutorial && std::floor(id) == id))
      return fail(error, "wait tutorial takes a tutorial id from 1 to 57");
    s.wait = PlayStep::Wait::Tutorial;
    s.tutorial = static_cast<std::uint32_t>(id);
  } else {
    if (kind == "scene") s.wait = PlayStep::Wait::Scene;
    else if (kind == "window") s.wait = PlayStep::Wait::Window;
    else if (kind == "node") s.wait = PlayStep::Wait::Node;
    else return fail(error, "waits for \"" + kind + "\", not scene, window, tutorial or node");
    if (!what.isString() || what.stringOr("").empty()) return fail(error, "wait " + kind + " takes a name");
    s.name = what.stringOr("");
  }
  const core::Value& act = v.get("do");
  if (act.isNil()) {
    s.act = PlayStep::Act::None;
  } else if (act.isString() && act.stringOr("") == "tap") {
    // A scene wait yields no point to touch, so a tap on it would do nothing; it is refused here
    // instead.
    if (s.wait == PlayStep::Wait::Scene) return fail(error, "can tap a tutorial's target, a node or a window, not a scene");
    s.act = PlayStep::Act::Tap;
  } else if (act.isString() && act.stringOr("") == "leave") {
    s.act = PlayStep::Act::Leave;
  } else if (act.isString() && act.stringOr("") == "back") {
    s.act = PlayStep::Act::Back;
  } else if (act.isString() && act.stringOr("") == "drag") {
    if (s.wait != PlayStep::Wait::Node) return fail(error, "can drag a node only");
    s.act = PlayStep::Act::Drag;
  } else {
    return fail(error, "does \"tap\", \"leave\", \"back\" or \"drag\", or nothing");
  }
  const core::Value& by = v.get("by");
  // "by" is required with a drag and refused with everything else. A zero drag such as [0, 0] is
  // an error, while [0, 120] is fine.
  if (s.act == PlayStep::Act::Drag) {
    const auto within = [](const core::Value& n) {
      return n.isNumber() && n.asNumber() >= -kLongestDrag && n.asNumber() <= kLongestDrag;
    };
    if (!by.isArray() || by.size() != 2 || !within(by.at(0)) || !within(by.at(1)) ||
        (by.at(0).asNumber() == 0 && by.at(1).asNumber() == 0))
      return fail(error,
                  "\"by\" takes the drag's way [x, y], each from -2000 up to 2000, not both 0");
    s.byX = by.at(0).asNumber();
    s.byY = by.at(1).asNumber();
  } else if (!by.isNil()) {
    return fail(error, "\"by\" goes with \"drag\" only");
  }
  const core::Value& again = v.get("again");
  if (!again.isNil()) {
    if (!again.isBool()) return fail(error, "\"again\" takes true or false");
    s.again = again.truthy();
  }
  const core::Value& seconds = v.get("seconds");
  if (!seconds.isNil()) {
    if (!seconds.isNumber() || !(seconds.asNumber() > 0 && seconds.asNumber() <= 3600))
      return fail(error, "\"seconds\" takes a number above 0 up to 3600");
    s.seconds = seconds.asNumber();
  }
  const core::Value& hold = v.get("hold");
  if (!hold.isNil()) {
    if (!hold.isNumber() || !(hold.asNumber() >= 0 && hold.asNumber() <= 3600))
      return fail(error, "\"hold\" takes a number from 0 up to 3600");
    s.hold = hold.asNumber();
  }
  return true;
}

// The first shown node of the name below the node, depth first.
engine::NodePtr findShown(const engine::NodePtr& node, const std::string& name) {
  // A hidden node ends the search of its whole branch, so a visible child under a hidden parent is
  // not found. The starting node itself can be the match.
  if (!node || !node->isVisible()) return nullptr;
  if (node->getName() == name) return node;
  for (const auto& child : node->getChildren()) {
    if (auto found = findShown(child, name)) return found;
  }
  return nullptr;
}

// A dotted name ("panel.list") is a node of the last name under one of each earlier name.
engine::NodePtr findShownPath(const engine::NodePtr& root, const std::string& path) {
  // For "panel.list" the first pass looks for "panel", the second for "list" from that node, and
  // then no dot is left. Each pass keeps only the first shown match and does not go back to try
  // another; a part that is not found makes the result null.
  engine::NodePtr node = root;
  for (std::size_t start = 0; node;) {
    const std::size_t dot = path.find('.', start);
    node = findShown(node, path.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return node;
}

void tapAt(engine::Vec2 at) {
  engine::Touch touch(1, at);
  engine::eventDispatcher().dispatchTouchBegan(touch, engine::director().getRunningScene());
  engine::eventDispatcher().dispatchTouchEnded(touch);
}

void dragFrom(engine::Vec2 at, engine::Vec2 by) {
  engine::Touch touch(1, at);
  engine::eventDispatcher().dispatchTouchBegan(touch, engine::director().getRunningScene());
  const double length = std::hypot(by.x, by.y);
  // The distance is split into equal moves of at most kDragStep: 120 points give 15 moves of 8,
  // and 100 points give 13 of about 7.7. A very short drag still makes one move.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / kDragStep)));
  for (int i = 1; i <= steps; ++i) {
    // Each position is worked out from the start point, not added to the last one, so rounding
    // does not build up and the final move lands on the full distance.
    const double share = static_cast<double>(i) / steps;
    touch.moveTo(engine::Vec2(at.x + by.x * share, at.y + by.y * share));
    engine::eventDispatcher().dispatchTouchMoved(touch);
  }
  engine::eventDispatcher().dispatchTouchEnded(touch);
}

}  // namespace

std::string PlayStep::describe() const {
  switch (wait) {
    case Wait::Scene: return "scene " + name;
    case Wait::Window: return "window " + name;
    case Wait::Node: return "node " + name;
    case Wait::Tutorial: return "tutorial " + std::to_string(tutorial);
  }
  return "";
}

std::optional<PlayScript> parsePlayScript(std::string_view text, std::string* error) {
  auto record = core::safeDecodeJson(std::string(text));
  if (!record || !record->isObject()) {
    fail(error, "is not a JSON object");
    return std::nullopt;
  }
  if (record->get("format").stringOr("") != "play 1") {
    fail(error, "is not of the format \"play 1\"");
    return std::nullopt;
  }
  const core::Value& steps = record->get("steps");
  // An empty list is refused, so a parsed script has at least one step.
  if (!steps.isArray() || steps.size() == 0) {
    fail(error, "has no \"steps\" list");
    return std::nullopt;
  }
  PlayScript script;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    PlayStep s;
    std::string why;
    if (!readStep(steps.at(i), s, &why)) {
      // Steps are numbered from 1 in messages, here and in the runner's log lines.
      fail(error, "step " + std::to_string(i + 1) + " " + why);
      return std::nullopt;
    }
    script.steps.push_back(std::move(s));
  }
  return script;
}

namespace {

// Whether the step's wait is met now, with the point a tap of it goes to.
bool waitMet(core::Services& root, const PlayStep& s, std::optional<engine::Vec2>& target) {
  // The target is set for windows, nodes and tutorials; a scene wait leaves it empty. Services are
  // looked up on each call, and one that is absent means the wait is not met.
  auto* scenes = root.find<manager::SceneMgr>();
  switch (s.wait) {
    case PlayStep::Wait::Scene:
      // The name alone is not enough: the scene's node must also have been attached to a parent.
      return scenes && scenes->isSceneName(s.name) && scenes->getCurrentScene() &&
             scenes->getCurrentScene()->getParent();
    case PlayStep::Wait::Window: {
      auto* pops = root.find<manager::PopMgr>();
      if (!pops || !pops->getIsShow(s.name)) return false;
      // A window that takes a tap anywhere (a story's talk): the middle of the screen.
      const engine::Size size = engine::director().getVisibleSize();
      target = engine::Vec2(size.width / 2, size.height / 2);
      return true;
    }
    case PlayStep::Wait::Node: {
      auto node = findShownPath(engine::director().getRunningScene(), s.name);
      // Tapped once a player could see it: not while it still fades in.
      if (!node || !node->isRunning() || node->getDisplayedOpacity() < 255) return false;
      const engine::Size size = node->getContentSize();
      target = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
      return true;
    }
    case PlayStep::Wait::Tutorial: {
      auto* g = root.find<game::guide::GuideRun>();
      if (!g || g->mgr.inductId() != s.tutorial || !g->forced.clickable() || !g->forced.targetPoint()) return false;
      target = *g->forced.targetPoint();
      // The tutorial's point is taken as lying in the current scene's space, whereas touches are
      // dispatched in world space.
      if (scenes && scenes->getCurrentScene()) target = scenes->getCurrentScene()->convertToWorldSpace(*target);
      return true;
    }
  }
  return false;
}

// Whether the back button's entry is an open window's.
bool aWindowsEntry(const manager::PopMgr& pops, const void* owner) {
  // Compares addresses only, and asks for a window's pointer only after isOpen has confirmed it.
  for (const auto& [name, cls] : pops.getWinCreateDic()) {
    if (pops.isOpen(name) && pops.getWindow(name).get() == owner) return true;
  }
  return false;
}

// The middle of the back button in force once it stands in its place and is that of what
// the step waited for (a window's own back arrow; over a scene, no window's); none while
// there is none or it still slides.
std::optional<engine::Vec2> backButtonPoint(core::Services& root, const PlayStep& s) {
  auto* back = root.find<manager::BackButton>();
  auto* pops = root.find<manager::PopMgr>();
  // The state is checked before the last entry of the state list is read below.
  if (!back || !pops || back->getCurrState() == manager::BackButton::STATE_NONE) return std::nullopt;
  const void* owner = back->stateList().back().cls;
  // Window and scene waits check whose entry the button belongs to; node and tutorial waits accept
  // whichever button is in force.
  if (s.wait == PlayStep::Wait::Window && owner != pops->getWindow(s.name).get()) return std::nullopt;
  if (s.wait == PlayStep::Wait::Scene && aWindowsEntry(*pops, owner)) return std::nullopt;
  const bool inPlace =
      back->getCurrState() == manager::BackButton::STATE_BACK ? back->isBackActionCom() : back->isHomeActionCom();
  const manager::BackButton::Button* button = back->getButtonByState(back->getCurrState());
  if (!inPlace || !button || !button->node || !button->node->isRunning()) return std::nullopt;
  const engine::Size size = button->node->getContentSize();
  return button->node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Whether the step can act now, with the point of its tap: a "back" waits for the button.
bool ready(core::Services& root, const PlayStep& s, std::optional<engine::Vec2>& target) {
  if (!waitMet(root, s, target)) return false;
  if (s.act != PlayStep::Act::Back) return true;
  // Replaces the point found by waitMet, so a "back" on a window touches the button and not the
  // middle of the window. While there is no such point the step counts as not met, and its time
  // limit keeps running.
  target = backButtonPoint(root, s);
  return target.has_value();
}

void act(const PlayStep& s, const std::optional<engine::Vec2>& target) {
  if ((s.act == PlayStep::Act::Tap || s.act == PlayStep::Act::Back) && target) tapAt(*target);
  if (s.act == PlayStep::Act::Drag && target) dragFrom(*target, engine::Vec2(s.byX, s.byY));
  if (s.act == PlayStep::Act::Leave) core::command().run("scene leave", {});
}

constexpr double kAgainPause = 0.5;

}  // namespace

void PlayRunner::frame(core::Services& root, double dt) {
  // The done test also guards the index into the steps below.
  if (done() || stopped_) return;
  sinceAct_ += dt;
  const PlayStep& s = script_.steps[next_];
  std::optional<engine::Vec2> target;
  const bool met = ready(root, s, target);
  // One frame without the wait being met sets the hold back to zero, so the time must be unbroken.
  held_ = met ? held_ + dt : 0;
  // The small allowance absorbs rounding in the summed frame times, so that a hold of 2 s at 60
  // frames a second does not need an extra frame. Time spent holding is not added to waited_.
  if (met && held_ + 1e-9 < s.hold) return;  // looked at a while before the act
  if (!met) {
    // An earlier step that comes back is answered again.
    for (std::size_t i = 0; i < next_ && sinceAct_ >= kAgainPause; ++i) {
      const PlayStep& before = script_.steps[i];
      std::optional<engine::Vec2> again;
      if (!before.again || !ready(root, before, again)) continue;
      core::logMgr().system("play: step", i + 1, before.describe(), "again");
      act(before, again);
      sinceAct_ = 0;
      return;
    }
    // Adds up the frames in which the wait was not met. A wait that is met briefly and lapses
    // during its hold does not restart the limit; only moving to the next step does.
    waited_ += dt;
    if (waited_ >= s.seconds) {
      stopped_ = true;
      core::logMgr().error("play: step", next_ + 1, "(" + s.describe() + ") did not show in", s.seconds,
                           "s; the script stops");
    }
    return;
  }
  core::logMgr().system("play: step", next_ + 1, s.describe(),
                        s.act == PlayStep::Act::Tap     ? "tapped"
                        : s.act == PlayStep::Act::Leave ? "left"
                        : s.act == PlayStep::Act::Back  ? "backed out of"
                        : s.act == PlayStep::Act::Drag  ? "dragged"
                                                        : "shown");
  // The runner moves on before acting, so whatever the act sets off already sees the next step as
  // current. The reference s stays good because the list of steps is not changed.
  ++next_;
  waited_ = 0;
  held_ = 0;
  sinceAct_ = 0;
  act(s, target);
  if (done()) {
    auto* scenes = root.find<manager::SceneMgr>();
    core::logMgr().system("play: the script ended in scene",
                          scenes ? scenes->getSceneName().value_or("none") : std::string("none"));
  }
}

}  // namespace app
