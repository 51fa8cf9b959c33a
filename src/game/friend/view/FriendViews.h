#pragma once
// The friend panels: the friends panel the chat window shows as its friend tab
// (FriendUI) with its rows (FriendItem) and side panels (FriendAdd, FriendRecomUI,
// FriendDetail, FriendBlack), and the gift panel inside the detail (FriendItemSend).
// They only show the friend model and route every button by its widget name to
// FriendData::btnHandler.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/friend/FriendPanelRules.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/TableView.h"
#include "trans/gen/Records.h"

namespace ui {
class TableView;
class TextInput;
}

namespace game {

class BagItem;
class FriendUI;

inline const std::string kFriendPrePath = "image/ui/FriendUI/";

// A panel built from one layout; parts are found by their chain of names.
class FriendPanel : public engine::Node {
 public:
  engine::NodePtr part(std::string_view path) const;
  // Makes the part a button whose release runs the handler.
  void onTap(std::string_view path, std::function<void()> handler);
  virtual void onShow() {}
  virtual void onClose() {}
  virtual void setRoleId(std::uint32_t) {}

  engine::NodePtr layout;
  std::weak_ptr<FriendUI> parents;

 protected:
  bool load(const std::string& file);
};

// One row of the friend, blacklist, request, stranger or recommended lists.
class FriendItem {
 public:
  static std::shared_ptr<FriendItem> create(std::weak_ptr<FriendUI> panel);
  void updateData(const std::optional<trans::SUserFriend>& entry, bool recommended);
  void setRoleData(const trans::SUserSimple& simple);
  void onClose();
  void onButton(const std::string& name);
  void onRowTap();

  engine::NodePtr node;
  std::optional<trans::SUserFriend> friend_data;
  std::uint32_t role_id = 0;
  bool recommended = false;
  std::optional<trans::SUserSimple> role_data;
  friend_rules::RowKind kind = friend_rules::RowKind::Friend;
  core::TimerId countdown{};
  friend_rules::GiftTapGuard guard;

 private:
  void drawLabels();
  void startCountdown();
  void tick();
  engine::NodePtr part(std::string_view name) const;
  std::weak_ptr<FriendUI> panel_;
  std::weak_ptr<FriendItem> self_;
};
using FriendItemPtr = std::shared_ptr<FriendItem>;

class FriendAdd : public FriendPanel {
 public:
  static std::shared_ptr<FriendAdd> create();
  void onMakeAdd();
  std::shared_ptr<ui::TextInput> input;
};

class FriendRecomUI : public FriendPanel {
 public:
  static std::shared_ptr<FriendRecomUI> create();
  ~FriendRecomUI() override;
  void onShow() override;
  void onClose() override;
  void fill();
  std::vector<FriendItemPtr> rows;

 private:
  core::EventMgr::Handler onChange_;
};

// The gift grid is a recycling list of rows of three bag cells: cells are made for the rows
// in view and filled again as rows scroll in. A cell is drawn at kCellScale of the bag
// cell, within its step.
class FriendItemSend : public FriendPanel {
 public:
  static constexpr double kGiftRow = 90;  // a cell's step across and down
  static constexpr double kCellScale = 0.81;
  static std::shared_ptr<FriendItemSend> create();
  ~FriendItemSend() override;
  void setFriendData(const trans::SUserFriend& f);
  void onShow() override;
  void onClose() override;
  void refresh();
  void onCell(std::size_t index);  // from 0
  void onCellDelete(std::size_t index);
  void onHelp(bool down);
  // The cell that shows the item now (from 0), none while its row is out of view.
  std::shared_ptr<BagItem> cellOf(std::size_t index) const;
  // How many cells the grid has made (for the rows in view, reused as rows scroll in).
  std::size_t cellsMade() const;

  std::optional<trans::SUserFriend> friend_data;
  std::vector<trans::SUserItem> items;
  std::size_t cellCount = 0;                    // cells of the grid, at least twelve
  std::shared_ptr<ui::TableView> tableView;     // the grid, in the layout's place of "list"

 private:
  void buildTable();
  engine::NodePtr makeRow();
  void fillCell(engine::Node& row, int rowNumber, int column);
  // Draws the item at `index`, or an empty cell for none.
  void drawCell(BagItem& cell, std::optional<std::size_t> index);
  void releaseCells();
  core::EventMgr::Handler onChange_;
  std::map<const engine::Node*, std::vector<std::shared_ptr<BagItem>>> rowCells_;
  engine::Vec2 listAt_;
  engine::Size listSize_;
  bool listening_ = false;
};

class FriendDetail : public FriendPanel {
 public:
  static std::shared_ptr<FriendDetail> create();
  void setRoleId(std::uint32_t roleId) override;
  void setRoleData(const trans::SUserSimple& simple);
  void onShow() override { refresh(); }
  void onClose() override;
  void refresh();
  void showSendItem();
  engine::Size getSize() const;
  void onButton(const std::string& name);
  // Whether a button of the panel acts (settled when the panel is built).
  bool enabled(const std::string& name) const;

  std::optional<std::uint32_t> role_id;
  std::optional<trans::SUserFriend> friend_data;
  std::optional<trans::SUserSimple> role_data;
  bool is_showsend = false;
  std::shared_ptr<FriendItemSend> sendui;
  std::vector<std::string_view> shown;

 private:
  void closeHost();
  std::map<std::string, bool, std::less<>> enabled_;
};

class FriendBlack : public FriendPanel {
 public:
  static std::shared_ptr<FriendBlack> create();
  void setRoleId(std::uint32_t roleId) override;
  void setRoleData(const trans::SUserSimple& simple);
  void onShow() override { refresh(); }
  void onClose() override { role_data.reset(); }
  void refresh();
  std::optional<std::uint32_t> role_id;
  std::optional<trans::SUserFriend> friend_data;
  std::optional<trans::SUserSimple> role_data;
  bool challengeEnabled = false;
};

class FriendUI : public FriendPanel {
 public:
  static std::shared_ptr<FriendUI> create();
  ~FriendUI() override;
  const char* typeName() const override { return "FriendUI"; }

  void addMainUI(std::weak_ptr<engine::Node> host) { host_ = std::move(host); }
  void onShow() override;
  void onClose() override;
  bool hideOtherAllWin();
  void showOtherWin(const std::string& key, std::optional<std::uint32_t> roleId = std::nullopt);
  void hideOtherWin(const std::string& key);
  std::shared_ptr<FriendPanel> sidePanel(const std::string& key) const;

  void refresh();
  void onTab(int type);
  void onMainButton(const std::string& name);

  std::vector<trans::SUserFriend> datalist;
  std::vector<int> tabs;  // visible, in index order
  std::optional<double> scrollShare;
  engine::ui::TableViewPtr tableView;
  std::vector<FriendItemPtr> rows;
  FriendItemPtr rowAt(std::size_t index) const;  // from 1, when on screen

 private:
  void build();
  void drawTabs();
  void listen(bool on);
  std::map<std::string, std::shared_ptr<FriendPanel>> side_;
  std::weak_ptr<engine::Node> host_;
  core::EventMgr::Handler onRefresh_, onType_;
  bool listening_ = false;
  bool refreshing_ = false;
  bool forgetScroll_ = false;
};

}  // namespace game
