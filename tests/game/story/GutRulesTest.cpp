// The story runner's and the story window's rules.
#include <gtest/gtest.h>

#include "game/story/GutRules.h"
#include "game/story/view/GutViewRules.h"

namespace {

using namespace game::story;

// Categories count up from 10, so each event can be told by its place: the third of three has 12.
trans::SGutInfo record(std::size_t events, std::int32_t index = 0) {
  trans::SGutInfo r;
  r.gut_id = 7;
  r.index = index;
  for (std::size_t i = 0; i < events; ++i) {
    trans::S3UInt32 e;
    e.cate = static_cast<std::uint32_t>(10 + i);
    r.event.push_back(e);
  }
  return r;
}

// The cursor must be below the number of events: with five, 4 runs and 5 does not. A negative
// cursor passes. A null record is allowed as input and never runs.
TEST(GutRules, CanRunNeedsAStorySceneEventsAndACursorBelowTheirCount) {
  const auto five = record(5);
  const auto none = record(0);
  struct Case {
    const char* scene;
    const trans::SGutInfo* rec;
    std::int64_t cursor;
    bool runs;
  } cases[] = {
      {"main", &five, 2, true},     {"copyUI", &five, 0, true},  {"fight", &five, 4, true},
      {"copy", &five, 0, true},     {"main", &five, 5, false},   {"main", &five, 6, false},
      {"opening", &five, 0, false}, {"", &five, 0, false},       {"main", &none, 0, false},
      {"main", nullptr, 0, false},  {"main", &five, -1, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canRun(c.scene, c.rec, c.cursor), c.runs) << c.scene << " cursor " << c.cursor;
  }
}

// A row of kind fight has no act of its own here, like video, special and unknown kinds. For
// shakes, 0 leaves things as they are, 1 starts, and the other values tried, 2 and -1, stop.
TEST(GutRules, RowKindsAndShakes) {
  EXPECT_EQ(rowAct(kGutTypeTalk), RowAct::Talk);
  EXPECT_EQ(rowAct(kGutTypeBox), RowAct::Box);
  EXPECT_EQ(rowAct(kGutTypeReward), RowAct::Reward);
  for (double other : {0.0, double(kGutTypeFight), double(kGutTypeVideo), double(kGutTypeSpecial), 99.0}) {
    EXPECT_EQ(rowAct(other), RowAct::None) << other;
  }
  EXPECT_EQ(shakeOf(0), Shake::None);
  EXPECT_EQ(shakeOf(1), Shake::Start);
  EXPECT_EQ(shakeOf(2), Shake::Stop);
  EXPECT_EQ(shakeOf(-1), Shake::Stop);
  // canRun accepts the fight scene, but entering it offers no story; one played there is started
  // by its own event.
  EXPECT_FALSE(sceneOffersStory("fight"));
  EXPECT_FALSE(sceneOffersStory("opening"));
  EXPECT_TRUE(sceneOffersStory("main"));
}

// The log pairs each event's category with its step number from 1, so the first of record(3) is
// {10, 1}.
TEST(GutRules, LogCountsEventsFromOneAndThePseudoRecordHasOneEventPerStep) {
  const auto log = buildLog(record(3));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], (LogEntry{10, 1}));
  EXPECT_EQ(log[2], (LogEntry{12, 3}));

  // The list gives one category per step; objid and val are filled with 1 and the cursor starts at
  // 0.
  const auto pseudo = transformGut(10001, {1, 3, 4});
  EXPECT_EQ(pseudo.gut_id, 10001u);
  EXPECT_EQ(pseudo.index, 0);
  ASSERT_EQ(pseudo.event.size(), 3u);
  EXPECT_EQ(pseudo.event[1].cate, 3u);
  EXPECT_EQ(pseudo.event[1].objid, 1u);
  EXPECT_EQ(pseudo.event[1].val, 1u);
  // No rows: never runs.
  EXPECT_FALSE(canRun("main", nullptr, 0));
  const auto empty = transformGut(10002, {});
  EXPECT_FALSE(canRun("main", &empty, 0));
}

// Side 1 slides in from beyond the left edge. The other two are measured from the right: at a
// width of 1136, side 2 moves from 1063 to 893, while side 3 rises at 893 from height 0 to 323.
TEST(GutViewRules, PortraitPositionsMovesAndText) {
  const double w = 1136;
  const auto left = faceMove(1, w);
  EXPECT_EQ(left.from, (engine::Vec2{-200, 323}));
  EXPECT_EQ(left.to, (engine::Vec2{210, 323}));
  EXPECT_EQ(faceMove(2, w).from, (engine::Vec2{w - 73, 323}));
  EXPECT_EQ(faceMove(2, w).to, (engine::Vec2{w - 243, 323}));
  EXPECT_EQ(faceMove(3, w).from, (engine::Vec2{w - 243, 0}));
  EXPECT_EQ(faceMove(3, w).to, (engine::Vec2{w - 243, 323}));
  EXPECT_EQ(moveFaceTime(1), 0.9);
  EXPECT_EQ(moveFaceTime(2), 0.3);
  EXPECT_EQ(moveFaceTime(3), 0.1);
  // No side, no duration: the caller has to handle the empty optional.
  EXPECT_EQ(moveFaceTime(0), std::nullopt);
  EXPECT_FALSE(mirrored(1));
  EXPECT_TRUE(mirrored(2));
  EXPECT_TRUE(mirrored(3));
  EXPECT_EQ(nameX(1), 222);
  EXPECT_EQ(nameX(3), 900);
  EXPECT_EQ(textTop(30), 25 + 50 + 30);
  // The plain sum would be 25 + 50 + 130 = 205, but the result stops at 155.
  EXPECT_EQ(textTop(130), 155);
}

// Category 13 stands for totems and does not fly to the top. firstTotem goes by list order, not by
// id: 80301 comes before 80201 and is returned.
TEST(GutViewRules, RewardFlightsAndTheFirstTotem) {
  for (double c : {1.0, 3.0, 4.0, 11.0, 12.0}) EXPECT_TRUE(fliesToTop(c)) << c;
  for (double c : {2.0, 13.0, 0.0, 21.0}) EXPECT_FALSE(fliesToTop(c)) << c;
  EXPECT_EQ(firstTotem({{3, 0, 50}, {13, 80301, 1}, {13, 80201, 1}}), 80301u);
  EXPECT_EQ(firstTotem({{3, 0, 50}}), std::nullopt);
}

}  // namespace
