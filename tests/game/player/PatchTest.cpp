// The patch helpers by set type.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/player/Patch.h"
#include "trans/gen/Records.h"

namespace {

namespace c = trans::consts;
using Items = std::vector<trans::SUserItem>;

trans::SUserItem item(std::uint32_t guid, std::uint32_t id, std::uint32_t count) {
  trans::SUserItem e;
  e.guid = guid;
  e.item_id = id;
  e.count = count;
  return e;
}

// Each case applies one change to the same two-entry bag and compares only the counts left, whose
// order also shows where an entry landed. The key is guid: the first delete finds its entry by
// guid 1 although the item id and count differ.
TEST(Patch, ChangeArrayBySetType) {
  struct Case {
    std::uint32_t setType;
    trans::SUserItem element;
    std::vector<std::uint32_t> countsAfter;
  };
  const Case cases[] = {
      {c::kObjectAdd, item(2, 9, 7), {1, 7}},     // same key: replaced in place, no duplicate
      {c::kObjectUpdate, item(3, 9, 4), {1, 2, 4}},  // new key: appended
      {c::kObjectDel, item(1, 0, 0), {2}},        // removed, gap closed
      {c::kObjectDel, item(8, 0, 0), {1, 2}},     // absent key: nothing
      {c::kObjectKick, item(1, 5, 5), {1, 2}},    // kick: nothing
  };
  for (const Case& k : cases) {
    // Built anew for each case, so an add or delete in one row cannot shift the expected counts of
    // the next.
    Items bag{item(1, 5, 1), item(2, 6, 2)};
    game::changeArray(bag, &trans::SUserItem::guid, k.setType, k.element);
    std::vector<std::uint32_t> counts;
    for (const auto& e : bag) counts.push_back(e.count);
    EXPECT_EQ(counts, k.countsAfter) << "set type " << k.setType;
  }
}

TEST(Patch, FindsTheFirstOfTwoWithOneKeyAndFieldsOfTheBaseRecord) {
  Items bag{item(1, 5, 1), item(2, 5, 2)};
  // Positions count from one, which leaves 0 free to mean absent. Both entries have item id 5, so
  // the answer 1 is the first match.
  EXPECT_EQ(game::findArrayIndex(bag, &trans::SWildItem::item_id, 5u), 1u);
  EXPECT_EQ(game::findArrayIndex(bag, &trans::SWildItem::item_id, 6u), 0u);
  ASSERT_NE(game::findArrayData(bag, &trans::SUserItem::guid, 2u), nullptr);
  EXPECT_EQ(game::findArrayData(bag, &trans::SUserItem::guid, 2u)->count, 2u);
  EXPECT_EQ(game::indexOfArray(std::vector<int>{4, 8, 8}, 8), 2u);
  EXPECT_EQ(game::indexOfArray(std::vector<int>{4}, 3), 0u);
}

TEST(Patch, ChangeMapBySetType) {
  std::map<std::uint32_t, int> m{{1, 10}};
  game::changeMap(m, 2u, c::kObjectAdd, 20);
  game::changeMap(m, 1u, c::kObjectUpdate, 11);
  // A kick on an absent key must not insert it, so key 3 is missing from the map compared below.
  game::changeMap(m, 3u, c::kObjectKick, 30);
  EXPECT_EQ(m, (std::map<std::uint32_t, int>{{1, 11}, {2, 20}}));
  game::changeMap(m, 1u, c::kObjectDel, 0);
  game::changeMap(m, 9u, c::kObjectDel, 0);
  EXPECT_EQ(m, (std::map<std::uint32_t, int>{{2, 20}}));
}

}  // namespace
