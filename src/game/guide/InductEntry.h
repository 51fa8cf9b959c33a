#pragma once
// What a feature needs to register its tutorial entries: the registry, its open window by
// name, and the arguments the runner hands over (numbers, flags, and the widgets and
// getter results it resolved into nodes before the call).
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Services.h"
#include "game/guide/InductCalls.h"
#include "manager/PopMgr.h"

namespace game::guide {

inline InductCalls& inductCalls() { return core::port<InductCalls>(); }

// The window of that class while it is shown, else none.
template <class W>
std::shared_ptr<W> shownWindow(std::string_view name) {
  auto* pops = core::Services::current().find<manager::PopMgr>();
  if (!pops || !pops->getIsShow(name)) return nullptr;
  return std::dynamic_pointer_cast<W>(pops->getWindow(name));
}

inline const core::Value& argAt(const InductCalls::Args& a, std::size_t i) {
  static const core::Value nil;
  return i < a.size() ? a[i] : nil;
}

// A whole number argument; the fallback for anything else.
inline std::uint32_t wholeAt(const InductCalls::Args& a, std::size_t i, std::uint32_t fallback = 0) {
  const auto& v = argAt(a, i);
  if (!v.isNumber() || v.asNumber() < 0 || v.asNumber() > 4294967295.0) return fallback;
  return static_cast<std::uint32_t>(v.asNumber());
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
