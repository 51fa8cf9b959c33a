// The guild model on the real store and session: the login requests, list pages, panels,
// members and jobs, applications, the join and leave replies with the guild channel, the
// job and level replies, user panels with their in-flight and delay rules, the log by day
// and the logout.
#include <gtest/gtest.h>

#include <algorithm>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/city/ports/CityPorts.h"
#include "game/guild/GuildData.h"
#include "game/guild/GuildMgr.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/WaitedRequests.h"
#include "support/ReplacePort.h"

namespace {

namespace c = trans::consts;
using game::GuildData;
using player_test::PlayerFixture;

constexpr std::uint32_t kGuild = 77;
// These codes are fed raw into the err field of replies, so they must equal the keys by which the
// model finds its refusal texts.
constexpr std::uint32_t kErrJobFull = 972656080;
constexpr std::uint32_t kErrAuthority = 1641952783;

// Stands in for the effects port and keeps the success texts in order, so a test can check both
// their wording and that none was shown.
struct Greens final : game::ports::EffectsPort {
  std::vector<std::string> texts;
  void showSuccess(const std::string& text) override { texts.push_back(text); }
};

// The name is built from the id, so a text such as 公会77 in an expected message shows which guild's
// record it was read from. Level 3 is the base from which the level test rises.
trans::SGuildSimple simple(std::uint32_t id, std::uint16_t level = 3) {
  trans::SGuildSimple s;
  s.guid = id;
  s.name = "公会" + std::to_string(id);
  s.level = level;
  return s;
}

trans::SGuildMember member(std::uint32_t role, std::uint32_t job = c::kGuildJobCommon) {
  trans::SGuildMember m;
  m.role_id = role;
  m.job = job;
  return m;
}

// Here guid carries the player's role id, and the model finds the panel by it.
trans::SUserGuildPanel userPanel(std::uint32_t role) {
  trans::SUserGuildPanel p;
  p.guid = role;
  p.name = "玩家" + std::to_string(role);
  return p;
}

// The order in the constructor matters. The features and the recording port are in place before
// the login, and the guild id is written into the account first, because the login requests depend
// on it. The recorder is attached last, so events raised during login never reach a test's list.
struct GuildTest : PlayerFixture {
  explicit GuildTest(std::uint32_t guildId = kGuild) : PlayerFixture(GC_FIXTURES "/xls-social") {
    game::registerFeature(t.root, "friend");
    game::registerFeature(t.root, "guild");
    // The root takes the port over; the raw pointer only serves to read the texts while the
    // fixture lives.
    greens = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Greens>());
    auto user = account();
    user.simple.guild_id = guildId;
    loginWith(user);
    model = &game::guildData();
    // Only these names are recorded. An exact comparison of events therefore says nothing about
    // other events, such as GuildLogo or UserLogout, which tests dispatch themselves.
    for (auto name : {core::EventType::GuildState, core::EventType::GuildList,
                      core::EventType::GuildPanel, core::EventType::GuildSimple,
                      core::EventType::GuildMember, core::EventType::GuildApplyUsers,
                      core::EventType::GuildBtnApplyUpdate, core::EventType::GuildLog,
                      core::EventType::GuildLogSet}) {
      core::eventMgr().addListener(name, recorder);
    }
  }
  // Counts from the start of the link, login included. Tests that care about later requests either
  // take a count beforehand or rely on login not sending that kind.
  std::size_t sent(std::string_view name) const { return link->count(std::string(name)); }
  std::uint32_t guildId() const { return data->user.simple.guild_id; }
  // Delivers a full panel, both the simple part and the info, which makes the guild's name, level
  // 3 and xp 5 known to the model.
  void panel(std::uint32_t id) {
    trans::PRGuildPanel r;
    r.data.simple = simple(id);
    r.data.info.xp = 5;
    link->deliver(r);
  }
  std::int64_t now() const { return data->getServerTime(); }

  GuildData* model = nullptr;
  Greens* greens = nullptr;
  std::vector<std::string> events;
  core::EventMgr::Handler recorder = core::EventMgr::handler(
      [this](const core::Value&, const core::EventName& n) { events.push_back(n.text()); });
};

// A guild id of 0 means the player belongs to no guild.
struct NoGuildTest : GuildTest {
  NoGuildTest() : GuildTest(0) {}
};

TEST_F(GuildTest, LoginJoinsTheChannelAndAsksOncePerLogin) {
  auto join = link->last<trans::PQBroadCastSet>();
  ASSERT_TRUE(join);
  EXPECT_EQ(join->set_type, c::kObjectAdd);
  EXPECT_EQ(join->broad_id, kGuild);
  ASSERT_TRUE(link->last<trans::PQGuildPanel>());
  EXPECT_EQ(link->last<trans::PQGuildPanel>()->target_id, kGuild);
  EXPECT_EQ(link->last<trans::PQGuildMemberList>()->target_id, kGuild);
  for (auto name : {"PQGuildPanel", "PQGuildMemberList", "PQFriendList", "PQFriendLimitList",
                    "PQGuildApplyUsers"}) {
    EXPECT_EQ(sent(name), 1u) << name;
  }
  // A window opening later asks nothing more; after guildClear it asks again.
  model->init();
  // The model remembers that it has asked, even though no reply has been delivered here. Only
  // guildClear resets that memory, which is why both counts stay at 1 before it and reach 2 after
  // it.
  model->applyUsersInit();
  EXPECT_EQ(sent("PQGuildPanel"), 1u);
  EXPECT_EQ(sent("PQGuildApplyUsers"), 1u);
  model->guildClear();
  model->init();
  model->applyUsersInit();
  EXPECT_EQ(sent("PQGuildPanel"), 2u);
  EXPECT_EQ(sent("PQGuildApplyUsers"), 2u);
}

TEST_F(GuildTest, ListPagesIgnoreEmptyRepliesAndLiveSixtySeconds) {
  trans::PRGuildList r;
  r.index = 0;
  r.sum = 25;
  r.list = {simple(1), simple(2)};
  link->deliver(r);
  EXPECT_EQ(model->guild_sum, 25u);
  ASSERT_TRUE(model->getGuildList(0).first);
  EXPECT_TRUE(model->getSimple(2));

  events.clear();
  // An empty page is dropped whole: its sum of 0 must not overwrite 25, page 1 stays absent and no
  // event is sent.
  trans::PRGuildList empty;
  empty.index = 1;
  empty.sum = 0;
  link->deliver(empty);
  EXPECT_EQ(model->guild_sum, 25u);
  EXPECT_FALSE(model->getGuildList(1).first);
  EXPECT_TRUE(events.empty());

  // A page counts as fresh below 60 seconds. At 59 nothing is asked; one second more and the same
  // call sends a request, with its second argument as the count.
  t.clock->advance(59);
  model->checkList(0, 10);
  EXPECT_EQ(sent("PQGuildList"), 0u);
  t.clock->advance(1);
  model->checkList(0, 10);
  ASSERT_EQ(sent("PQGuildList"), 1u);
  EXPECT_EQ(link->last<trans::PQGuildList>()->count, 10u);
  EXPECT_TRUE(model->getGuildList(0).first);  // old pages still show
}

TEST_F(GuildTest, GuildPanelAsksOnlyWhenNothingIsCached) {
  // Login has already asked for the own guild's panel, so the test counts from here.
  const auto before = sent("PQGuildPanel");
  // Id 0 is answered with nothing and never sent to the server.
  EXPECT_FALSE(model->getGuildPanel(0));
  EXPECT_EQ(sent("PQGuildPanel"), before);
  EXPECT_FALSE(model->getGuildPanel(5));
  EXPECT_EQ(sent("PQGuildPanel"), before + 1);
  // A simple record alone is enough to count as cached: the view comes back with a null info, and
  // the missing half does not trigger another request. Callers must therefore check info before
  // using it.
  trans::PRGuildSimple s;
  s.data = simple(5);
  link->deliver(s);
  auto view = model->getGuildPanel(5);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->simple);
  EXPECT_FALSE(view->info);
  EXPECT_EQ(sent("PQGuildPanel"), before + 1);
}

TEST_F(GuildTest, MembersPutThePlayerFirstAndCountJobs) {
  trans::PRGuildMemberList r;
  r.target_id = kGuild;
  // The player arrives last on purpose. The list moves that entry to the front and leaves the
  // others in the order received.
  r.list = {member(1, c::kGuildJobVice), member(2), member(3, c::kGuildJobVice), member(4),
            member(kRole, c::kGuildJobMaster)};
  link->deliver(r);
  std::vector<std::uint32_t> order;
  for (const auto& m : *model->getMemberList()) order.push_back(m.role_id);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{kRole, 1, 2, 3, 4}));
  EXPECT_EQ(game::GuildMgr::getJobPepoleCount(c::kGuildJobVice), 2u);
  EXPECT_EQ(game::GuildMgr::getJob(kRole), c::kGuildJobMaster);
  // A role that is not in the list reads as a common member rather than as an error.
  EXPECT_EQ(game::GuildMgr::getJob(999), c::kGuildJobCommon);

  // An update never inserts: role 50 is unknown, so the list keeps five entries and no event goes
  // out. The same message sent as an add then appends it.
  events.clear();
  trans::PRGuildMemberSet set;
  set.set_type = c::kObjectUpdate;
  set.member = member(50, c::kGuildJobOfficer);
  link->deliver(set);  // an update for someone unknown
  EXPECT_EQ(model->getMemberList()->size(), 5u);
  EXPECT_TRUE(events.empty());
  set.set_type = c::kObjectAdd;
  link->deliver(set);
  set.set_type = c::kObjectDel;
  set.member = member(2);
  link->deliver(set);
  order.clear();
  for (const auto& m : *model->getMemberList()) order.push_back(m.role_id);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{kRole, 1, 3, 4, 50}));
  // One event for the add and one for the removal.
  EXPECT_EQ(events, (std::vector<std::string>{"GuildMember", "GuildMember"}));
}

TEST_F(GuildTest, ApplicationsDispatchOnlyOnChange) {
  // This list holds the guilds the player has applied to; applyUsersList, used further down, holds
  // the players applying to the own guild.
  model->setApply(c::kObjectAdd, 9);
  events.clear();
  // The repeated add keeps a single 9 in the list, yet GuildSimple is still dispatched: events was
  // cleared after the first call, so the one recorded comes from this one.
  model->setApply(c::kObjectAdd, 9);
  EXPECT_EQ(model->applyList, std::vector<std::uint32_t>{9});
  EXPECT_EQ(events, std::vector<std::string>{"GuildSimple"});

  trans::PRGuildApplySet set;
  set.set_type = c::kObjectAdd;
  set.user_id = 40;
  link->deliver(set);
  EXPECT_TRUE(game::GuildMgr::isRedPoint());
  events.clear();
  link->deliver(set);  // listed already
  EXPECT_TRUE(events.empty());
  // Removing the applicant raises both events in this order, and with the list empty the red point
  // goes out.
  set.set_type = c::kObjectDel;
  link->deliver(set);
  EXPECT_EQ(events, (std::vector<std::string>{"GuildApplyUsers", "GuildBtnApplyUpdate"}));
  EXPECT_FALSE(game::GuildMgr::isRedPoint());

  // A refusal shows its box and must leave guild 12 out of the applications, although the reply
  // carries the add type.
  trans::PRGuildApply refused;
  refused.err = kErrAuthority;
  refused.set_type = c::kObjectAdd;
  refused.guild_id = 12;
  link->deliver(refused);
  EXPECT_EQ(boxes->current(), "权限不足[btn=one]");
  EXPECT_FALSE(game::GuildMgr::checkInApply(12));
}

TEST_F(NoGuildTest, RedPointNeedsAGuildAndEmblemPicksAfterCreation) {
  EXPECT_EQ(sent("PQGuildPanel"), 0u);
  // Applicants alone do not light the red point. The same two entries light it further down, once
  // the creation reply has set the guild id to 300.
  model->applyUsersList = {1, 2};
  EXPECT_FALSE(game::GuildMgr::isRedPoint());
  EXPECT_FALSE(game::city::ports::cityBuildingNeighbours().guildRedPoint());

  // The emblem is chosen before there is a guild to give it to, so the model holds it and sends
  // PQGuildImg only after the creation reply.
  core::eventMgr().dispatch(std::string(core::EventType::GuildLogo), core::Value(std::int64_t{7}));
  core::command().run("guild create", {std::string("新公会")});
  trans::PRGuildCreate r;
  r.guild_id = 300;
  r.name = "新公会";
  link->deliver(r);
  EXPECT_EQ(guildId(), 300u);
  // The guild hall in the city shows the waiting applications.
  EXPECT_TRUE(game::city::ports::cityBuildingNeighbours().guildRedPoint());
  EXPECT_EQ(link->last<trans::PQBroadCastSet>()->broad_id, 300u);
  EXPECT_EQ(events, std::vector<std::string>{"GuildState"});
  ASSERT_TRUE(link->last<trans::PQGuildImg>());
  EXPECT_EQ(link->last<trans::PQGuildImg>()->img, 7);
}

// The creation waits on the session's ledger: a refusal of another kind leaves it, its own
// refusal ends it and forgets the chosen emblem, and the guild of the next creation goes
// without it.
TEST_F(NoGuildTest, ARefusedCreationForgetsItsEmblem) {
  // The ledger counts waiting requests per feature, so the count under kFeature shows whether the
  // creation is still open.
  auto& ledger = core::use<game::WaitedRequests>();
  core::eventMgr().dispatch(std::string(core::EventType::GuildLogo), core::Value(std::int64_t{7}));
  core::command().run("guild create", {std::string("重名")});
  ASSERT_EQ(ledger.count(GuildData::kFeature), 1u);
  // That refusal's own listener (an unheard key is an "error" line).
  auto otherTip = core::EventMgr::handler([](const core::Value&, const core::EventName&) {});
  core::eventMgr().addListener("kErrGuildApplyFull", otherTip);
  // An error code carries no request of its own, so the ledger has to tell by its kind whether it
  // ends the creation. This one does not: the wait stays open and emblem 7 is kept.
  trans::PRSystemErrCode err;
  err.err_no = trans::err::kErrGuildApplyFull;  // no creation's refusal
  link->deliver(err);
  core::eventMgr().removeListener("kErrGuildApplyFull", otherTip);
  EXPECT_EQ(ledger.count(GuildData::kFeature), 1u);
  EXPECT_EQ(model->pendingImg, 7u);
  err.err_no = trans::err::kErrGuildNameExist;
  link->deliver(err);
  EXPECT_EQ(ledger.count(GuildData::kFeature), 0u);
  EXPECT_EQ(model->pendingImg, 0u);

  // No emblem is picked this time. Were the 7 from the refused creation still held, this reply
  // would send it for the new guild.
  core::command().run("guild create", {std::string("新公会")});
  trans::PRGuildCreate r;
  r.guild_id = 300;
  link->deliver(r);
  EXPECT_EQ(guildId(), 300u);
  EXPECT_EQ(sent("PQGuildImg"), 0u);
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(t.printedOn("error").empty()) << t.printedOn("error").front();
}

// The rows are one continuous story, not separate cases: leave 77, join 88, be removed from 88.
// Each starts from the state the one before left behind, so their order cannot change.
TEST_F(GuildTest, JoinQuitAndKickMoveTheChannelAndTellThePlayer) {
  struct Case {
    std::uint32_t setType;
    bool cached;
    const char* text;
  };
  // The name in a text comes from the cached panel: 公会77 followed by the closing 公会. The join text
  // has no name because nothing about guild 88 has been delivered at that point.
  const Case cases[] = {
      {c::kGuildLogQuit, true, "您已退出公会77公会"},
      {c::kGuildLogJoin, false, "您已加入公会"},
      {c::kGuildLogKick, true, "您已被移出公会88公会"},
  };
  panel(kGuild);
  std::uint32_t held = kGuild;
  for (const auto& k : cases) {
    const std::uint32_t target = k.setType == c::kGuildLogJoin ? 88 : held;
    // held is moved before the reply goes out, so the channel check below expects the new guild on
    // a join and the old one on a quit or kick.
    if (k.setType == c::kGuildLogJoin) held = 88;
    events.clear();
    greens->texts.clear();
    trans::PRGuildInOrOut r;
    r.set_type = k.setType;
    r.guild_id = target;
    link->deliver(r);
    auto ch = link->last<trans::PQBroadCastSet>();
    ASSERT_TRUE(ch);
    EXPECT_EQ(ch->broad_id, held) << k.text;
    EXPECT_EQ(ch->set_type, k.setType == c::kGuildLogJoin ? c::kObjectAdd : c::kObjectDel);
    EXPECT_EQ(guildId(), k.setType == c::kGuildLogJoin ? 88u : 0u);
    EXPECT_EQ(events, std::vector<std::string>{"GuildState"});
    EXPECT_EQ(greens->texts, std::vector<std::string>{k.text});
    // Caches guild 88 so that the kick in the next row can name it. The event this raises is
    // cleared at the top of the loop.
    if (k.setType == c::kGuildLogJoin) panel(88);
  }
}

TEST_F(GuildTest, JobRepliesNameTheJobOrTheRefusal) {
  struct Case {
    std::uint32_t err;
    std::uint8_t job;
    const char* box;
  };
  // The box names the player from this cached panel, so it has to be there before the first reply.
  model->updateUserPanelList({userPanel(5)});
  const Case cases[] = {
      {0, c::kGuildJobVice, "已成功任职玩家5为副会长[btn=one]"},
      {0, c::kGuildJobOfficer, "已成功任职玩家5为官员[btn=one]"},
      {0, c::kGuildJobCommon, "玩家5已被撤职[btn=one]"},
      {kErrJobFull, c::kGuildJobVice, "该职务人数已满[btn=one]"},
      {123, c::kGuildJobVice, "操作失败[btn=one]"},
  };
  for (const auto& k : cases) {
    trans::PRGuildSetJob r;
    r.err = k.err;
    r.target_id = 5;
    r.job = k.job;
    link->deliver(r);
    EXPECT_EQ(boxes->current(), k.box);
  }
  // A full job is a known refusal with its own text. Code 123 is not, so it gets the general text
  // and one error line.
  EXPECT_EQ(t.printedOn("error").size(), 1u);  // the unknown code only

  // A name carrying box tags shows them as text: the box keeps its one button, no picture.
  auto tagged = userPanel(7);
  tagged.name = "[btn=two][image=image/x.png]阿";
  model->updateUserPanelList({tagged});
  // The two jobs cover both wordings, dismissal and appointment, since each puts the name into box
  // text.
  for (std::uint8_t job : {c::kGuildJobCommon, c::kGuildJobVice}) {
    trans::PRGuildSetJob r;
    r.target_id = 7;
    r.job = job;
    link->deliver(r);
    const std::string shownBox = boxes->current();
    EXPECT_EQ(shownBox.find("[btn=two]"), std::string::npos) << shownBox;
    EXPECT_EQ(shownBox.find("[image="), std::string::npos) << shownBox;
    EXPECT_NE(shownBox.find("阿"), std::string::npos) << shownBox;
  }

  // Without the target's panel: asked for, no box.
  const auto shown = boxes->history().size();
  // Player 6 has no cached panel, so there is no name to show. The model asks for that one panel
  // and opens nothing.
  trans::PRGuildSetJob r;
  r.target_id = 6;
  r.job = c::kGuildJobVice;
  link->deliver(r);
  EXPECT_EQ(boxes->history().size(), shown);
  EXPECT_EQ(link->last<trans::PQUserGuildPanel>()->id_list, std::vector<std::uint32_t>{6});
}

TEST_F(GuildTest, LevelPostAndEmblemNeedTheOwnPanel) {
  trans::PRGuildLevel lv;
  lv.level = 4;
  lv.xp = 9;
  // Without the own panel there is no old level to compare with, so the reply shows no text.
  link->deliver(lv);  // nothing cached yet
  EXPECT_TRUE(greens->texts.empty());
  panel(kGuild);
  events.clear();
  // The panel holds level 3 and xp 5; the reply brings 4 and 9. The text appears because 4 is
  // higher, and both values are stored.
  link->deliver(lv);
  EXPECT_EQ(greens->texts, std::vector<std::string>{"公会已升至4级"});
  EXPECT_EQ(model->getSimple()->level, 4);
  EXPECT_EQ(model->getInfo()->xp, 9u);
  link->deliver(lv);  // no rise: no text, still redrawn
  EXPECT_EQ(greens->texts.size(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"GuildPanel", "GuildPanel"}));

  // The type decides where the content goes: 1 to the declaration in the simple part, 2 to the
  // post message in the info.
  trans::PRGuildPost post;
  post.post_type = 1;
  post.content = "宣言";
  link->deliver(post);
  post.post_type = 2;
  post.content = "公告";
  link->deliver(post);
  EXPECT_EQ(model->getSimple()->declaration, "宣言");
  EXPECT_EQ(model->getInfo()->post_msg, "公告");

  trans::PRGuildImg img;
  img.img = 12;
  link->deliver(img);
  EXPECT_EQ(game::GuildMgr::getGuildImg(kGuild), "image/icon/guild/12.png");
}

TEST_F(GuildTest, UserPanelsAskOncePerPlayerAndRetryDelaysAFewTimes) {
  const auto base = sent("PQUserGuildPanel");
  // A list redraw calls this again and again. While the first request is in flight, further calls
  // find nothing and send nothing.
  for (int redraw = 0; redraw < 3; ++redraw) EXPECT_FALSE(model->getUserPanel(8).first);
  EXPECT_EQ(sent("PQUserGuildPanel"), base + 1);
  // After 10 seconds without a reply the request no longer blocks, and the next call asks again.
  t.clock->advance(10);
  model->getUserPanel(8);
  EXPECT_EQ(sent("PQUserGuildPanel"), base + 2);

  events.clear();
  trans::PRUserGuildPanel delayed;
  delayed.delay_users = {8};
  // Each round answers that player 8 is delayed, then lets 1.1 pass so that a scheduled retry can
  // run. Over the seven rounds only kDelayTries requests go out, and a delay reply raises no
  // event.
  for (int round = 0; round < 7; ++round) {
    link->deliver(delayed);
    sched.tick(1.1);
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(sent("PQUserGuildPanel"), base + 2 + GuildData::kDelayTries);

  trans::PRUserGuildPanel r;
  r.user_list = {userPanel(8), userPanel(9)};
  link->deliver(r);
  // A second panel for the same player replaces the first in place: the new name is found at index
  // 0, and the list still holds two entries.
  r.user_list = {userPanel(8)};
  r.user_list[0].name = "改名";
  link->deliver(r);
  auto [p, pos] = model->getUserPanel(8);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "改名");
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(model->userGuildPanelList.size(), 2u);
  EXPECT_EQ(events, (std::vector<std::string>{"GuildApplyUsers", "GuildApplyUsers"}));
}

TEST_F(GuildTest, LogFilesByCalendarDayAndASecondListReplacesIt) {
  // The fixture's device zone is UTC.
  const std::uint32_t day = 1'700'006'400;  // 00:00 UTC of a day
  auto entry = [](std::uint32_t time) {
    trans::SGuildLog e;
    e.type = c::kGuildLogJoin;
    e.time = time;
    e.params = "x";
    return e;
  };
  trans::PRGuildLogList r;
  // The entries fall at 00:30 and 23:59 of the day, 00:01 of the next and 23:00 of the one before,
  // so the first two share a group and there are three groups.
  r.log_list = {entry(day + 1800), entry(day + 86340), entry(day + 86400 + 60),
                entry(day - 3600)};
  link->deliver(r);
  auto* groups = game::GuildMgr::getGuildGroupLog();
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 3u);
  // A group's time is its day's midnight plus 3661 seconds, that is 01:01:01, not the time of any
  // entry.
  EXPECT_EQ((*groups)[0].time, day + 3661);
  EXPECT_EQ((*groups)[0].list.size(), 2u);
  EXPECT_EQ((*groups)[1].time, day + 86400 + 3661);
  EXPECT_EQ((*groups)[2].time, day - 86400 + 3661);  // older, arrived later: at the end

  (*groups)[0].read = {day + 1800};
  // The same list again replaces the entries, so the first group has 2 and not 4, but the read
  // marks set on the group survive. The pointer is fetched anew, as the update may have rebuilt
  // the groups.
  link->deliver(r);
  groups = game::GuildMgr::getGuildGroupLog();
  ASSERT_EQ(groups->size(), 3u);
  EXPECT_EQ((*groups)[0].list.size(), 2u);
  EXPECT_EQ((*groups)[0].read, std::vector<std::uint32_t>{day + 1800});
  EXPECT_EQ(game::GuildMgr::getGuildLog()->size(), 4u);

  // A single entry at 00:02 of the next day joins the group that exists for that day instead of
  // opening a fourth.
  trans::PRGuildLog one;
  one.log = entry(day + 86400 + 120);
  link->deliver(one);
  EXPECT_EQ((*game::GuildMgr::getGuildGroupLog())[1].list.size(), 2u);
  model->logInit();
  EXPECT_EQ(sent("PQGuildLogList"), 0u);  // stored already
}

TEST_F(GuildTest, LogoutForgetsTheServersGuilds) {
  // Puts something into each store that is checked below, so that finding it empty after the
  // logout event proves it was cleared.
  panel(kGuild);
  model->updateUserPanelList({userPanel(5)});
  model->updateApplyList({3});
  model->updateLogList({trans::SGuildLog{}});
  core::eventMgr().dispatch(std::string(core::EventType::UserLogout));
  EXPECT_FALSE(model->getSimple(kGuild));
  EXPECT_TRUE(model->userGuildPanelList.empty());
  EXPECT_TRUE(model->applyList.empty());
  EXPECT_TRUE(model->logList.empty());
  EXPECT_TRUE(model->groupLogList.empty());
  EXPECT_FALSE(model->guildFlag);
}

}  // namespace
