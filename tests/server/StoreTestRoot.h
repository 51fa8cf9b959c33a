#pragma once
// A fresh root for store tests: a log that keeps every printed line ("json" opened so its
// lines can be checked), the client's file utilities over a fixture folder, and the store.
// HostStoreRoot is the game server's host instead: a data directory and no file utilities.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"

namespace store_test {

inline const std::string kFixtures = GC_FIXTURES "/xls";
inline const std::string kBroken = GC_FIXTURES "/xls/broken";

struct Line {
  std::string channel;
  std::string text;
  friend bool operator==(const Line&, const Line&) = default;
};

class RootBase {
 public:
  std::vector<std::string> on(std::string_view channel) const {
    std::vector<std::string> out;
    for (const Line& l : lines) {
      if (l.channel == channel) out.push_back(l.text);
    }
    return out;
  }

  std::vector<Line> lines;  // declared first: outlives the root's last log line
  core::Services root;

 protected:
  void startLog() {
    auto& log = root.emplace<core::LogMgr>();
    log.open("json");
    log.setSink([this](std::string_view ch, std::string_view text) {
      lines.push_back({std::string(ch), std::string(text)});
    });
  }
};

class StoreRoot : public RootBase {
 public:
  explicit StoreRoot(const std::string& dataRoot = kFixtures) {
    startLog();
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{dataRoot},
                                  std::filesystem::path());
    store = &root.emplace<server::StaticDataMgr>();
  }
  server::StaticDataMgr* store = nullptr;
};

class HostStoreRoot : public RootBase {
 public:
  explicit HostStoreRoot(const std::string& dataDir) {
    startLog();
    root.emplace<server::HostFilePath>(dataDir);
    store = &root.emplace<server::StaticDataMgr>();
  }
  server::StaticDataMgr* store = nullptr;
};

// LogMgr joins the values of a line, each followed by a blank.
inline std::string logged(std::string_view text) {
  return std::string(text) + " ";
}

}  // namespace store_test
