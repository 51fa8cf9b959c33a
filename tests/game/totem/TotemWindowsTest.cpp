// The totem window and its popups driven headless: pages and swipes by touches, the
// filter, the detail of an owned and an unowned totem, the three action panels with their
// requests, the tutorial's calls, the bless feedback, the reveal's typing and the tip.
#include <gtest/gtest.h>

#include "../formation/ProbeViews.h"
#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "game/fight/ports/FightViews.h"
#include "game/totem/TotemData.h"
#include "game/totem/TotemNames.h"
#include "game/totem/view/TotemPopups.h"
#include "game/totem/view/TotemUI.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/PageView.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "ui/RedPoint.h"

namespace {

using game::TotemData;
using game::TotemUI;
namespace c = trans::consts;

// Model views that record which look and level were asked for.
struct FakeViews final : game::fight::FightViews {
  // Each call hands out a fresh probe node and notes the style and level it was asked for, so a
  // test reads the latest look with back(). The two other arguments are not recorded.
  game::fight::RoleViewPtr useModel(std::string_view style, std::uint32_t, std::string_view,
                                    std::uint32_t level) override {
    styles.emplace_back(style);
    levels.push_back(level);
    ++inUse;
    return std::make_shared<formation_test::ProbeView>();
  }
  void recoverModel(const game::fight::RoleViewPtr&) override { --inUse; }
  void formationRecoverModel(const game::fight::RoleViewPtr&) override { --inUse; }
  void unRedNumber(const engine::NodePtr&) override {}
  engine::NodePtr itemView(const trans::S3UInt32&) override { return nullptr; }
  std::vector<std::string> styles;
  std::vector<std::uint32_t> levels;
  // Goes up in useModel and down in both recover calls. A value of 0 after a window has closed
  // means that as many models were handed back as were taken; a negative one would mean a double
  // return.
  int inUse = 0;
};

// A null node and a node of another type both give "?", because the cast of either is null. A
// missing label then fails its comparison with a readable value instead of crashing the test.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
// -1 lies outside the 0 to 100 of a bar, so a missing bar cannot pass for an empty one.
double percentOf(const engine::NodePtr& n) {
  auto b = std::dynamic_pointer_cast<engine::ui::LoadingBar>(n);
  return b ? b->getPercent() : -1;
}
// False has three causes: no node, a node without a red point, or a hidden red point. An
// EXPECT_FALSE on this therefore does not prove that the node exists.
bool dot(const engine::NodePtr& n) {
  auto d = n ? ui::redPointOf(*n) : nullptr;
  return d && d->isVisible();
}
// Having a parent is what counts here, not visibility. The window swaps its _active, _upgrade and
// _charge panels, and a panel that exists but was taken out of the tree reads as not attached.
bool attached(const engine::NodePtr& n) { return n && n->getParent(); }

class TotemWindowsTest : public player_test::RulesFixture {
 protected:
  TotemWindowsTest() {
    auto& files = core::use<core::FileUtils>();
    files.addSearchPath(GC_FIXTURES "/xls-totem", true);
    files.addSearchPath(GC_FIXTURES "/xls-totemwin", true);
    auto fake = std::make_unique<FakeViews>();
    // The raw pointer has to be taken before the move below, which gives the object to the root.
    // It is borrowed from then on and must not be deleted here.
    views = fake.get();
    t.root.install<game::fight::FightViews>(std::move(fake));
    for (const char* name : {"soldier", "formation", "totem"}) game::registerFeature(t.root, name);
  }

  // The bless levels come in the order wake, formation, speed. The helper of the same name in
  // TotemTempleFixture takes speed, formation, wake, so calls cannot be copied between the two.
  // For example totem(9, 80101, 5, 2, 0, 2) has five stars, wake 2, formation 0 and speed 2.
  static trans::STotem totem(std::uint32_t guid, std::uint32_t id, std::uint32_t stars = 1, std::uint32_t wake = 0,
                             std::uint32_t formation = 0, std::uint32_t speed = 0) {
    trans::STotem r;
    r.guid = guid;
    r.id = id;
    r.level = stars;
    r.wake_lv = wake;
    r.formation_add_lv = formation;
    r.speed_lv = speed;
    return r;
  }
  // The default purse of 100000 money and 50 gold decides which costs are covered, so tests about
  // prices pass their own amounts. Totems go into the normal packet's list before the login, since
  // the window reads them from the model.
  void login(std::vector<trans::STotem> totems, std::uint32_t money = 100000, std::uint32_t gold = 50) {
    auto u = account();
    u.simple.team_level = 30;
    u.coin.money = money;
    u.coin.gold = gold;
    u.totem_map[c::kTotemPacketNormal].totem_list = std::move(totems);
    loginWith(u);
  }
  std::shared_ptr<TotemUI> open() {
    show(TotemUI::kName);
    return window<TotemUI>(TotemUI::kName);
  }
  // Keeps the order of the window's list, so that two snapshots can be compared to show that a
  // reply did not reorder the cells.
  static std::vector<std::uint32_t> ids(const TotemUI& w) {
    std::vector<std::uint32_t> out;
    for (const auto& r : w.jTotemList) out.push_back(static_cast<std::uint32_t>(r->id));
    return out;
  }
  // A swipe over the list by touches, one frame a phase.
  void swipeOn(const TotemUI& w, double dx, double dy) {
    // The touch starts in the middle of the list in world coordinates and ends dx, dy away, with y
    // growing upwards. There is no move phase: the turn is judged from the two end points. The
    // frame between them lets the start be handled before the end arrives.
    const engine::Size s = w.page_view->getContentSize();
    const engine::Vec2 from = w.page_view->convertToWorldSpace({s.width / 2, s.height / 2});
    engine::director().injectTouchBegan(1, from);
    frames(1);
    engine::director().injectTouchEnded(1, from + engine::Vec2{dx, dy});
    frames(1);
  }
  // 0 stands for no selection, which keeps the comparison with a real id from dereferencing a null
  // row.
  std::uint32_t selected(const TotemUI& w) const { return w.jTotem ? static_cast<std::uint32_t>(w.jTotem->id) : 0; }

  FakeViews* views = nullptr;
};

TEST_F(TotemWindowsTest, OpensWithEveryControlAndTheTutorialsNames) {
  login({totem(1, 80101), totem(2, 80301)});
  auto w = open();
  ASSERT_NE(w, nullptr);
  // Both panels the tutorial points at exist once their totems were shown.
  w->changeTotem(server::findTotem(80201));
  // 80201 is not among the totems of the login, so showing it brings the activation panel. 80301
  // is owned with one star and no blessing yet, which brings the bless panel. With just one of the
  // two calls, names inside the other panel would not be found.
  w->changeTotem(server::findTotem(80301));
  for (const auto& r : game::totem_names::kReachedByName) {
    if (!r.operation) {
      EXPECT_NE(w->field(r.name), nullptr) << r.name;
    }
  }
  // The streamed text is evaluated on a failure alone, when the list has an entry. That is why
  // front() may stand here although the list is empty in a passing run; the same holds for the
  // errors() lines at the end of the tests.
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_TRUE(w->onUpgradeHandler != nullptr);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, PagesTurnBySwipesOfMoreThanThirtyPointsAndDots) {
  login({totem(1, 80101)});
  auto w = open();
  // Twelve totems at four rows a page make three pages, hence the three dots below and page 3 as
  // the last one.
  ASSERT_EQ(w->jTotemList.size(), 12u);
  EXPECT_EQ(w->pageDots.size(), 3u);
  EXPECT_EQ(w->curPage, 1);
  swipeOn(*w, -30, 0);
  EXPECT_EQ(w->curPage, 1);
  swipeOn(*w, -31, 0);
  EXPECT_EQ(w->curPage, 2);
  swipeOn(*w, 0, -31);  // down: on
  EXPECT_EQ(w->curPage, 3);
  swipeOn(*w, -31, 0);  // past the last page: stays
  EXPECT_EQ(w->curPage, 3);
  swipeOn(*w, 0, 31);  // up: back
  EXPECT_EQ(w->curPage, 2);
  // Dots are indexed from 0 and curPage from 1, so the first dot leads to page 1.
  tapOn(w->pageDots[0]);
  EXPECT_EQ(w->curPage, 1);

  // The page view turned by itself scrolls back to the current page.
  auto pv = std::dynamic_pointer_cast<engine::ui::PageView>(w->page_view);
  // The engine's page index starts at 0 as well, so this goes to the third page while curPage
  // stays 1. After half a second the view must be back on index 0.
  pv->scrollToPage(2, 0);
  seconds(0.5);
  EXPECT_EQ(pv->getCurrentPageIndex(), 0u);

  // The tenth totem of the full list: page 3, selected, the filter back to all.
  w->changeType(c::kTotemTypeDaDi);
  EXPECT_EQ(w->pageDots.size(), 1u);
  w->changeType(0);
  // The id has to be read while the filter is on all, because index 9 means the tenth totem in the
  // full list alone. With four rows a page, ten falls on page 3: two full pages hold eight, and
  // the tenth is the second row of the next.
  const std::uint32_t id = ids(*w)[9];
  w->changeType(c::kTotemTypeHuoYan);
  // The call comes while another element is filtered. The window must return to the unfiltered
  // list for the page number to be right, so type, label and page are checked together.
  w->changeTotemById(id);
  EXPECT_EQ(w->curPage, 3);
  EXPECT_EQ(selected(*w), id);
  EXPECT_EQ(w->selectedType, 0);
  EXPECT_EQ(textOf(w->curType), "全部");
  EXPECT_FALSE(w->defaultTotemId);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, TheFilterListsOneElementAndTapsSelectACell) {
  login({totem(1, 80101)});
  auto w = open();
  tapOn(w->Image_8);
  EXPECT_TRUE(w->sPanel->isVisible());
  tapOn(w->field("sPanel.btn_4"));  // all, earth, fire, water, wind
  EXPECT_FALSE(w->sPanel->isVisible());
  EXPECT_EQ(w->selectedType, c::kTotemTypeShuiLiu);
  EXPECT_EQ(textOf(w->curType), "水系");
  // The type is optional in the row. A row without one counts as 0, the value of the unfiltered
  // list, and would fail here instead of slipping through.
  for (const auto& r : w->jTotemList) EXPECT_EQ(r->type.value_or(0), c::kTotemTypeShuiLiu);
  ASSERT_GE(w->itemList.size(), 2u);
  // This points at the row stored in the cell itself and is read again after the tap, so the cell
  // has to outlive the tap. The size check above guards the index.
  auto* second = w->itemList[1]->getExtra<server::TotemPtr>("jTotem");
  tapOn(w->itemList[1]);
  EXPECT_EQ(w->jTotem, *second);
}

TEST_F(TotemWindowsTest, AnUnownedTotemShowsItsConditionsAndActivates) {
  login({totem(1, 80101)}, /*money=*/100000, /*gold=*/50);
  auto w = open();
  w->changeTotem(server::findTotem(80103));  // three conditions, none met
  ASSERT_TRUE(attached(w->_active));
  EXPECT_FALSE(attached(w->_upgrade));
  EXPECT_FALSE(attached(w->_charge));
  EXPECT_FALSE(w->con_br->isVisible());
  EXPECT_FALSE(w->con_star->isVisible());
  for (int i = 1; i <= 3; ++i) {
    // An unowned totem has no levels, so the labels show 0 against the cap of the first star: 5
    // for one attribute, and 15 for the three together, as in the "3/15" of an owned one-star
    // totem.
    EXPECT_EQ(textOf(w->field("con_attr.lv_" + std::to_string(i))), "lv0/");
    EXPECT_EQ(textOf(w->field("con_attr.lvmax_" + std::to_string(i))), "5");
    EXPECT_DOUBLE_EQ(percentOf(w->field("con_attr.pgs_" + std::to_string(i))), 0);
    EXPECT_TRUE(w->field("_active.pot_" + std::to_string(i))->isVisible());
  }
  // The cell: grey with its activation percent.
  engine::NodePtr cell;
  // getExtra returns a pointer to the stored row pointer, hence the two dereferences before the id
  // is read.
  for (auto& n : w->itemList)
    if ((*n->getExtra<server::TotemPtr>("jTotem"))->id == 80103) cell = n;
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(ui::fieldPath(*cell, "progress")->isVisible());
  // The expected percent is asked from the model, so this checks that the cell shows the model's
  // value and not what the value should be.
  EXPECT_EQ(textOf(ui::fieldPath(*cell, "progress.txt")),
            std::to_string(TotemData::getActivateProgress(server::findTotem(80103))) + "%");

  // Drops what login and opening have sent, so the count of activation requests starts from
  // nothing.
  link->clearSent();
  w->onActiveHandler(false);  // unmet: the condition's text, nothing sent
  frames(2);
  EXPECT_EQ(link->count("PQTotemActivate"), 0u);
  ASSERT_FALSE(tips->errors.empty());

  // One condition met exactly: row 1 only, green, and the request goes.
  w->changeTotem(server::findTotem(80104));
  // 80103 had all three condition rows visible a moment ago. Showing 80104 has to hide the rows it
  // does not use, or conditions of the previous totem would stay on the panel.
  EXPECT_TRUE(w->field("_active.pot_1")->isVisible());
  EXPECT_FALSE(w->field("_active.pot_2")->isVisible());
  EXPECT_FALSE(w->field("_active.pot_3")->isVisible());
  EXPECT_TRUE(dot(w->field("_active.btn")));
  tapOn(w->field("_active.btn"));
  frames(1);
  auto q = link->last<trans::PQTotemActivate>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->totem_id, 80104u);

  // The list reply: the bless panel takes the place of the activation panel in place.
  const auto order = ids(*w);
  trans::PRTotemInfo info;
  // The activated totem arrives with a guid of its own, 3, next to the one already owned. The id
  // order was saved before the delivery, so the check below catches a list that sorts the new
  // totem to another place.
  info.info.totem_list = {totem(1, 80101), totem(3, 80104)};
  link->deliver(info);
  frames(1);
  EXPECT_EQ(ids(*w), order);
  EXPECT_TRUE(attached(w->_upgrade));
  EXPECT_FALSE(attached(w->_active));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, TheTutorialsGuidedBlessesRaiseWakeFormationSpeedAndKeepTheirTotem) {
  login({totem(1, 80101), totem(2, 80301)});
  // The command is run directly because open() passes no extra argument, and the tutorial shows
  // the window with the SPECIAL one.
  core::command().run("ui show", {std::string(TotemUI::kName), std::int64_t{manager::SPECIAL}});
  auto w = window<TotemUI>(TotemUI::kName);
  ASSERT_NE(w, nullptr);
  // The lesson's calls, before the scheduled first update runs.
  w->flushPage = true;
  w->updateData();
  w->flushPage = false;
  w->changeTotem(server::findTotem(80301));
  // Half a second is enough for the scheduled first update to run. It must not replace the totem
  // chosen by the tutorial, which is why the selection is checked only after this wait.
  seconds(0.5);
  ASSERT_EQ(selected(*w), 80301u);
  ASSERT_TRUE(attached(w->_upgrade));

  link->clearSent();
  const std::uint32_t order[] = {c::kTotemSkillTypeWake, c::kTotemSkillTypeFormationAdd, c::kTotemSkillTypeSpeed};
  // The test delivers no reply between the turns, yet each turn must move on to the next
  // attribute: wake, then formation, then speed. A frame after the call lets the request reach the
  // link before its type is read.
  for (int i = 0; i < 3; ++i) {
    w->onUpgradeHandler(true);
    EXPECT_FALSE(TotemData::getTotem(2) == nullptr);
    EXPECT_EQ(w->lastBarEffect, "zgh-tx-01") << i;  // 0 -> 1 starts from an empty bar
    frames(1);
    EXPECT_EQ(link->all<trans::PQTotemBless>().back().skill_type, order[i]) << i;
  }
  const trans::STotem* blessed = TotemData::getTotem(2);
  EXPECT_EQ(blessed->wake_lv, 1u);
  EXPECT_EQ(blessed->formation_add_lv, 1u);
  EXPECT_EQ(blessed->speed_lv, 1u);
  // Three blessings of one level each give 3 of the 15 a one-star totem can hold, and 3 / 15 is
  // the 20 percent of the bar.
  EXPECT_EQ(textOf(w->field("_upgrade.txt_pgs")), "3/15");
  EXPECT_DOUBLE_EQ(percentOf(w->field("_upgrade.pgs")), 20);
  EXPECT_EQ(selected(*w), 80301u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, ABlessTapLocksUntilItsReplyOrARefusal) {
  // One star caps each attribute at 5, so 4, 4, 4 leaves exactly one step in each. The next wake
  // blessing then fills its bar.
  login({totem(1, 80101, 1, 4, 4, 4)});
  auto w = open();
  w->changeTotem(server::findTotem(80101));
  ASSERT_TRUE(attached(w->_upgrade));
  EXPECT_TRUE(dot(w->field("_upgrade.btn")));
  EXPECT_EQ(textOf(w->field("_upgrade.cos_2")), "×100");
  EXPECT_FALSE(w->field("_upgrade.ico_1")->isVisible());  // one cost only: the first line hides
  link->clearSent();
  tapOn(w->field("_upgrade.btn"));
  frames(1);
  ASSERT_EQ(link->count("PQTotemBless"), 1u);
  // The lock lives in the model and not in the window. While it is held a second tap sends nothing
  // and the button shows no red point.
  EXPECT_TRUE(game::totemData().lockBless);
  tapOn(w->field("_upgrade.btn"));  // ignored while locked
  frames(1);
  EXPECT_EQ(link->count("PQTotemBless"), 1u);
  EXPECT_FALSE(dot(w->field("_upgrade.btn")));

  // The reply: the wake bar goes back to its old fill (80 %) and plays, the gain floats.
  trans::PRTotemBless r;
  // Wake went from 4 to 5 and the rest stayed, so the change is found in row 1. The effect follows
  // the old fill, 4 / 5 = 80 percent, not the new full bar.
  r.totem = totem(1, 80101, 1, 5, 4, 4);
  link->deliver(r);
  frames(1);
  EXPECT_FALSE(game::totemData().lockBless);
  EXPECT_EQ(w->lastBarRow, 1);
  EXPECT_EQ(w->lastBarEffect, "ygh-tx-01");

  // A refusal frees the lock too.
  tapOn(w->field("_upgrade.btn"));
  frames(1);
  ASSERT_TRUE(game::totemData().lockBless);
  trans::PRSystemErrCode refused;  // the server's refusal, which names no request
  refused.err_no = trans::err::kErrCoinLack;
  link->deliver(refused);
  // No frame runs between the delivery and this check: the lock has to be released while the
  // refusal is being handled.
  EXPECT_FALSE(game::totemData().lockBless);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, TheChargePanelAsksBeforeSpendingMoney) {
  // Both totems are fully blessed for their stars, 10 each at two stars and 5 each at one star,
  // which is what brings the charge panel in place of the bless panel.
  login({totem(1, 80101, 2, 10, 10, 10), totem(2, 80301, 1, 5, 5, 5)}, 100000, 250);
  auto w = open();
  w->changeTotem(server::findTotem(80101));
  ASSERT_TRUE(attached(w->_charge));
  EXPECT_FALSE(attached(w->_upgrade));
  ASSERT_TRUE(w->costItem);
  EXPECT_EQ(w->costItem->cate, c::kCoinGold);
  ASSERT_TRUE(w->costMoney);
  EXPECT_EQ(w->costMoney->val, 700u);  // the last money entry
  // The label shows the real amount held, while the bar is capped: 250 of 20 would be 1250 percent
  // and is drawn as 100.
  EXPECT_EQ(textOf(w->field("_charge.txt_pgs")), "250/20");
  EXPECT_DOUBLE_EQ(percentOf(w->field("_charge.pgs")), 100);
  EXPECT_TRUE(dot(w->field("_charge.btn")));

  link->clearSent();
  tapOn(w->field("_charge.btn"));
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_NE(boxes->current().find("700"), std::string::npos);
  EXPECT_NE(boxes->current().find("大地"), std::string::npos);
  // Declining sends nothing and must leave the button usable, so the next tap has to ask again
  // before the request goes out.
  boxes->answer(false);
  frames(1);
  EXPECT_EQ(link->count("PQTotemAccelerate"), 0u);
  tapOn(w->field("_charge.btn"));
  boxes->answer(true);
  frames(1);
  ASSERT_EQ(link->count("PQTotemAccelerate"), 1u);
  // A star-up names the owned record by its guid. The activation request names the row id instead,
  // since a totem not yet owned has no record.
  EXPECT_EQ(link->last<trans::PQTotemAccelerate>()->totem_guid, 1u);

  // Without a money entry the star-up goes at once.
  w->changeTotem(server::findTotem(80301));
  ASSERT_TRUE(attached(w->_charge));
  EXPECT_FALSE(w->costMoney);
  tapOn(w->field("_charge.btn"));
  frames(1);
  EXPECT_EQ(boxes->size(), 0u);
  EXPECT_EQ(link->last<trans::PQTotemAccelerate>()->totem_guid, 2u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, ATopStarTotemShowsAFullBlessPanelAndTheFourStarLook) {
  login({totem(1, 80101, 5, 25, 25, 25)});
  auto w = open();
  w->changeTotem(server::findTotem(80101));
  // All attributes are full here too, as in the charge test, but a five-star totem has no further
  // star to charge for and so keeps the bless panel.
  ASSERT_TRUE(attached(w->_upgrade));
  EXPECT_EQ(textOf(w->field("_upgrade.txt_pgs")), "75/75");
  EXPECT_DOUBLE_EQ(percentOf(w->field("con_attr.pgs_1")), 100);
  ASSERT_FALSE(views->levels.empty());
  // The window shows a five-star totem with the model of level 4. The star-up popup asks for level
  // 5 for the same totem, so the two must not share one rule.
  EXPECT_EQ(views->levels.back(), 4u);
  EXPECT_EQ(views->styles.back(), "totem_t14");
  link->clearSent();
  w->onUpgradeHandler(false);
  frames(1);
  EXPECT_EQ(link->count("PQTotemBless"), 0u);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), TotemData::kBlessFull);

  // The window has to be closed through the popup manager and given two frames, because the count
  // below expects the model view to be returned on closing.
  pop->removeWindowByName(TotemUI::kName, true);
  frames(2);
  EXPECT_EQ(views->inUse, 0);  // the model view went back
}

TEST_F(TotemWindowsTest, TheRevealTypesItsTextsBeforeItsButton) {
  login({totem(1, 80101)});
  game::totemData().showTotemGet(80102);
  frames(2);
  auto w = window<game::TotemGetUI>(game::TotemGetUI::kName);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->button->isVisible());
  ASSERT_FALSE(w->actDesc.empty());
  EXPECT_EQ(w->actDesc.find('['), std::string::npos);  // tags removed
  seconds(0.5);  // the name and the star
  // The wait allows a sixtieth of a second for every byte. size() counts bytes and a Chinese
  // character takes three in UTF-8, so a text of 30 such characters gets 1.5 seconds plus the 0.2
  // of margin, more than one step a character needs.
  seconds(static_cast<double>(w->actDesc.size()) / 60 + 0.2);
  EXPECT_TRUE(w->actSkill->isVisible());
  EXPECT_EQ(textOf(ui::fieldPath(*w->actSkill, "desc")), w->actDesc);
  EXPECT_FALSE(w->passSkill->isVisible());  // no passive text
  EXPECT_TRUE(w->button->isVisible());
  EXPECT_FALSE(w->enDescAction);
  tapOn(w->button);
  frames(2);
  EXPECT_FALSE(pop->getIsShow(game::TotemGetUI::kName));

  // A reveal without its row can still be closed.
  game::totemData().showTotemGet(99999);
  frames(2);
  // The first reveal was closed, so the window is fetched again. With no row there is no text to
  // type, and the button has to be visible after two frames or the player could not leave.
  w = window<game::TotemGetUI>(game::TotemGetUI::kName);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->button->isVisible());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, TheStarUpPopupShowsTheFiveStarLookAndHandsTheBarBack) {
  login({totem(1, 80101, 5, 25, 25, 25)});
  auto w = open();
  ASSERT_TRUE(game::totemData().showTotemStarUpUI(80101));
  frames(2);
  auto s = window<game::TotemStarUpUI>(game::TotemStarUpUI::kName);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(views->levels.back(), 5u);
  EXPECT_EQ(s->starNum, 5);
  EXPECT_FALSE(s->button->isVisible());
  // The flights for five stars last 0.2, 0.4 and 0.4 seconds, one second in a row, so two seconds
  // leave room for the button to appear afterwards.
  seconds(2);
  EXPECT_TRUE(s->button->isVisible());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(s->starList[i]->isVisible()) << i;
  tapOn(s->button);
  frames(2);
  EXPECT_FALSE(pop->getIsShow(game::TotemStarUpUI::kName));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TotemWindowsTest, TheChatTipFillsOnlyWithRowAndRecord) {
  // The player owns no totem, so whatever the tip shows can come only from the row and record
  // handed to it.
  login({});
  show(game::TipsTotemUI::kName);
  auto tip = window<game::TipsTotemUI>(game::TipsTotemUI::kName);
  ASSERT_NE(tip, nullptr);
  tip->setData(core::Value::opaque(server::findTotem(80101)), core::Value());
  EXPECT_FALSE(tip->sTotem);
  tip->setData(core::Value::opaque(server::findTotem(80101)), core::Value::opaque(totem(9, 80101, 5, 2, 0, 2)));
  ASSERT_TRUE(tip->sTotem);
  EXPECT_EQ(textOf(tip->field("name")), "大地");
  EXPECT_EQ(views->levels.back(), 4u);
  const std::string txt1 = textOf(tip->field("txt1"));
  // rfind with position 0 tests for a prefix: the text must begin with five full-width spaces and
  // a plain one.
  EXPECT_EQ(txt1.rfind("\u3000\u3000\u3000\u3000\u3000 ", 0), 0u);
  EXPECT_EQ(txt1.find('['), std::string::npos);
  EXPECT_NE(textOf(tip->field("txt_title3")).find("英雄觉醒几率:"), std::string::npos);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
