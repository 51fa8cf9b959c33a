/*
 * Answers whether a name used in the tutorial data is known and which parameters it takes. The
 * tutorial's own words stand in constant tables, searched from front to back; names that belong to
 * features are passed on to the shared InductNames table. Where both sources apply, the own table
 * is asked first and the features' second. Nothing here changes state, so the queries need no
 * order.
 */
#include "game/guide/InductVocab.h"

#include <algorithm>
#include <array>

#include "game/InductNames.h"

namespace game::guide::vocab {

namespace {

using sv = std::string_view;

// Compares whole names exactly, case included. The declared size of each array searched here must
// equal its number of entries: a larger size would fill the rest with empty views, and the empty
// name would then be accepted.
template <class C>
bool in(const C& list, sv name) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

constexpr std::array<sv, 20> kStartEvents{
    "FightInduct", "UpdateCopyLog",     "SceneShows",     "InductEnd",       "CopyNewBuilding",
    "ShowWinName", "TaskAdd",           "GutInductEnd",   "UserItemAdd",     "TeamUpgradeHide",
    "UserTaskUpdate", "SoldierEatBook_laoniu", "ScenePageBuilding", "HideWinName", "CopyPage",
    "CopySearchShow", "ShowMonsterMet", "ShowMaterialUI", "UserTaskLogUpdate", "CopySelects"};

// Kept apart from the start events, with spellings that differ by a letter: "ShowWinNames" and
// "CopySelect" advance a step, while "ShowWinName" and "CopySelects" belong to the start list.
constexpr std::array<sv, 8> kNextEvents{"TeamUpgradeHide", "CloseBossInfo", "SceneClose",   "FormationBtnFight",
                                        "HideWinName",     "ShowWinNames",  "CopySelect",   "CopySearchShow"};

constexpr std::array<sv, 4> kEffects{"zsyq-tx-01", "yd-tx-01", "yiwei-tx-01", "yiwei-tx-02"};
constexpr std::array<sv, 4> kScenes{"main", "copyUI", "copy", "fight"};

// The message catalogue's and the window manager's constants; the features declare theirs.
constexpr std::array<sv, 14> kConstants{
    "kCopyMopupTypeNormal", "kCopyMopupTypeElite", "kCopyMaterial",      "kAttrSoldier",
    "kAttrTotem",           "kFormationTypeCommon", "kCoinSoldier",      "kCoinTeamXp",
    "kCopyAreaAttrPass",    "kCopyAreaAttrFullStar", "kAltarLotteryByMoney", "kAltarLotteryByGold",
    "kAltarLotteryUseFree", "PopUpType.SPECIAL"};

// A name with its parameter letters, in the notation described in the header; an empty string
// means that it takes none.
struct Named {
  sv name, params;
};

// The letters give both number and order of the arguments: "copyFrontier" takes three numbers,
// "valueIs" a text followed by a literal or named constant.
constexpr std::array<Named, 25> kConditions{{
    {"copyCleared", "c"},     {"copyFrontier", "iii"},     {"sceneIs", "s"},       {"teamLevelAtLeast", "i"},
    {"taskHeldOrDone", "i"},  {"taskHeld", "i"},           {"taskCanFinish", "i"}, {"lacksHero", "i"},
    {"heroQualityIs", "ii"},  {"itemCountAtLeast", "ii"},  {"heroHasSkillBook", "i"}, {"windowShown", "s"},
    {"tutorialDone", "i"},    {"noFightScene", ""},        {"canRunCopy", ""},     {"canRunCopyBuilding", ""},
    {"heroInfoShows", "i"},   {"totemCanBless", "i"},      {"ownsTotem", "i"},     {"noFightRunning", ""},
    {"canCraft", "i"},        {"hasTempleGroup", "i"},     {"heroCanJoinLineup", "i"}, {"mainPageIs", "i"},
    {"valueIs", "sv"},
}};

// The manager's windows, which no feature declares.
struct Control {
  // One control path of one window. The window column alone also decides isWindow and
  // isClosableWindow, so a row added here makes its window known and closable as well.
  sv window, path;
};
constexpr std::array<Control, 2> kOwnControls{{
    {"RewardGetUI", "btnOk"},
    {"MsgBoxUI", "bg.orange"},
}};

const InductNames& names() { return inductNames(); }

// The whole string, spaces included, is the key. For example "formation up" takes a constant, a
// number and a constant.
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

constexpr std::array<Named, 6> kRunner{{
    {"runGut", "g"},
    {"runJJCFormation", ""},
    {"runJJCFight", ""},
    {"useSoliderItem", "i"},
    {"OpenBuildPaper", ""},
    {"openTask", ""},
}};

// Tells an unknown name from one without parameters: "holy collect" gives an empty view, a name
// outside the list gives nullopt. Callers must test the optional itself, not whether the text is
// empty. The views point at string literals and stay valid for the whole run.
template <class C>
std::optional<sv> paramsOf(const C& list, sv name) {
  for (const auto& n : list) {
    if (n.name == name) return n.params;
  }
  return std::nullopt;
}

}  // namespace

bool isStartEvent(sv name) { return in(kStartEvents, name); }
bool isNextEvent(sv name) { return in(kNextEvents, name); }
bool isEffect(sv name) { return in(kEffects, name); }
bool isScene(sv name) { return in(kScenes, name); }
bool isConstant(sv name) { return in(kConstants, name) || names().constant(name).has_value(); }
// The runner's own flag is the one field named here; the rest come from the features.
bool isValueField(sv name) { return name == "InductMgr.isJJCFight" || names().isValueField(name); }
std::optional<sv> conditionParams(sv kind) { return paramsOf(kConditions, kind); }

bool isWindowControl(sv window, sv path) {
  for (const auto& c : kOwnControls) {
    // Window and path must match in the same row: "bg.orange" is accepted here for "MsgBoxUI" but
    // not for "RewardGetUI", which then depends on the features' table.
    if (c.window == window && c.path == path) return true;
  }
  return names().isControl(window, path);
}

bool isWindow(sv name) {
  for (const auto& c : kOwnControls) {
    if (c.window == name) return true;
  }
  return names().isWindow(name);
}

// The empty path is accepted before the table is asked; the root has no getter, hence the empty
// second argument.
bool isSceneRootPath(sv path) { return path.empty() || names().isRootPath(InductNames::kSceneRoot, "", path); }

bool isBackButtonPath(sv path) { return path == "btn" || path == "btn_main"; }

bool isHudPanel(sv getter) { return names().isRootGetter(InductNames::kHudPanel, getter); }

bool isHudPath(sv getter, sv path) { return names().isRootPath(InductNames::kHudPanel, getter, path); }

std::optional<sv> windowGetterParams(sv window, sv getter) { return names().windowGetterParams(window, getter); }

bool isWindowGetterPath(sv window, sv getter, sv path) { return names().isWindowGetterPath(window, getter, path); }

bool isFightNode(sv getter) { return names().isRootGetter(InductNames::kFightNode, getter); }
bool isSceneNodeGetter(sv getter) { return names().isRootGetter(InductNames::kSceneNode, getter); }

bool isClosableWindow(sv window) {
  for (const auto& c : kOwnControls) {
    if (c.window == window) return true;
  }
  return names().isClosable(window);
}

// Unlike the closable test, this one does not consult kOwnControls, so a row there does not make a
// window openable.
bool isOpenableWindow(sv window, sv style) { return names().isOpenable(window, style); }

std::optional<sv> commandParams(sv command) { return paramsOf(kCommands, command); }
bool isDispatchedEvent(sv name) { return in(kDispatched, name); }

std::optional<sv> windowCallParams(sv window, sv member, sv method) {
  return names().windowCallParams(window, member, method);
}

std::optional<sv> objectCallParams(sv owner, sv member, sv method) {
  return names().objectCallParams(owner, member, method);
}

std::optional<sv> fieldParams(sv owner, sv field) { return names().fieldParams(owner, field); }

std::optional<sv> runnerParams(sv op) { return paramsOf(kRunner, op); }

const std::vector<WindowCall>& windowCalls() { return names().windowCalls(); }

}  // namespace game::guide::vocab
