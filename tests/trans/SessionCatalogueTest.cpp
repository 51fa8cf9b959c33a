// The session, player-state, chat and mail messages and the client-only records as the
// peer and the resource files speak them: own fields in order with their exact types and
// containers, the signed and narrow fields at their widths, and the definition files
// readable by record name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "trans/Catalogue.h"
#include "trans/Seq.h"

namespace {

using namespace trans;

// Joins the fields a record declares itself into one line such as "min uint32, max uint32". Fields
// inherited from the base are not in ownFields, so a message with only its head, like
// PRSystemKick, gives an empty string.
std::string ownFieldsText(const RecordInfo& info) {
  std::string out;
  for (const FieldInfo& f : info.ownFields) {
    // The separator goes in only once something has been written, so neither end of the text
    // carries a stray comma that would break the exact comparison.
    if (!out.empty()) out += ", ";
    out += std::string(f.name) + " " + std::string(f.type);
  }
  return out;
}

// Encoded bytes carry no field names, so order and type are the whole agreement with the peer.
// Swapping min and max in PRSystemOrder would keep its size and still round-trip here, yet the
// peer would read the two values crossed; comparing the text catches that.
TEST(SessionCatalogue, OwnFieldsAsThePeerSpeaksThem) {
  struct Case {
    const char* name;
    const char* base;
    const char* module;
    const char* fields;
  };
  // An empty base marks a record that does not start with SMsgHead. In the fields text a container
  // word comes before the element type, so "coins array S3UInt32" is a list, while "indices" and
  // "map" name the keyed containers. A changed record needs its row changed in the same order.
  const Case cases[] = {
      {"PRSystemPing", "SMsgHead", "system", "server_time uint32"},
      {"PQSystemResend", "SMsgHead", "system", "server_order uint32"},
      {"PQSystemLogin", "SMsgHead", "system", "outside_sock int32"},
      {"PRSystemLogin", "SMsgHead", "system",
       "open_time uint32, server_time uint32, minuteswest int32, dsttime int32, "
       "outside_sock int32"},
      {"PRSystemUserLoad", "SMsgHead", "system", "guid uint32, created uint8, data SUserData"},
      {"PRSystemGuildLoad", "SMsgHead", "system", "guid uint32, created uint8, data SGuildData"},
      {"PRSystemErrCode", "SMsgHead", "system", "err_no uint32, err_desc uint32"},
      {"PRSystemOrder", "SMsgHead", "system", "min uint32, max uint32"},
      {"PRSystemPlacard", "SMsgHead", "system", "placard_order uint8, flag uint8, text string"},
      {"PRSystemGetOpenTime", "SMsgHead", "system", "open_time uint32"},
      {"PRSystemKick", "SMsgHead", "system", ""},
      {"CSystem", "", "system", "sessions indices uint32"},
      {"PQVarSet", "SMsgHead", "var",
       "set_type uint8, var_key string, var_value uint32, timelimit uint32"},
      {"PRItemSet", "SMsgHead", "item", "set_type uint8, path uint32, item SUserItem"},
      {"PQItemUse", "SMsgHead", "item", "item S2UInt32, count uint32, index uint32"},
      {"PRTeamLevelUp", "SMsgHead", "team", "old_strength uint16, old_level uint16, new_level uint16"},
      {"PRTeamAvatarAdd", "SMsgHead", "team",
       "is_new uint32, new_avatar S2UInt32, all_list array S2UInt32"},
      {"PRNotifyCoin", "SMsgHead", "notify", "set_type uint8, path uint32, coins array S3UInt32"},
      {"PQUserTreeFrdPanel", "SMsgHead", "user", "target_id uint32, num uint8"},
      {"PRUserGuildPanel", "SMsgHead", "user", "delay_users array uint32, user_list array SUserGuildPanel"},
      {"CUserMap", "", "user",
       "user_map indices SUser, save_index int32, user_name_id map uint32, "
       "user_id_name indices string"},
      {"PQChatContent", "SMsgHead", "chat",
       "avater uint32, text string, text_ext string, sound_data bytes, sound_length uint32, "
       "sound_index uint32"},
      {"PRChatContent", "SMsgHead", "chat",
       "name string, level uint32, avater uint32, text string, text_ext string, "
       "sound_length uint32, sound_index uint32, purview uint32"},
      {"PRChatSound", "SMsgHead", "chat",
       "result uint32, target_id uint32, sound_index uint32, sound_data bytes"},
      {"PRChatGetSoldier", "SMsgHead", "chat",
       "target_id uint32, soldier_data SUserSoldier, ext_able SFightExtAble"},
      {"PRChatGetEquip", "SMsgHead", "chat",
       "target_id uint32, equip_type uint32, equip_level uint32, item_list array SUserItem"},
      {"PQChatLog", "SMsgHead", "chat", "target_id uint32, log_type uint8, text string"},
      {"SUserChannel", "", "broadcast", "broad_cast uint16, broad_type uint16, broad_id uint32"},
      {"PQBroadCastSet", "SMsgHead", "broadcast", "set_type uint8"},
      {"PQReportPostUpdate", "SMsgHead", "reportpost",
       "set_type uint8, target_id uint32, report_id uint32, report_time uint32"},
      {"SUserMail", "", "mail",
       "mail_id uint32, flag uint32, path uint32, deliver_time uint32, sender_name string, "
       "subject string, body string, coins array S3UInt32, coin_flag uint32"},
      {"PRMailData", "SMsgHead", "mail", "set_type uint32, data SUserMail"},
      {"PRMailDataList", "SMsgHead", "mail", "set_type uint32, list array SUserMail"},
      {"PRMailSystemTake", "SMsgHead", "mail", "data indices SUserMail"},
      {"SLocalData", "", "client", "data string"},
      {"SFightClientLog", "", "client",
       "fight_id uint32, fight_type uint32, fight_randomseed SFightClientSeed, "
       "fight_info_list array SFightPlayerInfo, round_soldier array SFightClientSkillObject, "
       "round_data_list array SFightClientRoundData, totem_skill_list array SFightClientRoundData"},
      {"SEffectSound", "", "client", "attr uint8, time int16, sound string"},
      {"STimeShaftSound", "", "client", "flag string, effectIndex uint8, list array SEffectSound"},
      {"SPhoneActionEffect", "", "client",
       "index uint8, ackEffect string, fireEffect string, targetEffect string, "
       "timeShaftDataList array int16"},
      {"SPhoneAction", "", "client",
       "flag string, frame uint16, count uint8, targetFocusX int16, attribute uint8, play uint8, "
       "line uint8, listEffect array SPhoneActionEffect"},
      {"SPhoneBody", "", "client",
       "style string, headX int16, headY int16, bodyX int16, bodyY int16, footX int16, "
       "footY int16, scale int16, list array SPhoneAction"},
      {"SEffectItem", "", "client",
       "flag string, layer uint8, count uint8, coordX int16, coordY int16, focusX int16, "
       "mirror int8, binding string, scale int16"},
      {"SEffectData", "", "client", "DataList array SEffect"},
  };
  for (const Case& c : cases) {
    const RecordInfo* info = findRecord(c.name);
    // This has to be fatal, because the next lines dereference info. An unknown name therefore
    // ends the test and leaves the later rows unchecked, whereas a mismatch below is only reported
    // and the loop goes on.
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(info->base, c.base) << c.name;
    EXPECT_EQ(info->module, c.module) << c.name;
    EXPECT_EQ(ownFieldsText(*info), c.fields) << c.name;
  }
}

// Reads four bytes in the host's byte order without checking bounds, so a caller must confirm the
// size of the buffer first. It suits a little-endian host, matching the low-byte-first wire.
std::int32_t i32at(const std::string& b, std::size_t at) {
  std::int32_t v;
  // Copying the bytes avoids a cast to an int pointer, which would break the aliasing rules and
  // might read from an unaligned address.
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(SessionCatalogue, LoginReplyKeepsTheSignedZoneFieldsAfterTheHead) {
  PRSystemLogin login;
  login.role_id = 1000001;
  login.open_time = 0;  // the server has no opening time yet
  login.server_time = 1'700'000'000u;
  // A negative offset shows whether the field stays signed: -480 read back as unsigned would be
  // 4294966816.
  login.minuteswest = -480;
  login.dsttime = 1;
  login.outside_sock = -1;
  const std::string b = encode(login);
  // The head takes 28 bytes and the five own fields four each, 48 in all. The check is fatal
  // because it also guards the reads below, the last of which covers bytes 44 to 47.
  ASSERT_EQ(b.size(), 28u + 5 * 4);
  EXPECT_EQ(i32at(b, 28), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(i32at(b, 32)), 1'700'000'000u);
  EXPECT_EQ(i32at(b, 36), -480);
  EXPECT_EQ(i32at(b, 40), 1);
  EXPECT_EQ(i32at(b, 44), -1);
  auto back = decode<PRSystemLogin>(b);
  ASSERT_TRUE(back);
  // The comparison takes in the head as well, so role_id has to come back along with the five
  // fields read by offset above.
  EXPECT_EQ(*back, login);
}

TEST(SessionCatalogue, EffectItemPacksNarrowSignedFieldsWithoutPadding) {
  SEffectItem it;
  it.flag = "a";
  it.layer = 2;
  it.count = 9;
  it.coordX = -3;
  it.coordY = 300;
  // The lowest int16 value, which goes out as 00 80. Any clamping or negating on the way would
  // show up here.
  it.focusX = -32768;
  it.mirror = -1;
  // An empty string still takes its four length bytes, all zero, so the scale that follows starts
  // at byte 18.
  it.binding = "";
  it.scale = 100;
  const std::string b = encode(it);
  // flag 4+1, layer 1, count 1, three int16 6, mirror 1, binding 4, scale 2.
  const std::string expect("\x01\0\0\0a"
                           "\x02\x09"
                           "\xfd\xff\x2c\x01\x00\x80"
                           "\xff"
                           "\0\0\0\0"
                           "\x64\x00",
                           20);
  // Numbers are low byte first: -3 is fd ff, 300 is 0x012c and so 2c 01, and 100 is 64 00. The
  // expected text is built with an explicit length of 20 because it holds zero bytes, and a plain
  // C string would end after the first byte. Comparing whole strings also rejects padding or a
  // widened field.
  EXPECT_EQ(b, expect);
}

// Builds a definition four levels deep, then reads the same stream twice, once into the C++ type
// and once by record name into a generic value, so both readers are held to one layout.
TEST(SessionCatalogue, ModelDefinitionsReadByRecordName) {
  SPhoneData data;
  SPhoneBody body;
  body.style = "hero_01";
  body.headY = 120;
  body.footX = -6;
  SPhoneAction stand;
  stand.flag = "stand";
  stand.count = 8;
  SPhoneAction attack;
  attack.flag = "attack";
  attack.targetFocusX = -40;
  SPhoneActionEffect effect;
  effect.index = 1;
  effect.ackEffect = "ack_fire";
  // The negative entry sits at index 3, among positive ones, so the last check below can tell
  // whether array elements keep their sign too.
  effect.timeShaftDataList = {0, 5, 7, -2, 10, 20};
  // Braced lists copy their elements, so a record must be complete before it goes into its parent.
  // Setting a field of effect after this line would not reach attack, and the same holds for the
  // two lines that follow.
  attack.listEffect = {effect};
  body.list = {stand, attack};
  data.list = {body};

  const seq::Stream stream = seq::object_to_stream(data);
  auto typed = seq::stream_to_object<SPhoneData>(stream);
  // Fatal, since the result is dereferenced next and holds nothing when decoding fails.
  ASSERT_TRUE(typed);
  EXPECT_EQ(*typed, data);

  // Here the record is picked by a string at run time, and its fields are then reached by their
  // names as keys. Renaming a field in the catalogue breaks such readers even though the bytes
  // stay the same.
  auto named = seq::stream_to_object("SPhoneData", stream);
  ASSERT_TRUE(named);
  const core::Value& b = named->get("list").at(0);
  EXPECT_EQ(b.get("style").asString(), "hero_01");
  EXPECT_EQ(b.get("footX").asInt(), -6);
  // Index 1 is attack, because the list keeps the order in which stand and attack were put in.
  const core::Value& a = b.get("list").at(1);
  EXPECT_EQ(a.get("flag").asString(), "attack");
  // Signed 16-bit fields must be widened with their sign; taken as unsigned, -40 would come out as
  // 65496.
  EXPECT_EQ(a.get("targetFocusX").asInt(), -40);
  // Goes through two nested arrays, the effects and then their int16 list. An unsigned reading of
  // -2 would give 65534.
  EXPECT_EQ(a.get("listEffect").at(0).get("timeShaftDataList").at(3).asInt(), -2);
}

}  // namespace
