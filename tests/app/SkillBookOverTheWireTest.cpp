// The demo account's skill books against the stand-in game server, after the whole road
// into the main city: the first hero wears its held book, is fed quality xp and steps up;
// the second hero's book is made by the one-tap chain from pages (two scrolls first, then
// the book), which the hero, below the book's level, cannot wear yet; and a hero is
// recruited with the soul stones held.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "game/player/ItemData.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/view/SkillBookMergeUI.h"
#include "game/soldier/view/SoldierInfo.h"
#include "manager/PopMgr.h"

namespace {

namespace c = trans::consts;

struct SkillBookOverTheWireTest : testing_support::DemoWorld {
  SkillBookOverTheWireTest() : DemoWorld("skillbook_e2e") {}

  manager::PopMgr& pop() { return *client->services().find<manager::PopMgr>(); }
  std::shared_ptr<game::SkillBookMergeUI> openBook(std::uint32_t book, std::uint32_t guid) {
    game::ports::heroWindowsPort().showSkillBookMerge(book, guid);
    std::shared_ptr<game::SkillBookMergeUI> w;
    until([&] {
      w = std::dynamic_pointer_cast<game::SkillBookMergeUI>(pop().getWindow(game::SkillBookMergeUI::kName));
      return w && w->level_rich_text != nullptr;  // refreshed and listening
    });
    return w;
  }
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(SkillBookOverTheWireTest, WearABookStepUpAndMergeABookByTheChain) {
  ASSERT_TRUE(intoTheCity());

  // Hero 1 (level 10) wears the quality-1 book it holds.
  auto w = openBook(70101, 1);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->btn_usage, game::skillbook_rules::kUsageEquip);
  w->equipSkill();
  ASSERT_TRUE(answered("PQItemEquipSkill 70101: PRItemEquipSkill hero 1"));
  ASSERT_TRUE(until([&] { return !pop().isOpen(game::SkillBookMergeUI::kName); }));
  ASSERT_TRUE(until([] { return game::ItemData::getSoldierSkillBook(1) != nullptr; }));

  // Ten quality-xp items fill the quality's 100 xp, and the step-up follows.
  game::soldier_view::openHeroDetail(*game::SoldierData::getSoldier(1), 0);
  std::shared_ptr<game::SoldierInfo> info;
  ASSERT_TRUE(until([&] {
    info = std::dynamic_pointer_cast<game::SoldierInfo>(pop().getWindow("SoldierInfo"));
    return info && info->stepCon && info->bookId == 70101 && info->bookCue.empty() && !info->cacheStep.empty();
  }));
  info->stepUseItemById(71001, 10);
  info->onStepUp();
  ASSERT_TRUE(answered("PQSoldierQualityAddXp 1: PRSoldierSet quality xp 100"));
  ASSERT_TRUE(answered("PQSoldierQualityUp 1: PRSoldierSet quality 2"));
  EXPECT_TRUE(until([] { return game::SoldierData::getSoldier(1)->quality == 2; }));
  EXPECT_TRUE(until([] { return game::ItemData::getSoldierSkillBook(1) == nullptr; }));
  pop().removeWindowByName("SoldierInfo", true);

  // Hero 2's book: six pages make two scrolls, two scrolls the book.
  w = openBook(70103, 2);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->btn_usage, game::skillbook_rules::kUsageMerge);
  w->onMainButton();
  w->onMerge();
  ASSERT_TRUE(answered("PQItemMerge 102 x2: PRItemMerge"));
  ASSERT_TRUE(answered("PQItemMerge 101 x1: PRItemMerge"));
  ASSERT_TRUE(until([&] { return w->btn_usage == game::skillbook_rules::kUsageEquip && !w->recurseMergeTarget; }));
  EXPECT_EQ(game::ItemData::getItemCount(70902), 0);
  EXPECT_EQ(game::ItemData::getItemCount(70103), 1);
  EXPECT_EQ(saidCount("PQItemMerge"), 2u);

  // Level 8 of the 10 the book needs: nothing is sent.
  w->equipSkill();
  ASSERT_TRUE(quiet());
  EXPECT_EQ(saidCount("PQItemEquipSkill"), 1u);
  EXPECT_TRUE(pop().isOpen(game::SkillBookMergeUI::kName));
  pop().removeWindowByName(game::SkillBookMergeUI::kName, true);

  // The forty stones of the first recruit row bring its hero; a second try is refused.
  run("soldier recruit", {1});
  ASSERT_TRUE(answered("PQSoldierRecruit 1: PRSoldierRecruit hero 5"));
  EXPECT_TRUE(until([] { return game::SoldierData::getSoldierBySId(10105) != nullptr; }));
  EXPECT_EQ(game::ItemData::getItemCount(20105), 10);
  run("soldier recruit", {1});
  EXPECT_TRUE(answered("PQSoldierRecruit: refused (hero owned)"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
