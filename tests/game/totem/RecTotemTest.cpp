// The totem requests and replies over the in-memory link: the first totem joining the
// line-up, the reveal, the bless lock with its releases and the guided prediction, the
// star-up charge, the glyph replies and what the commands send.
#include <gtest/gtest.h>

#include "TotemTempleFixture.h"
#include "core/Command.h"
#include "game/soldier/CardData.h"
#include "core/FileUtils.h"
#include "game/formation/FormationData.h"
#include "trans/Registry.h"
#include "support/ServerRefusal.h"

namespace {

using game::TotemData;
using totem_test::TotemTempleFixture;
namespace c = trans::consts;
namespace ET = core::EventType;

struct RecTotemTest : TotemTempleFixture {
  trans::PRTotemInfo info(std::vector<trans::STotem> list) {
    trans::PRTotemInfo r;
    r.info.totem_list = std::move(list);
    return r;
  }
  trans::PRTotemBless blessed(const trans::STotem& record) {
    trans::PRTotemBless r;
    r.totem = record;
    return r;
  }
  void refuse(std::string_view key) {
    testing_support::deliverRefusal(*link, key);
  }
};

TEST_F(RecTotemTest, OnlyAFirstSingleTotemJoinsTheCommonLineUp) {
  login({}, 30);
  link->clearSent();
  link->deliver(info({totem(5, 80101)}));
  EXPECT_EQ(seen, names({ET::UserTotemUpdate}));
  EXPECT_TRUE(model().hasTotem(80101));
  EXPECT_TRUE(game::formationData().getIsUp(c::kFormationTypeCommon, 5, c::kAttrTotem));
  EXPECT_EQ(link->count("PQFormationSet"), 1u);

  link->clearSent();
  link->deliver(info({totem(5, 80101), totem(6, 80102)}));  // one owned already
  EXPECT_FALSE(game::formationData().getIsUp(c::kFormationTypeCommon, 6, c::kAttrTotem));
  login({}, 30);
  link->clearSent();
  link->deliver(info({totem(5, 80101), totem(6, 80102)}));  // two at once
  EXPECT_EQ(link->count("PQFormationSet"), 0u);
}

TEST_F(RecTotemTest, UnknownTotemsFillNothing) {
  login({});
  t.log->open(TotemData::kChannel);
  link->deliver(info({totem(5, 80101), totem(6, 99999)}));
  EXPECT_EQ(TotemData::getCount(), 1u);
  EXPECT_FALSE(t.printedOn(TotemData::kChannel).empty());
}

TEST_F(RecTotemTest, TheRevealWaitsOutTheGuidedTotemsAndFailures) {
  login({});
  trans::PRTotemActivate r;
  for (auto [ok, id] : {std::pair{0u, 80102u}, {1u, 80201u}, {1u, 80301u}}) {
    r.is_success = ok;
    r.totem_id = id;
    link->deliver(r);
    EXPECT_EQ(model().TotemGetId, 0u) << id;
  }
  r.is_success = 1;
  r.totem_id = 80102;
  link->deliver(r);
  EXPECT_EQ(model().TotemGetId, 80102u);
  bool ran = false;
  model().showTotemGet(80103, [&] { ran = true; });
  model().runToTemGetCallBack();
  model().runToTemGetCallBack();  // runs once
  EXPECT_TRUE(ran);
}

TEST_F(RecTotemTest, ABlessLocksUntilItsReplyAndShowsBeforeAndAfter) {
  login({totem(1, 80101)});
  link->clearSent();
  ASSERT_TRUE(model().blessTotem(1));
  EXPECT_TRUE(model().lockBless);
  EXPECT_FALSE(model().blessTotem(1));  // one at a time
  EXPECT_EQ(link->count("PQTotemBless"), 0u);  // leaves one frame later
  frames(1);
  auto q = link->last<trans::PQTotemBless>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->totem_guid, 1u);
  EXPECT_EQ(q->skill_type, static_cast<std::uint32_t>(c::kTotemSkillTypeWake));

  link->deliver(blessed(totem(1, 80101, 1, 0, 0, 1)));
  EXPECT_FALSE(model().lockBless);
  EXPECT_EQ(seen, names({ET::UserTotemChange, ET::UserTotemBlessSuccess}));
  EXPECT_EQ(model().qBlessTotem->wake_lv, 0u);
  EXPECT_EQ(model().bBlessTotem->wake_lv, 1u);
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 1u);

  seen.clear();
  link->deliver(blessed(totem(1, 80101, 1, 3, 3, 3)));  // nothing asked: changes nothing
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 1u);
}

TEST_F(RecTotemTest, ARefusalOrALongSilenceFreesTheLock) {
  login({totem(1, 80101)});
  for (const char* key : {"kErrCoinLack", "kErrTotemNoExist"}) {
    ASSERT_TRUE(model().blessTotem(1));
    frames(1);  // sent, and on the ledger
    refuse(key);
    EXPECT_FALSE(model().lockBless) << key;
  }
  ASSERT_TRUE(model().blessTotem(1));
  frames(9 * 60);
  EXPECT_TRUE(model().lockBless);
  frames(61);
  EXPECT_FALSE(model().lockBless);
  // The late reply still brings the server's record, without the bless effects.
  seen.clear();
  link->deliver(blessed(totem(1, 80101, 1, 0, 0, 1)));
  EXPECT_EQ(seen, names({ET::UserTotemChange}));
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 1u);
}

// Every totem request has its own wait: one never answered is forgotten when it runs out,
// so a bless refused after that ends its own lock, whatever kind the silent one was.
TEST_F(RecTotemTest, ARequestNeverAnsweredIsForgottenAtItsTimeOut) {
  struct Silent {
    const char* command;
    std::vector<core::Value> args;
    const char* blessRefusal;  // a key that request could take too
  };
  const Silent cases[] = {
      {"totem activate", {core::Value(std::int64_t{80102})}, "kErrCoinLack"},
      {"totem addEnergy", {core::Value(std::int64_t{1})}, "kErrTotemDuringEnergy"},
      {"totem accelerate", {core::Value(std::int64_t{1}), core::Value(false)}, "kErrTotemNoExist"},
      {"totem glyphmerge", {core::Value(std::int64_t{8}), core::Value(std::int64_t{9})}, "kErrCoinLack"},
      {"totem glyphembed", {core::Value(std::int64_t{1}), core::Value(std::int64_t{9})}, "kErrTotemNoExist"},
  };
  login({totem(1, 80101)});
  for (const Silent& silent : cases) {
    SCOPED_TRACE(silent.command);
    core::command().run(silent.command, silent.args);
    frames(10 * 60 + 1);
    ASSERT_TRUE(model().blessTotem(1));
    frames(1);
    refuse(silent.blessRefusal);
    EXPECT_FALSE(model().lockBless) << "the silent request took the bless's refusal";
    frames(10 * 60 + 1);
  }
}

// A key shared with other features' purchases goes to the oldest request waiting for it:
// an altar draw, sent before a guided bless, takes its kErrCoinLack, and the bless's own
// reply then still brings the server's record.
TEST_F(RecTotemTest, AnotherFeaturesCoinRefusalLeavesAGuidedBlessItsReply) {
  t.root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-soldier");
  login({totem(1, 80101, 1, 0, 0, 0)});
  trans::PRAltarInfo altar;
  altar.info.free_count = 5;
  link->deliver(altar);
  auto& cards = game::cardData();
  cards.norQ(1, 100, 900);  // the first coin draw
  ASSERT_TRUE(cards.qLock);
  ASSERT_EQ(link->count("PQAltarLottery"), 1u);
  ASSERT_TRUE(model().blessTotem(1, true));  // wake 0 -> 1 predicted
  frames(1);
  refuse("kErrCoinLack");
  EXPECT_FALSE(cards.qLock) << "the draw keeps the refusal sent for it";
  EXPECT_EQ(model().blessesInFlight(), 1u);
  link->deliver(blessed(totem(1, 80101, 1, 0, 0, 1)));
  EXPECT_EQ(model().blessesInFlight(), 0u);
  EXPECT_TRUE(t.printedOn("error").empty());
  // With nothing else waiting, the same key ends the bless itself.
  ASSERT_TRUE(model().blessTotem(1, true));
  frames(1);
  refuse("kErrCoinLack");
  EXPECT_EQ(model().blessesInFlight(), 0u);
}

TEST_F(RecTotemTest, AGuidedBlessShowsItsPredictionAndTheServerStillDecides) {
  login({totem(1, 80101, 1, 0, 0, 0)});
  ASSERT_TRUE(model().blessTotem(1, true));
  EXPECT_FALSE(model().lockBless);
  EXPECT_EQ(seen, names({ET::UserTotemChange, ET::UserTotemBlessSuccess}));
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 1u);
  EXPECT_EQ(model().qBlessTotem->wake_lv, 0u);
  frames(1);
  EXPECT_EQ(link->count("PQTotemBless"), 1u);

  link->deliver(blessed(totem(1, 80101, 1, 0, 0, 1)));  // as predicted
  EXPECT_TRUE(t.printedOn("error").empty());

  ASSERT_TRUE(model().blessTotem(1, true));  // formation 0 -> 1 predicted
  EXPECT_EQ(TotemData::getTotem(1)->formation_add_lv, 1u);
  frames(1);
  link->deliver(blessed(totem(1, 80101, 1, 0, 0, 2)));  // the server raised wake instead
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 2u);
  EXPECT_EQ(TotemData::getTotem(1)->formation_add_lv, 0u);
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST_F(RecTotemTest, ThreeGuidedBlessesInFlightAreAnsweredInOrderWithoutFalseErrors) {
  login({totem(1, 80101, 1, 0, 0, 0)});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(model().blessTotem(1, true)) << i;
  frames(1);
  EXPECT_EQ(link->count("PQTotemBless"), 3u);
  EXPECT_EQ(model().blessesInFlight(), 3u);
  const auto predicted = *TotemData::getTotem(1);  // wake, formation and speed at 1

  link->deliver(blessed(totem(1, 80101, 1, 0, 0, 1)));  // the first step, as predicted
  EXPECT_EQ(TotemData::getTotem(1)->speed_lv, predicted.speed_lv) << "the newest prediction stays shown";
  link->deliver(blessed(totem(1, 80101, 1, 0, 1, 1)));
  link->deliver(blessed(totem(1, 80101, 1, 1, 1, 1)));
  EXPECT_TRUE(t.printedOn("error").empty());
  EXPECT_EQ(model().blessesInFlight(), 0u) << "no reply dropped";
  EXPECT_EQ(TotemData::getTotem(1)->speed_lv, 1u);
  EXPECT_EQ(TotemData::getTotem(1)->formation_add_lv, 1u);
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 1u);

  // Each reply that differs from its own prediction is an error, and the server's record
  // then stands.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(model().blessTotem(1, true)) << i;
  frames(1);
  link->deliver(blessed(totem(1, 80101, 1, 1, 1, 2)));
  link->deliver(blessed(totem(1, 80101, 1, 1, 1, 3)));
  EXPECT_EQ(t.printedOn("error").size(), 2u);
  EXPECT_EQ(TotemData::getTotem(1)->wake_lv, 3u);
  EXPECT_EQ(TotemData::getTotem(1)->formation_add_lv, 1u);
}

TEST_F(RecTotemTest, AChargeThatLeavesTheStarShowsSuccessAndAStarRiseIsAnnounced) {
  login({totem(1, 80101, 1, 5, 5, 5)});
  trans::PRTotemAccelerate r;
  r.totem = totem(1, 80101, 1, 5, 5, 5);
  r.totem.accelerate_count = 1;
  link->deliver(r);
  EXPECT_EQ(greens->texts, std::vector<std::string>{"加速成功"});
  EXPECT_EQ(seen, names({ET::UserTotemChange}));
  EXPECT_EQ(TotemData::getTotem(1)->accelerate_count, 1u);

  seen.clear();
  r.totem = totem(1, 80101, 2, 5, 5, 5);
  link->deliver(r);
  EXPECT_EQ(seen, names({ET::UserTotemLevelUp, ET::UserTotemChange}));
  EXPECT_EQ(greens->texts.size(), 1u);
  EXPECT_FALSE(model().showTotemStarUpUI(80101));  // no totem window open
}

TEST_F(RecTotemTest, GlyphRepliesEditTheGlyphList) {
  login({totem(1, 80102)});
  auto glyph = [](std::uint32_t guid, std::uint32_t totemGuid) {
    trans::STotemGlyph g;
    g.guid = guid;
    g.id = 950;
    g.totem_guid = totemGuid;
    return g;
  };
  TotemData::getGlyphList() = {glyph(11, 0), glyph(12, 1), glyph(13, 0)};
  trans::PRTotemGlyphEmbed e;
  e.glyph_guid = 11;
  e.totem_guid = 1;
  e.is_new = 1;
  e.deleted_guid = 12;
  link->deliver(e);
  EXPECT_EQ(TotemData::getGlyphList().size(), 3u);
  EXPECT_EQ(TotemData::getGlyph(11)->totem_guid, 1u);
  e.glyph_guid = 13;
  e.is_new = 0;
  link->deliver(e);
  EXPECT_EQ(TotemData::getGlyph(12), nullptr);
  e.glyph_guid = 77;  // not held: the list stays
  e.deleted_guid = 11;
  link->deliver(e);
  EXPECT_NE(TotemData::getGlyph(11), nullptr);

  trans::PRTotemGlyphMerge m;
  m.deleted_guid = 13;
  m.result_glyph = glyph(11, 0);
  m.result_glyph.attr_list = {{1, 5}, {2, 6}};
  link->deliver(m);
  EXPECT_EQ(TotemData::getGlyphList().size(), 1u);
  EXPECT_TRUE(TotemData::isMergedGlyph(TotemData::getGlyph(11)));
  EXPECT_EQ(model().mergeData->guid, 11u);
  EXPECT_EQ(seen, names({ET::TotemSlotResult, ET::TotemSlotResult, ET::TotemSlotResult,
                                            ET::TotemMergeResult}));
}

TEST_F(RecTotemTest, CommandsFillTheirRequests) {
  login({});
  link->clearSent();
  auto& cmd = core::command();
  cmd.run("totem accelerate", {core::Value(std::int64_t{4}), core::Value(true)});
  cmd.run("totem glyphmerge", {core::Value(std::int64_t{8}), core::Value(std::int64_t{9})});
  cmd.run("totem glyphembed", {core::Value(std::int64_t{4}), core::Value(std::int64_t{9})});
  cmd.run("totem activate", {core::Value(std::int64_t{80103})});
  frames(1);
  EXPECT_EQ(link->last<trans::PQTotemAccelerate>()->is_free, 1u);
  EXPECT_EQ(link->last<trans::PQTotemGlyphMerge>()->guids.second, 9u);
  EXPECT_EQ(link->last<trans::PQTotemGlyphEmbed>()->totem_guid, 4u);
  EXPECT_EQ(link->last<trans::PQTotemActivate>()->totem_id, 80103u);
  cmd.run("totem accelerate", {core::Value(std::int64_t{4})});
  frames(1);
  EXPECT_EQ(link->last<trans::PQTotemAccelerate>()->is_free, 0u);
  // The glyph feature opens at team level 30; below it the command names the condition.
  login({}, 20);
  cmd.run("totem show glyph merge", {});
  EXPECT_EQ(model().currentTabIndex, 0);
  EXPECT_FALSE(tips->errors.empty());
  login({}, 30);
  cmd.run("totem show glyph merge", {});
  EXPECT_EQ(model().currentTabIndex, 3);
}

}  // namespace
