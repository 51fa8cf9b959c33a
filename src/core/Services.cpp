#include "core/Services.h"

#include "core/CurrentRoot.h"

namespace core {

namespace {
// Per thread, so that threads with roots of their own never see each other's.
thread_local Services* g_current = nullptr;
}

std::size_t detail::nextServiceSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Services::Services() : previous_(g_current) { g_current = this; }

Services::~Services() {
  clear();
  if (g_current == this) g_current = previous_;
}

void Services::clear() {
  while (!owned_.empty()) {
    Owned last = std::move(owned_.back());
    owned_.pop_back();
    slots_[last.slot] = nullptr;  // a retired default goes after what replaced it
    last.object.reset();
  }
}

Services& Services::current() {
  if (!g_current) throw std::logic_error("no composition root is active");
  return *g_current;
}

Services* Services::currentOrNull() { return g_current; }

CurrentRoot::CurrentRoot(Services* root) : previous_(g_current) { g_current = root; }

CurrentRoot::~CurrentRoot() { g_current = previous_; }

}  // namespace core
