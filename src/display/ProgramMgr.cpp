/*
 * Loads shader programs by name and puts them on nodes as program states. Programs are kept in
 * data, while cache holds the one state shared by all users of a common look. The set functions
 * find the node that really draws, then pass it a state through setState. When the configured
 * group asks for it, a return to the foreground rebuilds the loaded programs in place, so pointers
 * to them stay valid.
 */
#include "display/ProgramMgr.h"

#include <vector>

#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/WidgetSupport.h"
#include "platform/engine/armature/Armature.h"

namespace display {

namespace {
// The three looks with one shared state each.
bool isShared(std::string_view name) {
  // The constructor preloads the same three names, so change both lists together.
  return name == "banish" || name == "gray" || name == "normal";
}
}  // namespace

ProgramMgr& programMgr() {
  return core::use<ProgramMgr>();
}

std::string vertexFileOf(std::string_view name) {
  return "shader/" + std::string(name) + ".vert";
}
std::string fragmentFileOf(std::string_view name) {
  return "shader/" + std::string(name) + ".frag";
}

ProgramMgr::ProgramMgr() {
  for (const char* name : {"banish", "gray", "normal"}) sharedState(name);
  const core::Value& group = core::config().data.get("group");
  reload = group.isString() && group.asString() == kReloadGroup;
  // The handler is kept as a member because the destructor needs the same one to unsubscribe.
  foreground_ = core::EventMgr::handler(
      [this](const core::Value&, const core::EventName&) { onEnterForeground(); });
  // The back end's one name for coming back (docs/architecture.md, Buses).
  core::eventMgr().addListener(core::EventType::EnterForeground, foreground_);
}

ProgramMgr::~ProgramMgr() {
  // The bus may already be gone at teardown.
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* events = root->find<core::EventMgr>()) {
      events->removeListener(core::EventType::EnterForeground, foreground_);
    }
  }
}

// A failure is not stored, so the next request for the name tries the files again.
engine::GLProgramPtr ProgramMgr::loadProgram(const std::string& name) {
  if (auto it = data.find(name); it != data.end()) return it->second;
  auto program = engine::GLProgram::createWithFilenames(vertexFileOf(name), fragmentFileOf(name));
  if (!program) {
    core::logMgr().log("system", "ProgramMgr.__load_by_name( \"" + name + "\" ) error!");
    return nullptr;
  }
  data.emplace(name, program);
  return program;
}

engine::GLProgramStatePtr ProgramMgr::sharedState(const std::string& name) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  // A shared state whose program failed at load is made once the program builds.
  auto program = loadProgram(name);
  if (!program) return nullptr;
  auto state = engine::GLProgramState::create(program);
  cache.emplace(name, state);
  return state;
}

engine::GLProgramStatePtr ProgramMgr::createProgramState(const std::string& name) {
  // A uniform set on a shared state shows on all nodes using it; other names get a new state per
  // call.
  if (isShared(name)) return sharedState(name);
  auto program = loadProgram(name);
  if (!program) return nullptr;
  return engine::GLProgramState::create(program);
}

// The order matters: a node that can pass the state to its children does so, and only a node of
// neither kind takes it directly. A null node is ignored, so callers may pass a missing renderer.
void ProgramMgr::setState(engine::Node* node, const engine::GLProgramStatePtr& state) {
  if (!node) return;
  if (auto* subtree = dynamic_cast<ProgramStateChildren*>(node)) {
    subtree->setGLProgramStateChildren(state);
    return;
  }
  if (auto* armature = dynamic_cast<engine::armature::Armature*>(node)) {
    armature->setGLProgramStateChildren(state);  // every part of the armature
    return;
  }
  node->setGLProgramState(state);
}

void ProgramMgr::setNormal(engine::Node* node) {
  if (!node) return;
  engine::Node* target = isWidget(node) ? widgetRenderer(node) : node;
  setState(target, sharedState("normal"));
}

void ProgramMgr::setGray(engine::Node* node) {
  if (!node) return;
  engine::Node* target = isWidget(node) ? widgetRenderer(node) : node;
  setState(target, sharedState("gray"));
}

void ProgramMgr::setLight(engine::Node* node, std::optional<double> factor) {
  if (!node || !isWidget(node)) return;
  engine::Node* renderer = widgetRenderer(node);
  // Returning here leaves out the children of a text widget as well.
  if (renderer && isTextRenderer(renderer)) return;
  // A state for this widget alone, so its u_multiple does not affect others. Without a factor the
  // uniform is not set.
  auto state = createProgramState("light");
  if (state && factor) state->setUniformFloat("u_multiple", *factor);
  if (renderer) setState(renderer, state);
  // A snapshot: a child may not change the list, but keep the walk safe regardless.
  std::vector<engine::NodePtr> children = widgetChildren(node);
  for (const auto& child : children) setLight(child.get(), factor);
}

// Resetting the existing objects keeps the states that refer to them in use. A program that fails
// is logged and the loop goes on with the next.
void ProgramMgr::reloadAllProgram() {
  for (auto& [name, program] : data) {
    program->reset();
    if (program->initWithFilenames(vertexFileOf(name), fragmentFileOf(name)) && program->link()) {
      program->updateUniforms();
    } else {
      core::logMgr().log("system", "ProgramMgr.__load_by_name( \"" + name + "\" ) error!");
    }
  }
}

// Removes the name from data only; a shared state in cache stays and is still handed out.
void ProgramMgr::clear(const std::string& name) {
  if (auto it = data.find(name); it != data.end()) data.erase(it);
}

void ProgramMgr::onEnterForeground() {
  if (!reload) return;
  // The callback runs a frame later, when this manager may be gone; the weak pointer tells it so
  // before it touches this.
  std::weak_ptr<int> alive = alive_;
  core::timerMgr().runNextFrame([this, alive] {
    if (!alive.expired()) reloadAllProgram();
  });
}

}  // namespace display
