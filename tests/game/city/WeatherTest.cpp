// The city's weather: the story's four-step cycle, the 300 s roll with its spell, the
// sky's one-second fade and everything going when the city closes.
#include "CityFixture.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/city/MainState.h"
#include "game/city/view/MainCircle.h"
#include "platform/engine/AudioEngine.h"

namespace {

using namespace city_test;
using game::city::MainState;

struct WeatherTest : CityFixture {
  core::SequenceRandomSource* randomSource = nullptr;
  WeatherTest() {
    // 0.5 draws 5 from 0..10 (rain) and 90 from 60..120.
    randomSource = &t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
    loginAt(30);
    enterMain();
  }
  MainState& weather() { return game::city::mainState(); }
  int sky() { return circle()->getSkyLayer()->getSkyOpacity().value_or(-1); }
  bool rainSounds() {
    for (const auto& [id, e] : engine::audioEngine().getPlayingEffects()) {
      if (e.path.find("ambience_rain") != std::string::npos) return true;
    }
    return false;
  }
  void story() { core::eventMgr().dispatch(core::EventType::ChangeMainState, core::Value(3)); }
  // Long waits in quarter seconds: the timers only need the time to pass.
  void wait(double s) {
    for (double done = 0; done < s; done += 0.25) {
      t.clock->advance(0.25);
      director->tick(0.25);
    }
  }
};

TEST_F(WeatherTest, StoryEventsStepTheCycle) {
  ASSERT_EQ(sky(), 255);
  story();  // 1: rain
  ASSERT_NE(weather().particle, nullptr);
  EXPECT_TRUE(weather().particle->getParent() == circle());
  EXPECT_EQ(weather().particle->getLocalZOrder(), MainState::kParticleZ);
  EXPECT_TRUE(rainSounds());
  seconds(0.5);
  EXPECT_GT(sky(), 120);
  EXPECT_LT(sky(), 255);
  seconds(0.6);
  EXPECT_EQ(sky(), 120);  // linear, one second, ends exactly on the target

  story();  // 2: rain ends
  EXPECT_EQ(weather().particle, nullptr);
  EXPECT_FALSE(rainSounds());
  seconds(1.1);
  EXPECT_EQ(sky(), 255);

  story();  // 3: snow shows nothing
  story();  // 4: nothing to remove, the sky already clear
  EXPECT_EQ(weather().particle, nullptr);
  EXPECT_EQ(sky(), 255);
  EXPECT_EQ(weather().value, 1);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(WeatherTest, StoryEventsOutsideTheCityChangeNothing) {
  story();
  EXPECT_EQ(weather().value, 2);
  scenes->enterScene("common");
  frames(1);
  EXPECT_FALSE(rainSounds());  // the close stopped the rain's sound at once
  EXPECT_EQ(weather().particle, nullptr);
  story();
  EXPECT_EQ(weather().value, 2);  // not advanced either
  enterMain();
  EXPECT_EQ(sky(), 255);  // a new wheel starts clear
  story();                // 2: ends a rain that is not there
  EXPECT_EQ(weather().value, 3);
  EXPECT_EQ(weather().particle, nullptr);
}

TEST_F(WeatherTest, TheRollRainsForItsSpellThenClears) {
  wait(299);
  EXPECT_EQ(weather().particle, nullptr);
  wait(1.5);
  ASSERT_NE(weather().particle, nullptr);
  bool rolled = false;
  for (const auto& line : t.printedOn("debug")) rolled = rolled || line.find(">>>>>Rain>>>>>") != std::string::npos;
  EXPECT_TRUE(rolled);
  wait(88);
  EXPECT_NE(weather().particle, nullptr);
  EXPECT_EQ(sky(), 120);
  wait(3);
  EXPECT_EQ(weather().particle, nullptr);
  EXPECT_EQ(sky(), 255);
}

TEST_F(WeatherTest, ASnowSpellEndsARainAStoryStarted) {
  weather().rollWith(9);  // snow: nothing visible
  EXPECT_EQ(weather().particle, nullptr);
  story();  // 1: rain
  ASSERT_NE(weather().particle, nullptr);
  wait(91);  // the snow spell of 90 s ends: any rain goes, the sky comes back
  EXPECT_EQ(weather().particle, nullptr);
  EXPECT_EQ(sky(), 255);
}

}  // namespace
