// The campaign, story, tomb, trial, building, totem, temple, quest, activity, sign-in and
// opening-target areas of the catalogue: the copy state survives the codec and the
// packing whole, the copy commit codes its base message first, the records the player
// record and the screens build on keep their fields, widths and order, and ids and
// codes follow the digest rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trans/Codec.h"
#include "trans/Record.h"
#include "trans/Registry.h"
#include "trans/Wire.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace {

using namespace trans;

// Derives the fighter's numbers from guid, so two fighters in one list differ and swapped or
// repeated elements show. For guid 5 this gives soldier_guid 105, soldier_id 20005 and fight_index
// 5 % 9 = 5. The copy test looks for that 105 and for the name set below, so a change to either
// must be made there too.
SFightSoldier makeFighter(std::uint32_t guid) {
  SFightSoldier s;
  s.guid = guid;  // base fields (SFightSoldierSimple)
  s.soldier_guid = guid + 100;
  s.attr = static_cast<std::uint16_t>(consts::kAttrSoldier);
  s.hp = 4321;
  s.rage = 50;
  s.soldier_id = 20000 + guid;
  // Text outside ASCII: in UTF-8 each of these characters takes three bytes, so a length counted
  // in characters instead of bytes would cut the name.
  s.name = "火焰术士";
  s.gender = static_cast<std::uint8_t>(consts::kGenderWomen);
  s.fight_index = guid % 9;
  s.fight_ext_able.hp = 4321;
  s.fight_ext_able.speed = 88;
  s.skill_list = {{301, 2}, {302, 1}};
  s.order = {guid, 301, 2};
  return s;
}

// Sets each of the ten fields that the field table below lists for SUserCopy, down to fighters
// inside sides inside fights, so a field the codec drops or misplaces breaks the equality check.
// The literals here are repeated in the spot checks of the first test.
SUserCopy makeCopy() {
  SUserCopy c;
  c.copy_id = 1012;
  c.posi = 2;
  c.index = -1;  // signed: a value the unsigned reading would spoil
  c.status = consts::kCopyStateEventEnd;
  c.chunk = {{consts::kCopyEventTypeBox, 7, 30001},
             {consts::kCopyEventTypeGut, 55, 0},
             {consts::kCopyEventTypeFight, 0, 3},
             {consts::kCopyEventTypeFightMeet, 9001, 4}};
  c.reward = {{1, 11, 0}, {0, 12, 0}, {2, 13, 0}, {2, 14, 0}};
  // The inner lists hold 1, 0, 2 and 0 entries. An empty list must keep its place: if one were
  // skipped, the kCoinStar entry would no longer be at coins[2][1], where the test reads it.
  c.coins = {{{consts::kCoinMoney, 0, 100}},
             {},
             {{consts::kCoinItem, 30001, 1}, {consts::kCoinStar, 0, 2}},
             {}};

  SFight f;
  f.fight_id = 3;
  f.fight_type = static_cast<std::uint16_t>(consts::kFightTypeCopy);
  // The top bit is set, so the value lies beyond the signed 32-bit range and needs the full
  // unsigned width.
  f.fight_randomseed = 0xDEADBEEF;
  f.def_id = 9001;
  f.soldier_list = {{1000030, 2, 1, 7}};
  f.seqno_map = {{1, 10}, {2, 20}};
  SFightPlayerInfo side;
  side.guid = 1;
  side.player_guid = 1000030;
  side.camp = static_cast<std::uint16_t>(consts::kFightLeft);
  side.totem_value = 1000;
  side.soldier_list = {makeFighter(1), makeFighter(5)};
  // The braces copy side, so the same object can be put into fight_record further down. Both lists
  // then hold equal sides with two fighters each.
  f.fight_info_list = {side};
  f.soldierEndList = {{1, 1000030, 1, 1, 0, 0, {{1, 101, 2, 0, 0}}}};
  f.fight_record.guid = 77;  // base fields (SFightRecordSimple)
  f.fight_record.create_time = 1'700'000'000u;
  f.fight_record.fight_id = 3;
  f.fight_record.order_list = {{0, static_cast<std::uint32_t>(consts::kFightRoundInit), 0}};
  f.fight_record.fight_info_list = {side};
  f.fightEndInfo[consts::kFightLeft].hurt = 99999;
  c.fight[3] = f;
  // The bare expression has an effect: operator[] on the map inserts key 4 with a default SFight.
  // Without it the later fight.at(4) would throw.
  c.fight[4];  // a fight step whose fight is still at its defaults

  c.seed[3].value = 12345;
  c.seed[4].value = 0xFFFFFFFFu;
  // The map key and gut_id are both 55, as in the kCopyEventTypeGut entry of chunk. The 3 at the
  // end is what the test reads back as event.at(0).val.
  c.gut[55] = {55, 2, {{1, 2, 3}}};
  return c;
}

// Sends one filled copy down two paths that must both end in an equal record: encode and typed
// decode, then compression into the data field of a framed message and decode by record name.
TEST(CampaignCatalogue, CopyStateSurvivesTheCodecAndThePackingWhole) {
  const SUserCopy original = makeCopy();
  const std::string bytes = encode(original);

  std::string error;
  auto decoded = decode<SUserCopy>(bytes, &error);
  // ASSERT leaves the test here on failure, because the lines below dereference decoded and need
  // it to hold a value.
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(*decoded, original);
  // Encoding the result again must give the same bytes, which would also reveal a difference that
  // operator== does not look at.
  EXPECT_EQ(encode(*decoded), bytes);

  // Spot checks that the comparison above covers the deep parts.
  EXPECT_EQ(decoded->index, -1);
  // The size must be settled before coins[1] and coins[2][1] are read, since operator[] on a
  // vector does no range check.
  ASSERT_EQ(decoded->coins.size(), 4u);
  EXPECT_TRUE(decoded->coins[1].empty());
  EXPECT_EQ(decoded->coins[2][1].cate, static_cast<std::uint32_t>(consts::kCoinStar));
  // at() throws for an absent key, so a lost fight fails the test. operator[] would insert a
  // default one instead and hide the loss.
  const SFight& f = decoded->fight.at(3);
  EXPECT_EQ(f.fight_record.guid, 77u);  // base of SFightRecord
  // The second fighter of the side was made with guid 5, hence 5 + 100 = 105. This reaches through
  // the record, its side and its list of fighters.
  EXPECT_EQ(f.fight_record.fight_info_list.at(0).soldier_list.at(1).soldier_guid, 105u);
  EXPECT_EQ(f.fight_info_list.at(0).soldier_list.at(0).name, "火焰术士");
  EXPECT_EQ(f.fightEndInfo.at(consts::kFightLeft).hurt, 99999u);
  EXPECT_EQ(decoded->fight.at(4), SFight{});
  EXPECT_EQ(decoded->seed.at(4).value, 0xFFFFFFFFu);
  EXPECT_EQ(decoded->gut.at(55).event.at(0).val, 3u);

  // The copy state reaches the client packed in a PRCopyOpen and is decoded by name.
  PRCopyOpen open;
  open.order = 4;
  // data carries the compressed bare record, without a frame of its own. The reader therefore
  // works in two stages: decodeFrame for the outer message, then uncompress and a decode by name
  // for the content.
  open.data = zlib::compressRecord(original);
  open.result = static_cast<std::int32_t>(err::kErrCopyExist);
  DecodeResult framed = decodeFrame(encodeFrame(open));
  ASSERT_TRUE(framed.ok()) << framed.error;
  // got points into the message held by framed, so framed has to stay alive while got is used.
  const PRCopyOpen* got = framed.message.as<PRCopyOpen>();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->result, static_cast<std::int32_t>(err::kErrCopyExist));
  auto raw = zlib::uncompress(got->data, &error);
  ASSERT_TRUE(raw) << error;
  // A plain record has id 0, as the id test below checks, so its bytes cannot say what they are
  // and the caller has to name the type.
  DecodeResult byName = trans::decode("SUserCopy", *raw);
  ASSERT_TRUE(byName.ok()) << byName.error;
  ASSERT_NE(byName.message.as<SUserCopy>(), nullptr);
  EXPECT_EQ(*byName.message.as<SUserCopy>(), original);
}

// Cuts the encoding at each length from 0 to size - 1. The last missing byte must count as much as
// the first, so a decoder that filled a short tail with defaults would fail here.
TEST(CampaignCatalogue, CopyStateCutShortFailsCleanly) {
  const std::string bytes = encode(makeCopy());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // Declared inside the loop so that a text left by an earlier prefix cannot satisfy the check
    // for a non-empty error.
    std::string error;
    EXPECT_FALSE(decode<SUserCopy>(std::string_view(bytes).substr(0, n), &error))
        << "prefix of " << n << " bytes decoded";
    EXPECT_FALSE(error.empty());
  }
}

// Little-endian bytes of fixed-width numbers, to spell out an expected frame by hand.
struct Bytes {
  // Grows with each call; the helpers return the object itself, so a frame can be written as one
  // chain in wire order.
  std::string b;
  Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
  Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
  Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
  Bytes& i32(std::int32_t v) { return raw(&v, 4); }
  // Copies the bytes as the number lies in memory, so the little-endian result comes from the
  // host's own byte order. No padding is added between values.
  Bytes& raw(const void* p, std::size_t n) {
    b.append(static_cast<const char*>(p), n);
    return *this;
  }
  // Writes the 28 bytes of the message head: six 32-bit and two 16-bit numbers. Role 1000030,
  // session 8 and action 3 are fixed here, so a message compared with it must be given the same
  // three values.
  Bytes& head(std::uint32_t id, std::uint32_t order) {
    // msg_cmd, role_id, session, order, action, broad_cast, broad_type, broad_id
    return u32(id).u32(1000030).u32(8).u32(order).u32(3).u16(0).u16(0).u32(0);
  }
};

// Checks the layout against bytes put together by hand, because a round trip alone would pass even
// if encoder and decoder shared the same wrong field order.
TEST(CampaignCatalogue, CopyCommitFightCodesItsBaseMessageFirst) {
  PQCopyCommitEventFight q;
  q.role_id = 1000030;
  q.session = 8;
  q.order = 21;
  q.action = 3;
  q.posi = 4;
  q.index = -2;
  // Four different bytes, which go out as 04 03 02 01, so a swapped byte order cannot pass
  // unnoticed.
  q.fight_id = 0x01020304;
  q.order_list = {{0, static_cast<std::uint32_t>(consts::kFightRoundInit), 0}, {7, 301, 2}};
  q.fight_info_list = {{1, 1000030, 1, 1, 500, 300, {{7, 101, 2, 800, 25}}}};

  Bytes body;
  // The id stands in msg_cmd although q was never given one, since encodeFrame fills it in. posi
  // and index belong to the base message and so precede fight_id.
  body.head(750802594u, 21).i32(4).i32(-2).u32(0x01020304);
  // The count 2 comes first, then each order as 4 + 4 + 2 = 10 bytes with no padding behind the
  // 16-bit number.
  body.u32(2).u32(0).u32(static_cast<std::uint32_t>(consts::kFightRoundInit)).u16(0);
  body.u32(7).u32(301).u16(2);
  // The first 1 is the count of fight_info_list, the second is the first field of its only
  // element. The next line starts in the same way with the count of the list nested in that
  // element.
  body.u32(1).u32(1).u32(1000030).u16(1).u16(1).u32(500).u32(300);
  body.u32(1).u32(7).u32(101).u16(2).u32(800).u32(25);
  Bytes frame;
  // The length counts the id and the body but not itself. Here the body is 28 + 12 + 24 + 24 + 22
  // = 110 bytes, so the prefix says 114 and the whole frame has 118.
  frame.u32(static_cast<std::uint32_t>(4 + body.b.size()))
      .u32(750802594u)
      .raw(body.b.data(), body.b.size());
  const std::string wire = encodeFrame(q);
  EXPECT_EQ(wire, frame.b);

  DecodeResult back = decodeFrame(wire);
  ASSERT_TRUE(back.ok()) << back.error;
  const auto* got = back.message.as<PQCopyCommitEventFight>();
  ASSERT_NE(got, nullptr);
  // The decoded message holds the id in msg_cmd, so q needs it too before the two can be equal.
  q.msg_cmd = 750802594u;
  EXPECT_EQ(*got, q);

  // The reply's base adds result after posi and index.
  PRCopyCommitEventFight r;
  r.posi = 4;
  r.index = 1;
  r.result = static_cast<std::int32_t>(err::kErrFightFailure);
  r.fight_id = 9;
  r.role_id = 1000030;
  r.session = 8;
  r.action = 3;
  // A bare record encoding writes msg_cmd as the record holds it (0 here).
  Bytes rb;
  // order was not set on r, hence the second 0. The result follows the base's posi and index and
  // still comes before fight_id.
  rb.head(0, 0).i32(4).i32(1).i32(static_cast<std::int32_t>(err::kErrFightFailure));
  // What follows fight_id was left at its defaults and comes out as eight zero bytes.
  rb.u32(9).u32(0).u32(0);
  EXPECT_EQ(encode(r), rb.b);

  // base names the direct parent. The parent's own parent, the message head, is not mentioned.
  EXPECT_EQ(recordInfo<PQCopyCommitEventFight>().base, "PQCopyCommitEvent");
  EXPECT_EQ(recordInfo<PRCopyCommitEventFight>().base, "PRCopyCommitEvent");
}

using Fields = std::vector<std::pair<std::string_view, std::string_view>>;

// Lists the registry's fields as name and type pairs, base fields first. An unknown name gives an
// empty list, which equals none of the expected ones, so a lost record is reported as a mismatch.
Fields fieldsOf(std::string_view name) {
  Fields out;
  const RecordInfo* info = findRecord(name);
  if (!info) return out;
  for (const FieldInfo& f : info->fields()) out.emplace_back(f.name, f.type);
  return out;
}

// The same eight fields, in the same order, that Bytes::head writes. A message without fields of
// its own is compared with this list directly.
const Fields kHead = {{"msg_cmd", "uint32"},    {"role_id", "uint32"}, {"session", "uint32"},
                      {"order", "uint32"},      {"action", "uint32"},  {"broad_cast", "uint16"},
                      {"broad_type", "uint16"}, {"broad_id", "uint32"}};

// Works on a copy, so kHead stays as it is for the next case. Where another base sits between the
// head and the message, its fields must lead the argument, as posi and index do for
// PQCopyCommitEventFight.
Fields withHead(Fields own) {
  Fields f = kHead;
  f.insert(f.end(), own.begin(), own.end());
  return f;
}

TEST(CampaignCatalogue, RecordsOthersBuildOnKeepTheirFields) {
  struct Case {
    std::string_view name;
    Fields fields;
  };
  // Types read from the outside in: "indices array SCopyFightLog" is a map from a number to a list
  // of SCopyFightLog. The comparison covers names, types, order and count together, so an added
  // field needs a new entry here as well.
  const std::vector<Case> cases = {
      // The player record carries these.
      {"SUserTask", {{"task_id", "uint32"}, {"cond", "uint32"}, {"create_time", "uint32"}}},
      {"SUserTaskLog",
       {{"task_id", "uint32"}, {"create_time", "uint32"}, {"finish_time", "uint32"}}},
      {"SUserTaskDay",
       {{"task_id", "uint32"}, {"create_time", "uint32"}, {"finish_time", "uint32"}}},
      {"SSign", {{"day_id", "uint32"}, {"sign_type", "uint32"}, {"sign_time", "uint32"}}},
      {"SSignInfo", {{"sign_list", "array SSign"}, {"sum_list", "array uint32"}}},
      {"SGutInfo", {{"gut_id", "uint32"}, {"index", "int32"}, {"event", "array S3UInt32"}}},
      {"STotemInfo", {{"totem_list", "array STotem"}, {"glyph_list", "array STotemGlyph"}}},
      {"SUserBuilding",
       {{"building_type", "uint8"},
        {"building_guid", "uint32"},
        {"data", "SBuildingBase"},
        {"ext", "SBuildingExt"}}},
      {"SBuildingBase",
       {{"target_id", "uint32"},
        {"info_id", "uint32"},
        {"info_type", "uint8"},
        {"info_level", "uint16"},
        {"info_position", "S2UInt32"}}},
      {"SCopyMopup",
       {{"normal_round", "indices uint32"},
        {"elite_round", "indices uint32"},
        {"normal_times", "indices uint32"},
        {"elite_times", "indices uint32"},
        {"normal_reset", "indices uint32"},
        {"elite_reset", "indices uint32"}}},
      {"SUserCopy",
       {{"copy_id", "uint32"},
        {"posi", "int32"},
        {"index", "int32"},
        {"status", "uint32"},
        {"chunk", "array S3UInt32"},
        {"reward", "array S3UInt32"},
        {"coins", "array array S3UInt32"},
        {"fight", "indices SFight"},
        {"seed", "indices SInteger"},
        {"gut", "indices SGutInfo"}}},
      {"CCopy",
       {{"boss_fight", "indices SCopyBossFight"},
        {"copy_log_map", "indices array SCopyFightLog"},
        {"is_load_copyfight_log", "uint32"}}},
      // Messages: the head first, then their own fields.
      {"PRTaskSet", withHead({{"set_type", "uint8"}, {"data", "SUserTask"}})},
      {"PRActivityList", withHead({{"activity_open_list", "array SActivityOpen"},
                                   {"activity_data_list", "array SActivityData"},
                                   {"activity_factor_list", "array SActivityFactor"},
                                   {"activity_reward_list", "array SActivityReward"}})},
      {"PQCopyCommitEventFight", withHead({{"posi", "int32"},
                                           {"index", "int32"},
                                           {"fight_id", "uint32"},
                                           {"order_list", "array SFightOrder"},
                                           {"fight_info_list", "array SFightPlayerSimple"}})},
      {"PQOpenTargetTake", withHead({{"day", "uint32"}, {"guid", "uint32"}})},
      {"PROpenTargetBuy", withHead({{"day", "uint32"}, {"guid", "uint32"}})},
      {"PQBuildingGetOutput", withHead({{"building_type", "uint32"}})},
      {"PQSign", kHead},
      {"PRTempleOpenHole", kHead},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldsOf(c.name), c.fields) << c.name;
}

// A default record has empty containers, so its size is a plain sum of widths. SBuildingBase gives
// 4 + 4 + 1 + 2 + 8 = 19, and that 19 is its share of SUserBuilding, which comes to 1 + 4 + 19 + 8
// = 32.
TEST(CampaignCatalogue, DefaultRecordsEncodeAtTheirWidths) {
  struct Case {
    std::string_view name;
    std::size_t size;
  };
  // 28 bytes of head; uint8 1, uint16 2, uint32 4, containers a 4-byte count.
  const std::vector<Case> cases = {
      {"SBuildingBase", 4 + 4 + 1 + 2 + 8},
      {"SUserBuilding", 1 + 4 + 19 + 8},
      {"STempleInfo", 4 * 4 + 6 * 4},
      {"SUserTomb", 10 * 4 + 4},
      {"PRCopyMopupData", 28 + 1 + 1 + 4 + 4},
      {"PQCopyAreaPresentTake", 28 + 1 + 1 + 4},
      {"PRTaskSet", 28 + 1 + 12},
      {"PQTakeHaohuaReward", 28},
      {"PRTempleTakeScoreReward", 28},
  };
  for (const Case& c : cases) {
    const RecordInfo* info = findRecord(c.name);
    ASSERT_NE(info, nullptr) << c.name;
    // AnyMessage builds a default record from the registry entry alone, so one loop serves every
    // listed type. encode adds no frame, which is why a message with only a head has 28 bytes and
    // not 36.
    EXPECT_EQ(encode(AnyMessage(*info)).size(), c.size) << c.name;
  }
}

// The numbers are literals on purpose: nothing here computes them, so a change of the rule or of a
// name shows up. PQ ids lie below 1073741824 (bit 30 clear), PR ids above it.
TEST(CampaignCatalogue, IdsAndCodesFollowTheDigestRule) {
  struct Code {
    std::string_view name;
    std::uint32_t value;
  };
  // Worked out independently from the MD5 of each name.
  for (const Code& m :
       {Code{"PQCopyCommitEventFight", 750802594u}, Code{"PRCopyCommitEventFight", 1091587271u},
        Code{"PRTaskSet", 2040321963u}, Code{"PROpenTargetTake", 1126082129u},
        Code{"PQTempleGlyphOneKeyLevelUp", 17890192u}}) {
    const RecordInfo* info = findRecord(m.name);
    ASSERT_NE(info, nullptr) << m.name;
    EXPECT_EQ(info->id, m.value) << m.name;
    // Compares pointers: the lookup by id must return the very entry that the lookup by name gave.
    EXPECT_EQ(findMessage(m.value), info) << m.name;
  }
  EXPECT_EQ(findRecord("SUserCopy")->id, 0u);
  EXPECT_EQ(findRecord("CActivity")->id, 0u);

  // Codes are tried in both directions, from name to number and from number to name, because each
  // direction has its own lookup.
  EXPECT_EQ(err::kErrCopyExist, 562277816u);
  EXPECT_EQ(errName(562277816u), "kErrCopyExist");
  EXPECT_EQ(findErr("kErrSignBeforeSvrOpen"), 1767476840u);
  EXPECT_EQ(consts::kPathTempleGroupAdd, 1560376085u);
  EXPECT_EQ(pathName(448618963u), "kPathOpenTargetBuy");
}

}  // namespace
