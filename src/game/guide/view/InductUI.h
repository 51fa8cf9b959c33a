#pragma once
// InductUI, the forced tutorial's touch layer: while a forced tutorial runs it claims
// every touch in the tutorial layer, finds the current step's target each frame, shows a
// pointer, a hand and a text bubble there, decides from the touches whether the step is
// done, then runs the step's completion actions itself and asks the runner to advance.
// The touched widget never sees the touch: the actions do its work.
//
// GuideUI, the optional guide's pointer: it rides on the guide's target widget and leaves
// every touch to the game; a guide moves on only on its next events.
//
// Both find targets through GuideScreen (the feature installs the real one).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/guide/InductData.h"
#include "game/guide/InductMgr.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace game::guide {

class GuideScreen {
 public:
  virtual ~GuideScreen() = default;
  // The root of a step's target: the window (shown, not popping, settled), the target
  // root or the getter's node; none while it is absent.
  virtual engine::NodePtr targetRoot(const Step& /*step*/) { return nullptr; }
  virtual engine::NodePtr currentScene() { return nullptr; }
  virtual engine::NodePtr tutorialLayer() { return nullptr; }
  virtual double screenWidth() const { return 1136; }
  struct Row {
    std::string info;
    double face = 0;
  };
  // `findInduct` (id, step).
  virtual std::optional<Row> stepRow(std::uint32_t /*id*/, int /*step*/) const { return std::nullopt; }
  virtual void setIsPoping(bool /*on*/) {}
  // `CloseWindow` with winName "InductUI": the window manager re-checks its queue.
  virtual void layerClosed() {}
  virtual void breadcrumb(std::string_view /*area*/, std::string_view /*text*/) {}
  // The pointer or hand effect of that name; the bubble sprite.
  virtual engine::NodePtr makeEffect(const std::string& name);
  virtual engine::NodePtr makeBubble();
  // Renders the text into the container, `width` wide; returns its height.
  virtual double renderText(const std::string& text, const engine::NodePtr& container, double width);
};

// A member of a target path: the field of that name, else (for a window read from a
// layout file, which keeps its controls as fields of the layout) the layout's field, else
// a child of that name.
engine::NodePtr pathMember(const engine::NodePtr& node, const std::string& name);

// The readiness walk: the root, then each member along `module`; the first node that is
// not ready ends it with false.
std::pair<bool, engine::NodePtr> checkInit(const engine::NodePtr& root, const Step& step);

class InductUI final : public InductLayer {
 public:
  InductUI(InductMgr& mgr, GuideScreen& screen) : mgr_(mgr), screen_(screen) {}
  ~InductUI() override;

  void onShow() override;
  void updateData() override;
  void onClose() override;
  bool stepReady() const override { return clickable_; }
  void setShowNode(const std::string& bg, engine::Vec2 at);

  // The touch handlers (the listener calls them; tests may too). Locations are in the
  // current scene's coordinates.
  bool TouchBegan(engine::Vec2 at);
  void TouchEnd(engine::Vec2 at);
  void disposeTouche();

  bool created() const { return created_; }
  bool clickable() const { return clickable_; }
  const std::optional<engine::Vec2>& targetPoint() const { return target_; }
  engine::NodePtr showNode() const { return show_; }
  engine::NodePtr bubble() const { return bubble_; }
  engine::NodePtr pointer() const { return pointer_; }
  engine::NodePtr hand() const { return hand_; }
  int endCount() const { return endCount_; }

 private:
  engine::Vec2 toScene(engine::Vec2 world) const;
  static void releaseNode(engine::NodePtr& node);

  InductMgr& mgr_;
  GuideScreen& screen_;
  bool created_ = false;
  bool clickable_ = false;
  bool began_ = false;
  engine::Vec2 beginAt_;
  int endCount_ = 0;
  std::optional<engine::Vec2> target_;
  std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
  // The listener of the last close, kept alive: a close may come from inside its own
  // touch handler.
  std::shared_ptr<engine::EventListenerTouchOneByOne> retired_;
  engine::NodePtr show_, pointer_, hand_, bubble_, text_;
  std::string pointerName_;
  std::optional<std::pair<std::uint32_t, int>> textKey_;
};

class GuideUI final : public InductLayer {
 public:
  GuideUI(InductMgr& mgr, GuideScreen& screen) : mgr_(mgr), screen_(screen) {}
  ~GuideUI() override;
  void onShow() override;
  void updateData() override;
  void onClose() override;

  bool pending() const { return pending_; }
  engine::NodePtr pointer() const { return pointer_; }
  engine::NodePtr hand() const { return hand_; }

 private:
  InductMgr& mgr_;
  GuideScreen& screen_;
  bool pending_ = false;
  engine::NodePtr pointer_, hand_;
};

// The window class "InductUI": the window manager knows the tutorial layer by this name
// (which priority popups wait while it is marked as popping); the game never opens it.
void registerInductWindow();

}  // namespace game::guide
