// The ledger's accounts are checked, not trusted. Over the composed client's own accounts
// (every feature registered): every request the code names has an account (plain, waited,
// or never refused, with why), every error key of the catalogue is listed by some request's
// account or is said to end no request (with why), and every name an account uses is the
// catalogue's. Each check names the first thing unaccounted for.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "game/session/WaitedRequests.h"
#include "support/ScratchDir.h"
#include "support/SourceText.h"
#include "trans/Registry.h"

namespace {

using game::WaitedRequests;

struct LedgerAccountsTest : ::testing::Test {
  std::filesystem::path dir = testing_support::scratchDir("ledger_accounts");
  std::unique_ptr<app::Game> client;
  WaitedRequests* ledger = nullptr;

  void SetUp() override {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir / "w";
    o.logSink = [](std::string_view, std::string_view) {};
    client = std::make_unique<app::Game>(o);
    client->start();
    ledger = client->services().find<WaitedRequests>();
    ASSERT_NE(ledger, nullptr);
  }
  void TearDown() override {
    client.reset();
    std::filesystem::remove_all(dir);
  }

  // The code without its string literals: a request is sent as its record's type, and a
  // name in a text (a log line, a why) sends nothing.
  static std::string withoutStrings(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\'' && i + 2 < text.size()) {  // a character literal, '"' among them
        const std::size_t end = text.find('\'', i + (text[i + 1] == '\\' ? 3 : 2));
        out.append(text, i, end == std::string::npos ? std::string::npos : end - i + 1);
        i = end == std::string::npos ? text.size() : end;
        continue;
      }
      if (text[i] != '"') {
        out += text[i];
        continue;
      }
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      out += "\"\"";
    }
    return out;
  }
  // The catalogue's requests that the code names as records: sent, re-sent or waited for.
  static std::set<std::string> requestsTheCodeNames() {
    static const std::regex request(R"(\bPQ[A-Z]\w*)");
    std::set<std::string> names;
    for (const char* layer : {"game", "app", "manager", "preload"}) {
      for (const auto& [path, source] : testing_support::readSources(std::string(GC_SOURCE_DIR "/src/") + layer)) {
        const std::string text = withoutStrings(source);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), request); it != std::sregex_iterator(); ++it) {
          const trans::RecordInfo* info = trans::findRecord(it->str());
          if (info && info->isMessage()) names.insert(it->str());
        }
      }
    }
    return names;
  }
};

// The connection's own re-send request goes out raw, beside the session's stamp, so it is on
// no ledger; its one refusal, kErrSystemResend, is fatal.
const std::set<std::string, std::less<>> kRawSends = {"PQSystemResend"};

TEST_F(LedgerAccountsTest, EveryRequestTheCodeNamesHasAnAccount) {
  std::vector<std::string> missing;
  for (const std::string& kind : requestsTheCodeNames()) {
    if (!kRawSends.contains(kind) && !ledger->described(kind)) missing.push_back(kind);
  }
  EXPECT_EQ(missing, std::vector<std::string>{})
      << "the first request with no account: " << (missing.empty() ? "" : missing.front());
}

TEST_F(LedgerAccountsTest, EveryErrorKeyEndsARequestOrSaysWhyNone) {
  std::set<std::string, std::less<>> listed;
  for (const auto& [kind, account] : ledger->accounts()) listed.insert(account.refusals.begin(), account.refusals.end());
  std::vector<std::string> missing, both;
  for (const trans::ConstInfo& err : trans::allErrs()) {
    const std::string key(err.name);
    const bool ofNoRequest = ledger->keysOfNoRequest().contains(key);
    if (!listed.contains(key) && !ofNoRequest) missing.push_back(key);
    // A key some request lists can end that request: it is no key of no request.
    if (listed.contains(key) && ofNoRequest) both.push_back(key);
  }
  EXPECT_EQ(missing, std::vector<std::string>{})
      << "the first key no account lists: " << (missing.empty() ? "" : missing.front());
  EXPECT_EQ(both, std::vector<std::string>{}) << "keys both listed by a request and said to end none";
}

TEST_F(LedgerAccountsTest, AccountsUseOnlyTheCataloguesNames) {
  auto isMessage = [](const std::string& name) {
    const trans::RecordInfo* info = trans::findRecord(name);
    return info && info->isMessage();
  };
  std::set<std::string, std::less<>> keys;
  for (const trans::ConstInfo& err : trans::allErrs()) keys.emplace(err.name);
  std::vector<std::string> wrong;
  for (const auto& [kind, account] : ledger->accounts()) {
    if (!kind.starts_with("PQ") || !isMessage(kind)) wrong.push_back(kind + " (no request)");
    for (const auto& reply : account.replies)
      if (!isMessage(reply)) wrong.push_back(kind + ": " + reply + " (no message)");
    for (const auto& key : account.refusals)
      if (!keys.contains(key)) wrong.push_back(kind + ": " + key + " (no error key)");
    if (account.unrefused && account.why.empty()) wrong.push_back(kind + " (never refused, but no why)");
    if (account.unrefused && !account.refusals.empty()) wrong.push_back(kind + " (never refused, yet lists keys)");
  }
  for (const auto& [key, why] : ledger->keysOfNoRequest()) {
    if (!keys.contains(key)) wrong.push_back(key + " (no error key)");
    if (why.why.empty()) wrong.push_back(key + " (ends no request, but no why)");
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
