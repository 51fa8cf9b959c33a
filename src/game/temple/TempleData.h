#pragma once
// TempleData: the mirror of the player's temple (`gameData.user.temple`) and every rule
// the temple screens show: runes in the bag and in the holes of the four armour types,
// hole opening costs, the rune level cap and level-up price, what a rune is worth, the
// suits in force, the rune badge (TempleData.cpp); the collection groups and members,
// their attribute totals, the score and its rewards, the temple badge
// (TempleCollect.cpp). It also keeps the working values the temple windows share.
//
// A fed rune is marked eaten beside the record (the record's id stays as the server sent
// it); every list and sum leaves it out until the next full record.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "display/ArmatureSprite.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"

namespace game {

// The animated rune icon (`GlyphNode` of the temple side).
class TempleGlyphNode : public engine::Node {
 public:
  const char* typeName() const override { return "GlyphNode"; }
  std::shared_ptr<display::ArmatureSprite> icon;
  engine::NodePtr t_icon;  // the armour badge, an empty sprite for a material
  std::string _dwname;
  server::TempleGlyphPtr jGlyph;
  std::optional<trans::STempleGlyph> sGlyph;
  void play();
  void stop();
};

// A mark of a newly collected member: the group and the member's static id.
struct TempleMark {
  std::uint32_t group = 0;
  std::uint32_t member = 0;
  friend bool operator==(const TempleMark&, const TempleMark&) = default;
};

class TempleData {
 public:
  static constexpr int RUNE_BOX_OPEN_BAG = 1;
  static constexpr int UPGRADE_OPEN_BAG = 2;
  static constexpr int OPEN_BAG = 3;
  static constexpr int NORMAL_MODULE = 1;
  static constexpr int UPGRADE_MODULE = 2;
  static constexpr engine::Vec2 AVATAR_OFFSET{0, 12};
  static constexpr std::uint32_t kHoleMax = 8;  // kTempleHoleMaxCount
  static constexpr int kExpPerDiamond = 6;
  static constexpr std::uint32_t kCollectBadgeLevel = 15;
  static constexpr const char* kChannel = "temple";
  // The armour types in the order every rune screen lists them.
  static constexpr std::array<std::uint32_t, 4> kTypeOrder{4, 3, 2, 1};

  TempleData();
  ~TempleData();
  TempleData(const TempleData&) = delete;
  TempleData& operator=(const TempleData&) = delete;

  // --- record ------------------------------------------------------------------------
  static trans::STempleInfo& getData();
  // Replaces the record (counts clamped to 8) and dispatches TempleInfo.
  void setData(trans::STempleInfo info);
  static std::optional<std::uint32_t> getBoxLenById(std::uint32_t type);
  void setGlyph(const trans::STempleGlyph& rune);
  void DelGlyphByGuid(std::uint32_t guid);
  void setGlyphByGuid(std::uint32_t guid, std::uint32_t locked);
  static trans::STempleGlyph* getGlyphByGuid(std::uint32_t guid);
  bool isEaten(std::uint32_t guid) const { return eaten_.count(guid) != 0; }
  // Listed at all: a known, uneaten rune.
  bool isListed(const trans::STempleGlyph& rune) const;
  static int typeOf(const trans::STempleGlyph& rune);
  static int qualityOf(const trans::STempleGlyph& rune);

  // --- rune lists --------------------------------------------------------------------
  std::vector<trans::STempleGlyph> getRuneListByType(std::uint32_t type, bool onlyFree = false) const;
  std::vector<trans::STempleGlyph> getGlyphListByQuality(int quality, std::uint32_t type) const;
  std::vector<trans::STempleGlyph> getEmbedListByType(std::uint32_t type) const;
  // A strict order: embedded first, then quality, level and type (higher first), then
  // guid; a missing rune goes last.
  static bool sortFunc(const trans::STempleGlyph* a, const trans::STempleGlyph* b);

  // --- holes -------------------------------------------------------------------------
  static bool checkIsEnoughOpen(int kind, std::uint32_t n);
  static std::int64_t getPackNum(std::uint32_t n);
  static std::string getOpenItemString(int kind, std::uint32_t n);
  static server::TempleHolePtr getNextOpenHole();
  // The runes of an armour type: how many are listed, how many sit in its holes, and
  // which holes (bits 0 to 7) are filled.
  struct TypeHoles {
    std::size_t owned = 0;
    std::size_t embedded = 0;
    std::uint8_t filled = 0;
  };
  TypeHoles holesOf(std::uint32_t type) const;
  std::array<TypeHoles, 5> holesByType() const;
  bool checkIsEmpty(std::uint32_t type, std::uint32_t index) const;
  bool checkBoxIsEmpty(std::uint32_t type) const;
  bool checkHasEmptyByType(std::uint32_t type) const;
  int getEmptyIndex(std::uint32_t type) const;
  static std::uint32_t getRuneOpenLevel();
  bool checkRuneIsRed() const;

  // --- levels and experience ---------------------------------------------------------
  static std::uint32_t getMaxLevel();
  // A rune that can rise no more: at the team's cap, or without a next-level row.
  static bool isRuneFull(const trans::STempleGlyph& rune);
  static server::LevelPtr getNextOpenLv();
  static std::int64_t getLvUpCostStr(const trans::STempleGlyph* rune);
  static bool CheckIsEnoughLvUp(const trans::STempleGlyph* rune);
  static double getJGlyphExp(const trans::STempleGlyph& rune);

  // --- suits and attributes ----------------------------------------------------------
  server::PairList getGlyphAttrByType(std::uint32_t type) const;
  double getTotalEmbedExp(std::uint32_t type) const;
  std::size_t getQualityNum(std::uint32_t type, int quality) const;
  static std::vector<server::TempleSuitAttrPtr> getSuitAttrByType(std::uint32_t type, bool byExp);
  server::TempleSuitAttrPtr getCurAttrByType(std::uint32_t type, bool byExp) const;
  static void ShowAttrList(const server::PairList& attrs);
  static std::string GetNum(double number);
  // Pairs of one effect summed, in the order of first appearance.
  static void mergeAttrs(server::PairList& into, const server::PairList& add);
  int checkIsSameGlyph(const trans::STempleGlyph& rune, int index, bool useSelected) const;

  // --- display -----------------------------------------------------------------------
  static engine::Color3B getColor(int quality);
  static std::string getColorName(int quality);
  static std::string getTypeName(std::uint32_t type);
  static std::optional<std::string> getTypeTxtImg(std::uint32_t type);
  static std::string getRuneTypeName(std::uint32_t type);
  static std::string getRuneTypeIcon(std::uint32_t type);
  static std::shared_ptr<TempleGlyphNode> getGlyphObject(std::uint32_t id, const std::string& owner,
                                                         const engine::NodePtr& parent, double x, double y,
                                                         std::optional<trans::STempleGlyph> rune = std::nullopt);
  static std::string glyphArrForList(const server::PairList* attrs, const server::PairList* next);
  static std::string getJGlyphArr(const trans::STempleGlyph* rune);
  static std::string getJGlyphArrByJGlyph(const server::TempleGlyphPtr& row);
  static std::string totalGlyphArrForList(const server::PairList* attrs);

  // --- working values ----------------------------------------------------------------
  void setCurSelected(std::uint32_t v) { curSelected_ = v; }
  std::uint32_t getCurSelected() const { return curSelected_; }
  void setCurType(std::uint32_t v) { curType_ = v; }
  std::uint32_t getCurType() const { return curType_; }
  void setCurFightValue(std::int64_t v) { curFightValue_ = v; }
  std::int64_t getCurFightValue() const { return curFightValue_; }
  void setCurScore(std::int64_t v) { curScore_ = v; }
  std::int64_t getCurScore() const { return curScore_; }
  std::uint32_t getEatGlyph() const { return eatGlyph_; }
  void setCurSelectGroup(std::uint32_t id) { curSelectGroup_ = id; }
  std::uint32_t getCurSelectGroup() const { return curSelectGroup_; }

  // --- groups and members (TempleCollect.cpp) ------------------------------------------
  static const trans::STempleGroup* getTempleGroupById(std::uint32_t id);
  static bool checkHasTempleGroup(std::uint32_t id) { return getTempleGroupById(id) != nullptr; }
  static void SetGroupInfo(const trans::STempleGroup& group);
  static bool checkIsGet(std::uint32_t id);
  static std::size_t getGroupActNum(std::uint32_t groupId);
  static std::uint32_t getGroupStar(const server::TempleGroupPtr& row);
  static bool CheckIsCanLvUp(std::uint32_t groupId);
  static std::optional<bool> isActRed(const server::Pair& member);
  static bool CheckIsCanAct(std::uint32_t groupId);
  void SetGetInfo(std::uint32_t kind, std::uint32_t id);
  std::vector<TempleMark> getInGroup(std::uint32_t memberId, bool leaveOutSelected) const;
  bool checkHasNewAct(std::uint32_t groupId) const;
  bool isNewActSoldier(std::uint32_t groupId, std::uint32_t memberId) const;
  void removeActGroup(std::uint32_t groupId);
  void removeActSoldier(std::uint32_t groupId);
  const std::vector<TempleMark>& newGroupMarks() const { return newGroups_; }
  const std::vector<TempleMark>& newMemberMarks() const { return newMembers_; }

  static bool checkCollectIsRed();
  bool isRedPoint() const;

  static server::PairList getSoldierAttr();
  static server::PairList getGroupAttr();
  static server::PairList getTotalAttr();
  static bool sortAttrFunc(const server::Pair* a, const server::Pair* b);

  static std::int64_t getRewardScore(int which);
  static bool getIsTakenReward(std::uint32_t id);
  static server::TempleScoreRewardPtr getReward(std::int64_t score);
  static server::TempleScoreRewardPtr getNextReward();
  static bool checkIsCanTakeReward();
  // Score kinds 1 to 9; empty texts outside.
  static std::string getScoreTxtUrl(int kind);
  static std::string getScoreIconUrl(int kind);
  static std::string getScoreTxt(int kind, std::int64_t count);
  // The day's figure of a kind: current entry minus the baseline.
  static trans::S2UInt32 getDayScore(int kind);

 private:
  core::EventMgr::EventList events_;
  std::set<std::uint32_t> eaten_;
  std::uint32_t curSelected_ = 0;
  std::uint32_t curType_ = 0;
  std::int64_t curFightValue_ = 0;
  std::int64_t curScore_ = 0;
  std::uint32_t eatGlyph_ = 0;
  std::uint32_t curSelectGroup_ = 0;
  std::vector<TempleMark> newGroups_;
  std::vector<TempleMark> newMembers_;
};

TempleData& templeData();

// `getInGroup` as the global function the collection screens call.
std::vector<TempleMark> getInGroup(std::uint32_t memberId, bool leaveOutSelected);

}  // namespace game
