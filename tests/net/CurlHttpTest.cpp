// The HTTP primitive against an in-process stand-in server on 127.0.0.1.
#include "platform/net/CurlHttp.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Http.h"
#include "support/TestRoot.h"

namespace {

using namespace std::chrono_literals;

// Serves on a thread of its own, because the client under test is polled on the test's thread and
// a blocking handler such as /slow must not hold it up. The constructor returns only once the
// server is running, so a test can send requests at once.
class StandInWeb {
 public:
  StandInWeb() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    // Large enough to arrive in several pieces, and three times the 1,000,000 byte cap that one
    // test sets.
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3'000'000, 'b'), "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    // Sleeps five times as long as the 300 ms total timeout used below, so that request ends
    // before the answer exists.
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(1500ms);
      res.set_content("late", "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // Binding happens before the thread starts, so port_ is already set when url() is first called
    // and the system can pick any free port.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~StandInWeb() {
    // stop() makes listen_after_bind() return. Without it the join would wait forever, and without
    // the join destroying a running std::thread would end the process.
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Holds one request's answers in the order they came: progress calls first, then the one marked
// last. No calls at all counts as not done.
struct Result {
  std::vector<net::HttpAnswer> calls;
  bool done() const { return !calls.empty() && calls.back().last(); }
};

struct CurlHttpTest : ::testing::Test {
  testing_support::TestRoot t;
  StandInWeb web;

  // Runs the requests through a registry over a primitive with these options, polling
  // until each has had its last call (bounded in real time).
  std::vector<Result> fetch(const std::vector<std::pair<std::string, std::optional<std::string>>>& requests,
                            net::CurlHttp::Options options = {}) {
    net::CurlHttp curl(options);
    net::Http http(curl);
    // Sized before any request starts, since each callback writes through a reference and its own
    // index; growing the vector later would move the elements.
    std::vector<Result> results(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const auto& [url, body] = requests[i];
      http.request(url, [&results, i](const net::HttpAnswer& a) { results[i].calls.push_back(a); },
                   body ? "POST" : "", body);
    }
    // The deadline uses real time because the transfers run over real sockets. A request that
    // never ends then fails the test's checks instead of hanging it.
    const auto end = std::chrono::steady_clock::now() + 10s;
    auto allDone = [&] {
      for (const auto& r : results) {
        if (!r.done()) return false;
      }
      return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < end) {
      curl.poll();
      std::this_thread::sleep_for(1ms);
    }
    // Catches a transfer still held after its last call, as well as one that outlived the
    // deadline.
    EXPECT_EQ(curl.active(), 0u);
    return results;
  }
};

// /moved redirects to /ok, so an empty failed answer shows that redirects are not followed;
// otherwise its body would be "hello". /nowhere has no handler and gets the server's own 404.
TEST_F(CurlHttpTest, OnlyAStatus200IsAnAnswer) {
  struct Case {
    const char* path;
    bool ok;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/ok", true, "hello"},  {"/empty", true, ""},     {"/missing", false, ""},
      {"/moved", false, ""},   {"/nowhere", false, ""},
  };
  std::vector<std::pair<std::string, std::optional<std::string>>> requests;
  for (const auto& c : cases) requests.push_back({web.url(c.path), std::nullopt});
  const auto results = fetch(requests);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(results[i].done()) << cases[i].path;
    const net::HttpAnswer& last = results[i].calls.back();
    EXPECT_EQ(last.ok, cases[i].ok) << cases[i].path;
    EXPECT_EQ(last.data, cases[i].body) << cases[i].path;
    EXPECT_EQ(last.received, cases[i].body.size()) << cases[i].path;
  }
}

TEST_F(CurlHttpTest, ALargeBodyReportsProgressBeforeItsLastCall) {
  const auto results = fetch({{web.url("/big"), std::nullopt}});
  const auto& calls = results[0].calls;
  ASSERT_GE(calls.size(), 2u);
  // The loop leaves out the last call. Every earlier one must already know the full size while
  // having received less than it.
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    EXPECT_LT(calls[i].received, calls[i].total);
    EXPECT_EQ(calls[i].total, 3'000'000u);
  }
  EXPECT_TRUE(calls.back().ok);
  EXPECT_EQ(calls.back().data.size(), 3'000'000u);
}

// Each request fails for its own reason: 3,000,000 bytes against a cap of 1,000,000, 1500 ms
// against a limit of 300 ms, and a scheme that is not HTTP. /ok runs beside them to show that one
// failure does not spread.
TEST_F(CurlHttpTest, CapsTimeOutsAndOtherSchemesEndAsFailures) {
  net::CurlHttp::Options options;
  options.maxBodyBytes = 1'000'000;
  options.totalTimeout = 300ms;
  const auto results = fetch({{web.url("/big"), std::nullopt},
                              {web.url("/slow"), std::nullopt},
                              {"file:///etc/hostname", std::nullopt},
                              {web.url("/ok"), std::nullopt}},
                             options);
  EXPECT_TRUE(results[0].calls.back().failed());
  EXPECT_TRUE(results[1].calls.back().failed());
  EXPECT_TRUE(results[2].calls.back().failed());
  EXPECT_TRUE(results[3].calls.back().ok);
}

// The escapes must arrive as they were given; encoding the body again would turn each % into %25.
TEST_F(CurlHttpTest, APostSendsItsBodyAsAForm) {
  const auto results = fetch({{web.url("/echo"), std::string("a=1&b=%E4%B8%AD")}});
  EXPECT_EQ(results[0].calls.back().data, "application/x-www-form-urlencoded|a=1&b=%E4%B8%AD");
}

TEST(CurlHttpLog, AddressesAreLoggedWithoutTheirQuery) {
  EXPECT_EQ(net::withoutQuery("http://h/p/device_login.php?token=abc&x=1"), "http://h/p/device_login.php");
  EXPECT_EQ(net::withoutQuery("http://h/a#frag"), "http://h/a");
}

}  // namespace
