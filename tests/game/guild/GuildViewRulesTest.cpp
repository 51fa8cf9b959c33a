// The guild windows' rules without a window: tab looks, member states and row looks,
// appoint refusals, the list's paging and hand scrolling, the name, post and contribution
// checks, the level view, the emblem grid, and the log's headers and literal sentences.
#include <gtest/gtest.h>

#include <ctime>

#include "game/guild/GuildRules.h"
#include "game/guild/view/GuildViewRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace gv = game::guild_view;
namespace c = trans::consts;

// Tabs are counted from 1. The selected one stands at x 0 with neither icon nor touch, so it can't
// be chosen again; an unselected one moves 26 to the side and gets both.
TEST(GuildViewRules, TabLooksStackDownAndShiftTheUnselected) {
  const auto one = gv::tabLook(1, true);
  EXPECT_EQ(one.x, 0);
  EXPECT_EQ(one.y, 360);
  EXPECT_EQ(one.background, "sub_menu_selected.png");
  EXPECT_EQ(one.text, "guildmain_txt1.png");
  EXPECT_FALSE(one.icon);
  EXPECT_FALSE(one.touchable);
  const auto four = gv::tabLook(4, false);
  EXPECT_EQ(four.x, 26);
  // Each step down is 88, so tab 4 stands three steps under the first: 360 - 264 = 96.
  EXPECT_EQ(four.y, 360 - 3 * 88);
  EXPECT_EQ(four.background, "sub_menu_normal.png");
  EXPECT_EQ(four.text, "guildmain_untxt4.png");
  EXPECT_EQ(four.icon, "guildmain_btnimg4.png");
  EXPECT_TRUE(four.touchable);
}

// A member tab is in state 0 (master's view), 1 (ordinary member's view) or 2 (manage mode). A
// redraw must not throw the master out of manage mode, nor leave a player who is no longer master
// in it.
TEST(GuildViewRules, MemberStatesFollowTheMasterAndTheButton) {
  struct Case {
    int state;
    bool master;
    int drawn;
  };
  // For a master only 2 survives the draw, while 0 and 1 both give 0; for anyone else all three
  // states become 1.
  for (const Case& k : {Case{1, true, 0}, Case{0, true, 0}, Case{2, true, 2}, Case{0, false, 1},
                        Case{2, false, 1}, Case{1, false, 1}}) {
    EXPECT_EQ(gv::stateOnDraw(k.state, k.master), k.drawn) << k.state << k.master;
  }
  EXPECT_EQ(gv::memberButton(1), gv::MemberButton::Quit);
  // The master's button is a toggle: pressed in state 0 it leads to 2, pressed in 2 it leads back
  // to 0.
  EXPECT_EQ(gv::stateAfter(gv::memberButton(0), 0), 2);
  EXPECT_EQ(gv::stateAfter(gv::memberButton(2), 2), 0);
}

TEST(GuildViewRules, MembershipDaysCountTheFirstDay) {
  const std::int64_t now = 1'800'000'000;
  // Thirty hours hold one full span of 24 hours, and the day of joining adds one, which makes 2.
  EXPECT_EQ(gv::memberDays(now - 30 * 3600, now), 2);
  EXPECT_EQ(gv::memberDays(now - 40 * 86400, now), 41);
  EXPECT_EQ(gv::memberDays(now, now), 1);
  EXPECT_EQ(gv::memberDays(now + 5000, now), 1);  // a join stamped ahead of the clock
}

// The arguments of memberRowLook are the tab's state, whether the row is the player's own, the
// member's job, whether the member is a friend, and whether a friend request was already made.
TEST(GuildViewRules, MemberRowsShowTheButtonsOfTheirState) {
  // Manage mode: the own row bare, office holders the dismiss button, members kick and appoint.
  auto self = gv::memberRowLook(2, true, c::kGuildJobMaster, false, false);
  EXPECT_EQ(self.background, "member/guildmain_memberimg3.png");
  EXPECT_FALSE(self.button);
  EXPECT_FALSE(self.buttonPanel);
  auto officer = gv::memberRowLook(2, false, c::kGuildJobOfficer, true, false);
  EXPECT_EQ(officer.button, "member/guildmain_member_btn_fire.png");
  EXPECT_FALSE(officer.buttonPanel);
  auto common = gv::memberRowLook(2, false, c::kGuildJobCommon, false, true);
  EXPECT_FALSE(common.button);
  EXPECT_TRUE(common.buttonPanel);
  // The request was made here too (last argument true), but its note belongs to the other views
  // and stays hidden in manage mode.
  EXPECT_FALSE(common.requestNote);
  // Member and master views: chat with friends, a friend request (and its note) otherwise.
  auto friendRow = gv::memberRowLook(1, false, c::kGuildJobCommon, true, true);
  EXPECT_EQ(friendRow.background, "member/guildmain_memberimg1.png");
  EXPECT_EQ(friendRow.button, "member/guildmain_member_btn_msg.png");
  EXPECT_FALSE(friendRow.requestNote);
  auto stranger = gv::memberRowLook(0, false, c::kGuildJobVice, false, true);
  EXPECT_EQ(stranger.button, "member/guildmain_member_btn_add.png");
  EXPECT_TRUE(stranger.requestNote);
  EXPECT_TRUE(stranger.badge);
  EXPECT_FALSE(gv::memberRowLook(1, true, c::kGuildJobCommon, false, false).button);
  // In manage mode the button dismisses even a friend; friendship only chooses between chat and
  // request in the other states.
  EXPECT_EQ(gv::rowButton(2, true), gv::RowButton::Dismiss);
  EXPECT_EQ(gv::rowButton(1, true), gv::RowButton::Chat);
  EXPECT_EQ(gv::rowButton(0, false), gv::RowButton::AddFriend);
}

// appointRefusal takes the member's present job, the wanted job and how many already hold it. An
// office has two places, so a count of 2 refuses and 1 still lets an officer become vice. No value
// means that nothing stands against it.
TEST(GuildViewRules, AppointRefusesHoldersAndFullOffices) {
  EXPECT_EQ(gv::appointRefusal(c::kGuildJobVice, c::kGuildJobVice, 1), "已任职副会长");
  EXPECT_EQ(gv::appointRefusal(c::kGuildJobCommon, c::kGuildJobVice, 2), "副会长人数已满，无法任职。");
  EXPECT_EQ(gv::appointRefusal(c::kGuildJobOfficer, c::kGuildJobOfficer, 0), "已任职官员");
  EXPECT_EQ(gv::appointRefusal(c::kGuildJobCommon, c::kGuildJobOfficer, 2), "官员人数已满，无法任职。");
  EXPECT_FALSE(gv::appointRefusal(c::kGuildJobOfficer, c::kGuildJobVice, 1));
  // The square brackets of a player's name become full-width ones, so a name can't open a markup
  // tag in the question.
  EXPECT_EQ(gv::masterTransferAsk("[a]"), "您确认将会长职位转给［a］吗？");
}

TEST(GuildViewRules, ApplicationsHeaderAndButtons) {
  EXPECT_EQ(gv::applyHeader(0), "[font=GUILD_3]暂无待处理的入会申请");
  EXPECT_EQ(gv::applyHeader(3), "[font=GUILD_3]尚有[font=GUILD_1] 3 [font=GUILD_3]个待处理的入会申请");
  // The job is still unknown here, as before the member list has arrived, and the buttons must not
  // show on a guess.
  EXPECT_FALSE(gv::applyButtonsShown(std::nullopt));
  EXPECT_EQ(gv::applyButtonsShown(c::kGuildJobCommon), false);
  EXPECT_EQ(gv::applyButtonsShown(c::kGuildJobOfficer), true);
}

// The limit is eight characters and not bytes: the eight Chinese characters that pass take 24
// bytes in UTF-8.
TEST(GuildViewRules, NamesAreCheckedInCharacters) {
  EXPECT_EQ(gv::nameRefusal(""), "请填写公会名字[btn=one]");
  EXPECT_FALSE(gv::nameRefusal("八个汉字的名字呀"));
  EXPECT_FALSE(gv::nameRefusal("abcdefgh"));
  EXPECT_EQ(gv::nameRefusal("九个汉字的公会名字呀"), "公会名字过长[btn=one]");
  // The money is compared with the cost: 99 against 100 refuses, while exactly 100 is enough.
  EXPECT_EQ(gv::createRefusal("名字", 99, 100), "创建公会的金钱不足[btn=one]");
  // Both name and money are wrong here. The name is checked first, so its text is the one
  // returned.
  EXPECT_EQ(gv::createRefusal("", 0, 100), "请填写公会名字[btn=one]");
  EXPECT_FALSE(gv::createRefusal("名字", 100, 100));
  // The number changes its font tag once it passes the limit: 8 of 8 still has GUILD_2, 9 has
  // GUILD_1.
  EXPECT_EQ(gv::nameCounter(8), "[font=GUILD_2]8[font=GUILD_FOUR]/8 字");
  EXPECT_EQ(gv::nameCounter(9), "[font=GUILD_1]9[font=GUILD_FOUR]/8 字");
}

// The first argument tells whether the guild is full and is empty when that can't be told yet. A
// full guild shows its mark in place of the button; with the answer unknown neither of them shows.
TEST(GuildViewRules, GuildRowsShowFullGuildsAndInvitations) {
  auto full = gv::guildRowLook(true, true, true, false);
  EXPECT_EQ(full.button, false);
  EXPECT_EQ(full.full, true);
  EXPECT_FALSE(full.friendNote);
  auto invited = gv::guildRowLook(false, true, true, true);
  EXPECT_EQ(invited.button, true);
  EXPECT_TRUE(invited.friendNote);
  // The button stands at 70 in the row with the friend note and at 63 in the row without it.
  EXPECT_EQ(invited.buttonY, 70);
  EXPECT_EQ(invited.buttonImage, "create/guildmain_createbtn_cancel.png");
  auto noRow = gv::guildRowLook(std::nullopt, true, false, false);
  EXPECT_FALSE(noRow.button);
  EXPECT_FALSE(noRow.full);
  EXPECT_FALSE(noRow.friendNote);  // the inviter's name is not known yet
  EXPECT_EQ(noRow.buttonY, 63);
  EXPECT_EQ(noRow.buttonImage, "create/guildmain_createbtn_send.png");
}

TEST(GuildViewRules, TheGuildListPagesAndScrollsByHand) {
  EXPECT_EQ(gv::pageWanted(0), 0u);
  // The next page follows from the rows already shown, ten to a page and counted from 0: 19 / 10
  // gives page 1.
  EXPECT_EQ(gv::pageWanted(19), 1u);
  // A page is asked for only while fewer rows show than the server's total, so 25 of 25 and an
  // empty list of 0 both ask for nothing.
  EXPECT_TRUE(gv::askForPage(20, 25));
  EXPECT_FALSE(gv::askForPage(25, 25));
  EXPECT_FALSE(gv::askForPage(0, 0));
  // A list of 100 in a view of 383 is lifted by 283, so that its top meets the view's top; one
  // taller than the view starts at 0.
  EXPECT_EQ(gv::firstPlacement(100, 383), 283);
  EXPECT_EQ(gv::firstPlacement(500, 383), 0);
  EXPECT_EQ(gv::flingDistance(400, 100), 300);
  EXPECT_EQ(gv::flingDistance(100, 400), -300);
  // A long move counts as it is, but a short one of 20 is raised to 30.
  EXPECT_EQ(gv::flingDistance(120, 100), 30);
  EXPECT_EQ(gv::listSnap(300, 800, false), 259);
  EXPECT_EQ(gv::listSnap(-700, 800, false), 385 - 800);  // 100 - 55 < 55
  EXPECT_EQ(gv::listSnap(-600, 800, true), 385 - 800);   // 200 - 126 < 126 after a fling
  // The position is the one above, released without a fling. The smaller margin of 55 applies, and
  // 200 - 55 = 145 is not under 55, so the list stays where it is.
  EXPECT_FALSE(gv::listSnap(-600, 800, false));
  // The top edge, position plus height, has to lie below 385: at 300 the list counts as pulled, at
  // exactly 385 it does not.
  EXPECT_TRUE(gv::listPulled(0, 300));
  EXPECT_FALSE(gv::listPulled(0, 385));
}

TEST(GuildViewRules, LevelViewAndPostRights) {
  // The row holds the experience needed and the member limit, so 1500 of 2000 is 75 percent and 12
  // members show against 25. The last argument tells whether a further level exists.
  auto v = gv::levelView(12, 1500, gv::LevelRow{2000, 25}, true);
  EXPECT_EQ(v.count, "12/25");
  EXPECT_EQ(v.xp, "1500/2000");
  EXPECT_EQ(v.percent, 75);
  EXPECT_FALSE(v.can);
  EXPECT_TRUE(gv::levelView(1, 2500, gv::LevelRow{2000, 25}, true).can);
  auto last = gv::levelView(1, 2500, gv::LevelRow{2000, 25}, false);
  EXPECT_FALSE(last.can);  // the last design level
  // 2500 of 2000 would be 125 percent; the bar is held at 100.
  EXPECT_EQ(last.percent, 100);
  auto none = gv::levelView(1, 2500, std::nullopt, true);
  EXPECT_TRUE(none.count.empty());
  EXPECT_EQ(none.percent, 0);
  // The two ids are the player's and the creator's. Being the creator is enough with any job;
  // otherwise only the master may edit, and a vice may not.
  EXPECT_TRUE(gv::canEditPosts(5, 5, c::kGuildJobCommon));
  EXPECT_TRUE(gv::canEditPosts(5, 6, c::kGuildJobMaster));
  EXPECT_FALSE(gv::canEditPosts(5, 6, c::kGuildJobVice));
  EXPECT_EQ(gv::noticeMarkup("[font=GUILD_1]x"), "[font=ZH_P1]［font=GUILD_1］x");
}

TEST(GuildViewRules, PostsAreLimitedByType) {
  const std::string thirty(30, 'a'), ninetyNine(99, 'b');
  EXPECT_FALSE(gv::postRefusal(thirty, gv::kPostDeclaration));
  // A declaration may have 30 characters and a notice 99, both inclusive, so it is the 31st and
  // the 100th that refuse.
  EXPECT_EQ(gv::postRefusal(thirty + "c", gv::kPostDeclaration), "内容过长[btn=one]");
  EXPECT_FALSE(gv::postRefusal(ninetyNine, gv::kPostNotice));
  EXPECT_EQ(gv::postRefusal(ninetyNine + "字", gv::kPostNotice), "内容过长[btn=one]");
  EXPECT_EQ(gv::postRefusal("", gv::kPostNotice), "请填写内容[btn=one]");
  EXPECT_EQ(gv::postCounter(30, 30), "[font=GUILD_FOUR]已用 [font=GUILD_2]30[font=GUILD_FOUR]/30 字");
  EXPECT_EQ(gv::postCounter(31, 30), "[font=GUILD_FOUR]已用 [font=GUILD_1]31[font=GUILD_FOUR]/30 字");
}

TEST(GuildViewRules, ContributionsCheckVipThenTimesThenMoney) {
  const std::vector<double> limits{2, 3, 4, 5};
  // Jobs count from 1, so job 1 reads the first entry. Job 0 and a job past the end of the table
  // get a limit of 0, which allows no contribution.
  EXPECT_EQ(gv::limitForJob(limits, 1), 2u);
  EXPECT_EQ(gv::limitForJob(limits, 4), 5u);
  EXPECT_EQ(gv::limitForJob({2, 3}, 4), 0u);
  EXPECT_EQ(gv::limitForJob(limits, 0), 0u);
  // The VIP refusal wins even when the limit and the cost would refuse too.
  EXPECT_EQ(gv::contributeRefusal({3, 1, 9, 2, 0, 100}), "vip3 可用[btn=one]");
  // The fields are the VIP level needed, the player's VIP level, contributions made today, the
  // day's limit, the money held and the cost. Two of two are used up here, and that refusal comes
  // before the one for having no money.
  EXPECT_EQ(gv::contributeRefusal({0, 0, 2, 2, 0, 100}), "已超过当天可捐献次数[btn=one]");
  EXPECT_EQ(gv::contributeRefusal({0, 0, 1, 2, 99, 100}), "金钱不足[btn=one]");
  // Each value sits exactly on its bound: VIP 2 of 2, one contribution left, 100 for a cost of
  // 100. All of them pass.
  EXPECT_FALSE(gv::contributeRefusal({2, 2, 1, 2, 100, 100}));
  EXPECT_EQ(gv::vipTip(3, 1), "vip3 可用");
  EXPECT_EQ(gv::vipTip(3, 3), "");
  EXPECT_EQ(gv::vipTip(0, 0), "");
  EXPECT_EQ(gv::contributeLine(2, 2), "[font=GUILD_3]还可捐献 [font=GUILD_2]0/2 [font=GUILD_3]次");
  // Five made against a limit of two would leave -3; the line stops at 0. That can happen when a
  // player's job, and so the limit, goes down during the day.
  EXPECT_EQ(gv::contributeLine(5, 2), "[font=GUILD_3]还可捐献 [font=GUILD_2]0/2 [font=GUILD_3]次");
  EXPECT_EQ(gv::contributeLine(1, 3), "[font=GUILD_3]还可捐献 [font=GUILD_2]2/3 [font=GUILD_3]次");
}

TEST(GuildViewRules, EmblemGridAndConfirm) {
  // Five emblems fill a row, 120 apart, and rows go down by 100. Cell 5 therefore starts the
  // second row under cell 0, and cell 19 ends the fourth row.
  const auto first = gv::emblemCell(0), sixth = gv::emblemCell(5), last = gv::emblemCell(19);
  EXPECT_EQ(sixth.x, first.x);
  EXPECT_EQ(first.y - sixth.y, 100);
  EXPECT_EQ(last.x - first.x, 4 * 120);
  EXPECT_GT(last.y, 0);
  EXPECT_LT(first.y, gv::kLogoInnerH);
  // With 0 as the first argument the answer is Choose, although the job is not master: the choice
  // is only handed on and nothing is sent.
  EXPECT_EQ(gv::logoConfirm(0, c::kGuildJobCommon, std::nullopt, 3), gv::LogoConfirm::Choose);
  EXPECT_EQ(gv::logoConfirm(7, c::kGuildJobVice, 2u, 3), gv::LogoConfirm::NotMaster);
  EXPECT_EQ(gv::logoConfirm(7, c::kGuildJobMaster, 3u, 3), gv::LogoConfirm::Close);
  // Confirming without having picked an emblem closes the picker just like picking the present
  // one; only a real change, 2 against 3, is sent.
  EXPECT_EQ(gv::logoConfirm(7, c::kGuildJobMaster, std::nullopt, 3), gv::LogoConfirm::Close);
  EXPECT_EQ(gv::logoConfirm(7, c::kGuildJobMaster, 2u, 3), gv::LogoConfirm::Send);
}

// One hour east of UTC, two from the spring change (2026-03-29 01:00 UTC).
struct SummerClock final : core::DeviceClock {
  static constexpr std::int64_t kChange = 1774746000;
  std::int64_t timeMsec() const override { return 0; }
  double processSeconds() const override { return 0; }
  std::tm localTime(std::int64_t ts) const override {
    const std::int64_t off = ts >= kChange ? 7200 : 3600;
    // The offset is added before gmtime_r, so the fields read as local time without depending on
    // the time zone of the machine that runs the test.
    const std::time_t t = static_cast<std::time_t>(ts + off);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // gmtime_r fills these two fields for UTC, so they can be set only after it.
    tm.tm_isdst = ts >= kChange ? 1 : 0;
    tm.tm_gmtoff = off;
    return tm;
  }
};

TEST(GuildViewRules, LogHeadersClockAndScrolling) {
  const SummerClock clock;
  // Noon local time of 2026-03-27, -28 and -29, and of 2025-12-31 and 2026-01-01.
  const auto key = [&](std::int64_t t) { return game::guild::dayKey(t, clock); };
  const std::int64_t d27 = key(1774609200), d28 = key(1774695600), d29 = key(1774778400);
  EXPECT_EQ(gv::dayHeader(d29, d29, clock), "今天");
  // The clocks go forward on the 29th, which makes that day 23 hours long; the 28th must still
  // read as yesterday.
  EXPECT_EQ(gv::dayHeader(d28, d29, clock), "昨天");
  EXPECT_EQ(gv::dayHeader(d27, d29, clock), "3/27");
  EXPECT_EQ(gv::dayHeader(key(1767178800), key(1767265200), clock), "昨天");  // over the new year
  EXPECT_EQ(gv::dayHeader(key(1767265200), key(1767178800), clock), "1/1");  // a later day is no yesterday
  // Neither part is padded with a zero.
  EXPECT_EQ(gv::clockText(9, 5), "9:5");
  EXPECT_EQ(gv::clockText(23, 59), "23:59");
  EXPECT_EQ(gv::logSnap(400, 100), 357);
  // The top edge is at 550 - 500 = 50, under the margin of 55, so the log is brought to where its
  // top edge stands at 55.
  EXPECT_EQ(gv::logSnap(-500, 550), 55 - 550);
  EXPECT_FALSE(gv::logSnap(0, 600));
  EXPECT_TRUE(gv::logPulled(0, 400));
  // A log of 100 is lifted to 414 - 100 = 314; one of 500, too tall for that, starts at 2.
  EXPECT_EQ(gv::logFirstPlacement(100), 314);
  EXPECT_EQ(gv::logFirstPlacement(500), 2);
}

TEST(GuildViewRules, LogSentencesTakeTheirFieldsLiterally) {
  EXPECT_EQ(gv::logSentence(c::kGuildLogJoin, "[font=GUILD_1]阿"),
            "[font=GUILD_ONE]［font=GUILD_1］阿[font=GUILD_THREE]已被批准加入公会。");
  EXPECT_EQ(gv::logSentence(c::kGuildLogContribute, "阿|金币|10|20"),
            "[font=GUILD_ONE]阿[font=GUILD_THREE]进行了[font=GUILD_TWO]金币[font=GUILD_THREE]捐献，获得了"
            "[font=GUILD_TWO]10[font=GUILD_THREE]个人贡献，增加了[font=GUILD_TWO]20[font=GUILD_THREE]公会经验。");
  EXPECT_EQ(gv::logSentence(c::kGuildLogSetJob, "阿|官员"),
            "[font=GUILD_ONE]阿[font=GUILD_THREE]已被任命[font=GUILD_TWO]官员。");
  // Only the first bar separates here: the last field of a sentence takes the whole rest of the
  // text, further bars included.
  EXPECT_EQ(gv::logSentence(c::kGuildLogMasterChange, "甲|乙|丙"),
            "[font=GUILD_ONE]甲[font=GUILD_THREE]已将会长转让给了[font=GUILD_TWO]乙|丙。");
  // Missing fields read empty; unknown types have no sentence.
  EXPECT_EQ(gv::logSentence(c::kGuildLogSetJob, "阿"),
            "[font=GUILD_ONE]阿[font=GUILD_THREE]已被任命[font=GUILD_TWO]。");
  EXPECT_NE(gv::logSentence(c::kGuildLogLevelup, "阿").find("升级了公会。"), std::string::npos);
  EXPECT_EQ(gv::logSentence(42, "x"), "");
}

}  // namespace
