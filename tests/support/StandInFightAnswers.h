#pragma once
// The fight answers of the stand-in game server: it issues the fights it is given as
// PRCommonFightInfo and answers each PQCommonFightClientEnd as the game server does, by
// replaying the client's orders with the battle host over its own design tables.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"
#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"

namespace testing_support {

class StandInFightAnswers {
 public:
  explicit StandInFightAnswers(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  // The check of a report against the fight issued under its id (fight_id kept, coins
  // from the issued list); an unknown fight fails the check.
  trans::PRCommonFightClientEnd check(const trans::PQCommonFightClientEnd& report) {
    trans::PRCommonFightClientEnd r;
    r.fight_id = report.fight_id;
    auto it = issued.find(report.fight_id);
    if (it == issued.end()) {
      r.check_result = 1;
      return r;
    }
    // The host works on a root of its own, as in its own process.
    core::Services host;
    server::SvrConfig(host, {dataDir_, [](std::string_view) {}, false});
    r = server::replayFight({it->second, report}).result;
    r.fight_id = report.fight_id;
    r.coins_list = coins[report.fight_id];
    return r;
  }

  // Answers PQCommonFightClientEnd; false for any other request.
  bool answer(StandInGameServer& s, const trans::AnyMessage& m) {
    if (const auto* q = m.as<trans::PQCommonFightClientEnd>()) {
      reports.push_back(*q);
      s.sendOrdered(check(*q));
      return true;
    }
    if (const auto* q = m.as<trans::PQFightErrorLog>()) {
      errorLogs.push_back(q->data);
      return true;
    }
    return false;
  }

  std::map<std::uint32_t, trans::SFightRecord> issued;
  std::map<std::uint32_t, std::vector<trans::S3UInt32>> coins;
  std::vector<trans::PQCommonFightClientEnd> reports;
  std::vector<trans::SCompressData> errorLogs;

 private:
  std::string dataDir_;
};

}  // namespace testing_support
