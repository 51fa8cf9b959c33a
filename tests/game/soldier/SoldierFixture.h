#pragma once
// The player fixture over the hero tables of tests/fixtures/xls-soldier with the hero
// feature registered and recording stand-ins for its neighbours, plus a scripted random
// source that records the bound of every draw.
#include <deque>
#include <utility>
#include <vector>

#include "../player/PlayerFixture.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "server/battle/FightTypes.h"
#include "ui/UIClass.h"

namespace soldier_test {

namespace c = trans::consts;

// Matches a substring, so a test can name the telling part of a log line without its full wording.
// An empty list gives false.
inline bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

// Answers from the script (0 once it is used up) and records every bound.
class ScriptedRandom : public server::FightRandomSource {
 public:
  // With a script of {3} the first draw returns 3 and the next one 0. The seed moves by one on
  // each draw, scripted or not, and a scripted value is returned without being held to the bound,
  // so the script itself has to stay in range.
  std::int32_t draw(std::int32_t bound, trans::SInteger& seed) override {
    bounds.push_back(bound);
    seed.value += 1;
    if (script.empty()) return 0;
    std::int32_t v = script.front();
    script.pop_front();
    return v;
  }
  std::deque<std::int32_t> script;
  std::vector<std::int32_t> bounds;
};

struct Formation final : game::soldier_ports::FormationPort {
  bool upByGuid(std::uint32_t type, std::uint32_t guid, std::uint32_t attr, bool send) override {
    placed.push_back({type, guid, attr, send});
    // Reports success each time, so callers go on as if the hero had been placed.
    return true;
  }
  std::optional<std::vector<std::pair<std::uint32_t, std::uint32_t>>> commonLineUp() const override {
    return lineUp;
  }
  struct Call {
    std::uint32_t type, guid, attr;
    bool send;
    // Lets a test compare the whole placed list with the expected calls in one check.
    friend bool operator==(const Call&, const Call&) = default;
  };
  std::vector<Call> placed;
  // Unset means that no line-up is known, which callers can tell apart from a line-up with no
  // heroes in it.
  std::optional<std::vector<std::pair<std::uint32_t, std::uint32_t>>> lineUp;
};

struct RoleTop final : game::soldier_ports::RoleTopPort {
  void setVisible(bool on) override { visible.push_back(on); }
  void reduceValue(std::string_view counter, std::uint32_t amount) override {
    // The name is copied because a string_view may not outlive the call.
    reduced.emplace_back(std::string(counter), amount);
  }
  std::vector<bool> visible;
  std::vector<std::pair<std::string, std::uint32_t>> reduced;
};

struct Campaign final : game::soldier_ports::CampaignPort {
  std::optional<std::uint32_t> copyLogTime(std::uint32_t copyId) const override {
    // Copy 1011 is the one that can have a log time, and only after a test sets cleared; other ids
    // stay without one.
    return copyId == 1011 && cleared ? std::optional<std::uint32_t>(5) : std::nullopt;
  }
  // The same pending count answers for whichever item is asked about.
  std::int64_t getEatItemNum(std::uint32_t) const override { return pending; }
  bool cleared = false;
  std::int64_t pending = 0;
};

struct Activity final : game::soldier_ports::ActivityPort {
  std::optional<game::soldier_ports::ActivityTimes> findActionInfo(std::string_view name) const override {
    // With goldPoints off this name falls through to the next line and yields nullopt.
    if (name == "altar_gold_num_activity" && goldPoints) return game::soldier_ports::ActivityTimes{};
    return name == "type_altar" ? times : std::nullopt;
  }
  // Independent of times, so a test can have a running activity without times, or times without a
  // running activity.
  bool checkIsInActivity(std::string_view name) const override { return name == "type_altar" && running; }
  std::optional<game::soldier_ports::ActivityTimes> times;
  bool running = false;
  bool goldPoints = false;
};

class SoldierFixture : public player_test::PlayerFixture {
 protected:
  // With windows: the window manager over one scene and the packaged layouts.
  explicit SoldierFixture(bool windows = false) : PlayerFixture(GC_FIXTURES "/xls-soldier") {
    if (windows) {
      t.root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
      auto& director = t.root.emplace<engine::Director>(&sched);
      t.root.emplace<manager::PopWayMgr>();
      t.root.emplace<engine::armature::ArmatureDataManager>();
      pop = &t.root.emplace<manager::PopMgr>();
      // The player feature, registered first, may have made default ones.
      t.root.provide<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
      // Keeps a registry that is already in the root, unlike the window host above, which is
      // replaced.
      t.root.installIfMissing<ui::UIClassRegistry, ui::UIClassRegistry>();
      scene = engine::Scene::create();
      winLayer = engine::Layer::create();
      director.runWithScene(scene);
      scene->addChild(winLayer, 3);
      pop->setWinLayer(winLayer);
    }
    formation = &t.root.install<game::soldier_ports::FormationPort>(std::make_unique<Formation>());
    top = &t.root.install<game::soldier_ports::RoleTopPort>(std::make_unique<RoleTop>());
    campaign = &t.root.install<game::soldier_ports::CampaignPort>(std::make_unique<Campaign>());
    activity = &t.root.install<game::soldier_ports::ActivityPort>(std::make_unique<Activity>());
    game::registerFeature(t.root, "soldier");
    t.log->open("debug");
  }

  // Only builds the record. The test must store it in soldier_map under the roster type and the
  // same guid, or lookups by guid will not agree with it.
  static trans::SUserSoldier hero(std::uint32_t guid, std::uint32_t soldierId, std::uint16_t level = 1,
                                  std::uint16_t star = 1, std::uint16_t quality = 1) {
    trans::SUserSoldier h;
    h.guid = guid;
    h.soldier_id = soldierId;
    h.soldier_type = c::kSoldierTypeCommon;
    h.level = level;
    h.star = star;
    h.quality = quality;
    return h;
  }
  static void give(trans::SUserData& u, std::uint32_t itemId, std::uint32_t count,
                   std::uint32_t bag = c::kBagFuncCommon) {
    trans::SUserItem item;
    // The bag number spaces the guids: in a bag numbered 2 the first item gets 201 and the second
    // 202. They stay distinct up to 100 items a bag, provided that items are only appended.
    item.guid = static_cast<std::uint32_t>(u.item_map[bag].size() + 100 * bag + 1);
    item.item_id = itemId;
    item.count = count;
    item.bag_type = bag;
    u.item_map[bag].push_back(item);
  }
  void login(trans::SUserData u) { loginWith(u); }

  void seconds(double s, double dt = 0.01) {
    // Adding 0.5 rounds to the nearest tick count, so 0.3 s at 0.01 gives 30 ticks even if the
    // division lands just under 30.
    for (int i = 0; i < static_cast<int>(s / dt + 0.5); ++i) {
      // The clock moves before the tick, so callbacks run by the Director see the new time.
      t.clock->advance(dt);
      engine::director().tick(dt);
    }
  }

  game::SoldierData& soldiers() { return game::soldierData(); }
  game::CardData& cards() { return game::cardData(); }

  // Stays null, like scene and winLayer, unless the fixture was built with windows.
  manager::PopMgr* pop = nullptr;
  std::shared_ptr<engine::Scene> scene;
  engine::NodePtr winLayer;
  Formation* formation = nullptr;
  RoleTop* top = nullptr;
  Campaign* campaign = nullptr;
  Activity* activity = nullptr;
};

}  // namespace soldier_test
