#include "game/guide/InductVocab.h"

#include <algorithm>
#include <array>

#include "game/arena/ArenaNames.h"
#include "game/equip/EquipNames.h"
#include "game/hud/HudNames.h"
#include "game/player/PlayerNames.h"
#include "game/soldier/SoldierNames.h"
#include "game/task/TaskNames.h"
#include "game/totem/TotemNames.h"
#include "game/tree/TreeNames.h"
#include "game/unlock/UnlockNames.h"

namespace game::guide::vocab {

namespace {

using sv = std::string_view;

template <class C>
bool in(const C& list, sv name) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

constexpr std::array<sv, 20> kStartEvents{
    "FightInduct", "UpdateCopyLog",     "SceneShows",     "InductEnd",       "CopyNewBuilding",
    "ShowWinName", "TaskAdd",           "GutInductEnd",   "UserItemAdd",     "TeamUpgradeHide",
    "UserTaskUpdate", "SoldierEatBook_laoniu", "ScenePageBuilding", "HideWinName", "CopyPage",
    "CopySearchShow", "ShowMonsterMet", "ShowMaterialUI", "UserTaskLogUpdate", "CopySelects"};

constexpr std::array<sv, 8> kNextEvents{"TeamUpgradeHide", "CloseBossInfo", "SceneClose",   "FormationBtnFight",
                                        "HideWinName",     "ShowWinNames",  "CopySelect",   "CopySearchShow"};

constexpr std::array<sv, 4> kEffects{"zsyq-tx-01", "yd-tx-01", "yiwei-tx-01", "yiwei-tx-02"};
constexpr std::array<sv, 4> kScenes{"main", "copyUI", "copy", "fight"};

constexpr std::array<sv, 15> kConstants{
    "kCopyMopupTypeNormal", "kCopyMopupTypeElite", "kCopyMaterial",      "kAttrSoldier",
    "kAttrTotem",           "kFormationTypeCommon", "kCoinSoldier",      "kCoinTeamXp",
    "kCopyAreaAttrPass",    "kCopyAreaAttrFullStar", "kAltarLotteryByMoney", "kAltarLotteryByGold",
    "kAltarLotteryUseFree", "PopUpType.SPECIAL",    "FormationData.STYLE_TWO"};

constexpr std::array<sv, 9> kValueFields{"ArenaData.localrank",     "ArenaData.outShowFlag",
                                         "ArenaData.lishiflag",     "CopyData.area_id",
                                         "CopyData.area_type",      "CopyData.fightBossCopyId",
                                         "CopyData.curSelectUI",    "FormationData.oppExData",
                                         "InductMgr.isJJCFight"};

struct Named {
  sv name, params;
};

constexpr std::array<Named, 25> kConditions{{
    {"copyCleared", "c"},     {"copyFrontier", "iii"},     {"sceneIs", "s"},       {"teamLevelAtLeast", "i"},
    {"taskHeldOrDone", "i"},  {"taskHeld", "i"},           {"taskCanFinish", "i"}, {"lacksHero", "i"},
    {"heroQualityIs", "ii"},  {"itemCountAtLeast", "ii"},  {"heroHasSkillBook", "i"}, {"windowShown", "s"},
    {"tutorialDone", "i"},    {"noFightScene", ""},        {"canRunCopy", ""},     {"canRunCopyBuilding", ""},
    {"heroInfoShows", "i"},   {"totemCanBless", "i"},      {"ownsTotem", "i"},     {"noFightRunning", ""},
    {"canCraft", "i"},        {"hasTempleGroup", "i"},     {"heroCanJoinLineup", "i"}, {"mainPageIs", "i"},
    {"valueIs", "sv"},
}};

struct Control {
  sv window, path;
};

// Windows without a name table of their own feature.
constexpr std::array<Control, 10> kOwnControls{{
    {"BossInfoUI", "btn_fight"},
    {"BossInfoUI", "con_info_sao.con_sao.btn_sao_1"},
    {"FormationWin", "btn_fight"},
    {"FormationWin", "ui.item_br.btn"},
    {"CopyPresentUI", "btn_get"},
    {"TempleUI", "btn_1"},
    {"TempleUI", "collect"},
    {"TempleUI", "collect.act_module.act_group_btn"},
    {"RewardGetUI", "btnOk"},
    {"MsgBoxUI", "bg.orange"},
}};

constexpr std::array<sv, 2> kOtherWindows{"CardGet", "TeamUpgradeUI"};

template <class Table>
bool tableControl(const Table& table, sv window, sv path) {
  for (const auto& r : table) {
    if (r.window == window && r.name == path && !r.operation) return true;
  }
  return false;
}

template <class Table>
bool tableWindow(const Table& table, sv window) {
  for (const auto& r : table) {
    if (r.window == window) return true;
  }
  return false;
}

bool playerControl(sv window, sv path) {
  for (const auto& r : names::kReachedByName) {
    if (r.window == window && r.name == path && !r.handler) return true;
  }
  return false;
}

bool unlockControl(sv window, sv path) {
  for (const auto& r : unlock::kTutorialNames) {
    if (r.window == window && r.control == path) return true;
  }
  return false;
}

struct Getter {
  sv window, getter, params;
  sv path;  // the one path allowed below the node ("" for none)
};

constexpr std::array<Getter, 9> kGetters{{
    {"SoldierUI", "getSelectedItem", "i", ""},
    {"SoldierInfo", "GetBtnStepUp", "i", ""},
    {"TaskUI", "getMainView", "", "btn_get"},
    {"TempleUI", "getGroupName", "i?b", ""},
    {"TempleUI", "getModule", "i", ""},
    {"EquipmentMadeUI", "getRightButton", "", ""},
    {"FormationWin", "getSoldierNodeForId", "i", ""},
    {"FormationWin", "getShenMingTotemNode", "", ""},
    {"FormationWin", "getBtnFight", "", ""},
}};

constexpr std::array<sv, 16> kClosable{"ArenaUI",      "BossInfoUI",       "CardGet",       "CardUI",
                                       "CopyPresentUI", "EquipmentMadeUI", "EquipmentUI",   "MsgBoxUI",
                                       "RewardGetUI",  "SkillBookMergeUI", "SoldierGetUI",  "SoldierInfo",
                                       "SoldierStepSuccess", "SoldierUI",   "TaskUI",        "TotemUI"};

struct Opened {
  sv window, style;
};
constexpr std::array<Opened, 9> kOpenable{{
    {"ArenaUI", "default"},
    {"CardUI", "default"},
    {"EquipmentUI", "default"},
    {"SoldierUI", "default"},
    {"TaskUI", "default"},
    {"TotemUI", "default"},
    {"CardUI", "special"},
    {"TaskUI", "special"},
    {"TempleUI", "special"},
}};

constexpr std::array<Named, 15> kCommands{{
    {"scene enter", "s"},
    {"NCopyUI show copy", "ki"},
    {"cmd DesWin show", "c"},
    {"CopyPresentUI show", "r"},
    {"cmd CopySelect", ""},
    {"cmd copy search", ""},
    {"cmd main turn", "i"},
    {"holy collect", ""},
    {"formation show ui", ""},
    {"formation hide ui", ""},
    {"formation up", "kik"},
    {"formation fight", ""},
    {"formation confirm", ""},
    {"temple actsoldier", "ki"},
    {"ui show", "sk"},
}};

constexpr std::array<sv, 2> kDispatched{"ArenaDefine", "UserFormationUpdate"};

const std::vector<WindowCall> kWindowCalls{
    {"BossInfoUI", "", "fightFunc", ""},
    {"BossInfoUI", "", "doSaoFunc", "w"},
    {"CardUI", "", "toBack", "i"},
    {"SoldierUI", "listView", "toInfo", "n"},
    {"SoldierUI", "listView", "toModel", ""},
    {"SoldierUI", "listView", "levelUpById", "i"},
    {"SoldierUI", "listView", "onRecruit", "n"},
    {"SoldierUI", "listView", "okFun", ""},
    {"SoldierInfo", "", "inductEatBook", "ii"},
    {"SoldierInfo", "", "onStepUp", ""},
    {"SkillBookMergeUI", "", "equipSkill", ""},
    {"SkillBookMergeUI", "", "getSkill", ""},
    {"TotemUI", "", "updateData", ""},
    {"TotemUI", "", "changeTotem", "t"},
    {"TotemUI", "", "onUpgradeHandler", "b"},
    {"TotemUI", "", "onActiveHandler", "b"},
    {"TaskUI", "", "setAchieveSelect", "i"},
    {"TaskUI", "", "onMainViewBtnGet", ""},
    {"TaskUI", "", "onMainViewBtnGo", ""},
    {"TaskUI", "", "onBranchViewBtn", "w"},
    {"TempleUI", "", "setAchieveSelect", "i"},
    {"TempleUI", "", "setPercent", ""},
    {"TempleUI", "collect.name_list", "tableCellTouched", "n"},
    {"TempleUI", "collect.act_module", "onActivity", ""},
    {"EquipmentUI", "", "onButtonStrengTouche", ""},
    {"EquipmentUI", "", "onButtonStrengRightTouche", ""},
    {"EquipmentUI", "", "onItemClicked", "w"},
    {"EquipmentUI", "", "onTypeButtonTouch", "w"},
    {"EquipmentUI", "", "onSubclassButtonTouchBegin", "w"},
    {"EquipmentUI", "", "onSubclassButtonTouchEnd", "w"},
    {"EquipmentMadeUI", "", "onButtonTouch", ""},
    {"EquipmentMadeUI", "", "rightButtonTouch", ""},
    {"OpenFuncUI", "", "onOpenClick", ""},
    {"AlteractyTipsUI", "", "touchEndedHandler", "w"},
    {"FormationWin", "", "doHide", ""},
};

struct ObjectCall {
  sv owner, member, method, params;
};
constexpr std::array<ObjectCall, 10> kObjectCalls{{
    {"FightDataMgr", "", "fightPause", ""},
    {"FightDataMgr", "", "fightContinue", ""},
    {"FightDataMgr", "", "fightTotemFire", ""},
    {"CardData", "", "cardQ", "kik"},
    {"FormationData", "", "switchIndex", "kii"},
    {"AlteractData", "", "showByData", "k"},
    {"PageData", "", "setCurrPage", "i"},
    {"hudPanel", "getMainChat", "mailbtnTouch", ""},
    {"scene", "mainUI", "clickToArea", "w"},
    {"scene", "mainUI.resCollectUI.material_points_1", "onTouchBegin", ""},
}};

struct Field {
  sv owner, field, params;
};
constexpr std::array<Field, 6> kFields{{
    {"FormationData", "attr", "k"},
    {"FormationData", "okFun", "e"},
    {"AlteractData", "need_level", "i"},
    {"TotemUI", "flushPage", "b"},
    {"FormationWin", "closeResult", "b"},
    {"FormationWin", "style", "k"},
}};

constexpr std::array<Named, 6> kRunner{{
    {"runGut", "g"},
    {"runJJCFormation", ""},
    {"runJJCFight", ""},
    {"useSoliderItem", "i"},
    {"OpenBuildPaper", ""},
    {"openTask", ""},
}};

template <class C>
std::optional<sv> paramsOf(const C& list, sv name) {
  for (const auto& n : list) {
    if (n.name == name) return n.params;
  }
  return std::nullopt;
}

std::string materialPoint() { return "mainUI.resCollectUI." + std::string(tree::kMaterialPointNames[0]); }

}  // namespace

bool isStartEvent(sv name) { return in(kStartEvents, name); }
bool isNextEvent(sv name) { return in(kNextEvents, name); }
bool isEffect(sv name) { return in(kEffects, name); }
bool isScene(sv name) { return in(kScenes, name); }
bool isConstant(sv name) { return in(kConstants, name); }
bool isValueField(sv name) { return in(kValueFields, name); }
std::optional<sv> conditionParams(sv kind) { return paramsOf(kConditions, kind); }

bool isWindowControl(sv window, sv path) {
  for (const auto& c : kOwnControls) {
    if (c.window == window && c.path == path) return true;
  }
  return tableControl(soldier_names::kReachedByName, window, path) ||
         tableControl(task_names::kReachedByName, window, path) ||
         tableControl(totem_names::kReachedByName, window, path) ||
         tableControl(equip_names::kReachedByName, window, path) ||
         tableControl(equip_names::kMadeReachedByName, window, path) ||
         tableControl(arena_names::kReachedByName, window, path) || playerControl(window, path) ||
         unlockControl(window, path);
}

bool isWindow(sv name) {
  for (const auto& c : kOwnControls) {
    if (c.window == name) return true;
  }
  for (const auto& r : names::kReachedByName) {
    if (r.window == name) return true;
  }
  for (const auto& r : unlock::kTutorialNames) {
    if (r.window == name) return true;
  }
  return in(kOtherWindows, name) || tableWindow(soldier_names::kReachedByName, name) ||
         tableWindow(task_names::kReachedByName, name) || tableWindow(totem_names::kReachedByName, name) ||
         tableWindow(equip_names::kReachedByName, name) || tableWindow(equip_names::kMadeReachedByName, name) ||
         tableWindow(arena_names::kReachedByName, name);
}

bool isSceneRootPath(sv path) {
  static const std::array<std::string, 7> paths{
      "", "mainUI.star.image", "mainUI.btn_right", "mainUI.copySelect.btn_elite", materialPoint(),
      "mainUI.btn_search", "bg.met.btn_fight"};
  return in(paths, path);
}

bool isBackButtonPath(sv path) { return path == "btn" || path == "btn_main"; }

bool isHudPanel(sv getter) { return getter == "getRoleBottom" || getter == "getRoleRight" || getter == "getMainChat"; }

bool isHudPath(sv getter, sv path) {
  if (getter == "getMainChat") return path == "bg.mailbtn";
  const sv widget = getter == "getRoleBottom" ? "RoleBottomView" : getter == "getRoleRight" ? "RoleRightView" : "";
  for (const auto& t : hud::kTutorialTargets) {
    if (t.widget == widget && t.name == path) return true;
  }
  return false;
}

std::optional<sv> windowGetterParams(sv window, sv getter) {
  for (const auto& g : kGetters) {
    if (g.window == window && g.getter == getter) return g.params;
  }
  return std::nullopt;
}

bool isWindowGetterPath(sv window, sv getter, sv path) {
  if (path.empty()) return true;
  for (const auto& g : kGetters) {
    if (g.window == window && g.getter == getter) return !g.path.empty() && g.path == path;
  }
  return false;
}

bool isFightNode(sv getter) { return getter == "fightTotemBtn" || getter == "fightTotemPro" || getter == "getSoldierView"; }
bool isSceneNodeGetter(sv getter) { return getter == "getBuild"; }

bool isClosableWindow(sv window) { return in(kClosable, window); }

bool isOpenableWindow(sv window, sv style) {
  for (const auto& o : kOpenable) {
    if (o.window == window && o.style == style) return true;
  }
  return false;
}

std::optional<sv> commandParams(sv command) { return paramsOf(kCommands, command); }
bool isDispatchedEvent(sv name) { return in(kDispatched, name); }

std::optional<sv> windowCallParams(sv window, sv member, sv method) {
  for (const auto& c : kWindowCalls) {
    if (c.window == window && c.member == member && c.method == method) return c.params;
  }
  return std::nullopt;
}

std::optional<sv> objectCallParams(sv owner, sv member, sv method) {
  for (const auto& c : kObjectCalls) {
    if (c.owner == owner && c.member == member && c.method == method) return c.params;
  }
  return std::nullopt;
}

std::optional<sv> fieldParams(sv owner, sv field) {
  for (const auto& f : kFields) {
    if (f.owner == owner && f.field == field) return f.params;
  }
  return std::nullopt;
}

std::optional<sv> runnerParams(sv op) { return paramsOf(kRunner, op); }

const std::vector<WindowCall>& windowCalls() { return kWindowCalls; }

}  // namespace game::guide::vocab
