#pragma once
// FormationData: the line-ups. The lists live in the player record
// (`gameData.user.formation_map`, one per line-up type) and are edited there in place;
// this model keeps the slot and count rules, put-on placement, the move check, the
// prescribed and monster line-ups, the unit lookups across own, opponent and robot
// sides, the board's hit test, and the fields of the line-up window now shown.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Geometry.h"
#include "server/tables/BattleTables.h"
#include "server/tables/EquipTables.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"

namespace game {

// A line-up entry as the client holds it: the wire record plus `isFake` (made from design
// data: monsters, robots), which is never sent.
struct FormationEntry : trans::SUserFormation {
  bool isFake = false;
  FormationEntry() = default;
  FormationEntry(const trans::SUserFormation& f, bool fake = false) : trans::SUserFormation(f), isFake(fake) {}
};
using FormationList = std::vector<FormationEntry>;

// Opponent data the window was opened with (`oppExData`).
struct FormationExData {
  std::uint32_t copyId = 0;    // monster mode
  std::uint32_t targetId = 0;  // arena opponent, tomb target
  std::uint32_t attr = 0;      // tomb target kind (kAttrMonster or a player)
  std::uint32_t pos = 0;       // tomb target position, looted place
};

// One unit's records: its design row and its own record, by kind.
struct FormationUnit {
  server::SoldierPtr soldier;
  server::TotemPtr totem;
  server::MonsterPtr monster;
  // Own record: a held or panel hero, a held or panel totem, or a robot row.
  std::optional<trans::SUserSoldier> hero;
  std::optional<trans::STotem> totemRec;
  server::SoldierExtPtr heroRobot;
  server::TotemExtPtr totemRobot;
  bool hasJson() const { return soldier || totem || monster; }
  bool hasRecord() const { return hero || totemRec || heroRobot || totemRobot || monster; }
};

class FormationData {
 public:
  using List = std::vector<trans::SUserFormation>;
  static constexpr int STYLE_ONE = 1;
  static constexpr int STYLE_TWO = 2;
  static constexpr std::uint32_t kPosMax = 9;
  static constexpr double kEllipseA = 55;
  static constexpr double kEllipseB = 80;
  static constexpr double kEllipseLift = 55;
  static constexpr double kMinTeamLevelEdit = 10;  // common line-up: prescribed up to it
  static constexpr std::uint32_t kFirstAreaEnd = 2000;
  static const engine::Color3B DEFAULT_NAME_COLOR;
  static constexpr const char* kClosed = "阵型位置未开放";
  static constexpr const char* kTotemFront = "图腾只可放在前面";
  static constexpr const char* kFrontTotem = "前面只可放置图腾";
  static constexpr const char* kHelpSlot = "不能占用助阵位置";

  FormationData();
  ~FormationData();
  FormationData(const FormationData&) = delete;
  FormationData& operator=(const FormationData&) = delete;

  // --- window fields ------------------------------------------------------------------
  int style = STYLE_ONE;
  std::uint32_t type = 1;
  // The type of the line-up window opened last, kept after the fields are cleared: the
  // fight that follows picks its music and backdrop by it. 0 before any opening.
  std::uint32_t lastWindowType = 0;
  std::uint32_t attr = 2;
  std::function<void()> okFun;
  std::function<void()> cancelFun;
  std::optional<FormationList> oppFormation;
  std::optional<std::uint32_t> oppFightValue;
  std::optional<FormationExData> oppExData;
  std::optional<FormationList> helpFormation;
  bool isMonsterBoss = false;
  std::uint32_t monsterId = 0;
  bool reopen = false;
  std::optional<List> backupData;
  std::optional<std::uint32_t> lastUpIndex;
  std::optional<std::uint32_t> lastFightValue;
  std::optional<trans::SUserTombPanel> otherFormatData;
  // Open-slot counts (heroes, totems) by team level; kept for the run.
  std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> MAX_UP_COUNT;

  void clear();

  // --- store -------------------------------------------------------------------------
  std::map<std::uint32_t, List>& getData();
  List& getTypeData(std::uint32_t t);
  void setTypeData(std::uint32_t t, List list);
  static trans::SUserFormation createFormation(std::uint32_t t, std::uint32_t guid, std::uint32_t a,
                                               std::uint32_t slot);
  const trans::SUserFormation* getDataByIndex(std::uint32_t t, std::uint32_t slot);
  std::uint32_t getIndexByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a);
  bool getIsUp(std::uint32_t t, std::uint32_t guid, std::uint32_t a);
  List getAttrList(std::uint32_t t, std::uint32_t a);
  std::size_t getCount(std::uint32_t t, std::uint32_t a);
  template <class L>
  static std::size_t getCountByList(const L& list, std::uint32_t a) {
    std::size_t n = 0;
    for (const auto& e : list) n += (e.attr == a && e.guid != 0) ? 1 : 0;
    return n;
  }

  // --- slot rules --------------------------------------------------------------------
  static bool isTotemPos(std::uint32_t slot) { return slot % 3 == 0; }
  static std::uint32_t getIndexOpenLevel(std::uint32_t slot);
  static bool isIndexOpen(std::uint32_t slot);
  static server::FormationIndexPtr getNextOpenIndex();
  std::uint32_t getMaxUpCount(std::uint32_t a);
  bool checkCanUp(std::uint32_t t, std::uint32_t guid, std::uint32_t a);
  bool checkCanMove(std::uint32_t t, std::uint32_t guid, std::uint32_t a, std::uint32_t slot,
                    bool showErrors);
  // The slots put-on tries, in order.
  std::vector<std::uint32_t> getRecommendIndexList(std::uint32_t t, std::uint32_t guid, std::uint32_t a);
  static const std::vector<std::uint32_t>& placementRow(std::uint32_t row);

  // --- edits -------------------------------------------------------------------------
  bool upByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a, bool send);
  bool downByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a);
  // Moved, refused, or nothing for a missing or same target.
  std::optional<bool> switchIndex(std::uint32_t t, std::uint32_t from, std::optional<std::uint32_t> to);
  void downIllegalRole(std::uint32_t t);
  void holdFormation(std::uint32_t t, const FormationList& assist);
  void initFormation(std::uint32_t t);

  // --- sending and comparing ---------------------------------------------------------
  void sendToServer(std::uint32_t t, std::function<void()> callback = nullptr);
  static bool compare(List& a, List& b);
  static bool sortFunc(const trans::SUserFormation& a, const trans::SUserFormation& b) {
    return a.formation_index < b.formation_index;
  }

  // --- prescribed and monster line-ups -----------------------------------------------
  void setRecommendFormation(std::function<void()> callback = nullptr);
  bool getCanFormation(std::uint32_t t);
  static FormationList getMonsterFormation(std::uint32_t monsterId, std::uint32_t type = 1);

  // --- fight value and availability --------------------------------------------------
  template <class L>
  static std::uint32_t getFightValue(const L& list) {
    std::uint64_t sum = 0;
    for (const auto& e : list)
      if (e.guid != 0) sum += unitFightValue(e.guid, e.attr);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xffffffffu));
  }
  std::uint32_t getFightValueByType(std::uint32_t t) { return getFightValue(getTypeData(t)); }
  bool checkCanUpSoldier(std::uint32_t t);
  bool checkCanUpTotem(std::uint32_t t);
  static std::size_t getTombLiveSoldierCount();
  static std::size_t getResFightLiveSoldierCount();
  static bool checkIsTombDead(std::uint32_t guid);
  static bool checkIsResFightDead(std::uint32_t guid);
  bool getCanUpById(std::uint32_t heroStaticId);

  // --- unit records (own, opponent, robots, monsters) --------------------------------
  const trans::SUserTombPanel* getPanel(std::uint32_t t, std::uint32_t a,
                                        const std::optional<FormationExData>& exData) const;
  FormationUnit getJsonByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a, bool mirror,
                              const std::optional<FormationExData>& exData, bool isFake) const;
  std::vector<trans::STotemGlyph> getGlyphList(std::uint32_t t, std::uint32_t a, bool mirror,
                                               const std::optional<FormationExData>& exData, bool isFake) const;
  std::pair<engine::Color3B, std::string> getNameColorAndNum(const FormationEntry& entry, bool mirror,
                                                             const std::optional<FormationExData>& exData) const;
  bool LookOther() const { return oppFormation && oppFormation->empty(); }
  // Arena panels read as tomb panels, kept per target while the window shows them.
  std::size_t keptArenaPanels() const { return arenaPanels_.size(); }
  std::uint32_t getOtherFight() const;
  static std::uint32_t getFightByPanel(const trans::SUserTombPanel* panel);
  static std::string getRecommendText(std::uint32_t t, std::uint32_t a);
  static bool isRecommend(std::uint32_t t, std::uint32_t a, std::uint32_t value);

  // --- board geometry ----------------------------------------------------------------
  engine::Vec2 getRolePos(std::uint32_t slot, bool opponent) const;
  // The station under the point (rounded in place); `occupied` tells a station with a view.
  std::optional<int> hitTest(engine::Vec2& point, bool pickMode, bool withOpponent,
                             const std::function<bool(int)>& occupied) const;
  double boxHalfWidth() const { return boxW_; }
  double boxHalfHeight() const { return boxH_; }

  // The player's totems (`TotemData.getData`) and glyphs.
  static std::vector<trans::STotem> ownTotems();
  static std::vector<trans::STotemGlyph> ownGlyphs();
  static std::uint32_t teamLevel();

 private:
  static std::uint32_t unitFightValue(std::uint32_t guid, std::uint32_t a);
  std::vector<engine::Vec2> stations_;
  double boxW_ = 0;
  double boxH_ = 0;
  core::EventMgr::Handler onLogout_;
  // The arena opponents' panels in the tomb panel's form, per target; emptied with the
  // window's fields and at logout, so nothing outlives this root or its login.
  mutable std::map<std::uint32_t, trans::SUserTombPanel> arenaPanels_;
};

FormationData& formationData();

}  // namespace game
