#pragma once
// MainState: the weather over the main city. While the city is shown a roll every 300 s
// may bring rain (a particle from the top edge, a sound, the sky fading to 120) for 60 to
// 120 s; snow is rolled too but shows nothing. Story lines step a four-step cycle
// (rain, end rain, snow, end snow) through ChangeMainState; the cycle's position lives for
// the whole run.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Node.h"

namespace game::city {

class MainCircle;
class MainBGLayer;

class MainState {
 public:
  static constexpr double kRollSeconds = 300;
  static constexpr int kSpellMin = 60;
  static constexpr int kSpellMax = 120;
  static constexpr int kRainSky = 120;
  static constexpr int kClearSky = 255;
  static constexpr int kParticleZ = 20;
  static constexpr const char* kRain = "rain";
  static constexpr const char* kRainSound = "sound/ui/ambience_rain.mp3";

  MainState();
  ~MainState();
  MainState(const MainState&) = delete;
  MainState& operator=(const MainState&) = delete;

  void init(MainCircle& wheel);
  void dispose();

  // The roll with a drawn number (0 to 10).
  void rollWith(std::int64_t r);
  // One story step of the cycle.
  void changeState();

  void showRain();
  void removeRain();
  void showSnow();
  void removeSnow();
  void showWeather(const std::string& file, double x, double y);
  void removeWeather();
  // Fades the sky from its present opacity to b over one second.
  void chnState(int b);

  int value = 1;
  std::weak_ptr<MainCircle> mainLayer;
  std::weak_ptr<MainBGLayer> skyLayer;
  engine::NodePtr particle;
  std::optional<manager::SoundMgr::EffectId> sound_id;
  core::TimerId stateId = 0, rainId = 0, snowId = 0, skyId = 0;

 private:
  void stopTimers();
  core::EventMgr::Handler onChange_;
  bool listening_ = false;
};

MainState& mainState();

}  // namespace game::city
