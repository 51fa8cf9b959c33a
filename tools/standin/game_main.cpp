// standin_game --data DIR --issued FILE [--port N]
// The stand-in game server: prints "port N" once it listens, then a line per request.
#include <string>

#include "Args.h"
#include "GameStandIn.h"

int main(int argc, char** argv) {
  auto args = standin::parseArgs(argc, argv);
  if (!args.count("--data") || !args.count("--issued")) {
    std::fprintf(stderr, "usage: standin_game --data DIR --issued FILE [--port N]\n");
    return 2;
  }
  try {
    const int port = args.count("--port") ? std::stoi(args["--port"]) : 0;
    if (port < 0 || port > 65535) throw std::out_of_range("port");
    standin::GameStandIn server(args["--data"], args["--issued"], standin::say, static_cast<std::uint16_t>(port));
    standin::say("port " + std::to_string(server.port()));
    std::signal(SIGINT, [](int) { standin::stopRequested = 1; });
    std::signal(SIGTERM, [](int) { standin::stopRequested = 1; });
    while (!standin::stopRequested) server.pollFor(std::chrono::milliseconds(50));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "standin_game: %s\n", e.what());
    return 1;
  }
  return 0;
}
