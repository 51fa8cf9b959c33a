#pragma once
// The world of the fight-wait tests: the demo stand-ins with the established player's trial
// and tomb line-ups set to its common one (and, for the walk, copy 1012 open at the step
// the test names), the stand-in's own faults (the next request of one kind refused with a
// key or dropped), and the red tips the client floats, seen frame by frame.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "DemoAccounts.h"
#include "DemoWorld.h"
#include "RedTips.h"
#include "core/FileUtils.h"
#include "manager/BackButton.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace testing_support {

// The demo accounts with the line-ups the trials and the tomb need; with `walkAt` set, the
// established player's copy 1012 stands uncleared and open at that step.
inline std::filesystem::path fightWaitAccounts(const std::filesystem::path& dir, std::optional<int> walkAt) {
  namespace c = trans::consts;
  const std::filesystem::path to = copyDemoAccounts(dir);
  const auto file = to / "established-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  const core::Value common = account["formation_map"].get("1");
  for (std::uint32_t type : {c::kFormationTypeTrialSurvival, c::kFormationTypeTrialStrength,
                             c::kFormationTypeTrialAgile, c::kFormationTypeIntelligence, c::kFormationTypeTomb}) {
    core::Value list = core::Value::array();
    for (const auto& e : common.asArray()) {
      core::Value one = e;
      one["formation_type"] = core::Value(std::int64_t{type});
      list.push(std::move(one));
    }
    account["formation_map"][std::to_string(type)] = std::move(list);
  }
  if (walkAt) {
    const core::Value walks = core::safeDecodeJson(core::FileUtils::readFile(to / "copies.json").value_or("")).value();
    core::Value walk = walks.get("1012");
    walk["posi"] = core::Value(std::int64_t{*walkAt});
    account["copy"] = std::move(walk);
    account["copy_log_map"].asObject().erase("1012");
  }
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

struct FightWaitsWorld : DemoWorld {
  explicit FightWaitsWorld(const std::string& scratch, std::optional<int> walkAt = std::nullopt)
      : DemoWorld(scratch, [walkAt](const std::filesystem::path& d) {
          return fightWaitAccounts(d, walkAt);
        }) {}

  // The next request of the kind is refused with the error key (a catalogue name), or
  // dropped with no key: the stand-in's own faults, each a line of its log.
  void setAside(const std::string& kind, const std::string& key) {
    if (key.empty()) {
      game.faults().dropNext(kind);
    } else {
      ASSERT_TRUE(game.faults().refuseNext(kind, key)) << key << " is no error key";
    }
  }
  // The stand-in's line for a fault it carried out.
  static std::string setAsideLine(const std::string& kind, const std::string& key) {
    return kind + (key.empty() ? ": dropped as told" : ": refused as told (" + key + ")");
  }

  manager::SceneMgr& scenes() { return client->services().get<manager::SceneMgr>(); }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  manager::BackButton& back() { return client->services().get<manager::BackButton>(); }
  std::string scene() { return scenes().getSceneName().value_or(""); }

  // Frames until the condition holds, keeping every red tip floated meanwhile.
  bool watch(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    return until(
        [&] {
          collectTips(engine::director().getRunningScene());
          return done();
        },
        limit);
  }
  bool sawTip(const std::string& text) {
    watch([&] { return tips.count(text) != 0; }, std::chrono::seconds(3));
    return tips.count(text) != 0;
  }
  void collectTips(const engine::NodePtr& node) { testing_support::collectRedTips(node, tips); }

  // The line-up's fight: its question about units still to put on is answered yes.
  void fightFromTheLineUp() {
    core::command().run("formation fight");
    watch([&] { return !pops().getIsShow("FormationWin") || manager::msgBox().inForce(manager::MsgBox::MSG_BOX); },
          std::chrono::seconds(3));
    if (manager::msgBox().inForce(manager::MsgBox::MSG_BOX)) {
      manager::msgBox().window(manager::MsgBox::MSG_BOX)->onButtonClick(true);
      watch([&] { return !pops().getIsShow("FormationWin"); }, std::chrono::seconds(3));
    }
  }

  // Whether an "error" line holds the text.
  bool loggedError(const std::string& text) const {
    for (const auto& e : errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }

  // The back button in force stands for a way back (an arrow) and takes it.
  bool backArrowTaken() {
    if (back().getCurrState() != manager::BackButton::STATE_BACK) return false;
    back().clickHandler();
    return true;
  }

  std::set<std::string> tips;
};

}  // namespace testing_support
