/*
 * Wraps the engine's armature player in a node class and builds effects from exported files. The
 * addArmature variants all end in addArmature, which loads the file into a pool, makes the
 * armature from the loaded data, starts its movement and attaches it to the parent. Loading has to
 * come before create, which only looks data up by name. The path kept in json links the node back
 * to the pool, so that removeArmature can give the file up. Separate helpers build plain sprites
 * that play numbered frames, with names made by formatFrameName.
 */
#include "display/ArmatureSprite.h"

#include <cmath>
#include <vector>

#include "core/Config.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/Node.h"
#include "display/ProgramMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"

namespace display {

namespace {

using engine::armature::ArmaturePlayer;

void logError(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text);
}

bool isDebug() {
  core::Services* root = core::Services::currentOrNull();
  core::Config* config = root ? root->find<core::Config>() : nullptr;
  return config && config->is_debug();
}

// Also false when the services or the file utilities are not there.
bool fileExists(const std::string& path) {
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr;
  return files && files->fullPathForFilename(path).has_value();
}

}  // namespace

// Scans for the first '%' followed by an optional 0, an optional width and 'd', and replaces just
// that directive. "hero_%03d.png" with 7 gives "hero_007.png". Other uses of '%', such as "%s",
// are passed over, and a pattern without a match comes back unchanged.
std::string formatFrameName(const std::string& pattern, int value) {
  for (std::size_t at = pattern.find('%'); at != std::string::npos;
       at = pattern.find('%', at + 1)) {
    std::size_t i = at + 1;
    bool zero = false;
    if (i < pattern.size() && pattern[i] == '0') {
      zero = true;
      ++i;
    }
    std::size_t width = 0;
    // The bound ends the loop after at most three significant digits, so the width stays below
    // 1000 and cannot overflow.
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && width < 100) {
      width = width * 10 + static_cast<std::size_t>(pattern[i] - '0');
      ++i;
    }
    if (i >= pattern.size() || pattern[i] != 'd') continue;
    // Widening before the negation keeps the smallest int from overflowing. The sign is counted in
    // len but is not part of digits.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::size_t len = digits.size() + (value < 0 ? 1 : 0);
    std::string pad = len < width ? std::string(width - len, zero ? '0' : ' ') : std::string();
    // Zeros go between the sign and the digits, spaces go before the sign: -5 gives "-05" for
    // "%03d" and " -5" for "%3d".
    std::string number =
        zero ? (value < 0 ? "-" : "") + pad + digits : pad + (value < 0 ? "-" : "") + digits;
    return pattern.substr(0, at) + number + pattern.substr(i + 1);
  }
  return pattern;
}

ArmatureSprite::ArmatureSprite(std::shared_ptr<const engine::armature::ArmatureData> data)
    : engine::armature::Armature(std::move(data)) {}

// Returns null, after logging, when the manager is absent or holds no data under the name, so
// callers must check the result. Without a movement nothing is started here, which lets
// addArmature choose one after it has seen the data.
std::shared_ptr<ArmatureSprite> ArmatureSprite::create(const std::string& name,
                                                       std::optional<Movement> movement,
                                                       int tweenFrames, int loop) {
  core::Services* root = core::Services::currentOrNull();
  auto* manager = root ? root->find<engine::armature::ArmatureDataManager>() : nullptr;
  auto data = manager ? manager->getArmatureData(name) : nullptr;
  if (!data) {
    logError("ArmatureSprite: no armature data named " + name);
    return nullptr;
  }
  auto armature = engine::makeNode<ArmatureSprite>(std::move(data));
  if (movement) armature->chnAction(*movement, tweenFrames, loop);
  return armature;
}

void ArmatureSprite::chnAction(const Movement& movement, int tweenFrames, int loop) {
  // The variant holds an index or a name, so once the index test fails the name can be taken.
  if (const int* index = std::get_if<int>(&movement)) {
    getPlayer().playWithIndex(*index, tweenFrames, loop);
  } else {
    getPlayer().play(std::get<std::string>(movement), tweenFrames, loop);
  }
}

void ArmatureSprite::play() {
  getPlayer().resume();
}

void ArmatureSprite::stop() {
  getPlayer().pause();
}

void ArmatureSprite::gotoAndPlay(int frame) {
  getPlayer().gotoAndPlay(frame);
}

void ArmatureSprite::gotoAndStop(int frame) {
  getPlayer().gotoAndStop(frame);
}

void ArmatureSprite::setSpeedScale(double factor) {
  getPlayer().setSpeedScale(factor);
}

int ArmatureSprite::getCurrentFrames() const {
  return getPlayer().getFrameCount();
}

int ArmatureSprite::getCurrentFrameIndex() const {
  return getPlayer().getCurrentFrameIndex();
}

int ArmatureSprite::getCurrentRate() const {
  // The small addend makes up for rounding in the product: 100 * 0.29 comes to 28.999999999999996
  // in doubles and would be floored to 28 instead of 29.
  return static_cast<int>(
      std::floor(getPlayer().getFrameRate() * getPlayer().getSpeedScale() + 1e-9));
}

void ArmatureSprite::onPlayComplete(CompleteHandler handler) {
  if (!handler) return;
  complete_ = std::move(handler);
  // The callback captures nothing and reaches the handler through the armature it is passed, so it
  // forms no reference cycle and finds whichever handler is current.
  getPlayer().setMovementCallback(
      [](engine::armature::Armature& a, ArmaturePlayer::MovementEvent type, const std::string&) {
        if (type == ArmaturePlayer::MovementEvent::kStart) return;
        auto& self = static_cast<ArmatureSprite&>(a);
        // Calling a copy matters because assigning complete_ from inside the handler would destroy
        // the function object while it is still running.
        CompleteHandler h = self.complete_;  // the handler may replace itself
        if (h) h(self);
      });
}

void ArmatureSprite::setOffset(double x, double y) {
  display::setOffset(*this, x, y);
}

// The pending call owns a reference to the armature, so it survives until the next frame even if
// everyone else lets go of it.
void ArmatureSprite::removeNextFrame(RemovedHandler handler) {
  auto self = std::static_pointer_cast<ArmatureSprite>(shared_from_this());
  core::timerMgr().runNextFrameCall([self, handler = std::move(handler)] {
    // If something else removed it in the meantime, the handler is not called. The same holds for
    // the second of two requests made in one frame.
    if (!self->getParent()) return;
    self->removeFromParent();
    if (handler) core::protectedCall("ArmatureSprite removeNextFrame", handler);
  });
}

void ArmatureSprite::removeArmature() {
  // json is read after the removal, which may have released the last other reference.
  auto keep = shared_from_this();
  removeFromParent();
  // Set by addArmature only; an armature made directly with create releases nothing here unless
  // the caller has filled json in.
  if (json) ports::effectPool().removeArmature(*json);
}

void ArmatureSprite::addGrow() {
  auto state = programMgr().createProgramState("glow");
  if (!state) return;  // logged by the program manager
  const engine::Size size = getContentSize();
  state->setUniformFloat("u_strength", 2);
  // Passes the size of one unit as a fraction of the content, 0.005 for a width of 200. An empty
  // dimension passes 0 and avoids dividing by zero.
  state->setUniformVec2(
      "u_size", {size.width > 0 ? 1 / size.width : 0, size.height > 0 ? 1 / size.height : 0});
  state->setUniformVec4("u_color", 1, 0.847, 0, 1);
  ProgramMgr::setState(this, state);
}

void ArmatureSprite::removeGrow() {
  programMgr().setNormal(this);
}

std::shared_ptr<ArmatureSprite> ArmatureSprite::addArmature(
    const std::string& path, const std::string& name, const std::string& owner,
    const engine::NodePtr& parent, double x, double y, CompleteHandler onComplete, int z, int loop,
    const Movement& movement, int tweenFrames, int poolKind) {
  std::string file = path;
  std::string armatureName = name;
  bool fallback = false;
  // Outside debug no check is made: the path is loaded as given, and a lack of data shows up as a
  // null from create.
  if (isDebug() && !fileExists(path)) {
    logError(std::string(kMissingText) + path);
    file = kFallbackFile;
    armatureName = kFallbackName;
    fallback = true;
  }
  ports::effectPool().loadArmatureFileInfo(file, poolKind, owner);
  auto armature = create(armatureName);
  if (!armature) return nullptr;
  Movement play = movement;
  if (fallback) {
    // The caller's movement names belong to the missing effect: play the fallback's own.
    const auto* byName = std::get_if<std::string>(&movement);
    const auto* index = std::get_if<int>(&movement);
    const auto& data = armature->getArmatureData();
    // A name or index that the fallback also has is kept. Index 3 on a fallback with one movement
    // becomes 0.
    if ((byName && !data.findMovement(*byName)) ||
        (index && (*index < 0 || *index >= static_cast<int>(data.movements.size()))))
      play = 0;
  }
  armature->chnAction(play, tweenFrames, loop);
  // This is the file really loaded, the fallback's when it was substituted, so removeArmature
  // names the right one to the pool.
  armature->json = file;
  armature->setPosition(x, y);
  armature->setLocalZOrder(z);
  // Without a parent the returned pointer is the caller's to keep or attach.
  if (parent) parent->addChild(armature, z);
  if (onComplete) armature->onPlayComplete(std::move(onComplete));
  return armature;
}

std::shared_ptr<ArmatureSprite> ArmatureSprite::addArmatureEx(
    const std::string& folder, const std::string& name, const std::string& owner,
    const engine::NodePtr& parent, double x, double y, CompleteHandler onComplete, int z, int loop,
    int poolKind) {
  // Plays movement 0 with the data's own tween frames. The folder needs its trailing slash: "fx/"
  // and "boom" give "fx/boom/boom.ExportJson".
  return addArmature(exportFile(folder, name), name, owner, parent, x, y, std::move(onComplete), z,
                     loop, 0, kFromData, poolKind);
}

std::shared_ptr<ArmatureSprite> ArmatureSprite::addArmatureOnce(
    const std::string& folder, const std::string& name, const std::string& owner,
    const engine::NodePtr& parent, double x, double y, CompleteHandler onComplete, int z,
    int poolKind) {
  // A loop of 0 only ends the playback; the armature stays on its parent until someone removes it,
  // for instance from onComplete through removeNextFrame.
  return addArmatureEx(folder, name, owner, parent, x, y, std::move(onComplete), z, 0, poolKind);
}

std::shared_ptr<ArmatureSprite> ArmatureSprite::addArmatureScene(
    const std::string& folder, const std::string& name, const std::string& owner,
    const engine::NodePtr& parent, double x, double y, CompleteHandler onComplete, int z,
    int loop) {
  // Differs from addArmatureEx in the pool alone: the file is recorded in the scene pool instead
  // of the window pool.
  return addArmatureEx(folder, name, owner, parent, x, y, std::move(onComplete), z, loop,
                       ports::kScenePool);
}

namespace {

// Builds a sprite from the frames numbered 1 to count. A frame that cannot be found is skipped, so
// the animation gets shorter instead of failing.
std::shared_ptr<engine::Sprite> frameActions(int count, const std::string& pattern,
                                             double secondsPerFrame, bool fromCache) {
  auto sprite = engine::Sprite::create();
  std::vector<engine::SpriteFramePtr> frames;
  auto& director = engine::director();
  for (int i = 1; i <= count; ++i) {
    const std::string name = formatFrameName(pattern, i);
    engine::SpriteFramePtr frame;
    if (fromCache) {
      frame = director.getSpriteFrameCache().getSpriteFrameByName(name);
      if (!frame) logError("ArmatureSprite: no sprite frame named " + name);
    } else if (auto texture = director.getTextureCache().addImage(name)) {
      // An image file has no frame of its own, so the frame covers the whole texture.
      frame = engine::SpriteFrame::create(texture, engine::Rect({0, 0}, texture->getContentSize()));
    }
    if (frame) frames.push_back(std::move(frame));
  }
  // The caller gets a sprite even when no frame was found; it just has no action.
  if (frames.empty()) return sprite;
  auto animation = engine::Animation::create(frames, secondsPerFrame);
  animation->setRestoreOriginalFrame(true);
  auto forward = engine::Animate::create(animation);
  auto back = forward->reverse();
  // One pass in each direction, not repeated: three frames run 1, 2, 3 and then 3, 2, 1.
  sprite->runAction(
      engine::Sequence::create(forward, std::static_pointer_cast<engine::FiniteTimeAction>(back)));
  return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> ArmatureSprite::getFrameActionsForFile(int count,
                                                                       const std::string& pattern,
                                                                       double secondsPerFrame) {
  return frameActions(count, pattern, secondsPerFrame, false);
}

std::shared_ptr<engine::Sprite> ArmatureSprite::getFrameActionsForFrame(int count,
                                                                        const std::string& pattern,
                                                                        double secondsPerFrame) {
  // The names are looked up in the sprite-frame cache, so their sheet must be loaded beforehand; a
  // missing name is logged.
  return frameActions(count, pattern, secondsPerFrame, true);
}

}  // namespace display
