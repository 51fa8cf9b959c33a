// Main city: the page model, scene "main" with its wheel, ground, sky and buildings, the
// commands through which the rest of the client reaches the wheel (bound once, acting on
// the current wheel), and the returning account's road into the city.
#include <functional>
#include <memory>

#include "core/Command.h"
#include "core/Services.h"
#include "display/ports/PageInfo.h"
#include "game/FeatureContext.h"
#include "game/city/CityRules.h"
#include "game/city/MainCity.h"
#include "game/city/MainState.h"
#include "game/city/PageData.h"
#include "game/city/ports/CityPorts.h"
#include "game/city/view/MainScene.h"
#include "manager/SceneMgr.h"

namespace game {

// A const at namespace scope is private to its source file by default; extern lets other files
// link to it.
extern const int cityFeatureRank = 130;

namespace {

using Args = core::Command::Args;

// Runs the work on the current wheel; nothing while the city is closed.
core::Command::Handler onWheel(std::function<void(city::MainCircle&, const Args&)> work) {
  // The wheel is looked up at each call, so a command bound once follows whichever wheel is
  // current. The shared pointer keeps that wheel alive until the work returns, even if the work
  // closes the city. The result is an empty value either way.
  return [work = std::move(work)](const Args& args) {
    if (auto circle = city::mainCity().circle()) work(*circle, args);
    return core::Value();
  };
}

// Holds no state of its own: both calls go to the one MainState, so that must be registered before
// the port is used.
class CityWeather final : public city::ports::CityWeatherPort {
 public:
  void init(city::MainCircle& wheel) override { city::mainState().init(wheel); }
  void dispose() override { city::mainState().dispose(); }
};

}  // namespace

// Registers the models before the scene and the commands that work on them, with the page table
// loaded first.
void registerCityFeature(FeatureContext& ctx) {
  auto& pages = ctx.emplace<city::PageData>();
  pages.loadConfig();
  auto& root = ctx.root();
  // A page size installed earlier is kept; the city's piece size only fills the gap.
  if (!root.find<display::ports::PageInfo>()) {
    root.install<display::ports::PageInfo>(std::make_unique<display::ports::PageInfo>(
        display::ports::PageInfo{city::PageInfo::piece_width, city::PageInfo::piece_height}));
  }
  ctx.emplace<city::MainState>();
  root.provide<city::ports::CityWeatherPort>(std::make_unique<CityWeather>());
  auto& city = ctx.emplace<city::MainCity>();
  // Without a scene manager city.scene stays null, circle() gives null and the commands bound
  // below do nothing.
  if (root.find<manager::SceneMgr>()) {
    auto scene = city::MainScene::create();
    city.scene = scene;
    ctx.scenes().insertScene("main", scene);
  }

  auto& cmd = ctx.commands();
  cmd.bind("cmd main turn", onWheel([](city::MainCircle& c, const Args& a) {
             // An argument that is not a number falls back to the wheel's own toAngle; no argument
             // means no turn.
             if (!a.empty()) c.doRotate(city::kTurnSeconds, a[0].numberOr(c.toAngle));
           }));
  cmd.bind("cmd turnto building", onWheel([](city::MainCircle& c, const Args& a) {
             std::function<void()> callback;
             if (a.size() > 1) {
               // The optional second argument carries a std::function. It is copied out, and an
               // argument of another type leaves the callback empty.
               if (const auto* fn = a[1].opaqueAs<std::function<void()>>()) callback = *fn;
             }
             auto type = a.empty() ? 0 : a[0].intOr(0);
             // Clamped before the cast, since -1 as an unsigned 32-bit number would become
             // 4294967295.
             c.turnToBuilding(static_cast<std::uint32_t>(std::max<std::int64_t>(type, 0)), callback);
           }));
  cmd.bind("ShowHomePage", onWheel([](city::MainCircle& c, const Args&) { c.jumpToPage(1); }));
  cmd.bind("set redPoint", onWheel([](city::MainCircle&, const Args& a) {
             if (a.empty()) return;
             // The record goes to the page data, not to the wheel, yet onWheel still lets it
             // through only while a wheel exists.
             if (const auto* r = a[0].opaqueAs<city::RedPointRecord>()) city::pageData().addRedPointData(*r);
           }));
  cmd.bind("bubble show", onWheel([](city::MainCircle& c, const Args&) { c.bubbleShow(); }));
  cmd.bind("holy collect", onWheel([](city::MainCircle& c, const Args&) { c.collectHoly(); }));
  cmd.bind("mine collect", onWheel([](city::MainCircle& c, const Args&) { c.collectMine(); }));
  cmd.bind("BuilderLayer showAll", onWheel([](city::MainCircle& c, const Args&) { c.showAll(); }));
}

}  // namespace game
