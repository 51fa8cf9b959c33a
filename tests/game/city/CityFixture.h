/*
 * Sets up a player test in which the city can be logged into, shown and driven frame by frame,
 * while the features around it are replaced by objects that answer from fields and count calls. A
 * test usually fills those fields, logs in, calls enterMain, lets time pass and then reads the
 * counters, the tips or the wheel. Answers meant for the first show must be in place before
 * enterMain, because the views are built then. Time passes only through frames, which moves the
 * clock and the director together; seconds and drag are built on it.
 */
#pragma once
// The player fixture with the engine, the scene and window managers and the city feature
// registered, plus recording stand-ins for the city's neighbours. Frames run at 1/24 s.
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "game/city/MainCity.h"
#include "game/city/PageData.h"
#include "game/city/ports/CityPorts.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"

namespace city_test {

inline constexpr double kFrame = 1.0 / 24;

// The containers are independent, so a test can have a building that exists while its entry is
// closed, or the reverse. Left empty, they answer that nothing exists and nothing is open.
struct Buildings final : game::city::ports::CityBuildingsPort {
  bool checkBuildingExist(std::uint32_t type) const override { return exist.count(type) != 0; }
  // Wider than checkBuildingExist: a type listed only in owned is had but does not exist, while a
  // type in exist counts for both.
  bool hasBuilding(std::uint32_t type) const override { return owned.count(type) != 0 || exist.count(type) != 0; }
  int getPageById(std::uint32_t type) const override {
    auto it = pages.find(type);
    // Page 0 marks a type without a page; the pages used in the tests start at 1.
    return it == pages.end() ? 0 : it->second;
  }
  bool isEntryOpen(int entry) const override { return open.count(entry) != 0; }
  std::optional<int> entryOfType(std::uint32_t type) const override {
    auto it = entries.find(type);
    if (it == entries.end()) return std::nullopt;
    return it->second;
  }
  std::set<std::uint32_t> exist, owned;
  std::map<std::uint32_t, int> pages, entries;
  std::set<int> open;
};

// Requests are only counted and get no reply. The flags that tests set and read through this
// object, such as isCdTime, come from the port itself.
struct Arena final : game::city::ports::CityArenaPort {
  void sendCdTime() override { ++cdSent; }
  void loadRank() override { ++ranksLoaded; }
  void reShow(const std::string& scene) override { reShown.push_back(scene); }
  int cdSent = 0, ranksLoaded = 0;
  std::vector<std::string> reShown;
};

struct Copies final : game::city::ports::CityCopyPort {
  std::uint32_t getMaxPassCopy() const override { return maxPass; }
  std::uint32_t getNextCopyId() const override { return next; }
  bool checkOpenArea(std::uint32_t area) const override { return openAreas.count(area) != 0; }
  std::uint32_t maxPass = 0, next = 0;
  std::set<std::uint32_t> openAreas;
};

// The host is an empty node. Counting made apart from shows lets a test tell a reused host from
// one created again for each show.
struct Hud final : game::city::ports::MainHudPort {
  engine::NodePtr create() override {
    ++made;
    return engine::Node::create();
  }
  void onShow() override { ++shows; }
  void onClose() override { ++closes; }
  int made = 0, shows = 0, closes = 0;
};

class CityFixture : public player_test::PlayerFixture {
 protected:
  CityFixture() {
    // The search path comes first because the sprite sheet below is named by a relative path.
    t.root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
    director = &t.root.emplace<engine::Director>(&sched);
    director->getSpriteFrameCache().addSpriteFrames("image/share/SharedSource.plist");
    t.root.emplace<manager::LoadMgr>();
    t.root.emplace<manager::SoundMgr>();
    t.root.emplace<manager::PopWayMgr>();
    t.root.emplace<manager::BackButton>();
    t.root.emplace<manager::PopMgr>();
    manager::ports::installDefaultPorts(t.root);
    scenes = &t.root.emplace<manager::SceneMgr>();
    scenes->registerBuiltinScenes();
    buildings = &t.root.install<game::city::ports::CityBuildingsPort>(std::make_unique<Buildings>());
    arena = &t.root.install<game::city::ports::CityArenaPort>(std::make_unique<Arena>());
    copies = &t.root.install<game::city::ports::CityCopyPort>(std::make_unique<Copies>());
    hud = &t.root.install<game::city::ports::MainHudPort>(std::make_unique<Hud>());
    // Ports can still be added after this: the building tests install Marks and Bubbles from their
    // own member initializers, which run once this constructor is done.
    game::registerFeature(t.root, "city");
    t.log->open("debug");
    t.log->open("info");
  }

  void loginAt(std::uint32_t teamLevel) {
    auto u = account();
    u.simple.team_level = teamLevel;
    loginWith(u);
  }

  // The login's opening may have pushed "main" without showing it.
  void showMain() {
    // The scene name alone does not prove that the city is on screen. When "main" is current but
    // has no wheel, it only needs showing; otherwise it is entered, also when a wheel already
    // stands.
    if (scenes->isSceneName("main") && !circle()) {
      scenes->showCurrentScene();
    } else {
      scenes->enterScene("main");
    }
  }
  void enterMain() {
    showMain();
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the tick, so whatever runs in a frame already sees that frame's
      // time.
      t.clock->advance(kFrame);
      director->tick(kFrame);
    }
  }
  // Rounds to the nearest frame, as the cast alone would cut off the fraction. 1 second gives 24
  // frames, 0.6 gives 14 (14.4 rounded) and 1.1 gives 26.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // One touch, a frame per phase, moving through the points.
  void drag(engine::Vec2 from, std::vector<engine::Vec2> through, engine::Vec2 to) {
    director->injectTouchBegan(0, from);
    frames(1);
    for (auto p : through) {
      director->injectTouchMoved(0, p);
      frames(1);
    }
    // Moves to the end point before lifting there, so the release itself adds no movement, and an
    // empty list of points still gives one move.
    director->injectTouchMoved(0, to);
    frames(1);
    director->injectTouchEnded(0, to);
    frames(1);
  }

  // Null while the main scene is not shown, and a different object after each show, so ask again
  // after changing scenes.
  std::shared_ptr<game::city::MainCircle> circle() { return game::city::mainCity().circle(); }
  game::city::PageData& pages() { return game::city::pageData(); }
  // The "error" lines so far, each also printed to help a failing test.
  std::size_t errors() const {
    auto lines = t.printedOn("error");
    for (const auto& l : lines) std::fprintf(stderr, "error line: %s\n", l.c_str());
    return lines.size();
  }

  // These point at objects owned by the root and must not be deleted.
  engine::Director* director = nullptr;
  manager::SceneMgr* scenes = nullptr;
  Buildings* buildings = nullptr;
  Arena* arena = nullptr;
  Copies* copies = nullptr;
  Hud* hud = nullptr;
};

}  // namespace city_test
