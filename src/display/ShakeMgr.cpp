/*
 * Keeps one record per shaking node, keyed by its address, and moves the node around its recorded
 * rest values. shake adds a record and starts the per-frame call if none runs; step applies new
 * offsets; records leave through dropRecord, which ends the call with the last one. Groups hold
 * weak references for stopping many nodes together, and a node stays listed after its own shake
 * has stopped.
 */
#include "display/ShakeMgr.h"

#include <cmath>

#include "core/Services.h"
#include "core/TimerMgr.h"
#include "utils/MathUtil.h"

namespace display {

namespace {

// The sign is ignored and the fraction cut: 3.7 and -3.7 both draw between -3 and 3, and a range
// below 1 leaves only 0.
std::int64_t jitter(double range) {
  auto r = static_cast<std::int64_t>(std::floor(std::abs(range)));
  return core::MathUtil::random(-r, r);
}

}  // namespace

ShakeMgr& shakeMgr() {
  return core::use<ShakeMgr>();
}

ShakeMgr::~ShakeMgr() {
  if (!running_) return;
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) timers->killPerFrame(this);
}

void ShakeMgr::startShake(const engine::NodePtr& node, double strength, std::string_view group) {
  shake(node, strength, std::nullopt, group);
}

void ShakeMgr::startRotation(const engine::NodePtr& node, double variance, std::string_view group) {
  shake(node, std::nullopt, variance, group);
}

void ShakeMgr::shake(const engine::NodePtr& node, std::optional<double> strength,
                     std::optional<double> variance, std::string_view group) {
  if (!node) return;
  if (!group.empty()) {
    auto& members = groups_[std::string(group)];
    // Forget members that are gone, so a long-lived group does not grow without end.
    std::erase_if(members, [](const auto& w) { return w.expired(); });
    bool known = false;
    for (const auto& w : members) known = known || w.lock() == node;
    if (!known) members.push_back(node);
  }
  // Must run before the position is read below, or a jittered position would become the rest
  // position. It may drop the last record and end the per-frame call, which is then started again.
  stopShake(node);
  records_[node.get()] = Record{node, strength, node->getPosition(), node->getRotation(), variance};
  if (records_.size() == 1 && !running_) {
    running_ = true;
    core::timerMgr().callPerFrame(this, [this](double) { step(); });
  }
}

void ShakeMgr::step() {
  for (auto it = records_.begin(); it != records_.end();) {
    auto node = it->second.target.lock();
    if (!node) {  // the node went away while it shook
      // Steps on before the erase, which invalidates only the iterator of the erased entry.
      auto dead = it++;
      dropRecord(dead);
      continue;
    }
    const Record& r = it->second;
    if (r.strength) {
      double dx = static_cast<double>(jitter(*r.strength));
      double dy = static_cast<double>(jitter(*r.strength));
      // Offsets start from the rest position, not the current one, so the node does not drift.
      node->setPosition(r.position.x + dx, r.position.y + dy);
    }
    if (r.rotationVar) {
      node->setRotation(r.rotation + static_cast<double>(jitter(*r.rotationVar)));
    }
    ++it;
  }
}

// Sets both values even if only one was jittered, so a move made by other code during the shake is
// undone.
void ShakeMgr::restore(const Record& record) {
  if (auto node = record.target.lock()) {
    node->setPosition(record.position);
    node->setRotation(record.rotation);
  }
}

void ShakeMgr::dropRecord(std::map<const engine::Node*, Record>::iterator it) {
  records_.erase(it);
  if (records_.empty() && running_) {
    running_ = false;
    core::timerMgr().killPerFrame(this);
  }
}

void ShakeMgr::stopShake(const engine::NodePtr& node) {
  if (!node) return;
  auto it = records_.find(node.get());
  if (it == records_.end()) return;
  restore(it->second);
  dropRecord(it);
}

void ShakeMgr::stopAllShake(std::string_view group) {
  auto it = groups_.find(group);
  if (it == groups_.end()) return;
  auto members = it->second;  // stopping may start other shakes
  for (const auto& w : members) {
    if (auto node = w.lock()) stopShake(node);
  }
}

bool ShakeMgr::isShaking(const engine::Node& node) const {
  auto it = records_.find(&node);
  // An address may be reused after its node is gone, so the record's target must also still be
  // this node.
  return it != records_.end() && it->second.target.lock().get() == &node;
}

std::vector<engine::NodePtr> ShakeMgr::groupNodes(std::string_view group) const {
  std::vector<engine::NodePtr> out;
  auto it = groups_.find(group);
  if (it == groups_.end()) return out;
  for (const auto& w : it->second) {
    if (auto node = w.lock()) out.push_back(node);
  }
  return out;
}

}  // namespace display
