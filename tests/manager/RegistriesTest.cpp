// The registries of window classes, tip types and scenes: a name registered twice is
// refused with both owners named, the first registration stays in force, and a released
// name can be registered again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Registration.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "manager/WindowWorld.h"

namespace {

using window_test::WindowWorld;

struct RegistryWorld : WindowWorld {
  core::Registrar& registrar = t.root.emplace<core::Registrar>();
  manager::TipsMgr& tips = t.root.emplace<manager::TipsMgr>();
  manager::SceneMgr& scenes = t.root.emplace<manager::SceneMgr>();
  int classes = 0;

  // A tip renderer under a window name of its own, so only the tip type can clash.
  ui::WindowClassPtr freshTipClass() { return define("TipsProbe" + std::to_string(++classes)); }
};

struct Registry {
  const char* kind;
  const char* name;                                    // as the refusal names it
  std::function<const void*(RegistryWorld&)> add;      // registers; the thing registered
  std::function<const void*(RegistryWorld&)> inForce;  // what the registry holds now
  std::function<void(RegistryWorld&)> release;
};

const Registry kRegistries[] = {
    {"window class", "BagUI",
     [](RegistryWorld& w) -> const void* { return w.define("BagUI").get(); },
     [](RegistryWorld& w) -> const void* { return w.pop.getWinCreateDic().at("BagUI").get(); },
     [](RegistryWorld& w) { w.pop.removeWinCreate("BagUI"); }},
    {"tip type", "6",
     [](RegistryWorld& w) -> const void* {
       auto cls = w.freshTipClass();
       w.tips.registerTipsRender(manager::TipsMgr::TYPE_STRING, cls);
       return cls.get();
     },
     [](RegistryWorld& w) -> const void* {
       return w.tips.renderOf(manager::TipsMgr::TYPE_STRING).get();
     },
     [](RegistryWorld& w) { w.tips.removeTipsRender(manager::TipsMgr::TYPE_STRING); }},
    {"scene", "main",
     [](RegistryWorld& w) -> const void* {
       auto scene = manager::GameScene::create();
       w.scenes.insertScene("main", scene);
       return scene.get();
     },
     [](RegistryWorld& w) -> const void* { return w.scenes.registeredScene("main").get(); },
     [](RegistryWorld& w) { w.scenes.removeScene("main"); }},
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Registries, ASecondRegistrationNamesBothOwnersAndAReleasedNameIsFreeAgain) {
  for (const Registry& r : kRegistries) {
    SCOPED_TRACE(r.kind);
    RegistryWorld w;
    const void* first = nullptr;
    {
      core::Registrar::Scope city(w.registrar, "city");
      first = r.add(w);
    }
    {
      core::Registrar::Scope arena(w.registrar, "arena");
      try {
        r.add(w);
        ADD_FAILURE() << "a second registration went through";
      } catch (const core::DuplicateRegistration& e) {
        const std::string what = e.what();
        EXPECT_TRUE(has(what, r.kind)) << what;
        EXPECT_TRUE(has(what, std::string("\"") + r.name + "\"")) << what;
        EXPECT_TRUE(has(what, "city")) << what;
        EXPECT_TRUE(has(what, "arena")) << what;
      }
    }
    EXPECT_EQ(r.inForce(w), first);

    // Released, the name takes a new registration, which is the one in force and its new
    // owner's: a clash now names that owner, not the released one's.
    r.release(w);
    const void* second = nullptr;
    {
      core::Registrar::Scope arena(w.registrar, "arena");
      EXPECT_NO_THROW(second = r.add(w));
    }
    EXPECT_EQ(r.inForce(w), second);
    {
      core::Registrar::Scope guild(w.registrar, "guild");
      try {
        r.add(w);
        ADD_FAILURE() << "a registration over the new one went through";
      } catch (const core::DuplicateRegistration& e) {
        EXPECT_TRUE(has(e.what(), "arena")) << e.what();
        EXPECT_FALSE(has(e.what(), "city")) << e.what();
      }
    }
    EXPECT_EQ(r.inForce(w), second);
  }
}

TEST(Registries, ATipTypeReplacedOnPurposeBelongsToItsNewOwner) {
  RegistryWorld w;
  const int type = manager::TipsMgr::TYPE_ITEM;
  {
    core::Registrar::Scope city(w.registrar, "city");
    w.tips.registerTipsRender(type, w.freshTipClass());
  }
  auto replacement = w.freshTipClass();
  {
    core::Registrar::Scope equip(w.registrar, "equip");
    EXPECT_NO_THROW(w.tips.replaceTipsRender(type, replacement));
  }
  EXPECT_EQ(w.tips.renderOf(type), replacement);
  core::Registrar::Scope arena(w.registrar, "arena");
  try {
    w.tips.registerTipsRender(type, w.freshTipClass());
    ADD_FAILURE() << "a registration over a replaced type went through";
  } catch (const core::DuplicateRegistration& e) {
    EXPECT_TRUE(has(e.what(), "equip")) << e.what();
    EXPECT_FALSE(has(e.what(), "city")) << e.what();
  }
}

}  // namespace
