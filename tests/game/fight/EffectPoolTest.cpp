// Effect views attached to records: the pool of the frequent hit effects, the reference
// counts that load and drop effect files, and moves between layers.
#include <gtest/gtest.h>

#include <algorithm>

#include "ViewFixture.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightRecords.h"
#include "game/fight/struct/FightRole.h"

namespace fightview_test {
namespace {

using EffectPool = ViewWorld;

const std::string kHitFile = "image/armature/fight/effect/tx-shouji-shouji1/tx-shouji-shouji1.ExportJson";
const std::string kDaoFile = "image/armature/fight/effect/tx-dao-01/tx-dao-01.ExportJson";

// Makes a record that has no view yet; useEffect attaches one. The end time is a placeholder,
// since attaching a view computes it from the effect's frame count.
std::shared_ptr<f::EffectAnimation> record(ViewWorld& t, const char* style, double start = 0, double end = 1) {
  auto r = std::make_shared<f::EffectAnimation>();
  r->effect = t.files.getEffect(style);
  r->effectType = "physical1";
  r->startTime = start;
  r->endTime = end;
  return r;
}

// Hit effects are not destroyed when released. Their views leave the layer but stay in the list,
// marked as not in use, and a later record with the same style takes them over.
TEST_F(EffectPool, HitEffectsReuseParkedViewsWithoutLoading) {
  auto layer = engine::Node::create();
  auto a = record(*this, "tx-shouji-shouji1"), b = record(*this, "tx-shouji-shouji1");
  effects.useEffect(*a, layer, nullptr);
  effects.useEffect(*b, layer, nullptr);
  ASSERT_TRUE(a->uiEffect && b->uiEffect);
  // The first view is still in use, so the second record must get its own.
  EXPECT_NE(a->uiEffect, b->uiEffect);
  EXPECT_EQ(layer->getChildrenCount(), 2u);
  auto first = a->uiEffect, second = b->uiEffect;
  effects.unEffect(*a);
  effects.unEffect(*b);
  EXPECT_FALSE(a->uiEffect);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  ASSERT_EQ(effects.list.size(), 2u);
  auto parked = std::static_pointer_cast<v::UIFightEffect>(first);
  EXPECT_FALSE(parked->use);
  EXPECT_EQ(parked->type, "");  // so the next switch always applies

  // Remembered so that the check below can show that reuse requests no further file.
  std::size_t loads = pool.loaded.size();
  auto c = record(*this, "tx-shouji-shouji1"), d = record(*this, "tx-shouji-shouji1");
  effects.useEffect(*c, layer, nullptr);
  effects.useEffect(*d, layer, nullptr);
  // Parked views are handed out from the front of the list, so the one created first is reused
  // first.
  EXPECT_EQ(c->uiEffect, first);
  EXPECT_EQ(d->uiEffect, second);
  EXPECT_EQ(parked->type, "physical1");
  EXPECT_EQ(pool.loaded.size(), loads);
  EXPECT_EQ(effects.list.size(), 2u);
  EXPECT_TRUE(pool.removed.empty());
}

// A style outside the pool lives as long as its record: releasing it removes the view from the
// list and its parent, and the last reference also drops the file.
TEST_F(EffectPool, OtherEffectsGoWithTheirRecordAndDropTheirFile) {
  auto layer = engine::Node::create();
  auto r = record(*this, "tx-dao-01", 100, 1);
  effects.useEffect(*r, layer, nullptr);
  auto view = std::static_pointer_cast<v::UIFightEffect>(r->uiEffect);
  ASSERT_TRUE(view && view->view());
  // 10 frames at 40 frames/s; the item's scale 50 and the mirror.
  EXPECT_EQ(r->endTime, 100 + 10 * 25);
  // The item gives its scale in percent, so 50 becomes 0.5.
  EXPECT_EQ(view->view()->getScale(), 0.5);
  EXPECT_EQ(view->getItemX(), 7);
  EXPECT_EQ(effects.refCount("tx-dao-01"), 1);

  // A second use only moves the view.
  auto other = engine::Node::create();
  // The record already has a view, so it changes parent and no second one is made.
  effects.useEffect(*r, other, nullptr);
  EXPECT_EQ(r->uiEffect, view);
  EXPECT_EQ(view->getParent(), other);
  EXPECT_EQ(effects.list.size(), 1u);

  effects.unEffect(*r);
  EXPECT_TRUE(effects.list.empty());
  EXPECT_FALSE(view->getParent());
  EXPECT_EQ(effects.refCount("tx-dao-01"), 0);
  EXPECT_EQ(pool.removed, std::vector<std::string>{kDaoFile});

  effects.useEffect(*std::make_shared<f::EffectAnimation>(), layer, nullptr);  // no effect: nothing
  EXPECT_TRUE(effects.list.empty());
}

// The view object exists even if its armature could not be built, so it needs the same release as
// a working one. Three rounds would expose leftovers adding up in the list.
TEST_F(EffectPool, AViewWhoseArmatureFailedGoesWithItsRecord) {
  auto layer = engine::Node::create();
  for (int i = 0; i < 3; ++i) {
    auto r = record(*this, "tx-none");
    effects.useEffect(*r, layer, nullptr);
    auto view = std::static_pointer_cast<v::UIFightEffect>(r->uiEffect);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->view());
    effects.unEffect(*r);
    EXPECT_FALSE(r->uiEffect);
    EXPECT_FALSE(view->getParent());
  }
  EXPECT_TRUE(effects.list.empty());  // none piles up until the fight ends
  EXPECT_EQ(effects.refCount("tx-none"), 0);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// Each load adds one reference and each removal takes one away; the file is dropped when the count
// reaches 0, and further removals do nothing.
TEST_F(EffectPool, ReferenceCountsLoadAndRemoveFiles) {
  effects.loadResouce("tx-dao-01");
  effects.loadResouce("tx-dao-01");
  effects.removeResource("tx-dao-01");
  EXPECT_EQ(effects.refCount("tx-dao-01"), 1);
  EXPECT_TRUE(pool.removed.empty());
  effects.removeResource("tx-dao-01");
  effects.removeResource("tx-dao-01");  // at 0: nothing
  effects.removeResource("never");
  EXPECT_EQ(pool.removed, std::vector<std::string>{kDaoFile});
  // Both loads reach the pool, including the second one, when the count was already 1.
  EXPECT_EQ(std::count(pool.loaded.begin(), pool.loaded.end(), kDaoFile), 2);

  // A style from data stays a plain name inside the resource tree.
  effects.loadResouce("../../etc/passwd");
  // The name is refused with one error line and gets no reference, so there is nothing to remove
  // later.
  EXPECT_EQ(effects.refCount("../../etc/passwd"), 0);
  EXPECT_EQ(errors().size(), 1u);
}

// Covers the three ways to release: by style, by the effects a body names, and everything at once.
// The first two leave views in use alone; the last takes those too.
TEST_F(EffectPool, ParkedViewsOfABodyAndEverythingAtTheEndAreReleased) {
  auto layer = engine::Node::create();
  auto busy = record(*this, "tx-shouji-shouji1"), idle = record(*this, "tx-shouji-shouji1");
  effects.useEffect(*busy, layer, nullptr);
  effects.useEffect(*idle, layer, nullptr);
  effects.unEffect(*idle);
  // The body names "tx-dao-01%physical1" and two texts that are no effect references.
  effects.releaseByBody("tx-shouji-shouji1");
  EXPECT_EQ(effects.list.size(), 1u);
  EXPECT_EQ(effects.list[0], busy->uiEffect);

  auto dao = record(*this, "tx-dao-01");
  effects.useEffect(*dao, layer, nullptr);
  auto daoView = dao->uiEffect;
  effects.unEffect(*dao);
  EXPECT_EQ(effects.list.size(), 1u);
  effects.parseBody(files.getBody("tv-01"));
  EXPECT_EQ(effects.list.size(), 1u);  // the busy hit stays

  // The record "busy" was never released, yet its view has to leave the list and the layer as
  // well.
  effects.releaseAll();
  EXPECT_TRUE(effects.list.empty());
  EXPECT_TRUE(effects.map.empty());
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  EXPECT_NE(std::find(pool.removed.begin(), pool.removed.end(), kHitFile), pool.removed.end());
}

TEST_F(EffectPool, AnEffectWithoutParentGoesOnItsRolesFrontLayer) {
  f::Station station;
  f::FightRole role(station);
  auto view = models.useModel("tv-01");
  role.playerView = view;
  auto r = record(*this, "tx-dao-01");
  // Without a parent the view's place comes from the role, so the role must already have its
  // player view.
  effects.useEffect(*r, nullptr, &role);
  EXPECT_EQ(r->uiEffect->getParent(), view->sprite());
  // A record without a view has nothing to move, which is reported as false.
  EXPECT_FALSE(effects.changeLayer(*std::make_shared<f::EffectAnimation>(), view->backgroundLayer()));
  EXPECT_TRUE(effects.changeLayer(*r, view->backgroundLayer()));
  EXPECT_EQ(r->uiEffect->getParent(), view->backgroundLayer());
  // The effect hangs on a layer of the model, so it is taken off before the model is given back.
  effects.unEffect(*r);
  models.recoverModel(view, true);
}

}  // namespace
}  // namespace fightview_test
