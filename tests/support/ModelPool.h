#pragma once
// The battle view's own model pool over bodies made here: each style a body of scale 100
// with a four-frame stand, no effects or sounds.
#include <initializer_list>

#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "support/TestRoot.h"

namespace testing_support {

inline game::fight::view::ModelMgr& installModelPool(TestRoot& t, std::initializer_list<const char*> styles) {
  trans::SPhoneData bodies;
  for (const char* style : styles) {
    game::fight::Body b;
    b.style = style;
    b.scale = 100;
    game::fight::Action stand;
    stand.flag = "stand";
    stand.count = 4;
    b.list = {stand};
    bodies.list.push_back(b);
  }
  t.root.emplace<game::fight::FightFileMgr>(bodies, trans::SEffectData{}, trans::SSoundData{});
  t.root.emplace<game::fight::view::FightNumberMgr>();
  return t.root.emplace<game::fight::view::ModelMgr>();
}

}  // namespace testing_support
