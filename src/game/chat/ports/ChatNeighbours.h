#pragma once
// What chat needs of neighbours that are not built yet. The defaults do nothing; the
// equipment feature provides the real one (root.provide).
#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::ports {

// `EquipmentData.setData` with the suit of another player, then the suit window
// "EquipmentTips".
class ChatEquipPort {
 public:
  virtual ~ChatEquipPort() = default;
  virtual void showSuit(const trans::PRChatGetEquip& /*suit*/) { GC_DEFAULT(); }
};

ChatEquipPort& chatEquipPort();

}  // namespace game::ports
