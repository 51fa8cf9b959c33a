#pragma once
// The fight area's request commands ("fight apply", "fight clientend", ...) and reply
// handlers (PRCommonFightInfo, PRCommonFightClientEnd, ...).
#include <string>

#include "core/Command.h"
#include "trans/gen/Records.h"

namespace game {
class ReplyTable;
}

namespace game::fight {

class FightRequests {
 public:
  explicit FightRequests(core::Command& commands);
};

void registerFightReplies(ReplyTable& call);

// The failed check's upload: the trace's bytes, zlib-packed, with their length.
trans::SCompressData packFightLog(const std::string& text);

}  // namespace game::fight
