#pragma once
// SkillData: the rich text of skill tips and the icon paths of skills and effects. It
// keeps no state; the tip renderers reach it as the root's manager::ports::SkillTips.
#include <optional>
#include <string>

#include "manager/ports/SkillTips.h"
#include "server/tables/BattleTables.h"

namespace game {

class SkillData final : public manager::ports::SkillTips {
 public:
  std::string getTipsInfoAct(const server::SkillPtr& skill) override;
  std::string getTipsInfoPass(const server::OddPtr& odd) override;

  static std::string getTipsInfoAct(const server::SkillRecord& skill);
  static std::string getTipsInfoPass(const server::OddRecord& odd);
  // For each pair whose effect id was not shown yet: "[br]", then the effect's name and
  // description when its row exists. A missing row leaves its id free for a later pair.
  static std::string getTipsInfoOdd(const server::PairList& odds);
  static std::optional<std::string> killUrlByJson(const server::SkillRecord* skill);
  static std::optional<std::string> oddUrlByJson(const server::OddRecord* odd);
};

}  // namespace game
