#pragma once
// What a feature needs to answer the tutorial: the registry of entries, the names it
// declares (InductNames), its open window by name, and the arguments the runner hands over
// (numbers, flags, and the widgets and getter results it resolved into nodes before the
// call).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/InductCalls.h"
#include "game/InductNames.h"
#include "manager/PopMgr.h"

namespace game::guide {

inline InductCalls& inductCalls() { return core::port<InductCalls>(); }

// A model of the current root; none while it is absent.
template <class T>
T* model() {
  return core::Services::current().find<T>();
}

// The window of that class while it is shown, else none.
template <class W>
std::shared_ptr<W> shownWindow(std::string_view name) {
  auto* pops = core::Services::current().find<manager::PopMgr>();
  if (!pops || !pops->getIsShow(name)) return nullptr;
  return std::dynamic_pointer_cast<W>(pops->getWindow(name));
}

// A command of the bus; one that is not bound is skipped with an "info" line.
inline void runBound(std::string_view name, const std::vector<core::Value>& args) {
  auto* cmd = model<core::Command>();
  if (!cmd || !cmd->isBound(name)) {
    core::logMgr().info("InductMgr: command ", std::string(name), " is not bound; skipped");
    return;
  }
  cmd->run(name, args);
}

inline const core::Value& argAt(const InductCalls::Args& a, std::size_t i) {
  static const core::Value nil;
  return i < a.size() ? a[i] : nil;
}

// A value as a whole number from 0 to 4294967295 (a fraction cut off); none for anything
// else, not a number included.
inline std::optional<std::uint32_t> wholeIn(const core::Value& v) {
  if (!v.isNumber() || !(v.asNumber() >= 0 && v.asNumber() <= 4294967295.0)) return std::nullopt;
  return static_cast<std::uint32_t>(v.asNumber());
}

// A whole number argument; the fallback for anything else.
inline std::uint32_t wholeAt(const InductCalls::Args& a, std::size_t i, std::uint32_t fallback = 0) {
  return wholeIn(argAt(a, i)).value_or(fallback);
}

// Whether a number argument equals the value (a boolean argument stands for 1 or 0).
inline bool sameAt(const InductCalls::Args& a, std::size_t i, double value) {
  const auto& v = argAt(a, i);
  return (v.isNumber() && v.asNumber() == value) || (v.isBool() && v.asBool() == (value != 0));
}

inline bool flagAt(const InductCalls::Args& a, std::size_t i, bool fallback = false) {
  const auto& v = argAt(a, i);
  return v.isNil() ? fallback : v.truthy();
}

// A `{"widget": path}` or `{"node": getter}` argument: the runner passes the node it
// found; none when it found nothing.
inline engine::NodePtr nodeAt(const InductCalls::Args& a, std::size_t i) {
  const auto* n = argAt(a, i).opaqueAs<engine::NodePtr>();
  return n ? *n : nullptr;
}

inline core::Value nodeValue(engine::NodePtr n) {
  return n ? core::Value::opaque(std::move(n)) : core::Value();
}

}  // namespace game::guide
