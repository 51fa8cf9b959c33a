/*
 * Collects activity entries in two reply messages and hands them to the model as if the server had
 * answered. The add helpers just append to those messages, so the model sees nothing until send()
 * delivers them. The messages are kept between sends: a test can edit an entry and send again, and
 * earlier entries go out once more. Tests log in first, which also sets the clock that the default
 * times are built around.
 */
#pragma once
// A root with the player state and the activity feature; helpers that build activity
// lists the way the game server sends them and set server variables.
#include "../player/RulesFixture.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/activity/ActivityData.h"
#include "game/player/VarData.h"

namespace activity_test {

struct ActivityFixture : player_test::RulesFixture {
  // Still fits the uint32 times of the info entries, which the helpers reach by a cast.
  static constexpr std::int64_t kNow = 1'800'000'000;

  ActivityFixture() {
    game::registerFeature(t.root, "activity");
    model = &game::activityData();
  }
  void login() {
    loginWith(account());
    clockAt(kNow);
  }
  void clockAt(std::int64_t now) { data->setServerTime(now, 0, 0, now - 3 * 86400); }
  // Writes straight into the variable store, with no server reply and no frame needed.
  void var(const std::string& key, std::uint32_t value) { game::VarData::getVarData()[key] = trans::SUserVar{value, 0}; }

  // An activity: its run (guid = data guid + 100), its data entry and its info entry.
  void addActivity(const std::string& name, std::uint32_t guid, std::uint32_t family, std::uint32_t type,
                   std::vector<std::string> lines, std::int64_t start = kNow - 3600, std::int64_t end = kNow + 3600) {
    // For guid 3 the run is 103 and points to its data through data_id 3, while the info entry is
    // tied to the run by name alone.
    trans::SActivityOpen run;
    run.guid = guid + 100;
    run.name = name;
    run.data_id = guid;
    list.activity_open_list.push_back(run);
    trans::SActivityData d;
    d.guid = guid;
    d.family = family;
    d.type = type;
    d.name = name + " title";
    d.desc = name + " text";
    d.value_list = std::move(lines);
    list.activity_data_list.push_back(d);
    infos.list.push_back({name, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
  }
  void addFactor(std::uint32_t guid, std::uint32_t kind, std::uint32_t value, std::uint32_t value1 = 0) {
    trans::SActivityFactor f;
    f.guid = guid;
    f.type = kind;
    f.value = value;
    f.value1 = value1;
    list.activity_factor_list.push_back(f);
  }
  void addReward(std::uint32_t guid, std::vector<std::string> coins, std::uint32_t show = 0) {
    trans::SActivityReward r;
    r.guid = guid;
    r.show = show;
    r.value_list = std::move(coins);
    list.activity_reward_list.push_back(r);
  }
  void send() {
    link->deliver(list);
    link->deliver(infos);
    frames(1);
  }
  // Counts the dispatches of an event.
  struct Counter {
    explicit Counter(core::EventName event) : name(std::move(event)) { core::eventMgr().addListener(name, handler); }
    ~Counter() {
      // Looked up with a null check, so a counter that outlives the event manager ends quietly.
      if (auto* e = core::Services::current().find<core::EventMgr>()) e->removeListener(name, handler);
    }
    core::EventName name;
    std::vector<std::string> payloads;
    // A payload without text is stored as an empty string, so the size still counts each dispatch.
    // The handler captures this, so a counter must stay where it was built.
    core::EventMgr::Handler handler = core::EventMgr::handler(
        [this](const core::Value& v, const core::EventName&) { payloads.push_back(v.stringOr("")); });
  };

  game::ActivityData* model = nullptr;
  trans::PRActivityList list;
  trans::PRActivityInfoList infos;
};

}  // namespace activity_test
