// The avatar window and the settings window driven headless by touches: what a tap
// selects and what a drag does not, the sections and statuses of the avatar grid, a timed
// avatar running out while the window is open, the gift button below and at its level,
// the bottom row by platform, and the switches.
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "game/player/ItemData.h"
#include "game/player/TeamData.h"
#include "game/player/ports/AccountPorts.h"
#include "game/player/view/HeadSelectUI.h"
#include "game/player/view/NoticeSettingUI.h"
#include "game/player/view/SettingUI.h"
#include "manager/LocalDataMgr.h"

namespace {

using account_test::AccountFixture;
using game::HeadSelectUI;
using game::SettingUI;
namespace c = trans::consts;

// Plays both the server and the player against the avatar, settings and reminder windows. A test
// logs an account in, opens a window by command, touches it, and then reads node texts, the
// requests kept by the memory link, the recorded tips and the action trail. Fake ports supply the
// owned heroes, the platform and the SDK; tests that use them provide them before the window opens
// and keep a reference to change or read them. The fixture's TearDown also fails a test that
// printed a line on "error".
struct Roster final : game::ports::HeroRosterPort {
  std::vector<Hero> heroes;
  std::size_t getCount() const override { return heroes.size(); }
  std::vector<Hero> getTable() const override { return heroes; }
  std::optional<Hero> getSoldierBySId(std::uint32_t id) const override {
    for (const auto& h : heroes)
      if (h.soldier_id == id) return h;
    return std::nullopt;
  }
};

struct AvatarWindowTest : AccountFixture {
  std::shared_ptr<HeadSelectUI> openAvatars() { return open<HeadSelectUI>("HeadSelectUI"); }
  static const HeadSelectUI::Cell& cell(const HeadSelectUI& w, int kind, std::uint32_t id) {
    // Cells are keyed by section and then by avatar id. Using at() makes a missing cell throw and
    // fail the test instead of adding an empty one.
    return w.cells.at(kind).at(id);
  }
  static double sectionHeightOf(const HeadSelectUI& w, int kind) {
    return w.field("scroll.con_" + std::to_string(kind))->getContentSize().height;
  }
  // Compares the node's program state with the one the manager returns for "gray", so it works
  // only while the manager hands out the same state for the same name.
  bool grey(const engine::NodePtr& node) {
    return node->getGLProgramState() == display::programMgr().createProgramState("gray");
  }
  // Gives nullopt when no such request is held, so a test can also assert that nothing was sent.
  std::optional<std::uint32_t> lastAvatarSent() {
    auto q = link->last<trans::PQTeamChangeAvatar>();
    return q ? std::optional<std::uint32_t>(q->avatar) : std::nullopt;
  }
};

// The limit applies to each axis by itself: a move of (-5, 5) covers about 7.07 points and still
// selects, while 6 points along one axis are enough to make it a scroll.
TEST_F(AvatarWindowTest, ATouchThatMovesMoreThanFivePointsIsAScrollAndSelectsNothing) {
  loginWith(account());
  auto w = openAvatars();
  ASSERT_NE(w, nullptr);
  struct Case {
    std::uint32_t avatar;
    engine::Vec2 move;
    bool selects;
  };
  const Case cases[] = {{2, {5, 0}, true},  {3, {0, -5}, true}, {4, {-5, 5}, true},
                        {5, {6, 0}, false}, {6, {0, 6}, false}, {7, {-6, -6}, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.avatar);
    // Without this, a drag that sends nothing would still find the request of an earlier case.
    link->clearSent();
    const engine::Vec2 from = centreOf(cell(*w, 1, k.avatar).image);
    const engine::Vec2 to{from.x + k.move.x, from.y + k.move.y};
    director->injectTouchBegan(0, from);
    frames(1);
    director->injectTouchMoved(0, to);
    frames(1);
    director->injectTouchEnded(0, to);
    frames(1);
    EXPECT_EQ(lastAvatarSent(), k.selects ? std::optional<std::uint32_t>(k.avatar) : std::nullopt);
  }
  EXPECT_TRUE(trailed("[HeadSelectUI] down [icon]"));
  EXPECT_TRUE(trailed("[HeadSelectUI] up [icon]"));
  // The mark follows the selection: 20 right of and 20 below the cell's centre.
  const auto at = cell(*w, 1, 4).frame->getPosition();
  // Avatar 4 was the last one selected, so the drags on 5, 6 and 7 must have left the mark where
  // it was.
  EXPECT_EQ(w->mark->getPosition(), (engine::Vec2{at.x + 20, at.y - 20}));
}

TEST_F(AvatarWindowTest, SectionsGrowByRowsAndShowEachAvatarsStatus) {
  auto& roster = *t.root.provide<game::ports::HeroRosterPort>(std::make_unique<Roster>());
  roster.heroes = {{301, 7}, {302, 6}};
  auto user = account();
  // Each pair is an avatar id and its deadline, with 0 for permanent. 52 is put first on purpose:
  // finding 51 in front later shows that the list was reordered.
  user.team.avatar_cj_list = {{52, static_cast<std::uint32_t>(kNow + 3600)}, {51, 0}};
  loginWith(user);
  auto w = openAvatars();
  ASSERT_NE(w, nullptr);

  EXPECT_EQ(w->cells.at(1).size(), 11u);
  EXPECT_EQ(sectionHeightOf(*w, 1), 360);  // 11 avatars, 3 rows
  // Three rows take 360 and one takes 140, so each further row adds 110 on top of a fixed 30: 30 +
  // 3 × 110 = 360.
  EXPECT_EQ(sectionHeightOf(*w, 2), 140);
  EXPECT_EQ(w->cells.at(2).count(23), 0u);  // its hero is not owned
  struct Case {
    int kind;
    std::uint32_t id;
    std::string status;
    bool grey;
  };
  const Case cases[] = {{2, 21, "", false},
                        {2, 22, "未解锁", true},
                        {3, 51, "永久", false},
                        {3, 52, "01:00:00", false},
                        {3, 53, "未激活", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    const auto& cl = cell(*w, k.kind, k.id);
    EXPECT_EQ(textOf(cl.label), k.status);
    EXPECT_EQ(grey(cl.image), k.grey);
  }
  // The held list stands permanent first.
  EXPECT_EQ(game::TeamData::getData().avatar_cj_list.front().first, 51u);
  // Opening the window ran 40 frames, about 0.67 s, so the label still showed the full hour. Sixty
  // more bring it to about 1.67 s, one whole second is gone, and the text drops its hour part.
  frames(60);
  EXPECT_EQ(textOf(cell(*w, 3, 52).label), "59:59");
}

// This test provides no roster, so the hero section shrinks to a height of 100 with a single text
// in it. The third section behaves differently: it lists its avatars even when none is held,
// greyed out, and so needs no such text.
TEST_F(AvatarWindowTest, WithoutHeroAvatarsOrAchievementsTheSectionsSaySo) {
  loginWith(account());
  auto w = openAvatars();
  ASSERT_NE(w, nullptr);
  auto heroes = w->field("scroll.con_2");
  EXPECT_EQ(heroes->getContentSize().height, 100);
  ASSERT_NE(heroes->getChildByName("empty"), nullptr);
  EXPECT_EQ(textOf(heroes->getChildByName("empty")), HeadSelectUI::kEmpty);
  for (std::uint32_t id : {51u, 52u, 53u}) {
    EXPECT_EQ(textOf(cell(*w, 3, id).label), "未激活");
    EXPECT_TRUE(grey(cell(*w, 3, id).image));
  }
  EXPECT_EQ(w->field("scroll.con_3")->getChildByName("empty"), nullptr);
}

TEST_F(AvatarWindowTest, ATimedAvatarThatRunsOutWhileShownFallsBackToTheFirst) {
  auto user = account();
  user.simple.avatar = 52;
  user.team.avatar_cj_list = {{52, static_cast<std::uint32_t>(kNow + 2)}};
  loginWith(user);
  auto w = openAvatars();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(lastAvatarSent(), std::nullopt);
  // The deadline is 2 s after login and opening used about 0.67 s, so nothing may have been sent
  // before this point. These 120 frames carry the clock to about 2.67 s, past the deadline.
  frames(120);
  EXPECT_EQ(textOf(cell(*w, 3, 52).label), "已失效");
  EXPECT_EQ(lastAvatarSent(), 1u);
  // The test delivers no reply to the request, so the client itself has put avatar 1 in force.
  EXPECT_EQ(data->simple()->avatar, 1u);
  // The mark moved to the avatar now in force.
  const auto at = cell(*w, 1, 1).frame->getPosition();
  EXPECT_EQ(w->mark->getPosition(), (engine::Vec2{at.x + 20, at.y - 20}));
}

// Covers the four outcomes of a tap: a card in the bag is used by its guid, an avatar without a
// card shows its source as a tip, a locked hero avatar shows the locked text, and a held avatar is
// requested.
TEST_F(AvatarWindowTest, TapsOnAvatarsNotHeldUseTheCardOrSayHowToGetThem) {
  auto& roster = *t.root.provide<game::ports::HeroRosterPort>(std::make_unique<Roster>());
  roster.heroes = {{301, 7}, {302, 6}};
  auto user = account();
  user.item_map[c::kBagFuncCommon] = {trans::SUserItem{}};
  user.item_map[c::kBagFuncCommon][0].item_id = 1051;
  user.item_map[c::kBagFuncCommon][0].guid = 88;
  user.item_map[c::kBagFuncCommon][0].count = 1;
  loginWith(user);
  auto w = openAvatars();
  ASSERT_NE(w, nullptr);

  link->clearSent();
  tap(cell(*w, 3, 52).image);  // the avatar card is in the bag
  auto use = link->last<trans::PQItemUse>();
  ASSERT_TRUE(use.has_value());
  EXPECT_EQ(use->item.second, 88u);
  EXPECT_EQ(use->count, 1u);
  EXPECT_EQ(game::itemData().lastUsedItemId, 1051u);

  tap(cell(*w, 3, 53).image);
  tap(cell(*w, 2, 22).image);
  EXPECT_EQ(tips->errors,
            (std::vector<std::string>{"竞技场排名第一获得", HeadSelectUI::kHeroLocked}));
  // Nothing was cleared since before the first tap, so this covers all three taps on avatars not
  // held.
  EXPECT_EQ(lastAvatarSent(), std::nullopt);
  tap(cell(*w, 2, 21).image);
  EXPECT_EQ(lastAvatarSent(), 21u);
}

// --- the settings window --------------------------------------------------------------

struct Device final : game::ports::AccountDevicePort {
  std::string platform;
  std::vector<std::string> opened;
  bool canOpenUrl() const override { return true; }
  void openUrl(const std::string& url) override { opened.push_back(url); }
  std::string platformName() const override { return platform; }
};
// Restoring payments is offered in every case, so whether that button appears depends on the
// platform and the user centre. The counters show which action a tap reached.
struct Sdk final : game::ports::AccountSdkPort {
  bool centre = false;
  int restores = 0, centres = 0;
  bool hasUserCenter() const override { return centre; }
  void userCenter() override { ++centres; }
  bool hasRestorePay() const override { return true; }
  void restorePay() override { ++restores; }
};

struct SettingWindowTest : AccountFixture {
  std::shared_ptr<SettingUI> openSettings() { return open<SettingUI>("SettingUI"); }
};

// Levels 21 and 22 are the two sides of the limit. Below it the button carries a label and a tap
// gives only a tip; at 22 the label is gone and the tap opens the code window.
TEST_F(SettingWindowTest, TheGiftButtonNamesItsLevelBelowItAndOpensTheCodeWindowAtIt) {
  for (std::uint32_t level : {21u, 22u}) {
    SCOPED_TRACE(level);
    auto user = account();
    user.simple.team_level = level;
    loginWith(user);
    auto w = openSettings();
    ASSERT_NE(w, nullptr);
    // The recorder lives through both passes, so the tip from level 21 would otherwise still be
    // there at level 22.
    tips->errors.clear();
    auto label = w->field("btn_gift")->getChildByName("level_label");
    tap(w->field("btn_gift"));
    frames(40);
    if (level < 22) {
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(textOf(label), "22级可用");
      EXPECT_EQ(tips->errors, std::vector<std::string>{"22级开启，请先努力升级吧"});
      EXPECT_FALSE(pop->isOpen("CDKeyUI"));
    } else {
      EXPECT_EQ(label, nullptr);
      EXPECT_TRUE(tips->errors.empty());
      EXPECT_TRUE(pop->isOpen("CDKeyUI"));
      EXPECT_TRUE(trailed("[SettingUI] click [btn_gift]"));
    }
    pop->removeWindowByName("CDKeyUI", true);
    pop->removeWindowByName("SettingUI", true);
    frames(40);
    // Logging out lets the next pass log in afresh with the other level.
    core::eventMgr().dispatch(core::EventType::UserLogout);
  }
}

TEST_F(SettingWindowTest, TheBottomRowFollowsThePlatformAndTheForumTheLoginData) {
  auto& device = *t.root.provide<game::ports::AccountDevicePort>(std::make_unique<Device>());
  auto& sdk = *t.root.provide<game::ports::AccountSdkPort>(std::make_unique<Sdk>());
  game::teamData().FORUM_URLS["default"] = "http://forum.example/";
  struct Case {
    core::Value guanwang;
    bool centre;
    std::string platform;
    bool forum;
    std::string extra;  // the extra button's name, "" for none
  };
  // Only the text "1" hides the forum button; "0", a missing value and the integer 1 all leave it
  // visible. For the extra button the user centre wins over restoring payments, and on ANDROID
  // neither appears although restoring is offered.
  const Case cases[] = {{"1", false, "", false, ""},
                        {"0", true, "IOS", true, "btn_user"},
                        {core::Value(), false, "IOS", true, "btn_restore"},
                        {std::int64_t{1}, false, "ANDROID", true, ""}};
  loginWith(account());
  // Holds the logout button's unshifted place, taken from the first case. That case must therefore
  // stay first and have no extra button, or the later comparisons lose their base.
  double middle = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.platform + (k.centre ? " centre" : ""));
    core::config().login_data = core::Value::object({{"guanwang", k.guanwang}});
    sdk.centre = k.centre;
    device.platform = k.platform;
    auto w = openSettings();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->forumButton != nullptr, k.forum);
    const double logoutX = w->field("btn_logout")->getPosition().x;
    if (middle == 0) middle = logoutX;  // the first case has no extra button
    if (k.extra.empty()) {
      EXPECT_EQ(w->extraButton, nullptr);
      EXPECT_EQ(logoutX, middle);
    } else {
      ASSERT_NE(w->extraButton, nullptr);
      EXPECT_EQ(w->extraButton->getName(), k.extra);
      EXPECT_EQ(logoutX, middle - SettingUI::kRowShift);
      tap(w->extraButton);
    }
    if (k.forum) tap(w->forumButton);
    pop->removeWindowByName("SettingUI", true);
    frames(40);
    // The test's own pointer keeps the window object alive, so its fields can still be read after
    // closing.
    EXPECT_EQ(w->extraButton, nullptr);  // removed at close
  }
  EXPECT_EQ(sdk.centres, 1);
  EXPECT_EQ(sdk.restores, 1);
  // The forum was visible in three of the four cases and tapped once in each.
  EXPECT_EQ(device.opened, std::vector<std::string>(3, "http://forum.example/"));
}

TEST_F(SettingWindowTest, ItShowsTheTeamAndKeepsTheSwitchesOnTheDevice) {
  auto& roster = *t.root.provide<game::ports::HeroRosterPort>(std::make_unique<Roster>());
  roster.heroes = {{301, 7}, {302, 2}, {303, 1}};
  loginWith(account());
  auto w = openSettings();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(textOf(w->field("txt_name")), "老玩家");
  EXPECT_EQ(textOf(w->roleIdLabel), "ID:2024");
  EXPECT_EQ(textOf(w->field("value_1")), "10");
  EXPECT_EQ(textOf(w->field("value_2")), "40/1000");
  EXPECT_EQ(textOf(w->field("value_3")), "3");
  EXPECT_EQ(textOf(w->field("value_4")), "0");
  EXPECT_EQ(textOf(w->field("value_5")), "20");
  EXPECT_EQ(textOf(w->field("state_1")), "开");

  tap(w->field("toggle_1"));
  EXPECT_EQ(textOf(w->field("state_1")), "关");
  EXPECT_FALSE(game::teamData().getSettingValue("sound"));
  // The settings are read from slot 0, not under the role id 2024. The search below expects JSON
  // without a space after the colon.
  auto stored = manager::localDataMgr().load_string(0, game::TeamData::kSettingKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->find("\"sound\":false"), std::string::npos);
  EXPECT_TRUE(trailed("[SettingUI] click [toggle_sound]"));

  // A summary change redraws the window; a rename redraws the name.
  data->simple()->team_level = 11;
  data->simple()->avatar = 3;
  // The two fields above are written straight into the model; the window learns of them through
  // this event. Avatar 3 then resolves to the image 10003.
  core::eventMgr().dispatch(core::EventType::UserSimpleUpdate);
  EXPECT_EQ(textOf(w->field("value_1")), "11");
  EXPECT_EQ(w->avatarId, 3u);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Sprite>(w->avatarImage)->getTexture()->getPath(),
            "image/icon/avatar/10003.png");
}

}  // namespace

namespace {

// Follows one switch through a tap, a logout and a new login. The fourth is turned off and must
// still be off in the newly opened window, while the untouched third stays on, so the state comes
// from what was stored and not from defaults.
TEST_F(SettingWindowTest, TheReminderSwitchesAreTheDevicesAndReadAgainAtEachOpening) {
  loginWith(account());
  auto w = open<game::NoticeSettingUI>("NoticeSettingUI");
  ASSERT_NE(w, nullptr);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(textOf(w->field("state_" + std::to_string(i))), "开");
  tap(w->field("toggle_4"));
  EXPECT_FALSE(game::teamData().getSettingValue("strength_full"));
  EXPECT_TRUE(game::teamData().getSettingValue("store"));
  EXPECT_TRUE(trailed("[NoticeSettingUI] click [strength_full]"));
  // The window has to be gone before the second opening, otherwise the texts read there could be
  // those of the old one.
  pop->removeWindowByName("NoticeSettingUI", true);
  frames(40);
  // Another account on the same device sees the same switches.
  core::eventMgr().dispatch(core::EventType::UserLogout);
  loginWith(account());
  w = open<game::NoticeSettingUI>("NoticeSettingUI");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(textOf(w->field("state_4")), "关");
  EXPECT_EQ(textOf(w->field("state_3")), "开");
}

}  // namespace
