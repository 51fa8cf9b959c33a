#pragma once
// The equipment request commands ("equip merge", "equip replace", "equip selectSuit",
// "equip intensify", "equip stone", "equip stone merge", "equip stone insert"): each sends
// its request with the arguments given, checking nothing; every rule is the server's.
#include "game/RequestCommands.h"

namespace game {

class EquipRequests {
 public:
  EquipRequests();
  EquipRequests(const EquipRequests&) = delete;
  EquipRequests& operator=(const EquipRequests&) = delete;

 private:
  RequestCommands requests_;
};

}  // namespace game
