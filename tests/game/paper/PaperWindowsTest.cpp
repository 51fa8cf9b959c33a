// The profession windows: the shared rules (tip placement, frames, the list's scroll, the
// level-up line), learning from the selection window, the product list and making, levelling
// up with the emblems' step, forgetting, the shared show style, the star tip and the
// blacksmith's answer.
#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/city/ports/CityPorts.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/paperq.h"
#include "game/session/WaitedRequests.h"
#include "game/paper/view/PaperCreateUI.h"
#include "game/paper/view/PaperLevelupUI.h"
#include "game/paper/view/PaperSelectUI.h"
#include "game/paper/view/PaperUICommon.h"
#include "game/player/ports/Neighbours.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/ItemTables.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"
#include "support/OtherRequest.h"
#include "support/ReplacePort.h"
#include "support/WindowLayer.h"

namespace {

namespace c = trans::consts;
using game::PaperCreateUI;
using game::PaperSkillData;
using game::PaperSkillForgetUI;
using game::PaperSkillLearnConfirmUI;
using game::PaperSkillLevelupUI;
using game::PaperSkillSelectUI;
using game::PaperUICommon;

// Records the success texts instead of showing them, so a test can read what a window announced.
struct Effects final : game::ports::EffectsPort {
  void showSuccess(const std::string& text) override { successes.push_back(text); }
  std::vector<std::string> successes;
};

// The tables of tests/fixtures/xls-paper (plate 301..303 with limits 2, 3, 4; mail 201;
// cloth 1..2; no leather) with the product items of xls-paperwin, the window manager and
// the packaged layouts.
struct PaperWindowsTest : player_test::PlayerFixture {
  // The tables' search paths and the Effects port are in place before the feature is registered,
  // and the scene is entered last, ahead of any window. Ownership of the Effects object goes to
  // replacePort; the fixture keeps a plain pointer for reading.
  PaperWindowsTest() {
    auto& files = t.root.get<core::FileUtils>();
    files.addSearchPath(GC_FIXTURES "/xls-paper", true);
    files.addSearchPath(GC_FIXTURES "/xls-paperwin", true);
    effects = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Effects>());
    auto layer = testing_support::buildWindowLayer(t.root, sched);
    pop = layer.pop;
    scenes = layer.scenes;
    game::registerFeature(t.root, "paper");
    scenes->enterScene("main");
  }

  // Everything defaults to 0, so a test names just the amounts it depends on. The designated
  // initialisers in the tests must follow this field order.
  struct Held {
    std::uint32_t skill = 0, energy = 0, stars = 0, money = 0, gold = 0;
  };
  void login(Held h) {
    auto u = account();
    u.other.paper_skill = h.skill;
    u.coin.active_score = h.energy;
    u.coin.star = h.stars;
    u.coin.money = h.money;
    u.coin.gold = h.gold;
    // The three sources add up to 48, the total the windows show behind the stars held, as in
    // "14/48".
    u.star.copy = 40;
    u.star.hero = 5;
    u.star.totem = 3;
    loginWith(u);
  }
  // Pushes the current record with another profession in it, the way the server reports a change
  // during play. Unlike login, it leaves coins and open windows as they are, so it serves as the
  // answer to learning, levelling up and forgetting.
  void learned(std::uint32_t skill) {
    trans::PRUserOther r;
    r.other = data->user.other;
    r.other.paper_skill = skill;
    link->deliver(r);
  }
  // The clock moves before the director ticks, so whatever reads the time during a frame sees that
  // frame's time. The default of three frames covers 0.15 s.
  void frames(int n = 3, double dt = 0.05) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      engine::director().tick(dt);
    }
  }
  template <class W>
  std::shared_ptr<W> open(const std::string& name) {
    // The frames let the opening run before the window is looked up.
    PaperUICommon::showWindow(name);
    frames();
    return window<W>(name);
  }
  template <class W>
  std::shared_ptr<W> window(const std::string& name) {
    // Null when the window isn't shown or has another type, which is why callers assert the result
    // before using it.
    return pop->getIsShow(name) ? std::dynamic_pointer_cast<W>(pop->getWindow(name)) : nullptr;
  }
  static std::string text(const engine::NodePtr& n) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return t ? t->getString() : "<none>";
  }
  static bool visible(const engine::NodePtr& n) { return n && n->isVisible(); }
  static bool enabled(const engine::NodePtr& n) {
    auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
    return w && w->isEnabled();
  }
  // The message carries an error number and nothing that names the refused request, so the
  // receiver has to work out whose refusal it is.
  void refuse(std::uint32_t err) {
    trans::PRSystemErrCode e;
    e.err_no = err;
    link->deliver(e);
  }
  // Finds a cell by the item name it displays, since the test knows the item and not the cell.
  // Cells with a hidden name are passed over, and "<no cell>" tells a missing cell from a cell
  // without a frame image, which gives an empty string.
  std::string frameOfCell(const PaperCreateUI& w, std::uint32_t itemId) {
    for (const auto& cell : w.list->cells) {
      auto icon = ui::fieldPath(*cell, "name");
      auto* row = server::findItem(itemId).get();
      if (row && visible(icon) && text(icon) == row->name.value_or("")) {
        auto frame = std::dynamic_pointer_cast<engine::ui::ImageView>(ui::fieldPath(*cell, "frame"));
        return frame ? frame->getImageSource().name : "";
      }
    }
    return "<no cell>";
  }

  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;
  Effects* effects = nullptr;
};

// These rules work on plain values, so the test needs no fixture, login or tables.
TEST(PaperRules, TipPlacementFramesScrollAndTheLevelUpLine) {
  struct Tip {
    // The tip stands 20 above the touch, with its left edge on it. At x 1000 its right edge would
    // be 1200, past 1136, so it moves left by its width to 800. At y 600 its top would be 720,
    // past 640, so it goes 20 below the touch: 600 - 20 - 100 = 480.
    engine::Vec2 touch, want;
  } tips[] = {
      {{100, 100}, {100, 120}},    // below both edges
      {{1000, 100}, {800, 120}},   // past the right edge: left of the touch
      {{150, 100}, {150, 120}},    // exactly fits
      {{100, 600}, {100, 480}},    // past the top: below the touch
      {{100, 90}, {100, 110}},     // the top edge itself is still inside
      {{50, 600}, {50, 480}},
  };
  const engine::Size tip{200, 100}, screen{1136, 640};
  for (const auto& k : tips) {
    const engine::Vec2 at = PaperUICommon::tipPosition(k.touch, tip, screen);
    EXPECT_DOUBLE_EQ(at.x, k.want.x) << k.touch.x << "," << k.touch.y;
    EXPECT_DOUBLE_EQ(at.y, k.want.y) << k.touch.x << "," << k.touch.y;
  }
  // A tip wider than the screen stays at the left edge.
  EXPECT_DOUBLE_EQ(PaperUICommon::tipPosition({100, 10}, {1200, 100}, screen).x, 0);
  // Too tall for either side: below the touch it would start at 10 - 20 - 700 = -710, which is
  // held at 0.
  EXPECT_DOUBLE_EQ(PaperUICommon::tipPosition({100, 10}, {100, 700}, screen).y, 0);

  // The first argument is the quality and picks a colour from 1 to 4; the second says whether the
  // product can be made now, and false gives gray whatever the quality. Qualities outside the
  // range fall back to gray too.
  EXPECT_EQ(PaperUICommon::frameOf(1, true), "green.png");
  EXPECT_EQ(PaperUICommon::frameOf(4, true), "orange.png");
  EXPECT_EQ(PaperUICommon::frameOf(5, true), "gray.png");
  EXPECT_EQ(PaperUICommon::frameOf(3, false), "gray.png");
  EXPECT_EQ(PaperUICommon::frameOf(0, true), "gray.png");  // no quality: no frame to index

  // Each further row scrolls 113, less a fixed 290, and never below 0: row 2 gives -64 and stays
  // at 0, row 3 gives 339 - 290 = 49, row 6 gives 678 - 290 = 388.
  struct Scroll {
    int m;
    double by;
  } scrolls[] = {{0, 0}, {2, 0}, {3, 49}, {4, 162}, {6, 388}};
  for (const auto& k : scrolls) EXPECT_DOUBLE_EQ(PaperUICommon::scrollFor(k.m), k.by) << k.m;

  // Sets the three fields the line is chosen from; all else in the record keeps its default.
  auto row = [](double limit, double collect, double energy) {
    server::PaperSkillRecord r;
    r.paper_level_limit = limit;
    r.collect_skill_level = collect;
    r.active_score_limit = energy;
    return r;
  };
  const std::string w = "[font=PAPER_W20]", y = "[font=PAPER_Y20]";
  // One line is shown even when several values rise: the product level comes first, then the
  // collecting level, then the energy limit as a difference, 150 - 100 = +50. When none of them
  // rises there is no line at all.
  struct Line {
    server::PaperSkillRecord next;
    std::optional<std::string> want;
  } lines[] = {
      {row(3, 2, 150), w + "3级" + y + "板甲图纸制作"},  // the product level goes first
      {row(2, 2, 150), y + "获得" + w + "2级" + y + "采矿能力"},
      {row(2, 1, 150), y + "手工活力上限" + w + " +50"},
      {row(2, 1, 100), std::nullopt},
  };
  for (const auto& k : lines)
    EXPECT_EQ(PaperUICommon::levelUpLine(row(2, 1, 100), k.next, "板甲", "采矿能力"), k.want);
}

TEST_F(PaperWindowsTest, LearningFromTheSelectionWindowOpensTheMakingWindow) {
  // One star short of plate's 15, so the first confirmation has to be held back.
  login({.stars = 14});
  auto sel = open<PaperSkillSelectUI>(PaperSkillSelectUI::kName);
  ASSERT_TRUE(sel);
  EXPECT_EQ(text(sel->field("text_bg.plate_cost")), "× 15");
  EXPECT_EQ(text(sel->field("text_bg.mail_cost")), "× 12");
  EXPECT_EQ(text(sel->field("text_bg.leather_cost")), "× 4294967295");  // no leather rows
  EXPECT_EQ(text(sel->field("text_bg.cloth_cost")), "× 10");
  EXPECT_EQ(text(sel->field("left_star")), "14/48");

  // The place chosen, 1, is kept in the shared state for the confirmation window; the request
  // later carries the equipment type, 5 - 1 = 4.
  sel->onSelect(1);
  frames();
  EXPECT_EQ(game::paperSkillData().select_to_learn, 1);
  auto ask = window<PaperSkillLearnConfirmUI>(PaperSkillLearnConfirmUI::kName);
  ASSERT_TRUE(ask);
  EXPECT_EQ(text(ask->field("equip_text")), "板甲制作");
  EXPECT_EQ(text(ask->field("occ_text")), "战士，圣骑士，死亡骑士");
  EXPECT_EQ(text(ask->field("cost_text")), "× 15");
  EXPECT_EQ(text(ask->field("occ_confirm_text")), "是否确定学习板甲制作");

  ask->onYes();  // 14 stars of 15
  EXPECT_EQ(link->count("PQPaperLevelUp"), 0u);
  // Written straight into the user data with no message: the window has to read the stars at the
  // moment of the press.
  data->user.coin.star = 15;
  ask->onYes();
  auto q = link->last<trans::PQPaperLevelUp>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->skill_type, 4u);

  // The pushed record is the answer: going from no profession to 301 closes both windows and opens
  // the making window.
  learned(301);
  frames(10);
  EXPECT_FALSE(pop->getIsShow(PaperSkillLearnConfirmUI::kName));
  EXPECT_FALSE(pop->getIsShow(PaperSkillSelectUI::kName));
  EXPECT_TRUE(pop->getIsShow(PaperCreateUI::kName));
}

TEST_F(PaperWindowsTest, TheListShowsTheProfessionsProductsAndPreselectsTheLastUnlocked) {
  login({.skill = 301, .energy = 85});
  auto w = open<PaperCreateUI>(PaperCreateUI::kName);
  ASSERT_TRUE(w);
  frames();
  std::vector<std::uint32_t> ids;
  for (const auto& p : w->list->products) ids.push_back(static_cast<std::uint32_t>(p->item_id));
  // Compared unsorted on purpose, because touch picks a product by its position in this order.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{90005, 90400, 90401, 90402, 90403}));
  // Three unlocked (levels 0 to 2): the third of the sorted list is chosen.
  ASSERT_TRUE(w->paper_to_create);
  EXPECT_EQ(w->paper_to_create->item_id, 90401u);
  EXPECT_EQ(text(w->field("text_bg.left_act_score")), "85/100");
  EXPECT_EQ(text(w->field("text_bg.skill_text")), "已学习2级板甲制作；请选择一个产物进行制作：");
  EXPECT_EQ(text(w->field("create_bg.cost_text")), "86");  // ceil(101 x 0.85)
  // The cells the view holds: the top rows.
  EXPECT_EQ(frameOfCell(*w, 90005), PaperUICommon::kFolder + "gray.png");   // level 5: locked
  EXPECT_EQ(frameOfCell(*w, 90400), PaperUICommon::kFolder + "green.png");  // quality 1, 17 energy
  // Unlocked but one energy short, which looks the same as a locked product.
  EXPECT_EQ(frameOfCell(*w, 90401), PaperUICommon::kFolder + "gray.png");   // 85 energy of 86

  // Positions count from 1, so 5 is the last of the five products.
  w->list->touch(5);  // 90403, one level above the limit
  EXPECT_FALSE(visible(w->field("create_bg")));
  EXPECT_TRUE(visible(w->field("bg.err_text")));
  // The text names the profession level needed, not the product's own level: 90403 is of level 3,
  // and 302, the second level of plate, is the first with that limit.
  EXPECT_EQ(text(w->field("bg.err_text")), "需要2级手工技能");
  EXPECT_EQ(text(w->field("cover_bg.item_name")), "板甲图纸3阶");
  w->onCreate();  // nothing to make at this level: the panel is hidden, the cost is the last one
  w->list->touch(4);
  EXPECT_TRUE(visible(w->field("create_bg")));
  EXPECT_FALSE(visible(w->field("bg.err_text")));
  EXPECT_EQ(text(w->field("text_bg.item_desc")), "二阶板甲的图纸");
  // 40 x 0.85 = 34. The window keeps this cost from the touch, and the making is checked against
  // it.
  EXPECT_EQ(w->create_need_score, 34);
}

TEST_F(PaperWindowsTest, MakingNeedsTheDiscountedEnergyAndTheAnswerOrARefusalFreesTheButton) {
  // One energy short of the 34 the product costs after the discount, though the press comes from a
  // valid selection.
  login({.skill = 301, .energy = 33});
  auto w = open<PaperCreateUI>(PaperCreateUI::kName);
  ASSERT_TRUE(w);
  w->list->touch(4);  // 90402: 40 energy less 15 %
  ASSERT_EQ(w->create_need_score, 34);
  w->onCreate();
  EXPECT_EQ(link->count("PQPaperCreate"), 0u);

  // Exactly the cost is enough; the discounted 34 counts, not the 40 of the table.
  data->user.coin.active_score = 34;
  w->onCreate();
  auto q = link->last<trans::PQPaperCreate>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->paper_id, 90402u);
  auto button = w->field("create_bg.btn_create");
  // The button stays off while the request waits, so a second press can't send another one.
  EXPECT_FALSE(enabled(button));
  trans::PRPaperCreate done;
  // The reply has to name the product that was asked for; a reply for another one doesn't free the
  // button.
  done.paper_id = 90402;
  link->deliver(done);
  EXPECT_TRUE(enabled(button));
  ASSERT_FALSE(effects->successes.empty());
  EXPECT_EQ(effects->successes.back(), "制造成功");

  // A second making, this time to be ended by a refusal.
  w->onCreate();
  EXPECT_FALSE(enabled(button));
  refuse(trans::err::kErrPaperCreateLevelLimit);
  EXPECT_TRUE(enabled(button));
}

TEST_F(PaperWindowsTest, LevellingUpShowsTheNextLevelAndStepsTheEmblemsOnTheNewRecord) {
  // The money is exactly enough and one star is missing, so the stars alone hold back the first
  // press.
  login({.skill = 301, .stars = 29, .money = 8000});
  auto w = open<PaperSkillLevelupUI>(PaperSkillLevelupUI::kName);
  ASSERT_TRUE(w);
  frames();
  EXPECT_EQ(text(w->field("text_bg.cur_level")), "1级");
  EXPECT_EQ(text(w->field("text_bg.next_level")), "2级");
  EXPECT_EQ(text(w->field("text_bg.nnext_level")), "3级");
  EXPECT_EQ(text(w->field("text_bg.active_limit_add")), "+40");  // 100 less the base 60
  EXPECT_EQ(text(w->field("text_bg.active_reduce")), "-15%");
  EXPECT_EQ(text(w->field("text_bg.ability_1")), "1级采矿能力");
  EXPECT_EQ(text(w->field("text_bg.ability_2")), "2级板甲图纸制作");
  EXPECT_EQ(text(w->field("btn_bg.star_cost")), "×30");
  EXPECT_EQ(text(w->field("btn_bg.money_cost")), "×8000");
  EXPECT_EQ(text(w->field("left_star")), "29/48");
  EXPECT_FALSE(w->middle->getChildren().empty());

  w->onLevelupButton();  // 29 stars of 30
  EXPECT_EQ(link->count("PQPaperLevelUp"), 0u);
  data->user.coin.star = 30;
  w->onLevelupButton();
  auto q = link->last<trans::PQPaperLevelUp>();
  ASSERT_TRUE(q);
  // 0 asks for the next level of the profession held; learning sends a type instead.
  EXPECT_EQ(q->skill_type, 0u);
  auto button = w->field("btn_bg.btn_levelup");
  EXPECT_FALSE(enabled(button));

  ASSERT_TRUE(w->tx1 && w->tx2 && w->tx3);
  // Kept to show later that the emblem is the same node under another name, and not a new one.
  auto second = w->tx3;
  // The record pushed for another reason (the arena's rank) carries the same profession:
  // no answer to the level-up.
  learned(301);
  // 40 frames are 2 s, long enough for the emblems' step to have run if the push had started it.
  frames(40);
  EXPECT_FALSE(enabled(button)) << "a pushed record ended the level-up";
  EXPECT_FALSE(w->animating);
  // The profession id differs from the 301 held when the request went out, and that change is what
  // counts as the answer.
  learned(302);
  EXPECT_TRUE(w->animating);
  frames(40);
  EXPECT_FALSE(w->animating);
  EXPECT_TRUE(enabled(button));
  EXPECT_EQ(w->tx2, second);  // the emblems moved down one name
  EXPECT_DOUBLE_EQ(w->tx2->getPositionX(), 375);
  EXPECT_EQ(text(w->field("text_bg.cur_level")), "2级");
  EXPECT_EQ(text(w->field("btn_bg.money_cost")), "×20000");

  // The top: nothing sent, and the costs stay as they were.
  learned(303);
  frames(40);
  // Counted before the press, since the earlier level-up has already sent one.
  const std::size_t sent = link->count("PQPaperLevelUp");
  w->onLevelupButton();
  // 303 is the last plate row, so there is no next level to ask for and the press ends in a tip.
  EXPECT_EQ(tips->errors.back(), "下一等级暂未开放");
  EXPECT_EQ(link->count("PQPaperLevelUp"), sent);
  EXPECT_EQ(text(w->field("btn_bg.money_cost")), "×20000");
}

TEST_F(PaperWindowsTest, ARefusedLevelUpFreesTheButton) {
  // Both costs are met exactly, so the request goes out and the refusal can come from the server
  // alone.
  login({.skill = 301, .stars = 30, .money = 8000});
  auto w = open<PaperSkillLevelupUI>(PaperSkillLevelupUI::kName);
  ASSERT_TRUE(w);
  w->onLevelupButton();
  ASSERT_EQ(link->count("PQPaperLevelUp"), 1u);
  auto button = w->field("btn_bg.btn_levelup");
  EXPECT_FALSE(enabled(button));
  refuse(trans::err::kErrCoinLack);
  EXPECT_TRUE(enabled(button));
}

// Another feature's request a missing item or a lack of coin can end (a draw), sent before
// or after the making or the level-up: the server answers in order, so a refusal ends the
// older one only; the other keeps its wait and ends by its own answer. The profession's own
// time-out ends it alone.
TEST_F(PaperWindowsTest, AProfessionRequestAndAnotherEachEndByTheirOwnAnswerRefusalOrTimeOut) {
  using testing_support::OtherRequest;
  using End = OtherRequest::End;
  // The making cases are refused for a missing item and the level-up cases for a lack of coin.
  // Both orders are run, because the order of sending decides which request a refusal ends.
  struct Case {
    const char* what;
    bool making;  // else the level-up
    std::uint32_t key;  // 0: no answer comes
    bool paperFirst;
  };
  for (const Case& k : {Case{"making, then the other, refused", true, trans::err::kErrItemDataNotExist, true},
                        Case{"the other, then making, refused", true, trans::err::kErrItemDataNotExist, false},
                        Case{"level-up, then the other, refused", false, trans::err::kErrCoinLack, true},
                        Case{"the other, then level-up, refused", false, trans::err::kErrCoinLack, false},
                        Case{"making, then the other, unanswered", true, 0, true},
                        Case{"the other, then level-up unanswered", false, 0, false}}) {
    SCOPED_TRACE(k.what);
    // A level-up case can end with 302 learned, so each case logs in again to start from 301 with
    // enough of everything.
    login({.skill = 301, .energy = 100, .stars = 30, .money = 8000});
    // Held through the shared base so that one loop can serve both windows; the cast back comes
    // where the button is pressed.
    std::shared_ptr<game::PaperSharedWindow> w;
    engine::NodePtr button;
    if (k.making) {
      auto make = open<PaperCreateUI>(PaperCreateUI::kName);
      ASSERT_TRUE(make);
      // Chooses 90402, the product the matching reply has to name further down.
      make->list->touch(4);
      w = make;
      button = make->field("create_bg.btn_create");
    } else {
      auto up = open<PaperSkillLevelupUI>(PaperSkillLevelupUI::kName);
      ASSERT_TRUE(up);
      w = up;
      button = up->field("btn_bg.btn_levelup");
    }
    std::unique_ptr<OtherRequest> other;
    // The other request starts when the object is made, so the place of this line relative to the
    // press sets the order of the two.
    if (!k.paperFirst) other = std::make_unique<OtherRequest>();
    if (k.making) std::dynamic_pointer_cast<PaperCreateUI>(w)->onCreate();
    else std::dynamic_pointer_cast<PaperSkillLevelupUI>(w)->onLevelupButton();
    ASSERT_FALSE(enabled(button));
    if (k.paperFirst) other = std::make_unique<OtherRequest>();
    if (k.key) {
      refuse(k.key);
      // With the profession's request sent first, the refusal is its own: the other still waits
      // and the button is free. The other way round, the other is refused and the button stays
      // off.
      EXPECT_EQ(*other->end, k.paperFirst ? End::kWaiting : End::kRefused);
      EXPECT_EQ(enabled(button), k.paperFirst);
    } else {
      // The division is cut to a whole number of frames, so two more are added to carry the clock
      // past the time-out.
      frames(static_cast<int>(game::PaperRequests::kTimeout / 0.05) + 2);
      EXPECT_TRUE(enabled(button));
      // The time-out belongs to the profession's request and must not take the other one with it.
      EXPECT_TRUE(other->waiting());
    }
    // What is left is whichever request the first part did not end. The other one still waits in
    // the cases where the profession went first and in both unanswered ones; in the remaining two
    // it is the profession's turn to get its own answer.
    if (other->waiting()) {
      EXPECT_TRUE(other->answer());
      EXPECT_EQ(*other->end, End::kAnswered);
    } else if (k.making) {
      trans::PRPaperCreate done;
      done.paper_id = 90401;  // another product: not its answer
      link->deliver(done);
      EXPECT_FALSE(enabled(button));
      done.paper_id = 90402;
      link->deliver(done);
      EXPECT_TRUE(enabled(button));
    } else {
      // For a level-up the answer is the new record, and the frames let the emblems' step finish
      // before the button is checked.
      learned(302);
      frames(40);
      EXPECT_TRUE(enabled(button));
    }
    // The ledger has to be empty between cases, or a left-over request would be the oldest and
    // take the next case's refusal.
    EXPECT_EQ(game::waitedRequests().size(), 0u);
    // The window goes before the next case, which may open the same one again and expects it
    // fresh.
    pop->removeWindowByName(k.making ? PaperCreateUI::kName : PaperSkillLevelupUI::kName, true);
    frames(40);
  }
  EXPECT_TRUE(t.printedOn("error").empty()) << t.printedOn("error").front();
}

// "paper create" by command waits on the ledger as the window's making does.
TEST_F(PaperWindowsTest, AMakingByCommandTakesItsOwnRefusal) {
  login({.skill = 301, .energy = 100});
  // The command returns the ledger's id for the request, which is how a caller without a window
  // can follow it.
  const core::Value id = core::command().run(game::PaperRequests::kCreate, {std::int64_t{90402}});
  ASSERT_TRUE(id.isNumber());
  EXPECT_EQ(link->last<trans::PQPaperCreate>()->paper_id, 90402u);
  EXPECT_TRUE(game::waitedRequests().waiting(static_cast<game::WaitedRequests::Id>(id.asInt())));
  // Sent after the making, so the refusal that follows belongs to the older request, the making,
  // and this one goes on waiting.
  testing_support::OtherRequest other;
  refuse(trans::err::kErrItemDataNotExist);
  EXPECT_TRUE(other.waiting());
  EXPECT_EQ(game::waitedRequests().count(game::PaperRequests::kFeature), 0u);
}

TEST_F(PaperWindowsTest, ForgettingCostsDiamondsAndClosesBothWindows) {
  // 302 is the second level and costs 2 x 200 = 400 to forget, one more than the gold held.
  login({.skill = 302, .gold = 399});
  // Opened first so that it lies under the confirmation; the answer has to close both.
  open<PaperSkillLevelupUI>(PaperSkillLevelupUI::kName);
  auto w = open<PaperSkillForgetUI>(PaperSkillForgetUI::kName);
  ASSERT_TRUE(w);
  EXPECT_EQ(text(w->field("equip_text")), "是否确定遗忘“板甲制作”技能？");
  EXPECT_EQ(text(w->field("cost_text")), "× 400");
  w->onYes();
  EXPECT_EQ(link->count("PQPaperForget"), 0u);
  data->user.coin.gold = 400;
  w->onYes();
  EXPECT_EQ(link->count("PQPaperForget"), 1u);
  // A record without a profession is the answer to forgetting.
  learned(0);
  frames(10);
  EXPECT_FALSE(pop->getIsShow(PaperSkillForgetUI::kName));
  EXPECT_FALSE(pop->getIsShow(PaperSkillLevelupUI::kName));
}

TEST_F(PaperWindowsTest, SwitchingBetweenMakingAndLevellingRunsWithoutTheZoom) {
  login({.skill = 301});
  auto make = open<PaperCreateUI>(PaperCreateUI::kName);
  ASSERT_TRUE(make);
  EXPECT_EQ(make->popType, ui::kPopSmallToBig);  // the first to open zooms
  // The levelling window opens while the making window is still up, so neither the opening nor the
  // closing one is alone, and both run without the animation. That is why the making window's
  // popType has changed from its first value.
  make->onLevelupButton();
  frames(10);
  auto level = window<PaperSkillLevelupUI>(PaperSkillLevelupUI::kName);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->popType, ui::kPopNone);
  EXPECT_EQ(make->popType, ui::kPopNone);
  EXPECT_FALSE(pop->getIsShow(PaperCreateUI::kName));
  // The closed window must leave the set, or the next one to open on its own would be treated as
  // joining another.
  EXPECT_EQ(game::paperSkillData().wins, (std::set<std::string>{PaperSkillLevelupUI::kName}));
  level->onCreateButton();
  frames(10);
  EXPECT_TRUE(pop->getIsShow(PaperCreateUI::kName));
  EXPECT_EQ(game::paperSkillData().wins, (std::set<std::string>{PaperCreateUI::kName}));
}

TEST_F(PaperWindowsTest, TheStarTipSitsOnTheTipsLayerWhileHeld) {
  login({.stars = 7});
  PaperUICommon::showTips({100, 100});
  auto tip = PaperUICommon::tip();
  ASSERT_TRUE(tip);
  // The tip hangs directly on the scene's tips layer.
  EXPECT_EQ(tip->getParent(), scenes->getLayer(manager::SceneMgr::LAYER_TIPS));
  // The tip sets the stars held against the 40 copy stars alone, where the windows' left_star uses
  // the total of 48.
  EXPECT_EQ(text(tip->field("sum_text")), "7/40");
  EXPECT_EQ(text(tip->field("left_star")), "7");
  EXPECT_EQ(text(tip->field("copy_star")), "40");
  // The 20 above the touch from tipPosition: 100 + 20.
  EXPECT_DOUBLE_EQ(tip->getPositionY(), 120);
  // Hiding detaches the tip but doesn't drop it, so the next showTips brings the same object back.
  PaperUICommon::hideTips();
  EXPECT_FALSE(tip->getParent());
  PaperUICommon::showTips({50, 50});
  EXPECT_EQ(PaperUICommon::tip(), tip);  // one instance
  EXPECT_TRUE(tip->missedFields().empty());
}

TEST_F(PaperWindowsTest, TheBlacksmithReadsTheLearnedProfession) {
  login({});
  // The city reads the profession through this port. It answers 0 when none is learned and follows
  // a pushed record without a new login.
  auto& marks = game::city::ports::cityBuildingNeighbours();
  EXPECT_EQ(marks.paperSkillId(), 0u);
  learned(201);
  EXPECT_EQ(marks.paperSkillId(), 201u);
}

}  // namespace
