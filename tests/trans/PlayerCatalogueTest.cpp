// The player-state, chat, mail and server-host areas of the catalogue: the player
// record survives the codec whole, the records other modules build on keep their
// field order and widths, and ids and codes follow the digest rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "trans/Record.h"
#include "trans/Registry.h"
#include "trans/Wire.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace {

using namespace trans;

// Fills a player record with nested records, lists, maps and limit values, then checks that
// encoding and decoding give it back unchanged. makeItem supplies the items for makeUserData, and
// the local encode turns the result into bytes for both the round trip and the test of shortened
// input. These tests work directly with Writer and Reader, so errors are read from the Reader
// after decoding. The other tests look up field order, ids and codes in the registry and compare
// an encoded item byte by byte.
SUserItem makeItem(std::uint32_t guid, std::uint8_t bag) {
  SUserItem it;
  it.item_id = 10000 + guid;
  it.firm_level = 3;
  it.count = 7;
  it.due_time = 1'700'000'000u;
  it.main_attr_factor = 2500;
  it.slave_attr_factor = 1200;
  // Ends with the largest 16-bit value.
  it.slave_attrs = {1, 4, 65535};
  it.slotattr = {{1, 2}, {3, 4}};
  it.flags = static_cast<std::uint8_t>(consts::kFlagCoinBind | consts::kFlagCoinQuiet);
  it.guid = guid;
  it.item_index = static_cast<std::uint16_t>(guid % 50);
  it.soldier_guid = 9;
  it.bag_type = bag;
  return it;
}

// Covers the shapes a container can take: filled, empty, nested, and keyed by number or by text.
// The round trip test reads several entries by key or position, so changes here may need to be
// followed there.
SUserData makeUserData() {
  SUserData d;
  d.simple.platform = "android";
  d.simple.platform_uid = "uid-42";
  d.simple.name = "勇者";
  d.simple.gender = static_cast<std::uint8_t>(consts::kGenderWomen);
  d.simple.avatar = 12;
  d.simple.team_level = 33;
  d.simple.vip_level = 4;
  d.simple.fight_value = 123456;
  d.simple.guild_id = 77;
  d.other.purview = consts::kBackGameMaster | consts::kBackObserver;
  d.other.chat_ban_endtime = 1'700'003'600u;
  d.other.last_action = "ui show BagUI\nsoldier list";
  d.team.change_name_count = 1;
  d.team.avatar_cj_list = {{3, 1}, {5, 0}};
  d.info.online_time_all = 3600;
  d.protect.session = 8;
  d.coin.money = 1000;
  d.coin.gold = 50;
  d.coin.day_task_val = 90;
  d.star.copy = 21;
  d.star.totem = 2;

  // The item numbers follow from the guids: 10001 and 10002 in the common bag, 10030 in the
  // equipment bag.
  d.item_map[consts::kBagFuncCommon] = {makeItem(1, 1), makeItem(2, 1)};
  d.item_map[consts::kBagFuncSoldierEquip] = {makeItem(30, 4)};
  d.item_map[consts::kBagFuncBank];  // an empty bag is kept as an empty list

  // Looking up a missing key in a map inserts it, so these bare expressions create default heroes
  // 101 and 102 in set 1; removing them as having no effect would empty the set.
  d.soldier_map[1][101];
  d.soldier_map[1][102];
  d.soldier_map[5];  // a hero set without heroes

  SUserMail mail;
  mail.mail_id = 5;
  mail.flag = consts::kMailFlagSystem | consts::kMailFlagReaded;
  mail.path = consts::kPathMailUserSend;
  mail.deliver_time = 1'700'000'100u;
  mail.sender_name = "GM";
  mail.subject = "{date} 奖励";
  // The explicit length is needed because construction from the bare literal would stop at the
  // NUL. It counts 5 + 1 + 5 = 11 characters, and the round trip test expects that size again.
  mail.body = std::string("line1\0line2", 11);  // text with an embedded NUL
  mail.coins = {{consts::kCoinGold, 0, 100}, {consts::kCoinItem, 20001, 2}};
  // Stored under its own mail_id, 5, which is the key used to find it after decoding.
  d.mail_map[mail.mail_id] = mail;

  d.var_map["sign_day"] = {3, 0};
  d.var_map[""] = {1, 1'700'086'400u};
  d.equip_suit_level = {0, 2, 0, 5};
  d.bias_map[9] = {9, 4, 1};
  d.day_task_reward_list = {1, 2};
  d.timelog_list = {{consts::kTimeLogDaily, 3, consts::kTimeLogExchangeActive, 2},
                    {consts::kTimeLogHistory, 4, 0, 0xFFFFFFFFu}};
  return d;
}

// Encodes the record alone, without a frame around it, so the first byte already belongs to the
// player data.
std::string encode(const SUserData& d) {
  Writer w;
  encodeRecord(w, d);
  return w.take();
}

TEST(PlayerCatalogue, PlayerRecordSurvivesTheCodecWhole) {
  const SUserData original = makeUserData();
  const std::string bytes = encode(original);

  Reader r(bytes);
  SUserData decoded;
  decodeRecord(r, decoded);
  // Decoding returns nothing, so the reader has to be asked; the test ends here on a failure
  // because the members checked below might not exist.
  ASSERT_FALSE(r.failed()) << r.error();
  // Bytes left over would mean that the decoder read less than the encoder wrote, even if the
  // values happened to agree.
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(decoded, original);

  // Spot checks that the comparison above covers what it should.
  ASSERT_EQ(decoded.item_map.size(), 3u);
  EXPECT_TRUE(decoded.item_map.at(consts::kBagFuncBank).empty());
  EXPECT_EQ(decoded.item_map.at(consts::kBagFuncCommon)[1].item_id, 10002u);  // base field
  EXPECT_EQ(decoded.item_map.at(consts::kBagFuncSoldierEquip)[0].bag_type, 4u);
  EXPECT_EQ(decoded.soldier_map.at(1).size(), 2u);
  EXPECT_TRUE(decoded.soldier_map.at(5).empty());
  // All 11 characters are back, so the text was carried by length and not ended at the NUL.
  EXPECT_EQ(decoded.mail_map.at(5).body.size(), 11u);
  EXPECT_EQ(decoded.var_map.at("").timelimit, 1'700'086'400u);
  EXPECT_EQ(decoded.timelog_list[1].times, 0xFFFFFFFFu);

  // Encoding is a function of the value: the decoded record encodes to the same bytes.
  EXPECT_EQ(encode(decoded), bytes);
}

// Cuts the record at each position, including zero bytes. A failure must stay recorded in the
// reader until decoding returns, since only then is it asked.
TEST(PlayerCatalogue, TruncatedPlayerRecordFailsCleanly) {
  const std::string bytes = encode(makeUserData());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    Reader r(std::string_view(bytes).substr(0, n));
    SUserData d;
    decodeRecord(r, d);
    EXPECT_TRUE(r.failed()) << "prefix of " << n << " bytes decoded";
    EXPECT_FALSE(r.error().empty());
  }
}

// Sets some parts and leaves others at their defaults, so that the round trip covers both. The
// field names are then compared in full, because their order determines the order of the bytes.
TEST(PlayerCatalogue, TombPanelCarriesPanelFieldsFirst) {
  PRUserTombPanel msg;
  msg.order = 12;
  msg.target_id = 1000030;
  msg.data.simple.name = "rival";
  msg.data.info.history_fight_value = 99;
  // Two default elements: despite its name this member is a sequence, so the number of elements is
  // all that is set.
  msg.data.formation_map.resize(2);
  // Creates hero set 4 without heroes, which has to survive as an empty entry.
  msg.data.soldier_map[4];
  msg.data.fightextable_map.resize(1);

  Writer w;
  encodeRecord(w, msg);
  Reader r(w.bytes());
  PRUserTombPanel back;
  decodeRecord(r, back);
  ASSERT_FALSE(r.failed()) << r.error();
  EXPECT_EQ(back, msg);

  std::vector<std::string_view> names;
  for (const FieldInfo& f : recordInfo<SUserTombPanel>().fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"simple", "info", "formation_map", "soldier_map",
                                                  "totem_info", "fightextable_map"}));
}

// Lists fields in registry order with base fields first. The views refer to the registry's text
// and do not copy it.
std::vector<std::pair<std::string_view, std::string_view>> fieldsOf(const RecordInfo& info) {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  for (const FieldInfo& f : info.fields()) out.emplace_back(f.name, f.type);
  return out;
}

TEST(PlayerCatalogue, SharedRecordsKeepTheirFieldOrder) {
  using Fields = std::vector<std::pair<std::string_view, std::string_view>>;
  EXPECT_EQ(fieldsOf(recordInfo<SUserItem>()), (Fields{{"item_id", "uint32"},
                                                       {"firm_level", "uint8"},
                                                       {"count", "uint32"},
                                                       {"due_time", "uint32"},
                                                       {"main_attr_factor", "uint32"},
                                                       {"slave_attr_factor", "uint32"},
                                                       {"slave_attrs", "array uint16"},
                                                       {"slotattr", "array S2UInt16"},
                                                       {"flags", "uint8"},
                                                       {"guid", "uint32"},
                                                       {"item_index", "uint16"},
                                                       {"soldier_guid", "uint16"},
                                                       {"bag_type", "uint8"}}));
  EXPECT_EQ(fieldsOf(recordInfo<SUserSimple>()), (Fields{{"platform", "string"},
                                                         {"platform_uid", "string"},
                                                         {"name", "string"},
                                                         {"gender", "uint8"},
                                                         {"avatar", "uint16"},
                                                         {"team_level", "uint32"},
                                                         {"team_xp", "uint32"},
                                                         {"vip_level", "uint32"},
                                                         {"vip_xp", "uint32"},
                                                         {"fight_value", "uint32"},
                                                         {"strength", "uint32"},
                                                         {"guild_id", "uint32"}}));

  // The nested container types of the player record, outermost first.
  Fields data = fieldsOf(recordInfo<SUserData>());
  // Ends the test if the count differs, which also keeps the fixed positions below within the
  // list. Positions start at 0, so a field inserted near the front moves item_map away from 13,
  // and the later checks fail along with it.
  ASSERT_EQ(data.size(), 46u);
  EXPECT_EQ(data.front(), (std::pair<std::string_view, std::string_view>{"simple", "SUserSimple"}));
  EXPECT_EQ(data[13],
            (std::pair<std::string_view, std::string_view>{"item_map", "indices array SUserItem"}));
  EXPECT_EQ(data[16], (std::pair<std::string_view, std::string_view>{
                          "soldier_map", "indices indices SUserSoldier"}));
  EXPECT_EQ(data[32], (std::pair<std::string_view, std::string_view>{"var_map", "map SUserVar"}));
  EXPECT_EQ(data.back(),
            (std::pair<std::string_view, std::string_view>{"timelog_list", "array STimeLog"}));
}

// Gives selected members distinct byte patterns and leaves others at their defaults, which still
// take up their full width. The offsets are running sums of the widths: the item count sits at 5,
// directly behind the 4-byte item_id and the 1-byte firm_level.
TEST(PlayerCatalogue, ItemEncodesBaseFieldsFirstAtTheirWidths) {
  SUserItem it;
  it.item_id = 0x11223344;
  it.firm_level = 0x55;
  it.count = 0x66778899;
  it.slave_attrs = {0xABCD};
  it.flags = 0x0F;
  it.guid = 0xCAFEF00D;
  it.bag_type = 6;
  Writer w;
  encodeRecord(w, it);
  const std::string& b = w.bytes();
  // item_id 4, firm_level 1, count 4, due_time 4, two factors 8, slave_attrs 4+2,
  // slotattr 4, flags 1, guid 4, item_index 2, soldier_guid 2, bag_type 1.
  ASSERT_EQ(b.size(), 41u);
  // Offset 5 is not aligned for a 32-bit read, so the bytes are copied. They are taken in the
  // host's order, and the comparisons therefore expect a little-endian machine.
  auto u32at = [&b](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  EXPECT_EQ(u32at(0), 0x11223344u);
  EXPECT_EQ(static_cast<std::uint8_t>(b[4]), 0x55u);
  EXPECT_EQ(u32at(5), 0x66778899u);
  // A list starts with its element count in 4 bytes. The one 16-bit element follows at 25 with its
  // low byte, 0xCD, first.
  EXPECT_EQ(u32at(21), 1u);  // slave_attrs count
  EXPECT_EQ(static_cast<std::uint8_t>(b[25]), 0xCDu);
  EXPECT_EQ(static_cast<std::uint8_t>(b[26]), 0xABu);
  // An empty list still takes the 4 bytes of its count, so flags comes at 27 + 4 = 31.
  EXPECT_EQ(u32at(27), 0u);  // slotattr count
  EXPECT_EQ(static_cast<std::uint8_t>(b[31]), 0x0Fu);
  EXPECT_EQ(u32at(32), 0xCAFEF00Du);
  EXPECT_EQ(static_cast<std::uint8_t>(b[40]), 6u);
}

TEST(PlayerCatalogue, IdsAndCodesFollowTheDigestRule) {
  struct Msg {
    std::string_view name;
    std::uint32_t id;
  };
  // Values worked out independently from the MD5 of each name.
  for (const Msg& m :
       {Msg{"PRUserData", 2136523129u}, Msg{"PQChatContent", 1012322907u},
        Msg{"PRMailDataList", 1082870710u}, Msg{"PRAccessBroadCasetList", 1700262094u}}) {
    const RecordInfo* info = findRecord(m.name);
    // Ends the test when a name is unknown, since the next lines dereference the result.
    ASSERT_NE(info, nullptr) << m.name;
    EXPECT_EQ(info->id, m.id) << m.name;
    EXPECT_EQ(info->base, "SMsgHead") << m.name;
    // Compares pointers: the lookup by id and the lookup by name must lead to the very same entry.
    EXPECT_EQ(findMessage(m.id), info) << m.name;
  }
  // Records that are not messages have no number of their own and report 0.
  EXPECT_EQ(findRecord("SUserData")->id, 0u);
  EXPECT_EQ(findRecord("CUserMap")->id, 0u);

  EXPECT_EQ(err::kErrCoinLack, 33754927u);
  // The name is matched as spelled, and the number is derived from that spelling, so correcting
  // the name would also change the code.
  EXPECT_EQ(findErr("kErrPresentSqlInvaild"), 332109503u);
  EXPECT_EQ(errName(33754927u), "kErrCoinLack");
  EXPECT_EQ(consts::kPathUserLoad, 1764226070u);
  EXPECT_EQ(pathName(consts::kPathUserLoad), "kPathUserLoad");

  // These lookups use the name as text, so a renamed constant shows up when the test runs and not
  // when it is compiled.
  EXPECT_EQ(findConst("kVarFlagClientModifity"), 1);
  EXPECT_EQ(findConst("kCoinNone"), 0);
  EXPECT_EQ(findConst("kCoinDayTaskVal"), 28);
  EXPECT_EQ(findConst("kCastGuild"), 3);
  EXPECT_EQ(findConst("kMailFlagAutoDel"), 8);
  EXPECT_EQ(findConst("kBackInstructor"), 16);
  EXPECT_EQ(findConst("kAuthRunJsonFlagLoop"), 3);
}

}  // namespace
