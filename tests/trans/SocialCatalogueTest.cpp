// The trade, arena, ranking, world-tree, friend and guild areas of the catalogue: their
// deepest records survive the codec whole, the records the player record and the server
// messages hold keep their field order and widths, and their ids and codes follow the
// digest rule with its one fixed exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trans/AnyMessage.h"
#include "trans/Codec.h"
#include "trans/Record.h"
#include "trans/Registry.h"
#include "trans/Wire.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace {

using namespace trans;
using Fields = std::vector<std::pair<std::string_view, std::string_view>>;

constexpr std::size_t kHeadBytes = 5 * 4 + 2 * 2 + 4;  // SMsgHead on the wire

Fields fieldsOf(std::string_view record) {
  Fields out;
  const RecordInfo* info = findRecord(record);
  if (!info) return out;
  for (const FieldInfo& f : info->fields()) out.emplace_back(f.name, f.type);
  return out;
}

std::uint32_t u32At(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

SSingleArenaOpponent makeOpponent(std::uint32_t id, std::uint32_t rank, std::size_t slots) {
  SSingleArenaOpponent o;
  o.target_id = id;
  o.name = id < 1000000 ? "守卫" : "player-" + std::to_string(id);
  o.avatar = 65535;  // the top of its 16 bits
  o.team_level = 40;
  o.rank = rank;
  o.fight_value = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < slots; ++i) {
    SUserFormation f;
    f.guid = 500 + static_cast<std::uint32_t>(i);
    f.attr = i == 0 ? consts::kAttrTotem : consts::kAttrSoldier;
    f.formation_type = 3;  // arena defence
    f.formation_index = static_cast<std::uint32_t>(i);
    o.formation_list.push_back(f);
  }
  return o;
}

PRSingleArenaInfo makeArenaInfo() {
  PRSingleArenaInfo msg;
  msg.role_id = 1000030;
  msg.session = 8;
  msg.order = 41;
  msg.broad_cast = 2;
  msg.broad_id = 77;
  SSingleArenaInfo& info = msg.info;
  info.opponent_list = {makeOpponent(1200, 15, 3), makeOpponent(1000451, 16, 0),
                        makeOpponent(1000452, 17, 9)};
  SSingleArenaLog log;
  log.target_id = 1000451;
  log.fight_id = 90001;
  log.ack_id = 1000030;
  log.def_id = 1000451;
  log.ack_level = 33;
  log.def_level = 35;
  log.ack_name = "勇者";
  log.ack_avatar = 12;
  log.def_name = "";
  log.def_avatar = 65535;
  log.win_flag = 2;
  log.log_time = 1'700'000'000u;
  log.rank_num = -7;  // places lost: signed
  info.fightlog_list = {log, log};
  info.fightlog_list[1].rank_num = 2147483647;
  info.cur_rank = 16;
  info.max_rank = 3;
  info.fight_value = 123456;
  info.time_cd = 1'700'000'600u;
  info.add_times = 2;
  info.cur_times = 5;
  return msg;
}

TEST(SocialCatalogue, ArenaStateSurvivesAFrameRoundTrip) {
  const PRSingleArenaInfo original = makeArenaInfo();
  const std::string frame = encodeFrame(original);

  // The frame carries the id by the digest rule, and the codec writes it into msg_cmd.
  EXPECT_EQ(u32At(frame, 4), Meta<PRSingleArenaInfo>::id);
  EXPECT_EQ(u32At(frame, 8), Meta<PRSingleArenaInfo>::id);

  DecodeResult result = decodeFrame(frame);
  ASSERT_TRUE(result.ok()) << result.error;
  const PRSingleArenaInfo* back = result.message.as<PRSingleArenaInfo>();
  ASSERT_NE(back, nullptr) << "decoded as " << result.message.name();

  PRSingleArenaInfo expected = original;
  expected.msg_cmd = Meta<PRSingleArenaInfo>::id;
  EXPECT_EQ(*back, expected);

  // Spot checks that the comparison covers the nested parts.
  ASSERT_EQ(back->info.opponent_list.size(), 3u);
  EXPECT_TRUE(back->info.opponent_list[1].formation_list.empty());
  EXPECT_EQ(back->info.opponent_list[2].formation_list[8].formation_index, 8u);
  EXPECT_EQ(back->info.opponent_list[0].avatar, 65535u);
  EXPECT_EQ(back->info.fightlog_list[0].rank_num, -7);
  EXPECT_EQ(back->info.fightlog_list[0].ack_name, "勇者");
  EXPECT_EQ(back->order, 41u);
  EXPECT_EQ(back->broad_id, 77u);

  // Any byte short of the whole frame is refused, never half-decoded.
  for (std::size_t cut : {std::size_t{9}, kHeadBytes + 8, frame.size() / 2, frame.size() - 1}) {
    std::string shorter = frame.substr(0, cut);
    const auto len = static_cast<std::uint32_t>(shorter.size() - 4);
    std::memcpy(shorter.data(), &len, sizeof len);
    DecodeResult bad = decodeFrame(shorter);
    EXPECT_FALSE(bad.ok()) << "cut at " << cut;
    EXPECT_TRUE(bad.message.empty());
  }
}

CGuildMap makeGuildMap() {
  CGuildMap m;
  SGuild g;
  g.guid = 77;
  g.data.simple = {77, "龙之谷", 5, 1000030, 2, "欢迎|加入", 19};
  g.data.info = {1'699'000'000u, 8800, "notice\nline two"};
  g.data.protect.lock_time = 1'700'000'000u;
  g.data.log_list = {{consts::kGuildLogJoin, 1'699'000'100u, "rival"},
                     {consts::kGuildLogContribute, 1'699'000'200u, "rival|100|20|50"}};
  g.data.member_list = {{1000030, consts::kGuildJobMaster, 1'699'000'000u, 10, 900},
                        {1000451, consts::kGuildJobCommon, 1'699'000'100u, 0, 0}};
  g.ext.check["daily"] = {-1, 0, 2147483647, -2147483647 - 1};
  g.ext.check[""] = {};
  g.ext.operate_time = 1;
  g.ext.save_time = 2;
  g.ext.apply_users = {1000452, 1000453};
  m.guild_map[77] = g;
  m.guild_map[78].guid = 78;  // a guild with every part empty
  m.simple_map[77] = g.data.simple;
  m.order_member_count = {77, 78};
  m.save_index = -1;
  m.guild_name_id["龙之谷"] = 77;
  m.guild_id_name[77] = "龙之谷";
  m.guild_id_name[0xFFFFFFFFu] = "";
  return m;
}

TEST(SocialCatalogue, GuildContainerSurvivesTheCodecWhole) {
  const CGuildMap original = makeGuildMap();
  const std::string bytes = encode(original);
  std::string error;
  std::optional<CGuildMap> back = decode<CGuildMap>(bytes, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, original);
  EXPECT_EQ(back->guild_map.at(77).ext.check.at("daily").v4, -2147483647 - 1);
  EXPECT_EQ(back->guild_map.at(77).data.member_list[0].job, consts::kGuildJobMaster);
  EXPECT_TRUE(back->guild_map.at(78).data.log_list.empty());
  EXPECT_EQ(back->save_index, -1);
  EXPECT_EQ(encode(*back), bytes);

  // The indices-of-arrays saves of the tree go through the same codec.
  PQTreeProtectSave save;
  save.list[1000030] = {{0, 14, 1000451, 1'700'000'000u}};
  save.list[1000451];
  std::optional<PQTreeProtectSave> saveBack = decode<PQTreeProtectSave>(encode(save), &error);
  ASSERT_TRUE(saveBack.has_value()) << error;
  EXPECT_EQ(*saveBack, save);
}

// The records that the player record (user), the server's guild load (system) and the
// host's friend lists (server) hold: their order and widths are the wire layout.
TEST(SocialCatalogue, RecordsHeldElsewhereKeepTheirFieldOrder) {
  const std::vector<std::pair<std::string_view, Fields>> cases = {
      {"SUserFriend",
       {{"friend_id", "uint32"},
        {"friend_favor", "uint32"},
        {"friend_group", "uint8"},
        {"on_time", "uint32"},
        {"friend_avatar", "uint16"},
        {"friend_level", "uint32"},
        {"friend_name", "string"},
        {"friend_gname", "string"}}},
      {"SFriendLimit",
       {{"friend_id", "uint32"},
        {"time_limit", "uint32"},
        {"type_limit", "uint32"},
        {"num_limit", "uint32"}}},
      {"SFriendData",
       {{"target_id", "uint32"},
        {"target_avatar", "uint16"},
        {"target_level", "uint32"},
        {"target_name", "string"}}},
      {"SGuildData",
       {{"simple", "SGuildSimple"},
        {"info", "SGuildInfo"},
        {"protect", "SGuildProtect"},
        {"log_list", "array SGuildLog"},
        {"member_list", "array SGuildMember"}}},
      {"SGuildSimple",
       {{"guid", "uint32"},
        {"name", "string"},
        {"level", "uint16"},
        {"creator_id", "uint32"},
        {"member_count", "uint16"},
        {"declaration", "string"},
        {"img", "uint8"}}},
      {"SUserShopLog", {{"id", "uint32"}, {"daily_count", "uint32"}, {"history_count", "uint32"}}},
      {"SUserMysteryGoods", {{"id", "uint32"}, {"buyed_count", "uint16"}}},
      {"SMarketLog",
       {{"name", "string"}, {"coin", "S3UInt32"}, {"time", "uint32"}, {"price", "uint32"}}},
      {"SUserPay",
       {{"uid", "uint32"},
        {"price", "uint32"},
        {"time", "uint32"},
        {"type", "uint8"},
        {"flag", "uint8"}}},
      {"SUserPayInfo", {{"pay_sum", "uint32"}, {"pay_count", "uint32"}}},
      {"SUserMonthCard", {{"price", "uint32"}, {"deadline", "uint32"}, {"reward", "uint32"}}},
      {"SUserVipTimeLimitGoods",
       {{"vip_package_id", "uint32"}, {"buyed_count", "uint32"}, {"next_buy_time", "uint32"}}},
  };
  for (const auto& [name, fields] : cases) {
    EXPECT_EQ(fieldsOf(name), fields) << name;
  }

  // And on the wire: a friend entry is 4+4+1+4+2+4 fixed bytes, then two strings.
  SUserFriend f{0x01020304u, 5, 3, 6, 0xABCD, 7, "a", ""};
  const std::string bytes = encode(f);
  ASSERT_EQ(bytes.size(), 19u + 4 + 1 + 4);
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 3u);      // friend_group, one byte
  EXPECT_EQ(static_cast<unsigned char>(bytes[13]), 0xCDu);  // friend_avatar, low byte first
  EXPECT_EQ(static_cast<unsigned char>(bytes[14]), 0xABu);
}

// The session sends requests as keyed values: absent fields go out as defaults, keys that
// are no field are ignored, and the layout after the head is the request's own.
TEST(SocialCatalogue, KeyedRequestEncodesAbsentFieldsAsDefaults) {
  AnyMessage req = AnyMessage::fromValue(
      "PQMarketCustomBuyList",
      core::Value::object({{"equip", 2}, {"level", 35}, {"protocol_name", "x"}}));
  ASSERT_FALSE(req.empty());
  const std::string frame = encodeFrame(req);
  const std::string_view own = std::string_view(frame).substr(8 + kHeadBytes);
  ASSERT_EQ(own.size(), 4u + 1 + 2);  // sid uint32, equip uint8, level uint16
  EXPECT_EQ(u32At(own, 0), 0u);
  EXPECT_EQ(static_cast<unsigned char>(own[4]), 2u);
  EXPECT_EQ(static_cast<unsigned char>(own[5]) | (static_cast<unsigned char>(own[6]) << 8), 35);

  // The reply repeats equip and level before its list.
  EXPECT_EQ(fieldsOf("PRMarketCustomBuyList"), (Fields{{"msg_cmd", "uint32"},
                                                       {"role_id", "uint32"},
                                                       {"session", "uint32"},
                                                       {"order", "uint32"},
                                                       {"action", "uint32"},
                                                       {"broad_cast", "uint16"},
                                                       {"broad_type", "uint16"},
                                                       {"broad_id", "uint32"},
                                                       {"equip", "uint8"},
                                                       {"level", "uint16"},
                                                       {"data", "array SMarketSellCargo"}}));
}

TEST(SocialCatalogue, IdsAndCodesOfTheseAreas) {
  const std::vector<std::string_view> modules = {
      "shop", "market", "pay",  "viptimelimitshop", "singlearena", "rank",
      "tree", "friend", "guild"};
  std::size_t messages = 0;
  for (const RecordInfo* r : allRecords()) {
    if (std::find(modules.begin(), modules.end(), r->module) == modules.end()) continue;
    EXPECT_FALSE(r->placeholder) << r->name;
    const bool reply = r->name.starts_with("PR");
    if (!reply && !r->name.starts_with("PQ")) {
      EXPECT_EQ(r->id, 0u) << r->name;
      continue;
    }
    ++messages;
    EXPECT_EQ(r->base, "SMsgHead") << r->name;
    EXPECT_EQ((r->id & 0x40000000u) != 0, reply) << r->name;
    EXPECT_EQ(r->id & 0x80000000u, 0u) << r->name;
    EXPECT_EQ(findMessage(r->id), r) << r->name;
  }
  EXPECT_EQ(messages, 223u);

  // The one fixed error code of these areas, and the reverse lookup that error events use.
  EXPECT_EQ(err::kErrTreeMaxVictimTimes, 5u);
  EXPECT_EQ(errName(5), "kErrTreeMaxVictimTimes");
  EXPECT_EQ(errName(err::kErrGuildApplyFull), "kErrGuildApplyFull");
  EXPECT_EQ(pathName(consts::kPathMarketAutoBuy), "kPathMarketAutoBuy");
  // kGuild is a plain constant whose value happens to follow the digest rule.
  EXPECT_EQ(findConst("kGuild"), 241034201);
  // The arena and ranking set types run add 0, delete 1: the reverse of the shared ones.
  EXPECT_EQ(consts::kRankingObjectAdd, consts::kObjectDel);
  EXPECT_EQ(consts::kSingleArenaObjectDel, consts::kObjectAdd);
  EXPECT_EQ(consts::kTreeDirtyAll, 256u);
}

}  // namespace
