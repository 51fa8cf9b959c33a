#pragma once
// What the memory tool's window run needs of the unit model pool: after each window closes,
// the pooled views that no line-up uses are freed, so the views a window borrowed and gave
// back are not counted as leaks. The fight feature, which owns the pool, provides it.
#include "core/DefaultUse.h"

namespace manager::ports {

class ModelRelease {
 public:
  virtual ~ModelRelease() = default;
  // `releaseUnFormationModel`: frees the free pooled views whose body style no unit of the
  // common line-up uses.
  virtual void releaseUnFormationModel() { GC_DEFAULT(); }
};

// The root's provider, or the do-nothing default until the pool's owner provides one.
ModelRelease& modelRelease();

}  // namespace manager::ports
