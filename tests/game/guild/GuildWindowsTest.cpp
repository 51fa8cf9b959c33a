// The guild window driven headless over the real model and a link that plays the server:
// both faces and the switch between them, the tab strip and its red dot, the members
// tab's states, rows and appoint panel, the applications tab, the paged guild list with
// its pulls, search and creation, the info tab's posts, the contribution checks, the
// emblem picker and the log's pages and new entries.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "game/guild/GuildData.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/view/GuildViews.h"
#include "game/player/ports/Neighbours.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"
#include "support/ReplacePort.h"

namespace {

namespace c = trans::consts;
using game::GuildMainUI;

constexpr std::uint32_t kGuild = 77;
constexpr std::uint32_t kSelf = 1234;  // the fixture's role

// Stands in for the effects port and keeps the success texts in order, so a test can read what the
// player would have been told.
struct Greens final : game::ports::EffectsPort {
  std::vector<std::string> texts;
  void showSuccess(const std::string& text) override { texts.push_back(text); }
};

// The creator is 900 and not the fixture's role, so a test that needs the creator's rights has to
// set creator_id itself.
trans::SGuildSimple guild(std::uint32_t id, std::uint16_t members = 5, std::uint16_t level = 1) {
  trans::SGuildSimple s;
  s.guid = id;
  s.name = "公会" + std::to_string(id);
  s.level = level;
  s.member_count = members;
  s.creator_id = 900;
  return s;
}
trans::SGuildMember member(std::uint32_t role, std::uint32_t job = c::kGuildJobCommon) {
  trans::SGuildMember m;
  m.role_id = role;
  m.job = job;
  return m;
}
std::string text(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  // A node that is missing or is no text gives "?", which keeps it apart from a label that is
  // there but empty.
  return t ? t->getString() : std::string("?");
}
bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }
// The plain text of a rich-text container (the rows' runs, in order).
std::string richText(const engine::Node& holder) {
  std::string out;
  for (const auto& child : holder.getChildren()) {
    auto row = std::dynamic_pointer_cast<engine::RichTextRow>(child);
    if (!row) continue;
    for (const auto& e : row->getElements())
      if (e.type == engine::RichElement::Type::kText) out += e.text;
  }
  return out;
}

// Each test logs in first, since login sets the two pointers below, then feeds server messages
// through link and looks at the windows. Nothing answers by itself: a request is only counted, and
// its reply has to be delivered by the test.
class GuildWindowsTest : public player_test::RulesFixture {
 protected:
  GuildWindowsTest() { core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-guildwin", true); }
  // A guildId of 0 logs in a player without a guild. The effects port is replaced before the
  // features are registered and the player enters, so texts shown during these steps are caught as
  // well.
  void login(std::uint32_t guildId, std::uint32_t money = 100000) {
    greens = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Greens>());
    game::registerFeature(t.root, "friend");
    game::registerFeature(t.root, "guild");
    auto u = account();
    u.simple.guild_id = guildId;
    u.coin.money = money;
    loginWith(u);
    model = &game::guildData();
  }
  // May return null when the window did not appear, so tests check the pointer before using it.
  std::shared_ptr<GuildMainUI> open() {
    show(GuildMainUI::kName);
    return window<GuildMainUI>(GuildMainUI::kName);
  }
  std::size_t sent(std::string_view name) const { return link->count(std::string(name)); }
  // The list stands for the whole guild. The entry of kSelf gives the player's own job, which
  // makes a second call the way to promote or demote the player.
  void members(std::vector<trans::SGuildMember> list) {
    trans::PRGuildMemberList r;
    r.target_id = kGuild;
    r.list = std::move(list);
    link->deliver(r);
  }
  // A member entry carries only role and job; the name and team level shown in the rows come from
  // these panels.
  void panels(std::vector<std::uint32_t> ids) {
    trans::PRUserGuildPanel r;
    for (auto id : ids) {
      trans::SUserGuildPanel p;
      p.guid = id;
      p.name = "玩家" + std::to_string(id);
      p.team_level = 10;
      r.user_list.push_back(p);
    }
    link->deliver(r);
  }
  // index is the page, sum the number of guilds on the server, and the n guilds of this page get
  // ids counting up from first.
  void page(std::uint32_t index, std::uint32_t sum, std::uint32_t first, std::uint32_t n) {
    trans::PRGuildList r;
    r.index = index;
    r.sum = sum;
    for (std::uint32_t i = 0; i < n; ++i) r.list.push_back(guild(first + i));
    link->deliver(r);
  }
  // A slow pull: the list dragged so its top edge is below the pull line, then released.
  void pull(game::GuildMainCreate& p) {
    // Places the top edge at 100 whatever the height, for -height + 100 + height = 100. That is
    // well below the line of 385 that listPulled compares with.
    p.panel->setPositionY(-p.panel->getContentSize().height + 100);
    p.touchBegan({100, 100});
    // Holding still before the release keeps it from counting as a fling.
    seconds(0.3);
    p.touchEnded({100, 100});
    seconds(0.5);
  }

  // No window may log an error (a missing control, frame or table) on the way.
  void TearDown() override {
    const auto e = errors();
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(e.empty()) << e.front();
  }
  std::string lastGreen() const { return greens->texts.empty() ? std::string() : greens->texts.back(); }

  Greens* greens = nullptr;
  game::GuildData* model = nullptr;
};

// The server has 25 guilds, which arrive as pages of 10, 10 and 5. The opening asks for page 0 and
// each pull for one more, until all rows are there.
TEST_F(GuildWindowsTest, WithoutAGuildThePagedListLoadsOnPullsAndAJoinTurnsToTheTabs) {
  login(0);
  auto w = open();
  ASSERT_TRUE(w);
  // 100 is the page for players without a guild; the tabs of a guild are 1 to 4, and their strip
  // is hidden here.
  EXPECT_EQ(w->index, 100);
  EXPECT_FALSE(shown(w->field("panel_select")));
  EXPECT_EQ(sent("PQGuildList"), 1u);
  EXPECT_EQ(sent("PQGuildApplyInivteList"), 1u);
  auto p = w->layer<game::GuildMainCreate>(100);
  ASSERT_TRUE(p);

  page(0, 25, 1, 10);
  ASSERT_EQ(p->infoList.size(), 10u);
  // Later pages stand above earlier ones.
  EXPECT_GT(p->infoList[9]->getPositionY(), p->infoList[0]->getPositionY());
  // The first pull by touches on the page itself: a drag that brings the list's top edge
  // down into view, held still, then released.
  const engine::Size size = p->getContentSize();
  const engine::Vec2 at = p->convertToWorldSpace({size.width / 2, size.height / 2});
  // The drag is the list's height less 100, which leaves the top edge only 100 above the place
  // where the panel's bottom edge began.
  const double drag = p->panel->getContentSize().height - 100;
  engine::director().injectTouchBegan(1, at);
  frames(1);
  // The way down is split into two moves with a frame after the first, as a finger would report
  // it, before the list is held still.
  engine::director().injectTouchMoved(1, at + engine::Vec2{0, -drag / 2});
  frames(1);
  engine::director().injectTouchMoved(1, at + engine::Vec2{0, -drag});
  seconds(0.3);
  engine::director().injectTouchEnded(1, at + engine::Vec2{0, -drag});
  seconds(0.5);
  EXPECT_EQ(sent("PQGuildList"), 2u);
  EXPECT_EQ(link->last<trans::PQGuildList>()->index, 1u);
  page(1, 25, 11, 10);
  EXPECT_EQ(p->infoList.size(), 20u);
  pull(*p);
  page(2, 25, 21, 5);
  EXPECT_EQ(p->infoList.size(), 25u);
  pull(*p);
  EXPECT_EQ(sent("PQGuildList"), 3u);  // every guild shows: nothing more is asked
  // An empty page changes nothing.
  page(3, 0, 0, 0);
  EXPECT_EQ(p->infoList.size(), 25u);

  // A row's button applies; with the application known it withdraws.
  p->infoList[0]->onButton();
  ASSERT_TRUE(link->last<trans::PQGuildApply>());
  EXPECT_EQ(link->last<trans::PQGuildApply>()->set_type, c::kObjectAdd);
  trans::PRGuildApply applied;
  applied.set_type = c::kObjectAdd;
  applied.guild_id = 1;
  link->deliver(applied);
  // The row now holds the opposite action, so its next press would withdraw the application.
  EXPECT_EQ(p->infoList[0]->set_type, c::kObjectDel);

  // A panel of some other guild leaves the page; the accepted application turns the window.
  link->deliver(trans::PRGuildPanel{});
  EXPECT_EQ(w->index, 100);
  trans::PRGuildInOrOut join;
  join.set_type = c::kGuildLogJoin;
  join.guild_id = 1;
  link->deliver(join);
  EXPECT_EQ(w->index, 1);
  EXPECT_TRUE(shown(w->field("panel_select")));
  EXPECT_EQ(w->list_btn.size(), 4u);
  EXPECT_TRUE(w->layer<game::GuildMainInfo>(1));
  // A player with a guild touching a row's button sends nothing.
  const auto applies = sent("PQGuildApply");
  // The earlier rows are still held by p although the window has turned to the tabs. The press has
  // to look at the player's guild, which is 1 by now, and not only at the row.
  p->infoList[1]->onButton();
  EXPECT_EQ(sent("PQGuildApply"), applies);
}

TEST_F(GuildWindowsTest, SearchShowsItsResultAndTheResetBringsThePagesBack) {
  login(0);
  auto w = open();
  page(0, 3, 1, 3);
  show(game::GuildMainCreateSearch::kName);
  auto search = window<game::GuildMainCreateSearch>(game::GuildMainCreateSearch::kName);
  ASSERT_TRUE(search);
  search->input->setText("九个汉字的公会名字呀");
  search->onOk();
  EXPECT_EQ(boxes->current(), "公会名字过长[btn=one]");
  // The name is checked on the client, so a refused search never reaches the server.
  EXPECT_EQ(sent("PQGuildSearch"), 0u);
  // The message box has to be answered before the test goes on with the search window.
  boxes->answer(true);
  search->input->setText("公会");
  search->onOk();
  seconds(0.5);
  EXPECT_EQ(link->last<trans::PQGuildSearch>()->name, "公会");
  auto p = w->layer<game::GuildMainCreate>(100);
  // While the flag is set the page shows search results in place of the paged list.
  EXPECT_TRUE(p->search_view->flag);
  trans::PRGuildSearch none;
  link->deliver(none);
  EXPECT_TRUE(shown(p->part("bg.empty")));
  EXPECT_TRUE(p->infoList.empty());
  trans::PRGuildSearch found;
  found.list = {guild(8), guild(9)};
  // A second answer replaces the first, and the note for an empty result goes away again.
  link->deliver(found);
  EXPECT_EQ(p->guild_list.size(), 2u);
  EXPECT_FALSE(shown(p->part("bg.empty")));
  tapOn(p->part("btn_reset"));
  EXPECT_FALSE(p->search_view->flag);
  EXPECT_EQ(text(p->search_view->part("search_view.text")), "查看其他公会");
  // No page was delivered since the search, so the three rows come from what had been loaded
  // before it.
  EXPECT_EQ(p->infoList.size(), 3u);
  EXPECT_TRUE(shown(p->view));
}

TEST_F(GuildWindowsTest, CreationChecksNameAndMoneyAndClosesOnSending) {
  login(0, 100);
  open();
  show(game::GuildMainCreateNew::kName);
  auto made = window<game::GuildMainCreateNew>(game::GuildMainCreateNew::kName);
  ASSERT_TRUE(made);
  // The cost comes from the fixture's tables and is far above the 100 the player has, so the name
  // passes and the money refuses.
  EXPECT_EQ(made->val, 50000);
  made->input->typeText("新公会");
  EXPECT_EQ(richText(*made->counter), "3/8 字");
  made->onOk();
  EXPECT_EQ(boxes->current(), "创建公会的金钱不足[btn=one]");
  EXPECT_EQ(sent("PQGuildCreate"), 0u);
  boxes->answer(true);
  // The emblem chosen in the picker reaches the window.
  core::eventMgr().dispatch(std::string(core::EventType::GuildLogo), core::Value(std::int64_t{7}));
  EXPECT_EQ(made->index, 7u);
  // Lowering the cost on the window itself lets the same 100 pay for the guild, without a second
  // login.
  made->val = 50;
  made->onOk();
  EXPECT_EQ(link->last<trans::PQGuildCreate>()->name, "新公会");
  seconds(0.5);
  EXPECT_FALSE(window<game::GuildMainCreateNew>(game::GuildMainCreateNew::kName));
}

// An emblem chosen in a creation that was cancelled is not sent with the next guild.
TEST_F(GuildWindowsTest, ACancelledCreationLeavesNoEmblemForTheNext) {
  login(0, 100000);
  open();
  show(game::GuildMainCreateNew::kName);
  // The emblem is chosen by the same event the picker uses, and the window is then cancelled with
  // the choice still in it.
  core::eventMgr().dispatch(std::string(core::EventType::GuildLogo), core::Value(std::int64_t{7}));
  tapOn(window<game::GuildMainCreateNew>(game::GuildMainCreateNew::kName)->field("btn_cancel"));
  seconds(0.5);
  ASSERT_FALSE(window<game::GuildMainCreateNew>(game::GuildMainCreateNew::kName));
  show(game::GuildMainCreateNew::kName);
  auto made = window<game::GuildMainCreateNew>(game::GuildMainCreateNew::kName);
  ASSERT_TRUE(made);
  made->val = 50;
  made->input->typeText("新公会");
  made->onOk();
  ASSERT_EQ(sent("PQGuildCreate"), 1u);
  // The server's answer to the creation is the moment at which a chosen emblem would follow as
  // PQGuildImg. None was chosen in this second window, so the count has to stay at 0.
  trans::PRGuildCreate r;
  r.guild_id = kGuild;
  r.name = "新公会";
  link->deliver(r);
  frames(1);
  EXPECT_EQ(sent("PQGuildImg"), 0u);
}

TEST_F(GuildWindowsTest, TheMastersTabTogglesManageModeAndRowsShowTheirButtons) {
  login(kGuild);
  // The player's own entry is sent second but has to be drawn first; the other two follow in rows
  // 1 and 2.
  members({member(5, c::kGuildJobOfficer), member(kSelf, c::kGuildJobMaster), member(6)});
  panels({5, 6, kSelf});
  auto w = open();
  w->parseBtn(2);
  auto tab = w->layer<game::GuildMainMember>(2);
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->state, 0);
  ASSERT_EQ(tab->rows.size(), 3u);
  EXPECT_EQ(tab->rows[0]->member.role_id, kSelf);
  EXPECT_EQ(text(tab->rows[1]->part("name")), "玩家5");
  EXPECT_EQ(text(tab->rows[1]->part("level")), "Lv10");
  // The same button quits the guild for an ordinary member, so the count is taken before the press
  // to show that a master's press only switches the mode.
  const auto quits = sent("PQGuildQuit");
  tapOn(tab->part("btn"));
  EXPECT_EQ(tab->state, 2);
  EXPECT_EQ(sent("PQGuildQuit"), quits);
  EXPECT_FALSE(shown(tab->rows[0]->part("btn")));
  EXPECT_TRUE(shown(tab->rows[1]->part("btn")));       // dismiss the officer
  EXPECT_FALSE(shown(tab->rows[1]->part("btn_panel")));
  EXPECT_TRUE(shown(tab->rows[2]->part("btn_panel")));  // kick and appoint
  tab->rows[1]->onButton();
  // Dismissing gives the officer the common job again; it does not remove the member from the
  // guild.
  EXPECT_EQ(link->last<trans::PQGuildSetJob>()->job, c::kGuildJobCommon);
  tapOn(tab->part("btn"));
  EXPECT_EQ(tab->state, 0);
  // Out of manage mode a stranger's button asks for friendship and notes it.
  tab->rows[2]->onButton();
  EXPECT_EQ(link->last<trans::PQFriendMake>()->target_id, 6u);
  EXPECT_EQ(model->addFriendList.count(6), 1u);
  // The note for a request already made appears when the rows are drawn again, from the id kept in
  // addFriendList.
  tab->update();
  EXPECT_TRUE(shown(tab->rows[2]->part("text_panel")));
}

TEST_F(GuildWindowsTest, AppointRefusesAThirdViceAndAnOfficerQuitsAtOnce) {
  login(kGuild);
  // Two vices fill that office while no officer exists, so one panel can show both a refusal and
  // an appointment.
  members({member(kSelf, c::kGuildJobMaster), member(5, c::kGuildJobVice), member(6, c::kGuildJobVice),
           member(7)});
  auto w = open();
  w->parseBtn(2);
  auto tab = w->layer<game::GuildMainMember>(2);
  // The event carries the member together with the place where the panel opens, the way a row
  // hands them over.
  core::eventMgr().dispatch(std::string(core::EventType::GuildMemberAppoinShow),
                            core::Value::opaque(std::pair{member(7), engine::Vec2{300, 300}}));
  ASSERT_TRUE(shown(tab->appoint));
  const auto jobs = sent("PQGuildSetJob");
  tab->appoint->onOffice(c::kGuildJobVice);
  // The refusal is decided from the member list on the client: the player sees the text and no
  // request goes out. The panel remains usable for the next choice.
  EXPECT_EQ(lastGreen(), "副会长人数已满，无法任职。");
  EXPECT_EQ(sent("PQGuildSetJob"), jobs);
  tab->appoint->onOffice(c::kGuildJobOfficer);
  EXPECT_EQ(link->last<trans::PQGuildSetJob>()->job, c::kGuildJobOfficer);
  EXPECT_FALSE(shown(tab->appoint));

  // The player made an officer: the tab's button now quits, without asking.
  members({member(kSelf, c::kGuildJobOfficer), member(5, c::kGuildJobMaster)});
  // The new list alone turns the tab from the master's view to the member's, without reopening the
  // window.
  EXPECT_EQ(tab->state, 1);
  tapOn(tab->part("btn"));
  EXPECT_EQ(sent("PQGuildQuit"), 1u);
  trans::PRGuildInOrOut quit;
  quit.set_type = c::kGuildLogQuit;
  quit.guild_id = kGuild;
  // The tap only sends the request. After the server's answer the tab strip is gone and the window
  // shows the guild list again.
  link->deliver(quit);
  EXPECT_EQ(w->index, 100);
  EXPECT_FALSE(shown(w->field("panel_select")));
}

TEST_F(GuildWindowsTest, ApplicationsHeaderButtonsAndTheRedDot) {
  login(kGuild);
  members({member(kSelf, c::kGuildJobCommon)});
  auto w = open();
  // Reads the dot at the moment of each call, so one lambda serves before and after every server
  // message.
  auto dot = [&] { return shown(ui::fieldPath(*w->list_btn.at(3), "point")); };
  EXPECT_FALSE(dot());
  trans::PRGuildApplySet add;
  add.set_type = c::kObjectAdd;
  add.user_id = 40;
  link->deliver(add);
  // The dot appears while the applications tab has not been opened yet, so it can't depend on that
  // tab's rows.
  EXPECT_TRUE(dot());
  w->parseBtn(3);
  auto tab = w->layer<game::GuildMainApply>(3);
  ASSERT_EQ(tab->rows.size(), 1u);
  EXPECT_EQ(richText(*tab->header), "尚有 1 个待处理的入会申请");
  EXPECT_FALSE(shown(tab->rows[0]->part("btnOk")));  // an ordinary member only reads
  panels({40});
  EXPECT_EQ(text(tab->rows[0]->part("name")), "玩家40");
  // The answer is given by a direct call because the button is hidden for this job. The name in
  // the text that follows comes from the panel delivered just before.
  tab->rows[0]->onAnswer(true);
  EXPECT_EQ(link->last<trans::PQGuildApprove>()->is_accept, 1);
  EXPECT_EQ(lastGreen(), "已批准玩家40的入会申请");
  trans::PRGuildApplySet del = add;
  del.set_type = c::kObjectDel;
  // The row and the dot go away with the server's removal, which repeats the application's user id
  // and changes only set_type.
  link->deliver(del);
  EXPECT_FALSE(dot());
  EXPECT_EQ(richText(*tab->header), "暂无待处理的入会申请");
}

TEST_F(GuildWindowsTest, InfoTabShowsPostsLiterallyAndOnlyTheirEditorsMayEdit) {
  login(kGuild);
  // A vice is neither master nor, with creator 900, the creator, so the sign that the posts can be
  // edited stays hidden at first.
  members({member(kSelf, c::kGuildJobVice)});
  trans::PRGuildPanel r;
  r.data.simple = guild(kGuild, 12, 2);
  r.data.simple.declaration = "宣言";
  r.data.info.xp = 1500;
  r.data.info.post_msg = "[font=GUILD_1]公告";
  link->deliver(r);
  auto w = open();
  auto tab = w->layer<game::GuildMainInfo>(1);
  ASSERT_TRUE(tab);
  EXPECT_EQ(richText(*tab->notice), "［font=GUILD_1］公告");  // the bracket opens no tag
  // The server sends 12 members and 1500 experience; the limits 25 and 2000 come from the
  // fixture's table for level 2.
  EXPECT_EQ(text(tab->info->part("guild_count")), "12/25");
  EXPECT_EQ(text(tab->info->part("pro_txt")), "1500/2000");
  EXPECT_FALSE(tab->info->can);
  EXPECT_FALSE(shown(tab->part("panel_msg.msg.tips")));
  tab->info->onLevelUp();
  // The button may be pressed while the experience is short; it then explains itself instead of
  // sending.
  EXPECT_EQ(lastGreen(), "经验未满，不可升级");
  // The creator may edit whatever the job.
  r.data.simple.creator_id = kSelf;
  link->deliver(r);
  EXPECT_TRUE(shown(tab->part("panel_msg.msg.tips")));

  // Post type 1 is the declaration, which is why the limit read below is 30.
  core::command().run("GuildEditMsg show", {std::int64_t{1}, "宣言"});
  seconds(0.5);
  auto edit = window<game::GuildMainEditMsg>(game::GuildMainEditMsg::kName);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->limit, 30u);
  // The text handed to the command does not count as input: confirming at once is refused as
  // empty.
  edit->onOk();
  EXPECT_EQ(boxes->current(), "请填写内容[btn=one]");
  boxes->answer(true);
  edit->input->typeText(std::string(31, 'a'));
  // The input takes the 31st character and only the counter and the confirm step object to it.
  EXPECT_EQ(richText(*edit->counter), "已用 31/30 字");
  edit->onOk();
  EXPECT_EQ(boxes->current(), "内容过长[btn=one]");
  boxes->answer(true);
  // Removing one character leaves 30, exactly the limit, and that is sent.
  edit->input->deleteBackward();
  edit->onOk();
  ASSERT_TRUE(link->last<trans::PQGuildPost>());
  EXPECT_EQ(link->last<trans::PQGuildPost>()->post_type, 1);
  EXPECT_EQ(link->last<trans::PQGuildPost>()->content, std::string(30, 'a'));
}

TEST_F(GuildWindowsTest, ContributionRefusesVipFirstAndTheEmblemPickerSendsOnlyAChange) {
  // 5000 is too little for the first kind of contribution, which lets the test reach the refusal
  // for money as well as the one for VIP.
  login(kGuild, 5000);
  members({member(kSelf, c::kGuildJobMaster)});
  trans::PRGuildPanel r;
  r.data.simple = guild(kGuild);
  r.data.simple.img = 3;
  link->deliver(r);
  open();
  show(game::GuildMainContribute::kName);
  auto con = window<game::GuildMainContribute>(game::GuildMainContribute::kName);
  ASSERT_TRUE(con);
  EXPECT_EQ(richText(*con->line), "还可捐献 3/3 次");
  EXPECT_EQ(text(con->field("type3.tips")), "vip3 可用");
  // The VIP refusal has to be the text shown, as it comes before the checks of times and money.
  con->onKind(3);
  EXPECT_EQ(boxes->current(), "vip3 可用[btn=one]");
  boxes->answer(true);
  con->onKind(1);
  EXPECT_EQ(boxes->current(), "金钱不足[btn=one]");
  boxes->answer(true);
  EXPECT_EQ(sent("PQGuildContribute"), 0u);

  core::command().run("GuildMainLogo show", {std::int64_t{3}});
  seconds(0.5);
  auto logo = window<game::GuildMainLogo>(game::GuildMainLogo::kName);
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->index, 3u);
  EXPECT_TRUE(shown(logo->list[3]->part("selected")));
  EXPECT_FALSE(shown(logo->list[0]->part("selected")));
  // Emblem 3 is both the guild's and the selected one, so confirming closes the picker without a
  // request.
  logo->onOk();
  EXPECT_EQ(sent("PQGuildImg"), 0u);
  seconds(0.5);
  core::command().run("GuildMainLogo show", {std::int64_t{3}});
  seconds(0.5);
  // The confirmed picker was closed, so the window is fetched again; the old pointer would still
  // lead to the first one.
  logo = window<game::GuildMainLogo>(game::GuildMainLogo::kName);
  logo->list[5]->onTap(5);
  logo->onOk();
  EXPECT_EQ(link->last<trans::PQGuildImg>()->img, 5);
}

// The invite window lists the friends without a guild; with none it asks for the friend
// list once per showing (the empty answer redraws it and must not ask again).
TEST_F(GuildWindowsTest, TheInviteWindowAsksForFriendsOnceAndInvitesThoseWithoutAGuild) {
  login(kGuild);
  members({member(kSelf, c::kGuildJobMaster)});
  open();
  // The login or the main window may already have asked for friends, so the test counts from here.
  const std::size_t before = sent("PQFriendList");
  show(game::GuildMainFriend::kName);
  auto w = window<game::GuildMainFriend>(game::GuildMainFriend::kName);
  ASSERT_TRUE(w);
  EXPECT_EQ(sent("PQFriendList"), before + 1);
  // Each empty answer redraws the window, which still has no friends. Asking on every such draw
  // would send a request for each answer without end.
  for (int i = 0; i < 3; ++i) {
    link->deliver(trans::PRFriendList{});
    frames(1);
  }
  EXPECT_EQ(sent("PQFriendList"), before + 1);
  EXPECT_TRUE(w->rows.empty());

  trans::PRFriendList r;
  for (std::uint32_t id : {501u, 502u, 503u}) {
    trans::SUserFriend f;
    f.friend_id = id;
    f.friend_group = static_cast<std::uint8_t>(c::kFriendGroupFriend);
    f.friend_name = "友" + std::to_string(id);
    // Only friend 502 has a guild name, so the window lists 501 and 503, and its second row is
    // 503.
    f.friend_gname = id == 502 ? "别的公会" : "";
    r.friend_list.push_back(f);
  }
  link->deliver(r);
  frames(1);
  ASSERT_EQ(w->rows.size(), 2u);
  EXPECT_EQ(text(ui::fieldPath(*w->rows[0], "name")), "友501");
  // The event redraws the window once more, now with friends in it, and again sends no request.
  core::eventMgr().dispatch(core::EventType::GuildFriend);
  EXPECT_EQ(sent("PQFriendList"), before + 1);
  tapOn(ui::fieldPath(*w->rows[1], "btn"));
  ASSERT_TRUE(link->last<trans::PQGuildInvite>());
  EXPECT_EQ(link->last<trans::PQGuildInvite>()->target_id, 503u);
  EXPECT_EQ(lastGreen(), "已邀请 友503 入会，正在等待对方答复！");
}

TEST_F(GuildWindowsTest, TheLogShowsTwentyThenTheRestAndNewEntriesAtTheBottom) {
  login(kGuild);
  const std::int64_t now = data->getServerTime();
  trans::PRGuildLogList r;
  // The entries lie 9000 seconds, two and a half hours, apart. The 25 of them cover 60 hours and
  // so several days, the newest being twelve hours old.
  for (int i = 0; i < 25; ++i) {
    trans::SGuildLog e;
    e.type = c::kGuildLogJoin;
    e.time = static_cast<std::uint32_t>(now - 3 * 86400 + i * 9000);
    e.params = "玩家" + std::to_string(i);
    r.log_list.push_back(e);
  }
  link->deliver(r);
  auto w = open();
  w->parseBtn(4);
  auto log = w->layer<game::GuildMainLog>(4);
  ASSERT_TRUE(log);
  // The first draw takes 20 of the 25. The next call asks for 20 more but finds only 5, and a
  // further one finds none.
  EXPECT_EQ(log->loadCount, 20u);
  log->loadData(20);
  EXPECT_EQ(log->loadCount, 25u);
  log->loadData(20);
  EXPECT_EQ(log->loadCount, 25u);
  // Newest day first, each block's newest entry at its bottom.
  ASSERT_FALSE(log->infoList.empty());
  for (std::size_t i = 1; i < log->infoList.size(); ++i)
    EXPECT_GT(log->infoList[i - 1]->time, log->infoList[i]->time);

  trans::PRGuildLog fresh;
  fresh.log.type = c::kGuildLogQuit;
  fresh.log.time = static_cast<std::uint32_t>(now);
  fresh.log.params = "[新人]";
  link->deliver(fresh);
  // A pushed entry is added to those shown at once: 25 + 1 = 26, without a call of loadData.
  EXPECT_EQ(log->loadCount, 26u);
  auto today = log->infoList.front();
  EXPECT_EQ(text(today->part("text")), "今天");
  ASSERT_FALSE(today->infoList.empty());
  // Inside a day block the list begins with the newest entry, the one drawn at the bottom.
  auto bottom = today->infoList.front();
  auto sentence = bottom->getChildByName("text");
  ASSERT_TRUE(sentence);
  EXPECT_EQ(richText(*sentence), "公会成员［新人］已退出公会。");  // brackets open no tag
  // Gives the name of an entry's background picture, which is how new and seen entries differ, or
  // an empty string if there is no such picture.
  auto bgOf = [](const engine::NodePtr& entry) {
    auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(entry->getChildByName("bg"));
    return img ? img->getImageSource().name : std::string();
  };
  EXPECT_EQ(bgOf(bottom), "GuildMainLog/log/guildmain_logimg1.png");
  log->loadData(20);
  EXPECT_EQ(log->loadCount, 26u);  // the new entry is not shown twice

  // Reopened: what the first window showed looks seen; the pushed entry still looks new.
  core::command().run("ui hide", {std::string(GuildMainUI::kName)});
  // The wait lets the window finish closing, so that open() builds a new one rather than finding
  // the old.
  seconds(0.5);
  w = open();
  w->parseBtn(4);
  log = w->layer<game::GuildMainLog>(4);
  ASSERT_TRUE(log);
  // The new window starts over with 20 entries, although the old one had shown all 26.
  EXPECT_EQ(log->loadCount, 20u);
  EXPECT_EQ(bgOf(log->infoList.front()->infoList.front()), "GuildMainLog/log/guildmain_logimg1.png");
  // The last entry of the last block is the oldest one drawn, which the first window had already
  // shown, so it has the picture for seen entries.
  EXPECT_EQ(bgOf(log->infoList.back()->infoList.back()), "GuildMainLog/log/guildmain_logimg3.png");
}

}  // namespace
