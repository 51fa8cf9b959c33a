#pragma once
// The chat window's message rows: text or voice, in the player's own layout
// (right-aligned) or the others' one. A row is prepared once and refilled for every entry
// it shows; a refill removes the previous entry's nodes and handlers first.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/ChatViewRules.h"
#include "game/chat/view/PressButton.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollView.h"

namespace game {

class ChatRow {
 public:
  static constexpr const char* kOwnText = "image/ui/ChatUI/MChatUntil.ExportJson";
  static constexpr const char* kOwnVoice = "image/ui/ChatUI/MSoundUntil.ExportJson";
  static constexpr const char* kOtherText = "image/ui/ChatUI/TChatUntil.ExportJson";
  static constexpr const char* kOtherVoice = "image/ui/ChatUI/TSoundUntil.ExportJson";
  static constexpr double kTextWidth = 400;

  // `ChatCommon.init`: the row of a pool (0 own text, 1 own voice, 2 others' text, 3
  // others' voice), filled when an entry is given.
  static std::shared_ptr<ChatRow> create(int pool, const ChatEntry* entry = nullptr);
  ~ChatRow();

  void refreshData(const ChatEntry& entry);
  double height() const;
  void close();

  bool own = false;
  bool voice = false;
  engine::NodePtr node, view;
  engine::NodePtr coin, bg, nvector, vector, lbg, timebg, timelabel, zd;
  engine::NodePtr sound, play, stop, miaoshu;
  std::array<engine::NodePtr, 3> yuyin{};
  std::optional<ChatEntry> data;
  std::optional<chat_view::Size2> link;  // none: no link
  bool hasLink = false;
  double addheight = 0;
  VoiceRow voiceRow;

 private:
  void setTextView(const ChatEntry& entry);
  void setSoundView(const ChatEntry& entry);
  void setTimeView();
  void nameLine(const ChatEntry& entry);
  void avatar(std::uint32_t avater);
  void clearNodes();

  const char* layout_ = kOtherText;
  chat_view::Size2 viewBase_, vectorBase_, lbgBase_, nvectorBase_;
  engine::Vec2 viewPos_, vectorPos_, nvectorPos_, miaoshuPos_;
  std::array<engine::Vec2, 3> yuyinPos_{};
  engine::NodePtr nameNode_, textNode_;
  PressButtonPtr bgButton_, lbgButton_, soundButton_;
};
using ChatRowPtr = std::shared_ptr<ChatRow>;

// Lays the rows top-down in the scroll view, oldest first, and takes out what else it held;
// rows already in place are moved, not re-added, so their touch listeners stay.
void stackRows(engine::ui::ScrollView& sc, const std::vector<engine::NodePtr>& rows);

}  // namespace game
