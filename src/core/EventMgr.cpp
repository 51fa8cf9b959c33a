/*
 * Delivers named events to listeners held in one registry per priority, running HIGHER, then
 * NORMAL, then LOWER. A listener is known by its Handler pointer, not by the function inside, so
 * the caller must keep the Handler it registered in order to remove it. Empty names throw
 * AssertionFailure in adding, removing, querying and dispatching alike.
 */
#include "core/EventMgr.h"

#include <algorithm>

#include "core/Assert.h"
#include "core/Services.h"

namespace core {

namespace {
constexpr const char* kEmptyName = "事件名不能为空";

void checkName(const EventName& name) { gcAssert(!name.empty(), kEmptyName); }

}  // namespace

std::string EventName::text() const {
  if (isNumber()) return std::to_string(std::get<std::int64_t>(v_));
  return std::get<std::string>(v_);
}

bool EventType::contains(std::string_view name) {
  return std::find(kAll.begin(), kAll.end(), name) != kAll.end();
}

EventMgr& eventMgr() { return use<EventMgr>(); }

// Each call makes a distinct identity: wrapping the same function twice gives two listeners.
EventMgr::Handler EventMgr::handler(Fn fn) {
  return std::make_shared<const HandlerFn>(HandlerFn{std::move(fn)});
}

EventMgr::Handler EventMgr::handlerWithContext(ContextFn fn) {
  return std::make_shared<const HandlerFn>(HandlerFn{std::move(fn)});
}

const EventMgr::ListenerSet* EventMgr::findSet(Priority p, const EventName& name) const {
  auto it = registries_[p].find(name);
  return it == registries_[p].end() ? nullptr : &it->second;
}

void EventMgr::addListener(const EventName& name, const Handler& h, std::optional<Value> context,
                           Priority priority) {
  checkName(name);
  gcAssert(h != nullptr, "event handler must be given");
  ListenerSet& s = set(priority, name);
  for (Entry& e : s) {
    if (e.handler == h) {
      // Adding a handler again at the same priority only replaces its context and keeps its place
      // in the order. At another priority it becomes a second entry.
      e.context = std::move(context);
      return;
    }
  }
  s.push_back(Entry{h, std::move(context)});
}

void EventMgr::removeListener(const EventName& name, const Handler& h) {
  checkName(name);
  // Takes no priority and clears all three, whereas hasListener looks at just the one it is given.
  for (auto p : {HIGHER, NORMAL, LOWER}) {
    ListenerSet& s = set(p, name);
    std::erase_if(s, [&](const Entry& e) { return e.handler == h; });
  }
}

bool EventMgr::hasListener(const EventName& name, const Handler& h, Priority priority) const {
  checkName(name);
  const ListenerSet* s = findSet(priority, name);
  return s && std::any_of(s->begin(), s->end(), [&](const Entry& e) { return e.handler == h; });
}

bool EventMgr::dispatch(const EventName& name, const Value& data) {
  checkName(name);
  bool result = false;
  for (auto p : {HIGHER, NORMAL, LOWER}) {
    // Handlers may add or remove listeners while they run: walk a snapshot and skip
    // those removed before their turn. Listeners added meanwhile wait for the next dispatch.
    std::vector<Handler> snapshot;
    // Taken when this priority's turn comes, so a listener that a HIGHER handler adds at LOWER
    // still runs in this dispatch. The copied pointers also keep a handler alive while it removes
    // itself.
    if (const ListenerSet* s = findSet(p, name)) {
      snapshot.reserve(s->size());
      for (const Entry& e : *s) snapshot.push_back(e.handler);
    }
    for (const Handler& h : snapshot) {
      // Looked up afresh for each handler, because the one before may have changed the set and
      // made old iterators invalid.
      const ListenerSet* s = findSet(p, name);
      if (!s) break;
      auto it = std::find_if(s->begin(), s->end(), [&](const Entry& e) { return e.handler == h; });
      if (it == s->end()) continue;
      std::optional<Value> context = it->context;  // the entry may go while the handler runs
      if (auto* fn = std::get_if<Fn>(&h->fn)) {
        if (*fn) (*fn)(data, name);
      } else if (auto* cfn = std::get_if<ContextFn>(&h->fn)) {
        if (*cfn) (*cfn)(context.value_or(Value()), data, name);
      }
    }
    const ListenerSet* after = findSet(p, name);
    // The result tells whether listeners remain, not whether any ran: a sole listener that removes
    // itself runs, yet dispatch returns false.
    if (after && !after->empty()) result = true;
  }
  return result;
}

void EventMgr::addList(const EventList& list, std::optional<Value> context) {
  // Each listener gets its own copy of the context.
  for (const auto& [name, h] : list) addListener(name, h, context, NORMAL);
}

void EventMgr::removeList(const EventList& list) {
  for (const auto& [name, h] : list) removeListener(name, h);
}

}  // namespace core
