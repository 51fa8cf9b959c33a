#pragma once
// TeamRename: the rename's model side: the forced first rename ("team rename check"), the
// rename reply PRTeamChangeName and the name-taken error. `TeamData.forceRename` is cleared
// by a successful rename, at logout, and when the window manager closes the forced window
// (RenameUI), so a forced rename never outlives its window or its login.
#include "core/EventMgr.h"
#include "game/session/ErrorListeners.h"

namespace game {

class ReplyTable;

class TeamRename final : ErrorListeners {
 public:
  static constexpr const char* kWindow = "RenameUI";
  static constexpr const char* kRenamed = "恭喜你，改名成功";
  static constexpr const char* kNameTaken = "名字已存在";

  explicit TeamRename(ReplyTable& call);
  ~TeamRename();

 private:
  core::EventMgr::Handler onLogout_;
};

}  // namespace game
