// The mail panel, its rows and the content window driven by taps over the in-memory
// link, with the one-request gate; and the new-mail effect's timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../player/RulesFixture.h"
#include "core/Services.h"
#include "game/mail/MailBoxData.h"
#include "game/mail/MailPanelRules.h"
#include "game/mail/view/MailViews.h"
#include "game/mail/view/NMailEffect.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "ui/RedPoint.h"
#include "ui/TableLists.h"

namespace {

namespace c = trans::consts;
using game::MailBoxData;
using game::MailContent;
using game::NMailBoxUI;

trans::SUserMail mail(std::uint32_t id, std::uint32_t flag, std::uint32_t time,
                      std::size_t coins, bool system = false) {
  trans::SUserMail m;
  m.mail_id = id;
  m.flag = flag | (system ? c::kMailFlagSystem : 0);
  m.deliver_time = time;
  m.subject = "主题" + std::to_string(id);
  m.body = "正文[b]{url:官网,https://example.com}";
  for (std::size_t i = 0; i < coins; ++i) m.coins.push_back({c::kCoinMoney, 0, static_cast<std::uint32_t>(1000 * (i + 1))});
  return m;
}

std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}

struct MailWindowsTest : player_test::RulesFixture {
  void login(std::vector<trans::SUserMail> box) {
    game::registerFeature(t.root, "mail");
    auto u = account();
    for (auto& m : box) u.mail_map[m.mail_id] = m;
    loginWith(u);
    panel = NMailBoxUI::create();
    scene->addChild(panel, 2);
    frames(1);
  }
  void reply(const trans::SUserMail& m, std::uint32_t setType = c::kObjectUpdate) {
    trans::PRMailData r;
    r.set_type = setType;
    r.data = m;
    link->deliver(r);
    frames(1);
  }
  void refuse(std::uint32_t code) {
    trans::PRSystemErrCode err;
    err.err_no = code;
    link->deliver(err);
    frames(1);
  }
  std::shared_ptr<MailContent> content() { return window<MailContent>(MailContent::kName); }
  bool gate() const { return game::mailBoxData().touchEnabled; }
  bool badge(std::size_t row) {
    auto item = panel->rowAt(row);
    auto dot = item ? ui::redPointOf(*item->node) : nullptr;
    return dot && dot->isVisible();
  }

  std::shared_ptr<NMailBoxUI> panel;
};

TEST_F(MailWindowsTest, AnEmptyBoxSaysSoAndOffersNoOneKeyButton) {
  login({});
  ASSERT_NE(panel->emptyText, nullptr);
  EXPECT_EQ(textOf(panel->emptyText), game::mail_rules::kEmpty);
  EXPECT_FALSE(panel->btn_one_key->isVisible());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(MailWindowsTest, ReadingAnUnreadMailOpensItAtOnceAndRedrawsOnlyItsRow) {
  login({mail(1, c::kMailFlagReaded, 100, 0), mail(2, 0, 200, 0), mail(3, 0, 50, 3, true)});
  ASSERT_EQ(panel->list.size(), 3u);
  EXPECT_EQ(panel->list[0].mail_id, 3u);  // attachments first
  EXPECT_TRUE(panel->btn_one_key->isVisible());
  EXPECT_EQ(panel->emptyText, nullptr);
  EXPECT_TRUE(badge(2));

  panel->onRowTap(2);
  EXPECT_FALSE(gate());
  ASSERT_TRUE(link->last<trans::PQMailReaded>());
  EXPECT_EQ(link->last<trans::PQMailReaded>()->mail_id, 2u);
  seconds(0.5);
  ASSERT_NE(content(), nullptr);
  EXPECT_TRUE(content()->isShow());
  EXPECT_EQ(content()->shownId, 2u);
  EXPECT_EQ(game::mailBoxData().reading_mail_id, 2u);
  // Player mail: the link is plain text, its brackets literal.
  EXPECT_TRUE(content()->annexes.empty());

  // While the gate is closed another row does nothing.
  panel->onRowTap(1);
  EXPECT_EQ(content()->shownId, 2u);

  auto row3 = panel->rowAt(1);
  auto read = mail(2, c::kMailFlagReaded, 200, 0);
  reply(read);
  EXPECT_FALSE(badge(2));
  EXPECT_EQ(panel->rowAt(1), row3);  // the other rows are left as drawn
  EXPECT_FALSE(gate());
  seconds(0.4);
  EXPECT_TRUE(gate());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(MailWindowsTest, TakingFromTheContentWindowStampsItAndMovesTheMailBehind) {
  login({mail(1, c::kMailFlagReaded, 100, 0), mail(3, c::kMailFlagReaded, 50, 2, true)});
  panel->onRowTap(1);  // already read: nothing sent, the window opens
  EXPECT_TRUE(gate());
  EXPECT_FALSE(link->last<trans::PQMailReaded>());
  seconds(0.5);
  auto w = content();
  ASSERT_TRUE(w && w->isShow());
  EXPECT_EQ(w->annexes.size(), 2u);
  EXPECT_FALSE(w->stamp->isVisible());

  w->onButton();
  ASSERT_TRUE(link->last<trans::PQMailTake>());
  EXPECT_EQ(link->last<trans::PQMailTake>()->mail_id, 3u);
  EXPECT_EQ(game::mailBoxData().mailOperate, "takeMail");
  w->onButton();  // gate closed: one request
  EXPECT_EQ(link->count("PQMailTake"), 1u);

  reply(mail(3, c::kMailFlagReaded | c::kMailFlagTake, 50, 2, true));
  EXPECT_TRUE(w->stamp->isVisible());
  EXPECT_TRUE(w->annexes.empty());
  EXPECT_EQ(panel->list.front().mail_id, 1u);  // behind the newer plain mail now
  seconds(0.4);
  // Nothing left to take: the button closes the window.
  w->onButton();
  seconds(0.5);
  EXPECT_FALSE(w->isShow());
  EXPECT_FALSE(game::mailBoxData().reading_mail_id);
}

TEST_F(MailWindowsTest, ARecycledRowShowsOnlyItsOwnAttachments) {
  login({mail(1, 0, 100, 3), mail(2, 0, 50, 1)});
  auto first = panel->rowAt(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->annexes.size(), 3u);
  first->updateItemData(panel->list[1]);
  EXPECT_EQ(first->annexes.size(), 1u);
  EXPECT_EQ(first->mail_annex_con->getChildren().size(), 1u);
}

TEST_F(MailWindowsTest, OneKeyDeletesAllAndTheReleaseReopensTheGate) {
  login({mail(1, c::kMailFlagReaded, 100, 0)});
  panel->onOneKey();
  ASSERT_TRUE(link->last<trans::PQMailDel>());
  EXPECT_EQ(link->last<trans::PQMailDel>()->mail_id, 0u);
  EXPECT_FALSE(gate());
  // The refusal never comes as a mail answer; leaving the tab reopens the gate.
  panel->releaseAll();
  EXPECT_TRUE(gate());
  // A list answer after the release reaches no panel.
  trans::PRMailDataList r;
  r.set_type = c::kObjectDel;
  r.list = {mail(1, c::kMailFlagReaded, 100, 0)};
  link->deliver(r);
  frames(1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// The gate is the mail request's: it opens at that request's own end and at nothing else.
// A take of the system mail (3) from its row, then what comes before its end.
struct GateCase {
  const char* name;
  std::function<void()> before;  // arrives while the take waits
  std::function<void()> end;     // its own end
  double opensAfter;             // seconds from the end to an open gate
  bool tip;                      // whether the end tells the player it ran out
};

TEST_F(MailWindowsTest, TheGateOpensOnlyAtItsOwnRequestsEnd) {
  const std::vector<GateCase> cases = {
      {"answered, past a pushed mail and another mail's update",
       [this] {
         reply(mail(8, 0, 400, 0), c::kObjectAdd);
         reply(mail(1, c::kMailFlagReaded, 100, 0));
       },
       [this] { reply(mail(3, c::kMailFlagReaded | c::kMailFlagTake, 50, 2, true)); }, 0.4, false},
      {"refused with its key, past another feature's", [this] { refuse(trans::err::kErrCoinLack); },
       [this] { refuse(trans::err::kErrMailAttachmentEmpty); }, 0, false},
      {"unanswered", [] {}, [this] { seconds(MailBoxData::kTimeout - 1); }, 1.1, true},
  };
  login({mail(1, c::kMailFlagReaded, 100, 0), mail(3, c::kMailFlagReaded, 50, 2, true)});
  // The other feature's red tip hears its key (an unheard key is an "error" line).
  auto otherTip = core::EventMgr::handler([](const core::Value&, const core::EventName&) {});
  core::eventMgr().addListener("kErrCoinLack", otherTip);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    tips->errors.clear();
    ASSERT_TRUE(gate());
    auto row = panel->rowAt(1);
    ASSERT_TRUE(row && row->data && row->data->mail_id == 3u);
    panel->onRowButton(*row);
    ASSERT_FALSE(gate());
    k.before();
    EXPECT_FALSE(gate()) << "ended by what was not its end";
    k.end();
    if (k.opensAfter > 0) {
      EXPECT_FALSE(gate());
      seconds(k.opensAfter);
    }
    EXPECT_TRUE(gate());
    const auto& shown = tips->errors;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), MailBoxData::kOverTimeText), k.tip ? 1 : 0);
    // The next case takes the mail again.
    reply(mail(3, c::kMailFlagReaded, 50, 2, true));
  }
  core::eventMgr().removeListener("kErrCoinLack", otherTip);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// An answer after the request's wait ran out is the server's word: the mail is taken, and
// it opens no gate another request holds.
TEST_F(MailWindowsTest, ALateAnswerTakesTheMailAndLeavesTheNextRequestsGate) {
  login({mail(1, 0, 100, 0), mail(3, c::kMailFlagReaded, 50, 2, true)});
  auto row = panel->rowAt(1);
  ASSERT_TRUE(row && row->data && row->data->mail_id == 3u);
  panel->onRowButton(*row);
  seconds(MailBoxData::kTimeout + 0.5);
  ASSERT_TRUE(gate());
  panel->onRowTap(2);  // the unread plain mail: a read
  ASSERT_FALSE(gate());
  reply(mail(3, c::kMailFlagReaded | c::kMailFlagTake, 50, 2, true));
  EXPECT_TRUE(game::MailBoxMgr::isAnnexTake(MailBoxData::getMailById(3)));
  seconds(0.5);
  EXPECT_FALSE(gate()) << "the read still waits for its own answer";
  reply(mail(1, c::kMailFlagReaded, 100, 0));
  seconds(0.4);
  EXPECT_TRUE(gate());
}

// A game closed with the chat open on its mail tab tears the mail model down before the
// window manager and the panel it holds: the panel lets go without the model, the events
// or the commands.
TEST_F(MailWindowsTest, ThePanelLetsGoAfterTheModelsAreGone) {
  login({mail(1, 0, 100, 0)});
  {
    core::Services bare;  // the current root while it lasts: none of those services
    EXPECT_NO_THROW(panel->releaseAll());
  }
  EXPECT_TRUE(panel->rows.empty());
}

TEST_F(MailWindowsTest, TheContentOfAMissingMailShowsTheRedText) {
  login({mail(1, 0, 100, 0)});
  panel->onRowTap(1);
  seconds(0.5);
  ASSERT_TRUE(content());
  content()->updateContent(99);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), game::mail_rules::kMissing);
  EXPECT_EQ(content()->shownId, 1u);
  // The open mail deleted: the window closes.
  reply(mail(1, c::kMailFlagReaded, 100, 0), c::kObjectDel);
  seconds(0.5);
  EXPECT_TRUE(!content() || !content()->isShow());
}

TEST_F(MailWindowsTest, TheNewMailEffectWaitsForTheStoryAndPlaysOnceForSeveralMails) {
  login({});
  auto* effect = dynamic_cast<game::NMailEffect*>(&game::ports::mailEffectPort());
  ASSERT_NE(effect, nullptr);
  reply(mail(7, 0, 300, 0), c::kObjectAdd);
  reply(mail(8, 0, 301, 0), c::kObjectAdd);
  seconds(0.6);
  EXPECT_EQ(effect->played, 1);
  EXPECT_FALSE(effect->isRecMail);

  // A story on screen holds it back until a window closes with the story gone.
  effect->setRecMail(true);
  pop->removeAllWindow();
  auto story = ui::createUIClassEx<ui::UIWindow>(game::NMailEffect::kStory);
  (void)story;
  show(game::NMailEffect::kStory);
  reply(mail(9, 0, 302, 0), c::kObjectAdd);
  seconds(0.6);
  EXPECT_EQ(effect->played, 1);
  core::command().run("ui hide", {std::string(game::NMailEffect::kStory)});
  seconds(1.0);
  EXPECT_EQ(effect->played, 2);
}

}  // namespace
