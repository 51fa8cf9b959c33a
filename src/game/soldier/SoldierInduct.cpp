// The tutorial's entries into the hero windows: the altar's card turn, the roster's list
// (its hero cell, detail, level-up mode, level-ups and recruiting), the hero detail's
// skill book and quality step, and the skill-book window; the altar's draw and the heroes
// held, from the models.
#include "game/InductEntry.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/SoldierNames.h"
#include "game/soldier/view/CardGet.h"
#include "game/soldier/view/CardUI.h"
#include "game/soldier/view/SkillBookMergeUI.h"
#include "game/soldier/view/SoldierInfo.h"
#include "game/soldier/view/SoldierList.h"
#include "game/soldier/view/SoldierUI.h"

namespace game {

namespace {

using guide::InductCalls;
using Args = InductCalls::Args;

// Looks the roster window up afresh on every call, so no handler keeps a list that outlives its
// window. Null covers both a roster that isn't shown and one whose listView is empty, so callers
// test the result before using it.
std::shared_ptr<SoldierList> rosterList() {
  auto w = guide::shownWindow<SoldierUI>(SoldierUI::kName);
  return w ? w->listView : nullptr;
}

}  // namespace

// Announces the names the tutorial may use and adds the entries that need just the models. The
// handlers behind the window names are added in registerSoldierInduct, so a renamed window, member
// path or method has to change in both places.
void declareSoldierInduct(guide::InductNames& names) {
  using namespace soldier_names;
  names.addTable(kReachedByName);
  names.addWindow(CardGet::kName);
  // The cast gives the braced list a single element type; a range-for can't deduce one from mixed
  // types.
  for (auto w : {kCardUI, std::string_view(CardGet::kName), kSkillBookMergeUI, kSoldierGetUI, kSoldierInfo,
                 kSoldierStepSuccess, kSoldierUI}) {
    names.addClosable(w);
  }
  names.addOpenable(kCardUI, "default");
  names.addOpenable(kCardUI, "special");
  names.addOpenable(kSoldierUI, "default");
  // The last string describes the arguments. In these window entries "i" goes with a handler that
  // reads a whole number, "n" with one that reads a node, and an empty string with one that reads
  // nothing, so a handler with new arguments needs new letters.
  names.addWindowGetter(kSoldierUI, "getSelectedItem", "i");
  names.addWindowGetter(kSoldierInfo, "GetBtnStepUp", "i");
  names.addWindowCall(kCardUI, "", "toBack", "i");
  names.addWindowCall(kSoldierUI, "listView", "toInfo", "n");
  names.addWindowCall(kSoldierUI, "listView", "toModel", "");
  names.addWindowCall(kSoldierUI, "listView", "levelUpById", "i");
  names.addWindowCall(kSoldierUI, "listView", "onRecruit", "n");
  names.addWindowCall(kSoldierUI, "listView", "okFun", "");
  names.addWindowCall(kSoldierInfo, "", "inductEatBook", "ii");
  names.addWindowCall(kSoldierInfo, "", "onStepUp", "");
  names.addWindowCall(kSkillBookMergeUI, "", "equipSkill", "");
  names.addWindowCall(kSkillBookMergeUI, "", "getSkill", "");

  names.addObjectCall("CardData", "", "cardQ", "kik");
  auto& e = names.entries;
  e.addCall("CardData", "", "cardQ", [](const Args& a) {
    // Goes to the altar model and not to a window, so no altar window has to be shown; without a
    // CardData the call is dropped.
    if (auto* c = guide::model<CardData>()) c->cardQ(guide::wholeAt(a, 0, 1), guide::wholeAt(a, 1, 1), guide::wholeAt(a, 2));
  });
  e.addRead("lacksHero", [](const Args& a) -> core::Value {
    // The roster query is static, so the model pointer serves purely as a presence test: with no
    // hero model the answer is false, not "lacks".
    return guide::model<SoldierData>() && SoldierData::notHaveSoldier(guide::wholeAt(a, 0));
  });
  e.addRead("heroQualityIs", [](const Args& a) -> core::Value {
    if (!guide::model<SoldierData>()) return false;
    const auto* hero = SoldierData::getSoldierBySId(guide::wholeAt(a, 0));
    // A hero not held answers false, whatever quality was asked for.
    return hero && guide::sameAt(a, 1, hero->quality);
  });
}

// Runs when the root has a window system. The handlers find their window at call time, so they can
// be registered before any window opens, and a call made while the window isn't shown does
// nothing.
void registerSoldierInduct() {
  auto& calls = guide::inductCalls();
  calls.addCall(CardUI::kName, "", "toBack", [](const Args& a) {
    if (auto w = guide::shownWindow<CardUI>(CardUI::kName)) w->toBack(static_cast<int>(guide::wholeAt(a, 0, 1)));
  });
  calls.addGetter(SoldierUI::kName, "getSelectedItem", [](const Args& a) -> engine::NodePtr {
    auto w = guide::shownWindow<SoldierUI>(SoldierUI::kName);
    return w ? w->getSelectedItem(guide::wholeAt(a, 0)) : nullptr;
  });
  calls.addCall(SoldierUI::kName, "listView", "toInfo", [](const Args& a) {
    auto cell = guide::nodeAt(a, 0);
    // Both the list and the cell must exist: the roster may have closed, or the argument may yield
    // no node.
    if (auto list = rosterList(); list && cell) list->toInfo(cell);
  });
  calls.addCall(SoldierUI::kName, "listView", "toModel", [](const Args&) {
    if (auto list = rosterList()) list->toModel();
  });
  calls.addCall(SoldierUI::kName, "listView", "levelUpById", [](const Args& a) {
    if (auto list = rosterList()) list->levelUpById(guide::wholeAt(a, 0));
  });
  calls.addCall(SoldierUI::kName, "listView", "onRecruit", [](const Args& a) {
    auto cell = guide::nodeAt(a, 0);
    if (auto list = rosterList(); list && cell) list->onRecruit(cell);
  });
  calls.addCall(SoldierUI::kName, "listView", "okFun", [](const Args&) {
    // okFun is a callable the list may not have set, so it is tested before the call.
    if (auto list = rosterList(); list && list->okFun) list->okFun();
  });
  calls.addCall(SoldierInfo::kName, "", "inductEatBook", [](const Args& a) {
    if (auto w = guide::shownWindow<SoldierInfo>(SoldierInfo::kName))
      w->inductEatBook(guide::wholeAt(a, 0), guide::wholeAt(a, 1));
  });
  calls.addCall(SoldierInfo::kName, "", "onStepUp", [](const Args&) {
    if (auto w = guide::shownWindow<SoldierInfo>(SoldierInfo::kName)) w->onStepUp();
  });
  calls.addCall(SoldierInfo::kName, "", "InductUseOneItem", [](const Args& a) {
    if (auto w = guide::shownWindow<SoldierInfo>(SoldierInfo::kName)) w->InductUseOneItem(guide::wholeAt(a, 0, 1));
  });
  calls.addGetter(SoldierInfo::kName, "GetBtnStepUp", [](const Args& a) -> engine::NodePtr {
    auto w = guide::shownWindow<SoldierInfo>(SoldierInfo::kName);
    return w ? w->GetBtnStepUp(guide::wholeAt(a, 0)) : nullptr;
  });
  // The start condition "the detail shows this hero": the window, when it does.
  calls.addGetter(SoldierInfo::kName, "showsHero", [](const Args& a) -> engine::NodePtr {
    auto w = guide::shownWindow<SoldierInfo>(SoldierInfo::kName);
    // A shown window may hold no hero yet, so sData is tested before its soldier_id is read.
    if (!w || !w->sData || w->sData->soldier_id != guide::wholeAt(a, 0)) return nullptr;
    // The node itself is the yes: the condition tests for non-null, so the window stands in for
    // true.
    return w;
  });
  calls.addCall(SkillBookMergeUI::kName, "", "equipSkill", [](const Args&) {
    if (auto w = guide::shownWindow<SkillBookMergeUI>(SkillBookMergeUI::kName)) w->equipSkill();
  });
  calls.addCall(SkillBookMergeUI::kName, "", "getSkill", [](const Args&) {
    if (auto w = guide::shownWindow<SkillBookMergeUI>(SkillBookMergeUI::kName)) w->getSkill();
  });
}

}  // namespace game
