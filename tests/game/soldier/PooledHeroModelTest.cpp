// The hero windows that show an animated hero borrow its view from the battle view's model
// pool and give it back when they close: the not-recruited detail, the hero tip popup, the
// hero-obtained popup and a single hero draw's result, one case each.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "SoldierFixture.h"
#include "game/fight/ports/LineUps.h"
#include "game/fight/view/ModelMgr.h"
#include "game/soldier/view/CardGet.h"
#include "game/soldier/view/SoldierGetUI.h"
#include "game/soldier/view/SoldierInfoNotGet.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "game/soldier/view/TipsSoldierUI.h"
#include "manager/TipsMgr.h"
#include "manager/ports/UnitModels.h"
#include "server/tables/HeroTables.h"
#include "support/ModelPool.h"

namespace {

using namespace soldier_test;
namespace fv = game::fight::view;

// The common line-up wears both bodies, so the hero windows' release of the unused views
// keeps them.
struct BothBodiesWorn final : game::fight::LineUps {
  std::vector<game::fight::LineUpUnit> entries(int) const override {
    return {{c::kAttrSoldier, 201, 1, std::nullopt}, {c::kAttrSoldier, 202, 2, std::nullopt}};
  }
  int type() const override { return kCommon; }
  std::vector<game::fight::LineUpUnit> editedAndOpposing() const override { return entries(kCommon); }
  std::optional<std::uint32_t> copyWarMap() const override { return std::nullopt; }
};

struct PooledHeroModelTest : SoldierFixture {
  PooledHeroModelTest() : SoldierFixture(true) {
    t.root.install<game::fight::LineUps>(std::make_unique<BothBodiesWorn>());
    t.root.installIfMissing<manager::ports::UnitModels, manager::ports::TableUnitModels>();
    t.root.installIfMissing<manager::TipsMgr, manager::TipsMgr>();
    models = &testing_support::installModelPool(t, {"a201", "a202"});
  }
  bool pooled(const engine::NodePtr& view, const std::string& style) {
    for (const auto& v : models->getStyleList(style))
      if (v == view) return true;
    return false;
  }
  fv::ModelMgr* models = nullptr;
};

TEST_F(PooledHeroModelTest, EachHeroWindowBorrowsThePooledViewAndGivesItBackOnClose) {
  struct Case {
    const char* window;
    const char* style;
    // Opens the window; gives the model view it shows.
    std::function<engine::NodePtr()> open;
  };
  const Case cases[] = {
      {"SoldierInfoNotGet", "a201",
       [this]() -> engine::NodePtr {
         game::soldier_view::openNotGetDetail(server::findSoldier(201), 2);
         seconds(0.5);
         auto w = std::dynamic_pointer_cast<game::SoldierInfoNotGet>(pop->getWindow("SoldierInfoNotGet"));
         return w ? w->styleView : nullptr;
       }},
      {"TipsSoldierUI", "a201",
       [this]() -> engine::NodePtr {
         core::command().run("ui show", {core::Value("TipsSoldierUI")});
         auto w = std::dynamic_pointer_cast<game::TipsSoldierUI>(pop->getWindow("TipsSoldierUI"));
         if (!w) return nullptr;
         w->setData(game::TipsSoldierUI::makeData(hero(9, 201, 5, 3, 1), trans::SFightExtAble{}), {});
         seconds(0.5);
         return w->styleView;
       }},
      {"SoldierGetUI", "a202",
       [this]() -> engine::NodePtr {
         game::SoldierData::soldierGetUI([] {}, 202, trans::S3UInt32{4, 5202, 20});
         seconds(0.5);
         auto w = std::dynamic_pointer_cast<game::SoldierGetUI>(pop->getWindow(game::SoldierGetUI::kName));
         return w ? w->styleView : nullptr;
       }},
      {"CardGet", "a201",
       [this]() -> engine::NodePtr {
         trans::PRAltarInfo info;
         info.info.free_count = 5;
         link->deliver(info);
         game::CardData::VirReward drawn;
         drawn.id_list = {101};
         drawn.reward_list = {{c::kCoinSoldier, 201, 1}};
         cards().virRewardData = drawn;
         cards().rewardProcc();
         seconds(0.05);
         // The hero-obtained popup comes first; the draw shows the hero once it closes.
         pop->removeWindowByName(game::SoldierGetUI::kName, true);
         seconds(0.5);
         auto w = std::dynamic_pointer_cast<game::CardGet>(pop->getWindow(game::CardGet::kName));
         return w ? w->styleView : nullptr;
       }},
  };
  login(account());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    engine::NodePtr view = c.open();
    ASSERT_TRUE(view) << "the window shows no model";
    auto role = std::dynamic_pointer_cast<fv::UIRoleForFight>(view);
    ASSERT_TRUE(role) << "not a view of the model pool";
    EXPECT_TRUE(pooled(view, c.style)) << "borrowed from the pool, under its body";
    EXPECT_TRUE(role->use);
    auto w = pop->getWindow(c.window);
    ASSERT_TRUE(w);
    bool inWindow = false;
    for (auto n = view->getParent(); n; n = n->getParent()) inWindow = inWindow || n == w;
    EXPECT_TRUE(inWindow) << "it stands in the window";

    pop->removeWindowByName(c.window, true);
    seconds(0.5);
    EXPECT_FALSE(role->use) << "the closed window kept its model";
    EXPECT_EQ(role->getParent(), nullptr);
    EXPECT_TRUE(pooled(view, c.style)) << "given back, not destroyed";
    // The next borrower of the body gets the same view.
    auto next = models->useModel(c.style);
    EXPECT_EQ(next, role);
    models->recoverModel(next);
  }
}

}  // namespace
