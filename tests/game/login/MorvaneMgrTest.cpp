// The maker's reports: which are sent, how they are signed, how answers and failures
// retry or drop them, and that unanswered ones survive into the next start.
#include "game/login/MorvaneMgr.h"

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/FileUtils.h"
#include "game/session/ProtocolFixture.h"
#include "manager/LocalDataMgr.h"
#include "platform/device/Crypto.h"
#include "support/ScratchDir.h"
#include "utils/Base64.h"

namespace {

using game::MorvaneMgr;

// The manager is built last, since its constructor already sends what the local store still holds.
// It sits in a pointer so that a test can destroy it and make a new one over the same directory,
// which stands for a restart of the client.
struct MorvaneMgrTest : testing_support::ProtocolFixture {
  std::filesystem::path writable = testing_support::scratchDir("morvane");
  std::unique_ptr<MorvaneMgr> mgr;

  MorvaneMgrTest() {
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{}, writable);
    t.root.emplace<manager::LocalDataMgr>();
    auto& c = t.root.get<core::Config>();
    c.data["group"] = "ashen-android";
    c.data["report_url"] = "rep.test";
    c.data["ad_url"] = "ad.test";
    c.data["report_key"] = "k";
    c.platform = core::Value::object({{"name", "desktop"}});
    c.server = core::Value::object({{"id", 3}});
    c.login_data = core::Value::object({{"aid", 42}, {"rid", 1234}});
    mgr = std::make_unique<MorvaneMgr>();
  }
  ~MorvaneMgrTest() override {
    // The manager goes before its directory, so it is never alive without the place its queue is
    // stored in.
    mgr.reset();
    std::filesystem::remove_all(writable);
  }
  std::string stored() const { return manager::localDataMgr().load_string(0, MorvaneMgr::kLocalKey).value_or(""); }
  // The fields of a sent content, decoded.
  static std::string fieldsOf(const std::string& content) {
    // A content reads data=<base64>&sign=<hex>: 5 skips "data=" and 6 skips "&sign=". The
    // signature is the SHA-256 of the base64 text followed by the key, so it covers the encoded
    // form and not the plain fields.
    const auto amp = content.find("&sign=");
    const std::string payload = content.substr(5, amp - 5);
    EXPECT_EQ(content.substr(amp + 6), device::crypto::sha256Hex(payload + "k"));
    return core::base64Decode(payload);
  }
};

TEST_F(MorvaneMgrTest, AReportIsSignedStoredAndRemovedWhenAnswered) {
  mgr->role_login(12);
  ASSERT_EQ(urls->requests.size(), 1u);
  EXPECT_EQ(urls->requests[0].url, "http://rep.test/role_login.php");
  EXPECT_EQ(urls->requests[0].method, "POST");
  const std::string fields = fieldsOf(*urls->requests[0].body);
  // Only the beginning is compared, because the login time that follows differs from run to run.
  // The user id joins platform and account, desktop_42, and the role id joins group and role,
  // 2_1234; the underscore itself is sent as %5F.
  EXPECT_EQ(fields.rfind("game_id=10007&group_id=2&server_id=3&channel_id=desktop&user_id=desktop%5F42&role_id=2%5F1234&"
                         "role_level=12&login_time=", 0),
            0u)
      << fields;
  // Sending alone removes nothing: the report stays in the queue and in the local store until a
  // successful answer comes.
  EXPECT_EQ(mgr->queue().size(), 1u);
  EXPECT_NE(stored().find("role_login.php"), std::string::npos);
  urls->answer(0, R"({"success":true})");
  frames(0.5);
  EXPECT_TRUE(mgr->queue().empty());
  EXPECT_TRUE(stored() == "[]" || stored() == "{}") << stored();
}

TEST_F(MorvaneMgrTest, NothingIsSentForDebugServerZeroUnknownGroupsOrOtherPlatformsAds) {
  // Each call meets a single obstacle, and server and group are put back before the next one.
  // Otherwise an earlier obstacle could hide that a later check is gone.
  auto& c = t.root.get<core::Config>();
  c.server = core::Value::object({{"id", 0}});
  mgr->role_login(1);
  c.server = core::Value::object({{"id", 3}});
  c.data["group"] = "elsewhere";
  mgr->user_login();
  c.data["group"] = "ashen-android";
  mgr->ad_login();  // not the maker's platform
  c.data["debug"] = true;
  mgr->role_upgrade(2);
  EXPECT_TRUE(urls->requests.empty());
  EXPECT_TRUE(mgr->queue().empty());
}

TEST_F(MorvaneMgrTest, AdvertisingReportsLeaveTheActionUnencoded) {
  auto& c = t.root.get<core::Config>();
  c.platform = core::Value::object({{"name", "morvane"}});
  mgr->ad_update_level(7);
  ASSERT_EQ(urls->requests.size(), 1u);
  EXPECT_EQ(urls->requests[0].url, "https://ad.test/game/index/index/");
  EXPECT_EQ(fieldsOf(*urls->requests[0].body),
            "server_id=3&user_name=morvane%5F42&level=7&os=android&do=update_level&is_crack=0&gid=10007");
  EXPECT_EQ(MorvaneMgr::signedContent({{"do", "a b"}, {"x", "a b&"}}, "k").substr(0, 5), "data=");
  // The fields make 15 bytes, which base64 turns into exactly 20 characters without padding, hence
  // substr(5, 20). The blank stays as it is in do, but becomes a plus in x, where the ampersand
  // becomes %26.
  EXPECT_EQ(core::base64Decode(MorvaneMgr::signedContent({{"do", "a b"}, {"x", "a b&"}}, "k").substr(5, 20)),
            "do=a b&x=a+b%26");
}

TEST_F(MorvaneMgrTest, FailuresAndRefusalsShareThePassesAndTheFourthPassDrops) {
  // The first pass makes two attempts, and both fail here. At 1.5 seconds nothing new has gone
  // out; at 2.5 the second pass has sent the third request.
  mgr->user_login();
  urls->fail(0);
  urls->fail(1);  // both attempts of the first pass
  frames(1.5);
  EXPECT_EQ(urls->requests.size(), 2u);
  frames(1.0);  // 2 s after the failure
  ASSERT_EQ(urls->requests.size(), 3u);
  // Failures and refusals count the same passes: passes 2 and 3 are refused and sent
  // again, the refusal of pass 4 drops the report.
  for (int refusal = 0; refusal < 3; ++refusal) {
    EXPECT_EQ(mgr->queue().size(), 1u);
    urls->answer(urls->requests.size() - 1, R"({"success":false})");
    frames(10);
  }
  EXPECT_TRUE(mgr->queue().empty());
  // Two attempts in the first pass and one in each of the three refused passes: 2 + 1 + 1 + 1 = 5.
  // The last wait of ten seconds brings no sixth.
  EXPECT_EQ(urls->requests.size(), 5u);
}

TEST_F(MorvaneMgrTest, UnansweredReportsGoOutAgainAtTheNextStartAsStored) {
  mgr->role_login(3);
  mgr->role_login(3);
  const std::string content = *urls->requests[0].body;
  mgr.reset();  // the client ends before any answer
  // The fake's list goes on growing over the restart, so the resent reports start at this index.
  // The body must equal the old one to the byte, old login time and signature included: it is sent
  // as stored, not built anew.
  const std::size_t before = urls->requests.size();
  mgr = std::make_unique<MorvaneMgr>();
  ASSERT_EQ(urls->requests.size(), before + 2);
  EXPECT_EQ(*urls->requests[before].body, content);
  urls->answer(before, R"({"success":true})");
  frames(0.5);
  EXPECT_EQ(mgr->queue().size(), 1u);  // one answer removes one of two alike
  EXPECT_FALSE(MorvaneMgr::answerSuccess("not json"));
  // An answer may also come percent-encoded; this one decodes to {"success":false} and counts as a
  // refusal.
  EXPECT_EQ(MorvaneMgr::answerSuccess("%7B%22success%22%3Afalse%7D"), false);
}

}  // namespace
