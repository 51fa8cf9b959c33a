#pragma once
// FriendData: the mirror of the player's friend relations: one list of related players in
// three groups (friends, strangers, blacklist), the requests received, the players the
// server recommends, the gift limits per friend and the items chosen for a gift, and the
// private-message counters per partner. It owns the friend request commands, the friend
// replies, the texts of the friend error keys and the action of every friend panel button
// (btnHandler, one table keyed by widget name).
//
// Every rule on friendship is the server's; the client checks only the level gate of
// adding friends and the gift allowances. Everything that came with a login (lists,
// requests, counters, the partner) empties at logout: role ids differ between servers.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/session/ErrorListeners.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// The argument of a friend panel button: a record, a role id, or the friends panel itself
// (which toggles its side panels).
struct FriendButtonArg {
  std::optional<trans::SUserFriend> record;
  std::uint32_t roleId = 0;
  std::function<void(const std::string&)> showOtherWin;

  // Implicit on purpose: a panel passes a role id or a record as it stands.
  FriendButtonArg() = default;
  FriendButtonArg(std::uint32_t id) : roleId(id) {}
  FriendButtonArg(trans::SUserFriend r) : record(std::move(r)) { roleId = record->friend_id; }
  static FriendButtonArg panel(std::function<void(const std::string&)> showOtherWin) {
    FriendButtonArg a;
    a.showOtherWin = std::move(showOtherWin);
    return a;
  }
  std::uint32_t id() const { return record ? record->friend_id : roleId; }
};

class FriendData : private ErrorListeners {
 public:
  // Panel types (tabs).
  static constexpr int TYPE_FRIEND = 1;
  static constexpr int TYPE_BLIACK = 2;
  static constexpr int TYPE_ASKED = 3;
  static constexpr int TYPE_STRANGER = 4;
  static constexpr std::int64_t kAddLevel = 15;
  static constexpr std::uint32_t kActiveScoreGift = 10;
  // The most entries a server list may bring: every group full.
  static constexpr std::size_t kListCap = 300 + 20 + 100;

  // The panels' cue that an unread count changed (not in the event table yet).
  static constexpr const char* kChatUpdate = "chatUpdate";
  static constexpr const char* kLevelGate = "需要15级以上才可以加好友";
  static constexpr const char* kAsked = "申请成功，请等待回复";
  static constexpr const char* kBlacked = "成功拉入黑名单";
  static constexpr const char* kBlackBox =
      "是否将玩家名加入黑名单？[br]加入黑名单后将无法收到该玩家消息";
  static constexpr const char* kNothingChosen = "没有选择发送物品";
  static constexpr const char* kAllowanceUsed = "赠送数量已达上限";
  static constexpr const char* kChoiceFull = "选择数量已达上限";
  static constexpr const char* kGaveScore = "成功向好友赠送10手工活力";
  static constexpr const char* kGave = "赠送成功";

  explicit FriendData(ReplyTable& call);
  ~FriendData();
  FriendData(const FriendData&) = delete;
  FriendData& operator=(const FriendData&) = delete;

  int current_type = TYPE_FRIEND;
  std::map<std::uint32_t, trans::SUserFriend> friend_list;
  std::map<std::uint32_t, trans::SFriendLimit> friend_limit_list;
  std::map<std::uint32_t, std::uint32_t> friend_limit_select_list;  // item guid to count
  std::vector<trans::SUserFriend> recommend_list;
  std::vector<trans::SUserFriend> asked_list;  // newest first
  std::optional<std::uint32_t> isFriendChatId;
  std::map<std::uint32_t, std::uint32_t> frindChatMap;     // unread per partner
  std::map<std::uint32_t, std::uint32_t> frindChatMapAll;  // stored this run per partner
  std::vector<std::uint32_t> friendAccesetList;
  std::vector<std::uint32_t> FriendAskMakeFriend;

  // --- lists and groups ---------------------------------------------------------------
  // No type: the current tab.
  std::vector<trans::SUserFriend> getCurrentDataList(std::optional<int> type = std::nullopt) const;
  const trans::SUserFriend* getFriendDataByRoleId(std::uint32_t roleId) const;
  const trans::SUserFriend* getFriendDataByRoleIdType(std::uint32_t roleId,
                                                      int type = TYPE_FRIEND) const;
  static bool cheakType(const trans::SUserFriend* record, int type);
  void setCurrentType(int type);
  int getIndext() const;
  std::vector<trans::SUserFriend> getAskFriendList() const;
  std::size_t AskedAwaitNum() const;
  void delAskeFriend(std::uint32_t roleId);
  std::vector<std::uint32_t> getRecomIdList() const;
  void addAskMakeList(const std::vector<std::uint32_t>& ids);
  void clearnAskMakeList() { FriendAskMakeFriend.clear(); }

  // --- private-message counters -------------------------------------------------------
  std::uint32_t getNewChatById(std::uint32_t roleId) const;
  std::uint32_t getAllChatById(std::uint32_t roleId) const;
  std::uint32_t getNewFriendChat(std::optional<int> type = std::nullopt) const;
  std::uint32_t getAwaitNum() const;
  void setFrineChatMapByRoId(std::uint32_t roleId);
  // A private message stored by chat (`FriendChatUpdate`).
  void onFriendChat(std::uint32_t roleId);

  // "暂无公会", "公会ID：" and the id, or the name.
  static std::string getLegionName(std::optional<std::uint32_t> guildId,
                                   std::optional<std::string> name);

  // --- gifts --------------------------------------------------------------------------
  std::uint32_t getCanSendItemCount(std::uint32_t friendId);
  std::uint32_t getMaxSendTimes();
  // Seconds left before the next active-score gift; none when it may be given.
  std::optional<std::int64_t> getCanSenActivity(std::uint32_t friendId);
  std::int64_t getSednActiBetewTimes();
  void addLimitSellectData(const trans::SUserItem& item, const trans::SUserFriend& friendRecord);
  void delLimitSellectData(const trans::SUserItem& item);
  std::optional<std::uint32_t> getSlectItemCount(const trans::SUserItem& item) const;
  std::uint32_t getSelectAllCount() const;
  // Count 0 removes the entry; no guid empties the selection.
  void updateOrClearLimitSelcetData(std::optional<std::uint32_t> guid = std::nullopt,
                                    std::uint32_t count = 0);
  std::vector<trans::S3UInt32> getSendItemlist() const;

  // The player's summary for a row without a name, now when cached, else when it arrives.
  void updateCachetData(std::uint32_t roleId,
                        std::function<void(const trans::SUserSimple&)> setRoleData);

  // The action of a friend panel button; an unknown name does nothing.
  void btnHandler(std::string_view widgetName, const FriendButtonArg& arg = {});
  // The widget names btnHandler knows.
  static std::vector<std::string_view> buttonNames();

  // Everything of the login; the tab and the design globals stay.
  void clearLogin();

 private:
  using Action = void (FriendData::*)(const FriendButtonArg&);
  static const std::map<std::string_view, Action, std::less<>>& actions();
  bool levelGate() const;
  void confirmBlack(std::function<void()> then);
  void readGlobals();

  void btnMainAdd(const FriendButtonArg& arg);
  void btnMainInvit(const FriendButtonArg& arg);
  void btnReview(const FriendButtonArg& arg);
  void btnAddAll(const FriendButtonArg& arg);
  void btnRecomAdd(const FriendButtonArg& arg);
  void btnGiftAdd(const FriendButtonArg& arg);
  void btnAskAccept(const FriendButtonArg& arg);
  void btnAskRefuse(const FriendButtonArg& arg);
  void btnAskBlack(const FriendButtonArg& arg);
  void btnGiftBlack(const FriendButtonArg& arg);
  void btnGiftDelect(const FriendButtonArg& arg);
  void btnBlackDelect(const FriendButtonArg& arg);
  void btnGiftChat(const FriendButtonArg& arg);
  void btnChallenge(const FriendButtonArg& arg);
  void btnGiftJubao(const FriendButtonArg& arg);
  void btnSend(const FriendButtonArg& arg);
  void btnSend2(const FriendButtonArg& arg);

  std::optional<std::uint32_t> friend_give_item_num_limit_;
  std::optional<std::int64_t> friend_give_activescore_time_limit_;
  core::EventMgr::Handler onLogout_;
  core::EventMgr::Handler onFriendChat_;
};

FriendData& friendData();

}  // namespace game
