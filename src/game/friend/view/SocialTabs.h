#pragma once
// SocialTabs: the friend tab ("cont_haoyou") and the mail tab ("cont_mail") of the chat
// window, put into the tab area its host offers (ports::ChatHostPort). The friends panel
// is built once and only detached while another tab shows, so its listeners keep it
// current; the mail panel is built anew at each showing and released when it leaves.
#include <memory>
#include <string>

namespace game {

class FriendUI;
class NMailBoxUI;

class SocialTabs {
 public:
  static constexpr const char* kFriendTab = "cont_haoyou";
  static constexpr const char* kMailTab = "cont_mail";

  ~SocialTabs();
  // Shows the tab's panel; false for another tab or while the host has no tab area (the
  // panel that showed leaves either way).
  bool showTab(const std::string& tab);
  // The chat window closing.
  void close();

  std::shared_ptr<FriendUI> friendUI;
  std::shared_ptr<NMailBoxUI> mailUI;
  std::string current;

 private:
  void leave();
};

}  // namespace game
