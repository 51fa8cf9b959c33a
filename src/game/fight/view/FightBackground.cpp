/*
 * Turns a scene description into nodes on twelve stacked layers and switches between its time
 * lines. getInstance() picks a map and hands its description to setData(), which starts "normal"
 * through changeScene(). That clears the layers into a pool; place() then puts each entry on its
 * layer, at once or after a delay, with a node from takeSymbol() and its actions turned into
 * engine actions. Description times count frames and y grows downwards, so times are multiplied by
 * kFrame and y is negated for the engine. dispose() hands back the loaded files and empties the
 * shared slot.
 */
#include "game/fight/view/FightBackground.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "display/AnimateSprite.h"
#include "display/ArmatureSprite.h"
#include "display/ShakeMgr.h"
#include "game/fight/ports/LineUps.h"
#include "game/fight/view/UIRoleForFight.h"
#include "manager/LoadMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Sprite.h"
#include "utils/MathUtil.h"

namespace game::fight::view {

namespace {

// The one backdrop and the next map live in the root, so nothing outlives it.
struct Shared {
  std::shared_ptr<FightBackground> instance;
  std::optional<std::uint32_t> warMap;
};

// Makes the slot on its first use in the current root, so a new root starts with no backdrop and
// no chosen map.
Shared& slot() {
  auto& root = core::Services::current();
  if (auto* s = root.find<Shared>()) return *s;
  return root.emplace<Shared>();
}

std::shared_ptr<FightBackground>& shared() { return slot().instance; }

void logError(const std::string& text) { core::logMgr().error("FightBackground: " + text); }

double frames(const core::Value& v, std::string_view key) { return v.get(key).numberOr(0); }

// Whole random offset for positionVarX and positionVarY. The sign is dropped and the fraction cut
// off, so -7.9 asks for a value between -7 and 7, and a size below 1 gives 0. Without a random
// source in the root the offset is 0 as well.
std::int64_t spread(double v) {
  auto range = static_cast<std::int64_t>(std::abs(v));
  if (range == 0) return 0;
  if (auto* source = core::Services::current().find<core::RandomSource>()) {
    return core::MathUtil::random(*source, -range, range);
  }
  return 0;
}

// Turns an alpha of 0 to 1 into 0 to 255, rounded to nearest: 0.5 gives 127.5 and then 128. A
// missing alpha means opaque. The clamp comes before the cast because converting a double outside
// the byte's range is undefined.
std::uint8_t opacityOf(const core::Value& entry) {
  if (!entry.get("alpha").isNumber()) return 255;
  return static_cast<std::uint8_t>(std::clamp(std::floor(255 * entry.get("alpha").asNumber() + 0.5), 0.0, 255.0));
}

// A particle system is reset whenever it leaves its layer.
void resetIfParticle(const engine::NodePtr& node) {
  if (auto p = std::dynamic_pointer_cast<engine::ParticleSystem>(node)) p->resetSystem();
}

}  // namespace

void FightBackground::setWarMap(std::uint32_t mapId) { slot().warMap = mapId; }

// These time lines are plain arrays without start or stop, so they last 0 seconds and do not
// switch on their own. "special" shows the same image on FL2 instead of FL1, matching the layer
// shakeLeft() picks for that scene.
core::Value FightBackground::mapDescription(std::uint32_t mapId) {
  auto line = [](const char* layer) {
    return core::Value::array({core::Value::object({{"layer", core::Value(layer)}, {"symbolName", core::Value("map")}})});
  };
  return core::Value::object({
      {"folder", core::Value("image/map/")},
      {"size", core::Value::object({{"width", core::Value(1136)}, {"height", core::Value(768)}})},
      {"symbol", core::Value::object({{"map", core::Value::object({{"name", core::Value(std::to_string(mapId) + ".jpg")},
                                                                   {"x", core::Value(0)},
                                                                   {"y", core::Value(0)}})}})},
      {"normal", line("FL1")},
      {"change", line("FL1")},
      {"special", line("FL2")},
  });
}

bool FightBackground::hasInstance() { return shared() != nullptr; }

// instance is a reference into the slot, so assigning it below registers the new backdrop. The map
// comes from setWarMap() first, then from copyWarMap() if the line-up is of the common type, and
// otherwise from kFightMap.
std::shared_ptr<FightBackground> FightBackground::getInstance() {
  auto& instance = shared();
  if (instance) return instance;
  std::uint32_t map = kFightMap;
  if (auto& next = slot().warMap) {
    map = *next;
    next.reset();
  } else if (lineUps().type() == LineUps::kCommon) {
    map = lineUps().copyWarMap().value_or(kFightMap);
  }
  instance = create();
  auto description = mapDescription(map);
  // Both sizes are read before the description is moved into setData().
  double width = description.get("size").get("width").asNumber();
  double height = description.get("size").get("height").asNumber();
  instance->setData(std::move(description));
  engine::Size visible = engine::Director::kDesignSize;
  if (auto* director = core::Services::current().find<engine::Director>()) visible = director->getVisibleSize();
  // Puts the node's origin at the top left corner of the centred image, since symbols hang down
  // from it. With 1136 by 640 visible and an image of 1136 by 768 this is (0, 704): the image
  // reaches from 704 down to -64.
  instance->setPosition((visible.width - width) / 2, (visible.height + height) / 2);
  return instance;
}

std::shared_ptr<FightBackground> FightBackground::create() {
  auto bg = engine::makeNode<FightBackground>();
  // layers_ follows the order of kLayers, with z one above the index, so FL1 at index 6 gets z 7.
  // layer() depends on this match.
  for (int z = 1; z <= 12; ++z) {
    auto layer = engine::Node::create();
    bg->addChild(layer, z, z);
    bg->layers_.push_back(layer);
  }
  return bg;
}

FightBackground::FightBackground() = default;

engine::NodePtr FightBackground::layer(std::string_view name) const {
  for (int i = 0; i < 12; ++i) {
    if (name == kLayers[i]) return layers_[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

std::size_t FightBackground::pooled(std::string_view symbolName) const {
  auto it = pool_.find(symbolName);
  return it == pool_.end() ? 0 : it->second.size();
}

std::string FightBackground::getSymbolName(const engine::NodePtr& symbol) const {
  auto it = names_.find(symbol.get());
  return it == names_.end() ? std::string() : it->second;
}

void FightBackground::setData(core::Value description) {
  json_ = std::move(description);
  // Without this a second description would not be shown, because changeScene("normal") returns
  // early when that scene is already current.
  currentScene_.clear();
  changeScene("normal");
}

// Works out the same length as changeScene() without switching: start 10 and stop 40 give 30
// frames, or 1 second. A line whose stop is not after its start gives 0.
double FightBackground::getChangeTime(const std::string& name) const {
  const core::Value& line = json_.get(name);
  double s = frames(line, "start"), e = frames(line, "stop");
  return e > s ? (e - s) * kFrame : 0;
}

void FightBackground::clear() {
  for (const auto& layer : layers_) {
    // A copy of the list, because removing a child changes the layer's own list during the loop.
    auto children = layer->getChildren();
    for (const auto& child : children) {
      resetIfParticle(child);
      child->removeFromParent(false);
      auto name = names_.find(child.get());
      if (name != names_.end()) pool_[name->second].push_back(child);
    }
  }
}

double FightBackground::changeScene(const std::string& name) {
  if (name == currentScene_) return 0;
  const core::Value& line = json_.get(name);
  if (!line.isArray() && !line.isObject()) {
    logError("no time line " + name);
    return 0;
  }
  // A time line is its list of entries; its start, stop and target sit beside them.
  const core::Value& entries = line.isArray() ? line : line.get("list");
  double s = frames(line, "start"), e = frames(line, "stop");
  double length = e > s ? (e - s) * kFrame : 0;
  currentScene_ = name;
  // Must come before the first place(), so that the old scene's nodes are back in the pool and the
  // new scene can reuse them.
  clear();
  // A line with a stop hands over to its targetScene after its own length: start 0 and stop 60
  // switch after 2 seconds. A stop of 0 leaves the scene standing. The callback holds the node
  // weakly, since the node owns the action and a strong pointer would close a cycle.
  if (e != 0) {
    std::string target = line.get("targetScene").stringOr("");
    if (target.empty() || !json_.has(target)) {
      logError("time line " + name + " stops without a target it holds");
    } else {
      std::weak_ptr<engine::Node> self = shared_from_this();
      runAction(engine::Sequence::create(engine::DelayTime::create(length), engine::CallFunc::create([self, target] {
        if (auto me = std::static_pointer_cast<FightBackground>(self.lock())) me->changeScene(target);
      })));
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Copied by value, since a delayed placement runs after this loop and needs its own entry.
    const core::Value entry = entries.at(i);
    // Serves as the z order within the layer, so a later entry is drawn over an earlier one.
    int index = static_cast<int>(i) + 1;
    double start = frames(entry, "start");
    // An entry that starts after its line waits for the difference: line start 10 and entry start
    // 25 give 15 frames, or 0.5 seconds. Other entries are placed at once. Either way place() is
    // told the frame from which the action delays count.
    if (entry.get("start").isNumber() && start > s) {
      std::weak_ptr<engine::Node> self = shared_from_this();
      runAction(engine::Sequence::create(engine::DelayTime::create((start - s) * kFrame),
                                         engine::CallFunc::create([self, entry, index, start] {
                                           if (auto me = std::static_pointer_cast<FightBackground>(self.lock())) {
                                             me->place(entry, index, start);
                                           }
                                         })));
    } else {
      place(entry, index, entry.get("start").isNumber() ? start : s);
    }
  }
  return length;
}

// Runs for each placement, pooled node or not, and books the files under winName, so that
// dispose() can release them in one call. A symbol without a type is a single image; a particle
// without a texture books nothing.
void FightBackground::loadResources(const core::Value& symbol) {
  auto* loads = core::Services::current().find<manager::LoadMgr>();
  if (!loads) return;
  std::string folder = json_.get("folder").stringOr("");
  std::string type = symbol.get("type").stringOr("");
  std::string name = symbol.get("name").stringOr("");
  std::string texture = symbol.get("texture").stringOr("");
  if (type.empty()) {
    loads->loadImage(folder + name, manager::LoadMgr::MANUAL, winName);
  } else if (type == "AnimateSprite") {
    loads->loadPlist(folder + name, folder + texture, manager::LoadMgr::MANUAL, winName);
  } else if (type == "Particle" && !texture.empty()) {
    loads->loadImage(folder + texture, manager::LoadMgr::MANUAL, winName);
  }
}

// Takes the node of that name pooled last, or builds a new one. On a bad symbol it returns null
// before names_ and symbols_ are touched. A pooled node comes back in its old state, which the
// caller has to reset.
engine::NodePtr FightBackground::takeSymbol(const std::string& name) {
  auto& free = pool_[name];
  if (!free.empty()) {
    auto node = free.back();
    free.pop_back();
    return node;
  }
  const core::Value& symbol = json_.get("symbol").get(name);
  std::string folder = json_.get("folder").stringOr("");
  std::string type = symbol.get("type").stringOr("");
  std::string file = symbol.get("name").stringOr("");
  engine::NodePtr node;
  if (type == "AnimateSprite") {
    std::vector<std::string> names;
    auto first = symbol.get("start").intOr(1);
    // The cap keeps a wrong number in the data from building a huge name list; a negative count
    // becomes 0 and is reported below.
    auto count = std::clamp<std::int64_t>(symbol.get("frame").intOr(0), 0, 10000);
    for (std::int64_t k = 0; k < count; ++k) {
      names.push_back(display::formatFrameName(symbol.get("pattern").stringOr(""), static_cast<int>(first + k)));
    }
    if (names.empty()) {
      logError("frame animation " + name + " has no frames");
      return nullptr;
    }
    // The interval counts frames of the time line, so 3 becomes 0.1 seconds.
    node = display::AnimateSprite::create(names, false, 1, symbol.get("interval").numberOr(1) * kFrame,
                                          symbol.get("loop").boolOr(false));
    node->setPosition(symbol.get("x").numberOr(0), -symbol.get("y").numberOr(0));
  } else if (type == "Particle") {
    auto particle = engine::ParticleSystem::create(folder + file);
    if (symbol.get("emissionRate").isNumber()) particle->setEmissionRate(symbol.get("emissionRate").asNumber());
    node = particle;
  } else if (type.empty()) {
    // Two nodes, because place() overwrites the position and scale of the outer one with the
    // entry's. The symbol's own offset and scale survive on the inner shape.
    auto holder = engine::Sprite::create();
    auto shape = engine::Sprite::create(folder + file);
    shape->setAnchorPoint({0, 1});
    shape->setName("shape");
    shape->setPosition(symbol.get("x").numberOr(0), -symbol.get("y").numberOr(0));
    if (symbol.get("scale").isNumber()) shape->setScale(symbol.get("scale").asNumber());
    holder->addChild(shape);
    node = holder;
  } else {
    logError("symbol " + name + " of unknown type " + type);
    return nullptr;
  }
  // The raw pointer works as a key because symbols_ holds the node until dispose(), so its address
  // cannot pass to another node meanwhile.
  names_[node.get()] = name;
  symbols_.push_back(node);
  return node;
}

void FightBackground::takeOff(const engine::NodePtr& node) {
  resetIfParticle(node);
  node->removeFromParent(false);
}

// The timing runs as an action of the layer itself. A delay of 0.5 and a duration of 1 start the
// shake after 0.5 seconds and stop it at 1.5.
void FightBackground::shakeLayer(const engine::NodePtr& target, double delay, double duration, double strength) {
  std::weak_ptr<engine::Node> weak = target;
  auto begin = [weak, strength] {
    if (auto l = weak.lock()) display::shakeMgr().startShake(l, strength, winName);
  };
  auto stop = engine::CallFunc::create([weak] {
    if (auto l = weak.lock()) display::shakeMgr().stopShake(l);
  });
  // A shake due at once starts now, not on the next frame.
  if (delay <= 0) {
    begin();
    target->runAction(engine::Sequence::create(engine::DelayTime::create(duration), stop));
    return;
  }
  target->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(begin),
                                             engine::DelayTime::create(duration), stop));
}

// Symbol and layer are checked before takeSymbol(), so an entry naming an unknown one takes no
// node out of the pool. base is the frame this placement stands for.
void FightBackground::place(const core::Value& entry, int index, double base) {
  std::string symbolName = entry.get("symbolName").stringOr("");
  const core::Value& symbol = json_.get("symbol").get(symbolName);
  if (!symbol.isObject()) {
    logError("no symbol " + symbolName);
    return;
  }
  auto target = layer(entry.get("layer").stringOr(""));
  if (!target) {
    logError("no layer " + entry.get("layer").stringOr(""));
    return;
  }
  loadResources(symbol);
  auto node = takeSymbol(symbolName);
  if (!node) return;
  // From here to setOpacity() the node is brought to a known state, because a pooled one may still
  // carry the frame, actions, scale and opacity of its last use. A frame animation then stands
  // still until a "play" action.
  if (auto movie = std::dynamic_pointer_cast<display::AnimateSprite>(node)) movie->gotoAndStop(1);
  resetIfParticle(node);
  node->stopAllActions();
  node->setScale(entry.get("scale").numberOr(1));
  // An entry with y 100 and positionVarY 10 lands between -110 and -90.
  node->setPosition(entry.get("x").numberOr(0) + static_cast<double>(spread(entry.get("positionVarX").numberOr(0))),
                    -(entry.get("y").numberOr(0) + static_cast<double>(spread(entry.get("positionVarY").numberOr(0)))));
  node->setVisible(entry.get("visible").boolOr(true));
  node->setCascadeOpacityEnabled(true);
  node->setOpacity(opacityOf(entry));
  target->addChild(node, index, index);

  std::vector<engine::FiniteActionPtr> own;
  static const core::Array kNone;
  const core::Value& actions = entry.get("action");
  for (const auto& action : actions.isArray() ? actions.asArray() : kNone) {
    std::string type = action.get("type").stringOr("");
    double start = frames(action, "start"), stop = frames(action, "stop");
    // An action at frame 40 with base 25 waits 15 frames, or 0.5 seconds; one due before base
    // starts at once.
    double delay = start > base ? (start - base) * kFrame : 0;
    double d = stop > start ? (stop - start) * kFrame : 0;
    auto wait = engine::DelayTime::create(delay);
    std::weak_ptr<engine::Node> weak = node;
    if (type == "shake") {
      // Acts on the whole layer, so it does not join the node's own actions.
      shakeLayer(target, delay, d, action.get("strength").numberOr(5));
    } else if (type == "play") {
      own.push_back(engine::Sequence::create(wait, engine::CallFunc::create([weak] {
        if (auto movie = std::dynamic_pointer_cast<display::AnimateSprite>(weak.lock())) movie->play();
      })));
    } else if (type == "add") {
      // Overrides the entry's visible flag until the action is due.
      node->setVisible(false);
      own.push_back(engine::Sequence::create(wait, engine::Show::create()));
    } else if (type == "fadein") {
      // The fade starts from the opacity set above, so the entry needs an alpha of 0 to begin
      // transparent. Without an alpha the node is already at 255 and simply appears.
      node->setVisible(false);
      own.push_back(engine::Sequence::create(wait, engine::Show::create(), engine::FadeTo::create(d, 255)));
    } else if (type == "fadeout") {
      own.push_back(engine::Sequence::create(wait, engine::FadeTo::create(d, 0), engine::CallFunc::create([this, weak] {
        if (auto n = weak.lock()) takeOff(n);
      })));
    } else if (type == "remove") {
      own.push_back(engine::Sequence::create(wait, engine::CallFunc::create([this, weak] {
        if (auto n = weak.lock()) takeOff(n);
      })));
    } else if (type == "move") {
      engine::Vec2 to{action.get("tox").numberOr(0), -action.get("toy").numberOr(0)};
      own.push_back(engine::Sequence::create(wait, engine::MoveTo::create(d, to)));
    } else {
      logError("unknown action " + type + " on " + symbolName);
    }
  }
  // Spawn runs the sequences side by side, each with its own wait, so their order in the
  // description does not delay one behind another.
  if (!own.empty()) node->runAction(engine::Spawn::create(std::move(own)));
}

void FightBackground::shakeLeft(double seconds) {
  auto target = layer(currentScene_ == "special" ? "FL2" : "FL1");
  // Rounds to whole frames: 0.46 seconds is 13.8 frames, taken as 14, or about 0.47 seconds.
  double n = std::floor(seconds * 30 + 0.5);
  shakeLayer(target, 0, n * kFrame, 7);
}

void FightBackground::dispose() {
  // Shakes and actions stop first, while the layers and symbols they act on still exist.
  display::shakeMgr().stopAllShake(winName);
  stopAllActions();
  for (const auto& s : symbols_) {
    s->stopAllActions();
    s->removeFromParent();
  }
  symbols_.clear();
  names_.clear();
  pool_.clear();
  removeAllChildren();
  layers_.clear();
  if (auto* loads = core::Services::current().find<manager::LoadMgr>()) loads->releaseManual(winName);
  // Comes last, as the slot may hold the last reference and resetting it would then destroy this
  // object. The check leaves the slot alone when it holds another backdrop.
  if (shared().get() == this) shared().reset();
}

}  // namespace game::fight::view
