// The story runner's entry for the tutorial: a story as the tutorial plays it (the
// record of `GutMgr.getTransformGut`).
#include "game/InductEntry.h"
#include "game/story/GutMgr.h"

namespace game {

void declareStoryInduct(guide::InductNames& names) {
  names.entries.addRead("transformGut", [](const guide::InductCalls::Args& a) -> core::Value {
    auto* guts = guide::model<GutMgr>();
    if (!guts) return core::Value();
    return core::Value::opaque(guts->getTransformGut(guide::wholeAt(a, 0)));
  });
}

}  // namespace game
