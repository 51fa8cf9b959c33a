#include "platform/engine/ObjectLog.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/Services.h"
#include "platform/engine/Node.h"

namespace engine {

namespace {

// The logs alive on this thread. A node is noted by its root's log, but it may go while
// another root is current (a test's nested world): it is then struck from every log here,
// so no log keeps the address of a node that is gone.
thread_local std::vector<ObjectLog*> liveLogs;

std::string className(const Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  // A node made by makeNode<T> is a local class of that function: name it by T.
  if (auto at = name.find("makeNode<"); at != std::string::npos) {
    const std::size_t from = at + 9;
    int depth = 1;
    std::size_t to = from;
    for (; to < name.size(); ++to) {
      if (name[to] == '<') ++depth;
      if (name[to] == '>' && --depth == 0) break;
      if (name[to] == ',' && depth == 1) break;
    }
    if (to < name.size()) name = name.substr(from, to - from);
  }
  if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
  return name;
}

}  // namespace

ObjectLog::ObjectLog() {
  liveLogs.push_back(this);
}

ObjectLog::~ObjectLog() {
  liveLogs.erase(std::remove(liveLogs.begin(), liveLogs.end(), this), liveLogs.end());
}

void ObjectLog::clear() {
  nodes_.clear();
  numbers_.clear();
}

std::vector<std::string> ObjectLog::alive() const {
  std::vector<std::string> out;
  out.reserve(nodes_.size());
  for (const auto& [number, node] : nodes_) {
    std::string text = className(*node) + "#" + std::to_string(number);
    if (!node->getName().empty()) text += " \"" + node->getName() + "\"";
    if (auto parent = node->getParent()) {
      text += " in " + className(*parent);
      if (!parent->getName().empty()) text += " \"" + parent->getName() + "\"";
    } else {
      text += " with no parent";
    }
    out.push_back(std::move(text));
  }
  return out;
}

void ObjectLog::noteMade(Node& node) {
  core::Services* root = core::Services::currentOrNull();
  ObjectLog* log = root ? root->find<ObjectLog>() : nullptr;
  if (!log || !log->recording_) return;
  const std::uint64_t number = ++log->next_;
  log->nodes_.emplace(number, &node);
  log->numbers_.emplace(&node, number);
}

void ObjectLog::noteGone(const Node& node) {
  for (ObjectLog* log : liveLogs) {
    auto it = log->numbers_.find(&node);
    if (it == log->numbers_.end()) continue;
    log->nodes_.erase(it->second);
    log->numbers_.erase(it);
  }
}

}  // namespace engine
