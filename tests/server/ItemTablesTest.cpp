// Item, reward and player tables on small fixtures.
#include <gtest/gtest.h>

#include "StoreTestRoot.h"
#include "core/Command.h"
#include "server/JsonLoad.h"
#include "server/tables/ItemTables.h"

namespace {

using server::Pair;
using server::Triple;
using store_test::StoreRoot;

TEST(ItemTables, ItemAttributesCloseUp) {
  StoreRoot t;
  server::ItemPtr helm = server::findItem(1001);
  ASSERT_NE(helm, nullptr);
  EXPECT_EQ(helm->attrs, (server::PairList{{1, 100}, {0, 0}}));
  // slave_attrs2 is empty: position 2 holds the pair of the cell slave_attrs3.
  ASSERT_EQ(helm->slave_attrs.size(), 2u);
  EXPECT_EQ(helm->slave_attrs[1], (Pair{5, 20}));
  EXPECT_EQ(helm->coin, (Triple{1, 0, 250}));
  EXPECT_EQ(helm->buff, (Triple{0, 0, 0}));
  EXPECT_EQ(server::findItem(1051)->buff, (Triple{3, 52, 0}));
}

TEST(ItemTables, NumberListOfFourCells) {
  StoreRoot t;
  EXPECT_EQ(server::findItemType(1)->bag_moves, (server::NumberList{7, 0, 0}));
  EXPECT_EQ(server::findItemType(2)->bag_moves, (server::NumberList{7, 0}));
}

TEST(ItemTables, LevelRows) {
  StoreRoot t;
  server::LevelPtr vip0 = server::findLevel(0);
  ASSERT_NE(vip0, nullptr);
  EXPECT_EQ(vip0->strength_price, 10);
  EXPECT_EQ(vip0->type_altar_cost_3, (Triple{3, 0, 100}));
  EXPECT_EQ(server::findLevel(1)->open_desc, "[font=TITLE]Arena");
  EXPECT_EQ(server::findLevel(3), nullptr);  // past the last row
  // Readers walk the rows in ascending level; row 0 was filled by its lookup above.
  std::vector<double> glyph;
  for (const auto& [level, row] : *server::GetDataList<server::LevelTable>()) {
    glyph.push_back(row->glyph_lv.value_or(-1));
  }
  EXPECT_EQ(glyph, (std::vector<double>{0, 1, 2}));
}

TEST(ItemTables, TextKeyedTables) {
  StoreRoot t;
  EXPECT_EQ(server::findGlobal("team_level_max")->data, "80");
  server::GlobalPtr empty = server::findGlobal("first_pay_coin");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->data, "");
  EXPECT_EQ(empty->describe, "");
  EXPECT_EQ(server::findGlobal("no_such_setting"), nullptr);
  // A key cell written as a JSON number is held as its text.
  EXPECT_EQ(server::findGlobal("1001")->data, "number key");

  EXPECT_EQ(server::findUI("MainUI")->group, 2);
  server::UIPtr bag = server::findUI("BagUI");
  EXPECT_EQ(bag->group, 0);
  EXPECT_EQ(bag->name, "");
  EXPECT_EQ(server::findUI("NoSuchUI"), nullptr);
}

TEST(ItemTables, AvatarsInIdOrder) {
  StoreRoot t;
  auto avatars = server::GetDataList<server::AvatarTable>();
  ASSERT_EQ(avatars->size(), 3u);
  EXPECT_EQ(avatars->at(0).first, 1);
  EXPECT_EQ(avatars->at(1).first, 2);
  EXPECT_EQ(avatars->at(2).first, 4);
  EXPECT_FALSE(avatars->contains(3));
  EXPECT_EQ(server::findAvatar(2)->path, "Earn the badge");
}

// The unlock row's command line reaches the command bus as written: its empty quoted
// words are empty text arguments, not dropped and not kept with their quotes.
TEST(ItemTables, UnlockCommandLineKeepsItsEmptyQuotedWords) {
  StoreRoot t;
  auto& cmd = t.root.emplace<core::Command>();
  std::vector<core::Value> got;
  cmd.bind("ui show", [&](const core::Command::Args& a) {
    got = a;
    return core::Value();
  });
  auto rows = server::buildTable<server::OpenTable>(server::JsonRows::fromText(
      R"({"Array":[{"id":"5","final_command":"ui show \"\" '' 2"}]})"));
  ASSERT_EQ(rows.size(), 1u);
  const server::Text& line = rows.at(0).second->final_command;
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, R"(ui show "" '' 2)");
  cmd.parse(*line);
  EXPECT_EQ(got, (std::vector<core::Value>{"", "", 2}));
}

}  // namespace
