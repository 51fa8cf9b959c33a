#pragma once
// PaperSkillData: the crafting professions. A player learns at most one of four, each
// tied to an armour type (plate, mail, leather, cloth making); the learned one is a
// "PaperSkill" row id in the player record (`other.paper_skill`, 0 for none), and the
// server decides every change. The model answers the design-data questions (costs, the
// next level, the products a profession sees and may make, the energy of a gathering)
// and keeps the little state the profession windows share.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Geometry.h"
#include "server/tables/EquipTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class PaperSkillData {
 public:
  static constexpr std::uint32_t kNoCost = 4294967295u;
  static constexpr std::int64_t kForgetPerLevel = 200;
  static constexpr std::int64_t kForgetTop = 2000;  // above level 10
  static inline const char* const kCollectTimeLimit = "采集次数不足";

  struct SkillDesc {
    const char* name;
    std::uint32_t equip_type;
    std::uint32_t skill_id;  // the profession's first row
    const char* title;
    const char* title_short;
    const char* ability;
    const char* occ;
  };
  // By index 1 to 4 (position + 1): the index is 5 minus the armour type.
  static const std::array<SkillDesc, 4> skill_desc;

  explicit PaperSkillData(ReplyTable& call);
  ~PaperSkillData();
  PaperSkillData(const PaperSkillData&) = delete;
  PaperSkillData& operator=(const PaperSkillData&) = delete;

  // --- shared window state (reset at logout) --------------------------------------------
  int select_to_learn = 0;
  engine::Vec2 star_position;
  std::uint32_t level_up_star = 0, level_up_money = 0;
  std::set<std::string> wins;
  int openPopType = 2, closePopType = 2;  // PopWayMgr: SMALLTOBIG 2, NONE 0

  void clear();
  void setWinShow(const std::string& name, bool shown);

  // --- design data ----------------------------------------------------------------------
  static std::uint32_t getLearnCost(int index);
  static std::uint32_t getSkillId();
  static server::PaperSkillPtr getJSkill();
  static server::PaperSkillPtr getNextJSkill(const server::PaperSkillRecord& row);
  static std::uint32_t getPaperSkillType();
  static std::vector<server::PaperCreatePtr> getPaperList();
  static const SkillDesc* getData(std::uint32_t equipType);
  static std::pair<std::string, std::string> getSkillName(std::uint32_t equipType);
  static std::string getAbility(std::uint32_t equipType);
  static std::int64_t getBaseActiveScoreLimit();
  static std::int64_t getCollectCost(std::uint32_t collectLevel);

  // --- costs ----------------------------------------------------------------------------
  static std::int64_t forgetCost(std::int64_t level);
  // ceil(active_score x (1 - reduce / 10000)).
  static std::int64_t createCost(double activeScore, double reduce);
  // The energy a product costs the learned profession.
  static std::int64_t createCostOf(const server::PaperCreateRecord& product);
  // Whether the learned profession may make the product now.
  static bool canCreate(const server::PaperCreateRecord& product);

  // --- replies --------------------------------------------------------------------------
  static void onPaperCreate(const trans::PRPaperCreate& r);
  static void onCopyMaterial(const trans::PRPaperCopyMaterial& r);
  static void onCopyMaterialPoint(const trans::PRPaperCopyMaterialPoint& r);

 private:
  core::EventMgr::EventList events_;
};

PaperSkillData& paperSkillData();

}  // namespace game
