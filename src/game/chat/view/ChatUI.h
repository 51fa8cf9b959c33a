#pragma once
// The chat window "ChatUI": the world channel (the guild tab is hidden), the friends tab
// hosting the friends panel and private talks, and the mail tab hosting the mail panel.
// On a channel tab it lists the messages as pooled rows (at most 60, oldest at the top)
// and loads 15 older ones when the list is pulled past its top; below it the input line,
// the emoticon and attachment buttons, hold-to-talk and the auto-play switch; over it the
// game masters' notice banner. The chat model owns the messages; the window owns the
// model's current channel while it is open.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "core/Value.h"
#include "game/chat/view/ChatRecord.h"
#include "game/chat/view/ChatRows.h"
#include "game/chat/view/PressButton.h"
#include "game/friend/view/SocialTabs.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/TabButtons.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"

namespace game {

class FriendDetail;

class ChatUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ChatUI";
  static constexpr const char* kLayout = "image/ui/ChatUI/ChatUI.ExportJson";
  static constexpr const char* kNotice = "image/ui/ChatUI/ChatNotice.ExportJson";
  static constexpr const char* kEmpty = "聊天内容为空";
  static constexpr const char* kPlaceholder = "请输入文字                    ";
  static constexpr std::size_t kPoolStart = 5;
  static constexpr double kSkew = -220;

  const char* typeName() const override { return kName; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  bool backHandler() override;

  // --- operations -----------------------------------------------------------------------
  void loadView();
  void selectTab(const core::Value& data);
  void initChatList(const core::Value& channel);
  ChatRowPtr createChatUntil(const ChatEntry& entry);
  void addWorld(const core::Value& type);
  void loadMore();
  void showFriendchat();
  void addFriendDetail(std::optional<std::uint32_t> roleId);
  void onChatView(const core::Value& event);
  void onSend();
  void onClean();
  void onKuan();
  void onAdd();
  void onBiaoqing();
  void update(double dt);
  void refreshRedPoints();
  void showNotice(double dt);

  void showChat();
  void hideChat();
  void showFriendUI();
  void hideFriendUI();
  void showMail();
  void hideMail();

  // The voice button's phases.
  void voicePress();
  void voiceMoveOut();
  void voiceRelease();
  void voiceCancel();

  // --- widgets ------------------------------------------------------------------------------
  engine::NodePtr bg, txt_input, chatvector, fasong, clean, biaoqing, add, yuyin, yuyinme, kuan, duihao, anniu,
      firiendlabel, holder;
  std::shared_ptr<engine::ui::ScrollView> sc;
  std::array<engine::NodePtr, 8> tabButtons{};  // shijie1, shijie2, gonghui1, ..., mail2
  std::shared_ptr<ui::TextInput> input;
  std::shared_ptr<ui::TabController> tabs;

  // --- state --------------------------------------------------------------------------------
  std::vector<ChatRowPtr> chatlist;
  std::array<std::vector<ChatRowPtr>, 4> pools;  // viewlistm1, viewlistm2, viewlistt1, viewlistt2
  SocialTabs social;
  std::shared_ptr<FriendDetail> friend_detail;
  engine::NodePtr chatadd, chatexp;
  ChatRecordPtr recordui;
  bool isrecord = false;
  double recordtime = 0;
  engine::NodePtr notice, noticeBg, text;
  engine::Size noticeBase;
  bool flag = false;
  double percent = 0;  // recorded place: 0 at the bottom, 100 at the top
  bool loaded = false;

 private:
  void layoutRows();
  void jumpBottom();
  void startListening();
  void stopListening();
  void closeDetail();
  void closePickers();

  core::TimerId rid_ = 0;
  PressButtonPtr voiceButton_, anniuButton_;
  bool listening_ = false;
  bool perFrame_ = false;
  core::EventMgr::Handler onUpdate_, onExp_, onDetail_, onFriendChat_, onChatView_;
};

// Registers the window class (the chat feature, at load).
void registerChatWindow();

}  // namespace game
