/*
 * Lets a kind of action leave reverse() out: callers then get an exception, not null.
 */
#include "platform/engine/Action.h"

#include "core/Assert.h"

namespace engine {

ActionPtr Action::reverse() const {
  throw core::AssertionFailure("this action has no reverse");
}

}  // namespace engine
