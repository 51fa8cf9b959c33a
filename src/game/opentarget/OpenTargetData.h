#pragma once
// OpenTargetData: the opening targets of a new server's first ten days. The design table
// "OpenTarget" lists targets and discounted purchases by day; the model computes the open
// day (turning at 06:00), which rows are done, claimable, taken or bought (server
// variables "opent_target_take_<day>_<id>" and "opent_target_buy_<day>_<id>"), their
// progress texts and the red points. Days 1 to 7 are shown; a day's rows may be claimed
// until the end of day 10. While open, fifteen events recompute everything and announce
// `actOpenTargetUpdate`; the main screen's once-a-second red point only reads the result.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "server/tables/TaskTables.h"

namespace game {

class OpenTargetData {
 public:
  using Row = server::OpenTargetRecord;
  using Group = std::vector<server::OpenTargetPtr>;
  using Groups = std::vector<Group>;

  static constexpr std::uint32_t typeBuy = 4;
  static constexpr const char* kTempleInfo = "temple info";

  OpenTargetData();
  ~OpenTargetData();
  OpenTargetData(const OpenTargetData&) = delete;
  OpenTargetData& operator=(const OpenTargetData&) = delete;

  // --- open day and listening ----------------------------------------------------------
  // 0 while the server's open time is unknown.
  int getCurOpenDay(bool force = false);
  bool getIsOpen(bool force = false);
  bool getCanget() const;
  void updateForce();
  void updateCanget();
  bool isListening() const { return hasListning; }

  // --- days and groups -----------------------------------------------------------------
  const Groups& getJOpenTargetDay(std::optional<int> day = std::nullopt);
  std::size_t getLenDayData(int day);
  const Group* getJOpenTarget(std::optional<int> day = std::nullopt, std::optional<int> index = std::nullopt);
  void getSorJopenTarget(Group& rows) const;

  // --- claims ---------------------------------------------------------------------------
  bool getCangetDay(std::optional<int> day = std::nullopt) const;
  bool getCangetIndex(int day, int index);
  bool getDoneIndex(int day, int index);
  bool getCangetItem(const Row& row) const;
  bool getCangetItemType(const Row& row);
  bool getDoneItemType(const Row& row);
  std::int64_t getValueByData(const Row& row);
  std::int64_t getRateCountItem(const Row& row) const;
  std::string getRateStr(const Row& row);
  static bool hasGetItem(const Row& row);
  static bool hasBuyItem(const Row& row);
  bool getCanBuyItem(const Row& row) const;
  std::int64_t getAllDoneByDay(int day);
  std::int64_t getDayCount(int day);

  // --- condition values ----------------------------------------------------------------
  static std::int64_t getEquiptCount(std::uint32_t band);
  static std::int64_t getSoldierCount(std::uint32_t star);
  static std::int64_t getTotemCount(std::uint32_t level);
  static std::int64_t getSoldierList();
  static std::int64_t getSoueStone(std::uint32_t quality);

  // --- texts and selection -------------------------------------------------------------
  std::int64_t getCurrentOpenTime() const;
  std::string getActivitTimeStr() const;
  void setSelectDay(int day);
  void setSelectIndex(int index);

  void addListener();
  void removeListener();
  void sendMsg();

  int selectDay = 1;
  int selectIndex = 1;

 private:
  static int dayOf(const Row& row);
  bool claimableOrBuyable(const Row& row);

  std::map<int, Groups> JOpenTargetMap;
  std::map<int, std::int64_t> countDayMap;
  std::map<int, std::set<std::uint32_t>> cangetDayMap;
  std::map<int, std::map<std::uint32_t, std::int64_t>> valueMap;
  std::optional<int> cur_openday;
  bool hasListning = false;
  core::EventMgr::Handler onEvent_;
};

OpenTargetData& openTargetData();

}  // namespace game
