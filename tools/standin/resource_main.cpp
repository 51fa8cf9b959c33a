// standin_resource --data DIR [--port N] [--host ADDR] [--resource ADDR] [--resource2 ADDR]
// The stand-in resource server: prints "port N" once it listens, then a line per request.
#include <string>

#include "Args.h"
#include "StandInWeb.h"

int main(int argc, char** argv) {
  auto args = standin::parseArgs(argc, argv);
  if (!args.count("--data")) {
    std::fprintf(stderr, "usage: standin_resource --data DIR [--port N] [--host ADDR] [--resource ADDR] [--resource2 ADDR]\n");
    return 2;
  }
  standin::ResourceServer server(args["--data"], standin::say);
  if (!server.start(args.count("--port") ? std::stoi(args["--port"]) : 0)) {
    std::fprintf(stderr, "standin_resource: cannot listen\n");
    return 1;
  }
  std::string why;
  if (!server.prepare({args["--host"], args["--resource"], args["--resource2"]}, &why)) {
    std::fprintf(stderr, "standin_resource: %s\n", why.c_str());
    return 2;
  }
  standin::say("port " + std::to_string(server.port()));
  standin::waitForStop();
  return 0;
}
