/*
 * Lends out animated unit views from styleList, which holds one list per body style. A borrow
 * takes the first idle view of the style or builds a new one and sets its use flag; a return
 * clears the flag and resets the view for the next borrower. The preload methods borrow and return
 * at once, which leaves idle views behind, while the release methods drop idle views and then the
 * armature file once a list runs empty. The model browser and the InstalledFightViews port draw on
 * the same pool.
 */
#include "game/fight/view/ModelMgr.h"

#include <algorithm>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ports/EffectPool.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "manager/ports/UnitModels.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ImageView.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"

namespace game::fight::view {

namespace tc = trans::consts;

ModelMgr::ModelMgr() {
  // The command registry is optional: without it the pool still works. The bound handler captures
  // this, so the destructor has to unbind it.
  if (auto* cmd = core::Services::current().find<core::Command>()) {
    cmd->bind("test model", [this](const core::Command::Args&) {
      testModel();
      return core::Value();
    });
  }
}

ModelMgr::~ModelMgr() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* cmd = root ? root->find<core::Command>() : nullptr) cmd->unbind("test model");
}

// Creates an empty list for a style asked for the first time. The reference stays valid while
// other styles are added, since map nodes do not move.
std::vector<UIRoleForFightPtr>& ModelMgr::getStyleList(std::string_view style) {
  auto it = styleList.find(style);
  if (it == styleList.end()) it = styleList.emplace(std::string(style), std::vector<UIRoleForFightPtr>{}).first;
  return it->second;
}

UIRoleForFightPtr ModelMgr::useModel(std::string_view style, std::uint32_t attr, std::string_view totemName,
                                     std::uint32_t totemLevel) {
  const Body* body = fightFileMgr().getBody(style);
  if (!body) {
    core::logMgr().log(kChannel, "getModel not body style:" + std::string(style));
    return nullptr;
  }
  auto& list = getStyleList(style);
  for (const auto& v : list) {
    if (v->use) continue;
    // A reused view keeps the attr it was created with; the attr and totem arguments of this call
    // are not applied. It loads no file, as that came with the style's first view.
    v->init(body, false, false, v->attr, {}, 0);
    v->use = true;
    v->setPosition(0, 0);
    v->setOpacity(255);
    if (v->playerView()) v->playerView()->setScale(body->scale / 100.0);
    return v;
  }
  // Remembers the path because it depends on the unit kind, which removeFile no longer knows.
  urlList[std::string(style)] = modelFile(style, attr);
  auto v = UIRoleForFight::create();
  // load is true just for an empty list, so further views of the style share the file already
  // loaded.
  v->init(body, false, list.empty(), attr, totemName, totemLevel);
  v->use = true;
  v->nameSwap(false);
  list.push_back(v);
  return v;
}

void ModelMgr::recoverModel(const UIRoleForFightPtr& view, bool destroy) {
  if (!view) return;
  view->removeFromParent();
  view->setPosition(0, 0);
  view->setOpacity(255);
  if (view->body && view->playerView()) view->playerView()->setScale(view->body->scale / 100.0);
  view->setGLProgramStateChildren("normal");
  formationRecoverModel(view, destroy);
  // Must follow formationRecoverModel, which sets the flag to true for views that stay under their
  // parent.
  view->formationRecover = false;
}

void ModelMgr::formationRecoverModel(const UIRoleForFightPtr& view, bool destroy) {
  if (!view) return;
  view->use = false;
  view->jump_frame = 1;
  view->formationRecover = true;
  view->lastTime = 0;
  // createNode replays a remembered playOneFlag, so one left set would start the last borrower's
  // action when the next borrower changes the body.
  view->playOneFlag.reset();
  view->stopStand();
  view->setRoleName(std::nullopt);
  view->setTalk("");
  view->setScale(1);
  view->releaseHp();
  view->lastPlayOneFlag.reset();
  if (!destroy) return;
  // Copied first: releaseAll clears body, after which style() gives an empty string and removeFile
  // would look for the wrong file.
  std::string style = view->style();
  auto it = styleList.find(style);
  if (it != styleList.end()) std::erase(it->second, view);
  view->releaseAll();
  if (it != styleList.end() && it->second.empty()) removeFile(style);
}

void ModelMgr::removeFile(const std::string& style) {
  auto url = urlList.find(style);
  // The fallback kind 0 gives the ordinary model path, for a style that useModel did not record.
  display::ports::effectPool().removeArmature(url != urlList.end() ? url->second : modelFile(style, 0));
}

void ModelMgr::releaseModel(const std::string& style, std::vector<UIRoleForFightPtr>& list) {
  bool had = !list.empty();
  // Walks backwards so that an erase does not shift the entries still to visit. With three views
  // of which the middle one is in use, indexes 2 and 0 go, index 1 is skipped and the file stays.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i]->use) continue;
    auto v = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    v->releaseAll();
  }
  if (had && list.empty()) removeFile(style);
}

void ModelMgr::releaseUnFormationModel(int type) {
  std::set<std::string, std::less<>> marks;
  for (const auto& unit : lineUps().entries(type)) {
    auto name = manager::ports::unitModels().animationName(unit.attr, unit.id);
    if (name && !name->empty()) marks.insert(*name);
  }
  // releaseModel empties lists but leaves the map's entries in place, so this iteration stays
  // valid.
  for (auto& [style, list] : styleList) {
    if (!marks.contains(style)) releaseModel(style, list);
  }
}

void ModelMgr::releaseIdleness() {
  for (auto& [style, list] : styleList) releaseModel(style, list);
}

// Borrowing and returning in one step leaves an idle view in the pool. A second unit of the same
// style gets that same view, so repeats build nothing new. A style without a body yields null,
// which recoverModel ignores.
void ModelMgr::loadFirstShowModel(const std::vector<trans::SFightPlayerInfo>* firstShow) {
  if (!firstShow) return;
  for (const auto& player : *firstShow) {
    for (const auto& unit : player.soldier_list) {
      auto name = manager::ports::unitModels().animationName(unit.attr, unit.soldier_id);
      if (!name || name->empty()) continue;
      // Totem bodies are stored by name and level: the show fight's totems stand at level 1.
      if (unit.attr == tc::kAttrTotem) {
        recoverModel(useModel(*name + "1", tc::kAttrTotem, *name, 1));
      } else {
        recoverModel(useModel(*name, unit.attr));
      }
    }
  }
}

void ModelMgr::loadFormationModel(int type) {
  for (const auto& unit : lineUps().entries(type)) {
    auto name = manager::ports::unitModels().animationName(unit.attr, unit.id);
    if (!name || name->empty()) continue;
    if (unit.attr == tc::kAttrTotem) {
      recoverModel(useModel(*name + "1", tc::kAttrTotem, *name, 1));
    } else {
      recoverModel(useModel(*name, unit.attr));
    }
  }
}

namespace {

// A sound name is a path of plain names under the sound folder ("fight/hit").
bool isSoundName(std::string_view name) {
  // Checks the parts between slashes in turn: "fight/hit" passes as "fight" and "hit", while
  // "/hit", "fight//hit" and "fight/" fail on an empty part and "../hit" on its dots.
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find('/', start);
    if (!isPlainStyle(name.substr(start, end == std::string_view::npos ? end : end - start)))
      return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> ModelMgr::loadSound() {
  std::vector<std::string> files;
  auto mark = [&files](const std::string& sound) {
    std::string file = "sound/" + sound + ".mp3";
    if (!isSoundName(sound)) {
      core::logMgr().error("ModelMgr: a sound name must be plain names under the sound folder: " +
                           sound);
      return;
    }
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  };
  for (const auto& unit : lineUps().editedAndOpposing()) {
    if (unit.attr == tc::kAttrTotem) continue;
    auto name = manager::ports::unitModels().animationName(unit.attr, unit.id);
    if (!name || name->empty()) continue;
    const BodySound* sound = fightFileMgr().getSound(*name);
    if (!sound) continue;
    for (const auto& s : sound->soundList) {
      // Death sounds are collected before the skill checks, so a unit without a first skill still
      // contributes them.
      if (s.attr == DEAD) mark(s.sound);
    }
    if (!unit.firstSkill) continue;
    auto skill = server::findSkill(unit.firstSkill->first, unit.firstSkill->second);
    if (!skill) continue;
    std::string flag = skill->action_flag.value_or("");
    double index = skill->effect_index.value_or(0);
    for (const auto& entry : sound->dataList) {
      if (entry.flag != flag || entry.effectIndex != index) continue;
      for (const auto& s : entry.list) mark(s.sound);
    }
  }
  // The files are loaded by the audio engine, which keeps them for the sound manager's
  // effects (its own preload keeps nothing).
  if (core::Services::current().find<manager::SoundMgr>()) {
    auto& audio = engine::audioEngine();
    for (const auto& f : files) audio.preloadEffect(f);
  }
  return files;
}

// --- developer model browser --------------------------------------------------------------

void ModelMgr::testModel() {
  auto* director = core::Services::current().find<engine::Director>();
  auto scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto button = [this, &scene](const char* image, double y, bool next) {
    auto b = engine::ui::ImageView::create(image, engine::ui::TextureResType::kPlist);
    b->setTouchEnabled(true);
    b->setPosition(100, y);
    b->addClickEventListener([this, next](engine::ui::Widget*) { next ? nextModel() : beforeModel(); });
    scene->addChild(b, 999999);
  };
  button("btn_1.png", 100, true);
  button("btn_2.png", 200, false);
  nextModel();
}

// index counts from 1 and must lie within the body list; nextModel and beforeModel check that
// first. The previous view is destroyed, not just returned, so browsing does not fill the pool
// with a view per style.
void ModelMgr::showTestModel(int index) {
  if (test_view) recoverModel(test_view, true);
  test_view.reset();
  test_index = index;
  const auto& bodies = fightFileMgr().body().list;
  test_view = useModel(bodies[static_cast<std::size_t>(index - 1)].style);
  auto* director = core::Services::current().find<engine::Director>();
  auto scene = director ? director->getRunningScene() : nullptr;
  // test_index has already moved, so after a body that cannot be shown the next click goes on past
  // it.
  if (!test_view || !scene) return;
  engine::Size visible = director->getVisibleSize();
  test_view->setPosition(visible.width / 2, visible.height / 3);
  scene->addChild(test_view);
  test_view->idle_PlayStand();
}

void ModelMgr::nextModel() {
  // With five bodies, index 5 gives 6 > 5 and shows the tip; an empty list does so at index 0.
  if (test_index + 1 > static_cast<int>(fightFileMgr().body().list.size())) {
    if (auto* tips = core::Services::current().find<manager::TipsMgr>()) tips->showError(kNoNext);
    return;
  }
  showTestModel(test_index + 1);
}

void ModelMgr::beforeModel() {
  if (test_index - 1 <= 0) {
    if (auto* tips = core::Services::current().find<manager::TipsMgr>()) tips->showError(kFirst);
    return;
  }
  showTestModel(test_index - 1);
}

ModelMgr& modelMgr() { return core::use<ModelMgr>(); }

// --- the roles' port ----------------------------------------------------------------------

RoleViewPtr InstalledFightViews::useModel(std::string_view style, std::uint32_t attr, std::string_view animationName,
                                          std::uint32_t totemLevel) {
  return modelMgr().useModel(style, attr, animationName, totemLevel);
}

void InstalledFightViews::recoverModel(const RoleViewPtr& view) {
  // A view of another RoleView class casts to null, and the pool ignores null.
  modelMgr().recoverModel(std::dynamic_pointer_cast<UIRoleForFight>(view));
}

void InstalledFightViews::formationRecoverModel(const RoleViewPtr& view) {
  modelMgr().formationRecoverModel(std::dynamic_pointer_cast<UIRoleForFight>(view));
}

void InstalledFightViews::unRedNumber(const engine::NodePtr& number) { fightNumberMgr().unRedNumber(number); }

engine::NodePtr InstalledFightViews::itemView(const trans::S3UInt32& coin) {
  return fightTextMgr().useItemReward(coin);
}

}  // namespace game::fight::view
