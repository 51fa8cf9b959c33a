#pragma once
// EventMgr: the event bus. Named events go to any number of listeners at three
// priorities. A handler is identified by its handle alone: registering the same handle
// again for a name and priority replaces its context and never adds a second entry.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/EventType.h"
#include "core/Value.h"

namespace core {

// An event name: a text (EventType names, error keys, platform notices) or a number
// (the equipment replies dispatch their error numbers).
class EventName {
 public:
  EventName(std::string_view text) : v_(std::string(text)) {}
  EventName(const char* text) : v_(std::string(text)) {}
  EventName(std::string text) : v_(std::move(text)) {}
  EventName(std::int64_t number) : v_(number) {}
  EventName(int number) : v_(std::int64_t{number}) {}
  EventName(std::uint32_t number) : v_(std::int64_t{number}) {}

  bool isNumber() const { return std::holds_alternative<std::int64_t>(v_); }
  std::string text() const;
  // A text name that is empty stands for an absent name.
  bool empty() const { return !isNumber() && std::get<std::string>(v_).empty(); }
  friend auto operator<=>(const EventName&, const EventName&) = default;

 private:
  std::variant<std::string, std::int64_t> v_;
};

class EventMgr {
 public:
  enum Priority : int { HIGHER = 0, NORMAL = 1, LOWER = 2 };

  using Fn = std::function<void(const Value& data, const EventName& name)>;
  using ContextFn = std::function<void(const Value& context, const Value& data, const EventName& name)>;
  struct HandlerFn {
    std::variant<Fn, ContextFn> fn;
  };
  using Handler = std::shared_ptr<const HandlerFn>;
  // A window's event_list: pairs of event name and handler.
  using EventList = std::vector<std::pair<EventName, Handler>>;

  // Makes a handler handle; keep it to remove the listener later.
  static Handler handler(Fn fn);
  static Handler handlerWithContext(ContextFn fn);

  void addListener(const EventName& name, const Handler& handler,
                   std::optional<Value> context = std::nullopt, Priority priority = NORMAL);
  void removeListener(const EventName& name, const Handler& handler);
  bool hasListener(const EventName& name, const Handler& handler, Priority priority = NORMAL) const;

  // Calls every listener, HIGHER first, then NORMAL, then LOWER. True when, after a
  // priority's handlers ran, that priority still had listeners for the name.
  bool dispatch(const EventName& name, const Value& data = {});

  void addList(const EventList& list, std::optional<Value> context = std::nullopt);
  void removeList(const EventList& list);

 private:
  struct Entry {
    Handler handler;
    std::optional<Value> context;
  };
  using ListenerSet = std::vector<Entry>;

  ListenerSet& set(Priority p, const EventName& name) { return registries_[p][name]; }
  const ListenerSet* findSet(Priority p, const EventName& name) const;

  std::map<EventName, ListenerSet> registries_[3];
};

EventMgr& eventMgr();

}  // namespace core
