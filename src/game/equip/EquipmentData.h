#pragma once
// EquipmentData: the team equipment by armour type (1 cloth .. 4 plate), suit level (1..4,
// "T1".."T4") and slot (1..6). Pieces are read from the player's bags (worn 4, waiting 6,
// materials and gems in the common bag), the suits in use and the slot records
// (strengthening level and gems, which belong to armour type and slot, not to a piece)
// from the player record. Colours, attributes, scores, suit totals, costs, gem slots and
// the crafting data are pure rules over those and the design tables; the names, the score
// and the suit lookup are the manager's equipment rules, used here, not copied.
//
// It also holds the selection the equipment windows share and the other player's suit
// shown by the suit overview tip; both live for the whole run (not cleared on logout).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Node.h"
#include "server/tables/EquipTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Records.h"

namespace game {

class EquipmentData {
 public:
  using Totals = std::map<std::string, std::int64_t>;
  using Pairs = std::vector<server::Pair>;

  static constexpr int kSlots = 6;
  static constexpr int kTypes = 4;
  static constexpr int kLevels = 4;
  static constexpr int kStoneSlots = 4;
  static constexpr std::uint32_t kMadeLevel = 20;    // crafting from the window
  static constexpr std::uint32_t kMosaicLevel = 40;  // inlay mode
  static inline const char* const kNoPieceTip = "打造装备可获得属性";
  static inline const char* const kMadeWindow = "EquipmentMadeUI";

  // Stat names in display order.
  static const std::vector<std::string> info_name_list;

  EquipmentData();
  EquipmentData(const EquipmentData&) = delete;
  EquipmentData& operator=(const EquipmentData&) = delete;

  // --- shared selection ---------------------------------------------------------------
  std::uint32_t selectType = 4;
  std::uint32_t selectLevel = 1;
  std::uint32_t selectSubclass = 1;
  int selectStrengType = 0;  // 0 info, 1 strengthen, 2 inlay
  std::uint32_t selectOtherSubclass = 1;
  std::uint32_t selectStoneIndex = 1;
  bool isBuy = false;
  bool autoTips = false;
  struct MadeData {
    server::ItemPtr jItem;
    server::ItemMergePtr noEquipment;
  };
  MadeData equipmentMadeData;
  std::optional<trans::PRChatGetEquip> tipsData;

  // --- names --------------------------------------------------------------------------
  static std::string getEquipTypeName(std::uint32_t type);
  static std::string getEquipTypeOccupation(std::uint32_t type);
  static std::string getEquipmentQualityName(std::uint32_t category);
  static std::string getEquipmentSubclassName(std::uint32_t slot);
  static std::string getEquipmentSubclassMosaicName(std::uint32_t slot);

  // --- pieces and suits (criteria of 0 match anything) --------------------------------
  static std::vector<trans::SUserItem>& getEquipmentList();
  static bool checkEquipment(const trans::SUserItem& piece, std::uint32_t type, std::uint32_t level,
                             std::uint32_t slot, std::uint32_t category = 0, bool atLeast = false);
  std::optional<trans::SUserItem> getEquipmentForCondition(std::uint32_t type, std::uint32_t level,
                                                           std::uint32_t slot, bool other = false) const;
  static std::optional<trans::SUserItem> getEquipmentForConditionMin(std::uint32_t type, std::uint32_t level,
                                                                     std::uint32_t slot);
  // The level defaults (0) to the suit in use of the type.
  static std::vector<trans::SUserItem> getEquipmentListForSuit(std::uint32_t type, std::uint32_t level = 0);
  int getEquipmentCountForQuality(std::uint32_t type, std::uint32_t level, std::uint32_t category,
                                  bool other = false) const;
  static bool checkSelectSuit(std::uint32_t type, std::uint32_t level);
  static server::EquipSuitPtr getEquipSuit(std::uint32_t level, std::uint32_t category, std::uint32_t type);
  static std::uint32_t getLevel(std::uint32_t heroLevel);
  static server::ItemPtr getNoEquipment(std::uint32_t type, std::uint32_t level, std::uint32_t slot);
  static std::vector<trans::SUserItem> getUnEquipmentList();
  static std::vector<trans::SUserItem> getUnEquipmentListForCondition(std::uint32_t type, std::uint32_t level,
                                                                      std::uint32_t slot);
  static trans::SUserItem getEquipmentForChat(const trans::SUserItem& piece);
  // The suit in use of an armour type; 0 when the record has none.
  static std::uint32_t suitInUse(std::uint32_t type);

  // --- colour, attributes and score ---------------------------------------------------
  static std::uint32_t getEquipmentQuality(std::uint32_t factor);
  // The quality index 1 (white) .. 5 (orange) of a piece.
  static int qualityIndex(const trans::SUserItem& piece);
  static Totals& getEquipmentMainAttrInfo(const trans::SUserItem& piece, const server::ItemRecord& row,
                                          Totals& totals, const Pairs* extra = nullptr);
  static Totals& getEquipmentSlaveAttrInfo(const trans::SUserItem& piece, const server::ItemRecord& row,
                                           Totals& totals);
  static Totals& getEquipmentInfo(const trans::SUserItem& piece, const server::ItemRecord& row, Totals& totals,
                                  const Pairs* extra = nullptr);
  Totals getEquipmentAllInfo(std::uint32_t type, std::uint32_t level, bool other = false) const;
  static std::int64_t getEquipmentScore(const trans::SUserItem* piece, std::uint32_t level);
  static std::int64_t getEquipmentScoreForSuit(std::uint32_t type, std::uint32_t level = 0);
  // The totals in display order, names without a total skipped.
  static std::vector<std::pair<std::string, std::int64_t>> ordered(const Totals& totals);

  // --- slot records, strengthening and gems -------------------------------------------
  static const trans::SUserEquipSubclass* getEquipmentSubclassData(std::uint32_t type, std::uint32_t slot);
  static void updateEquipmentSubclassData(const trans::SUserEquipSubclass& record);
  static std::uint32_t intensifyLevel(std::uint32_t type, std::uint32_t slot);
  // The gem id of a gem slot (1..4), 0 for an empty one.
  static std::uint32_t stoneAt(std::uint32_t type, std::uint32_t slot, std::uint32_t gemSlot);
  static std::int64_t getEquipmentIntensifyVal(std::uint32_t slot, std::int64_t from, std::int64_t times,
                                               std::int64_t cap);
  static server::StoneMergePtr getStoneMergeForSuccess(std::uint32_t gemId);
  static server::StoneMergePtr getStoneMergeForIndex(std::uint32_t type, std::uint32_t slot, std::uint32_t gemSlot);
  static bool checkMosaicUp(std::uint32_t gemId);
  // Gem slot j opens while (team level - 20) / 15 + 1 > j.
  static bool isStoneSlotOpen(std::uint32_t teamLevel, std::uint32_t gemSlot);
  static std::uint32_t teamLevel();

  // --- waiting pieces and crafting ----------------------------------------------------
  static std::optional<trans::SUserItem> getSoldierEquipTemp(std::uint32_t type, std::uint32_t level,
                                                             std::uint32_t slot);
  static bool checkSoldierEquipTemp(std::uint32_t type, std::uint32_t level, std::uint32_t slot);
  static bool CheckSolderEquipTempForType(std::uint32_t type);
  static bool CheckSolderEquipTempForLevel(std::uint32_t level);
  void setEquipmentMadeData(std::uint32_t type, std::uint32_t level, std::uint32_t slot);
  void MadeEquipment();
  static bool checkMade(std::uint32_t itemId);
  std::pair<bool, int> checkNewThanOld(bool keepWorn) const;

  // --- suit in use and tips -----------------------------------------------------------
  static std::string selectSuitText(std::uint32_t type, std::uint32_t level);
  static void selectSuit(std::uint32_t type, std::uint32_t level);
  static void showEquipmentTips(const engine::NodePtr& widget, const std::optional<trans::SUserItem>& piece);
  void setData(const trans::PRChatGetEquip& reply) { tipsData = reply; }
  // Another player's suit asked for from a chat link: kept, then the read-only overview
  // "EquipmentTips".
  void showSuit(const trans::PRChatGetEquip& reply);
  std::uint32_t getTipsType() const { return tipsData ? tipsData->equip_type : 4; }
  std::uint32_t getTipsLevel() const { return tipsData ? tipsData->equip_level : 1; }
  const std::vector<trans::SUserItem>& getTipsList() const;
};

EquipmentData& equipmentData();

}  // namespace game
