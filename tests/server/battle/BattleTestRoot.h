#pragma once
// The root that the battle test worlds stand on: a log that keeps every line (channel and
// text), the fixture tables of one folder, and the design-table store. The fight and its
// fighters belong to each world.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/StaticDataMgr.h"

namespace battle_test_support {

class BattleTestRoot {
 public:
  BattleTestRoot(const std::filesystem::path& fixtures, bool fightLog) {
    auto& log = root.emplace<core::LogMgr>();
    if (fightLog) log.open("fight");
    log.setSink([this](std::string_view ch, std::string_view text) {
      printed.push_back(std::string(ch) + "|" + std::string(text));
    });
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{fixtures},
                                  std::filesystem::path());
    root.emplace<server::StaticDataMgr>();
  }
  BattleTestRoot(const BattleTestRoot&) = delete;
  BattleTestRoot& operator=(const BattleTestRoot&) = delete;

  std::vector<std::string> printedOn(std::string_view channel) const {
    std::vector<std::string> out;
    std::string prefix = std::string(channel) + "|";
    for (const std::string& p : printed)
      if (p.rfind(prefix, 0) == 0) out.push_back(p.substr(prefix.size()));
    return out;
  }

  std::vector<std::string> printed;  // declared first: outlives the root's last line
  core::Services root;
};

}  // namespace battle_test_support
