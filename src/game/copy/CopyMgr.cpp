#include "game/copy/CopyMgr.h"

#include "core/Services.h"

namespace game {

CopyMgr& copyMgr() { return core::use<CopyMgr>(); }

}  // namespace game
