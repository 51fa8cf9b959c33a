// The chat views' rules: markup (outside text literal), time headers, bubble and row
// sizes, the voice bar, the overlay's dots and bars, the strip's gauge and board, the
// window's scroll jumps and pools, the red-point counts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/chat/view/ChatViewRules.h"

namespace {

namespace r = game::chat_view;

// Checks the rules behind the chat views as plain functions, with no window, scene or link; most
// tests run a table of inputs against expected results. Most of the functions depend on their
// arguments alone. Two keep state that the caller owns: decideHeader() updates the header memory
// and the entry's own decision, and dotStep() moves a value and a frame counter on, so their steps
// have to run in the order given.
TEST(ChatViewRulesTest, HeadersShowOnceAMinuteAndEachEntryKeepsItsDecision) {
  r::HeaderMemory m;
  struct Step {
    int hour, minute;
    bool shown;
  };
  // 00:00 counts as "no header yet", so a message of 00:00 always shows one.
  const Step steps[] = {{9, 4, true}, {9, 5, true}, {9, 5, false}, {0, 0, true}, {0, 0, true}, {0, 1, true}};
  for (const auto& s : steps) {
    // A fresh, undecided entry on each turn, while the memory m carries over. So 9:05 shows a
    // header after 9:04, and the second 9:05 doesn't.
    std::optional<bool> isshow;
    EXPECT_EQ(r::decideHeader(m, isshow, s.hour, s.minute), s.shown) << s.hour << ":" << s.minute;
    // The answer is also written into the entry, so that drawing the same message again gives the
    // same result.
    EXPECT_EQ(isshow, std::optional<bool>(s.shown));
  }
  // A decided entry keeps its answer whatever the memory says.
  std::optional<bool> decided = false;
  // 23:59 is new to the memory and would show a header for an undecided entry; the stored answer
  // wins.
  EXPECT_FALSE(r::decideHeader(m, decided, 23, 59));
  decided = true;
  EXPECT_TRUE(r::decideHeader(m, decided, 0, 1));
  EXPECT_EQ(r::headerText(9, 5), "09:05");
  EXPECT_EQ(r::headerText(14, 30), "14:30");
}

TEST(ChatViewRulesTest, NameLinesCarryTheBadgeOnlyForAnInstructorAndKeepNamesLiteral) {
  const std::string badge = r::kBadge;
  EXPECT_EQ(r::nameLine(false, false, 0, 12, "甲"), "[font=CHAT_1_1]lv 12 甲");
  EXPECT_EQ(r::nameLine(true, false, 0, 12, "甲"), "[font=CHAT_1_3]lv 12 甲");
  // The first flag sets the style of the level and name. The second matters for the lead-in of the
  // badge: it changes the style there to CHAT_1_3 and adds a blank, and leaves the name's style as
  // it was.
  EXPECT_EQ(r::nameLine(false, false, 16, 3, "甲"), "[font=CHAT_1_1]" + badge + "[font=CHAT_1_1]lv 3 甲");
  EXPECT_EQ(r::nameLine(false, true, 16, 3, "甲"), "[font=CHAT_1_3] " + badge + "[font=CHAT_1_1]lv 3 甲");
  EXPECT_EQ(r::nameLine(true, true, 16, 3, "甲"), "[font=CHAT_1_3] " + badge + "[font=CHAT_1_3]lv 3 甲");
  // 48 holds the instructor bit but is no instructor.
  EXPECT_EQ(r::nameLine(false, false, 48, 3, "甲").find("zhidaoyuan"), std::string::npos);
  // A name cannot open a tag.
  const std::string line = r::nameLine(false, false, 0, 1, "[image=x.png]坏");
  EXPECT_EQ(line.find("[image"), std::string::npos) << line;
}

TEST(ChatViewRulesTest, TextMarkupEscapesOtherPlayersTextAndEndsWithTheLinkInItsColour) {
  struct Case {
    int colour;
    const char* style;
  };
  // Colours 1 to 5 have styles of their own, not in numeric order; any other tried, such as 0 or
  // 6, falls back to CHAT_1_4.
  for (const Case& c : {Case{1, "CHAT_1_10"}, Case{2, "CHAT_1_6"}, Case{3, "CHAT_1_7"}, Case{4, "CHAT_1_8"},
                        Case{5, "CHAT_1_9"}, Case{0, "CHAT_1_4"}, Case{6, "CHAT_1_4"}}) {
    EXPECT_EQ(r::linkStyle(c.colour), c.style) << c.colour;
  }
  const game::ChatLink totem{"TU", "火神", 3};
  // The link follows the text in a style of its own: colour 3 gives CHAT_1_7, and colour 4 below
  // gives CHAT_1_8.
  EXPECT_EQ(r::textMarkup("", totem), "[font=CHAT_1_2]{}[font=CHAT_1_7] 【火神】");
  const game::ChatLink suit{"TAO", "T4皮甲", 4};
  EXPECT_EQ(r::textMarkup("", suit), "[font=CHAT_1_2]{}[font=CHAT_1_8] 【T4皮甲】");
  const std::string evil = r::textMarkup("[btn=a.png,x,y]{z}", std::nullopt);
  // The markup uses square brackets for tags and braces around text, so both have to be made
  // harmless in what a player typed.
  EXPECT_EQ(evil.find("[btn"), std::string::npos) << evil;
  EXPECT_EQ(evil.find("{z}"), std::string::npos) << evil;
  // Emoticon codes still become tags.
  EXPECT_NE(r::textMarkup("#1 好", std::nullopt).find("[exp="), std::string::npos);
}

TEST(ChatViewRulesTest, BubblesAndRowsGrowByTheMeasuredReferences) {
  // This string serves for measuring, not for display: the link's brackets and name are added so
  // that their width counts.
  EXPECT_EQ(r::measuredText("你好", game::ChatLink{"TU", "火神", 3}), "你好【】 火神");
  // A tag with text after it is measured as one wide character plus what stands behind the "=".
  EXPECT_EQ(r::measuredText("a[exp=1]b", std::nullopt), "a一1b");
  EXPECT_EQ(r::measuredText("a[exp=1]", std::nullopt), "a[exp=1]");  // nothing after the "]"
  struct K {
    double r, k;
  };
  // The factor goes up in steps: 1 up to one reference, 1.5 at 1.2, 2 from 2.5 to 3, then 3 at
  // 3.1.
  for (const K& c : {K{0.5, 1}, K{1, 1}, K{1.2, 1.5}, K{2.5, 2}, K{3, 2}, K{3.1, 3}}) {
    EXPECT_EQ(r::heightFactor(c.r), c.k) << c.r;
  }
  const r::Size2 base{300, 40};
  struct B {
    bool own;
    double r, w, h;
  };
  // Below one reference the width follows the text and the height stays: 0.5 of 300 is 150 for the
  // player's own bubble, and 153 for another's. At 0.05 that would be 15, so the smallest width,
  // 33, applies. Above one reference the width is the full 300 and the height grows by the factor:
  // 2.5 gives 40 * 2 = 80, and 1.5 gives 40 * 1.5 = 60.
  for (const B& c : {B{false, 2.5, 300, 80}, B{false, 0.5, 153, 40}, B{false, 0.05, 33, 40}, B{true, 0.5, 150, 40},
                     B{true, 0.05, 33, 40}, B{true, 1.5, 300, 60}}) {
    const auto s = r::bubbleSize(c.own, c.r, base);
    EXPECT_NEAR(s.width, c.w, 1e-9) << c.own << " " << c.r;
    EXPECT_NEAR(s.height, c.h, 1e-9) << c.own << " " << c.r;
  }
  // 2.5 references: the row is 1.5 view heights.
  const r::Size2 view{480, 100};
  EXPECT_NEAR(r::textRowSize(2.5, view)->height, 150, 1e-9);
  // No value means that the row needs no size of its own. Text reaches that at 1 reference, voice
  // still at 1.5.
  EXPECT_FALSE(r::textRowSize(1, view));
  EXPECT_FALSE(r::voiceRowSize(1.5, view));
  // The height per reference shrinks as the text grows: 1.8 * 0.6 = 1.08 view heights, 2.5 * 0.5 =
  // 1.25 and 4 * 0.4 = 1.6.
  EXPECT_NEAR(r::voiceRowSize(1.8, view)->height, 108, 1e-9);
  EXPECT_NEAR(r::voiceRowSize(2.5, view)->height, 125, 1e-9);
  EXPECT_NEAR(r::voiceRowSize(4, view)->height, 160, 1e-9);
}

TEST(ChatViewRulesTest, TheVoiceBarFillsFromHalfAtTwoSecondsToFullAtFive) {
  struct V {
    double s, bar, shift;
  };
  // The bar and the mark don't end together: the bar is full at five seconds, while the shift goes
  // on from 22 at five to 11 at six and 0 at eight.
  for (const V& c : {V{1.6, 50, 110}, V{2, 50, 110}, V{3, 80, 44}, V{5, 100, 22}, V{6, 100, 11}, V{8, 100, 0}}) {
    EXPECT_NEAR(r::voiceBarPercent(c.s), c.bar, 1e-9) << c.s;
    EXPECT_NEAR(r::voiceMarkShift(c.s), c.shift, 1e-9) << c.s;
  }
}

TEST(ChatViewRulesTest, TheOverlayRunsItsDotsInFortyFramesAndBarsFollowTheLoudness) {
  // Both are changed by dotStep(), so they have to live across calls. They start as a fresh
  // overlay would, at one dot with a full counter.
  int value = 1, counter = r::kDotFrames;
  std::vector<int> shown;
  for (int i = 0; i < 41; ++i) shown.push_back(r::dotStep(value, counter));
  // Each picture stands for ten frames: 1 for frames 0 to 9, then 2, then 3, then none for 30 to
  // 39. Frame 40 starts again at 1.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], (i / 10 + 1) % 4) << i;
  EXPECT_EQ(shown[40], 1);
  struct L {
    double level;
    int bars;
  };
  // Bars rise at 10, 25 and 30 in this table; loudness of zero or less gives none, and anything
  // louder stays at three.
  for (const L& c : {L{0, 0}, L{-3, 0}, L{10, 1}, L{25, 2}, L{30, 3}, L{31, 3}, L{100, 3}, L{150, 3}}) {
    EXPECT_EQ(r::volumeBars(c.level), c.bars) << c.level;
  }
}

TEST(ChatViewRulesTest, StripLinesNameTheirChannelAndKeepOtherPlayersTextLiteral) {
  EXPECT_EQ(r::stripPrefix(0, 1), "[font=CHAT_0](世界)");
  EXPECT_EQ(r::stripPrefix(0, 3), "[font=CHAT_1](公会)");
  // Channel 2 has no label on the strip, so nothing is put in front of the line.
  EXPECT_EQ(r::stripPrefix(0, 2), "");
  // An instructor's badge takes the place of the channel name, even on the guild channel.
  EXPECT_EQ(r::stripPrefix(16, 3), std::string("[font=CHAT_0]") + r::kBadge);
  EXPECT_EQ(r::stripTextMarkup("", "甲", "你好", std::nullopt), "[font=CHAT_2] 甲: [font=CHAT_3]你好");
  EXPECT_EQ(r::stripTextMarkup("", "甲", "", game::ChatLink{"WU", "药水", 2}),
            "[font=CHAT_2] 甲: [font=CHAT_3][font=CHAT_10] 【药水】");
  EXPECT_EQ(r::stripQualityStyle(5), "CHAT_9");
  // Quality 0 shares the style of quality 5.
  EXPECT_EQ(r::stripQualityStyle(0), "CHAT_9");
  EXPECT_EQ(r::stripQualityStyle(1), "CHAT_3");
  const std::string line = r::stripTextMarkup("", "[font=GG]坏", "[image=a.png]", std::nullopt);
  // The sender's name is as free as the message, so both are checked for tags that came through.
  EXPECT_EQ(line.find("[font=GG"), std::string::npos) << line;
  EXPECT_EQ(line.find("[image"), std::string::npos) << line;
  EXPECT_EQ(r::stripVoiceMarkup("", "甲", "转写"),
            "[font=CHAT_2]甲:[font=CHAT_4]\u3000\u3000\u3000\u3000\u3000转写");
}

TEST(ChatViewRulesTest, GaugeNoticeLinesScrollJumpsPoolsAndRedPoints) {
  // The cooldown is measured against 17, not 15, so the bar starts at about 11.8 percent and not
  // at zero; with nothing left it is full.
  EXPECT_NEAR(r::gaugePercent(15, 15), 100 - 15.0 / 17 * 100, 1e-9);
  EXPECT_NEAR(r::gaugePercent(0, 15), 100, 1e-9);
  // Lines are counted by characters, not bytes: twelve fit on one strip line, and the thirteenth
  // starts a second. The window's line is longer, and 19 characters take two there.
  EXPECT_EQ(r::noticeLines("一二三四五六七八九十一二三", r::kStripNoticeRef), 2);  // 13 characters
  EXPECT_EQ(r::noticeLines("一二三四五六七八九十一二", r::kStripNoticeRef), 1);
  EXPECT_EQ(r::noticeLines("一二三四五六七八九十一二三四五六七八九", r::kWindowNoticeRef), 2);
  struct J {
    std::size_t rows;
    double percent;
    r::Jump jump;
  };
  // With four rows a new one sends the list to the bottom. From five rows on it depends on the
  // scroll position: at 95 percent the view stays, at 96 it jumps.
  for (const J& c : {J{4, 50, r::Jump::bottom}, J{5, 0, r::Jump::keep}, J{5, 95, r::Jump::keep},
                     J{5, 96, r::Jump::top}, J{60, 100, r::Jump::top}}) {
    EXPECT_EQ(r::newRowJump(c.rows, c.percent), c.jump) << c.rows << " " << c.percent;
  }
  // The result is a share of the whole: 300 of 1200 is 25 percent.
  EXPECT_NEAR(r::pageJumpPercent(300, 1200), 25, 1e-9);
  // Two pools for each side, chosen by whether the second value is zero, so that a row is reused
  // for the same layout: 0 and 1 for the player, 2 and 3 for others.
  EXPECT_EQ(r::poolOf("me", 0), 0);
  EXPECT_EQ(r::poolOf("me", 900), 1);
  EXPECT_EQ(r::poolOf("other", 0), 2);
  EXPECT_EQ(r::poolOf("other", 1), 3);
  EXPECT_FALSE(r::poolOf("", 0));
  // The flag comes first: three mails show no point while it is false.
  EXPECT_FALSE(r::mailPoint(false, 3).show);
  EXPECT_EQ(r::mailPoint(true, 3).text, "3");
  EXPECT_FALSE(r::friendPoint(0).show);
  EXPECT_TRUE(r::friendPoint(2).show);
  EXPECT_EQ(r::friendPoint(2).text, "2");
}

}  // namespace
