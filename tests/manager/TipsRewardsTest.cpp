// The reward icons of the reward flight.
#include "manager/ports/TipsRewards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/FileUtils.h"
#include "server/StaticDataMgr.h"
#include "support/TestRoot.h"

namespace {

// The value is fixed at 1 because the cases below differ only in category and object id.
core::Value reward(std::int64_t cate, std::int64_t objid) {
  core::Value r = core::Value::object();
  r["cate"] = cate;
  r["objid"] = objid;
  r["val"] = 1;
  return r;
}

TEST(TipsRewards, IconsByCategory) {
  testing_support::TestRoot t;
  t.root.emplace<core::FileUtils>(
      std::vector<std::filesystem::path>{GC_FIXTURES "/xls", GC_FIXTURES "/xls-totem-task-arena"},
      std::filesystem::path());
  t.root.emplace<server::StaticDataMgr>();
  // An empty icon stands for a reward without a picture. The file name need not repeat the object
  // id: totem 80101 gives 801.png, and item 1051 gives 0.png.
  const struct {
    std::int64_t cate, objid;
    std::string icon;
  } cases[] = {
      {1, 0, "coin.png"},
      {3, 0, "diamond.png"},
      {11, 0, "power.png"},
      {12, 0, "solution.png"},
      {4, 1051, "image/icon/item/0.png"},
      {4, 999999, ""},  // no item row
      {13, 80101, "image/icon/totem/801.png"},
      {13, 999999, ""},  // no totem row
      {5, 1, ""},        // heroes have no flight icon
      {4, -3, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manager::rewardIconUrl(reward(c.cate, c.objid)), c.icon) << c.cate << "/" << c.objid;
  }
  // A value that is not an object must also give an empty address, so callers can pass malformed
  // reward data without a throw.
  EXPECT_EQ(manager::rewardIconUrl(core::Value("not a reward")), "");
}

}  // namespace
