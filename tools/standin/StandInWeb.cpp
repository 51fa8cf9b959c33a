/*
 * Runs small HTTP servers on the local machine that stand in for the resource, account and payment
 * services. WebServer owns the listening thread and the list of requests; the two derived servers
 * register their handlers in their constructors. ResourceServer answers from a map in memory that
 * prepare() fills, while AccountServer reads its data files again as requests need them. A login
 * leaves its session in the issued file, where issuedSession() finds it, and a paid order is
 * appended to a second file named after that one. Handlers run on the HTTP library's threads, so
 * the request list, the file map and the writing of both files are guarded by mutexes.
 */
#include "StandInWeb.h"

#include <archive.h>
#include <archive_entry.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/device/Crypto.h"
#include "platform/sdk/PayOrder.h"

namespace standin {

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string, not an error. Callers build on
// that: an empty key refuses, an empty server list is a 404, and empty JSON parses to a discarded
// value. Binary mode keeps packet bytes unchanged.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string replaced(std::string text, const std::map<std::string, std::string>& replacements) {
  for (const auto& [from, to] : replacements) {
    // The search goes on behind the inserted text, so a value that contains its own placeholder
    // cannot loop for ever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

// Write callback of libarchive: out is the string given to archive_write_open(), and returning n
// reports the whole block as written.
la_ssize_t appendTo(archive*, void* out, const void* data, std::size_t n) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), n);
  return static_cast<la_ssize_t>(n);
}

}  // namespace

std::string packFolder(const std::string& folder, const std::map<std::string, std::string>& replacements) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  // Directory iteration has no set order; sorting fixes the order of the entries in the archive.
  std::sort(files.begin(), files.end());
  std::string out;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  // Keeps libarchive from padding the last block of the output.
  archive_write_set_bytes_in_last_block(a, 1);
  archive_write_open(a, &out, nullptr, &appendTo, nullptr);
  for (const auto& f : files) {
    const std::string name = fs::relative(f, folder).generic_string();
    std::string body = readFile(f);
    // Placeholders are filled in only in files of this name; other files are packed byte for byte.
    if (f.filename() == "local_config.json") body = replaced(body, replacements);
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    // The size must be that of the text after replacement: the header is written before the data
    // and announces its length.
    archive_entry_set_size(e, static_cast<la_int64_t>(body.size()));
    archive_entry_set_mtime(e, 0, 0);
    archive_write_header(a, e);
    archive_write_data(a, body.data(), body.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

WebServer::WebServer(std::string name, LogLine log)
    : name_(std::move(name)), log_(std::move(log)), server_(std::make_unique<httplib::Server>()) {}

WebServer::~WebServer() { stop(); }

// Port 0 lets the system choose a free port; any other port is used as given or the start fails.
// Binding happens before the thread is made, so on failure false comes back with no thread to
// join.
bool WebServer::start(int port) {
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) return false;
  // Set once listening has ended, so that the wait below also finishes when the loop fails at once
  // and never reports itself as running. The thread holds its own share of the flag.
  auto done = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, done] {
    server_->listen_after_bind();
    *done = true;
  });
  // A stop before the listening loop runs is lost, and its join would then wait for ever.
  while (!server_->is_running() && !*done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void WebServer::stop() {
  // Makes a repeated stop, or one without a start, do nothing.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::vector<std::string> WebServer::requests() const {
  // The caller gets a copy made under the lock, as handlers may be adding entries meanwhile.
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void WebServer::record(const std::string& method, const std::string& path, const std::string& query, int status,
                       const std::string& note) {
  {
    // The lock covers only the list. It is released before the log function runs, so that function
    // may call requests() without a deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(method + " " + path + (query.empty() ? "" : "?" + query));
  }
  if (log_) log_(name_ + " " + method + " " + path + " " + std::to_string(status) + (note.empty() ? "" : ": " + note));
}

namespace {

// Joins the parsed parameters for the record only; names and values are not escaped again.
std::string queryOf(const httplib::Request& req) {
  std::string q;
  for (const auto& [k, v] : req.params) {
    if (!q.empty()) q += '&';
    q += k + "=" + v;
  }
  return q;
}

}  // namespace

ResourceServer::ResourceServer(std::string dataDir, LogLine log)
    : WebServer("resource", std::move(log)), dataDir_(std::move(dataDir)) {
  server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(filesMutex_);
    // The path is only a key into the map and is not looked up on disk. Until prepare() has
    // succeeded, the map is empty and requests get a 404.
    auto it = files_.find(req.path);
    if (it == files_.end()) {
      res.status = 404;
    } else {
      res.status = 200;
      res.set_content(it->second, "application/octet-stream");
    }
    record("GET", req.path, "", res.status);
  });
}

bool ResourceServer::prepare(const Addresses& addresses, std::string* error) {
  // Built aside and moved in at the end under the lock, so requests see either the old set or the
  // new one. A failed prepare() leaves the old files in service.
  std::map<std::string, std::string> files;
  // The closing @ matters: it keeps @RESOURCE@ from matching the start of @RESOURCE2@.
  const std::map<std::string, std::string> replacements = {
      {"@HOST@", addresses.host},
      {"@RESOURCE@", addresses.resource.empty() ? address() : addresses.resource},
      {"@RESOURCE2@", addresses.resource2.empty() ? address() : addresses.resource2}};
  std::error_code ec;
  const fs::path platforms = fs::path(dataDir_) / "platform";
  if (fs::is_directory(platforms, ec)) {
    for (const auto& p : fs::directory_iterator(platforms)) {
      for (const char* leaf : {"notice.txt", "core"}) {
        if (fs::is_regular_file(p.path() / leaf)) {
          files["/platform/" + p.path().filename().string() + "/" + leaf] = readFile(p.path() / leaf);
        }
      }
    }
  }
  // With the error code, a data folder that cannot be opened gives an empty loop, which then ends
  // in the "nothing to serve" error below. Folders without a versions file are passed over.
  for (const auto& g : fs::directory_iterator(dataDir_, ec)) {
    const fs::path versions = g.path() / "versions";
    if (!g.is_directory() || !fs::is_regular_file(versions)) continue;
    const std::string group = g.path().filename().string();
    std::istringstream lines(readFile(versions));
    std::string index;
    // A version with a packet folder gets a line with its name and the packet's SHA-256; one
    // without gets its name alone. With 1.0 and 1.1 listed and a folder only for 1.1, the index
    // has "1.0" and then "1.1" with a hash.
    for (std::string v; std::getline(lines, v);) {
      if (v.empty()) continue;
      const fs::path folder = g.path() / "packets" / v;
      std::string line = v;
      if (fs::is_directory(folder)) {
        std::string packet = packFolder(folder.string(), replacements);
        // The hash is taken from the very bytes that are served, and before the next line moves
        // them away.
        line += " " + device::crypto::sha256Hex(packet);
        files["/" + group + "/" + v] = std::move(packet);
      }
      index += line + "\n";
    }
    files["/" + group + "/version.idx"] = index;
  }
  if (files.empty()) {
    if (error) *error = "nothing to serve in " + dataDir_;
    return false;
  }
  std::lock_guard<std::mutex> lock(filesMutex_);
  files_ = std::move(files);
  return true;
}

// An unknown path and a file without content both give an empty string.
std::string ResourceServer::served(const std::string& path) const {
  std::lock_guard<std::mutex> lock(filesMutex_);
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : it->second;
}

AccountServer::AccountServer(std::string dataDir, LogLine log)
    : WebServer("account", std::move(log)), dataDir_(std::move(dataDir)) {
  for (const char* report : {"/device_info_log.php", "/device_loading_log.php", "/device_error_log.php"}) {
    server().Get(report, [this](const httplib::Request& req, httplib::Response& res) {
      res.status = 200;
      res.set_content("ok", "text/plain");
      record("GET", req.path, queryOf(req), res.status);
    });
  }
  server().Get("/get_server_list.php", [this](const httplib::Request& req, httplib::Response& res) {
    // Read again for each request, so an edited list takes effect without a restart.
    std::string list = readFile(fs::path(dataDir_) / "server_list.json");
    if (list.empty()) {
      res.status = 404;
    } else {
      // The base is the game port less 17000: port 18001 is written as 1001.
      list = replaced(list, {{"@GAME_HOST@", gameHost_}, {"@GAME_PORT_BASE@", std::to_string(gamePort_ - 17000)}});
      res.status = 200;
      res.set_content(list, "application/json");
    }
    record("GET", req.path, queryOf(req), res.status);
  });
  // The maker's reporting service: a report is accepted when its signature is the SHA-256
  // of its Base64 payload and the key of the data folder's "report_key".
  server().Post(R"(/(user_register|role_create|role_login|role_upgrade|user_login)\.php)",
                [this](const httplib::Request& req, httplib::Response& res) {
                  // Line ends at the end of the key file are cut off, since they would otherwise
                  // become part of the hashed text.
                  std::string key = readFile(fs::path(dataDir_) / "report_key");
                  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
                  const std::string& body = req.body;
                  const auto amp = body.find("&sign=");
                  // The body has to be "data=", the payload, "&sign=" and the signature; 5 and 6
                  // are the lengths of the two marks. The shape is tested first, so the cuts are
                  // made only when both marks were found. A missing key makes the answer false.
                  // The status is 200 either way, and the body carries the verdict.
                  const bool ok = body.rfind("data=", 0) == 0 && amp != std::string::npos && !key.empty() &&
                                  device::crypto::sha256Hex(body.substr(5, amp - 5) + key) == body.substr(amp + 6);
                  res.status = 200;
                  res.set_content(ok ? R"({"success":true})" : R"({"success":false})", "application/json");
                  record("POST", req.path, ok ? "signed" : "bad signature", res.status);
                });
  server().Post(R"(/platform/[A-Za-z0-9_-]+/pay_callback\.php)", [this](const httplib::Request& req,
                                                                      httplib::Response& res) {
    const PayVerdict v = payCallback(req.body);
    res.status = v.status;
    res.set_content(v.body, "application/json");
    record("POST", req.path, "", res.status, v.note);
  });
  server().Get(R"(/platform/[A-Za-z0-9_-]+/device_login\.php)", [this](const httplib::Request& req,
                                                                      httplib::Response& res) {
    res.status = 200;
    res.set_content(deviceLogin(req.get_param_value("uid"), req.get_param_value("token")), "application/json");
    // The token stays out of the record.
    record("GET", req.path, "uid=" + req.get_param_value("uid") + "&server_id=" + req.get_param_value("server_id"),
           res.status);
  });
}

// The checks run from the signature to the order's shape, the role, the pay switch and the price.
// Only an order that passes them all reaches the paid-orders file, and a refusal writes nothing
// there. The note goes to the log, while the sender sees only the status and the plain verdict.
AccountServer::PayVerdict AccountServer::payCallback(const std::string& body) {
  const auto refuse = [](int status, std::string note) {
    return PayVerdict{status, nlohmann::json{{"success", false}}.dump(), "refused: " + std::move(note)};
  };
  std::string key = readFile(fs::path(dataDir_) / "pay_key");
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  if (key.empty()) return refuse(403, "no pay key in the data folder");
  const auto payload = sdk::pay_order::opened(body, key);
  if (!payload) return refuse(403, "unsigned or badly signed order");
  const auto order = sdk::pay_order::orderOf(*payload);
  if (!order) return refuse(400, "not an order");
  const std::string what = "order " + order->id + " of role " + std::to_string(order->rid);
  bool knownRole = false, payOn = false;
  // Parsing without exceptions: a missing or broken file gives a value that is no array, so the
  // role counts as unknown.
  const auto accounts = nlohmann::json::parse(readFile(fs::path(dataDir_) / "accounts.json"), nullptr, false);
  if (accounts.is_array()) {
    for (const auto& a : accounts) {
      if (!a.is_object() || a.value("rid", 0u) != order->rid) continue;
      knownRole = true;
      // The login's "pay" switch: purchases are allowed only while it is 1 (1 when absent).
      const auto sw = a.find("pay");
      payOn = sw == a.end() || (sw->is_number_integer() && sw->get<std::int64_t>() == 1);
    }
  }
  if (!knownRole || order->rid == 0) return refuse(400, what + ": no such role");
  if (!payOn) return refuse(403, what + ": purchases are switched off for the account");
  // The prices of the packaged design rows (cells are texts or numbers).
  bool knownPrice = false;
  // Two levels above the data folder: for a/b/c the prices come from a/res/xls/Pay.json.
  const auto pays = nlohmann::json::parse(
      readFile(fs::path(dataDir_).parent_path().parent_path() / "res/xls/Pay.json"), nullptr, false);
  if (pays.is_object() && pays.contains("Array") && pays["Array"].is_array()) {
    for (const auto& row : pays["Array"]) {
      if (!row.is_object() || !row.contains("pay")) continue;
      const auto& cell = row["pay"];
      // Stays at or below 0 for a cell that is no number, since strtod() gives 0 for plain text;
      // the test for a price above 0 then rules the row out.
      double price = -1;
      if (cell.is_number()) price = cell.get<double>();
      if (cell.is_string()) price = std::strtod(cell.get<std::string>().c_str(), nullptr);
      knownPrice = knownPrice || (price > 0 && price == order->price);
    }
  }
  if (!knownPrice) return refuse(400, what + ": no offer at that price");
  const auto price = static_cast<std::uint32_t>(order->price);
  if (issuedFile_.empty()) return refuse(400, what + ": no paid-orders file to write");
  // Held across both the search and the append. Otherwise two callbacks for one order arriving
  // together could both miss it and both be written.
  std::lock_guard<std::mutex> lock(paidMutex_);
  const std::string file = paidOrdersFile(issuedFile_);
  std::istringstream lines(readFile(file));
  for (std::string id, rest; lines >> id && std::getline(lines, rest);) {
    if (id == order->id) {
      // A repeated order is answered as a success, but no second line is written.
      return {200, nlohmann::json{{"success", true}, {"repeated", true}}.dump(), what + ": repeated, not credited again"};
    }
  }
  std::ofstream out(file, std::ios::app);
  out << order->id << ' ' << order->rid << ' ' << price << '\n';
  // Flushed before the test, because a write error may show only when the buffer goes out.
  out.flush();
  if (!out) return refuse(400, what + ": the paid-orders file cannot be written");
  return {200, nlohmann::json{{"success", true}}.dump(), what + ", " + std::to_string(price) + " yuan: paid"};
}

std::string paidOrdersFile(const std::string& issuedFile) { return issuedFile + ".paid"; }

std::string AccountServer::deviceLogin(const std::string& uid, const std::string& token) {
  // The same answer for an unknown account, a wrong token and missing input, so the client cannot
  // tell them apart.
  auto refuse = [] { return nlohmann::json{{"code", 10}, {"msg", "账号或密码错误"}}.dump(); };
  const auto accounts = nlohmann::json::parse(readFile(fs::path(dataDir_) / "accounts.json"), nullptr, false);
  if (!accounts.is_array() || uid.empty() || token.empty()) return refuse();
  for (const auto& a : accounts) {
    if (!a.is_object() || a.value("uid", "") != uid) continue;
    if (a.value("token", "") != token) return refuse();
    const std::uint32_t rid = a.value("rid", 0u);
    // One generator per thread, as handlers may run side by side and std::mt19937 has no locking
    // of its own.
    static thread_local std::mt19937 random{std::random_device{}()};
    // Starts at 1 because issuedSession() returns 0 for a role without a session.
    const std::uint32_t session = std::uniform_int_distribution<std::uint32_t>(1, 0x7FFFFFFF)(random);
    if (!issuedFile_.empty()) {
      std::lock_guard<std::mutex> lock(issuedMutex_);
      // The whole file is read and written back with this role's entry replaced, so a new login
      // supersedes the earlier session. The lock keeps two logins from losing each other's entry.
      std::map<std::uint32_t, std::uint32_t> issued;
      std::istringstream lines(readFile(issuedFile_));
      for (std::uint32_t r = 0, s = 0; lines >> r >> s;) issued[r] = s;
      issued[rid] = session;
      const std::string tmp = issuedFile_ + ".tmp";
      {
        // The inner block closes the stream, and so writes out its buffer, before the rename.
        // Going through a second file means that a reader never meets a half-written list.
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& [r, s] : issued) out << r << ' ' << s << '\n';
      }
      fs::rename(tmp, issuedFile_);
    }
    return nlohmann::json{{"code", 0},
                          {"msg", ""},
                          {"data",
                           {{"aid", a.value("aid", 0u)}, {"rid", rid}, {"session", session}, {"pay", a.value("pay", 1)},
                            {"weixin", 0}, {"guanwang", "1"}}}}
        .dump();
  }
  return refuse();
}

// Reads the file on each call, so it sees the latest login; 0 means that the role has no session
// or the file cannot be read.
std::uint32_t issuedSession(const std::string& file, std::uint32_t roleId) {
  std::istringstream lines(readFile(file));
  for (std::uint32_t r = 0, s = 0; lines >> r >> s;) {
    if (r == roleId) return s;
  }
  return 0;
}

// These values fill the placeholders of the server list from the next request on.
void AccountServer::setGameServer(const std::string& host, int port) {
  gameHost_ = host;
  gamePort_ = port;
}

}  // namespace standin
