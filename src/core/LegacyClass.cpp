/*
 * Implements the object tree and the geometry of objects that wrap one node. The edge and centre
 * getters all go through getXY, which calls the virtual getters, so a subclass that overrides its
 * size, anchor or position changes every result. Without a node the setters do nothing and the
 * getters give defaults.
 */
#include "core/LegacyClass.h"

namespace core {

SingleInstances& singleInstances() {
  return use<SingleInstances>();
}

// Only sets flags; the sons stay in _son_list and are freed with their parent. Sons already marked
// are skipped together with their own subtree.
void clsObject::Destroy() {
  _destroy = true;
  for (auto& son : _son_list) {
    if (son && !son->isDestroy()) son->Destroy();
  }
}

clsObject& clsObject::addSon(std::unique_ptr<clsObject> son) {
  gcAssert(son != nullptr, "clsObject::addSon: no object given");
  _son_list.push_back(std::move(son));
  return *_son_list.back();
}

void clsObject::show() {
  if (_root) _root->setVisible(true);
}

void clsObject::hide() {
  if (_root) _root->setVisible(false);
}

void clsObject::toggle() {
  if (_root) _root->setVisible(!_root->isVisible());
}

bool clsObject::isVisible() const {
  return _root && _root->isVisible();
}

LegacyPoint clsObject::getPosition() const {
  return _root ? _root->getPosition() : LegacyPoint{};
}

LegacyPoint clsObject::getAnchorPoint() const {
  return _root ? _root->getAnchorPoint() : LegacyPoint{0.5, 0.5};
}

LegacySize clsObject::getContentSize() const {
  return _root ? _root->getContentSize() : LegacySize{};
}

clsObject::XY clsObject::getXY() const {
  const LegacyPoint a = getAnchorPoint();
  const LegacySize s = getContentSize();
  const LegacyPoint p = getPosition();
  return XY{a.x, a.y, s.width, s.height, p.x, p.y};
}

// With x 100, anchor 0.5 and width 40, getX0 gives 80, getX 100 and getX1 120.
double clsObject::getX0() const {
  XY g = getXY();
  return g.x - g.ax * g.sx;
}

double clsObject::getX() const {
  XY g = getXY();
  return g.x + (0.5 - g.ax) * g.sx;
}

double clsObject::getX1() const {
  XY g = getXY();
  return g.x + (1 - g.ax) * g.sx;
}

double clsObject::getY0() const {
  XY g = getXY();
  return g.y - g.ay * g.sy;
}

double clsObject::getY() const {
  XY g = getXY();
  return g.y + (0.5 - g.ay) * g.sy;
}

double clsObject::getY1() const {
  XY g = getXY();
  return g.y + (1 - g.ay) * g.sy;
}

// With x 100, width 40, anchor.x 0.5 and fixed.x 0, the result is 100 + 0.5 * 40 = 120.
LegacyPoint clsObject::getPositionWithFixAnchor(double x, double y, LegacyPoint anchor,
                                                FixAnchor fixed) const {
  const LegacySize s = getContentSize();
  if (fixed.x) x += (anchor.x - *fixed.x) * s.width;
  if (fixed.y) y += (anchor.y - *fixed.y) * s.height;
  return LegacyPoint{x, y};
}

void clsObject::setPositionWithFixAnchor(double x, double y, LegacyPoint anchor, FixAnchor fixed) {
  if (_root) _root->setPosition(getPositionWithFixAnchor(x, y, anchor, fixed));
}

void clsObject::makeObjMouseEventHandle(LegacyNode& node, bool swallow) {
  // Captures a weak pointer and not this: alive_ dies with the object, so lock() then fails and
  // the touch is left unclaimed.
  std::weak_ptr<clsObject*> self = alive_;
  node.registerTouchHandler(
      [self](LegacyTouchEvent event, double x, double y) {
        auto alive = self.lock();
        if (!alive) return false;
        clsObject& object = **alive;
        switch (event) {
          case LegacyTouchEvent::began:
            return object.onTouchBegan(x, y);
          case LegacyTouchEvent::ended:
            object.onTouchEnd(x, y);
            return true;
          case LegacyTouchEvent::moved:
          case LegacyTouchEvent::cancelled:
            // Moved and cancelled both leave the switch here and reach onTouchMove, so a subclass
            // cannot tell them apart.
            break;
        }
        object.onTouchMove(x, y);
        return true;
      },
      swallow);
  node.setTouchEnabled(true);
}

}  // namespace core
