#pragma once
// MorvaneMgr: the maker's data reports (account, role and level milestones) and, on the
// maker's own platform only, its advertising reports. Each report is a signed form post
// ("data=" + Base64 of the URL-encoded fields + "&sign=" + SHA-256 hex of the Base64 text
// and the signing key), stored under the device key "morvanemgr" before it is sent and
// removed once the service answers, so unanswered reports go out again at the next start.
//
// Configuration (`Config.data`): "report_url" (the reporting service's base address),
// "ad_url" (the advertising service's), "report_key" (the signing key, never logged).
// Nothing is sent or stored in a debug configuration, for a server id of 0 or for a build
// group without a group id. The queue is capped: the oldest entry goes first.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class MorvaneMgr {
 public:
  static constexpr const char* GAME_ID = "10007";
  static constexpr int RETRY_TIMES = 2;
  static constexpr const char* kLocalKey = "morvanemgr";
  static constexpr std::size_t kMaxQueue = 256;
  static const std::map<std::string, int, std::less<>>& GROUP_MAP();

  struct Entry {
    std::string url, content;
    bool operator==(const Entry&) const = default;
  };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  MorvaneMgr();  // sends what the last run left, then the install report of a new device
  MorvaneMgr(const MorvaneMgr&) = delete;
  MorvaneMgr& operator=(const MorvaneMgr&) = delete;

  void user_register();
  void role_create(const std::string& name, int job, std::int64_t time);
  void role_login(std::uint32_t level);
  void role_upgrade(std::uint32_t level);
  void user_login();
  void ad_active();
  void ad_reg();
  void ad_login();
  void ad_pay(const std::string& orderId, const std::string& amount, const std::string& payPlatform);
  void ad_update_level(std::uint32_t level);

  void sendData(const std::string& name, Fields fields);
  void sendADData(const std::string& action, Fields fields);
  void doSendData(const std::string& url, const Fields& fields);
  void doUrlRequest(int pass, const std::string& url, const std::string& content);

  // "data=" + payload + "&sign=" + signature.
  static std::string signedContent(const Fields& fields, const std::string& key);
  // The service's answer as the loop reads it: none when it is not a JSON object.
  static std::optional<bool> answerSuccess(const std::string& body);

  const std::vector<Entry>& queue() const { return DATA; }

 private:
  void save() const;
  void onAnswer(int pass, const std::string& url, const std::string& content, const std::string& body);
  Fields deviceFields() const;
  std::vector<Entry> DATA;
};

MorvaneMgr& morvaneMgr();

}  // namespace game
