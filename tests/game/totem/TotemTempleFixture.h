#pragma once
// The player fixture over the tables of tests/fixtures/xls-totem with the hero, line-up,
// totem and temple features registered, a recorder of the green texts (the effects port
// shows them where no tips manager runs) and of the totem and temple events.
#include <initializer_list>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "core/EventType.h"
#include "game/player/ports/Neighbours.h"
#include "game/temple/TempleData.h"
#include "game/totem/TotemData.h"
#include "support/ReplacePort.h"

namespace totem_test {

namespace c = trans::consts;

struct Greens final : game::ports::EffectsPort {
  void showSuccess(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

class TotemTempleFixture : public player_test::PlayerFixture {
 protected:
  TotemTempleFixture() : PlayerFixture(GC_FIXTURES "/xls-totem") {
    greens = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Greens>());
    for (const char* name : {"soldier", "formation", "totem", "temple"}) game::registerFeature(t.root, name);
    for (std::string_view name :
         {core::EventType::UserTotemUpdate, core::EventType::UserTotemChange, core::EventType::UserTotemBlessSuccess,
          core::EventType::UserTotemLevelUp, core::EventType::TotemMergeResult, core::EventType::TotemSlotResult,
          core::EventType::TempleInfo, core::EventType::TempleEatGlyph, core::EventType::TempleActSoldier,
          core::EventType::TempleGroupLevelUp}) {
      listeners.emplace_back(name, core::EventMgr::handler([this](const core::Value&, const core::EventName& n) {
                               seen.push_back(n.text());
                             }));
    }
    core::eventMgr().addList(listeners);
  }
  ~TotemTempleFixture() override { core::eventMgr().removeList(listeners); }

  static trans::STotem totem(std::uint32_t guid, std::uint32_t id, std::uint32_t stars = 1, std::uint32_t speed = 0,
                             std::uint32_t formation = 0, std::uint32_t wake = 0) {
    trans::STotem t;
    t.guid = guid;
    t.id = id;
    t.level = stars;
    t.speed_lv = speed;
    t.formation_add_lv = formation;
    t.wake_lv = wake;
    return t;
  }
  static trans::STempleGlyph rune(std::uint32_t guid, std::uint32_t id, std::uint32_t level = 1,
                                  std::uint32_t embedType = 0, std::uint32_t embedIndex = 0) {
    trans::STempleGlyph g;
    g.guid = guid;
    g.id = id;
    g.level = level;
    g.embed_type = embedType;
    g.embed_index = embedIndex;
    return g;
  }

  // A player of that team level with those totems (and a temple record).
  void login(std::vector<trans::STotem> totems, std::uint32_t teamLevel = 30,
             std::optional<trans::STempleInfo> temple = std::nullopt) {
    auto u = account();
    u.simple.team_level = teamLevel;
    u.coin.money = 100000;
    u.coin.gold = 50;  // a charge (20) but not the activation of 80102 (100)
    u.totem_map[c::kTotemPacketNormal].totem_list = std::move(totems);
    if (temple) u.temple = *temple;
    edit(u);
    loginWith(u);
    seen.clear();
  }
  // A hook to change the record before it is sent.
  virtual void edit(trans::SUserData&) {}

  static std::vector<std::string> names(std::initializer_list<std::string_view> list) {
    return {list.begin(), list.end()};
  }
  game::TotemData& model() { return game::totemData(); }
  game::TempleData& temple() { return game::templeData(); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      sched.tick(dt);
    }
  }

  Greens* greens = nullptr;
  std::vector<std::string> seen;
  core::EventMgr::EventList listeners;
};

}  // namespace totem_test
