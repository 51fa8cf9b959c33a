#pragma once
// The temple requests ("temple ..." commands, each sent at once) and the temple replies,
// which patch the temple record through the model, show their floating texts and
// announce the change.
#include "game/RequestCommands.h"

namespace game {

class ReplyTable;

class TempleRequests {
 public:
  TempleRequests();
  TempleRequests(const TempleRequests&) = delete;
  TempleRequests& operator=(const TempleRequests&) = delete;

 private:
  RequestCommands requests_;
};

class RecTemple {
 public:
  explicit RecTemple(ReplyTable& call);
};

}  // namespace game
