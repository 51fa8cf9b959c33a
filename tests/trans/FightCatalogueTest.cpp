// The battle, hero, line-up and equipment areas of the catalogue: a stored fight
// survives the frame codec whole, the battle records that the simulation and the
// server's replay share keep their field order and widths, and the battle numbering
// keeps the rules the battle depends on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trans/Codec.h"
#include "trans/Record.h"
#include "trans/Registry.h"
#include "trans/Wire.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace {

using namespace trans;

// Builds one stored fight as sample data and puts it through the codec to see whether each part
// comes back equal. makeStoredFight composes the message from makeFighter, which in turn calls
// makeBlock, so a single guid leads to a whole fighter with nested records, lists and maps. The
// codec tests compare complete values first and then read chosen members at fixed positions, so
// the order of sides and fighters in the sample matters. The remaining tests need no sample fight:
// they read field lists and constants from the registry, or inspect encoded bytes at fixed
// offsets.
SFightExtAble makeBlock(std::uint32_t seed) {
  SFightExtAble b;
  b.hp = 5000 + seed;
  b.physical_ack = 300 + seed;
  b.magic_def = 120;
  b.speed = 88;
  b.critper = 1500;
  b.rage = 100;
  b.rage_del_per = 0xFFFFFFF0u;  // the last field, at full width
  return b;
}

// Most numbers follow from guid, so fighters differ from each other and a mix-up between them
// breaks the comparison. Guid 3, for instance, gives soldier_guid 903, soldier_id 20003 and
// ability blocks with hp 5003 and 5004. The attr argument decides whether the totem part is
// filled.
SFightSoldier makeFighter(std::uint32_t guid, std::uint32_t attr, std::uint32_t index) {
  SFightSoldier s;
  s.guid = guid;
  // Guid 7 is the totem fighter of makeStoredFight; it gets 0 here, and the frame test checks for
  // that 0 after decoding.
  s.soldier_guid = guid == 7 ? 0 : 900 + guid;
  s.attr = static_cast<std::uint16_t>(attr);
  s.hp = 4321;
  s.rage = 50;
  s.soldier_id = 20000 + guid;
  s.fame = 3;
  s.name = "战士";
  s.platform_str = "ios";
  s.platform = 2;
  // The largest value a 16-bit avatar can hold.
  s.avatar = 65535;
  s.quality = static_cast<std::uint16_t>(consts::kQualityPurple);
  s.occupation = consts::kSoldierOccuWarlock;
  s.equip_type = consts::kEquipPlate;
  s.gender = static_cast<std::uint8_t>(consts::kGenderWomen);
  s.horse_id = 4;
  s.level = 60;
  s.fight_index = index;
  s.fight_ext_able = makeBlock(guid);
  // Seeded one higher than fight_ext_able, so a decoder that exchanged the two blocks of the same
  // type would yield unequal fighters.
  s.last_ext_able = makeBlock(guid + 1);

  SUserItem item;
  item.item_id = 31001;  // base record fields first
  item.firm_level = 2;
  item.slave_attrs = {1, 2};
  item.slotattr = {{5, 6}};
  item.guid = 77;
  item.bag_type = 4;
  s.item_list = {item};

  // The third entry carries the largest 32-bit number, which would not come back whole from a
  // narrower field.
  s.skill_list = {{1001, 1}, {1002, 3}, {1003, 0xFFFFFFFFu}};

  SFightOdd odd;
  odd.id = consts::kOddDefineID;
  // An effect's level is a single byte, so 255 is the top of its range.
  odd.level = 255;
  odd.start_round = 3;
  odd.begin_round = 1;
  odd.status_id = static_cast<std::uint16_t>(consts::kFightOddDefFixed);
  odd.status_value = 800;
  odd.ext_value = 1200;
  odd.use_guid = guid;
  odd.use_count = 1;
  odd.now_count = 2;
  // The second effect is default-built: an element without any set member must still keep its
  // place and be counted in the list.
  s.odd_list = {odd, SFightOdd{}};

  s.order = {guid, 1002, 3};
  // The second key is the largest 32-bit value. Keys are encoded as well as values, and the frame
  // test looks this one up after decoding.
  s.lastOrderRound = {{1002, 4}, {0xFFFFFFFFu, 1}};
  s.limitCountAll[consts::kOddDefineID] = 2;
  s.state_list[consts::kFightOddPursuit] = consts::kFightOddPursuit;
  s.delFlag = 0;
  s.selfUserGuid = 1;
  s.selfFightId = 555;
  s.isPlay = 1;
  s.deadFlag = 0;
  // Adding 127 to an effect id gives its share form, so the second glyph is the share form of
  // kEffectHP and subtracting 127 leads back to the plain id.
  s.glyph_list = {{consts::kEffectSpeed, 40}, {consts::kEffectHP + 127, 500}};
  // Other kinds of fighter leave totem and totem_glyph_list at their defaults, so the stored fight
  // holds both filled and empty totem parts.
  if (attr == consts::kAttrTotem) {
    s.totem.guid = guid;
    s.totem.id = 80001;
    s.totem.level = 3;
    STotemGlyph glyph;
    glyph.guid = 12;
    glyph.id = 600;
    glyph.totem_guid = guid;
    glyph.attr_list = {{1, 2}, {3, 4}};
    s.totem_glyph_list = {glyph, STotemGlyph{}};
  }
  return s;
}

// The tests address sides and fighters by position: side 0 is the left one, its fighter 1 is the
// totem, and side 2 has no fighters. Keep these places when extending the sample. msg_cmd is left
// alone on purpose, because the frame test checks that encoding supplies it.
PRFightRecordGet makeStoredFight() {
  PRFightRecordGet msg;
  msg.role_id = 1000030;
  msg.session = 9;
  msg.order = 41;
  // Must stay a reference: filling a copy would leave the record inside msg empty.
  SFightRecord& rec = msg.fight_record;
  rec.guid = 88;  // the base record's two fields
  rec.create_time = 1'700'000'000u;
  rec.fight_id = 555;
  rec.fight_type = consts::kFightTypeSingleArenaPlayer;
  rec.fight_randomseed = 0xDEADBEEFu;
  // The order list mixes ordinary orders, such as guid 3 using 1001, with entries that carry a
  // round marker and guid 0. Their sequence is part of the value, so a reordered list would not
  // compare equal.
  rec.order_list = {{consts::kFightRoundAuto, 1, static_cast<std::uint16_t>(consts::kFightLeft)},
                    {0, consts::kFightRoundInit, 0},
                    {3, 1001, 1},
                    {7, 5001, 2},
                    {0, consts::kFightRoundEnd, 0}};

  SFightPlayerInfo left;
  left.guid = 1;
  left.player_guid = 1000030;
  left.camp = static_cast<std::uint16_t>(consts::kFightLeft);
  left.attr = static_cast<std::uint16_t>(consts::kAttrPlayer);
  left.flag = 6;
  left.isAutoFight = 0;
  left.totem_value = 1000;
  // The totem has to remain second; the frame test reads it as soldier_list[1], and the server
  // object test relies on there being two fighters here.
  left.soldier_list = {makeFighter(3, consts::kAttrSoldier, 0),
                       makeFighter(7, consts::kAttrTotem, 8)};

  SFightPlayerInfo right;
  right.guid = 2;
  right.camp = static_cast<std::uint16_t>(consts::kFightRight);
  right.attr = static_cast<std::uint16_t>(consts::kAttrMonster);
  right.isAutoFight = 1;
  right.soldier_list = {makeFighter(11, consts::kAttrMonster, 4)};

  SFightPlayerInfo reinforcements;  // a side without fighters stays a side
  reinforcements.guid = 4;
  reinforcements.camp = static_cast<std::uint16_t>(consts::kFightRight);

  rec.fight_info_list = {left, right, reinforcements};
  return msg;
}

// Runs in stages: the framed message against the expected value, chosen members, a second encoding
// against the first bytes, and finally each shortened form of the record.
TEST(FightCatalogue, StoredFightSurvivesTheFrameWhole) {
  const PRFightRecordGet original = makeStoredFight();
  const std::string frame = encodeFrame(original);

  DecodeResult res = decodeFrame(frame);
  ASSERT_TRUE(res.ok()) << res.error;
  EXPECT_EQ(res.message.name(), "PRFightRecordGet");
  const PRFightRecordGet* back = res.message.as<PRFightRecordGet>();
  // An assertion that ends the test, since the lines below dereference the pointer.
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->msg_cmd, 1176844493u);  // written by the codec, not by the caller

  // The original never had msg_cmd set, so a direct comparison would differ in that one field.
  // Patching a copy lets all the other fields be compared in one step.
  PRFightRecordGet expected = original;
  expected.msg_cmd = 1176844493u;
  EXPECT_EQ(*back, expected);

  // Spot checks that the comparison covers the nested and based parts.
  const SFightRecord& rec = back->fight_record;
  EXPECT_EQ(rec.guid, 88u);
  EXPECT_EQ(rec.create_time, 1'700'000'000u);
  ASSERT_EQ(rec.fight_info_list.size(), 3u);
  EXPECT_TRUE(rec.fight_info_list[2].soldier_list.empty());
  // Side 0, fighter 1 is the totem with guid 7, the only fighter of the sample whose totem members
  // are filled.
  const SFightSoldier& totem = rec.fight_info_list[0].soldier_list[1];
  EXPECT_EQ(totem.soldier_guid, 0u);
  EXPECT_EQ(totem.totem.id, 80001u);
  ASSERT_EQ(totem.totem_glyph_list.size(), 2u);
  EXPECT_EQ(totem.totem_glyph_list[0].attr_list[1].second, 4u);
  EXPECT_EQ(totem.item_list.at(0).item_id, 31001u);
  EXPECT_EQ(totem.item_list.at(0).guid, 77u);
  EXPECT_EQ(totem.odd_list.at(0).level, 255u);
  EXPECT_EQ(totem.lastOrderRound.at(0xFFFFFFFFu), 1u);
  // The last field of the block: any earlier field read at a wrong width would shift it, and a
  // narrower read would lose its high bits.
  EXPECT_EQ(totem.last_ext_able.rage_del_per, 0xFFFFFFF0u);

  // Encoding depends on the value alone.
  EXPECT_EQ(encodeFrame(*back), frame);

  // Every cut of the record fails with an error instead of a partial fight.
  const std::string body = encode(original.fight_record);
  // Starts with zero bytes and stops one short of the full length, the only length that may
  // decode.
  for (std::size_t n = 0; n < body.size(); ++n) {
    // A fresh string for each cut, so that a message left by a shorter prefix cannot satisfy the
    // check for a non-empty error.
    std::string error;
    EXPECT_FALSE(decode<SFightRecord>(std::string_view(body).substr(0, n), &error).has_value())
        << "prefix of " << n << " bytes decoded";
    EXPECT_FALSE(error.empty());
  }
}

// Uses plain encode and decode without a frame. The fight object reuses the sides and orders of
// the stored fight, but holds them in its own containers, some keyed and some in sequence.
TEST(FightCatalogue, ServerFightObjectSurvivesTheCodec) {
  CFightData fight;
  fight.fight_id = 555;
  fight.round = 2;
  fight.fightType = consts::kFightTypeCommon;
  fight.disillusionIndex = 1;
  const PRFightRecordGet stored = makeStoredFight();
  // The keys 1 and 2 match the guids of the left and right side.
  fight.userList[1] = stored.fight_record.fight_info_list[0];
  fight.userList[2] = stored.fight_record.fight_info_list[1];
  fight.soldierList = fight.userList[1].soldier_list;
  // The two fighters in reverse, guid 7 before guid 3, so that this list differs from soldierList
  // and an exchange of the two would be noticed.
  fight.soldierAttackList = {fight.soldierList[1], fight.soldierList[0]};
  fight.soldierAttackListIndex = 1;
  fight.orderList = stored.fight_record.order_list;
  fight.fightSeed.value = 0x12345678u;
  // These rows are filled by position, so a change in the member order of the record would
  // silently move the numbers to other members.
  fight.fightEndInfo[consts::kFightLeft] = {consts::kFightLeft, 2, 9000, 5, 1, 300, 4500, 0};
  fight.fightEndInfo[consts::kFightRight] = {consts::kFightRight, 2, 100, 3, 0, 0, 0, 1};

  const std::string bytes = encode(fight);
  std::string error;
  auto back = decode<CFightData>(bytes, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, fight);
  // The row of the right side ends in 1, which is read back here as dead_count.
  EXPECT_EQ(back->fightEndInfo.at(consts::kFightRight).dead_count, 1u);
}

using Fields = std::vector<std::pair<std::string_view, std::string_view>>;

// Keeps the registry's order, in which the fields of a base come before those of the derived
// record. The pairs hold views and not copies, so the text they refer to must outlive the result.
Fields fieldsOf(const RecordInfo& info) {
  Fields out;
  for (const FieldInfo& f : info.fields()) out.emplace_back(f.name, f.type);
  return out;
}

// Fields are encoded in the listed order, so moving, inserting or retyping one changes the bytes
// that both ends exchange. Some records are compared whole, others only at their first or last
// field.
TEST(FightCatalogue, BattleRecordsKeepTheirFieldOrder) {
  // The fighter: its short form first, then the battle state in encoding order.
  EXPECT_EQ(recordInfo<SFightSoldier>().base, "SFightSoldierSimple");
  // In the type texts, "array X" is a list of X and "indices X" a map from a 32-bit key to X, read
  // from the outside in.
  EXPECT_EQ(fieldsOf(recordInfo<SFightSoldier>()),
            (Fields{{"guid", "uint32"},
                    {"soldier_guid", "uint32"},
                    {"attr", "uint16"},
                    {"hp", "uint32"},
                    {"rage", "uint32"},
                    {"soldier_id", "uint32"},
                    {"fame", "uint32"},
                    {"name", "string"},
                    {"platform_str", "string"},
                    {"platform", "uint32"},
                    {"avatar", "uint16"},
                    {"quality", "uint16"},
                    {"occupation", "uint32"},
                    {"equip_type", "uint32"},
                    {"gender", "uint8"},
                    {"horse_id", "uint16"},
                    {"level", "uint32"},
                    {"fight_index", "uint32"},
                    {"fight_ext_able", "SFightExtAble"},
                    {"item_list", "array SUserItem"},
                    {"skill_list", "array SFightSkill"},
                    {"odd_list", "array SFightOdd"},
                    {"order", "SFightOrder"},
                    {"last_ext_able", "SFightExtAble"},
                    {"lastOrderRound", "indices uint32"},
                    {"limitCountAll", "indices uint32"},
                    {"state_list", "indices uint32"},
                    {"delFlag", "uint32"},
                    {"selfUserGuid", "uint32"},
                    {"selfFightId", "uint32"},
                    {"isPlay", "uint32"},
                    {"deadFlag", "uint32"},
                    {"glyph_list", "array S2UInt32"},
                    {"totem", "STotem"},
                    {"totem_glyph_list", "array STotemGlyph"}}));

  EXPECT_EQ(fieldsOf(recordInfo<SFightOrderTarget>()),
            (Fields{{"guid", "uint32"},
                    {"attr", "uint16"},
                    {"rage", "uint32"},
                    {"hp", "uint32"},
                    {"fight_attr", "uint16"},
                    {"fight_might", "uint16"},
                    {"fight_result", "uint16"},
                    {"fight_type", "uint16"},
                    {"fight_value", "uint32"},
                    {"totem_value", "uint32"},
                    {"max_hp", "uint32"},
                    {"odd_id", "uint32"},
                    {"odd_list", "array SFightOddSet"},
                    {"odd_list_triggered", "array SFightOddTriggered"}}));

  // Only names are listed, because the loop below expects uint32 for each of them. With 29 fields
  // of 4 bytes, a block takes 116 bytes.
  const std::vector<std::string_view> block{"hp",
                                            "physical_ack",
                                            "physical_def",
                                            "magic_ack",
                                            "magic_def",
                                            "speed",
                                            "critper",
                                            "critper_def",
                                            "recover_critper",
                                            "recover_critper_def",
                                            "crithurt",
                                            "crithurt_def",
                                            "hitper",
                                            "dodgeper",
                                            "parryper",
                                            "parryper_dec",
                                            "rage",
                                            "stun_def",
                                            "silent_def",
                                            "weak_def",
                                            "fire_def",
                                            "recover_add_fix",
                                            "recover_del_fix",
                                            "recover_add_per",
                                            "recover_del_per",
                                            "rage_add_fix",
                                            "rage_del_fix",
                                            "rage_add_per",
                                            "rage_del_per"};
  Fields ext = fieldsOf(recordInfo<SFightExtAble>());
  // Ends the test on a different count; otherwise the loop could index past the end of the shorter
  // list.
  ASSERT_EQ(ext.size(), block.size());
  for (std::size_t i = 0; i < block.size(); ++i) {
    EXPECT_EQ(ext[i], (std::pair<std::string_view, std::string_view>{block[i], "uint32"})) << i;
  }

  EXPECT_EQ(recordInfo<SFightRecord>().base, "SFightRecordSimple");
  // guid belongs to SFightRecordSimple, so finding it in front shows that the base fields lead.
  EXPECT_EQ(fieldsOf(recordInfo<SFightRecord>()).front().first, "guid");
  EXPECT_EQ(recordInfo<PQCommonFightClientEnd>().id, 228122789u);
  EXPECT_EQ(fieldsOf(recordInfo<PQCommonFightClientEnd>()).back(),
            (std::pair<std::string_view, std::string_view>{"fight_info_game", "SFight"}));
  EXPECT_EQ(
      fieldsOf(recordInfo<CFightRecordMap>()).back(),
      (std::pair<std::string_view, std::string_view>{"fight_record_map", "indices indices bytes"}));
}

// Each tested member has its own byte pattern, so a wrong offset or width shows up as a wrong
// number. The offsets add up from the widths: guid at 0, soldier_guid at 4, the 16-bit attr at 8,
// hp at 10, rage at 14 and soldier_id at 18.
TEST(FightCatalogue, FighterEncodesItsShortFormFirstAtTheirWidths) {
  SFightSoldier s;
  s.guid = 0x01020304u;
  s.soldier_guid = 0x05060708u;
  s.attr = 0x090Au;
  s.hp = 0x0B0C0D0Eu;
  s.rage = 100;
  s.soldier_id = 0xA1A2A3A4u;
  const std::string b = encode(s);
  // Copies the bytes because offsets such as 10 are not aligned for a 32-bit read. The value is
  // taken in the host's byte order, so the comparisons hold on a little-endian machine, in line
  // with the low byte of attr coming first.
  auto u32at = [&b](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  EXPECT_EQ(u32at(0), 0x01020304u);
  EXPECT_EQ(u32at(4), 0x05060708u);
  EXPECT_EQ(static_cast<std::uint8_t>(b[8]), 0x0Au);  // attr is 16 bits
  EXPECT_EQ(static_cast<std::uint8_t>(b[9]), 0x09u);
  EXPECT_EQ(u32at(10), 0x0B0C0D0Eu);
  EXPECT_EQ(u32at(14), 100u);
  EXPECT_EQ(u32at(18), 0xA1A2A3A4u);

  // A hero's level and star are 16 bits, a status effect's level 8, an order's level 16.
  static_assert(sizeof(SUserSoldier::level) == 2 && sizeof(SUserSoldier::star) == 2 &&
                sizeof(SUserSoldier::quality) == 2 && sizeof(SUserSoldier::soldier_index) == 2);
  // Checked while compiling, so a widened member stops the build before a test can run.
  static_assert(sizeof(SFightOdd::level) == 1 && sizeof(SFightOrder::order_level) == 2);
  static_assert(sizeof(PQSoldierAdd::soldier_id) == 2);
  static_assert(sizeof(SUserEquipSubclass::level) == 1 && sizeof(PREquipStone::index) == 1);
  const SFightOdd odd;
  const SFightOrder order;
  // order_level takes 2 of the 10 bytes, the other members 8; no padding is written.
  EXPECT_EQ(encode(order).size(), 10u);
  // A default set contains one complete effect by value, after or around 5 bytes of its own.
  EXPECT_EQ(encode(SFightOddSet{}).size(), 4u + 1u + encode(odd).size());
}

// Matches by the start of the name within the fight module only. The result points into the table
// behind allConsts, so the pointers are good only as long as that table stays in place.
std::vector<const ConstInfo*> fightConsts(std::string_view prefix) {
  std::vector<const ConstInfo*> out;
  for (const ConstInfo& c : allConsts()) {
    if (c.module == "fight" && c.name.starts_with(prefix)) out.push_back(&c);
  }
  return out;
}

// A set drops repeated values, so a size smaller than the input reveals a duplicate. It is also
// sorted, which lets callers take the lowest value from begin and the highest from rbegin.
std::set<std::int64_t> valuesOf(const std::vector<const ConstInfo*>& cs) {
  std::set<std::int64_t> out;
  for (const ConstInfo* c : cs) out.insert(c->value);
  return out;
}

TEST(FightCatalogue, BattleNumberingKeepsTheBattleRules) {
  // Status kinds and the two status classes: one family, every code distinct, none 0
  // (an empty table cell).
  std::vector<const ConstInfo*> odd = fightConsts("kFightOdd");
  // An exact count: adding or removing a status has to be followed here, and an accidental loss in
  // the catalogue is noticed.
  ASSERT_EQ(odd.size(), 168u);
  // This status lacks the common prefix, so the search by prefix misses it. It is added by name
  // because it shares the same number range and must not collide, which makes 168 + 1 = 169.
  for (const ConstInfo& c : allConsts()) {
    if (c.name == "kFightHpToExtraHurt") odd.push_back(&c);
  }
  ASSERT_EQ(odd.size(), 169u);
  EXPECT_EQ(valuesOf(odd).size(), odd.size());
  EXPECT_EQ(valuesOf(odd).count(0), 0u);
  // A larger code would lose its high bits in the field: 65542, for example, would arrive as 6,
  // the code of kFightOddStun.
  for (const ConstInfo* c : odd) EXPECT_LE(c->value, 0xFFFF) << c->name;  // status_id is 16 bits

  // The kinds the battle view recognises by number.
  EXPECT_EQ(consts::kFightOddStun, 6u);
  EXPECT_EQ(consts::kFightOddSneak, 36u);
  EXPECT_EQ(consts::kFightOddRevive, 54u);
  EXPECT_EQ(consts::kFightOddXYHL, 89u);
  EXPECT_EQ(consts::kFightOddDisillusion, 128u);
  EXPECT_EQ(consts::kFightOddDoubleHit, 134u);
  EXPECT_EQ(consts::kFightOddChangeSheep, 195u);
  EXPECT_EQ(consts::kFightOddChangeFrog, 196u);
  EXPECT_EQ(consts::kFightOddStone, 201u);
  EXPECT_EQ(consts::kFightOddStorm, 202u);

  // Attribute effects: distinct, from 1 to 127, so that id - 127 names the share form.
  std::vector<const ConstInfo*> effects = fightConsts("kEffect");
  // Besides fixing the count, this guarantees a non-empty set for the begin and rbegin reads
  // below.
  ASSERT_EQ(effects.size(), 34u);
  EXPECT_EQ(valuesOf(effects).size(), effects.size());
  EXPECT_GE(*valuesOf(effects).begin(), 1);
  // With plain ids up to 127, the share forms run from 128 to 254 at most and the two ranges
  // cannot overlap.
  EXPECT_LE(*valuesOf(effects).rbegin(), 127);

  std::vector<const ConstInfo*> rules = fightConsts("kFightSkill");
  ASSERT_EQ(rules.size(), 31u);
  EXPECT_EQ(valuesOf(rules).size(), rules.size());
  EXPECT_EQ(valuesOf(rules).count(0), 0u);

  // Depth codes are the remainder of fight_index by 3, row codes positions 1 to 3.
  EXPECT_EQ(5u % 3, consts::kFightIndexBack);
  EXPECT_EQ(3u % 3, consts::kFightIndexFront);
  EXPECT_EQ(4u % 3, consts::kFightIndexMid);
  EXPECT_EQ(consts::kFightIndexFirst, 1u);
  EXPECT_EQ(consts::kFightIndexSecond, 2u);
  EXPECT_EQ(consts::kFightIndexThird, 3u);

  // Two equal codes would collapse into one element and the size would fall below 6.
  const std::set<std::uint32_t> skillTypes{consts::kFightPhysical,  consts::kFightMagic,
                                           consts::kFightHPRecover, consts::kFightHPRecoverTotem,
                                           consts::kFightAttackHp,  consts::kFightBuff};
  EXPECT_EQ(skillTypes.size(), 6u);
  EXPECT_EQ(consts::kFightPhysical, 1u);
  EXPECT_NE(consts::kFightEffectTypeBuff, consts::kFightEffectTypeDebuff);

  const std::set<std::uint32_t> gutTypes{consts::kGutTypeTalk,    consts::kGutTypeBox,
                                         consts::kGutTypeReward,  consts::kGutTypeVideo,
                                         consts::kGutTypeSpecial, consts::kGutTypeFight};
  EXPECT_EQ(gutTypes.size(), 6u);

  // The fight errors and reasons follow the digest rule (worked out from the MD5 of
  // each name); the one fixed reason of the equipment area stays 1.
  EXPECT_EQ(err::kErrFightCheck, 1852386177u);
  EXPECT_EQ(err::kErrFightFailure, 1189816107u);
  // The lookup from number to name must lead back to the same constant.
  EXPECT_EQ(errName(1189816107u), "kErrFightFailure");
  EXPECT_EQ(consts::kPathFightNormal, 595290871u);
  EXPECT_EQ(consts::kPathEquipReplace, 983812305u);
  EXPECT_EQ(consts::kPathEquipSelect, 1u);
  EXPECT_EQ(pathName(1u), "kPathEquipSelect");
}

}  // namespace
