// The rename window with its random names, the forced first rename and its ends, the
// gift-code window, and the record of the last level-up shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountFixture.h"
#include "core/Config.h"
#include "game/player/NameRandom.h"
#include "game/player/TeamData.h"
#include "game/player/TeamRename.h"
#include "game/player/ports/AccountPorts.h"
#include "game/player/view/CDKeyUI.h"
#include "game/player/view/RenameUI.h"
#include "game/session/WaitedRequests.h"

namespace {

using account_test::AccountFixture;
using game::CDKeyUI;
using game::RenameUI;
namespace err = trans::err;

// Another feature's request on the ledger that could take what the tested request takes:
// the same reply kind, the same refusal keys and a wait as long. The ledger gives an answer
// to the oldest request that can take it, so one sent just after the tested request shows
// that an answer was the tested request's own, and one sent just before, with the same
// wait, that the tested request outlives another's time-out.
struct Alike {
  Alike(std::string reply, std::vector<std::string> refusals, double timeout) {
    game::WaitedRequests::Request r;
    r.feature = "alike";
    r.replies = {std::move(reply)};
    r.refusals = std::move(refusals);
    r.timeout = timeout;
    id = game::waitedRequests().wait(std::move(r));
  }
  ~Alike() { game::waitedRequests().forget(id); }
  Alike(const Alike&) = delete;
  Alike& operator=(const Alike&) = delete;
  bool waiting() const { return game::waitedRequests().waiting(id); }
  game::WaitedRequests::Id id = 0;
};

struct RenameTest : AccountFixture {
  void names(const std::string& json) {
    std::filesystem::create_directories(files / "cbm");
    core::FileUtils::writeFile(files / "cbm/name.json", json);
  }
  std::shared_ptr<RenameUI> openRename() { return open<RenameUI>("RenameUI"); }
  void renamedTo(const std::string& name) {
    trans::PRTeamChangeName r;
    r.name = name;
    link->deliver(r);
    frames(40);
  }
  void relogin(trans::SUserData user) {
    core::eventMgr().dispatch(core::EventType::UserLogout);
    loginWith(user);
  }
};

TEST_F(RenameTest, ConfirmSendsOnlyANewAcceptableNameThePlayerCanPayFor) {
  struct Case {
    const char* what;
    std::uint32_t renames;
    std::uint32_t gold;
    std::string text;
    std::string tip;  // "" for none
    bool sends;
  };
  const Case cases[] = {
      {"empty", 0, 0, "", RenameUI::kNoName, false},
      {"unchanged", 0, 0, "老玩家", "", false},
      {"first is free", 0, 0, "新名字", "", true},
      {"diamonds short", 1, 99, "新名字", "钻石不足", false},
      {"banned word", 1, 100, "山蛋王", RenameUI::kBadName, false},
      {"paid", 1, 100, "新名字", "", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto user = account();
    user.team.change_name_count = k.renames;
    user.coin.gold = k.gold;
    relogin(user);
    auto w = openRename();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->input->getText(), "老玩家");
    EXPECT_EQ(w->field("img_free")->isVisible(), k.renames == 0);
    EXPECT_EQ(w->field("img_cost")->isVisible(), k.renames != 0);
    EXPECT_EQ(w->field("img_gold")->isVisible(), k.renames != 0);
    link->clearSent();
    tips->errors.clear();
    w->input->setText(k.text);
    tap(w->field("btn_confirm"));
    EXPECT_EQ(tips->errors,
              k.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.tip});
    EXPECT_EQ(link->count("PQTeamChangeName"), k.sends ? 1u : 0u);
    if (k.sends && link->count("PQTeamChangeName") == 1) {
      EXPECT_EQ(link->last<trans::PQTeamChangeName>()->name, k.text);
    }

    pop->removeWindowByName("RenameUI", true);
    frames(40);
  }
  EXPECT_TRUE(trailed("[RenameUI] click [btn_confirm]"));
}

// The rename waits on the ledger: its refusal ends it and still reaches the red tip; its
// answer ends it; unanswered, its own time-out ends it. Another feature's request that could
// take the same answers is left its own: sent after the rename, it keeps its wait through
// the rename's refusal and reply; sent before with as long a wait, its time-out leaves the
// rename waiting.
TEST_F(RenameTest, ARenameEndsByItsOwnAnswerRefusalOrTimeOut) {
  relogin(account());
  auto w = openRename();
  ASSERT_NE(w, nullptr);
  auto& ledger = game::waitedRequests();
  auto confirm = [&](const char* name) {
    w->input->setText(name);
    tap(w->field("btn_confirm"));
    return ledger.count("rename");
  };
  auto alike = [] {
    return std::make_unique<Alike>("PRTeamChangeName", std::vector<std::string>{"kErrTeamNameHave"},
                                   RenameUI::kAnswerWait);
  };
  // A name taken, too long or not allowed: each refusal ends the rename at once.
  for (std::uint32_t key : {err::kErrTeamNameHave, err::kErrTeamNameLong, err::kErrTeamNameInvalid}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(confirm("新名字"), 1u);
    trans::PRSystemErrCode refused;
    refused.err_no = key;
    link->deliver(refused);
    frames(1);
    EXPECT_EQ(ledger.count("rename"), 0u);
  }
  ASSERT_EQ(confirm("新名字"), 1u);
  auto after = alike();
  trans::PRSystemErrCode taken;
  taken.err_no = err::kErrTeamNameHave;
  link->deliver(taken);
  frames(1);
  EXPECT_EQ(ledger.count("rename"), 0u);
  EXPECT_EQ(tips->errors.back(), game::TeamRename::kNameTaken);
  EXPECT_TRUE(after->waiting()) << "the refusal ended the request after the rename";
  after.reset();

  auto before = alike();
  frames(20, 0.05);  // a second
  ASSERT_EQ(confirm("新名字二"), 1u);
  frames(static_cast<int>(RenameUI::kAnswerWait / 0.05) - 10, 0.05);
  EXPECT_FALSE(before->waiting());
  EXPECT_EQ(ledger.count("rename"), 1u) << "the earlier request's time-out ended the rename";
  frames(12, 0.05);
  EXPECT_EQ(ledger.count("rename"), 0u);
  before.reset();

  ASSERT_EQ(confirm("新名字三"), 1u);
  after = alike();
  renamedTo("新名字三");
  EXPECT_EQ(ledger.count("rename"), 0u);
  EXPECT_TRUE(after->waiting()) << "the reply ended the request after the rename";
}

TEST_F(RenameTest, TypingStopsAtEighteenBytesOnACharacterBoundary) {
  loginWith(account());
  auto w = openRename();
  ASSERT_NE(w, nullptr);
  w->input->setText("");
  w->input->typeText("一二三四五六七");
  EXPECT_EQ(w->input->getText(), "一二三四五六");
  w->input->typeText("a");
  EXPECT_EQ(w->input->getText(), "一二三四五六");
}

TEST_F(RenameTest, AForcedRenameStaysUntilItSucceedsAndEndsWithItsWindowOrLogin) {
  auto user = account();
  loginWith(user);
  core::command().run("team rename check");
  frames(40);
  ASSERT_TRUE(pop->isOpen("RenameUI"));
  EXPECT_TRUE(game::teamData().forceRename);
  auto w = std::dynamic_pointer_cast<RenameUI>(pop->getWindow("RenameUI"));
  tap(w->field("btn_cancel"));
  frames(40);
  EXPECT_TRUE(pop->isOpen("RenameUI"));
  EXPECT_FALSE(pop->removeWindowByName("RenameUI"));  // a tap outside, the back key

  core::eventMgr().dispatch("kErrTeamNameHave", core::Value("name taken"));
  EXPECT_EQ(tips->errors, std::vector<std::string>{"名字已存在"});
  EXPECT_TRUE(pop->isOpen("RenameUI"));

  renamedTo("新名字");
  EXPECT_FALSE(pop->isOpen("RenameUI"));
  EXPECT_FALSE(game::teamData().forceRename);
  EXPECT_EQ(data->simple()->name, "新名字");
  EXPECT_EQ(game::TeamData::getChangeNameCount(), 1u);
  EXPECT_EQ(floated(), std::vector<std::string>{"恭喜你，改名成功"});
  // Renamed before: the check does nothing.
  core::command().run("team rename check");
  frames(40);
  EXPECT_FALSE(pop->isOpen("RenameUI"));

  // The window manager closing the forced window ends the forced rename; so does a logout.
  relogin(user);
  core::command().run("team rename check");
  frames(40);
  ASSERT_TRUE(game::teamData().forceRename);
  pop->removeAllWindow();
  frames(40);
  EXPECT_FALSE(game::teamData().forceRename);
  core::command().run("team rename check");
  frames(40);
  ASSERT_TRUE(game::teamData().forceRename);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(game::teamData().forceRename);
}

TEST_F(RenameTest, TheRollRedrawsRefusedNamesAndPutsTheFirstGoodOneInTheField) {
  names(R"({"1": ["青", "坏"], "2": ["山"], "3": ["客", "蛋"]})");
  // 坏山蛋 holds a banned word; the redraw gives 青山客.
  auto sequence =
      std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.9, 0, 0.9, 0, 0, 0});
  auto& source = *sequence;
  random->inner = std::move(sequence);
  loginWith(account());
  auto w = openRename();
  ASSERT_NE(w, nullptr);
  tap(w->field("btn_roll"));
  EXPECT_EQ(w->input->getText(), "青山客");
  EXPECT_EQ(source.draws(), 6u);
  EXPECT_TRUE(trailed("[RenameUI] click [btn_roll]"));
}

// The name lists alone, on a root whose only data files are the test's own.
struct NameListsTest : ::testing::Test {
  const std::filesystem::path files = testing_support::scratchDir("name-lists");
  testing_support::TestRoot t;
  core::SequenceRandomSource* source = nullptr;
  NameListsTest() {
    std::filesystem::create_directories(files / "cbm");
    core::FileUtils::writeFile(files / "cbm/badword.txt", "山蛋\n");
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{files}, files / "w/");
    t.root.emplace<core::Debug>();
    t.root.emplace<core::WordFilter>();
    source = &t.root.install<core::RandomSource>(
        std::make_unique<core::SequenceRandomSource>(std::vector<double>{0}));
  }
  ~NameListsTest() override {
    std::error_code ec;
    std::filesystem::remove_all(files, ec);
  }
};

TEST_F(NameListsTest, ListsThatCannotMakeANameGiveNoneAndTheBadOnesSaySo) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    bool logged;
  };
  const Case cases[] = {
      {"no file", std::nullopt, true},
      {"not JSON", "{\"1\": [", true},
      {"not an object", "[1, 2, 3]", true},
      {"a list missing", R"({"1": ["青"], "2": ["山"]})", true},
      {"a list empty", R"({"1": ["青"], "2": [], "3": ["客"]})", false},
      {"a part no text", R"({"1": ["青"], "2": [7], "3": ["客"]})", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove(files / "cbm/name.json");
    if (k.file) core::FileUtils::writeFile(files / "cbm/name.json", *k.file);
    const std::size_t before = t.printedOn("error").size();
    game::NameRandom names;
    EXPECT_EQ(names.getRandomName(), "");
    EXPECT_EQ(t.printedOn("error").size() > before, k.logged);
  }
  core::FileUtils::writeFile(files / "cbm/name.json", R"({"1": ["青"], "2": ["山"], "3": ["客"]})");
  game::NameRandom names;
  EXPECT_EQ(names.getRandomName(), "青山客");
  EXPECT_EQ(names.getRandomName(), "青山客");
  EXPECT_TRUE(names.hasInit);
}

TEST_F(RenameTest, WhenEveryDrawIsRefusedTheRollGivesUpAndLeavesTheFieldAlone) {
  names(R"({"1": ["山"], "2": ["蛋"], "3": ["客"]})");
  auto sequence = std::make_unique<core::SequenceRandomSource>(std::vector<double>{0});
  auto& source = *sequence;
  random->inner = std::move(sequence);
  loginWith(account());
  auto w = openRename();
  ASSERT_NE(w, nullptr);
  tap(w->field("btn_roll"));
  EXPECT_EQ(w->input->getText(), "老玩家");
  EXPECT_EQ(source.draws(), 3u * game::NameRandom::kMaxDraws);
}

// --- the gift-code window --------------------------------------------------------------

struct Pasteboard final : game::ports::AccountDevicePort {
  std::string text;
  std::string pasteString() const override { return text; }
};

struct GiftCodeTest : AccountFixture {
  std::shared_ptr<CDKeyUI> openGift() { return open<CDKeyUI>("CDKeyUI"); }
  void result(std::uint32_t code) {
    trans::PRPresentGlobalTake r;
    r.err_code = code;
    link->deliver(r);
    frames(1);
  }
  std::string errLine(const CDKeyUI& w) { return textOf(w.txtErr); }
};

TEST_F(GiftCodeTest, OneCodeWaitsAtATimeAndEachRefusalSaysWhy) {
  loginWith(account());
  auto w = openGift();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->input->getPlaceHolder(), "请输入激活码");
  tap(w->field("btn_confirm"));
  EXPECT_EQ(tips->errors, std::vector<std::string>{"请输入激活码"});
  EXPECT_EQ(link->count("PQPresentGlobalTake"), 0u);

  w->input->setText("GIFT-0001");
  tap(w->field("btn_confirm"));
  tap(w->field("btn_confirm"));
  EXPECT_EQ(link->count("PQPresentGlobalTake"), 1u);
  EXPECT_EQ(link->last<trans::PQPresentGlobalTake>()->code, "GIFT-0001");
  EXPECT_EQ(link->last<trans::PQPresentGlobalTake>()->platform, "");

  struct Case {
    std::uint32_t code;
    std::string text;
  };
  const Case cases[] = {
      {err::kErrPresentSame, "已经领取过相同的礼包"}, {err::kErrPresentNoExist, "激活码错误"},
      {err::kErrPresentTaken, "激活码已经被使用"},    {err::kErrPresentCodeEmpty, "激活码不能为空"},
      {err::kErrPresentLimitLevel, "激活码错误"},     {12345, "激活码错误"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    result(k.code);
    EXPECT_EQ(errLine(*w), k.text);
    EXPECT_EQ(w->input->getText(), "GIFT-0001");
    EXPECT_TRUE(pop->isOpen("CDKeyUI"));
    tap(w->field("btn_confirm"));  // no longer waiting
  }
  EXPECT_EQ(link->count("PQPresentGlobalTake"), 1u + std::size(cases));
  w->input->typeText("2");
  EXPECT_EQ(errLine(*w), "");  // typing clears the line

  result(0);
  frames(40);
  EXPECT_FALSE(pop->isOpen("CDKeyUI"));
  EXPECT_EQ(floated(), std::vector<std::string>{"礼包兑换成功"});
}

// A code without a result frees the field at its own time-out, not at another request's
// with as long a wait sent a second before it; a result after it is still shown in the open
// window, and it is the code's own: a request after it that could take it keeps its wait.
TEST_F(GiftCodeTest, ACodeWithoutAResultFreesTheFieldAtItsOwnTimeOut) {
  loginWith(account());
  auto w = openGift();
  ASSERT_NE(w, nullptr);
  auto before = std::make_unique<Alike>("PRPresentGlobalTake", std::vector<std::string>{},
                                        CDKeyUI::kAnswerWait);
  frames(20, 0.05);  // a second
  w->input->setText("GIFT-0001");
  tap(w->field("btn_confirm"));
  ASSERT_EQ(link->count("PQPresentGlobalTake"), 1u);
  frames(static_cast<int>(CDKeyUI::kAnswerWait / 0.05) - 4, 0.05);
  EXPECT_FALSE(before->waiting());
  tap(w->field("btn_confirm"));
  EXPECT_EQ(link->count("PQPresentGlobalTake"), 1u)
      << "the earlier request's time-out freed the field";
  frames(8, 0.05);
  tap(w->field("btn_confirm"));
  EXPECT_EQ(link->count("PQPresentGlobalTake"), 2u);
  Alike after("PRPresentGlobalTake", {}, CDKeyUI::kAnswerWait);
  result(err::kErrPresentTaken);
  EXPECT_EQ(errLine(*w), "激活码已经被使用");
  EXPECT_EQ(game::waitedRequests().count("gift code"), 0u);
  EXPECT_TRUE(after.waiting()) << "the result ended the request after the code";
}

TEST_F(GiftCodeTest, APasteIsCutToFiftyBytesOnACharacterBoundary) {
  auto& board = *t.root.provide<game::ports::AccountDevicePort>(std::make_unique<Pasteboard>());
  std::string longCode;
  for (int i = 0; i < 20; ++i) longCode += "码";  // 60 bytes
  board.text = longCode;
  loginWith(account());
  auto w = openGift();
  ASSERT_NE(w, nullptr);
  result(err::kErrPresentNoExist);
  tap(w->field("btn_paste"));
  EXPECT_EQ(w->input->getText(), longCode.substr(0, 48));
  EXPECT_EQ(errLine(*w), "");
}

}  // namespace
