// Reading JSON files in the client (search paths) and in the host (data directory),
// with the exact log lines of each failure.
#include <gtest/gtest.h>

#include "StoreTestRoot.h"

namespace {

using store_test::HostStoreRoot;
using store_test::kBroken;
using store_test::kFixtures;
using store_test::Line;
using store_test::logged;
using store_test::StoreRoot;

TEST(JsonLoad, ReadsADocumentOverTheSearchPaths) {
  StoreRoot t;
  auto doc = server::loadJsonFromFile("xls/UI.json");
  ASSERT_TRUE(doc.has_value());
  const core::Value& rows = doc->get("Array");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(0).get("ui").asString(), "MainUI");
  EXPECT_TRUE(t.lines.empty());
}

TEST(JsonLoad, MissingEmptyAndInvalidFiles) {
  StoreRoot t(kBroken);
  // Missing: the path as asked, since no full path exists.
  EXPECT_FALSE(server::loadJsonFromFile("xls/Nothing.json").has_value());
  // Empty: the full path that the search found.
  EXPECT_FALSE(server::loadJsonFromFile("xls/Bias.json").has_value());
  // Invalid: nothing, and no line here.
  EXPECT_FALSE(server::loadJsonFromFile("xls/Npc.json").has_value());
  EXPECT_EQ(t.lines,
            (std::vector<Line>{
                {"error", logged("loadJsonFromFile null string: xls/Nothing.json\n")},
                {"error", logged("loadJsonFromFile null string: " + kBroken + "/xls/Bias.json\n")},
            }));
}

TEST(JsonLoad, RowsOfAMissingFile) {
  StoreRoot t;
  server::JsonRows rows = server::roadDataFromJson("xls/RoleConfig.json");
  EXPECT_FALSE(rows.read());
  EXPECT_EQ(rows.size(), 0u);
  EXPECT_EQ(
      t.lines,
      (std::vector<Line>{
          {"error", logged("+++++roadDataFromJson function error+++++ fail to get data from "
                           "json: xls/RoleConfig.json is missing or empty")},
          {"json", logged("+++++++++++++++xls/RoleConfig.json load")},
      }));
}

TEST(JsonLoad, RowsOfAnInvalidFileAndOfADocumentWithoutArray) {
  StoreRoot t(kBroken);
  EXPECT_FALSE(server::roadDataFromJson("xls/Npc.json").read());
  server::JsonRows noArray = server::roadDataFromJson("xls/MonsterTalk.json");
  EXPECT_TRUE(noArray.read());
  EXPECT_EQ(noArray.size(), 0u);
  EXPECT_EQ(
      t.lines,
      (std::vector<Line>{
          {"error", logged("+++++roadDataFromJson function error+++++ fail to get data from json")},
          {"json", logged("+++++++++++++++xls/Npc.json load")},
          {"error", logged("+++++roadDataFromJson function error+++++ no Array list in "
                           "xls/MonsterTalk.json")},
          {"json", logged("+++++++++++++++xls/MonsterTalk.json load")},
      }));
}

TEST(JsonLoad, TheHostReadsFromItsDataDirectoryWithoutFileUtilities) {
  HostStoreRoot t(kFixtures + "/");
  auto doc = server::loadJsonFromFile("xls/UI.json");
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->get("Array").size(), 2u);
  // The host names the file as its directory and the path joined.
  EXPECT_FALSE(server::loadJsonFromFile("xls/Nothing.json").has_value());
  // A path that climbs out of the data directory is not opened.
  EXPECT_FALSE(server::loadJsonFromFile("../xls/xls/UI.json").has_value());
  EXPECT_EQ(t.on("error"),
            (std::vector<std::string>{
                logged("loadJsonFromFile null string: " + kFixtures + "/xls/Nothing.json\n"),
                logged("loadJsonFromFile null string: " + kFixtures + "/../xls/xls/UI.json\n"),
            }));
}

TEST(JsonLoad, DecodesIntoLooseValues) {
  auto v =
      server::decodeJson(R"({"a":[1,2.5,"x",true,null],"b":{"c":-7},"a2":18446744073709551615})");
  ASSERT_TRUE(v.has_value());
  const core::Value& a = v->get("a");
  ASSERT_EQ(a.size(), 5u);
  EXPECT_TRUE(a.at(0).isInt());
  EXPECT_EQ(a.at(0).asInt(), 1);
  EXPECT_DOUBLE_EQ(a.at(1).asNumber(), 2.5);
  EXPECT_EQ(a.at(2).asString(), "x");
  EXPECT_TRUE(a.at(3).asBool());
  EXPECT_TRUE(a.at(4).isNil());
  EXPECT_EQ(v->get("b").get("c").asInt(), -7);
  EXPECT_DOUBLE_EQ(v->get("a2").asNumber(), 18446744073709551615.0);
  // A byte-order mark in front is tolerated; broken text is not.
  EXPECT_TRUE(server::decodeJson("\xEF\xBB\xBF{\"k\":1}").has_value());
  EXPECT_FALSE(server::decodeJson("{\"k\":").has_value());
  EXPECT_FALSE(server::decodeJson("").has_value());
  // Nesting: 64 levels are read, one more is refused and says so.
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_TRUE(server::decodeJson(nested(64)).has_value());
  std::string error;
  EXPECT_FALSE(server::decodeJson(nested(65), &error).has_value());
  EXPECT_EQ(error, server::kTooDeep);
  EXPECT_FALSE(server::decodeJson("{\"k\":", &error).has_value());
  EXPECT_EQ(error.rfind("not JSON: ", 0), 0u);
}

}  // namespace
