#pragma once
// The game server's host environment (server/SvrConfig) and what the host does with a
// fight: read a fight file (fight record, seed, the client's orders and end report),
// replay it, and give the verdict with the replay's own result.
//
// Fight file: one JSON object
//   { "fight":  <SFightRecord>,              fight_id, fight_type, fight_randomseed
//                                             (required), fight_info_list (the sides)
//     "report": <PQCommonFightClientEnd> }   the client's end report: order_list and
//                                             fight_info_list (end sides, guid and hp);
//                                             a file without one has an empty report
// Records are written field by field under their schema names, as trans::toVal gives
// them (core::table2json); a field that is left out takes its default.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Services.h"
#include "server/battle/FightTypes.h"

namespace server {

// g_platform_server: set by the host; nothing reads it.
struct HostEnv {
  bool g_platform_server = true;
};

struct HostConfig {
  std::string dataDir;                          // g_filePath: the folder holding xls/
  std::function<void(std::string_view)> print;  // System.CPrint; stdout when empty
  bool fightLog = false;                        // print the battle's "fight" lines
  // Every line is printed whatever its channel, as the script host's print takes them;
  // false prints only the open channels ("error", "crash", and "fight" with fightLog),
  // which the operator's command line uses.
  bool everyLine = true;
};

// SvrConfig: makes the root a host. Creates LogMgr when missing and sends the printed
// lines to the host's print, sets the data directory, creates the design-table store and
// loads every table, and creates the fight registry.
void SvrConfig(core::Services& root, const HostConfig& config);

struct HostFight {
  trans::SFightRecord fight;
  trans::PQCommonFightClientEnd report;
};

// Reads a fight file; nothing, with the reason in error, when it is not one.
std::optional<HostFight> readHostFight(std::string_view text, std::string* error = nullptr);
std::string writeHostFight(const HostFight& f);

// The client's fight controller in short: builds the fight from the record, sets the
// automatic flags the controller sets (both camps for the arena types, else the left
// camp when leftAuto), then steps and previews until the end. betweenSteps runs after
// every preview (a totem cast on request goes there, then a new preview).
void buildFight(CFightData& fight, const trans::SFightRecord& record);
void playFight(CFightData& fight, bool leftAuto,
               const std::function<void(CFightData&)>& betweenSteps = {});
// The client's end report of a played fight.
trans::PQCommonFightClientEnd clientReport(const CFightData& fight);

struct HostVerdict {
  trans::PRCommonFightClientEnd result;          // check_result 0 or kErrFightCheck
  std::vector<trans::SFightPlayerSimple> sides;  // the replay's end sides
};

// The host's replay check of a fight file on the root's registry and tables.
HostVerdict replayFight(const HostFight& f);

}  // namespace server
