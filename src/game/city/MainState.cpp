/*
 * Runs the city's weather on the current wheel. init ties it to a wheel and starts a repeating
 * roll; a roll may start a rain spell, which adds a particle, a sound and a sky fade, and a
 * one-shot timer ends it. The change event steps through the same effects by hand. The wheel and
 * sky are held weakly, and dispose must stop the timers, whose callbacks capture this.
 */
#include "game/city/MainState.h"

#include <algorithm>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "display/Particle.h"
#include "game/city/view/MainBGLayer.h"
#include "game/city/view/MainCircle.h"
#include "platform/engine/Director.h"
#include "utils/MathUtil.h"

namespace game::city {

namespace {

std::int64_t draw(std::int64_t min, std::int64_t max) {
  if (auto* source = core::Services::current().find<core::RandomSource>()) {
    return core::MathUtil::random(*source, min, max);
  }
  // Static, so the fallback source is built once, on the first draw made without a registered one.
  static core::DeviceRandomSource fallback;
  return core::MathUtil::random(fallback, min, max);
}

// Gives null instead of relying on the services, because dispose also runs from the destructor,
// when they may be gone.
core::TimerMgr* timers() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<core::TimerMgr>() : nullptr;
}

}  // namespace

MainState::MainState() {
  // One handler object is kept for the object's life, as removing the listener needs the same one
  // that was added.
  onChange_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { changeState(); });
}

MainState::~MainState() { dispose(); }

void MainState::init(MainCircle& wheel) {
  // A second init first drops the old wheel's listener and timers, so neither is doubled.
  dispose();
  mainLayer = std::static_pointer_cast<MainCircle>(wheel.shared_from_this());
  skyLayer = wheel.getSkyLayer();
  core::eventMgr().addListener(core::EventType::ChangeMainState, onChange_);
  listening_ = true;
  stateId = core::timerMgr().startTimer([this](double) { rollWith(draw(0, 10)); }, kRollSeconds);
}

void MainState::dispose() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* log = root->find<core::LogMgr>(); log && (listening_ || particle)) log->debug("MainState dispose ...... ");
  stopTimers();
  // Uses removeWeather and not removeRain, which would start a new sky fade just after the timers
  // were stopped.
  removeWeather();
  if (listening_) {
    if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::ChangeMainState, onChange_);
    listening_ = false;
  }
  mainLayer.reset();
  skyLayer.reset();
}

void MainState::stopTimers() {
  if (auto* t = timers()) {
    stateId = t->killTimer(stateId);
    rainId = t->killTimer(rainId);
    snowId = t->killTimer(snowId);
    skyId = t->killTimer(skyId);
  }
}

void MainState::rollWith(std::int64_t r) {
  auto& log = core::logMgr();
  auto& t = core::timerMgr();
  // The remainder picks the weather: 5 gives rain, 6 snow, 7 a plain day. A plain day leaves a
  // running spell to its own timer.
  if (r % 3 == 2) {
    log.debug(">>>>>Rain>>>>>");
    showRain();
    // One spell timer at a time, so a close can always stop it.
    t.killTimer(rainId);
    rainId = t.callLater(
        [this] {
          // The one-shot has fired, so its id is cleared before a later kill could use it.
          rainId = 0;
          removeRain();
        },
        static_cast<double>(draw(kSpellMin, kSpellMax)));
  } else if (r % 3 == 0) {
    log.debug(">>>>>Snow>>>>>");
    showSnow();
    t.killTimer(snowId);
    snowId = t.callLater(
        [this] {
          snowId = 0;
          removeSnow();
        },
        static_cast<double>(draw(kSpellMin, kSpellMax)));
  } else {
    log.debug(">>>>>Day>>>>>");
  }
}

// Each event takes one step of a ring: rain, rain off, snow, snow off. The last line turns 4 back
// into 1.
void MainState::changeState() {
  if (mainLayer.expired()) return;
  skyId = core::timerMgr().killTimer(skyId);
  switch (value) {
    case 1: showRain(); break;
    case 2: removeRain(); break;
    case 3: showSnow(); break;
    default: removeSnow(); break;
  }
  value = value % 4 + 1;
}

void MainState::showRain() {
  engine::Size size{1136, 640};
  if (auto* d = engine::Director::current()) size = d->getVisibleSize();
  showWeather(kRain, size.width / 2, size.height);
  // Sound goes with a particle that was really made, since removeWeather returns early without one
  // and would never stop it. The sky fade starts either way.
  if (particle) {
    if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound_id = sound->playEffect(kRainSound);
  }
  chnState(kRainSky);
}

void MainState::removeRain() {
  removeWeather();
  chnState(kClearSky);
}

void MainState::showSnow() {}  // snow is switched off

// Both kinds share the particle, sound and sky, so one removal serves both.
void MainState::removeSnow() { removeRain(); }

void MainState::showWeather(const std::string& file, double x, double y) {
  // Clearing first keeps at most one particle on the wheel.
  removeWeather();
  auto wheel = mainLayer.lock();
  if (!wheel) return;
  auto p = display::Particle::create(file + ".plist", x, y);
  if (!p) return;
  wheel->addChild(p, kParticleZ);
  particle = p;
}

void MainState::removeWeather() {
  if (!particle) return;
  particle->removeFromParent();
  particle = nullptr;
  if (sound_id) {
    core::Services* root = core::Services::currentOrNull();
    if (auto* sound = root ? root->find<manager::SoundMgr>() : nullptr) sound->stopEffect(*sound_id);
    sound_id.reset();
  }
}

void MainState::chnState(int b) {
  auto& t = core::timerMgr();
  // The running fade stops even when the check below starts no new one, so two fades never pull at
  // the sky together.
  skyId = t.killTimer(skyId);
  auto sky = skyLayer.lock();
  std::optional<int> a = sky ? sky->getSkyOpacity() : std::nullopt;
  if (!a || b == 0 || b == *a) return;
  int from = *a;
  // Shared, so copies of the callback add to one count.
  auto elapsed = std::make_shared<double>(0);
  skyId = t.startTimer(
      [this, from, b, elapsed](double dt) {
        *elapsed += dt;
        // A straight fade over one second: from 100 to 200, 0.3 s gives 130. A long frame reaching
        // 1.2 s would give 220, and the next line holds it at 200.
        double o = from + (b - from) * *elapsed;
        o = b > from ? std::min<double>(o, b) : std::max<double>(o, b);
        if (auto s = skyLayer.lock()) s->chnOpacity(static_cast<int>(o + 0.5));
        if (*elapsed >= 1) skyId = core::timerMgr().killTimer(skyId);
      },
      0);
}

MainState& mainState() { return core::use<MainState>(); }

}  // namespace game::city
