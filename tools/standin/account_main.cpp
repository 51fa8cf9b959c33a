// standin_account --data DIR [--port N] [--game HOST:PORT] [--issued FILE]
// The stand-in account server: prints "port N" once it listens, then a line per request.
#include <string>

#include "Args.h"
#include "StandInWeb.h"

int main(int argc, char** argv) {
  auto args = standin::parseArgs(argc, argv);
  if (!args.count("--data")) {
    std::fprintf(stderr, "usage: standin_account --data DIR [--port N] [--game HOST:PORT] [--issued FILE]\n");
    return 2;
  }
  standin::AccountServer server(args["--data"], standin::say);
  if (args.count("--game")) {
    const std::string game = args["--game"];
    const auto colon = game.rfind(':');
    if (colon == std::string::npos) {
      std::fprintf(stderr, "standin_account: --game takes HOST:PORT\n");
      return 2;
    }
    server.setGameServer(game.substr(0, colon), std::stoi(game.substr(colon + 1)));
  }
  if (args.count("--issued")) server.setIssuedFile(args["--issued"]);
  if (!server.start(args.count("--port") ? std::stoi(args["--port"]) : 0)) {
    std::fprintf(stderr, "standin_account: cannot listen\n");
    return 1;
  }
  standin::say("port " + std::to_string(server.port()));
  standin::waitForStop();
  return 0;
}
