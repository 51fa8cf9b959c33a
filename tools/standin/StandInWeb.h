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
// It also answers the stand-in payment's callback "/platform/<name>/pay_callback.php"
// (POST, the signed order of platform/sdk/PayOrder.h under the data folder's "pay_key"):
// a new order of a role of "accounts.json" at a price that is a `Pay` row of res/xls is
// written to the paid-orders file (see paidOrdersFile) for the game server stand-in to
// credit, 200 {"success":true}; an order id already there is 200 again and written once;
// a missing or bad signature (403), an account whose login "pay" switch is not 1 (403),
// bad JSON, an unknown role or price (400) write nothing.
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
  // One log line; a note, when given, ends it.
  void record(const std::string& method, const std::string& path, const std::string& query, int status,
              const std::string& note = {});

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
  // Where admitted logins go ("<role id> <session>" a line, the newest of each role);
  // the paid orders go beside it (paidOrdersFile).
  void setIssuedFile(std::string path) { issuedFile_ = std::move(path); }

  struct PayVerdict {
    int status = 400;
    std::string body, note;  // the note is the log line's end: never the key or a signature
  };
  // The pay callback's answer to a request body (written to the paid-orders file when new).
  PayVerdict payCallback(const std::string& body);

 private:
  std::string deviceLogin(const std::string& uid, const std::string& token);
  std::string dataDir_;
  std::string issuedFile_;
  std::mutex issuedMutex_, paidMutex_;
  std::string gameHost_ = "127.0.0.1";
  int gamePort_ = 17001;
};

// Builds a gzip tar archive of a folder's files (names relative to it, sorted), with
// replacements applied to the text of files named "local_config.json".
std::string packFolder(const std::string& folder, const std::map<std::string, std::string>& replacements);

// The issued-logins file: the session issued to each role, or 0 when none.
std::uint32_t issuedSession(const std::string& file, std::uint32_t roleId);

// The paid-orders file beside an issued-logins file: "<order id> <role id> <price>" a line,
// each order once, in the order they were paid.
std::string paidOrdersFile(const std::string& issuedFile);

}  // namespace standin
