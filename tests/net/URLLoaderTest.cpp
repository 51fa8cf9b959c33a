/*
 * Drives the request registry and the loader built on top of it against a recording wire: a test
 * sends, then plays the server by calling progress, answer or fail with the request's position in
 * wire->requests. Those positions count from 0, while the registry's own indices are texts
 * counting from "1". The first tests talk to Http directly; the later ones create a URLLoader,
 * whose retries appear as further entries on the same wire. Time moves through sched.tick alone,
 * which is what makes a loader with a period ask again.
 */
#include "platform/net/URLLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TimerMgr.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/net/Http.h"
#include "support/TestRoot.h"

namespace {

using net::Http;
using net::HttpAnswer;
using net::URLLoader;

struct HttpFixture : ::testing::Test {
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  net::RecordingHttpPrimitive* wire = nullptr;
  Http* http = nullptr;

  HttpFixture() {
    // Http takes the wire by reference, so the wire is installed before it. The root owns both,
    // which leaves wire and http as plain pointers that are good only as long as t lives. The 4 is
    // the cap on pending requests that the registry test counts on.
    t.root.emplace<core::TimerMgr>(sched);
    wire = &t.root.install<net::HttpPrimitive>(std::make_unique<net::RecordingHttpPrimitive>());
    http = &t.root.emplace<Http>(*wire, 4);
  }
  // Fails every request not answered yet, again and again, until none is left.
  void failAll() {
    // A failed attempt can send its retry from inside fail(), which appends to the list being
    // walked. Reading size() on each pass picks the retry up, and an index survives the growth
    // where an iterator would not.
    for (std::size_t i = 0; i < wire->requests.size(); ++i) wire->fail(i);
  }
  // "a" for the first address, "b" for the second, per request.
  std::string order() const {
    std::string s;
    for (const auto& r : wire->requests) s += r.url == "http://a/x" ? 'a' : r.url == "http://b/x" ? 'b' : '?';
    return s;
  }
};

using HttpRegistryTest = HttpFixture;

TEST_F(HttpRegistryTest, NumbersRequestsRoutesAnswersAndForgetsFinishedOnes) {
  std::vector<std::string> got;
  auto call = [&](const std::string& tag) {
    return [&got, tag](const HttpAnswer& a) {
      got.push_back(tag + ":" + a.data + ":" + std::to_string(a.received) + "/" + std::to_string(a.total));
    };
  };
  EXPECT_EQ(http->global_index(), 1);
  http->request("http://h/1", call("one"));
  http->request("http://h/2", call("two"), "POST", std::string("k=v"));
  ASSERT_EQ(wire->requests.size(), 2u);
  EXPECT_EQ(wire->requests[0].index, "1");
  EXPECT_EQ(wire->requests[1].index, "2");
  EXPECT_EQ(wire->requests[1].method, "POST");
  EXPECT_EQ(wire->requests[1].body, std::optional<std::string>("k=v"));
  EXPECT_EQ(http->pending(), 2u);

  // Position 1 is the request tagged "two". Progress arrives with no data and leaves the entry
  // pending; the answer is its last call and reports the body's length as both numbers, hence 4/4
  // for "body". A failure reaches the caller as empty data with 0/0.
  wire->progress(1, 3, 10);
  wire->answer(1, "body");
  wire->answer(1, "again");  // after its last call the index is unknown
  wire->fail(0);
  // None of these texts names a pending entry, so row_call has to drop them without calling anyone
  // back, and got stays at three lines.
  http->row_call("99", HttpAnswer{"x", 1, 1, true});
  http->row_call("1x", HttpAnswer{"x", 1, 1, true});
  http->row_call("", HttpAnswer{"x", 1, 1, true});
  EXPECT_EQ(got, (std::vector<std::string>{"two::3/10", "two:body:4/4", "one::0/0"}));
  EXPECT_EQ(http->pending(), 0u);
  // Numbers are not handed back when a request finishes: 1 and 2 are used, so the next is 3.
  EXPECT_EQ(http->global_index(), 3);
}

TEST_F(HttpRegistryTest, RequestsNeverAnsweredCannotGrowTheRegistryForEver) {
  int calls = 0;
  // Six requests against a cap of 4 push out two, which is also the number of error lines expected
  // below. Request 0 is among the dropped and request 5 is kept, so of the two answers only one is
  // counted.
  for (int i = 0; i < 6; ++i) http->request("http://h/" + std::to_string(i), [&](const HttpAnswer&) { ++calls; });
  EXPECT_EQ(http->pending(), 4u);  // the cap of this fixture
  wire->answer(0, "late");         // forgotten: its caller hears nothing
  wire->answer(5, "ok");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.printedOn("error").size(), 2u);
}

TEST_F(HttpRegistryTest, AThrowingCallerIsContainedAndTheEntryStillGoes) {
  // The exception must not travel out through wire->answer. It turns into one error line, and the
  // entry is removed just as after a normal last call.
  http->request("http://h/", [](const HttpAnswer&) { throw std::runtime_error("boom"); });
  wire->answer(0, "x");
  EXPECT_EQ(http->pending(), 0u);
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST(HttpEncodeURI, EncodesEveryByteButLettersDigitsDotsAndHyphens) {
  // A space becomes "+", so a literal plus has to become %2B to stay distinct. Other bytes turn
  // into % and two upper-case hex digits, byte by byte: the one character 中 is three UTF-8 bytes
  // and gives three groups.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Az09.-", "Az09.-"},
      {"a b", "a+b"},
      {"_~*", "%5F%7E%2A"},
      {"a&b=c/d?e%", "a%26b%3Dc%2Fd%3Fe%25"},
      {"+", "%2B"},
      {"\n", "%0A"},
      {"中", "%E4%B8%AD"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Http::encodeURI(in), out) << in;
}

using URLLoaderTest = HttpFixture;

TEST_F(URLLoaderTest, AttemptsAlternateAddressesByTheCountLeftThenErrorOnce) {
  struct Case {
    const char* what;
    std::optional<int> tries;
    bool withComplete;
    bool withError;
    std::string order;
    int errors;
  };
  // With n tries the first request goes out with n - 1 left, and an odd count left picks url2. Two
  // tries leave 1, then 0, giving "ba"; three leave 2, 1, 0, giving "aba". Without a number the
  // default depends on the complete callback: nine tries with one, three without.
  const std::vector<Case> cases = {
      {"default with complete", std::nullopt, true, true, "abababab" "a", 1},
      {"default without", std::nullopt, false, true, "aba", 1},
      {"two (reports)", 2, true, true, "ba", 1},
      {"one", 1, true, true, "a", 1},
      {"no error callback", 3, true, false, "aba", 0},
  };
  for (const auto& c : cases) {
    wire->requests.clear();
    int errors = 0, completes = 0;
    URLLoader::Request r{.url = "http://a/x", .url2 = "http://b/x"};
    r.retryTimes = c.tries;
    if (c.withComplete) r.complete = [&](const std::string&) { ++completes; };
    if (c.withError) r.error = [&] { ++errors; };
    // The returned pointer is not kept, so only the pending request holds the loader. That makes
    // expiry a test that the last failure released it.
    std::weak_ptr<URLLoader> weak = URLLoader::create(std::move(r));
    // Twenty rounds are more than the nine attempts of the longest row, so a surplus retry or a
    // second error call would show.
    for (int round = 0; round < 20; ++round) failAll();
    EXPECT_EQ(order(), c.order) << c.what;
    EXPECT_EQ(errors, c.errors) << c.what;
    EXPECT_EQ(completes, 0) << c.what;
    EXPECT_TRUE(weak.expired()) << c.what;  // nothing pending holds it any more
  }
}

TEST_F(URLLoaderTest, ProgressSeesEveryCallAndCompleteTheFirstFullAnswerOnly) {
  std::vector<std::string> seen;
  std::vector<std::string> bodies;
  URLLoader::create({.url = "http://a/x",
                     .complete = [&](const std::string& d) { bodies.push_back(d); },
                     .progress = [&](std::size_t r, std::size_t n) {
                       seen.push_back(std::to_string(r) + "/" + std::to_string(n));
                     },
                     .url2 = "http://b/x"});
  wire->progress(0, 5, 10);
  wire->answer(0, "");  // an empty answer is a failure: retried at once
  ASSERT_EQ(wire->requests.size(), 2u);
  wire->answer(1, "done");
  EXPECT_EQ(seen, (std::vector<std::string>{"5/10", "0/0", "4/4"}));
  EXPECT_EQ(bodies, (std::vector<std::string>{"done"}));
}

TEST_F(URLLoaderTest, AnEmptyAnswerCountsWhenTheCallerAcceptsOne) {
  std::vector<std::string> bodies;
  int errors = 0;
  // Designated initialisers must follow the order in which Request declares its fields, so a
  // reordering there breaks these calls.
  URLLoader::create({.url = "http://a/x",
                     .complete = [&](const std::string& d) { bodies.push_back("[" + d + "]"); },
                     .error = [&] { ++errors; },
                     .acceptEmpty = true});
  wire->fail(0);  // a real failure is still one
  wire->answer(1, "");
  EXPECT_EQ(bodies, (std::vector<std::string>{"[]"}));
  EXPECT_EQ(wire->requests.size(), 2u);
  EXPECT_EQ(errors, 0);
}

TEST_F(URLLoaderTest, APeriodicLoaderTicksUntilTheFirstAnswerWinsAndThenStops) {
  std::vector<std::string> bodies;
  int errors = 0;
  URLLoader::create({.url = "http://a/x",
                     .complete = [&](const std::string& d) { bodies.push_back(d); },
                     .error = [&] { ++errors; },
                     .retryTimes = 300,
                     .period = 5,
                     .url2 = "http://b/x"});
  EXPECT_EQ(order(), "b");  // 299 left: odd
  // Twenty ticks of 0.5 make 10 seconds, two periods of 5. They send with 298 and 297 left, so "a"
  // and "b" follow the first "b", although no earlier request has been answered or has failed.
  for (int i = 0; i < 20; ++i) sched.tick(0.5);
  EXPECT_EQ(order(), "bab");
  wire->answer(2, "late tick's");
  wire->answer(0, "first's");  // both in full: one complete
  for (int i = 0; i < 20; ++i) sched.tick(0.5);
  EXPECT_EQ(bodies, (std::vector<std::string>{"late tick's"}));
  EXPECT_EQ(wire->requests.size(), 3u);  // the timer went with the clear
  EXPECT_EQ(errors, 0);
}

TEST_F(URLLoaderTest, WithoutAnAddressOnlyTicksAskAndACountUsedUpWithoutErrorStopsTheTicks) {
  // Creation sends nothing and uses up no try: both tries go to the first two ticks, and the ten
  // ticks after them add no request. The loader is held here so that its timer and state can be
  // read afterwards.
  auto loader = URLLoader::create({.url = "", .retryTimes = 2, .period = 1});
  EXPECT_TRUE(wire->requests.empty());
  sched.tick(1.0);
  ASSERT_EQ(wire->requests.size(), 1u);
  EXPECT_EQ(wire->requests[0].url, "");  // the second address defaults to the first
  sched.tick(1.0);
  for (int i = 0; i < 10; ++i) sched.tick(1.0);
  EXPECT_EQ(wire->requests.size(), 2u);
  EXPECT_EQ(loader->timer_id(), 0);
  EXPECT_TRUE(loader->active());  // it keeps its callbacks, as a loader without error does
}

TEST_F(URLLoaderTest, ABodyMakesItAPostAndClearSilencesTheLoader) {
  int calls = 0;
  auto loader = URLLoader::create({.url = "http://a/x",
                                   .complete = [&](const std::string&) { ++calls; },
                                   .progress = [&](std::size_t, std::size_t) { ++calls; },
                                   .error = [&] { ++calls; },
                                   .period = 1,
                                   .postData = std::string("a=1&b=2")});
  ASSERT_EQ(wire->requests.size(), 1u);
  EXPECT_EQ(wire->requests[0].method, "POST");
  EXPECT_EQ(wire->requests[0].body, std::optional<std::string>("a=1&b=2"));
  // The request is already on the wire when the loader is cleared, so its answer still arrives; it
  // must reach none of the callbacks, and the timer must be gone before the next tick.
  loader->clear();
  wire->answer(0, "x");
  sched.tick(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(wire->requests.size(), 1u);
  EXPECT_EQ(loader->timer_id(), 0);
}

}  // namespace
