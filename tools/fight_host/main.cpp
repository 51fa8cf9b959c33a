// fight_host: the game server's host for one fight, on the command line.
//
//   fight_host --data <dir> --fight <file> [--log]     replay the client's report
//   fight_host --data <dir> --fight <file> --client    play the fight as the client
//                                                       (left camp automatic) and
//                                                       print the complete fight file
//
// <dir> holds the design tables (xls/*.json); <file> is a fight file (see
// src/server/battle/HostEnv.h). The replay prints the verdict (0 or kErrFightCheck), the
// replay's own result and every fighter's end hp; the exit code is 0 when the report was
// accepted, 1 when it was refused, 2 for bad arguments or an unreadable file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/Services.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"
#include "trans/Record.h"
#include "utils/Json.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: fight_host --data <dir> --fight <file> [--log] [--client]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  std::string file;
  bool log = false;
  bool client = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data" && i + 1 < argc)
      data = argv[++i];
    else if (a == "--fight" && i + 1 < argc)
      file = argv[++i];
    else if (a == "--log")
      log = true;
    else if (a == "--client")
      client = true;
    else
      return usage();
  }
  if (data.empty() || file.empty()) return usage();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fight_host: cannot read %s\n", file.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<server::HostFight> fight = server::readHostFight(text.str(), &error);
  if (!fight) {
    std::fprintf(stderr, "fight_host: %s: %s\n", file.c_str(), error.c_str());
    return 2;
  }

  core::Services root;
  server::SvrConfig(root, {data, [](std::string_view t) { std::cerr << t << "\n"; }, log});

  if (client) {
    server::CFightData& f = server::theFightList().initFight(
        fight->fight.fight_id, trans::SInteger{fight->fight.fight_randomseed});
    server::buildFight(f, fight->fight);
    server::playFight(f, true);
    fight->report = server::clientReport(f);
    std::cout << server::writeHostFight(*fight) << "\n";
    return 0;
  }

  server::HostVerdict v = server::replayFight(*fight);
  std::cout << "check_result " << v.result.check_result
            << (v.result.check_result == 0 ? " accepted" : " refused (kErrFightCheck)") << "\n";
  std::cout << "win_camp " << v.result.win_camp << "\n";
  std::cout << "is_roundout " << v.result.is_roundout << "\n";
  for (const auto& side : v.sides)
    for (const auto& f : side.soldier_list)
      std::cout << "fighter " << f.guid << " side " << side.guid << " hp " << f.hp << "\n";
  std::cout << "result " << core::table2json(trans::toValue(v.result)) << "\n";
  return v.result.check_result == 0 ? 0 : 1;
}
