/*
 * Checks a store that keeps one small file per owner and key below a writable folder. Saving turns
 * owner and key into a file name and writes the value as an encoded SLocalData; loading takes the
 * same way back and gives nullopt when the file is absent or damaged or the key is refused.
 * Refusals and failures are not thrown but written to the error log, so the tests count the lines
 * there.
 */
#include "manager/LocalDataMgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/FileUtils.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"
#include "trans/Seq.h"

using manager::LocalDataMgr;
namespace fs = std::filesystem;

namespace {

struct LocalDataMgrTest : ::testing::Test {
  // The process id and the test name keep tests that run at the same time out of each other's
  // folders.
  fs::path dir =
      fs::temp_directory_path() / ("local_data_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  testing_support::TestRoot t;
  core::FileUtils& files = t.root.emplace<core::FileUtils>(std::vector<fs::path>{}, dir);
  LocalDataMgr& store = t.root.emplace<LocalDataMgr>();

  // Process ids come round again, so a folder left by an aborted run is cleared before the test as
  // well as after it.
  LocalDataMgrTest() { fs::remove_all(dir); }
  ~LocalDataMgrTest() override { fs::remove_all(dir); }
};

TEST_F(LocalDataMgrTest, FileNamesFollowOwnerAndKey) {
  // Owner 0 gives the "sys" prefix without a number, and another owner gives "usr" with its id. A
  // slash in the key becomes a dash, so the key never creates a subfolder.
  EXPECT_EQ(LocalDataMgr::filePath(0, "fight/log"), "local/sys-fight-log.string");
  EXPECT_EQ(LocalDataMgr::filePath(1234, "time.lastLoginTime"),
            "local/usr-1234-time.lastlogintime.string");
  EXPECT_EQ(LocalDataMgr::filePath(0, "Chat.YuYin"), "local/sys-chat.yuyin.string");
  EXPECT_EQ(LocalDataMgr::filePath(0, "名字"),
            "local/sys-名字.string");  // only ASCII letters change

  store.save_string(1234, "time.lastLoginTime", "1700000000");
  EXPECT_TRUE(fs::exists(dir / "local/usr-1234-time.lastlogintime.string"));
  // The content is an encoded SLocalData.
  auto stream =
      trans::seq::read_stream_file((dir / "local/usr-1234-time.lastlogintime.string").string());
  EXPECT_EQ(trans::seq::stream_to_object<trans::SLocalData>(stream)->data, "1700000000");
}

TEST_F(LocalDataMgrTest, SavesLoadsAndReplaces) {
  EXPECT_EQ(store.load_string(0, "loading"), std::nullopt);
  store.save_string(0, "loading", "{\"id\":3}");
  EXPECT_EQ(store.load_string(0, "loading"), "{\"id\":3}");
  store.save_string(0, "loading", "");
  EXPECT_EQ(store.load_string(0, "loading"), "");  // stored empty, not absent
  // Numbers are stored as their text, so 17 comes back as "17".
  store.save_string(0, "formation_trail_rule", 17);
  EXPECT_EQ(store.load_string(0, "formation_trail_rule"), "17");
  store.save_string(0, "ratio", 1.5);
  EXPECT_EQ(store.load_string(0, "ratio"), "1.5");
}

TEST_F(LocalDataMgrTest, CaseFoldedKeysShareAFileAndOwnersDoNot) {
  store.save_string(0, "Arena.LocalRank", "5");
  EXPECT_EQ(store.load_string(0, "arena.localrank"), "5");
  // Owner 7 does not fall back to the value stored for owner 0.
  EXPECT_EQ(store.load_string(7, "arena.localrank"), std::nullopt);
  store.save_string(7, "arena.localrank", "9");
  EXPECT_EQ(store.load_string(0, "arena.localrank"), "5");
  EXPECT_EQ(store.load_string(7, "ARENA.LOCALRANK"), "9");
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(LocalDataMgrTest, RefusesKeysThatCouldLeaveTheFolder) {
  for (const char* key : {"../../etc/passwd", "a/../b", "..", "x\\y", "", "a\nb"}) {
    store.save_string(0, key, "v");
    EXPECT_EQ(store.load_string(0, key), std::nullopt) << key;
  }
  EXPECT_FALSE(fs::exists(dir.parent_path() / "etc"));
  // Each of the six keys is refused twice, once by the save and once by the load.
  EXPECT_EQ(t.printedOn("error").size(), 12u);
  EXPECT_NE(t.printedOn("error").front().find("refused key '../../etc/passwd'"), std::string::npos);
  // A key whose file name the writer could not write (found by the local store fuzzer): the
  // longest that fits saves and loads, one byte more is refused.
  const std::size_t longest = LocalDataMgr::kMaxFileName - std::string("usr-7-.string").size();
  // For owner 7 the fixed parts take 13 bytes, "usr-7-" and ".string". An owner id with more
  // digits leaves less room for the key.
  store.save_string(7, std::string(longest, 'k'), "kept");
  EXPECT_EQ(store.load_string(7, std::string(longest, 'k')), "kept");
  EXPECT_EQ(LocalDataMgr::filePath(7, std::string(longest + 1, 'k')), std::nullopt);
  // filePath logs the refusal itself, which adds one line to the twelve from above.
  EXPECT_EQ(t.printedOn("error").size(), 13u);
  // Dots that stay inside a name are fine.
  store.save_string(0, "a.b", "ok");
  EXPECT_EQ(store.load_string(0, "a.b"), "ok");
}

TEST_F(LocalDataMgrTest, DamagedFileAndFailedWriteAreLogged) {
  // The explicit length of 6 keeps the zero bytes, at which a plain C string would end.
  ASSERT_TRUE(files.writeWritable("local/sys-broken.string", std::string("\x40\0\0\0ab", 6)));
  EXPECT_EQ(store.load_string(0, "broken"), std::nullopt);
  ASSERT_FALSE(t.printedOn("error").empty());
  EXPECT_NE(t.printedOn("error").back().find("damaged file local/sys-broken.string"),
            std::string::npos);

  // A folder where the file should be: the write fails and says so.
  fs::create_directories(dir / "local/sys-blocked.string");
  // The damaged file has already been logged, so the failed write is measured against this count.
  std::size_t before = t.printedOn("error").size();
  store.save_string(0, "blocked", "v");
  EXPECT_EQ(t.printedOn("error").size(), before + 1);
  EXPECT_NE(t.printedOn("error").back().find("cannot write 'local/sys-blocked.string'"),
            std::string::npos);
}

}  // namespace
