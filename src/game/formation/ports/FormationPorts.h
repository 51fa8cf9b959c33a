#pragma once
// What the line-ups need of features not built yet (campaign, tomb, arena, world tree,
// scenes of the fight): one small interface each, whose default answers nothing, 0 or
// false; the neighbour installs its real one (root.provide) when it lands.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::formation_ports {

// The campaign (`CopyData`, `CopyMgr`).
class CampaignPort {
 public:
  virtual ~CampaignPort() = default;
  // `getMaxCopyId`: the copy being explored, else the highest cleared one.
  virtual std::uint32_t getMaxCopyId() const { GC_DEFAULT(); return 0; }
  virtual bool checkClearance(std::uint32_t /*copyId*/) const { GC_DEFAULT(); return false; }
  // `CopyMgr.isChange`: refresh the copy before its next boss fight.
  virtual void setIsChange(bool) { GC_DEFAULT(); }
  // `CopyData.fightData = nil`.
  virtual void clearFightData() { GC_DEFAULT(); }
  // The war map of the copy (the current copy when none is named); none when that copy has
  // no map in the copy table.
  virtual std::optional<std::uint32_t> warMap(std::optional<std::uint32_t> /*copyId*/) const {
    GC_DEFAULT();
    return std::nullopt;
  }
};

// Other players' panels (`ArenaData.UserPanels`, `TombData.panel_list`,
// `ResFightData.curHarryFormate`).
class PanelsPort {
 public:
  virtual ~PanelsPort() = default;
  virtual const trans::SUserSingleArenaPanel* arenaPanel(std::uint32_t /*targetId*/) const {
    GC_DEFAULT();
    return nullptr;
  }
  virtual const trans::SUserTombPanel* tombPanel(std::uint32_t /*targetId*/) const { GC_DEFAULT(); return nullptr; }
  virtual const trans::SUserTombPanel* harryPanel() const { GC_DEFAULT(); return nullptr; }
  // `ResFightData.filterList`: the protection types leave out units on the other two.
  virtual std::vector<std::uint32_t> filterList(std::uint32_t /*type*/, std::uint32_t /*attr*/,
                                                std::vector<std::uint32_t> guids) const {
    GC_DEFAULT();
    return guids;
  }
};

CampaignPort& campaignPort();
PanelsPort& panelsPort();

}  // namespace game::formation_ports
