#pragma once
// A display world for the fight views: the engine ticking the timers, the shipped
// resources behind small fixtures (a model "tv-01" whose movements the tests know, the
// design rows under tests/fixtures/fightview), the fight's definitions made here, the
// number, text, effect and model pools, and an effect pool that records what is loaded
// and removed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "server/StaticDataMgr.h"
#include "ui/DisplayTestRoot.h"

namespace fightview_test {

namespace f = game::fight;
namespace v = game::fight::view;

class RecordingEffectPool final : public display::ports::EffectPool {
 public:
  void loadArmatureFileInfo(const std::string& file, int kind, const std::string& owner) override {
    loaded.push_back(file);
    inner.loadArmatureFileInfo(file, kind, owner);
  }
  void removeArmature(const std::string& file) override { removed.push_back(file); }
  void releaseWindow(const std::string&) override {}
  std::vector<std::string> loaded, removed;
  display::ports::DefaultEffectPool inner;
};

inline f::Action act(std::string flag, std::uint8_t count, std::uint8_t play = 0,
                     std::vector<f::ActionEffect> effects = {}) {
  f::Action a;
  a.flag = std::move(flag);
  a.count = count;
  a.play = play;
  a.listEffect = std::move(effects);
  return a;
}

inline trans::SPhoneData viewBodies() {
  f::Body b;
  b.style = "tv-01";
  b.footX = 4;
  b.footY = 10;
  b.headY = 150;
  b.scale = 80;
  b.list = {act("stand", 4), act("sway", 5, 1), act("physical1", 10), act("dead", 8), act("slow", 3)};
  f::ActionEffect ae;
  ae.ackEffect = "tx-dao-01%physical1";
  ae.fireEffect = "bad";
  ae.targetEffect = "a%b%c";
  b.list[2].listEffect = {ae};
  f::Body totem = b;
  totem.style = "tt-tv1";
  totem.list = {act("stand", 6)};
  f::Body missing = b;
  missing.style = "no-file";
  trans::SPhoneData d;
  d.list = {b, totem, missing};
  return d;
}

inline trans::SEffectData viewEffects() {
  auto effect = [](std::string style, std::string flag, std::int16_t scale) {
    f::EffectItem i;
    i.flag = std::move(flag);
    i.scale = scale;
    i.coordX = 7;
    i.coordY = -3;
    f::Effect e;
    e.style = std::move(style);
    e.list = {i};
    return e;
  };
  trans::SEffectData d;
  // Both shipped armatures play "physical1" (10 frames at 40 frames/s for tx-dao-01).
  // "tx-none" has no armature shipped: its views stay empty.
  d.DataList = {effect("tx-shouji-shouji1", "physical1", 100), effect("tx-dao-01", "physical1", 50),
                effect("tx-none", "physical1", 100)};
  return d;
}

struct ViewWorld : ::testing::Test {
  display_test::DisplayRoot w;
  engine::armature::ArmatureDataManager& armatures = w.t.root.emplace<engine::armature::ArmatureDataManager>();
  RecordingEffectPool& pool = static_cast<RecordingEffectPool&>(
      w.t.root.install<display::ports::EffectPool>(std::make_unique<RecordingEffectPool>()));
  server::StaticDataMgr& tables = w.t.root.emplace<server::StaticDataMgr>();
  f::FightFileMgr& files = w.t.root.emplace<f::FightFileMgr>(viewBodies(), viewEffects(), trans::SSoundData{});
  v::FightNumberMgr& numbers = w.t.root.emplace<v::FightNumberMgr>();
  v::FightTextMgr& texts = w.t.root.emplace<v::FightTextMgr>();
  v::FightEffectMgr& effects = w.t.root.emplace<v::FightEffectMgr>();
  v::ModelMgr& models = w.t.root.emplace<v::ModelMgr>();

  ViewWorld() {
    w.files.addSearchPath(GC_FIXTURES "/fightview", true);
    w.director.getSpriteFrameCache().addSpriteFrames("image/share/SharedSource.plist");
  }
  ~ViewWorld() override {
    numbers.releaseAll();
    texts.releaseAll();
    texts.releaseReward();
    effects.releaseAll();
  }

  std::vector<std::string> errors() const { return w.t.printedOn("error"); }
};

}  // namespace fightview_test
