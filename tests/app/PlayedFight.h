#pragma once
// The client's play of a fight the stand-in issued: the simulation on the stand-in's
// tables with the left side automatic, and the end report the client would send.
#include "StandInTables.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"
#include "trans/gen/Records.h"

namespace testing_support {

inline trans::PQCommonFightClientEnd playedReport(standin::StandInTables& tables,
                                                  const trans::SFightRecord& record) {
  standin::StandInTables::Use host(tables);
  auto& fight =
      server::theFightList().initFight(record.fight_id, trans::SInteger{record.fight_randomseed});
  server::buildFight(fight, record);
  server::playFight(fight, true);
  auto report = server::clientReport(fight);
  server::theFightList().delFight(record.fight_id);
  return report;
}

}  // namespace testing_support
