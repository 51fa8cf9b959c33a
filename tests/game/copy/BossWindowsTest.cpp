// The boss dialog, the sweep results and the boss records over a root with the window
// manager: what each shows for a shaped player record, what each press sends or asks,
// and how the windows follow the replies (tests/fixtures/xls-boss in front of xls-copy:
// copy 1011's normal boss 101001 costs 5 stamina, its elite 1010010 costs 8; Level row 0
// allows 1 normal and 2 elite resets at 20 and 50 diamonds).
#include <gtest/gtest.h>

#include "CopyFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/SaoDangData.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/copy/view/BossRecordUI.h"
#include "game/copy/view/ExpBarUI.h"
#include "game/player/TeamMgr.h"
#include "game/copy/view/SaoDangUI.h"
#include "game/player/ItemData.h"
#include "game/session/WaitedRequests.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIClass.h"

namespace copy_test {
namespace {

namespace ET = core::EventType;
constexpr double kFrame = 1.0 / 60;
constexpr std::uint32_t kNormalBoss = 101001;
constexpr std::uint32_t kEliteBoss = 1010010;

// A null node or one that is not a text gives a marker string, so a wrong path fails the
// comparison with a readable value instead of crashing.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : "<no text>";
}
// A null node counts as hidden, so a false result does not tell a hidden node from one that was
// not found.
bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }

// Builds the window stack on top of the copy fixture and gives the tests short ways to shape the
// player's record, open the boss dialog and read what was sent. The constructor's default player
// has VIP level 4 and has passed copy 1011; tests change the record before opening a window, or
// call updateCopy afterwards.
class BossWindows : public CopyFixture {
 protected:
  BossWindows()
      : CopyFixture([](core::Services& root, engine::FrameScheduler& frameSched) {
          // The search paths come first because the sprite sheet below is found through them. The
          // flag puts the small boss tables ahead of the paths already there, so their rows win
          // over the copy tables.
          root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-boss", true);
          root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
          root.emplace<engine::Director>(&frameSched).getSpriteFrameCache().addSpriteFrames(
              "image/share/SharedSource.plist");
          root.emplace<engine::armature::ArmatureDataManager>();
          root.emplace<manager::LoadMgr>();
          root.emplace<manager::SoundMgr>();
          root.emplace<manager::PopWayMgr>();
          root.emplace<manager::BackButton>();
          root.emplace<manager::PopMgr>();
          root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
          root.emplace<ui::UIClassRegistry>();
          manager::ports::installDefaultPorts(root);
          // Each random draw gives 0.5, so nothing in these windows varies between runs.
          root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
          auto& sceneMgr = root.emplace<manager::SceneMgr>();
          sceneMgr.registerBuiltinScenes();
          // The pop manager needs a layer to put windows on, and that layer belongs to the scene
          // manager, so this comes after both exist and the scenes are registered.
          root.get<manager::PopMgr>().setWinLayer(sceneMgr.getLayer(manager::SceneMgr::LAYER_WINDOW));
        }) {
    auto u = account(20, 60);
    // VIP 4 is the lowest level that may use the multi sweep; tests of the refusals lower it
    // themselves.
    u.simple.vip_level = 4;
    u.coin.gold = 100;
    setUser(u);
    passed({1011});
    pop = &t.root.get<manager::PopMgr>();
    // The tests read and answer questions through this concrete type; the cast would give null if
    // another message box port were installed.
    boxes = dynamic_cast<manager::StackedMessageBoxes*>(&manager::messageBoxes());
    director = &engine::director();
  }
  // Prints the logged errors after each test, so that a failed check can be read together with
  // them.
  ~BossWindows() override {
    for (const auto& e : errors()) std::fprintf(stderr, "error line: %s\n", e.c_str());
  }
  void frames(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.55 s becomes 33 frames, even if the division
    // lands just below 33.
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
      t.clock->advance(static_cast<std::int64_t>(kFrame * 1000));
      director->tick(kFrame);
    }
  }
  // Item 35 is the sweep ticket. The row is appended to the player's item table, so a second call
  // adds another row and does not replace the first.
  void tickets(std::int64_t n) {
    trans::SUserItem item;
    item.item_id = 35;
    item.count = static_cast<std::uint32_t>(n);
    game::ItemData::getTable().push_back(item);
  }
  // Type 2 writes the elite record, any other type the normal one. The round is not the number of
  // stars: 0 unlocks the sweep, while 1 gives the two-star case that does not.
  void stars(std::uint32_t type, std::uint32_t boss, std::uint32_t round) {
    (type == 2 ? user().mopup.elite_round : user().mopup.normal_round)[boss] = round;
  }
  // Opens the dialog by its command, as the game does, and runs half a second of frames. The
  // result is null when the window is not open, so callers assert it before use.
  std::shared_ptr<game::BossInfoUI> dialog(std::uint32_t copyId, std::uint32_t type) {
    core::command().run("BossInfoUI showWith", {std::int64_t{copyId}, std::int64_t{type}});
    frames(0.5);
    return std::dynamic_pointer_cast<game::BossInfoUI>(pop->getWindow("BossInfoUI"));
  }
  engine::NodePtr sao(const std::shared_ptr<game::BossInfoUI>& w, const char* name) {
    return w->field(std::string("con_info_sao.con_sao.") + name);
  }
  // Lists the sweep requests sent so far; the tests use its size to show that a press sent
  // nothing.
  std::vector<trans::PQCopyBossMopup> sweeps() const { return link->all<trans::PQCopyBossMopup>(); }

  manager::PopMgr* pop = nullptr;
  manager::StackedMessageBoxes* boxes = nullptr;
  engine::Director* director = nullptr;
};

TEST_F(BossWindows, TwoStarsShowTheConditionAndASweepDoesNothing) {
  stars(1, kNormalBoss, 1);
  auto w = dialog(1011, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(shown(sao(w, "label_cond")));
  EXPECT_FALSE(shown(sao(w, "btn_sao_1")));
  EXPECT_FALSE(shown(sao(w, "btn_sao_10")));
  // The handler is called although its button is hidden: the star rule must hold in the handler
  // too, not just in what is shown.
  w->doSaoFunc(sao(w, "btn_sao_10"));
  EXPECT_TRUE(sweeps().empty());
  EXPECT_EQ(boxes->size(), 0u);
  ASSERT_TRUE(game::copyMgr().bossData);
  EXPECT_EQ(game::copyMgr().bossData->copy_id, 1011u) << "the boss shown last is kept";
  EXPECT_TRUE(errors().empty());
}

TEST_F(BossWindows, MultiSweepUsesTicketsFirstThenAsksForDiamonds) {
  stars(1, kNormalBoss, 0);
  user().mopup.normal_times[kNormalBoss] = 13;  // 7 of 20 left
  // Three tickets are fewer than the 7 attempts left, so the button offers 3 and no diamonds are
  // needed.
  tickets(3);
  auto w = dialog(1011, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(shown(sao(w, "btn_sao_10")));
  EXPECT_FALSE(shown(sao(w, "label_cond")));
  EXPECT_EQ(textOf(sao(w, "btn_sao_10.atl_times")), "3");
  EXPECT_EQ(textOf(w->field("con_info_times.txt_times")), "7/20");
  EXPECT_EQ(textOf(w->field("con_info_times.txt_spend")), "5");
  EXPECT_EQ(textOf(w->field("con_info_sao.txt_quan_num")), "3");
  w->doSaoFunc(sao(w, "btn_sao_10"));
  ASSERT_EQ(sweeps().size(), 1u);
  EXPECT_EQ(sweeps()[0].count, 3u);
  EXPECT_EQ(sweeps()[0].boss_id, kNormalBoss);
  EXPECT_EQ(boxes->size(), 0u) << "enough tickets: no question";
  EXPECT_TRUE(pop->isOpen("SaoDangUI")) << "the results window opens with the request";
  EXPECT_TRUE(pop->isOpen("BossInfoUI")) << "the dialog stays";

  // Without tickets the same record gives a sweep of 7 with all 7 tickets missing, which must be
  // asked about first.
  game::ItemData::getTable().clear();
  pop->removeWindowByName("SaoDangUI", true);
  // The button's count is worked out when the dialog refreshes, so the changed item table needs
  // this call to show.
  w->updateCopy();
  EXPECT_EQ(textOf(sao(w, "btn_sao_10.atl_times")), "7");
  w->doSaoFunc(sao(w, "btn_sao_10"));
  EXPECT_EQ(boxes->current(), "扫荡券不足，是否消耗7钻石扫荡7次？");
  EXPECT_EQ(sweeps().size(), 1u) << "nothing before the answer";
  boxes->answer(true);
  ASSERT_EQ(sweeps().size(), 2u);
  EXPECT_EQ(sweeps()[1].count, 7u);
}

TEST_F(BossWindows, RefusalsOfASweepStayLocal) {
  stars(1, kNormalBoss, 0);
  // All 20 attempts are used and VIP is 0, so two refusals could apply to a multi sweep. The steps
  // below meet them one at a time.
  user().mopup.normal_times[kNormalBoss] = 20;
  user().simple.vip_level = 0;
  auto w = dialog(1011, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(textOf(sao(w, "btn_sao_10.atl_times")), "10") << "none left: the day's base, at most 10";
  w->doSaoFunc(sao(w, "btn_sao_1"));
  EXPECT_EQ(boxes->current(), "[font=ZH_9]是否消耗[font=ZH_11]20[image=diamond.png][font=ZH_9]重置挑战次数"
                              "[br][font=ZH_10](今日已重置0/1次)")
      << "no attempt left: the reset offer";
  boxes->answer(false);
  // Ten attempts are left again, so the reset offer no longer applies and the VIP rule is the one
  // that answers.
  user().mopup.normal_times[kNormalBoss] = 10;
  w->doSaoFunc(sao(w, "btn_sao_10"));
  EXPECT_EQ(boxes->current(), "vip4以上可用[btn=one]");
  boxes->answer(true);
  // One normal sweep costs 5 stamina. With 2 the press must be stopped before a request goes out,
  // and the dialog stays open.
  user().simple.strength = 2;
  user().simple.vip_level = 4;
  w->doSaoFunc(sao(w, "btn_sao_1"));
  EXPECT_TRUE(sweeps().empty()) << "short of stamina for 5";
  EXPECT_TRUE(pop->isOpen("BossInfoUI"));
}

TEST_F(BossWindows, EliteResetIsPricedByRowZeroAndSendsOnConfirm) {
  stars(2, kEliteBoss, 0);
  // Uses up all 3 elite attempts, so that the reset is what remains to be asked for.
  user().mopup.elite_times[kEliteBoss] = 3;
  user().simple.vip_level = 0;
  auto w = dialog(1011, 2);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(shown(w->field("img_title")));
  w->onAddTimes();
  EXPECT_EQ(boxes->current(), "当前vip等级不足[btn=one]");
  boxes->answer(true);
  user().simple.vip_level = 1;  // row 1 allows 2 elite resets too; the price stays row 0's
  w->onAddTimes();
  EXPECT_EQ(boxes->current(), "[font=ZH_9]是否消耗[font=ZH_11]50[image=diamond.png][font=ZH_9]重置挑战次数"
                              "[br][font=ZH_10](今日已重置0/2次)");
  // The request goes out on the confirmation, not when the question opens.
  boxes->answer(true);
  auto resets = link->all<trans::PQCopyMopupReset>();
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_EQ(resets[0].mopup_type, 2);
  EXPECT_EQ(resets[0].boss_id, kEliteBoss);
  // The reply's counters refresh the open dialog.
  trans::PRCopyMopupData times;
  times.mopup_type = 2;
  times.mopup_attr = c::kCopyMopupAttrTimes;
  times.boss_id = kEliteBoss;
  // A zero count of used attempts makes the text go to 3/3 without the dialog being opened again.
  times.value = 0;
  link->deliver(times);
  EXPECT_EQ(textOf(w->field("con_info_times.txt_times")), "3/3");
  // Both ways on are now used up, 2 of 2 resets and 3 of 3 attempts, so the fight button gives a
  // notice and offers no further reset.
  user().mopup.elite_reset[kEliteBoss] = 2;
  user().mopup.elite_times[kEliteBoss] = 3;
  w->fightFunc();
  EXPECT_EQ(boxes->current(), "当前次数不足[btn=one]") << "no attempt and no reset left";
  EXPECT_TRUE(pop->isOpen("BossInfoUI"));
}

TEST_F(BossWindows, AnUnclearedNormalCopyShowsItsProgressAndEntersOrClosesTheWalk) {
  user().copy_log_map.clear();
  passed({1011});
  // The walk has 16 events and stands at position 12: 12 / 16 = 75 percent.
  trans::SUserCopy w12 = walkOf(1012, std::vector<trans::S3UInt32>(16, t3(3, 0, 0)));
  w12.posi = 12;
  walk(w12);
  auto w = dialog(1012, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(shown(w->field("con_progress")));
  EXPECT_EQ(textOf(w->field("con_progress.label_percent")), "75%");
  // The attempts panel belongs to a boss that can be repeated; an uncleared copy shows its
  // progress in its place.
  EXPECT_FALSE(shown(w->field("con_info_times")));
  // Status 2 marks the walk as finished, so the fight button must send the close request and leave
  // isFightBoss unset.
  model->copy->status = 2;
  w->fightFunc();
  EXPECT_EQ(link->count("PQCopyClose"), 1u) << "every event done: the copy closes instead";
  EXPECT_FALSE(model->isFightBoss);
  frames(0.5);
  EXPECT_FALSE(pop->isOpen("BossInfoUI"));
}

TEST_F(BossWindows, ABeatenBossFightOpensTheBossLineUpAndCloses) {
  stars(1, kNormalBoss, 1);
  std::vector<std::int64_t> lineUps;
  // Stands in for the line-up window and records the boss id it is given, so the test sees the
  // hand-over without opening that window.
  core::command().bind("formation show monster", [&](const core::Command::Args& a) {
    lineUps.push_back(a.at(0).intOr(0));
    return core::Value();
  });
  int closedEvents = 0;
  auto onClosed = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++closedEvents; });
  core::eventMgr().addListener(ET::CloseBossInfo, onClosed);
  auto w = dialog(1011, 1);
  ASSERT_NE(w, nullptr);
  // The model must know the boss and its copy when the line-up takes over, because the dialog
  // itself is about to close.
  w->fightFunc();
  EXPECT_EQ(lineUps, std::vector<std::int64_t>{kNormalBoss});
  EXPECT_TRUE(model->isFightBoss);
  EXPECT_EQ(model->fightBossID, kNormalBoss);
  EXPECT_EQ(model->fightBossCopyId, 1011u);
  frames(0.5);
  EXPECT_FALSE(pop->isOpen("BossInfoUI"));
  EXPECT_EQ(closedEvents, 1);
  // The handler refers to a local counter, so it must be removed before the test returns.
  core::eventMgr().removeListener(ET::CloseBossInfo, onClosed);
}

TEST_F(BossWindows, BelowLevelTenTheTicketsAndSweepButtonsHide) {
  stars(1, kNormalBoss, 0);
  // The record still allows a sweep here, so it is the team level alone that hides the buttons,
  // the ticket count and the ticket icon.
  user().simple.team_level = 9;
  auto w = dialog(1011, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(shown(sao(w, "btn_sao_1")));
  EXPECT_FALSE(shown(sao(w, "btn_sao_10")));
  EXPECT_FALSE(shown(w->field("con_info_sao.txt_quan_num")));
  EXPECT_FALSE(shown(w->field("con_info_sao.img_quan")));
}

// --- the results window ----------------------------------------------------------------

class SweepResults : public BossWindows {
 protected:
  // The argument names the kind of sweep, which decides which refusals the window listens for. The
  // half second lets the window finish opening.
  std::shared_ptr<game::SaoDangUI> open(const char* sweep = "copy") {
    core::command().run("SaoDangUI show", {core::Value(sweep)});
    frames(0.5);
    return std::dynamic_pointer_cast<game::SaoDangUI>(pop->getWindow("SaoDangUI"));
  }
  // Builds the payload of the result events: an outer array with one inner array of entries for
  // each block. An empty input gives an empty outer array, which is a result without blocks.
  static core::Value lists(const std::vector<std::vector<trans::S3UInt32>>& in) {
    core::Value out = core::Value::array();
    for (const auto& l : in) {
      core::Value list = core::Value::array();
      for (const auto& e : l) list.push(trans::toValue(e));
      out.push(std::move(list));
    }
    return out;
  }
};

TEST_F(SweepResults, BlocksShowOneEveryHalfSecondAndTheCloseButtonWithTheLast) {
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(shown(w->field("btn_close"))) << "waiting for the result";
  trans::SUserItem held;
  held.item_id = 61;
  held.count = 4;
  game::ItemData::getTable().push_back(held);
  // Called with the held items in place and before the result arrives, so that the blocks count on
  // from the 4 already held.
  game::saoDangData().saoDangItemInit();
  // One entry of each kind: experience and money go to the block's totals, the item becomes a
  // cell, and stamina becomes neither.
  std::vector<trans::S3UInt32> one = {t3(c::kCoinTeamXp, 0, 20), t3(c::kCoinMoney, 0, 150), t3(c::kCoinItem, 61, 2),
                                      t3(c::kCoinStrength, 0, 3)};
  core::eventMgr().dispatch(ET::ShowResultList, lists({one, one, one}));
  ASSERT_EQ(w->blocks.size(), 3u);
  EXPECT_EQ(w->blocks[0]->exp, "20");
  EXPECT_EQ(w->blocks[0]->coin, "150");
  EXPECT_EQ(w->blocks[0]->solution, "0");
  ASSERT_EQ(w->blocks[0]->cells.size(), 1u) << "only items become cells in a copy block";
  std::vector<std::string> counts;
  for (const auto& b : w->blocks) counts.push_back(b->cells[0]->count);
  // Each block adds its 2 to the running count: 4 + 2 = 6, then 8, then 10, each against the 10
  // needed.
  EXPECT_EQ(counts, (std::vector<std::string>{"6/10", "8/10", "10/10"}));
  // All blocks are built at once but revealed by time: one after 0.55 s and all three after 1.55
  // s. The close button waits for the last.
  EXPECT_EQ(w->shownBlocks, 0);
  frames(0.55);
  EXPECT_EQ(w->shownBlocks, 1);
  EXPECT_FALSE(shown(w->field("btn_close")));
  frames(1.0);
  EXPECT_EQ(w->shownBlocks, 3);
  EXPECT_TRUE(shown(w->field("btn_close")));
  w->onCloseButton();
  frames(0.5);
  EXPECT_FALSE(pop->isOpen("SaoDangUI"));
}

TEST_F(SweepResults, TombBlocksShowEveryEntryAsACellInRowsOfThree) {
  auto w = open();
  ASSERT_NE(w, nullptr);
  std::vector<trans::S3UInt32> seven;
  // Money entries would be totals in a copy block; here each one must become a cell of its own.
  for (std::uint32_t i = 0; i < 7; ++i) seven.push_back(t3(c::kCoinMoney, 0, 10 + i));
  core::eventMgr().dispatch(ET::ShowTomb, lists({seven, {t3(c::kCoinMoney, 0, 1)}}));
  ASSERT_EQ(w->blocks.size(), 2u);
  EXPECT_EQ(w->blocks[0]->cells.size(), 7u);
  // Seven cells take 3 rows and one cell takes 1, so the heights differ by two rows.
  EXPECT_DOUBLE_EQ(w->blocks[0]->getContentSize().height - w->blocks[1]->getContentSize().height,
                   2 * game::SdResultItem::kRowHeight);
  EXPECT_FALSE(shown(ui::fieldPath(*w->blocks[0]->tree, "panel_coin.atl_coin"))) << "no totals in a tomb block";
  EXPECT_EQ(w->blocks[0]->cells[0]->count, "10");
}

// Three ways to end the wait without a block: an empty result, a refusal and the time limit. Each
// must bring the close button, since without it the player could not leave the window.
TEST_F(SweepResults, NoListShowsTheCloseButtonAtOnceAndARefusalEndsTheWait) {
  auto w = open();
  ASSERT_NE(w, nullptr);
  core::eventMgr().dispatch(ET::ShowResultList, lists({}));
  EXPECT_TRUE(shown(w->field("btn_close")));
  pop->removeWindowByName("SaoDangUI", true);
  // Lets the removal finish before the window is opened again under the same name.
  frames(0.5);

  w = open();
  ASSERT_NE(w, nullptr);
  // Clears earlier tips so that the comparison sees just those of this refusal.
  tips->errors.clear();
  refuse("kErrCopyMopupTimesNotEnough");
  EXPECT_TRUE(shown(w->field("btn_close")));
  EXPECT_EQ(tips->errors, std::vector<std::string>{game::SaoDangUI::kNoResult});
  pop->removeWindowByName("SaoDangUI", true);
  frames(0.5);

  w = open();
  ASSERT_NE(w, nullptr);
  frames(game::SaoDangUI::kWaitLimit + 0.5);
  EXPECT_TRUE(shown(w->field("btn_close"))) << "an unanswered sweep does not hold the window";
}

// The sweep's request ends on the ledger first; the key's own red tip, where the trials
// have one, comes after it.
TEST_F(SweepResults, TrialAndTombRefusalsEndTheWait) {
  // tips holds the messages in the order they must appear; the comparison below is exact, so an
  // extra or swapped tip fails.
  struct Case {
    const char* sweep;
    const char* key;
    std::vector<std::string> tips;
  };
  const Case cases[] = {
      {"trial", "kErrTrialTryCount", {game::SaoDangUI::kNoResult, "进入次数已经满"}},
      {"trial", "kErrTrialNotOpen", {game::SaoDangUI::kNoResult, "暂不开放"}},
      {"tomb", "kErrTombNotOpen", {game::SaoDangUI::kNoResult}}};
  for (const auto& [sweep, key, shownTips] : cases) {
    auto w = open(sweep);
    ASSERT_NE(w, nullptr);
    tips->errors.clear();
    refuse(key);
    EXPECT_TRUE(shown(w->field("btn_close"))) << key;
    EXPECT_FALSE(w->waiting()) << key;
    EXPECT_EQ(tips->errors, shownTips) << key;
    pop->removeWindowByName("SaoDangUI", true);
    frames(0.5);
  }
}

// The sweep waits on the ledger beside the other features' requests. A shared key's
// refusal ends the oldest request that lists it: another feature's purchase sent first
// takes it and the sweep keeps waiting; the sweep's own coin refusal closes the window and
// leaves the purchase sent after it waiting.
TEST_F(SweepResults, ASharedKeysRefusalEndsOnlyTheOldestRequestThatListsIt) {
  auto& ledger = core::use<game::WaitedRequests>();
  std::vector<std::string> othersRefused;
  // Registers a second waiting request that lists three refusal keys the sweep also listens for.
  // The place where this is called decides which of the two is older.
  auto other = [&] {
    game::WaitedRequests::Request r;
    r.feature = "purchase";
    r.replies = {"PRItemSet"};
    r.refusals = {"kErrCoinLack", "kErrItemDataNotExist", "kErrFightFailure"};
    r.timeout = 60;
    // The callback refers to the test's local list, so the request must be answered or forgotten
    // before the test ends.
    r.onRefused = [&](game::WaitedRequests::Id, const std::string& key) { othersRefused.push_back(key); };
    return ledger.wait(std::move(r));
  };
  for (const char* key : {"kErrCoinLack", "kErrItemDataNotExist", "kErrFightFailure"}) {
    SCOPED_TRACE(key);
    othersRefused.clear();
    // The purchase is registered before the window opens, so it is the older request and must
    // receive the refusal.
    other();
    auto w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->waiting());
    refuse(key);
    EXPECT_EQ(othersRefused, std::vector<std::string>{key});
    EXPECT_TRUE(w->waiting()) << "the sweep still waits for its own answer";
    EXPECT_TRUE(pop->isOpen("SaoDangUI"));
    EXPECT_FALSE(shown(w->field("btn_close")));
    pop->removeWindowByName("SaoDangUI", true);
    frames(0.5);
    // This key is heard by a waiting copy sweep and is not in the purchase's list, so it shows
    // whether the removed window left its request behind.
    EXPECT_FALSE(ledger.hears("kErrCopyMopupTimesNotEnough")) << "a closed window waits for nothing";
  }

  othersRefused.clear();
  auto w = open();
  ASSERT_NE(w, nullptr);
  // The order is now reversed: the sweep is older and takes the refusal, while the purchase keeps
  // waiting.
  const auto after = other();
  refuse("kErrCoinLack");
  frames(0.5);
  // Lack of coin closes the window; other refusals leave it open with the close button.
  EXPECT_FALSE(pop->isOpen("SaoDangUI")) << "short of diamonds for the tickets: the sweep window goes";
  EXPECT_TRUE(othersRefused.empty());
  EXPECT_TRUE(ledger.waiting(after));
  ledger.forget(after);
}

// The sweep names itself: a copy sweep does not take a trial's refusal, and a sweep of no
// known kind holds no one.
TEST_F(SweepResults, EachSweepHearsItsOwnRefusalsAndAnUnknownOneHoldsNoOne) {
  auto w = open("copy");
  ASSERT_NE(w, nullptr);
  // The trial's key is not among those of a copy sweep, so the window must go on waiting until a
  // copy refusal arrives.
  refuse("kErrTrialTryCount");
  EXPECT_TRUE(w->waiting());
  EXPECT_FALSE(shown(w->field("btn_close")));
  refuse("kErrCopyStrengthNotEnought");
  EXPECT_FALSE(w->waiting());
  EXPECT_TRUE(shown(w->field("btn_close")));
  pop->removeWindowByName("SaoDangUI", true);
  frames(0.5);

  const std::size_t logged = errors().size();
  // An unknown name still opens the window but registers no wait, so the close button is there at
  // once and one error line names the sweep.
  w = open("arena");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->waiting());
  EXPECT_TRUE(shown(w->field("btn_close")));
  ASSERT_EQ(errors().size(), logged + 1);
  EXPECT_NE(errors().back().find("no sweep named 'arena'"), std::string::npos) << errors().back();
  pop->removeWindowByName("SaoDangUI", true);
  frames(0.5);
}

// --- the records window ----------------------------------------------------------------

class BossRecords : public BossWindows {
 protected:
  // Asks for the boss's records first and then shows the window, which therefore opens before the
  // reply and fills when it comes.
  std::shared_ptr<game::BossRecordUI> open(std::uint32_t monster) {
    core::command().run("copy load fightlog", {std::int64_t{monster}});
    core::command().run("ui show", {core::Value("BossRecordUI"), core::Value(std::int64_t{manager::SPECIAL})});
    frames(0.5);
    return std::dynamic_pointer_cast<game::BossRecordUI>(pop->getWindow("BossRecordUI"));
  }
  // The time is given as an age and turned into a server time, so the texts do not depend on when
  // the test runs.
  static trans::SCopyFightLog record(std::uint32_t fight, std::uint32_t age, const std::string& name) {
    const auto now = static_cast<std::uint32_t>(game::gameData().getServerTime());
    trans::SCopyFightLog r;
    r.copy_id = kNormalBoss;
    r.fight_id = fight;
    r.ack_level = 30;
    r.ack_name = name;
    r.log_time = now - age;
    return r;
  }
  // Counts the visible rows and not the size of the list, because an empty window is judged by
  // what the player sees.
  int visibleRows(const game::BossRecordUI& w) const {
    int n = 0;
    for (const auto& r : w.rows) n += r->isVisible() ? 1 : 0;
    return n;
  }
};

TEST_F(BossRecords, RowsAppearWhenTheListArrivesAndReplayOncePerTenSeconds) {
  auto w = open(kNormalBoss);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(link->count("PQCopyFightLogLoad"), 1u);
  EXPECT_EQ(visibleRows(*w), 0);
  trans::PRCopyFightLogLoad r;
  r.copy_id = kNormalBoss;
  // The first record's name carries a font tag, to show that a player's name is not read as
  // markup.
  r.list = {record(11, 3 * 3600 + 20 * 60, "[font=ZH_1]甲"), record(12, 60, "乙"), record(13, 90000, "丙")};
  link->deliver(r);
  ASSERT_EQ(visibleRows(*w), 3);
  EXPECT_EQ(w->rows.size(), 3u) << "rows 4 and 5 are never made";
  EXPECT_EQ(textOf(w->rows[0]->txt1), "LV.30");
  EXPECT_EQ(textOf(w->rows[0]->txt2), "[font=ZH_1]甲") << "a name is shown as it stands";
  EXPECT_EQ(textOf(w->rows[0]->txt3), "3时前");

  std::vector<std::int64_t> replays;
  core::command().bind("fight replay", [&](const core::Command::Args& a) {
    replays.push_back(a.at(0).intOr(0));
    return core::Value();
  });
  EXPECT_TRUE(w->rows[0]->onPlay());
  EXPECT_FALSE(w->rows[0]->onPlay()) << "the same row within 10 s";
  // The ten-second gap is kept for each row on its own, so the second row plays right after the
  // first. The command receives the fight ids 11 and 12.
  EXPECT_TRUE(w->rows[1]->onPlay());
  EXPECT_EQ(replays, (std::vector<std::int64_t>{11, 12}));
  core::eventMgr().dispatch(ET::FightRecordGet);
  frames(0.5);
  EXPECT_FALSE(pop->isOpen("BossRecordUI")) << "a replay closes the window";

  // Opening again runs the load command too, but the list is kept for this boss, so the request
  // count stays at 1.
  open(kNormalBoss);
  EXPECT_EQ(link->count("PQCopyFightLogLoad"), 1u) << "a list once received is not asked again";
}

// --- the centre experience bar ---------------------------------------------------------

TEST(ExpBarRules, FillAndChange) {
  struct Case {
    std::int64_t xp, max;
    double percent;
  } cases[] = {{40, 80, 50}, {120, 80, 100}, {5, 0, 100}, {-3, 80, 0}};
  // The fill is held between 0 and 100, so 120 of 80 shows a full bar. A maximum of 0 also counts
  // as full, which avoids the division.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(game::ExpBarUI::percentOf(c.xp, c.max), c.percent) << c.xp << "/" << c.max;
  // A step holds the two levels, the experience before and after, and the maximum. A single step
  // with equal experience changes nothing, but two steps count as a change even when neither moves
  // the experience, because a level was passed.
  EXPECT_FALSE(game::ExpBarUI::realChange({{3, 4, 10, 10, 100}}));
  EXPECT_TRUE(game::ExpBarUI::realChange({{3, 4, 10, 20, 100}}));
  EXPECT_TRUE(game::ExpBarUI::realChange({{3, 4, 10, 10, 100}, {4, 5, 0, 0, 120}}));
}

TEST_F(BossWindows, TheExpBarRunsEachStepPlaysQueuedGainsAndHandsOnToTheLevelUp) {
  int levelUps = 0;
  auto onLevelUp = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++levelUps; });
  core::eventMgr().addListener(ET::showLevelUp, onLevelUp);
  auto bar = game::ExpBarUI::create();
  // The bar plays in a running scene, as the head's effect layer is.
  std::shared_ptr<engine::Scene> scene = director->getRunningScene();
  if (!scene) {
    scene = engine::Scene::create();
    director->runWithScene(scene);
  }
  // The bar's timed steps need a running parent, so it is added to the running scene before
  // playEffect is called.
  scene->addChild(bar);
  ASSERT_TRUE(bar->isRunning());
  auto& team = t.root.get<game::TeamMgr>();
  team.levelUpActions.clear();
  bar->playEffect({{3, 4, 20, 100, 100}, {4, 5, 0, 30, 120}}, true);
  EXPECT_TRUE(bar->isVisible());
  bar->playEffect({{9, 10, 0, 1, 10}}, false);  // ignored while running
  // The first step fills from 20 to 100 of 100, so the bar stands at 100 percent while still
  // showing level 3.
  frames(0.3 + 0.5 + 0.05);
  EXPECT_EQ(textOf(bar->pre_lev), "3");
  EXPECT_NEAR(bar->left->getPercentage(), 100, 1e-6);
  // Both gains are queued while the bar is running, so they must wait for its own steps to end.
  team.levelUpActions.push_back({{4, 5, 30, 30, 120}});  // no change: skipped
  team.levelUpActions.push_back({{4, 5, 30, 60, 120}});
  frames(0.3 + 0.5 + 0.05);
  EXPECT_EQ(textOf(bar->pre_lev), "4");
  EXPECT_EQ(textOf(bar->after_lev), "5");
  // The second step ends at 30 of 120, which is 25 percent. The queued gain then goes on to 60 of
  // 120, or 50.
  EXPECT_NEAR(bar->left->getPercentage(), 25, 1e-6);
  frames(0.3 + 0.5 + 0.3);
  EXPECT_NEAR(bar->left->getPercentage(), 50, 1e-6) << "the queued gain plays at once";
  EXPECT_TRUE(team.levelUpActions.empty());
  // The level-up must not be announced while gains are still being played, though a level was
  // already passed in the first step.
  EXPECT_EQ(levelUps, 0);
  // With the queue empty the bar closes: it announces the level-up once, leaves its parent and
  // clears isAction.
  frames(0.3 + 0.5 + 0.3 + 0.2);
  EXPECT_EQ(levelUps, 1) << "closed: the level-up window may follow";
  EXPECT_EQ(bar->getParent(), nullptr);
  EXPECT_FALSE(bar->isAction);
  core::eventMgr().removeListener(ET::showLevelUp, onLevelUp);
}

}  // namespace
}  // namespace copy_test
