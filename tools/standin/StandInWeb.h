#pragma once
// Stand-ins of the web servers the boot talks to, on 127.0.0.1.
//
// ResourceServer serves, from a data folder:
//   /platform/<name>/notice.txt and /platform/<name>/core   (files of the same paths)
//   /<group>/version.idx   one line per version of "<group>/versions", each with the
//                          SHA-256 of its packet when "<group>/packets/<version>/" exists
//   /<group>/<version>     that folder as a gzip tar archive
// Packets are built once, at start; "@HOST@", "@RESOURCE@" and "@RESOURCE2@" in a
// packet's local_config.json become the addresses given, so a packet moves the client
// to the servers that really run. Nothing of a request's path reaches the file system:
// only the names built at start are served.
//
// AccountServer answers the step, device and error reports ("ok", each recorded), the
// server list (its data folder's "server_list.json", with "@GAME_HOST@" and
// "@GAME_PORT_BASE@" filled in) and the device login of "/platform/<name>/device_login.php":
// the account of the user id must be in its data folder's "accounts.json" with the token
// the desktop platform makes for it; a login it admits gets a fresh session for the
// account's role, written to the issued-logins file the game server stand-in reads.
//
// Each logs one line per request (method, path, status; never the query).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace standin {

using LogLine = std::function<void(const std::string& line)>;

class WebServer {
 public:
  WebServer(std::string name, LogLine log);
  virtual ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds 127.0.0.1 (port 0: any free port) and serves on a thread; false when it cannot
  // bind.
  bool start(int port = 0);
  void stop();
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Requests so far, "GET /path?query" (for tests).
  std::vector<std::string> requests() const;

 protected:
  httplib::Server& server() { return *server_; }
  void record(const std::string& method, const std::string& path, const std::string& query, int status);

 private:
  std::string name_;
  LogLine log_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

class ResourceServer final : public WebServer {
 public:
  struct Addresses {
    std::string host, resource, resource2;  // empty resource: this server
  };
  // Reads the data folder and builds the packets; false (with the reason) when it cannot.
  ResourceServer(std::string dataDir, LogLine log = {});
  bool prepare(const Addresses& addresses, std::string* error = nullptr);
  // The bytes served at a path, for tests ("" when none).
  std::string served(const std::string& path) const;

 private:
  std::string dataDir_;
  mutable std::mutex filesMutex_;
  std::map<std::string, std::string> files_;  // path to bytes
};

class AccountServer final : public WebServer {
 public:
  AccountServer(std::string dataDir, LogLine log = {});
  // The game server's address for the list.
  void setGameServer(const std::string& host, int port);
  // Where admitted logins go ("<role id> <session>" a line, the newest of each role).
  void setIssuedFile(std::string path) { issuedFile_ = std::move(path); }

 private:
  std::string deviceLogin(const std::string& uid, const std::string& token);
  std::string dataDir_;
  std::string issuedFile_;
  std::mutex issuedMutex_;
  std::string gameHost_ = "127.0.0.1";
  int gamePort_ = 17001;
};

// Builds a gzip tar archive of a folder's files (names relative to it, sorted), with
// replacements applied to the text of files named "local_config.json".
std::string packFolder(const std::string& folder, const std::map<std::string, std::string>& replacements);

// The issued-logins file: the session issued to each role, or 0 when none.
std::uint32_t issuedSession(const std::string& file, std::uint32_t roleId);

}  // namespace standin
