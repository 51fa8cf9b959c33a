/*
 * Sizes each scene once, at construction, from the current director, or from the design size when
 * there is none.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Director.h"

namespace engine {

namespace {
Size worldSize() {
  Director* d = Director::current();
  return d ? d->getWinSize() : Director::kDesignSize;
}
}  // namespace

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5, 0.5});
  setContentSize(worldSize());
}

}  // namespace engine
