/*
 * Builds a story runner that can be driven without real scenes or a real fight, and records what
 * comes out of it. A test logs in with a record, enters a scene or dispatches a story event, then
 * taps through the rows by events. Results are read from four places: the rows in screen, the
 * event texts in events, the last GutEnd value in lastEnd, and the commit requests on the link.
 * The recording screen has to be chosen before the story starts; otherwise the real window shows
 * the rows.
 */
#pragma once
// The window fixture with the tables of tests/fixtures/xls-story in front, the scene
// manager (scenes "main", "copyUI", "copy" and "fight") and the story feature. The fight
// is a recorder; the runner's screen can be swapped for a recorder of the rows it shows.
#include <memory>
#include <string>
#include <vector>

#include "../player/RulesFixture.h"
#include "core/RandomSource.h"
#include "core/EventType.h"
#include "display/ShakeMgr.h"
#include "game/story/GutData.h"
#include "game/story/GutMgr.h"
#include "game/story/ports/StoryPorts.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"

namespace story_test {

// Keeps the order of the calls, so a test can tell a matched pause and continue from a missing or
// doubled one.
struct Fight final : game::story_ports::StoryFightPort {
  void fightPause() override { calls.push_back("pause"); }
  void fightContinue() override { calls.push_back("continue"); }
  std::vector<std::string> calls;
};

// Writes one line per row shown. Talks are told by their text, boxes and rewards by their step
// number, as in "box 1".
struct Screen final : game::GutScreen {
  void updateGut(const server::GutRecord& row) override { shown.push_back("talk " + row.talk.value_or("")); }
  void runBox(const server::GutRecord& row) override { shown.push_back("box " + std::to_string(int(row.step))); }
  void runReward(const server::GutRecord& row) override {
    shown.push_back("reward " + std::to_string(int(row.step)));
  }
  std::vector<std::string> shown;
};

class StoryFixture : public player_test::RulesFixture {
 protected:
  // The managers and ports are set up before the feature is registered, and the runner and its
  // data are fetched after it.
  StoryFixture() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-story", true);
    t.root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(7));
    t.root.emplace<manager::LoadMgr>();
    t.root.emplace<manager::SoundMgr>();
    shakes = &t.root.emplace<display::ShakeMgr>();
    manager::ports::installDefaultPorts(t.root);
    scenes = &t.root.emplace<manager::SceneMgr>();
    scenes->registerBuiltinScenes();
    for (const char* name : {"main", "copyUI", "copy", "fight"}) {
      // Bare scenes whose show and close callbacks do nothing: entering one triggers the story
      // logic without loading any content.
      auto s = manager::GameScene::create();
      s->onShow = [](const core::Command::Args&) {};
      s->onClose = [] {};
      scenes->insertScene(name, s);
    }
    fight = &t.root.install<game::story_ports::StoryFightPort>(std::make_unique<Fight>());
    game::registerFeature(t.root, "story");
    mgr = &game::gutMgr();
    gut = &game::gutData();
    for (std::string_view name : {core::EventType::GutEnd, core::EventType::GutInductEnd,
                                  core::EventType::hideGutTalk, core::EventType::ChangeMainState}) {
      listeners.emplace_back(name, core::EventMgr::handler([this](const core::Value& v, const core::EventName& n) {
                               // Name and value joined by a blank; an event without a value reads
                               // like "hideGutTalk nil".
                               events.push_back(n.text() + " " + v.toText());
                               // lastEnd stays nil until a story really ends, which is how tests
                               // see that one was suspended or given up.
                               if (n.text() == "GutEnd") lastEnd = v;
                             }));
    }
    core::eventMgr().addList(listeners);
  }
  // The handlers capture this and must be off the event manager before the members are destroyed.
  ~StoryFixture() override { core::eventMgr().removeList(listeners); }

  // The runner gets a pointer to a member of the fixture, so the screen lives as long as the test.
  void useRecordingScreen() { mgr->setScreen(&screen); }

  // Events are plain steps of category 1. index is the cursor: story(100, 3, 2) has three events
  // and stands at 2.
  static trans::SGutInfo story(std::uint32_t id, std::size_t events, std::int32_t index = 0) {
    trans::SGutInfo r;
    r.gut_id = id;
    r.index = index;
    for (std::size_t i = 0; i < events; ++i) {
      trans::S3UInt32 e;
      e.cate = 1;
      e.objid = 1;
      e.val = 1;
      r.event.push_back(e);
    }
    return r;
  }

  // An empty record, passed as {}, gives an account without a story.
  void loginWithStory(const trans::SGutInfo& record) {
    auto u = account();
    u.gut = record;
    loginWith(u);
  }

  // The two frames let the scene change and the window it opens take effect before the checks.
  void enter(const char* name) {
    scenes->enterScene(name);
    frames(2);
  }

  bool storyOpen() const { return pop->isOpen("GutUI"); }

  // Indexes in the order sent, counted over the whole test and not since the last call.
  std::vector<std::int32_t> commits() const {
    std::vector<std::int32_t> out;
    for (const auto& q : link->all<trans::PQGutCommitEvent>()) out.push_back(q.index);
    return out;
  }

  display::ShakeMgr* shakes = nullptr;
  manager::SceneMgr* scenes = nullptr;
  Fight* fight = nullptr;
  game::GutMgr* mgr = nullptr;
  game::GutData* gut = nullptr;
  Screen screen;
  std::vector<std::string> events;
  core::Value lastEnd;
  core::EventMgr::EventList listeners;
};

}  // namespace story_test
