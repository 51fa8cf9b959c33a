// The temple requests and replies over the in-memory link.
#include <gtest/gtest.h>

#include "../totem/TotemTempleFixture.h"
#include "core/Command.h"

namespace {

using game::TempleData;
using totem_test::TotemTempleFixture;
namespace c = trans::consts;
namespace ET = core::EventType;

struct RecTempleTest : TotemTempleFixture {
  // Logs in with runes 1 and 2 held and two holes open in the first box; the tests below use other
  // guids for runes that are not held.
  void loginRunes() {
    trans::STempleInfo info;
    info.hole_cloth = 2;
    info.glyph_list = {rune(1, 101, 1, 1, 0), rune(2, 103, 1)};
    login({}, 30, info);
  }
};

// Two training replies on one login. The first keeps level 1, so it shows no text, yet the
// experience of 15 is stored and rune 2 is marked as eaten. The second goes from level 1 to 2 and
// adds the level line and the bonus line.
TEST_F(RecTempleTest, TrainingReplacesTheGrownRuneAndMarksTheEatenOneWhateverTheLevel) {
  loginRunes();
  trans::PRTempleGlyphTrain r;
  r.old_lv = 1;
  r.new_lv = 1;
  r.eated_guid = 2;
  r.main_glyph = rune(1, 101, 1, 1, 0);
  r.main_glyph.exp = 15;
  link->deliver(r);
  EXPECT_TRUE(greens->texts.empty());
  EXPECT_EQ(TempleData::getGlyphByGuid(1)->exp, 15u);
  EXPECT_TRUE(temple().isEaten(2));
  EXPECT_EQ(seen, names({ET::TempleEatGlyph}));

  r.new_lv = 2;
  r.main_glyph.level = 2;
  link->deliver(r);
  EXPECT_EQ(greens->texts, (std::vector<std::string>{"当前神符已升至2级", "生命 +150"}));
}

// The guid decides whether a bonus line follows and is_replace picks the wording. The texts pile
// up over the three replies: two lines, two lines, then one for the rune that is not held.
TEST_F(RecTempleTest, EmbedTextsFollowTheKindOfEmbed) {
  loginRunes();
  trans::PRTempleEmbedGlyph r;
  r.glyph_guid = 1;
  link->deliver(r);
  r.is_replace = 1;
  link->deliver(r);
  r.glyph_guid = 77;  // not held: the success text alone
  link->deliver(r);
  EXPECT_EQ(greens->texts,
            (std::vector<std::string>{"镶嵌神符成功", "生命 +100", "替换神符成功", "生命 +100", "替换神符成功"}));
  EXPECT_EQ(TempleData::getGlyphByGuid(1)->embed_index, 0u);  // the record waits for the full one
}

// Activation adds group 1 at level 1 and the level-up raises that same entry to 2, so the list
// stays at one. The unknown group 404 neither adds an entry nor raises an event, which is why two
// events come from three replies.
TEST_F(RecTempleTest, GroupRepliesBothAnnounceTheGroup) {
  loginRunes();
  trans::PRTempleActiveGroup a;
  a.group = {1, 1};
  link->deliver(a);
  trans::PRTempleGroupLevelUp l;
  l.group = {1, 2};
  link->deliver(l);
  l.group = {404, 2};  // no such group
  link->deliver(l);
  EXPECT_EQ(seen, names({ET::TempleGroupLevelUp, ET::TempleGroupLevelUp}));
  EXPECT_EQ(TempleData::getTempleGroupById(1)->level, 2u);
  EXPECT_EQ(TempleData::getData().group_list.size(), 1u);
}

// Six replies in a row, of which three raise an event. The order of the deliveries matters, since
// the list of events is compared as a whole at the end.
TEST_F(RecTempleTest, OneKeyRepliesAndLocksAndTheFullRecord) {
  loginRunes();
  trans::PRTempleGlyphOneKeyLevelUp k;
  k.guid = 9;  // not held: sound and level text only
  k.old_lv = 1;
  k.new_lv = 3;
  link->deliver(k);
  EXPECT_EQ(greens->texts, std::vector<std::string>{"当前神符已升至3级"});
  trans::PRTempleLockGlyph lock;
  lock.glyph_guid = 2;
  lock.is_lock = 1;
  link->deliver(lock);
  EXPECT_EQ(TempleData::getGlyphByGuid(2)->is_locked, 1u);
  trans::PRTempleActiveSoldierOrTotem s;
  s.type = c::kCoinTotem;
  s.id = 80101;
  link->deliver(s);
  // The same id goes out again under a type that is neither, so the list of unsealed members must
  // stay at one.
  s.type = 99;  // neither hero nor totem
  link->deliver(s);
  EXPECT_EQ(TempleData::getData().get_list.size(), 1u);
  // The reply leaves the box at the two holes from the login; the count moves to 3 with the full
  // record that follows.
  trans::PRTempleOpenHole open;
  link->deliver(open);
  EXPECT_EQ(TempleData::getBoxLenById(1), 2u);
  trans::PRTempleInfo info;
  info.info.hole_cloth = 3;
  link->deliver(info);
  EXPECT_EQ(TempleData::getBoxLenById(1), 3u);
  EXPECT_EQ(seen, names({ET::TempleInfo, ET::TempleActSoldier, ET::TempleInfo}));
}

// The arguments are positional, so the values within a command differ from one another and a
// swapped pair would show up in the checks: in the embed, 4 is the hole type, 2 the index and 77
// the rune's guid.
TEST_F(RecTempleTest, CommandsSendAtOnceInTheirArgumentOrder) {
  loginRunes();
  // Drops whatever the login sent, so that the count of one info request at the end belongs to the
  // command alone.
  link->clearSent();
  auto& cmd = core::command();
  auto n = [](std::int64_t v) { return core::Value(v); };
  cmd.run("temple embed", {n(4), n(2), n(77)});
  cmd.run("temple openhole", {n(3), n(1)});
  cmd.run("temple actsoldier", {n(13), n(80101)});
  cmd.run("temple glyphlock", {n(5), n(0)});
  cmd.run("temple info", {});
  auto embed = link->last<trans::PQTempleEmbedGlyph>();
  ASSERT_TRUE(embed);
  EXPECT_EQ(embed->hole_type, 4u);
  EXPECT_EQ(embed->hole_index, 2u);
  EXPECT_EQ(embed->glyph_guid, 77u);
  EXPECT_EQ(link->last<trans::PQTempleOpenHole>()->is_use_item, 1u);
  EXPECT_EQ(link->last<trans::PQTempleActiveSoldierOrTotem>()->id, 80101u);
  EXPECT_EQ(link->last<trans::PQTempleLockGlyph>()->is_lock, 0u);
  EXPECT_EQ(link->count("PQTempleInfo"), 1u);
}

}  // namespace
