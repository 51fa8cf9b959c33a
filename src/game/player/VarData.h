#pragma once
// VarData: the server variables of the player (`gameData.user.var_map`): reads, the
// optimistic client change ("var set"), and the replies PRVarMap and PRVarSet.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class VarData {
 public:
  explicit VarData(ReplyTable& call);
  ~VarData();

  static std::map<std::string, trans::SUserVar>& getVarData();
  // 0 when absent; reading adds nothing.
  static std::uint32_t getVar(std::string_view key);
  // A reader that wants later reads to find the key puts a local entry {0, 0} first.
  static std::uint32_t getVarOrPut(std::string_view key);
  // Stores {value, timelimit} at once, then runs "var set".
  static void setVar(std::string_view key, std::uint32_t value, std::uint32_t timelimit = 0);
  static void changeMapForVar(std::map<std::string, trans::SUserVar>& map, const std::string& key,
                              std::uint32_t setType, const trans::SUserVar& entry);
};

}  // namespace game
