#pragma once
// ProgramMgr: the client's shader programs and the three looks every screen uses.
// A program is built once from "shader/<name>.vert" and "shader/<name>.frag" and kept
// until clear(); "normal", "gray" and "banish" have one shared program state each, made
// when the module loads, so greying or restoring a node makes no new object. "light",
// "glow" and "paint" states are made per request because their uniforms differ per node.
// In the "ashen-android" build group every program is rebuilt one frame after the app
// comes back to the foreground (the graphics context may have been lost).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/EventMgr.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/Node.h"

namespace display {

// Nodes that hand a program state to their whole subtree implement this (the engine's
// skeletal armature has its own setter, which setState uses too); ProgramMgr::setState
// prefers it over the node's own state.
class ProgramStateChildren {
 public:
  virtual ~ProgramStateChildren() = default;
  virtual void setGLProgramStateChildren(const engine::GLProgramStatePtr& state) = 0;
};

class ProgramMgr {
 public:
  static constexpr std::string_view kReloadGroup = "ashen-android";
  static constexpr double kPressLight = 1.25;  // the light factor of a pressed button

  // Module load: builds the shared states, reads the build group from the configuration
  // (which must be initialised first) and listens for EventType::EnterForeground.
  ProgramMgr();
  ~ProgramMgr();
  ProgramMgr(const ProgramMgr&) = delete;
  ProgramMgr& operator=(const ProgramMgr&) = delete;

  // The built program, built from its two files on first use; none when it cannot be
  // built (logged on "system"; the next request tries again).
  engine::GLProgramPtr loadProgram(const std::string& name);
  // The shared state for "banish", "gray" and "normal"; otherwise a new state over the
  // program; none when the program cannot be built.
  engine::GLProgramStatePtr createProgramState(const std::string& name);

  // The shared "normal" / "gray" state on the node (a widget's inner renderer instead of
  // the widget itself).
  void setNormal(engine::Node* node);
  void setGray(engine::Node* node);
  // A new "light" state (u_multiple = factor when given) on a widget's renderer and,
  // recursively, its children's; nodes that are no widgets and text widgets are left as
  // they are.
  void setLight(engine::Node* node, std::optional<double> factor = std::nullopt);
  // Puts a state on a node: through its subtree setter when it has one, else on itself.
  static void setState(engine::Node* node, const engine::GLProgramStatePtr& state);

  // Rebuilds every built program from its files.
  void reloadAllProgram();
  // Gives up the built program; a later request builds it again.
  void clear(const std::string& name);

  const std::map<std::string, engine::GLProgramPtr, std::less<>>& getData() const { return data; }
  bool isReload() const { return reload; }
  // The foreground notice itself (what the EnterForeground listener runs).
  void onEnterForeground();

 private:
  engine::GLProgramStatePtr sharedState(const std::string& name);

  std::map<std::string, engine::GLProgramPtr, std::less<>> data;
  std::map<std::string, engine::GLProgramStatePtr, std::less<>> cache;
  bool reload = false;
  core::EventMgr::Handler foreground_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // guards the next-frame rebuild
};

ProgramMgr& programMgr();

// The program files of a name.
std::string vertexFileOf(std::string_view name);
std::string fragmentFileOf(std::string_view name);

}  // namespace display
