#pragma once
// Inf: the script side of the platform SDK bridge (`inf`): the current login's values,
// the boxes for SDK progress codes, the callbacks the platform calls when one of its
// views opens or closes, and the role reports the platform receives when the player
// record arrives, a role is made or the team levels up.
//
// The token is handed to the device login only: it is never logged. `inf.init` is the
// boot's, once per process (preload::Boot).
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/Value.h"
#include "platform/sdk/PlatformSdk.h"

namespace game {

class Inf {
 public:
  Inf();  // listens to UserDataLoaded and the three role events for the process
  ~Inf();
  Inf(const Inf&) = delete;
  Inf& operator=(const Inf&) = delete;

  // Set by each successful SDK login; a logout keeps them.
  std::string uid;
  std::string token;
  std::optional<std::string> channel;

  // `inf.msg_progress`: a box for an SDK progress code; false, always.
  bool msg_progress(const std::string& code);
  static std::string progressText(const std::string& code);
  void onOpen(const std::string& view);
  // "login": re-enables the login buttons of the open login window (none open: nothing).
  void onClose(const std::string& view);
  // `inf.setExtData`: the role data for the tag ("enterServer", "createRole", "levelUp").
  void setExtData(const std::string& tag);

  // The role data of `inf.setup` and of `inf.doSetExtData`.
  static core::Value setupData();
  static core::Value extData(const std::string& tag);

 private:
  core::EventMgr::Handler onLoaded_, onEnter_, onCreate_, onLevel_;
};

Inf& inf();

}  // namespace game
