#pragma once
// LoadingData: the login screen's model. The server list as read (rows of id, name, host,
// port base, state; the port is the base plus 17000, the id standing in for a missing or
// zero base), the server the login screen offers and the account typed or registered.
// It survives a logout. The saved choice (device key "loading") keeps the server id and
// the account name only, never a password.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace game {

struct ServerEntry {
  std::int64_t id = 0;
  std::string name;
  std::string host;
  std::int64_t port = 0;
  int state = 1;  // 1 normal, 2 new, 3 hot, 4 maintenance

  core::Value toValue() const;
  bool operator==(const ServerEntry&) const = default;
};

struct LoginAccount {
  std::string id = "0";
  std::string name;
  std::string pwd;
};

class LoadingData {
 public:
  static constexpr std::int64_t kPortOffset = 17000;
  static constexpr const char* kSavedKey = "loading";

  // The list's entries in order; none when the text is not a list (no `data` member).
  // Rows that are no list, lack a name or host, or whose port falls outside 1..65535 are
  // dropped with an "error" line.
  static std::optional<std::vector<ServerEntry>> parseServerList(const std::string& text);

  // Applies the saved choice (a JSON text; missing, empty or unreadable: nothing), then
  // falls back to the newest server.
  void chooseServer(const std::optional<std::string>& saved);
  // The saved choice for the current server and account name.
  std::string savedChoice() const;

  std::vector<ServerEntry> serverList;
  std::optional<ServerEntry> lastServer;
  LoginAccount account;
};

LoadingData& loadingData();

}  // namespace game
