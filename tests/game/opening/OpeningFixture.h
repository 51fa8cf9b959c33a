/*
 * Sets up the opening on a real scene manager and director, with test doubles where it meets the
 * campaign and the line-ups. A test sets the doubles' fields, logs in with a stored step and moves
 * time on with frames() or seconds(), which drive the clock and the director together. What the
 * opening does is then read back from two shared lists, ran for commands and shown for scenes, and
 * from the link, the device log and the printed channels. Ports, scenes and recorded commands are
 * put in place before the feature is registered, and login comes after that, from the test.
 */
#pragma once
// The player fixture with the engine, the scene manager (scenes "opening", "main" and
// "fight") and the opening feature, the campaign and line-ups played by the test, and
// every command the opening runs recorded. Frames run at 1/30 s.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/opening/OpeningMgr.h"
#include "game/opening/ports/OpeningPorts.h"
#include "game/session/ports/DeviceLog.h"
#include "manager/ActionMgr.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"

namespace opening_test {

// At this step a wait of 0.1 s takes three frames, which is what the frame counts in the tests
// rest on.
inline constexpr double kFrame = 1.0 / 30;

// Answers the campaign's questions straight from its fields, so a test changes the campaign's
// state by assigning one, even in the middle of a wait. The defaults describe a campaign that
// holds nothing up except through maxCopy, where 0 means that no copy is known yet.
struct Campaign final : game::opening_ports::CampaignPort {
  std::uint32_t getMaxCopyId() const override { return maxCopy; }
  bool hasCopyChunks() const override { return chunks; }
  bool enoughStamina() const override { return stamina; }
  void setIsChange(bool on) override { isChange = on; }
  bool fightPending() const override { return pending; }
  bool awaitsCopy() const override { return awaiting; }
  std::uint32_t maxCopy = 0;
  bool chunks = true, stamina = true, pending = true, isChange = false, awaiting = true;
};

struct LineUp final : game::opening_ports::LineUpPort {
  // Without hold the callback runs inside this call, so the caller goes on at once. With hold it
  // is kept until the test calls held itself; a further request would replace the one kept.
  void setRecommendFormation(std::function<void()> done) override {
    ++asked;
    if (hold) {
      held = std::move(done);
    } else if (done) {
      done();
    }
  }
  void loadFormationModel() override { ++models; }
  void loadFirstShowModel() override { ++showModels; }
  bool hold = false;
  std::function<void()> held;
  int asked = 0, models = 0, showModels = 0;
};

class OpeningFixture : public player_test::PlayerFixture {
 protected:
  OpeningFixture() {
    t.root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
    t.root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(7));
    director = &t.root.emplace<engine::Director>(&sched);
    t.root.emplace<manager::LoadMgr>();
    t.root.emplace<manager::SoundMgr>();
    t.root.emplace<manager::PopWayMgr>();
    t.root.emplace<manager::BackButton>();
    t.root.emplace<manager::PopMgr>();
    manager::ports::installDefaultPorts(t.root);
    scenes = &t.root.emplace<manager::SceneMgr>();
    scenes->registerBuiltinScenes();
    for (const char* name : {"opening", "main", "fight"}) {
      auto scene = manager::GameScene::create();
      // The name is captured as a pointer, which is fine because the list holds string literals. A
      // scene pushed on the stack without being shown leaves no entry in shown, and tests use that
      // difference.
      scene->onShow = [this, name](const core::Command::Args&) { shown.push_back(name); };
      scene->onClose = [] {};
      scenes->insertScene(name, scene);
    }
    // The root owns the double; the pointer kept here is for setting its fields and lives no
    // longer than the root.
    campaign = &t.root.install<game::opening_ports::CampaignPort>(std::make_unique<Campaign>());
    lineUp = &t.root.install<game::opening_ports::LineUpPort>(std::make_unique<LineUp>());
    for (const char* name : {"loading show preload", "loading fake percent", "loading close", "loading wait show",
                             "loading wait hide", "loading can frog", "loading logout", "system ping",
                             "NCopyUI show default"}) {
      record(name);
    }
    // directFightShows is read when the command runs, so a test can turn the fight scene off after
    // construction. The command is recorded either way.
    record("CopyMgr directFight", [this] {
      if (directFightShows) scenes->enterScene("fight");
    });
    game::registerFeature(t.root, "opening");
    mgr = &game::openingMgr();
    // The cast to a reference throws if another kind of device log is installed, so a wrong set-up
    // stops here and not in a later check.
    devices = &dynamic_cast<game::MemoryDeviceLog&>(game::deviceLog());
    t.log->open("login");
  }

  // Binds (or takes over) a command that records its name and arguments.
  void record(const std::string& name, std::function<void()> then = {}) {
    // The line is the name followed by each argument after a blank, as in "CopyMgr directFight
    // true". It is stored before the follow-up runs, so commands started by that follow-up stand
    // behind it in ran.
    core::Command::Handler h = [this, name, then](const core::Command::Args& a) {
      std::string line = name;
      for (const auto& v : a) line += " " + v.toText();
      ran.push_back(line);
      if (then) then();
      return core::Value();
    };
    auto& cmd = core::command();
    // A name that a manager has bound already is taken over, and its real handler no longer runs.
    if (cmd.isBound(name)) {
      cmd.rebind(name, std::move(h));
    } else {
      cmd.bind(name, std::move(h));
    }
  }

  static trans::SUserData withStep(std::uint32_t step) {
    auto u = account();
    // Step 0 leaves the variable out of the record altogether, which is how an account without a
    // stored step looks.
    if (step != 0) u.var_map["user_step"] = trans::SUserVar{step, 0};
    return u;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so whatever the tick runs already reads the new time.
      t.clock->advance(kFrame);
      director->tick(kFrame);
    }
  }
  // Rounds to the nearest frame, since a quotient just below a whole number would lose a frame
  // when cut: 1.6 s gives 48 frames.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  void tap(const engine::NodePtr& node) {
    // A failed assertion leaves this helper but not the calling test. Press and release fall in
    // separate frames, so one tap moves time on by two frames.
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
    director->injectTouchBegan(0, at);
    frames(1);
    director->injectTouchEnded(0, at);
    frames(1);
  }

  // The values of `user_step` sent to the server, in order.
  std::vector<std::uint32_t> userSteps() const {
    std::vector<std::uint32_t> out;
    for (const auto& q : link->all<trans::PQVarSet>()) {
      if (q.var_key == "user_step") out.push_back(q.var_value);
    }
    return out;
  }
  // Compares whole lines, arguments included: "NCopyUI show default" does not count "NCopyUI show
  // default true".
  std::size_t count(const std::string& line) const { return std::count(ran.begin(), ran.end(), line); }
  bool ranLine(const std::string& line) const { return count(line) != 0; }
  // Whether a line of the channel "login" reads the text (the log adds a blank).
  bool loggedLogin(std::string_view text) const {
    for (const auto& l : t.printedOn("login"))
      if (l.rfind(text, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> crumbs() const {
    const auto& q = t.root.get<manager::ActionMgr>().data().queue;
    return {q.begin(), q.end()};
  }
  std::size_t errors() const {
    auto lines = t.printedOn("error");
    // Echoes the lines to stderr, because a failed comparison of the count alone would not tell
    // what went wrong.
    for (const auto& l : lines) std::fprintf(stderr, "error line: %s\n", l.c_str());
    return lines.size();
  }

  engine::Director* director = nullptr;
  manager::SceneMgr* scenes = nullptr;
  Campaign* campaign = nullptr;
  LineUp* lineUp = nullptr;
  game::OpeningMgr* mgr = nullptr;
  game::MemoryDeviceLog* devices = nullptr;
  bool directFightShows = true;
  std::vector<std::string> ran;
  std::vector<std::string> shown;
};

}  // namespace opening_test
