#pragma once
// What the campaign asks of its neighbours, each port provided by the feature that owns
// the behaviour: the top bar's stamina counter and the copy HUD's experience count, the
// fight controller's copy entry, the campaign map scene's back step, the story runner and
// the others below. Each default records what it was asked, and answers nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DefaultUse.h"
#include "platform/engine/Node.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Records.h"

namespace game::copy_ports {

// The heads-up display while walking a copy.
class CopyHudPort {
 public:
  virtual ~CopyHudPort() = default;
  // The top bar's stamina counter "con_strength" (`RoleTopView.setValue`).
  virtual void setStrengthValue(std::int64_t value) { GC_DEFAULT(); strengthShown = value; }
  // `countCopyExp` of the copy HUD back to 0 at a commit.
  virtual void resetCountCopyExp() { GC_DEFAULT(); ++expResets; }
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
  // True when the fight was entered (the controller refuses a record it cannot fight).
  virtual bool copyEnter(const trans::SFight& fight, std::uint32_t seed,
                         const std::vector<trans::S3UInt32>& coins, bool walk) {
    GC_DEFAULT();
    entries.push_back({fight, seed, coins, walk});
    return enters;
  }
  // The story cues of the walk fight about to enter (none for most fights), handed just
  // before `copyEnter`.
  virtual void setCopyGut(const std::optional<server::CopyGutRecord>& gut) { GC_DEFAULT(); cues.push_back(gut); }
  // Heroes the player's side lost in the last fight; none before any fight.
  virtual std::optional<int> lostHeroes() const { GC_DEFAULT(); return lost; }
  std::optional<int> lost;
  bool enters = true;
  std::vector<Entry> entries;
  std::vector<std::optional<server::CopyGutRecord>> cues;
};

// The campaign map scene "copyUI" (`checkPushBack`).
class CopyMapPort {
 public:
  virtual ~CopyMapPort() = default;
  virtual void checkPushBack() { GC_DEFAULT(); ++pushBacks; }
  int pushBacks = 0;
};

// Team equipment (`EquipmentData`): the piece worn in an armour type and slot, of any
// suit level, and the colour category (21 white .. 25 orange) of a main attribute factor.
class CopyEquipPort {
 public:
  virtual ~CopyEquipPort() = default;
  virtual std::optional<trans::SUserItem> wornPiece(std::uint32_t /*equipType*/, std::uint32_t /*slot*/) const {
    GC_DEFAULT();
    return std::nullopt;
  }
  virtual std::uint32_t qualityCategory(std::uint32_t /*mainAttrFactor*/) const { GC_DEFAULT(); return 0; }
};

// The story runner: the story's box presentations (`GutBox.showTotmeGet`: the totem a box
// gives, then `done`; the default goes on at once), and the outcome of the fight a copy
// story asked for (`CopyMgr::fightStory`): won, the story goes on; else it is given up.
class CopyStoryPort {
 public:
  virtual ~CopyStoryPort() = default;
  virtual void showTotemGet(std::uint32_t rewardId, std::function<void()> done) {
    GC_DEFAULT();
    totemShows.push_back(rewardId);
    if (done) done();
  }
  virtual void storyFightEnd(bool won) { GC_DEFAULT(); storyFightEnds.push_back(won); }
  std::vector<std::uint32_t> totemShows;
  std::vector<bool> storyFightEnds;
};

// Where the borrowed panels stand: the copy walk's HUD or the campaign map.
enum class PanelPlace { kWalk, kMap };

// The main city's shared heads-up panels the copy HUD borrows (role head, fight value,
// top bar, bottom and right panels, chat strip, marquee). The default records.
class CopyPanelsPort {
 public:
  virtual ~CopyPanelsPort() = default;
  // Takes every panel from its former parent into the host, each at its place there.
  virtual void attach(const engine::NodePtr& /*hud*/, PanelPlace where) {
    GC_DEFAULT();
    attached = true;
    place = where;
  }
  // The panels fly in to their places; then the chat strip and the marquee start.
  virtual void slideIn() { GC_DEFAULT(); ++slideIns; }
  // Given back with head, fight value and top bar visible, every counter shown.
  virtual void detach() { GC_DEFAULT(); attached = false; }
  // Head, fight value and top bar.
  virtual void setHeadVisible(bool on) { GC_DEFAULT(); headVisible = on; }
  virtual void setTopVisible(bool on) { GC_DEFAULT(); topVisible = on; }
  virtual void setTopStaminaOnly(bool on) { GC_DEFAULT(); staminaOnly = on; }
  // The step's team experience handed to the role head (level, projected xp, amount).
  virtual void showExpGain(std::uint32_t /*level*/, std::int64_t projected, std::int64_t amount) {
    GC_DEFAULT();
    expShown.emplace_back(projected, amount);
  }
  // The top bar's fly-in with every counter but stamina.
  virtual void flyTopBar() { GC_DEFAULT(); ++topFlights; }
  // The map's material tab: the top bar without counters and untouchable, the right
  // panel hidden; off gives the stamina counter and the right panel back.
  virtual void setMaterialMode(bool on) { GC_DEFAULT(); materialMode = on; }
  virtual void refresh() { GC_DEFAULT(); }
  bool attached = false;
  PanelPlace place = PanelPlace::kWalk;
  int slideIns = 0;
  bool headVisible = true;
  bool topVisible = true;
  bool staminaOnly = false;
  bool materialMode = false;
  std::vector<std::pair<std::int64_t, std::int64_t>> expShown;
  int topFlights = 0;
};

CopyHudPort& copyHudPort();
CopyPanelsPort& copyPanelsPort();
CopyStoryPort& copyStoryPort();
CopyEquipPort& copyEquipPort();
CopyFightPort& copyFightPort();
CopyMapPort& copyMapPort();

}  // namespace game::copy_ports

namespace game::copy_ports {

// Server activities (`ActivityData.checkIsInActivity`).
class CopyActivityPort {
 public:
  virtual ~CopyActivityPort() = default;
  virtual bool checkIsInActivity(const std::string& /*name*/) const { GC_DEFAULT(); return false; }
  // The end (server seconds) of the named activity's record, none when it is not listed.
  virtual std::optional<std::int64_t> activityEndTime(const std::string& /*name*/) const { GC_DEFAULT(); return std::nullopt; }
  // Its start (server seconds), none when it is not listed.
  virtual std::optional<std::int64_t> activityStartTime(const std::string& /*name*/) const { GC_DEFAULT(); return std::nullopt; }
  // `curSelectType` of the activities window: the family it opens on.
  virtual void selectActivityFamily(int family) { GC_DEFAULT(); selectedFamily = family; }
  std::optional<int> selectedFamily;
};

CopyActivityPort& copyActivityPort();

// The world tree's material view shown by the campaign map's material tab. `open` builds
// it into the map's front layer (asking the tree for its state), `close` releases it. The
// default makes nothing.
class CopyMaterialPort {
 public:
  virtual ~CopyMaterialPort() = default;
  virtual engine::NodePtr open(const engine::NodePtr& /*layer*/) {
    GC_DEFAULT();
    ++opens;
    return nullptr;
  }
  virtual void close(engine::NodePtr& view) {
    GC_DEFAULT();
    ++closes;
    view = nullptr;
  }
  int opens = 0;
  int closes = 0;
};

CopyMaterialPort& copyMaterialPort();

// The trials (`TrialMgr`): the server's daily notice asks for their records again; the item
// sources ask whether a trial is open on the server's day and how many tries it used.
class CopyTrialPort {
 public:
  virtual ~CopyTrialPort() = default;
  virtual void refreshData() { GC_DEFAULT(); }
  virtual bool openToday(std::uint32_t /*trialId*/) const { GC_DEFAULT(); return false; }
  virtual std::int64_t tryCount(std::uint32_t /*trialId*/) const { GC_DEFAULT(); return 0; }
};

// The tomb (`TombData`): the server's daily notice asks for its record again.
class CopyTombPort {
 public:
  virtual ~CopyTombPort() = default;
  virtual void refreshData() { GC_DEFAULT(); }
};

CopyTrialPort& copyTrialPort();
CopyTombPort& copyTombPort();

}  // namespace game::copy_ports
