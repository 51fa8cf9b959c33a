// Sound follows the audio engine through the mixer (on SDL's silent audio driver).
#include "platform/render/Sound.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/FileUtils.h"
#include "platform/engine/AudioEngine.h"
#include "support/TestRoot.h"

namespace {

namespace fs = std::filesystem;

// A second of 8-bit mono silence at 8 kHz.
void writeWav(const fs::path& p) {
  // Each sample takes one byte, so n is at once the sample count, the byte size of the data chunk
  // and, at 8000 samples a second, one second of sound.
  const std::uint32_t n = 8000;
  std::ofstream f(p, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
  // header make 36, so 8036 here.
  u32(36 + n);
  f << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
  f << "data";
  u32(n);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 128; zeros would be full negative
  // deflection.
  std::vector<char> silence(n, static_cast<char>(128));
  f.write(silence.data(), n);
}

TEST(Sound, EffectsAndMusicFollowTheAudioEngine) {
  // SDL picks its driver when audio is initialised, so the hint has to come before Sound is built.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  testing_support::TestRoot t;
  fs::path dir = fs::temp_directory_path() / ("gc_sound_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sound");
  writeWav(dir / "sound/click.wav");
  std::ofstream(dir / "sound/broken.wav") << "not a sound";
  t.root.emplace<core::FileUtils>(std::vector<fs::path>{dir}, dir / "w/");
  render::Sound sound;
  if (!sound.ready()) GTEST_SKIP() << "no audio driver: " << SDL_GetError();
  engine::AudioEngine audio;

  // Looping keeps the one-second clip from running out between the checks.
  int loop = audio.playEffect("sound/click.wav", true);
  audio.playEffect("sound/missing.wav");
  // Each change on the engine is checked only after follow() has carried it to the mixer. The
  // missing file takes no channel, hence 1 and not 2.
  sound.follow(audio);
  EXPECT_EQ(sound.channelsPlaying(), 1);
  audio.pauseEffect(loop);
  sound.follow(audio);
  EXPECT_EQ(sound.channelsPaused(), 1);
  audio.stopEffect(loop);
  sound.follow(audio);
  EXPECT_EQ(sound.channelsPlaying(), 0);

  audio.playMusic("sound/click.wav");
  sound.follow(audio);
  EXPECT_TRUE(sound.musicPlaying());
  audio.pauseMusic();
  sound.follow(audio);
  EXPECT_FALSE(sound.musicPlaying());
  audio.stopMusic();
  sound.follow(audio);
  EXPECT_FALSE(sound.musicPlaying());

  // A missing file is silent; one that does not decode is reported once.
  audio.playEffect("sound/broken.wav");
  // Two requests for the same undecodable file must still give a single error line.
  audio.playEffect("sound/broken.wav");
  sound.follow(audio);
  auto errors = t.printedOn("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sound/broken.wav"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
