#pragma once
// The fight answers of the stand-in game server for a test that issues the fights itself:
// the stand-in's own fight book (standin/FightAnswers.h) over a data folder of the test's,
// checking each PQCommonFightClientEnd by replaying it with the battle host on a root of
// its own.
#include <cstdint>
#include <string>
#include <utility>

#include "server/battle/HostEnv.h"
#include "standin/FightAnswers.h"
#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"

namespace testing_support {

class StandInFightAnswers {
 public:
  explicit StandInFightAnswers(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  // The check of a report against the fight issued under its id (fight_id kept, coins
  // from the issued list); an unknown fight fails the check.
  trans::PRCommonFightClientEnd check(const trans::PQCommonFightClientEnd& report) {
    // The host works on a root of its own, as in its own process.
    core::Services host;
    server::SvrConfig(host, {dataDir_, [](std::string_view) {}, false});
    return book.check(report);
  }

  // Answers PQCommonFightClientEnd; false for any other request.
  bool answer(StandInGameServer& s, const trans::AnyMessage& m) {
    if (const auto* q = m.as<trans::PQCommonFightClientEnd>()) {
      book.reports.push_back(*q);
      s.sendOrdered(check(*q));
      return true;
    }
    if (const auto* q = m.as<trans::PQFightErrorLog>()) {
      book.errorLogs.push_back(q->data);
      return true;
    }
    return false;
  }

  standin::FightBook book;
  std::map<std::uint32_t, trans::SFightRecord>& issued = book.issued;
  std::map<std::uint32_t, std::vector<trans::S3UInt32>>& coins = book.coins;
  std::vector<trans::PQCommonFightClientEnd>& reports = book.reports;
  std::vector<trans::SCompressData>& errorLogs = book.errorLogs;

 private:
  std::string dataDir_;
};

}  // namespace testing_support
