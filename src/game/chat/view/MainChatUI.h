#pragma once
// MainChatUI: the one main-screen chat strip (the HUD holds it for the whole run; the
// main city, the campaign map, the copy scene and the fight screen borrow it). It lists
// the latest world and guild messages, shows the game masters' notice, records voice for
// the world channel with the cooldown as a filling gauge, and opens the chat window (on
// its mail tab while new mail waits). Its per-frame update is the clock of the world
// cooldown, the voice auto-play queue, the notices and the recording overlay.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/ChatRecord.h"
#include "game/chat/view/PressButton.h"
#include "game/hud/ports/HudPorts.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollView.h"

namespace game {

class MainChatUI;

// One row of the strip: a text row or a voice row.
class MainChatUntil final : public ChatPlayRow, public std::enable_shared_from_this<MainChatUntil> {
 public:
  static constexpr const char* kLayout = "image/ui/ChatUI/MainSoundUntil.ExportJson";
  static constexpr double kTextWidth = 286;

  static std::shared_ptr<MainChatUntil> createView(const ChatEntry* entry, int channel);
  ~MainChatUntil() override;
  void refreshData(const ChatEntry& entry, int channel);
  bool issound() const override { return issound_; }
  void playSound() override { voice.playSound(); }
  void stopSound() { voice.stopSound(); }
  void onClose();

  engine::NodePtr node, vector, sound, soundplay, soundstop, time;
  std::optional<ChatEntry> data;
  bool hasLink = false;
  VoiceRow voice;
  std::string markup;  // the line as rendered

 private:
  void setup();
  engine::Size rowBase_, vectorBase_;
  engine::Vec2 soundPos_;
  engine::NodePtr rich_text;
  PressButtonPtr soundButton_;
  bool issound_ = false;
  bool linkOn_ = false;
};
using MainChatUntilPtr = std::shared_ptr<MainChatUntil>;

class MainChatUI final : public hud::ports::ChatWidget {
 public:
  static constexpr const char* kLayout = "image/ui/ChatUI/MainChatUI.ExportJson";

  static std::shared_ptr<MainChatUI> createView();
  ~MainChatUI() override;

  engine::NodePtr node() override { return root_; }
  void onShow() override;
  void onClose() override;

  void mailbtnTouch();
  void openChat(const char* crumb);
  void addWorld(const core::Value& event);
  void ShowChatView(const core::Value& event);
  void sendSound(double seconds);
  void initChatList(int channel);
  void update(double dt);
  void showNotice(double dt);
  void addRecord();
  void deleteRecord();

  // The hold-to-talk phases (the record button's handlers).
  void recordPress();
  void recordMoveIn();
  void recordMoveOut();
  void recordRelease();
  void recordCancel();

  engine::NodePtr bg, chatbtn, mailbtn, recordbtn, me, bg1, bg1coin, bg1vector;
  std::shared_ptr<engine::ui::ScrollView> sc;
  std::vector<MainChatUntilPtr> chatlist;
  bool autoflag = false;
  bool isrecord = false;
  double recordtime = 0;
  ChatRecordPtr recordui;
  engine::NodePtr text;  // the notice label
  double percent = 0;     // the list's kept place: 0 at the bottom, 100 at the top
  bool percentSet = false;

 private:
  void layoutRows();
  void pauseMusic();
  void resumeMusic();
  bool active_ = false;
  engine::NodePtr root_;
  PressButtonPtr recordButton_;
  core::EventMgr::Handler onUpdate_, onRemove_, onChatView_;
};

}  // namespace game
