#pragma once
// The demo world with a finger for the tutorials: it waits for a forced step's pointer and
// taps its target (or beside it) through the engine's touch dispatch, as a player would.
// A step that never points fails naming where the walk to its target stops.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "DemoWorld.h"
#include "game/guide/GuideRun.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"

namespace testing_support {

struct TutorialWorld : DemoWorld {
  using DemoWorld::DemoWorld;

  game::guide::GuideRun& guide() { return client->services().get<game::guide::GuideRun>(); }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  std::string scene() {
    auto* scenes = client ? client->services().find<manager::SceneMgr>() : nullptr;
    return scenes ? scenes->getSceneName().value_or("") : "";
  }

  // A finger down and up at a screen point.
  static void touchWorld(engine::Vec2 at) {
    engine::Touch t(1, at);
    engine::eventDispatcher().dispatchTouchBegan(t, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(t);
  }
  // The same at a point of the current scene.
  void touchAt(engine::Vec2 at) { touchWorld(toWorld(at)); }

  // Frames until the forced layer points at step `step` of tutorial `id`; the target's
  // screen point, or nothing (a failure naming where the target walk stops).
  std::optional<engine::Vec2> pointed(std::uint32_t id, int step, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto& g = guide();
    if (until([&] { return g.mgr.inductId() == id && g.mgr.index() == step && g.forced.clickable() && g.forced.targetPoint(); },
              limit))
      return toWorld(*g.forced.targetPoint());
    std::string why = "no step";
    if (const auto* s = g.mgr.indexData()) {
      auto root = g.screen.targetRoot(*s);
      why = root ? "root found" : "no root";
      if (root) {
        auto [ok, last] = game::guide::checkInit(root, *s);
        why += ok ? ", walk ready"
                  : ", walk stops at " + (last ? last->getName() + " running " +
                                                     std::to_string(last->getNumberOfRunningActions()) +
                                                     (last->isRunning() ? " on stage" : " off stage") +
                                                     (last->isPaused() ? " paused" : "") + " at " +
                                                     std::to_string(last->getPositionX())
                                               : std::string("a missing member"));
      }
      why += pops().getIsShow(s->ui) ? ", shown" : ", not shown";
      why += pops().getIsPoping(s->ui) ? ", popping" : "";
    }
    ADD_FAILURE() << "tutorial " << id << " step " << step << " never pointed (now " << g.mgr.inductId() << " step "
                  << g.mgr.index() << "): " << why;
    return std::nullopt;
  }
  bool stillAt(std::uint32_t id, int step) {
    auto& g = guide();
    return g.mgr.inductId() == id && g.mgr.index() == step && g.mgr.checkRun();
  }
  // Waits for the step's pointer and taps its target: the step must be taken.
  bool tap(std::uint32_t id, int step, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto at = pointed(id, step, limit);
    if (!at) return false;
    touchWorld(*at);
    if (!stillAt(id, step)) return true;
    ADD_FAILURE() << "tutorial " << id << " step " << step << " did not take the tap at " << at->x << "," << at->y
                  << " (touches counted " << guide().forced.endCount() << ")";
    return false;
  }
  // Waits for the step's pointer and taps 400 pixels beside its target: the step must stay.
  bool miss(std::uint32_t id, int step) {
    auto at = pointed(id, step);
    if (!at) return false;
    at->x += at->x < 568 ? 400 : -400;
    touchWorld(*at);
    if (stillAt(id, step)) return true;
    ADD_FAILURE() << "tutorial " << id << " step " << step << " took a tap 400 pixels beside its target";
    return false;
  }

 private:
  engine::Vec2 toWorld(engine::Vec2 at) {
    if (auto current = client->services().get<manager::SceneMgr>().getCurrentScene()) at = current->convertToWorldSpace(at);
    return at;
  }
};

}  // namespace testing_support
