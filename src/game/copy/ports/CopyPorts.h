#pragma once
// The campaign's neighbours that are not built yet: the top bar's stamina counter and
// the copy HUD's experience count, the fight controller's copy entry and the campaign
// map scene's back step. Each default records what it was asked, and answers nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trans/gen/Records.h"

namespace game::copy_ports {

// The heads-up display while walking a copy.
class CopyHudPort {
 public:
  virtual ~CopyHudPort() = default;
  // The top bar's stamina counter "con_strength" (`RoleTopView.setValue`).
  virtual void setStrengthValue(std::int64_t value) { strengthShown = value; }
  // `countCopyExp` of the copy HUD back to 0 at a commit.
  virtual void resetCountCopyExp() { ++expResets; }
  std::optional<std::int64_t> strengthShown;
  int expResets = 0;
};

// The fight controller (`FightDataMgr.copyEnter`).
class CopyFightPort {
 public:
  virtual ~CopyFightPort() = default;
  struct Entry {
    trans::SFight fight;
    std::uint32_t seed = 0;
    std::vector<trans::S3UInt32> coins;
    bool walk = false;
  };
  virtual void copyEnter(const trans::SFight& fight, std::uint32_t seed,
                         const std::vector<trans::S3UInt32>& coins, bool walk) {
    entries.push_back({fight, seed, coins, walk});
  }
  std::vector<Entry> entries;
};

// The campaign map scene "copyUI" (`checkPushBack`).
class CopyMapPort {
 public:
  virtual ~CopyMapPort() = default;
  virtual void checkPushBack() { ++pushBacks; }
  int pushBacks = 0;
};

CopyHudPort& copyHudPort();
CopyFightPort& copyFightPort();
CopyMapPort& copyMapPort();

}  // namespace game::copy_ports

namespace game::copy_ports {

// Server activities (`ActivityData.checkIsInActivity`).
class CopyActivityPort {
 public:
  virtual ~CopyActivityPort() = default;
  virtual bool checkIsInActivity(const std::string& /*name*/) const { return false; }
};

CopyActivityPort& copyActivityPort();

}  // namespace game::copy_ports
