// The built client program, seen off screen: it boots through the demo's stand-ins, logs
// the demo account in and writes a lit picture of each screen it reaches, the city last.
// This is the path `scripts/run --screenshots DIR` takes, start-up included.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/DemoWorld.h"
#include "platform/render/Run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The share of the picture's pixels lit above near-black (a channel over 24); -1 when it
// cannot be read.
double litShare(const fs::path& png) {
  SDL_Surface* raw = IMG_Load(png.string().c_str());
  if (!raw) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return -1;
  long lit = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) lit += std::max({row[4 * x], row[4 * x + 1], row[4 * x + 2]}) > 24 ? 1 : 0;
  }
  double share = static_cast<double>(lit) / (static_cast<double>(s->w) * s->h);
  // Fewer than 30 colours is a cover, not a screen: counted as dark.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    rgba.insert(rgba.end(), row, row + 4 * s->w);
  }
  if (!render::litFrame(rgba, s->w, s->h)) share = std::min(share, 0.0);
  SDL_FreeSurface(s);
  return share;
}

struct ClientProgram : testing_support::DemoWorld {
  ClientProgram() : DemoWorld("client_program") {}

  // Runs the program to its end while the game stand-in answers; its exit status.
  int run(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<std::string> all{GC_CLIENT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (true) {
      game.pollFor(std::chrono::milliseconds(5));
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -2;
      }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ClientProgram, BootsLogsInAndPicturesEveryScreenUpToTheCity) {
  // Outside the scratch folder: a failing run keeps its pictures there.
  const fs::path shots = fs::temp_directory_path() / ("gc_client_program_shots_" + std::to_string(::getpid()));
  const fs::path output = dir / "client.log";
  fs::remove_all(shots);
  const int status = run({"--res", GC_SOURCE_DIR "/res", "--write", (dir / "w").string() + "/", "--config",
                          (dir / "config").string(), "--boot", "--login",
                          GC_SOURCE_DIR "/demo/accounts/established.login.json", "--screenshots",
                          shots.string(), "--seconds", "12"},
                         output);
  const std::string log = readAll(output);
  if (log.find("cannot draw") != std::string::npos) GTEST_SKIP() << "no OpenGL context off screen here";
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(log.find("start-up failed"), std::string::npos) << log;
  // The boot's screen, the login and the city at least, each lit.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(shots)) names.push_back(e.path().filename().string());
  for (const char* expected : {"preload.png", "main.png"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end())
        << expected << " among " << ::testing::PrintToString(names);
  }
  for (const auto& name : names) {
    EXPECT_GE(litShare(shots / name), 0.10) << name << " is dark (kept in " << shots << ")";
  }
  if (!HasFailure()) fs::remove_all(shots);
}

}  // namespace
