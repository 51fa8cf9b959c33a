#pragma once
// The older object toolkit: a base object class that wraps one node and answers
// geometry questions about it, and a guard for classes that must have one instance.
// Inheritance and construction are plain C++; only the behaviour the objects carry is
// kept here.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/Assert.h"
#include "core/Services.h"

namespace core {

struct LegacyPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const LegacyPoint&, const LegacyPoint&) = default;
};

struct LegacySize {
  double width = 0;
  double height = 0;
  friend bool operator==(const LegacySize&, const LegacySize&) = default;
};

// The phases a node's touch handler is called with.
enum class LegacyTouchEvent { began, moved, ended, cancelled };
// Called with the phase and the touch's coordinates; the answer to began claims the touch.
using LegacyTouchHandler = std::function<bool(LegacyTouchEvent, double x, double y)>;

// What the toolkit needs of a node; the engine's nodes supply it through an adapter.
class LegacyNode {
 public:
  virtual ~LegacyNode() = default;
  virtual LegacyPoint getPosition() const = 0;
  virtual void setPosition(LegacyPoint p) = 0;
  virtual LegacyPoint getAnchorPoint() const = 0;
  virtual LegacySize getContentSize() const = 0;
  virtual bool isVisible() const = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void registerTouchHandler(LegacyTouchHandler handler, bool swallow) = 0;
  virtual void setTouchEnabled(bool enabled) = 0;
};

// An anchor whose coordinates may each be missing: a missing one leaves that axis alone.
struct FixAnchor {
  std::optional<double> x;
  std::optional<double> y;
};

class clsObject {
 public:
  static constexpr std::string_view kClassType = "<base class>";

  // Anchor, size and position gathered by getXY.
  struct XY {
    double ax, ay, sx, sy, x, y;
  };

  clsObject() = default;
  explicit clsObject(std::shared_ptr<LegacyNode> root) : _root(std::move(root)) {}
  virtual ~clsObject() = default;
  clsObject(const clsObject&) = delete;
  clsObject& operator=(const clsObject&) = delete;

  // Marks this object destroyed, then every child object, depth first.
  virtual void Destroy();
  bool isDestroy() const { return _destroy; }
  bool IsClass() const { return true; }
  std::optional<double> GetDest() const { return DestroyTime; }

  // Children are owned by their parent; the pointer stays valid while the parent lives.
  clsObject& addSon(std::unique_ptr<clsObject> son);

  LegacyNode* getCOObj() const { return _root.get(); }

  // Visibility of the wrapped node; nothing happens without one.
  void show();
  void hide();
  void toggle();
  bool isVisible() const;

  // The node's position, or (0, 0) without a node.
  virtual LegacyPoint getPosition() const;
  // The node's anchor, or (0.5, 0.5) without a node.
  virtual LegacyPoint getAnchorPoint() const;
  // The node's content size, or (0, 0) without a node.
  virtual LegacySize getContentSize() const;
  // Subclasses that own their size or anchor supply these; the base keeps the node's.
  virtual void setContentSize(LegacySize) {}
  virtual void setAnchorPoint(LegacyPoint) {}

  XY getXY() const;
  double getX0() const;  // left edge
  double getX() const;   // centre
  double getX1() const;  // right edge
  double getY0() const;  // bottom edge
  double getY() const;   // centre
  double getY1() const;  // top edge
  double getSx() const { return getContentSize().width; }
  double getSy() const { return getContentSize().height; }

  // (x, y) moved so that a point placed by `anchor` lands where `fixed` would place it:
  // x by (anchor.x - fixed.x) * width when fixed has an x, y likewise.
  LegacyPoint getPositionWithFixAnchor(double x, double y, LegacyPoint anchor,
                                       FixAnchor fixed) const;
  void setPositionWithFixAnchor(double x, double y, LegacyPoint anchor, FixAnchor fixed);

  // Sends the node's touches to onTouchBegan (start), onTouchEnd (end) and onTouchMove
  // (anything else) with their coordinates, and enables touches on the node. The handler
  // does nothing once this object is gone, as the node may outlive it.
  void makeObjMouseEventHandle(LegacyNode& node, bool swallow = true);
  // The base claims no touch; subclasses that take touches supply these.
  virtual bool onTouchBegan(double /*x*/, double /*y*/) { return false; }
  virtual void onTouchMove(double /*x*/, double /*y*/) {}
  virtual void onTouchEnd(double /*x*/, double /*y*/) {}

  bool _destroy = false;
  std::vector<std::unique_ptr<clsObject>> _son_list;
  std::shared_ptr<LegacyNode> _root;
  // When a subclass schedules its end; unset otherwise.
  std::optional<double> DestroyTime;

 private:
  // Expires with the object, so handlers left on nodes can tell it is gone.
  std::shared_ptr<clsObject*> alive_ = std::make_shared<clsObject*>(this);
};

// Holds the one instance of every single-instance class, in the composition root.
class SingleInstances {
 public:
  template <class T>
  T& getInstance();
  template <class T>
  void close() {
    instances_.erase(std::type_index(typeid(T)));
  }
  template <class T>
  bool has() const {
    return instances_.count(std::type_index(typeid(T))) != 0;
  }

 private:
  friend class clsInstance;
  std::map<std::type_index, std::shared_ptr<void>> instances_;
  std::set<std::type_index> constructing_;
  bool permit_ = false;  // set only while getInstance constructs
};

SingleInstances& singleInstances();

// Base of the single-instance classes: constructing one anywhere but through
// getInstance<T>() is refused with "A single class cannot be instantiated.".
class clsInstance {
 public:
  static constexpr const char* kRefused = "A single class cannot be instantiated.";

  template <class T>
  static T& getInstance() {
    return singleInstances().getInstance<T>();
  }
  // Forgets the instance; the next getInstance makes a new one.
  template <class T>
  static void close() {
    singleInstances().close<T>();
  }

  virtual ~clsInstance() = default;
  clsInstance(const clsInstance&) = delete;
  clsInstance& operator=(const clsInstance&) = delete;

 protected:
  clsInstance() {
    // The permit is used up here, before the derived class's own members are made, so
    // an instance made inside another's constructor needs a getInstance of its own.
    SingleInstances& store = singleInstances();
    gcAssert(store.permit_, kRefused);
    store.permit_ = false;
  }
};

template <class T>
T& SingleInstances::getInstance() {
  static_assert(std::is_base_of_v<clsInstance, T>, "getInstance is for clsInstance classes");
  auto key = std::type_index(typeid(T));
  if (auto it = instances_.find(key); it != instances_.end()) {
    return *static_cast<T*>(it->second.get());
  }
  // A constructor asking for its own class would otherwise recurse without end.
  gcAssert(constructing_.insert(key).second, "getInstance: the class is still being constructed");
  permit_ = true;
  std::shared_ptr<T> made;
  try {
    made = std::make_shared<T>();
  } catch (...) {
    permit_ = false;
    constructing_.erase(key);
    throw;
  }
  permit_ = false;
  constructing_.erase(key);
  T& ref = *made;
  instances_[key] = std::move(made);
  return ref;
}

}  // namespace core
