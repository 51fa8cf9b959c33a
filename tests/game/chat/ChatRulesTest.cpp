// The emoticon codes and picks, and the attachment format: reading other players'
// text_ext safely, the link each kind gives, and what a tap on it does.
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "core/Command.h"
#include "game/chat/ChatAddData.h"
#include "game/chat/ExpressionData.h"
#include "ui/ports/ExpressionData.h"

namespace {

using game::ChatAddData;
using game::ExpressionData;

// Checks the emoticon codes and the attachment records without opening a chat window. The first
// two tests work on the emoticon table alone: codes to tags, names to frames, and the count of
// picks. The others run on the chat fixture and follow a record along its path: read() turns
// text_ext into a value or refuses it, link() gives the name and colour to show, and tap() sends
// the matching request over the link. Both link() and tap() take a record that read() has already
// accepted.
TEST(ExpressionData, CodesWithTheirBlankBecomeTagsAndNothingElseChanges) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // A code is "#", a number from 1 to 48 without a leading zero, and a blank, which is swallowed
  // by the tag. So 0, 49, "#01 " and "#123 " stay as text, as does "#5" with no blank after it. In
  // "##2 " the first "#" stays and the rest becomes a tag.
  for (const Case& k : {
           Case{"#1 a#12 b#48 ", "[exp=AM]a[exp=GG]b[exp=ZM]"},
           Case{"#17 #18 #24 #25 ", "[exp=JX][exp=JE][exp=KL][exp=KB]"},
           Case{"#0 #49 #5", "#0 #49 #5"},
           Case{"#01 #123 ##2 [x]", "#01 #123 #[exp=BIZ][x]"},
       }) {
    EXPECT_EQ(ExpressionData::changeString(k.text), k.shown) << k.text;
  }
}

TEST(ExpressionData, TableFramesAndPicks) {
  ExpressionData table;
  EXPECT_EQ(ExpressionData::getShowList().size(), 48u);
  EXPECT_EQ(ExpressionData::getShowList().front(), "#1 ");
  // Keys count from 1, like the codes: 6 is "#6 ". Beyond 48 there is no value.
  EXPECT_EQ(ExpressionData::getValuebyKey(6), "CH");
  EXPECT_EQ(ExpressionData::getValuebyKey(49), std::nullopt);
  EXPECT_EQ(table.getNum("CH"), "29");
  // Names are matched by case: AM exists, am doesn't.
  EXPECT_EQ(table.getNum("am"), std::nullopt);
  const auto& frames = table.getFrameList("BIZ");
  ASSERT_EQ(frames.size(), 11u);
  EXPECT_EQ(frames[0], "BIZ/01.png");
  EXPECT_EQ(frames[10], "BIZ/11.png");
  // The same address on a second call means that the list is built once and kept, so the reference
  // taken above still holds.
  EXPECT_EQ(&table.getFrameList("BIZ"), &frames);
  // canAdd() counts as well as answers: each call uses up one of the five picks, so it must be
  // called once per pick and not as a mere query.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(table.canAdd());
  EXPECT_FALSE(table.canAdd());
  table.resetCount();
  EXPECT_TRUE(table.canAdd());
}

struct AttachmentTest : chat_test::ChatFixture {};

TEST_F(AttachmentTest, ChatServesTheRichTextsEmoticonTable) {
  // The rich text reaches the table through this port, so the chat feature has to have supplied it
  // before any emoticon is drawn.
  EXPECT_EQ(ui::expressionData().getNum("ZM"), "21");
}

TEST_F(AttachmentTest, ReadingTakesTheJsonBeforeTheDotsAndRefusesBadRecords) {
  EXPECT_FALSE(ChatAddData::read(""));
  // Reading stops at the two dots, and whatever follows them is ignored.
  auto r = ChatAddData::read(R"({"leixin":"TAO","equip_type":2,"level":3,"target_id":5}..tail)");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get("level").intOr(0), 3);
  // Refused in turn: text that is no JSON, an array, an unknown kind, a kind that is no string,
  // nesting that goes too deep, and a record that is too long. The last two name a known kind, so
  // it is their depth and size that count.
  for (std::string bad : {std::string("not json"), std::string(R"(["leixin"])"),
                          std::string(R"({"leixin":"BOMB"})"), std::string(R"({"leixin":7})"),
                          std::string(R"({"leixin":"TU","x":[[[[[1]]]]]})"),
                          R"({"leixin":"WU","pad":")" + std::string(5000, 'a') + "\"}"}) {
    EXPECT_FALSE(ChatAddData::read(bad)) << bad.substr(0, 40);
  }
}

TEST_F(AttachmentTest, EachKindGivesItsLinkFromTheDesignRows) {
  struct Case {
    const char* ext;
    std::optional<std::string> name;
    int colour;
  };
  // The suit's colour is its level, 30, while the hero's quality 7 becomes colour 3. The last four
  // records can be read but give no link: suit type 5, a totem id without a design row, a
  // target_id written as a string, and a negative item id. read() therefore checks the form, and
  // link() the fields.
  for (const Case& k : {
           Case{R"({"leixin":"TU","target_id":5,"totem_id":9,"id":80201,"level":4})", "大地图腾", 4},
           Case{R"({"leixin":"YING","target_id":5,"soldier_guid":9,"id":10202,"quality":7})", "老牛", 3},
           Case{R"({"leixin":"TAO","target_id":5,"equip_type":4,"level":30})", "T30板甲", 30},
           Case{R"({"leixin":"ZHUAN","item_id":1035,"quality":5,"guid":1})", "神秘宝箱", 5},
           Case{R"({"leixin":"WU","item_id":2001,"count":3})", "铁矿", 1},
           Case{R"({"leixin":"DIAO","id":501,"guid":2})", "坚韧符文", 4},
           Case{R"({"leixin":"TAO","target_id":5,"equip_type":5,"level":30})", std::nullopt, 0},
           Case{R"({"leixin":"TU","target_id":5,"totem_id":9,"id":1,"level":4})", std::nullopt, 0},
           Case{R"({"leixin":"YING","target_id":"5","soldier_guid":9,"id":10202,"quality":7})", std::nullopt, 0},
           Case{R"({"leixin":"WU","item_id":-3})", std::nullopt, 0},
       }) {
    auto record = ChatAddData::read(k.ext);
    ASSERT_TRUE(record) << k.ext;
    auto got = ChatAddData::link(*record);
    EXPECT_EQ(got ? std::optional<std::string>(got->name) : std::nullopt, k.name) << k.ext;
    // Records without a link have no colour, so the 0 in their rows is not compared.
    if (got) {
      EXPECT_EQ(got->colour, k.colour) << k.ext;
    }
  }
}

TEST_F(AttachmentTest, TapsAskTheSendersServerForTotemsHeroesAndSuits) {
  // The result of read() is used unchecked, so this helper is just for records known to be
  // readable.
  auto tap = [](const char* ext) { return ChatAddData::tap(*ChatAddData::read(ext)); };
  EXPECT_TRUE(tap(R"({"leixin":"TU","target_id":5,"totem_id":9,"id":80201,"level":4})"));
  EXPECT_TRUE(tap(R"({"leixin":"YING","target_id":5,"soldier_guid":8,"id":10202,"quality":7})"));
  EXPECT_TRUE(tap(R"({"leixin":"TAO","target_id":5,"equip_type":4,"level":30})"));
  // Suit types start at 1, so 0 is turned down and sends nothing; the count of one request at the
  // end confirms it.
  EXPECT_FALSE(tap(R"({"leixin":"TAO","target_id":5,"equip_type":0,"level":30})"));
  // The request names the owned totem by its guid, 9, and not by the design id 80201.
  EXPECT_EQ(link->last<trans::PQChatGetTotem>()->totem_guid, 9u);
  EXPECT_EQ(link->last<trans::PQChatGetSoldier>()->soldier_guid, 8u);
  const auto suit = link->last<trans::PQChatGetEquip>();
  ASSERT_TRUE(suit);
  EXPECT_EQ(suit->equip_type, 4u);
  EXPECT_EQ(suit->equip_level, 30u);
  EXPECT_EQ(link->count("PQChatGetEquip"), 1u);
}

TEST_F(AttachmentTest, WrittenRecordsReadBack) {
  // The note has a quote and a backslash, which must be escaped on writing to survive. It is also
  // a key that the kind doesn't need, and reading has to keep it.
  core::Value record = core::Value::object({{"leixin", "TAO"}, {"target_id", 5}, {"equip_type", 1},
                                            {"level", 2}, {"note", "a\"b\\c"}});
  auto back = ChatAddData::read(ChatAddData::write(record));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, record);
}

}  // namespace
