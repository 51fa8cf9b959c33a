#pragma once
// The chat window's attachment picker "ChatAdd": five tabs (glyphs, drawn grey and dead;
// equipment; totems; bag items; heroes), each showing a recycling list of the player's
// own objects read when the list is made. A short tap on an entry posts it as the
// message's attachment through "chatother"; a hold of more than 0.2 s shows its details
// instead. The equipment list's send button posts the shown suit.
//
// A hold still running when its list goes: the cell stops its frame callback when it is
// destroyed, so nothing fires after the list is gone.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/chat/view/ChatAddRules.h"
#include "display/Node.h"
#include "game/chat/view/PressButton.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/TableView.h"
#include "trans/gen/Records.h"

namespace game {

// One entry cell; the entry and its kind sit with the cell's root image `bg`.
class ChatAddCell : public std::enable_shared_from_this<ChatAddCell> {
 public:
  static std::shared_ptr<ChatAddCell> createView(int tab);
  ~ChatAddCell();

  void refreshData(const trans::SUserItem* item);  // equipment (tab 2) or bag item (tab 4)
  void refreshData(const trans::STotem* totem);
  void refreshData(const trans::SUserSoldier* hero);
  void refreshData(const trans::STotemGlyph* glyph);
  // The attachment the cell posts; none without an entry.
  std::optional<core::Value> attachment() const;
  bool hasEntry() const { return !leixin.empty(); }

  // The touch phases (ChatAddCommon.setChatTouch).
  void touchBegan();
  void frame(double dt);
  void touchEnded(bool inside);
  void showDetails();

  int tab = 0;
  engine::NodePtr node, bg, kuan, icon, coin, name, type, text;
  std::vector<engine::NodePtr> stars;
  engine::NodePtr glyphIcon;  // the glyph's icon object, made anew on every refresh
  PressButtonPtr press;
  std::string leixin;
  std::optional<trans::SUserItem> item;
  std::optional<trans::STotem> totem;
  std::optional<trans::SUserSoldier> hero;
  std::optional<trans::STotemGlyph> glyph;
  int quality = 0;          // the piece's colour that the "ZHUAN" attachment carries
  std::string frameName;    // the frame shown (image path or sprite frame name)
  double iconScale = 1;
  engine::Vec2 iconBase;
  chat_add::Hold hold;

 private:
  void clear();
  void setTouch();
};
using ChatAddCellPtr = std::shared_ptr<ChatAddCell>;

// A tab's list view: sub-buttons where the tab has them and the recycling list.
class ChatAddList : public std::enable_shared_from_this<ChatAddList> {
 public:
  static std::shared_ptr<ChatAddList> createView(int tab);
  ~ChatAddList();

  // Sub-button k (1 to 4) pressed.
  void pressSub(int k);
  // The send button of the equipment list: posts the suit shown.
  void fasong();
  // Reads the entries of the selected sub-button and reloads the list.
  void reload();
  std::size_t count() const;
  // The cells now made, in row order.
  std::vector<ChatAddCellPtr> cells() const;

  int tab = 0;
  int type = 0;          // the selected sub-button (lists that have them)
  int equip_type = 0;    // the equipment list's armour type
  std::uint32_t level = 0;  // the player's suit level of that type
  engine::NodePtr node, bg2, send;
  std::vector<engine::NodePtr> buttons;  // btn1 .. btn4
  engine::ui::TableViewPtr table;
  std::vector<trans::SUserItem> items;
  std::vector<trans::STotem> totems;
  std::vector<trans::SUserSoldier> heroes;
  std::vector<trans::STotemGlyph> glyphs;

 private:
  void build();
  void layoutSubs();
  engine::NodePtr makeRow();
  void fill(engine::Node& row, int r, int c);
  std::map<const engine::Node*, std::vector<ChatAddCellPtr>> rows_;
  engine::Size panel_;
};
using ChatAddListPtr = std::shared_ptr<ChatAddList>;

// The picker panel; the chat window adds it beside its input bar and removes it.
class ChatAdd : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/ChatUI/ChatAdd.ExportJson";
  static std::shared_ptr<ChatAdd> createView();
  void ctor();
  const char* typeName() const override { return "ChatAdd"; }

  void press(int tab);
  void resetView();

  engine::NodePtr node, vector;
  std::vector<engine::NodePtr> btn;  // btn1 .. btn5
  ChatAddListPtr chat_view;
};

}  // namespace game
