#pragma once
// CommandLine: the client program's options. A value that is not what the option takes,
// an unknown option or a resource folder that does not exist is an error with the usage,
// never a silent default.
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"

namespace app {

struct CommandLine {
  GameOptions options;
  double seconds = 3.0;  // of headless frames after the start-up
  bool secondsGiven = false;
  bool help = false;
  // Seen: in a window, and/or pictures into a folder (off screen without a window).
  bool window = false;
  std::string screenshots;
  double shotEvery = 0;
  // Which OpenGL a seen run asks for: "auto" (ES 2, else 3.3 core), "es2" or "core".
  std::string gl = "auto";
};

struct CommandLineResult {
  std::optional<CommandLine> line;  // none when error holds the reason
  std::string error;
};

inline constexpr const char* kUsage =
    "usage: client [--headless | --window] [--screenshots DIR [--shot-every N]] [--gl API]\n"
    "              [--res DIR]\n"
    "              [--write DIR] [--config DIR] [--boot [--login FILE] [--play FILE]] [--seconds N]\n"
    "              [--all-logs]\n"
    "              [--help]\n"
    "  --window      draw in a window (until it is closed, or for --seconds)\n"
    "  --screenshots DIR  a PNG of each scene and window shown, into DIR (off screen\n"
    "                without --window)\n"
    "  --shot-every N     and one every N seconds of play\n"
    "  --gl API      the OpenGL a seen run draws with: auto (ES 2, else 3.3 core; the\n"
    "                default), es2 or core\n"
    "  --res DIR     packaged resources (default: res)\n"
    "  --write DIR   writable folder (default: run/)\n"
    "  --config DIR  a folder searched before everything else (a deployment's\n"
    "                local_config.json and platform_config.json); may be repeated\n"
    "  --boot        update the resources and fetch the server list from the configured\n"
    "                servers first; frames then run in real time\n"
    "  --login FILE  type the account of FILE ({\"account\": ..., \"password\": ...}) into\n"
    "                the login window and tap login\n"
    "  --play FILE   follow the play script of FILE: each step waits for a scene, window,\n"
    "                tutorial step or node to show, then taps it or leaves the scene\n"
    "  --seconds N   seconds of headless frames after the start-up (default: 3; 0 to 86400)\n"
    "  --all-logs    print every log channel\n"
    "exit status: 0 ran, 1 the start-up failed, 2 bad command line, 3 the boot stopped on a\n"
    "fatal box, 4 a --login run ended without the player record\n";

CommandLineResult parseCommandLine(const std::vector<std::string>& args);

}  // namespace app
