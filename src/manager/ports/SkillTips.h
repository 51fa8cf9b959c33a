#pragma once
// SkillTips (port): the markup of skill tips that the hero subsystem owns
// (`SkillData.getTipsInfoAct`, `SkillData.getTipsInfoPass`). TableSkillTips builds it
// from the design tables until the hero model installs its own.
#include <string>

#include "server/tables/BattleTables.h"

namespace manager::ports {

class SkillTips {
 public:
  virtual ~SkillTips() = default;
  // An active skill: name (TIP_T), "[br]", desc (TIP_C), then its effects (below).
  virtual std::string getTipsInfoAct(const server::SkillPtr& skill) = 0;
  // A passive skill's effect row: name (TIP_T), "[br]", description (TIP_C), then the
  // effect section of its `addodd` pair.
  virtual std::string getTipsInfoPass(const server::OddPtr& odd) = 0;
};

// Effect section: for each effect pair whose id was not met before in the list, "[br]"
// and, when the effect row exists, its name (TIP_S), "[br]" and its description (TIP_C).
// No row gives an empty text.
class TableSkillTips final : public SkillTips {
 public:
  std::string getTipsInfoAct(const server::SkillPtr& skill) override;
  std::string getTipsInfoPass(const server::OddPtr& odd) override;
};

// "[font=NAME]": opens a named font style in markup.
std::string fontTag(const char* styleName);

// The root's skill tips; TableSkillTips is installed on first use when none is.
SkillTips& skillTips();

}  // namespace manager::ports
