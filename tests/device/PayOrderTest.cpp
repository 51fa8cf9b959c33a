// The stand-in payment's signed orders: what the desktop platform posts and what the
// account stand-in's pay callback lets through.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/device/Crypto.h"
#include "platform/sdk/PayOrder.h"
#include "platform/sdk/PlatformSdk.h"
#include "support/TestRoot.h"

namespace {

namespace po = sdk::pay_order;

// extra is JSON text kept as a string, so it is quoted again inside the payload and has to come
// back character for character.
po::Order order() {
  po::Order o;
  o.id = "desk-1-abc-1";
  o.rid = 5150;
  o.product = "1280钻石";
  o.price = 128;
  o.extra = R"({"rid":5150,"name":"晨风"})";
  return o;
}

// The body with one field of the payload's JSON replaced, the signature kept.
std::string tampered(const std::string& body, const char* field, const nlohmann::json& value) {
  // The body nests: the outer object holds the payload as text, and that text is JSON again.
  // Changing a field therefore takes two parses and two dumps.
  auto outer = nlohmann::json::parse(body);
  auto inner = nlohmann::json::parse(outer["payload"].get<std::string>());
  inner[field] = value;
  outer["payload"] = inner.dump();
  return outer.dump();
}

TEST(PayOrderTest, HmacMatchesTheKnownVector) {
  // RFC 4231, test case 2.
  EXPECT_EQ(device::crypto::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_TRUE(device::crypto::sameInConstantTime("abc", "abc"));
  EXPECT_FALSE(device::crypto::sameInConstantTime("abc", "abd"));
  // "abcd" begins with "abc", so a comparison that stopped at the shorter length would accept it.
  EXPECT_FALSE(device::crypto::sameInConstantTime("abc", "abcd"));
}

TEST(PayOrderTest, AGoodSignatureOpensToTheSameOrder) {
  const std::string payload = po::payloadOf(order());
  const std::string body = po::sealed(payload, "k1");
  // sealed() reports failure by an empty string, so this is checked before the body is opened.
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.find("k1"), std::string::npos);  // the key never travels
  // Reading takes two steps that fail separately: opened() checks the signature and returns the
  // payload text, orderOf() then checks the fields in it.
  const auto opened = po::opened(body, "k1");
  ASSERT_TRUE(opened);
  const auto back = po::orderOf(*opened);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, "desk-1-abc-1");
  EXPECT_EQ(back->rid, 5150u);
  EXPECT_EQ(back->product, "1280钻石");
  EXPECT_EQ(back->price, 128);
  EXPECT_EQ(back->extra, order().extra);
}

TEST(PayOrderTest, TamperedWrongKeyMissingOrUnsignedBodiesDoNotOpen) {
  const std::string body = po::sealed(po::payloadOf(order()), "k1");
  auto outer = nlohmann::json::parse(body);
  auto noSign = outer;
  noSign.erase("sign");
  auto emptySign = outer;
  emptySign["sign"] = "";
  auto upperSign = outer;
  std::string s = outer["sign"].get<std::string>();
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  upperSign["sign"] = s;
  struct Case {
    const char* what;
    std::string body, key;
  };
  // The first three keep the signature of the unchanged payload, the next two bring the unchanged
  // body with another key or none, and the others damage the signature or the outer shape.
  // Upper-case hex is refused because the signature is compared as text. The last body is valid
  // JSON whose payload is an object, which must be refused and not throw.
  const std::vector<Case> cases = {
      {"price raised", tampered(body, "price", 648), "k1"},
      {"another role", tampered(body, "rid", 5151), "k1"},
      {"another order id", tampered(body, "order_id", "desk-2"), "k1"},
      {"wrong key", body, "k2"},
      {"empty key", body, ""},
      {"no signature", noSign.dump(), "k1"},
      {"empty signature", emptySign.dump(), "k1"},
      {"signature in other letters", upperSign.dump(), "k1"},
      {"not JSON", "price=128&sign=x", "k1"},
      {"payload not text", R"({"payload":{"price":1},"sign":"00"})", "k1"},
  };
  for (const auto& c : cases) EXPECT_FALSE(po::opened(c.body, c.key)) << c.what;
  EXPECT_TRUE(po::sealed("{}", "").empty());  // nothing is ever signed without a key
}

TEST(PayOrderTest, PayloadsThatAreNoOrderAreRejected) {
  // Apart from "[]", each text differs in one field from a plain order with id "a", rid 1, price 6
  // and an empty extra. A price given as "6" is not converted, and a missing extra is not taken
  // for an empty one.
  const std::vector<std::string> bad = {
      "[]",
      R"({"order_id":"a b","rid":1,"product":"x","price":6,"extra":""})",
      R"({"order_id":"","rid":1,"product":"x","price":6,"extra":""})",
      R"({"order_id":"a","rid":-1,"product":"x","price":6,"extra":""})",
      R"({"order_id":"a","rid":1,"product":"x","price":-6,"extra":""})",
      R"({"order_id":"a","rid":1,"product":"x","price":"6","extra":""})",
      R"({"order_id":"a","rid":1,"product":"x","price":6})",
  };
  for (const auto& p : bad) EXPECT_FALSE(po::orderOf(p)) << p;
}

// The SDK gets a poster that only collects url and body, so nothing reaches the network. posts is
// declared before sdk, whose callback writes to it.
struct DesktopPayTest : ::testing::Test {
  testing_support::TestRoot t;
  std::vector<std::pair<std::string, std::string>> posts;
  sdk::DesktopPlatformSdk sdk{[this](const std::string& url, const std::string& body) { posts.emplace_back(url, body); }};
  DesktopPayTest() { t.log->open("info"); }
  // Sets the key after the SDK has been built, so pay() has to look it up at the time of the call.
  void key(const std::string& k) { t.root.find<core::Config>()->data["pay_key"] = k; }
};

TEST_F(DesktopPayTest, PostsOneSignedOrderPerPayWithAnInfoLineThatHoldsNoSecret) {
  key("secret-pay-key");
  const std::string url = "http://127.0.0.1:9/platform/desktop/pay_callback.php";
  sdk.pay(128, "1280钻石", url, R"({"rid":5150,"name":"晨风"})");
  // The same purchase again: with equal arguments, the order ids must still differ.
  sdk.pay(128, "1280钻石", url, R"({"rid":5150,"name":"晨风"})");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].first, url);
  std::vector<std::string> ids;
  for (const auto& [u, body] : posts) {
    const auto payload = po::opened(body, "secret-pay-key");
    ASSERT_TRUE(payload);
    const auto o = po::orderOf(*payload);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->rid, 5150u);
    EXPECT_EQ(o->price, 128);
    ids.push_back(o->id);
  }
  EXPECT_NE(ids[0], ids[1]);
  const auto info = t.printedOn("info");
  ASSERT_EQ(info.size(), 2u);
  EXPECT_NE(info[0].find("no money moved"), std::string::npos);
  const std::string sign = nlohmann::json::parse(posts[0].second)["sign"].get<std::string>();
  // The search covers the lines of every channel, not just info, and looks for the first post's
  // signature as well as the key.
  for (const auto& l : t.printed) {
    EXPECT_EQ(l.text.find("secret-pay-key"), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find(sign), std::string::npos) << l.text;
  }
}

TEST_F(DesktopPayTest, NoKeyOrNoRoleSendsNothing) {
  const std::string url = "http://127.0.0.1:9/platform/desktop/pay_callback.php";
  sdk.pay(6, "60钻石", url, R"({"rid":5150,"name":"a"})");  // no key set
  // From here on a key is there, so the next two calls fail for what they pass: extra without a
  // rid, and extra that is not JSON.
  key("k");
  sdk.pay(6, "60钻石", url, R"({"name":"a"})");
  sdk.pay(6, "60钻石", url, "not json");
  EXPECT_TRUE(posts.empty());
  // One error line for each refused call, so none fails silently.
  EXPECT_EQ(t.printedOn("error").size(), 3u);
}

}  // namespace
