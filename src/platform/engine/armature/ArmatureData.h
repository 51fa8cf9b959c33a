#pragma once
// The description of armatures, read from armature files (JSON of our own, described in
// docs/engine.md, "Armatures"): each armature has a name, a content size and anchor, and
// its movements; each movement a name, a frame count, a frame rate, a loop setting, the
// tween frames a renderer would blend over, and the named events on its frames.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace engine::armature {

struct FrameEventData {
  int frame = 0;
  std::string name;
};

struct MovementData {
  std::string name;
  int frameCount = 1;
  double frameRate = 60;  // frames per second at speed 1
  bool loop = false;
  int tweenFrames = 0;
  std::vector<FrameEventData> events;  // by frame, then in file order

  // Seconds of one pass at speed 1.
  double duration() const { return frameCount / frameRate; }
};

struct ArmatureData {
  std::string name;
  Size size;
  Vec2 anchor{0.5, 0.5};
  std::vector<MovementData> movements;

  const MovementData* findMovement(std::string_view movement) const;
  int indexOf(std::string_view movement) const;  // -1 when absent
};

struct ArmatureFile {
  std::vector<std::string> sheets;  // as listed, relative to the file's folder
  std::vector<std::string> images;
  std::vector<std::shared_ptr<const ArmatureData>> armatures;
};

// The file's content, or none with the fault (place and reason) in error.
std::optional<ArmatureFile> parseArmatureFile(std::string_view text, std::string& error);

}  // namespace engine::armature
