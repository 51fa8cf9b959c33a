#pragma once
// Input listeners: one-by-one touch listeners and keyboard listeners (the device's back
// key), with the touch and event records they receive. Locations are in world space
// (design coordinates, y up).
#include <functional>
#include <memory>

#include "platform/engine/Geometry.h"

namespace engine {

class Node;

class Touch {
 public:
  Touch(int id, Vec2 at) : id_(id), start_(at), previous_(at), location_(at) {}
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  void moveTo(Vec2 at) {
    previous_ = location_;
    location_ = at;
  }

 private:
  int id_;
  Vec2 start_, previous_, location_;
};

// What a handler gets beside the touch or key: the node its listener is bound to (none
// for fixed-priority listeners) and a way to stop the event going further.
class Event {
 public:
  explicit Event(Node* target) : target_(target) {}
  Node* getCurrentTarget() const { return target_; }
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  Node* target_;
  bool stopped_ = false;
};

enum class KeyCode : int { kNone = 0, kBack = 6, kMenu = 15 };

class EventListener {
 public:
  enum class Type { kTouchOneByOne, kKeyboard };
  virtual ~EventListener() = default;
  Type getType() const { return type_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  bool isRegistered() const { return registered_; }

 protected:
  explicit EventListener(Type t) : type_(t) {}

 private:
  friend class EventDispatcher;
  Type type_;
  bool enabled_ = true;
  bool registered_ = false;
};

// A touch is offered to began handlers from the topmost drawn node down; the first
// handler that returns true takes it and alone gets its moved, ended and cancelled
// phases, together with any non-swallowing takers above it. A swallowing taker keeps the
// touch from every listener below. A began that returns false gets nothing more.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static std::shared_ptr<EventListenerTouchOneByOne> create() {
    return std::make_shared<EventListenerTouchOneByOne>();
  }
  EventListenerTouchOneByOne() : EventListener(Type::kTouchOneByOne) {}
  void setSwallowTouches(bool on) { swallow_ = on; }
  bool isSwallowTouches() const { return swallow_; }

  std::function<bool(Touch&, Event&)> onTouchBegan;
  std::function<void(Touch&, Event&)> onTouchMoved;
  std::function<void(Touch&, Event&)> onTouchEnded;
  std::function<void(Touch&, Event&)> onTouchCancelled;

 private:
  bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
 public:
  static std::shared_ptr<EventListenerKeyboard> create() {
    return std::make_shared<EventListenerKeyboard>();
  }
  EventListenerKeyboard() : EventListener(Type::kKeyboard) {}

  std::function<void(KeyCode, Event&)> onKeyPressed;
  std::function<void(KeyCode, Event&)> onKeyReleased;
};

}  // namespace engine
