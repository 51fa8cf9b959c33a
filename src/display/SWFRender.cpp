/*
 * Turns timeline JSON into filled-in keyframe tracks and plays them against the clock. ctor
 * normalises the file and drops tracks that have no symbol; play starts a timer whose tick
 * converts elapsed time to a frame number and runs showFrame for the frames passed since the last
 * tick. showFrame finds the active keyframe of a track, gets the node from symbolNode, attaches it
 * and has applyKeyframe place it; a track with no active keyframe loses its node. symbolMap keeps
 * the live nodes between frames under the names that json.symbol and json.children use.
 */
#include "display/SWFRender.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "display/ShakeMgr.h"
#include "display/UIFactory.h"
#include "display/ports/EffectPool.h"
#include "utils/DateTools.h"

namespace display {

namespace {

using nlohmann::json;

// Looks the log up without requiring it, so a timeline can be read when no services or no log
// exist; the message is then dropped.
void logError(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text);
}

// A number field (a flag counts as 0 or 1); nothing when absent or of another type.
std::optional<double> number(const json& obj, const char* key, const std::string& where) {
  // A null value counts as absent and is not logged; a value of another type, or a number that is
  // not finite, is.
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (it->is_boolean()) return it->get<bool>() ? 1.0 : 0.0;
  if (it->is_number()) {
    double v = it->get<double>();
    if (std::isfinite(v)) return v;
  }
  logError("SWFRender: " + where + " field \"" + key + "\" is not a number");
  return std::nullopt;
}

// Fractions round to the nearest whole number, halves away from zero: 2.5 becomes 3.
std::optional<int> whole(const json& obj, const char* key, const std::string& where) {
  auto v = number(obj, key, where);
  if (!v) return std::nullopt;
  // Frames and depths far past any real timeline would overflow the frame arithmetic.
  return static_cast<int>(std::llround(std::clamp(*v, -1e8, 1e8)));
}

std::optional<std::string> text(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  logError("SWFRender: " + where + " field \"" + key + "\" is not a text");
  return std::nullopt;
}

// An empty value leaves the field as it was, which is how defaults and inherited keyframe values
// survive.
template <class T, class V>
void fill(T& field, const std::optional<V>& v) {
  if (v) field = *v;
}

// Starts from a copy of the keyframe before, so a field the file leaves out keeps its last value:
// after x 10, y 5, a keyframe naming only x 20 ends at (20, 5). The optional fields carry over in
// the same way.
SWFKeyframe completeKeyframe(const json& k, const SWFKeyframe& before, const std::string& where) {
  SWFKeyframe out = before;
  fill(out.alpha, number(k, "alpha", where));
  fill(out.depth, whole(k, "depth", where));
  fill(out.duration, whole(k, "duration", where));
  fill(out.green, whole(k, "green", where));
  fill(out.libraryItem, text(k, "libraryItem", where));
  fill(out.motionTweenRotateTimes, whole(k, "motionTweenRotateTimes", where));
  fill(out.rotation, number(k, "rotation", where));
  fill(out.scaleX, number(k, "scaleX", where));
  fill(out.scaleY, number(k, "scaleY", where));
  fill(out.shakeRotation, whole(k, "shakeRotation", where));
  fill(out.startFrame, whole(k, "startFrame", where));
  fill(out.tweenType, text(k, "tweenType", where));
  fill(out.x, number(k, "x", where));
  fill(out.y, number(k, "y", where));
  if (auto v = number(k, "scale", where)) out.scale = v;
  if (auto v = whole(k, "stop", where)) out.stop = v;
  if (auto v = number(k, "rotationVar", where)) out.rotationVar = v;
  return out;
}

SWFSymbol readSymbol(const json& s, const std::string& where) {
  SWFSymbol out;
  fill(out.type, whole(s, "type", where));
  fill(out.name, text(s, "name", where));
  fill(out.x, number(s, "x", where));
  fill(out.y, number(s, "y", where));
  fill(out.scale, number(s, "scale", where));
  fill(out.completeStop, whole(s, "completeStop", where));
  fill(out.depth, whole(s, "depth", where));
  // An empty parent name means no parent, so showFrame puts the node straight on the player.
  if (auto p = text(s, "parent", where); p && !p->empty()) out.parent = p;
  return out;
}

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

}  // namespace

SWFTimeline normaliseTimeline(const json& file) {
  SWFTimeline out;
  if (!file.is_object()) {
    logError("SWFRender: the timeline is not a JSON object");
    return out;
  }
  fill(out.height, number(file, "height", "timeline"));
  fill(out.armaturePath, text(file, "armaturePath", "timeline"));
  fill(out.imagePath, text(file, "imagePath", "timeline"));
  if (auto it = file.find("symbol"); it != file.end() && it->is_object()) {
    for (const auto& [name, s] : it->items()) {
      if (!s.is_object()) {
        logError("SWFRender: symbol " + name + " is not an object");
        continue;
      }
      out.symbol[name] = readSymbol(s, "symbol " + name);
    }
  }
  if (auto it = file.find("children"); it != file.end() && it->is_object()) {
    for (const auto& [name, list] : it->items()) {
      if (!list.is_array()) {
        logError("SWFRender: track " + name + " is not a list");
        continue;
      }
      std::vector<SWFKeyframe> track;
      SWFKeyframe before;  // the defaults
      for (const auto& k : list) {
        if (!k.is_object()) {
          logError("SWFRender: a keyframe of track " + name + " is not an object");
          continue;
        }
        before = completeKeyframe(k, before, "keyframe of " + name);
        track.push_back(before);
      }
      // Scales and durations are settled only after the whole track is read, because
      // completeKeyframe has to inherit the values the file gave, not the derived ones.
      for (auto& k : track) {
        if (k.scale) k.scaleX = k.scaleY = *k.scale;
      }
      // Starts 0, 12 and 30 give durations 12 and 18; the last keyframe keeps its own. Two
      // keyframes with the same start give the first a duration of 0, which matches no frame in
      // showFrame. Comparing i + 1 with the size keeps an empty track from wrapping the unsigned
      // count.
      for (std::size_t i = 0; i + 1 < track.size(); ++i)
        track[i].duration = track[i + 1].startFrame - track[i].startFrame;
      out.children[name] = std::move(track);
    }
  }
  return out;
}

void SWFRender::ctor(const nlohmann::json& timeline, const std::string& name) {
  winName = name;
  json = normaliseTimeline(timeline);
  // showFrame reads symbols with at() and uses the node of a track unchecked, so a track without a
  // symbol has to go here.
  for (auto it = json.children.begin(); it != json.children.end();) {
    if (!json.symbol.count(it->first)) {
      logError("SWFRender: track " + it->first + " has no symbol");
      it = json.children.erase(it);
    } else {
      ++it;
    }
  }
  frame = 0;
  symbolMap.clear();
  setPosition(0, json.height);
}

SWFRender::~SWFRender() {
  if (timer_id == 0) return;
  core::Services* root = core::Services::currentOrNull();
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timers->killTimer(timer_id);
}

// On a running player only the handler changes: clock and frame go on, and a call without a
// handler removes the stored one.
void SWFRender::play(CompleteHandler handler) {
  completeHandler = std::move(handler);
  if (isPlaying) return;
  isPlaying = true;
  clockTime = core::DateTools::getMiliSecond();
  // The timer dies with the player (stop, destructor), so it may hold the raw pointer.
  timer_id = core::timerMgr().startTimer([this](double) { tick(); }, 0);
}

// Leaves the nodes, the frame number and the stored completion handler as they are, and does not
// call the handler.
void SWFRender::stop() {
  if (!isPlaying) return;
  isPlaying = false;
  shakeMgr().stopAllShake(winName);
  timer_id = core::timerMgr().killTimer(timer_id);
  ports::effectPool().releaseWindow(winName);
}

void SWFRender::tick() {
  auto keep = shared_from_this();  // the completion handler may drop the player
  const std::int64_t elapsed = core::DateTools::getMiliSecond() - clockTime;
  if (elapsed < 0) return;
  // At 25 ms a frame, 60 ms elapsed gives frame 2. The cap one below the int maximum lets the
  // loop's ++f step past target without overflow.
  const int target = static_cast<int>(
      std::min<std::int64_t>(elapsed / kFrameMs, std::numeric_limits<int>::max() - 1));
  if (target <= frame) return;
  const int from = frame;
  // After a slow display frame the timeline frames in between are shown too, since the stop, green
  // and shake effects of a keyframe run on its first frame only and would be lost by a jump.
  for (int f = from + 1; f <= target; ++f) {
    if (!showFrame(f)) break;
  }
  frame = target;
}

void SWFRender::removeSymbol(const std::string& name) {
  auto it = symbolMap.find(name);
  if (it == symbolMap.end()) return;
  // This copy keeps the node alive once its map entry is gone; the two calls below still need it.
  engine::NodePtr node = it->second;
  symbolMap.erase(it);
  if (auto* shakes = core::Services::current().find<ShakeMgr>()) shakes->stopShake(node);
  node->removeFromParent();
}

// Builds a node once and returns it from symbolMap until removeSymbol drops it. The symbol's own
// offset and scale go on the armature or image inside, while keyframes move the holder around it,
// so both transforms combine. A new node has no parent yet; showFrame attaches it.
engine::NodePtr SWFRender::symbolNode(const std::string& name) {
  if (auto it = symbolMap.find(name); it != symbolMap.end()) return it->second;
  auto found = json.symbol.find(name);
  if (found == json.symbol.end()) {
    logError("SWFRender: no symbol named " + name);
    return nullptr;
  }
  const SWFSymbol& s = found->second;
  engine::NodePtr node;
  if (s.type == 1) {
    auto holder = createNode<ArmatureSymbol>();
    holder->json = s;
    holder->armature = ArmatureSprite::addArmature(
        ArmatureSprite::exportFile(json.armaturePath, s.name), s.name, winName, holder, s.x, s.y);
    if (holder->armature) {
      holder->armature->setScale(s.scale);
      if (s.completeStop == 1)
        holder->armature->onPlayComplete([](ArmatureSprite& a) { a.stop(); });
    }
    node = holder;
  } else if (s.type == 2) {
    auto holder = createNode<SpriteSymbol>();
    holder->json = s;
    holder->image = UIFactory::getSprite(json.imagePath + s.name, holder, s.x, s.y);
    holder->image->setScale(s.scale);
    node = holder;
  } else {
    if (s.type != 3) logError("SWFRender: symbol " + name + " has an unknown type; left empty");
    auto holder = createNode<NodeSymbol>();
    holder->json = s;
    node = holder;
  }
  // showFrame hands this order to addChild. Cascading lets the alpha that a keyframe sets on the
  // holder reach the picture inside.
  node->setLocalZOrder(s.depth);
  node->setCascadeOpacityEnabled(true);
  symbolMap[name] = node;
  return node;
}

bool SWFRender::showFrame(int f) {
  bool active = false;
  std::vector<std::pair<engine::NodePtr, std::string>> aside;
  for (const auto& [name, track] : json.children) {
    const SWFKeyframe* k = nullptr;
    const SWFKeyframe* next = nullptr;
    for (std::size_t i = 0; i < track.size(); ++i) {
      const auto& c = track[i];
      // The end is exclusive: start 10 with duration 5 covers frames 10 to 14, and 15 belongs to
      // the next keyframe.
      if (c.startFrame <= f && f < c.startFrame + c.duration) {
        k = &c;
        next = i + 1 < track.size() ? &track[i + 1] : nullptr;
        break;
      }
    }
    if (!k) {
      removeSymbol(name);
      continue;
    }
    active = true;
    engine::NodePtr node = symbolNode(name);
    if (!node->getParent()) {
      const auto& parentName = json.symbol.at(name).parent;
      if (parentName) {
        aside.emplace_back(node, *parentName);
      } else {
        addChild(node, node->getLocalZOrder());
      }
    }
    applyKeyframe(*node, *k, next, f);
  }
  // Tracks are walked in name order, so a child can come before its parent; attaching waits until
  // the walk has created and removed the nodes of this frame.
  for (auto& [node, parentName] : aside) {
    engine::NodePtr parent = symbolNode(parentName);
    if (!parent || node->getParent()) continue;
    bool cycle = false;
    // Walks from the parent up to the root. If A names B and B names A, A goes into B first; then
    // for B the walk meets A and B itself, and B is refused.
    for (engine::NodePtr up = parent; up; up = up->getParent()) cycle = cycle || up == node;
    if (cycle) {
      logError("SWFRender: symbol " + parentName + " cannot hold its own ancestor");
      continue;
    }
    parent->addChild(node, node->getLocalZOrder());
  }
  if (!active && completeHandler) {
    // The handler is taken out before it runs, so it fires once and may store a new one. stop
    // comes first as well: after the handler, it would end a play that the handler had just
    // started.
    CompleteHandler handler = std::move(completeHandler);
    completeHandler = nullptr;
    stop();
    core::protectedCall("SWFRender complete " + winName, handler);
    return false;
  }
  return true;
}

void SWFRender::applyKeyframe(engine::Node& node, const SWFKeyframe& k, const SWFKeyframe* next,
                              int f) {
  double x = k.x, y = k.y, sx = k.scaleX, sy = k.scaleY, rotation = k.rotation, alpha = k.alpha;
  // From x 0 at frame 10 to x 100 at frame 30, frame 15 has t = 5 / 20 = 0.25 and x = 25. The last
  // keyframe has no next one and holds its values.
  if (k.tweenType == "motion" && next && k.duration > 0) {
    const double t = static_cast<double>(f - k.startFrame) / k.duration;
    x = lerp(k.x, next->x, t);
    y = lerp(k.y, next->y, t);
    sx = lerp(k.scaleX, next->scaleX, t);
    sy = lerp(k.scaleY, next->scaleY, t);
    rotation = lerp(k.rotation, next->rotation, t);
    alpha = lerp(k.alpha, next->alpha, t);
  }
  // Frame 0 is never shown (the clock starts there), so a keyframe starting at 0 has its
  // first-frame effects on frame 1.
  const bool firstFrame = f == std::max(k.startFrame, 1);
  auto self = node.shared_from_this();
  // Stopping a jitter puts the node back where the jitter began: do it before placing it.
  if (firstFrame && k.shakeRotation != 1) shakeMgr().stopShake(self);
  node.setPosition(x, -y);
  node.setScale(sx, sy);
  // Alpha 0.5 gives 127.5, floored to 127. Clamping comes before the cast because a value outside
  // the byte range has no defined conversion.
  node.setOpacity(static_cast<std::uint8_t>(std::clamp(std::floor(alpha * 255), 0.0, 255.0)));
  // While a jitter runs, ShakeMgr sets the rotation around its rest value, so the keyframe's
  // rotation is left out.
  if (k.shakeRotation == 0) node.setRotation(rotation);
  if (!firstFrame) return;
  if (k.stop == 1) {
    if (auto* holder = dynamic_cast<ArmatureSymbol*>(&node); holder && holder->armature)
      holder->armature->stop();
  }
  if (k.green == 1) {
    // Grey goes on the children because symbolNode wraps the armature or image in a holder.
    std::vector<engine::NodePtr> children = node.getChildren();
    for (const auto& child : children) programMgr().setGray(child.get());
  }
  if (k.shakeRotation == 1)
    shakeMgr().startRotation(self, k.rotationVar.value_or(kDefaultRotationVar), winName);
}

}  // namespace display
