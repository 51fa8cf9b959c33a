#pragma once
// ResFightData: the client's mirror of the world tree kept by the game server: the own
// tree, the tree being viewed, the view mode, the counts of friends and loot candidates,
// the camp about to be attacked and the protector line-up looked at. It binds the "tree"
// request commands and handles the tree's replies; the checks before each request and the
// reward sums shown are here, the rules themselves in TreeRules.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/WaitedRequests.h"
#include "game/tree/TreeRules.h"
#include "server/tables/ArenaTables.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class ResFightData {
 public:
  static constexpr int TYPE_MAIN = tree::TYPE_MAIN, TYPE_CAMP_SF = tree::TYPE_CAMP_SF,
                       TYPE_CAMP_A = tree::TYPE_CAMP_A;
  static constexpr const char* kFightCampKey = "resfight_fightcamp";
  static constexpr const char* kProtectSelfCampKey = "resfight_protectselfcamp";

  explicit ResFightData(ReplyTable& call);
  ~ResFightData();
  ResFightData(const ResFightData&) = delete;
  ResFightData& operator=(const ResFightData&) = delete;

  // --- state ---------------------------------------------------------------------------
  std::optional<trans::PRTreeInfo> treeInfo;
  std::optional<trans::PRTreePanel> curTreePanel;
  int showMainType = TYPE_MAIN;
  bool showStore = true;
  std::optional<trans::PRTreeTimes> frdTimes;
  std::optional<trans::PRTreeTimes> lootTims;
  std::map<std::string, std::uint32_t> protectMap;
  std::optional<trans::PRUserTreePanel> curHarryFormate;
  std::optional<trans::PRUserTreeFrdPanel> protectFormate;
  std::optional<trans::STreeDefence> cacheDefence;
  std::uint32_t qProectType = 0;

  // --- queries -------------------------------------------------------------------------
  void clear();
  // Everything back to a new run's state (a logout: the next account sees none of it).
  void reset();
  bool checkSelf() const;
  std::int64_t getTreeCd() const;
  std::int64_t getLootCd() const;
  bool isFrieldProtectSelf(std::uint32_t id) const;
  bool isProtect() const;
  void protectCache(std::uint32_t id);
  bool isProtectCache(std::uint32_t id) const;
  bool isSelfProctect(std::uint32_t id) const;
  std::vector<trans::STreeProtect> getProtectingList() const;
  std::size_t getProtectFormatNum() const;
  static std::optional<std::uint32_t> getNextFormateType(
      const std::vector<trans::STreeProtect>& list) {
    return tree::nextFormateType(list);
  }
  std::optional<std::vector<trans::SUserFormation>> getFrdFormatData(std::uint32_t type) const;
  bool isProtectFormat(std::uint32_t type) const { return getFrdFormatData(type).has_value(); }
  bool isHarried(std::uint32_t id) const;
  static std::optional<std::pair<bool, bool>> getCampState(std::uint32_t flag) {
    return tree::campState(flag);
  }
  static const trans::STreeDefence* getDefenceData(const std::vector<trans::STreeDefence>& camps,
                                                   bool left) {
    return tree::defenceData(camps, left);
  }
  bool isGetCacheHarry() const;
  std::uint32_t getProtectCount(std::uint32_t id) const;
  std::uint32_t getLootedCount(std::uint32_t id) const;
  bool isOpen(std::uint32_t id) const;
  bool isOpenForLoot(std::uint32_t id) const;
  std::vector<trans::SUserFriend> getRightFrields() const;
  std::vector<trans::STreeLog> getInterractList();
  std::vector<trans::STreeEvent> getRandomList() const;
  std::optional<trans::STreeLog> getNewProtectEvent() const;
  std::optional<trans::SUserSimple> getOtherSimple(std::uint32_t roleId) const;
  std::optional<trans::SUserSimple> getOtherSimpleForCamp(std::uint32_t roleId) const;
  std::optional<std::string> getGuidName(std::uint32_t guildId) const;
  bool isIn(std::uint32_t id, const std::string& name) const;
  std::vector<std::uint32_t> filterList(std::uint32_t type, std::uint32_t attr,
                                        std::vector<std::uint32_t> guids) const;
  std::vector<trans::S3UInt32> getTreeReward() const;
  std::vector<trans::S3UInt32> getRandomReward() const;
  std::vector<trans::S3UInt32> getProtectReward() const;
  // The shown tree's counters: the panel's, else the own; none before any info.
  const trans::STreeSimple* shownSimple() const;

  // --- actions -------------------------------------------------------------------------
  void bress(const server::TreeBlessPtr& row, std::uint32_t targetId);
  void blessFrield(std::uint32_t targetId);
  void blessToOther();
  void goHome();
  void goHomeByClickBg();
  void toggleStore();
  void protectSelf();
  void toFriedBless(std::uint32_t friendId);
  void protectToOther(std::uint32_t targetId);
  void lootToOther(std::uint32_t targetId);
  void checkHarriedGoHome();
  void qProtect(std::uint32_t friendId);
  void askProtect(bool accept, std::uint32_t inviterId);
  void toProtectOtherFormat(const trans::STreeDefence* camp);
  void toStand();
  void lookFrdFormat(const trans::STreeDefence* camp);
  void backFrdFormat(const trans::PRUserTreeFrdPanel& reply);
  void fightCamp(const trans::STreeDefence* camp);
  void harryPrepareBack(const trans::PRTreeHarryPrepare& reply);
  void qHarryFormateBack(const trans::PRUserTreePanel& reply);
  void buyLootTimes();
  void qNotOpenList();
  void qRank();
  std::vector<trans::SSingleArenaOpponent> qNotOpenListForLoot(
      const std::vector<trans::SSingleArenaOpponent>& list);
  std::vector<trans::SSingleArenaOpponent> getRank(
      const std::vector<trans::SSingleArenaOpponent>& list) const;
  void updateTreeLog(const trans::PRTreeLog& reply);
  void delTreeLogQ(std::uint32_t type, std::uint32_t targetId);

  // Opens the loot window on a tab (set by the feature while windows exist).
  static constexpr int kLootProtectPage = 3;
  std::function<void(int page)> openLootWindow;

  // Whether a wait overlay of the tree is on (its request's reply, refusal or time-out on
  // the session's ledger ends it).
  bool waiting(const char* key) const;

 private:
  void bindCommands();
  void bindReplies(ReplyTable& call);
  void changed() const;
  void viewTree(std::uint32_t targetId, int mode, bool blink);
  void waitOn(const char* key);
  void waitOff(const char* key);
  // Puts the request just sent for the wait `key` on the ledger; its reply goes to `onReply`.
  void asked(const char* key, const char* reply, std::function<bool(const trans::AnyMessage&)> takes,
             std::function<void(const trans::AnyMessage&)> onReply);
  // A refusal or a time-out: no reply will end the wait, so its marks go with it.
  void waitFailed(const std::string& key);
  void endWaits();
  trans::STreeInfo* own();
  const trans::STreeInfo* own() const;
  std::uint32_t me() const;
  std::int64_t now() const;
  void onBless(const trans::PRTreeBless& reply);
  void onHarry(const trans::PRTreeHarry& reply);

  std::vector<std::string> waits_;
  std::map<std::string, WaitedRequests::Id> asked_;  // by wait key: its request on the ledger
  std::uint32_t blessNameFor_ = 0;  // the friend whose bless text waits for a summary
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
};

ResFightData& resFightData();

}  // namespace game
