#pragma once
// rec_user: the replies of the user area: the login bootstrap (PRUserData), PRUserSimple,
// PRUserOther and PRUserTimeLimit, and the per-login reset of the store on UserLogout.
#include "core/EventMgr.h"

namespace game {

class ReplyTable;

class RecUser {
 public:
  static constexpr const char* kUnreadable = "PRUserData: the player record cannot be read";
  static constexpr const char* kUnreadableBox = "角色数据读取失败，请重新登录";

  explicit RecUser(ReplyTable& call);
  ~RecUser();

 private:
  core::EventMgr::Handler onLogout_;
};

}  // namespace game
