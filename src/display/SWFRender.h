#pragma once
// SWFRender: a player for timeline files (JSON) that place armatures and images on
// keyframes with motion tweens, one timeline frame every 25 ms whatever the display
// rate. The file's origin is its top-left corner with y growing downward: the player
// stands at (0, height) and draws each keyframe at (x, -y).
//
// Each player needs a window name of its own: its armature files are recorded in that
// window's pool and its jitters are owned by that name, and stopping releases both.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "display/Node.h"

namespace display {

// A keyframe after normalisation: every field filled in.
struct SWFKeyframe {
  double alpha = 1;
  int depth = 0;  // carried, not used
  int duration = 1;
  int green = 0;
  std::string libraryItem;         // carried, not used
  int motionTweenRotateTimes = 0;  // carried, not used
  double rotation = 0;
  double scaleX = 1;
  double scaleY = 1;
  int shakeRotation = 0;
  int startFrame = 0;
  std::string tweenType = "none";
  double x = 0;
  double y = 0;
  std::optional<double> scale;
  std::optional<int> stop;
  std::optional<double> rotationVar;
};

struct SWFSymbol {
  int type = 3;  // 1 armature, 2 image, 3 empty node
  std::string name;
  double x = 0;
  double y = 0;
  double scale = 1;
  int completeStop = 0;
  int depth = 0;
  std::optional<std::string> parent;
};

struct SWFTimeline {
  double height = 0;
  std::string armaturePath;
  std::string imagePath;
  std::map<std::string, SWFSymbol> symbol;
  std::map<std::string, std::vector<SWFKeyframe>> children;  // tracks by symbol name
};

// Reads and normalises a timeline: missing keyframe fields from the defaults (first
// keyframe) or the keyframe before; `scale` sets both scales; every keyframe but the last
// lasts until the next one's start. Fields of the wrong type are logged on "error" and
// taken as missing.
SWFTimeline normaliseTimeline(const nlohmann::json& file);

// The symbol nodes. Each keeps its symbol record.
class ArmatureSymbol : public Node {
 public:
  void ctor() {}
  ArmatureSpritePtr armature;
  SWFSymbol json;
};

class SpriteSymbol : public Node {
 public:
  void ctor() {}
  std::shared_ptr<Sprite> image;
  SWFSymbol json;
};

class NodeSymbol : public Node {
 public:
  void ctor() {}
  SWFSymbol json;
};

class SWFRender : public Node {
 public:
  static constexpr std::int64_t kFrameMs = 25;
  static constexpr double kDefaultRotationVar = 3;
  using CompleteHandler = std::function<void()>;

  static std::shared_ptr<SWFRender> create(const nlohmann::json& timeline,
                                           const std::string& winName) {
    return createNode<SWFRender>(timeline, winName);
  }
  void ctor(const nlohmann::json& timeline, const std::string& name);
  ~SWFRender() override;
  const char* typeName() const override { return "SWFRender"; }

  // Stores the handler (also while playing); otherwise starts the clock and a per-frame
  // timer. The play ends on the first frame with no active track, when a handler is set.
  void play(CompleteHandler handler = {});
  // Stops the jitters of the window name, the timer, and releases the window's pool.
  void stop();
  // Shows timeline frame f; false when it ended the play.
  bool showFrame(int f);
  // The node of a symbol, made on first use (none for a symbol the file does not name).
  engine::NodePtr symbolNode(const std::string& name);

  std::string winName;
  SWFTimeline json;
  int frame = 0;
  std::map<std::string, engine::NodePtr> symbolMap;
  std::int64_t clockTime = 0;
  CompleteHandler completeHandler;
  bool isPlaying = false;
  core::TimerId timer_id = 0;

 protected:
  SWFRender() = default;

 private:
  void tick();
  void removeSymbol(const std::string& name);
  void applyKeyframe(engine::Node& node, const SWFKeyframe& k, const SWFKeyframe* next, int f);
};

}  // namespace display
