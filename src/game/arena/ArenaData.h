#pragma once
// ArenaData: the client's mirror of the single arena kept by the game server: the own
// row (counts, ranks, cooldown), the four opponents, the top list, the battle records,
// the last result, real opponents' panels and preload lists, and the last-seen-rank red
// point. It binds the arena's request commands and handles its replies. Change events
// go out only while the window that shows them is open.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/arena/ArenaRules.h"
#include "game/session/WaitedRequestSlot.h"
#include "manager/LoadMgr.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class ArenaData {
 public:
  // The backdrop of fights without a map of their own (the fight view keeps the same value).
  static constexpr std::uint32_t FIGHT_MAP = 1122;
  static constexpr const char* updatekey = "ArenaDataupdatekey";
  static constexpr const char* RULEIMGE = "image/ui/RuleUI/arenauirule.png";
  static constexpr const char* kWaitKey = "arenaui";
  static constexpr const char* kPanelWaitKey = "arenapanel";
  static constexpr const char* kLocalRank = "arena.localrank";
  static constexpr const char* kActivity = "singlearena_free_times";
  // Caps on reply lists: the window has four cards; the lists are pages of about 100.
  static constexpr std::size_t kOpponentCap = 4, kRankCap = 200, kRecordCap = 50, kPreloadCap = 32;
  // The mark a real-player challenge leaves for the panel reply.
  static constexpr int kPanelMark = -1;

  struct OwnRow {
    std::uint32_t id = 0;  // own avatar
    std::int64_t left = 0, all = 0, rank = 0, historytop = 0;
    std::uint32_t power = 0;
    std::string calcul;
    std::int64_t cd = 0;
    bool filled = false;  // made from a reply, not only renewed from cache
  };
  struct Opponent {
    trans::SSingleArenaOpponent data;
    std::uint32_t avatar = 0, power = 0, id = 0, rank = 0, level = 0;
    std::string name;
    std::vector<trans::SUserFormation> formationlist;
  };
  struct RankRow {
    std::uint32_t rank = 0, id = 0, level = 0, power = 0;
    std::string name;
  };
  struct Result {
    std::int64_t rank = 0;
    std::uint32_t winflag = 0;
    std::int64_t addrank = 0;
    trans::S3UInt32 coin;
  };

  explicit ArenaData(ReplyTable& call);
  ~ArenaData();
  ArenaData(const ArenaData&) = delete;
  ArenaData& operator=(const ArenaData&) = delete;

  void clear();
  static bool isRealMan(std::uint32_t id) { return arena::isRealMan(id); }
  void loadRank();
  void saveRank(std::int64_t rank);
  void saveServerRank(std::int64_t rank) { severrank = rank; }
  bool isRedPoint();
  void sendCdTime();
  std::int64_t getCdTime() const { return mainCd_; }
  void setMainCdTime(std::uint32_t timeCd) { mainCd_ = timeCd; }

  const std::vector<OwnRow>& getRolelist() const { return own_; }
  const OwnRow* ownRow() const { return own_.empty() ? nullptr : &own_.front(); }
  const std::vector<Opponent>& getArenaList() const { return opponents_; }
  const std::vector<RankRow>& getRandList() const { return ranks_; }
  const std::vector<arena::Record>& getRecordList() const { return records_; }
  const std::optional<Result>& getWinFlag() const { return result_; }
  const std::vector<trans::S3UInt32>& battleEndCoins() const { return endCoins_; }
  void dropBattleEndCoins() { endCoins_.clear(); }

  void setRolelist(const trans::SSingleArenaInfo* info);
  void setEmenylist(const std::vector<trans::SSingleArenaOpponent>* list);
  void setRanklist(const std::vector<trans::SSingleArenaOpponent>& list);
  void setRecordList(const std::vector<trans::SSingleArenaLog>* list);
  void setTime(const trans::PRSingleArenaAddTimes& reply);
  void setCdTime(std::uint32_t timeCd);
  void setWinFlag(const trans::PRSingleBattleReply& reply);
  void setRealRoleList(const trans::PRUserSingleArenaPre& reply);
  void updatecd();

  std::int64_t getActivityTime() const;
  std::int64_t freeTimes() const;
  std::int64_t addTimesBase() const;
  // The clear price: Global "singlearena_clear_time_coin", else 50.
  std::int64_t clearPrice() const;

  std::vector<manager::LoadMgr::FightUnit> loadChallege(std::uint32_t id) const;
  std::vector<manager::LoadMgr::FightUnit> loadJiaRoleById(std::uint32_t id) const;
  std::vector<manager::LoadMgr::FightUnit> loadRealRoleById(std::uint32_t id) const;
  void sendRealRole();
  void ShowWarRecord();
  void setRuleList();
  std::vector<std::string> ruleLines() const;

  // A real-player challenge: asks the panel and waits for it under its own key, on the
  // session's ledger; its time-out or an arena refusal ends the wait (pre-load closed,
  // the binding dropped).
  void waitPanel(std::uint32_t targetId);
  bool waitingPanel() const { return panelTarget_ != 0; }

  // The arena window's result step while it shows (set and cleared by the window).
  std::function<void()> resultStep;

  std::map<std::uint32_t, trans::SUserSingleArenaPanel> UserPanels;
  int realrole = 0;
  std::int64_t localrank = -1;
  std::int64_t severrank = -1;
  bool redPoint = false;
  bool lishiflag = false;
  bool isWarRecord = false;
  bool isIntoScene = false;
  bool outShowFlag = false;
  bool isCdTime = false;
  bool isArenaServerRand = false;
  std::vector<std::string> RULE;

 private:
  void bindCommands();
  // The panel a challenge waited for: its line-up opens.
  void onPanel(const trans::PRUserSingleArenaPanel& r);
  void endPanelWait(bool timedOut);
  void preLost();
  void clearStores();

  std::vector<OwnRow> own_;
  std::vector<Opponent> opponents_;
  std::vector<RankRow> ranks_;
  std::vector<arena::Record> records_;
  std::optional<Result> result_;
  std::vector<trans::S3UInt32> endCoins_;
  std::map<std::uint32_t, std::vector<trans::S2UInt32>> tMap_, sMap_;
  std::int64_t mainCd_ = 0;
  std::uint32_t panelTarget_ = 0;
  WaitedRequestSlot panelWait_, preWait_;  // on the session's ledger
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
};

ArenaData& arenaData();
// Whether the window of that name is open (the model's events wait for it).
bool arenaWindowShows(const char* name);

}  // namespace game
