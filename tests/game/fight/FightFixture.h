/*
 * Sets up a small battle world in which tests put units on stations by hand and check what the
 * battle code asked of their views. The builders turn short argument lists into bodies, effects
 * and sounds, which refer to each other by style and flag and so must be changed together. The
 * fixture hands these to the services in the root, beside a view pool that lends FakeView objects
 * and records them. A test makes a side and a unit, fills a role with them, then reads the outcome
 * from the role or the pool.
 */
#pragma once
// A root with the battle view's pieces over small definitions made here, the design
// tables of tests/fixtures/fight/xls and a 1136 by 640 screen; views come from a
// recording pool so the roles' layers, bars and returns can be checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/FightViews.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/StaticDataMgr.h"
#include "support/TestRoot.h"
#include "trans/gen/Constants.h"

namespace fight_test {

namespace f = game::fight;
namespace tc = trans::consts;

// Remembers the last action, facing and quality it was given, and offers real nodes to attach
// things to. The front and back nodes are children of the main one, so moving that node carries
// both.
class FakeView final : public f::RoleView {
 public:
  explicit FakeView(std::string style) : style_(std::move(style)) {
    node_->addChild(front_);
    node_->addChild(back_);
  }
  engine::NodePtr node() const override { return node_; }
  engine::NodePtr sprite() const override { return front_; }
  engine::NodePtr backgroundLayer() const override { return back_; }
  std::string style() const override { return style_; }
  // A null body leaves the style as it was, yet the facing is still set.
  void init(const f::Body* body, bool mirror) override {
    if (body) style_ = body->style;
    facing = mirror;
  }
  void change(const f::Body* body, bool mirror) override { init(body, mirror); }
  void chnAction(std::string_view flag, bool mirror) override {
    action = std::string(flag);
    facing = mirror;
  }
  // Keeps the bar it hands out, so a test reads the same object the role got. The bar's node has
  // no parent yet; hanging it in the scene is left to the caller.
  std::shared_ptr<f::HpBar> initHp(std::uint32_t q) override {
    quality = q;
    bar = std::make_shared<f::HpBar>();
    bar->node = engine::Node::create();
    bar->width = 80;
    return bar;
  }
  // The node leaves the scene before the bar is dropped; without a bar the call changes nothing.
  void releaseHp() override {
    if (bar && bar->node) bar->node->removeFromParent();
    bar.reset();
  }
  void removeTouchHandler() override { ++touchRemoved; }

  std::string action;
  bool facing = false;
  std::uint32_t quality = 0;
  int touchRemoved = 0;
  std::shared_ptr<f::HpBar> bar;

 private:
  std::string style_;
  engine::NodePtr node_ = engine::Node::create();
  engine::NodePtr front_ = engine::Node::create();
  engine::NodePtr back_ = engine::Node::create();
};

class FakeViews final : public f::FightViews {
 public:
  // Makes a new view at each call, even when some have been returned, and uses nothing but the
  // style. The concrete type goes into lent so that tests can read the recorded fields.
  f::RoleViewPtr useModel(std::string_view style, std::uint32_t, std::string_view, std::uint32_t) override {
    auto v = std::make_shared<FakeView>(std::string(style));
    lent.push_back(v);
    return v;
  }
  // Both ways of giving a view back end in one list, and lent keeps its entry, so comparing the
  // two lists shows which views are still out.
  void recoverModel(const f::RoleViewPtr& view) override { returned.push_back(view); }
  void formationRecoverModel(const f::RoleViewPtr& view) override { returned.push_back(view); }
  void unRedNumber(const engine::NodePtr& n) override { numbers.push_back(n); }
  engine::NodePtr itemView(const trans::S3UInt32& coin) override {
    items.push_back(coin);
    return engine::Node::create();
  }

  std::vector<std::shared_ptr<FakeView>> lent;
  std::vector<trans::S3UInt32> items;  // what each dropped piece showed
  std::vector<f::RoleViewPtr> returned;
  std::vector<engine::NodePtr> numbers;
};

// Small definition records.
inline f::ActionEffect actionEffect(std::uint8_t index, std::vector<std::int16_t> shaft, std::string fire = "",
                                    std::string target = "") {
  f::ActionEffect ae;
  ae.index = index;
  // Effect names take the form style%flag: "tx-dao-01%hit" points to the item "hit" of the effect
  // "tx-dao-01" in testEffects().
  ae.fireEffect = std::move(fire);
  ae.targetEffect = std::move(target);
  ae.timeShaftDataList = std::move(shaft);
  return ae;
}
inline f::Action action(std::string flag, std::uint8_t count, std::vector<f::ActionEffect> effects = {}) {
  f::Action a;
  a.flag = std::move(flag);
  a.count = count;
  a.listEffect = std::move(effects);
  return a;
}
inline f::Body body(std::string style, std::vector<f::Action> actions, std::int16_t bodyX = 0,
                    std::int16_t bodyY = 80, std::int16_t footY = 10) {
  f::Body b;
  b.style = std::move(style);
  b.headY = 160;
  b.bodyX = bodyX;
  b.bodyY = bodyY;
  b.footY = footY;
  b.list = std::move(actions);
  return b;
}
inline f::EffectItem item(std::string flag, std::uint8_t count, std::uint8_t layer = 0, std::string binding = "",
                          std::int16_t coordX = 0) {
  f::EffectItem i;
  i.flag = std::move(flag);
  i.count = count;
  i.layer = layer;
  i.binding = std::move(binding);
  i.coordX = coordX;
  return i;
}
inline f::Effect effect(std::string style, std::vector<f::EffectItem> items) {
  f::Effect e;
  e.style = std::move(style);
  e.list = std::move(items);
  return e;
}

inline trans::SPhoneData testBodies() {
  trans::SPhoneData d;
  // Shared by the three actions that carry an effect; actionEffect() takes it by value, so each
  // ends up with its own copy.
  const std::vector<std::int16_t> oneHit{0, 100, 200, 300, 350, 550};
  d.list = {
      body("zs-01", {action("stand", 12), action("dead", 10), action("bruise", 8),
                     action("physical1", 20, {actionEffect(0, oneHit, "tx-huoqiu-01%fly", "tx-dao-01%hit")})}),
      body("fs-01", {action("stand", 12)}, 30, 90),
      body("gw-01", {action("stand", 12)}),
      body("boss-01", {action("stand", 12)}, 0, 110, 40),
      body("boss-02", {action("stand", 12)}),
      body("gw-03", {action("stand", 12), action("call1", 20, {actionEffect(0, oneHit, "", "szf-tx-01%physical1")})}),
      body("tt-huo2", {action("stand", 12), action("faguang", 10, {actionEffect(0, oneHit, "tx-huoqiu-01%fly", "tx-dao-01%hit")})}),
      body("tt-huo5", {action("stand", 12)}),
      body("tt-shui1", {action("stand", 12)}),
      body("moren-model", {action("stand", 12)}),
      body("moren-change", {action("stand", 12)}),
  };
  return d;
}

inline trans::SEffectData testEffects() {
  trans::SEffectData d;
  // The "hit" of "tx-dao-01" binds to the "glow" of "tx-bind", which binds back to it, so code
  // that follows bindings needs a stop of its own. "BUFF-none" is a style that exists but has no
  // items.
  d.DataList = {
      effect("tx-dao-01", {item("hit", 10, 0, "tx-bind%glow"), item("back", 6, 1)}),
      effect("tx-bind", {item("glow", 4, 0, "tx-dao-01%hit")}),
      effect("tx-huoqiu-01", {item("fly", 8, 0, "", 40)}),
      effect("szf-tx-01", {item("physical1", 16)}),
      effect("tx-fuhuo-01", {item("physical7", 24)}),
      effect("BUFF-hudun", {item("loop", 10, 1), item("once", 10)}),
      effect("BUFF-xuanyun", {item("loop", 16)}),
      effect("BUFF-none", {}),
      effect("tx-jinengshifang01", {item("physical1", 20)}),
      effect("tx-area", {item("fly", 8), item("hit", 12)}),
  };
  return d;
}

inline trans::SSoundData testSounds() {
  trans::SSoundData d;
  trans::SBodySound s;
  s.style = "zs-01";
  s.soundList = {{5, 0, "zs_dead"}, {4, 0, "zs_action"}};
  trans::STimeShaftSound ts;
  ts.flag = "physical1";
  // Flag and index repeat those of the physical1 effect of "zs-01" in testBodies(); they have to
  // stay equal for the sounds to belong to that effect.
  ts.effectIndex = 0;
  // The last two entries share their first number and differ in the second, so keeping one entry
  // per first number would lose a sound.
  ts.list = {{1, 0, "zs_ack"}, {2, 40, "zs_fire"}, {2, 90, "zs_fire2"}};
  s.dataList = {ts};
  d.list = {s};
  return d;
}

class FightFixture : public ::testing::Test {
 protected:
  FightFixture() : FightFixture(testBodies(), testEffects()) {}
  // Over other definitions (a test's own bodies and effects beside the usual ones).
  FightFixture(trans::SPhoneData bodies, trans::SEffectData effects) {
    world.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_FIXTURES "/fight"},
                                    std::filesystem::temp_directory_path());
    world.root.emplace<server::StaticDataMgr>();
    files = &world.root.emplace<f::FightFileMgr>(std::move(bodies), std::move(effects), testSounds());
    data = &world.root.emplace<f::FightData>(1136, 640);
    // Takes the station list from FightData, which therefore has to be made first.
    roles = &world.root.emplace<f::FightRoleMgr>(data->stationList);
    mgr = &world.root.emplace<f::FightDataMgr>();
    views = &world.root.install<f::FightViews>(std::make_unique<FakeViews>());
  }

  static trans::SFightPlayerInfo side(std::uint16_t camp, std::uint16_t attr = tc::kAttrPlayer) {
    trans::SFightPlayerInfo p;
    p.camp = camp;
    p.attr = attr;
    // Gives 1000 for camp 1 and 2000 for camp 2, so the two sides differ in guid as well.
    p.player_guid = camp * 1000;
    return p;
  }
  // The default of 500 out of 800 hp leaves room for both damage and healing to show.
  static trans::SFightSoldier unit(std::uint32_t guid, std::uint32_t attr, std::uint32_t id, std::uint32_t index,
                                   std::uint32_t hp = 500, std::uint32_t maxHp = 800) {
    trans::SFightSoldier u;
    u.guid = guid;
    u.attr = static_cast<std::uint16_t>(attr);
    u.soldier_id = id;
    u.fight_index = index;
    u.hp = hp;
    u.last_ext_able.hp = maxHp;
    u.rage = 30;
    u.quality = 4;
    return u;
  }
  // Fills the role at the side and index of the unit.
  f::FightRole& fill(const trans::SFightPlayerInfo& p, const trans::SFightSoldier& u) {
    // One array holds both sides: index 3 is role 3 for camp 1 and role 3 + 9 = 12 for camp 2.
    f::FightRole& r = (*roles)[static_cast<int>(u.fight_index) + (p.camp == 2 ? 9 : 0)];
    r.init(p, u);
    return r;
  }

  // Owns the services; the pointers below only borrow them and are good for as long as it lives.
  testing_support::TestRoot world;
  f::FightFileMgr* files = nullptr;
  f::FightData* data = nullptr;
  f::FightRoleMgr* roles = nullptr;
  f::FightDataMgr* mgr = nullptr;
  FakeViews* views = nullptr;
};

}  // namespace fight_test
