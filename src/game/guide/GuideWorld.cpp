/*
 * Connects the tutorial runner to the live game. GameInductHost answers the runner's conditions
 * and carries out its actions, while GameGuideScreen finds the node a step points at and the layer
 * to draw on. Both reach the features by name through calls_ and the managers through find, with a
 * fallback where a manager is absent. Arguments from the tutorial data pass through resolve, which
 * puts live values in place of placeholders, and for windows and the scene then through
 * resolveNodes, which puts in nodes. missingEntries compares steps with the same registry without
 * running them.
 */
#include "game/guide/GuideWorld.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/InductEntry.h"
#include "game/guide/InductRules.h"
#include "game/guide/InductRunRules.h"
#include "manager/ActionMgr.h"
#include "manager/BackButton.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "server/StaticDataMgr.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"

namespace game::guide {

namespace {

namespace tc = trans::consts;

// Gives null when the root does not hold the service, so callers test the result before use.
template <class T>
T* find() {
  return core::Services::current().find<T>();
}

std::uint32_t whole(const core::Value& v) {
  // Zero stands for no usable number: text, nil, zero and negatives all give 0, and a fraction is
  // cut, so 3.7 gives 3.
  return v.isNumber() && v.asNumber() > 0 ? static_cast<std::uint32_t>(v.asNumber()) : 0u;
}

const core::Value& at(const std::vector<core::Value>& a, std::size_t i) {
  // A missing argument reads as this shared nil, so callers test the type and not the length.
  // Otherwise the result refers into the list and must not outlive it.
  static const core::Value nil;
  return i < a.size() ? a[i] : nil;
}

bool sameNumberOr(const core::Value& a, double n) { return a.isNumber() && a.asNumber() == n; }

// A dotted path below a node, each member found as a target path's is (pathMember).
engine::NodePtr walk(engine::NodePtr node, std::string_view path) {
  // Each node found is where the next name is looked up: "a.b" finds a below the start and then b
  // below a.
  for (const auto& name : run::splitPath(path)) node = pathMember(node, std::string(name));
  return node;
}

}  // namespace

std::optional<double> constantValue(std::string_view name) {
  // The size has to match the list. A larger one would leave entries with an empty name and the
  // value 0.
  static const std::array<std::pair<std::string_view, double>, 14> kConstants{{
      {"kCopyMopupTypeNormal", tc::kCopyMopupTypeNormal},
      {"kCopyMopupTypeElite", tc::kCopyMopupTypeElite},
      {"kCopyMaterial", tc::kCopyMaterial},
      {"kAttrSoldier", tc::kAttrSoldier},
      {"kAttrTotem", tc::kAttrTotem},
      {"kFormationTypeCommon", tc::kFormationTypeCommon},
      {"kCoinSoldier", tc::kCoinSoldier},
      {"kCoinTeamXp", tc::kCoinTeamXp},
      {"kCopyAreaAttrPass", tc::kCopyAreaAttrPass},
      {"kCopyAreaAttrFullStar", tc::kCopyAreaAttrFullStar},
      {"kAltarLotteryByMoney", tc::kAltarLotteryByMoney},
      {"kAltarLotteryByGold", tc::kAltarLotteryByGold},
      {"kAltarLotteryUseFree", tc::kAltarLotteryUseFree},
      {"PopUpType.SPECIAL", manager::SPECIAL},
  }};
  // This table is searched before the features' names, so a feature cannot replace one of its
  // constants.
  for (const auto& [n, v] : kConstants) {
    if (n == name) return v;
  }
  return inductNames().constant(name);  // a feature's
}

// --- the host ---------------------------------------------------------------------

std::string GameInductHost::sceneName() const {
  auto* scenes = find<manager::SceneMgr>();
  // No manager and no scene both give an empty name, which equals no real scene's name in the
  // comparisons below.
  if (!scenes) return {};
  return scenes->getSceneName().value_or("");
}

int GameInductHost::mainPage() const {
  const auto page = calls_.read("PageData.currPage");
  // Page 1 is assumed when the page cannot be read as a number.
  return page.isNumber() ? static_cast<int>(page.asNumber()) : 1;
}

std::uint32_t GameInductHost::readWhole(std::string_view name) const { return whole(calls_.read(name)); }

// Each argument gives exactly one result, so positions stay as the tutorial data has them. Four
// object forms are replaced: const, ref, record and gut. Whatever matches none of them passes
// through unchanged, and so does a const or gut that cannot be looked up.
std::vector<core::Value> GameInductHost::resolve(const std::vector<core::Value>& args) const {
  std::vector<core::Value> out;
  out.reserve(args.size());
  for (const auto& a : args) {
    if (a.isObject() && a.get("const").isString()) {
      if (auto v = constantValue(a.get("const").asString())) {
        out.emplace_back(*v);
        continue;
      }
    }
    if (a.isObject() && a.get("ref").isString()) {
      // A ref always becomes a whole number: a read that is absent or not a number arrives as 0
      // and not as nil.
      out.emplace_back(static_cast<std::int64_t>(readWhole(a.get("ref").asString())));
      continue;
    }
    if (a.isObject() && a.get("record").isObject()) {
      core::Value rec = core::Value::object({});
      for (const auto& [k, v] : a.get("record").asObject()) {
        // Fields are resolved one at a time by the same rules, so forms may be nested. With X
        // reading 5, a record of id {"ref": "X"} and n 2 becomes id 5 and n 2.
        auto r = resolve({v});
        rec[k] = r.empty() ? v : r.front();
      }
      out.push_back(std::move(rec));
      continue;
    }
    if (a.isObject() && a.get("gut").isNumber()) {
      // The id in the data is exchanged for the gut_id of the record it leads to, which may be
      // another number.
      if (auto gut = transformGut(whole(a.get("gut")))) {
        out.push_back(core::Value(static_cast<std::int64_t>(gut->gut_id)));
        continue;
      }
    }
    out.push_back(a);
  }
  return out;
}

std::vector<core::Value> GameInductHost::resolveNodes(std::vector<core::Value> args, const engine::NodePtr& root,
                                                      const std::string& owner) const {
  // Works in place on the list that resolve has returned. A widget is a path below the root, a
  // node is asked of the owner's getter. Both are replaced even when nothing is found, so the
  // callee gets an empty node value and not the placeholder.
  for (auto& a : args) {
    if (!a.isObject()) continue;
    if (a.get("widget").isString()) {
      a = nodeValue(root ? walk(root, a.get("widget").asString()) : nullptr);
    } else if (a.get("node").isString()) {
      const auto inner = a.get("args").isArray() ? a.get("args").asArray() : core::Array{};
      // resolve passes the node form through whole, so the getter's own arguments are still
      // unresolved and are done here.
      a = nodeValue(calls_.get(owner, a.get("node").asString(), resolve(inner)));
    }
  }
  return args;
}

// The tutorial's own conditions; the others are the reads the features registered.
bool GameInductHost::holds(const Condition& c) const {
  const auto args = resolve(c.args);
  const auto& k = c.kind;
  if (k == "sceneIs") return at(args, 0).isString() && sceneName() == at(args, 0).asString();
  // Before the runner is connected no tutorial counts as done.
  if (k == "tutorialDone") return mgr_ && mgr_->checkRunEnd(whole(at(args, 0)));
  if (k == "windowShown") {
    auto* pops = find<manager::PopMgr>();
    return pops && at(args, 0).isString() && pops->getIsShow(at(args, 0).asString());
  }
  if (k == "noFightScene") return !calls_.read("CopyData.isShowFormation").truthy() && sceneName() != "fight";
  if (k == "canRunCopyBuilding") {
    const auto areaId = calls_.read("CopyData.area_id");
    // The area id must be a number before the check is made; an unread one would otherwise be
    // taken as a real area.
    return areaId.isNumber() &&
           checkRunCopyBuilding(readWhole("nextAreaCopy"), areaId.asNumber(), readWhole("CopyData.area_type"));
  }
  if (k == "heroInfoShows") {
    auto* pops = find<manager::PopMgr>();
    // The getter is used as a yes or no: any node it returns means the window shows that hero. It
    // is asked only while the window is up.
    return pops && pops->getIsShow("SoldierInfo") && calls_.get("SoldierInfo", "showsHero", args) != nullptr;
  }
  if (k == "valueIs") {
    const auto field = at(args, 0).isString() ? at(args, 0).asString() : std::string();
    const auto& v = at(args, 1);
    // A number must match exactly, while a bool asks only for zero or not zero. For a reading of
    // 2, the expected values 2 and true hold, but 1 and false do not.
    auto num = [&](double n) { return sameNumberOr(v, n) || (v.isBool() && v.asBool() == (n != 0)); };
    // This flag lives in the runner itself, so it is read there and not through the registry.
    if (field == "InductMgr.isJJCFight") return mgr_ && num(mgr_->isJJCFight ? 1 : 0);
    const auto value = calls_.read(field);
    if (value.isNumber()) return num(value.asNumber());
    // A presence: a nil value asks for its absence, anything else for the presence.
    if (value.isBool()) return v.isNil() ? !value.asBool() : value.asBool() == v.truthy();
    // A reading that is neither number nor bool does not hold, whatever value was expected.
    return false;
  }
  // Any other kind is taken as the name of a registered read, and its truth is the answer.
  return calls_.read(k, args).truthy();
}

void GameInductHost::checkPriorityPop(const std::string& name, int kind, std::function<void()> fn) {
  if (auto* pops = find<manager::PopMgr>()) {
    // With a window manager, when fn runs is up to the manager. Without one there is nothing to
    // wait for, so fn runs at once and the caller's next step is not lost.
    pops->checkPriorityPop(name, kind, std::move(fn));
  } else {
    fn();
  }
}

// The kinds exclude each other, and an unknown kind does nothing. Actions on windows are dropped
// when there is no window manager.
void GameInductHost::runAction(const Action& a) {
  auto* pops = find<manager::PopMgr>();
  const auto& k = a.kind;
  if (k == "closeAllWindows") {
    if (pops) pops->removeAllWindow();
  } else if (k == "closeWindow") {
    if (pops) pops->removeWindowByName(a.window);
  } else if (k == "openWindow") {
    // Only the exact style "special" opens a special window; every other text, the empty one
    // included, gives a normal one.
    if (pops) pops->popUpWindow(a.window, true, a.style == "special" ? manager::SPECIAL : manager::NORMAL);
  } else if (k == "runCommand") {
    runCommand(a.name, resolve(a.args));
  } else if (k == "dispatchEvent") {
    if (auto* ev = find<core::EventMgr>()) ev->dispatch(a.name);
  } else if (k == "callWindow") {
    if (!pops || !pops->getIsShow(a.window)) return;  // an absent window does nothing
    // The order matters: resolve first fills in the values, then resolveNodes looks up widget
    // paths below this window and asks its getters.
    calls_.call(a.window, a.member, a.name, resolveNodes(resolve(a.args), pops->getWindow(a.window), a.window));
  } else if (k == "callObject") {
    auto args = resolve(a.args);
    // Only the scene has a root node to search here, so for other owners the widget and node forms
    // reach the callee as they are.
    if (a.owner == "scene") {
      auto* scenes = find<manager::SceneMgr>();
      args = resolveNodes(std::move(args), scenes ? scenes->getCurrentScene() : nullptr, a.owner);
    }
    calls_.call(a.owner, a.member, a.name, args);
  } else if (k == "setField") {
    auto v = resolve({a.value});
    calls_.set(a.owner, a.name, v.empty() ? a.value : v.front());
  }
}

// The runner operations of the features (owner "runner"); the soldier item goes to the
// hero detail.
void GameInductHost::runnerOp(const std::string& op, const std::vector<core::Value>& args) {
  if (op == "useSoliderItem") {
    calls_.call("SoldierInfo", "", "InductUseOneItem", resolve(args));
  } else {
    calls_.call("runner", "", op, resolve(args));
  }
}

std::optional<std::string> GameInductHost::stepVoice(std::uint32_t id, int step) const {
  // The table lookup needs the static data, so its absence is tested first and means a step
  // without a voice.
  if (!find<server::StaticDataMgr>()) return std::nullopt;
  auto row = server::findInduct(id, step);
  return row ? server::inductVoicePath(*row) : std::nullopt;
}

int GameInductHost::playEffect(const std::string& path) {
  auto* sound = find<manager::SoundMgr>();
  if (!sound) return 0;
  auto id = sound->playEffect(path);
  // 0 tells the runner that nothing is playing; otherwise the handle is the sound's id, which
  // stopEffect casts back.
  return id ? static_cast<int>(*id) : 0;
}

void GameInductHost::stopEffect(int handle) {
  if (auto* sound = find<manager::SoundMgr>()) sound->stopEffect(static_cast<manager::SoundMgr::EffectId>(handle));
}

void GameInductHost::fightPause() { calls_.call("FightDataMgr", "", "fightPause", {}); }

void GameInductHost::fightContinue() { calls_.call("FightDataMgr", "", "fightContinue", {}); }

void GameInductHost::replayerCopyOpen() {
  const auto next = calls_.read("nextAreaCopy");
  // The replay needs both a next area to hand over and the copy scene on show; otherwise the call
  // does nothing.
  if (next.isNil() || sceneName() != "copyUI") return;
  calls_.call("scene", "", "ReplayNewCopy", {next});
}

std::optional<trans::SGutInfo> GameInductHost::transformGut(std::uint32_t gutId) const {
  const auto gut = calls_.read("transformGut", {core::Value(static_cast<std::int64_t>(gutId))});
  const auto* info = gut.opaqueAs<trans::SGutInfo>();
  if (!info) return std::nullopt;
  // The record arrives as a pointer held by a local value, so a copy is returned that stays valid
  // after it.
  return *info;
}

void GameInductHost::runCommand(std::string_view name, const std::vector<core::Value>& args) { runBound(name, args); }

void GameInductHost::breadcrumb(std::string_view area, std::string_view text) {
  if (auto* actions = find<manager::ActionMgr>()) actions->save(area, text);
}

bool GameInductHost::configSwitch() const {
  auto* config = find<core::Config>();
  // Without a configuration the tutorials are on; with one, its guide setting decides.
  return !config || config->data.get("guide").truthy();
}

double GameInductHost::stuckSeconds() const {
  auto* config = find<core::Config>();
  if (!config) return kStuckSeconds;
  const auto v = config->data.get("guide_stuck_seconds");
  if (v.isNil()) return kStuckSeconds;
  // Written as not greater than zero, so that NaN is turned down along with zero and negatives.
  if (!v.isNumber() || !(v.asNumber() > 0)) {
    // Asked on every frame a forced step waits: a bad value is reported once, not per frame.
    if (!badStuckSetting_ || !(*badStuckSetting_ == v)) {
      badStuckSetting_ = v;
      core::logMgr().error(
          "InductMgr: setting guide_stuck_seconds must be a positive number; using ",
          std::to_string(static_cast<int>(kStuckSeconds)));
    }
    return kStuckSeconds;
  }
  // A good value clears the memory, so the same bad value is reported again if it comes back
  // later.
  badStuckSetting_.reset();
  return v.asNumber();
}

std::vector<std::string> missingEntries(const std::vector<Step>& steps, const InductCalls& calls) {
  std::vector<std::string> out;
  auto add = [&out](std::string e) {
    // An entry needed by several steps is listed once, at the place where it was first found.
    if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(std::move(e));
  };
  auto actions = [&](const std::vector<Action>& list) {
    for (const auto& a : list) {
      const auto& owner = a.kind == "callWindow" ? a.window : a.owner;
      if ((a.kind == "callWindow" || a.kind == "callObject") && !calls.hasCall(owner, a.member, a.name)) {
        // The text names what to register: window Bag with the name open gives "call Bag open",
        // and with the member list it gives "call Bag.list open".
        add("call " + owner + (a.member.empty() ? "" : "." + a.member) + " " + a.name);
      }
      if (a.kind == "setField" && !calls.hasField(a.owner, a.name)) add("field " + a.owner + " " + a.name);
    }
  };
  for (const auto& s : steps) {
    actions(s.showHandle);
    actions(s.handle);
    // Getters are looked up only for function targets; a window target is found by its name alone.
    if (s.type != kTypeFun) continue;
    std::string owner;
    if (s.ui == "windowNode") owner = s.window;
    if (s.ui == "sceneNode") owner = "scene";
    if (s.ui == "fightNode") owner = "FightDataMgr";
    if (s.ui == "hudPanel") owner = "hudPanel";
    // These four places mirror the getter calls in targetRoot. Others, such as sceneRoot and
    // backButton, leave the owner empty because they use no getter. A new place with a getter has
    // to be added in both methods.
    if (!owner.empty() && !calls.hasGetter(owner, s.getter)) add("getter " + owner + " " + s.getter);
  }
  return out;
}

// One missing entry in any step is enough to rule out the whole list.
bool GameInductHost::reachable(const std::vector<Step>& steps) const { return missingEntries(steps, calls_).empty(); }

// --- the screen -------------------------------------------------------------------

engine::NodePtr GameGuideScreen::targetRoot(const Step& step) {
  auto* pops = find<manager::PopMgr>();
  if (step.type == kTypeWindow) {
    // Null means the target is not there yet. A window still being popped up counts as absent, so
    // that a step does not point at a moving panel.
    if (!pops || !pops->getIsShow(step.ui) || pops->getIsPoping(step.ui)) return nullptr;
    // A window still sliding its panel or building its content is not settled.
    if (calls_.flag(step.ui, "isUIMoving") == true || calls_.flag(step.ui, "isInit") == false) return nullptr;
    return pops->getWindow(step.ui);
  }
  if (step.type != kTypeFun) return nullptr;
  if (step.ui == "backButton") {
    auto* back = find<manager::BackButton>();
    return back ? back->node() : nullptr;
  }
  if (step.ui == "sceneRoot") return currentScene();
  if (step.ui == "hudPanel") return calls_.get("hudPanel", step.getter, {});
  if (step.ui == "windowNode") {
    // Here ui names the sort of place and window the window itself. It needs to be shown, but the
    // test for a settled window above is not made.
    if (!pops || !pops->getIsShow(step.window)) return nullptr;
    return calls_.get(step.window, step.getter, host_.resolve(step.getterArgs));
  }
  if (step.ui == "sceneNode") return calls_.get("scene", step.getter, host_.resolve(step.getterArgs));
  if (step.ui == "fightNode") return calls_.get("FightDataMgr", step.getter, {});
  return nullptr;
}

engine::NodePtr GameGuideScreen::currentScene() {
  auto* scenes = find<manager::SceneMgr>();
  return scenes ? scenes->getCurrentScene() : nullptr;
}

engine::NodePtr GameGuideScreen::tutorialLayer() {
  auto* scenes = find<manager::SceneMgr>();
  return scenes ? scenes->getLayer(manager::SceneMgr::LAYER_INDUCT) : nullptr;
}

double GameGuideScreen::screenWidth() const {
  // The base class supplies a width when there is no engine to ask.
  if (!find<engine::Director>()) return GuideScreen::screenWidth();
  return engine::director().getVisibleSize().width;
}

std::optional<GuideScreen::Row> GameGuideScreen::stepRow(std::uint32_t id, int step) const {
  if (!find<server::StaticDataMgr>()) return std::nullopt;
  auto row = server::findInduct(id, step);
  if (!row) return std::nullopt;
  // Empty columns become an empty text and face 0, so only a missing row gives no result.
  return Row{row->info ? std::string(*row->info) : std::string(), row->face ? double(*row->face) : 0.0};
}

void GameGuideScreen::setIsPoping(bool on) {
  // The tutorial layer is reported under the name InductUI, the name layerClosed also announces.
  if (auto* pops = find<manager::PopMgr>()) pops->setIsPoping("InductUI", on);
}

void GameGuideScreen::layerClosed() {
  // The layer's closing goes out as a CloseWindow event, so a listener has to read winName to tell
  // it from other windows.
  if (auto* ev = find<core::EventMgr>()) ev->dispatch("CloseWindow", core::Value::object({{"winName", "InductUI"}}));
}

}  // namespace game::guide
