// The equipment commands send what they are given; the replies store the suits in use and
// slot records, show the failure and merge texts, and dispatch outcome or error number.
#include <gtest/gtest.h>

#include "EquipFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "trans/Catalogue.h"

namespace {

using namespace equip_test;
namespace E = core::EventType;
namespace err = trans::err;

// Every test starts with one slot record, cloth slot 1 at level 3, and with the listeners already
// in place.
struct EquipRepliesTest : EquipFixture {
  EquipRepliesTest() {
    // Logging in before hear() keeps whatever the login dispatches out of heard, so the tests can
    // compare the whole list.
    loginAt(40, {}, {slotRecord(1, 1, 3)});
    // RecordsChangeOnlyThroughTheirReplies counts the lines printed on this channel.
    t.log->open("net");
    // Error numbers are event names too. Only names listed here are recorded, so a test that
    // expects no event proves it only for these; 4242 is the number the chance failure below uses.
    hear({E::UserEquipMerge, E::UserMergeReplace, E::UserItemUpdate, E::EquipIntensify, E::EquipMosaic,
          E::UserSoldierEquipExt, E::UerEquipStoneMergeAndInsert, core::EventName(err::kErrEquipWrongStoneType),
          core::EventName(err::kErrCoinLack), core::EventName(err::kErrEquipWrongData), core::EventName(4242u)});
  }
  // A numeric name reads as its decimal digits, which is why the cases compare with std::to_string
  // of the error.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& h : heard) out.push_back(h.name.text());
    return out;
  }
};

// The arguments are positional, and mostly differ within a command so that a swapped pair would
// show.
TEST_F(EquipRepliesTest, CommandsSendTheirArgumentsInOrder) {
  auto& cmd = core::command();
  // Times, armour type, slot.
  cmd.run("equip intensify", {std::int64_t{5}, std::int64_t{2}, std::int64_t{6}});
  auto streng = link->last<trans::PQEquipIntensify>();
  ASSERT_TRUE(streng);
  EXPECT_EQ(streng->times, 5u);
  EXPECT_EQ(streng->equip_type, 2u);
  EXPECT_EQ(streng->subclass, 6u);

  // A removal has no gem guid: it goes out as the default.
  cmd.run("equip stone", {std::int64_t{c::kObjectDel}, std::int64_t{1}, std::int64_t{3}, std::int64_t{2}});
  auto removal = link->last<trans::PQEquipStone>();
  ASSERT_TRUE(removal);
  EXPECT_EQ(removal->set_type, c::kObjectDel);
  EXPECT_EQ(removal->subclass, 3u);
  EXPECT_EQ(removal->index, 2u);
  EXPECT_EQ(removal->stone_guid, 0u);

  // The last 1 is will_success. Nothing is passed for auto_buy, and it goes out as 0.
  cmd.run("equip stone insert", {std::int64_t{4}, std::int64_t{1}, std::int64_t{2}, std::int64_t{50002}, std::int64_t{1}});
  auto insert = link->last<trans::PQEquipStoneMergeAndInsert>();
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->equip_type, 4u);
  EXPECT_EQ(insert->index, 2u);
  EXPECT_EQ(insert->id, 50002u);
  EXPECT_EQ(insert->will_success, 1);
  EXPECT_EQ(insert->auto_buy, 0);

  // The wear flag comes before the guid of the piece.
  cmd.run("equip replace", {std::int64_t{1}, std::int64_t{77}});
  auto replace = link->last<trans::PQEquipReplace>();
  ASSERT_TRUE(replace);
  EXPECT_EQ(replace->is_replace, 1);
  EXPECT_EQ(replace->equip_guid, 77u);

  cmd.run("equip merge", {std::int64_t{3}});
  cmd.run("equip stone merge", {std::int64_t{50002}, std::int64_t{0}});
  EXPECT_EQ(link->last<trans::PQEquipMerge>()->id, 3u);
  EXPECT_EQ(link->last<trans::PQEquipStoneMerge>()->id, 50002u);
}

TEST_F(EquipRepliesTest, FailuresDispatchTheirNumberAndNoSuccess) {
  // events lists the expected names in dispatch order, red the expected error tips. Both are
  // compared whole, so an extra event or tip fails the case as well.
  struct Case {
    const char* what;
    std::function<void()> deliver;
    std::vector<std::string> events;
    std::vector<std::string> red;
  } cases[] = {
      {"strengthened",
       [&] {
         trans::PREquipIntensify r;
         r.times = 5;
         link->deliver(r);
       },
       {"EquipIntensify"},
       {}},
      {"stones lacking: a text, no event",
       [&] {
         // The constructor listens for kErrCoinLack, so the empty event list shows that this reply
         // really holds the number back. The same number gets a text about stones here.
         trans::PREquipIntensify r;
         r.err = err::kErrCoinLack;
         link->deliver(r);
       },
       {},
       {"强化石不足"}},
      {"strengthening refused",
       [&] {
         // Any other strengthening error sends its number in place of EquipIntensify, along with
         // its own text.
         trans::PREquipIntensify r;
         r.err = err::kErrEquipWrongData;
         link->deliver(r);
       },
       {std::to_string(err::kErrEquipWrongData)},
       {"装备数据错误"}},
      {"inlaid",
       [&] {
         trans::PREquipStone r;
         r.index = 3;
         link->deliver(r);
       },
       {"EquipMosaic"},
       {}},
      {"inlay refused",
       [&] {
         trans::PREquipStone r;
         r.err = err::kErrEquipWrongStoneType;
         link->deliver(r);
       },
       {std::to_string(err::kErrEquipWrongStoneType)},
       {"不匹配的宝石类型"}},
      {"merge failed by chance",
       [&] {
         // 4242 has no text of its own, so the tip falls back to the failed-merge text. A merge
         // reply sends its usual event even on failure, after the number.
         trans::PREquipStoneMerge r;
         r.err = 4242;
         link->deliver(r);
       },
       {"4242", "UerEquipStoneMergeAndInsert"},
       {"合成失败，返还1个宝石"}},
      {"merge refused with its own text",
       [&] {
         // Same two events, but this number has a text, which replaces the failed-merge one.
         trans::PREquipStoneMerge r;
         r.err = err::kErrEquipWrongStoneType;
         link->deliver(r);
       },
       {std::to_string(err::kErrEquipWrongStoneType), "UerEquipStoneMergeAndInsert"},
       {"不匹配的宝石类型"}},
  };
  for (const auto& k : cases) {
    // Both lists only grow, so without clearing them a case would also see the results of those
    // before it.
    heard.clear();
    tips->errors.clear();
    k.deliver();
    EXPECT_EQ(names(), k.events) << k.what;
    EXPECT_EQ(tips->errors, k.red) << k.what;
  }
}

// Each reply gives one event, in delivery order. The craft's payload is the item id 10103, not the
// guid 9, and the swap's is its is_replace flag.
TEST_F(EquipRepliesTest, SuccessPayloadsAndTheMergeTip) {
  trans::PREquipMerge merged;
  merged.item = piece(9, 10103);
  link->deliver(merged);
  trans::PREquipReplace replaced;
  replaced.is_replace = 1;
  link->deliver(replaced);
  trans::PREquipStoneMerge done;
  done.id = 50002;
  link->deliver(done);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].payload.intOr(0), 10103);
  EXPECT_EQ(heard[1].payload.intOr(0), 1);
  EXPECT_EQ(heard[2].name.text(), "UerEquipStoneMergeAndInsert");
  // Success goes to the effects port, while failures go to the error tips.
  EXPECT_EQ(effects->successes, std::vector<std::string>{"宝石合成成功"});
  EXPECT_TRUE(tips->errors.empty());
}

TEST_F(EquipRepliesTest, RecordsChangeOnlyThroughTheirReplies) {
  trans::PREquipSelectSuits suits;
  suits.select_suits = {2, 3, 1, 4};
  link->deliver(suits);
  EXPECT_EQ(data->user.equip_suit_level, (std::vector<std::uint32_t>{2, 3, 1, 4}));
  // Armour types count from 1, so type 2 reads the second entry, 3.
  EXPECT_EQ(game::EquipmentData::suitInUse(2), 3u);

  trans::PREquipSubclass slot;
  // Type and slot match the record from the login, so it is replaced in place: level 3 becomes 9,
  // and four of the six stones are kept.
  slot.subclass_info = slotRecord(1, 1, 9, {50001, 0, 0, 0, 7, 8});  // too many gem slots: capped
  link->deliver(slot);
  // No record has this type and slot yet, so it is appended.
  slot.subclass_info = slotRecord(3, 6, 1);
  link->deliver(slot);
  slot.subclass_info = slotRecord(5, 1, 1);  // no such armour type
  link->deliver(slot);
  slot.subclass_info = slotRecord(1, 0, 1);  // no such slot
  link->deliver(slot);
  const auto& list = data->user.equip_subclass_list;
  // One record replaced and one appended; the two with a bad type or slot leave the list alone.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].level, 9u);
  EXPECT_EQ(list[0].stones.size(), 4u);
  EXPECT_EQ(list[1].subclass, 6u);
  // One event for the suits and one for each stored slot record; the dropped records dispatch none
  // of the names heard.
  EXPECT_EQ(names(), (std::vector<std::string>{"UserItemUpdate", "UserSoldierEquipExt", "UserSoldierEquipExt"}));
  // As many lines as there were dropped records.
  EXPECT_EQ(t.printedOn("net").size(), 2u);
}

}  // namespace
