#pragma once
// CurrentRoot: makes a root that already exists the current one of this thread for a
// scope (a world kept between calls, as a stand-in server keeps its tables); the root
// before comes back at its end. A null root leaves no root current for the scope.
#include "core/Services.h"

namespace core {

class CurrentRoot {
 public:
  explicit CurrentRoot(Services* root);
  ~CurrentRoot();
  CurrentRoot(const CurrentRoot&) = delete;
  CurrentRoot& operator=(const CurrentRoot&) = delete;

 private:
  Services* previous_;
};

}  // namespace core
