/*
 * Keeps the ground pieces in step with the current page through two queues and one timer. Creating
 * or jumping places the page's own pieces at once and queues its neighbours'; a turn queues just
 * the difference between the old and new page. The timer drains loads before removals and stops
 * itself when both queues are empty.
 */
#include "game/city/view/MainPage.h"

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/GroundTexture.h"
#include "game/city/CityRules.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "platform/engine/Sprite.h"

namespace game::city {

void MainPage::ctor(int page) { createOn(page); }

MainPage::~MainPage() {
  if (core::Services* root = core::Services::currentOrNull()) {
    if (auto* timers = root->find<core::TimerMgr>()) sid = timers->killTimer(sid);
  }
}

void MainPage::createOn(int page) {
  currPage = page;
  setRotation(pageAngle(page));
  for (const auto& [key, path] : pageData().getPageImgList(page)) placePiece(key, path);
  for (const auto& [key, path] : pageData().getPrevNextImageList(page)) addList[key] = path;
  startStreaming();
  talkToBackButton();
}

void MainPage::placePiece(const std::string& key, const std::string& path) {
  // Queues may name a piece that is already on the ground; placing it twice would lose track of
  // the first sprite.
  if (pieceDic.count(key) != 0) return;
  auto sep = key.find('_');
  // The key holds two numbers around an underscore: "3_12" gives 3 and 12.
  int r = std::stoi(key.substr(0, sep));
  int c = std::stoi(key.substr(sep + 1));
  auto sprite = engine::Sprite::create(path);
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(piecePosition(r, c));
  addChild(sprite);
  pieceDic[key] = sprite;
}

void MainPage::removePiece(const std::string& key, const std::string& path) {
  if (auto it = pieceDic.find(key); it != pieceDic.end()) {
    it->second->removeFromParent();
    pieceDic.erase(it);
  }
  // The texture is released after its sprite has left, and also when no sprite was placed for the
  // key.
  if (auto* pools = core::Services::current().find<manager::LoadMgr>()) pools->removeImage(path);
}

void MainPage::startStreaming() {
  if (isStartTimer) return;
  pageData().setIsLoadingEnd(false);
  isStartTimer = true;
  sid = core::timerMgr().startTimer([this](double) { tick(); }, 0);
}

void MainPage::stopStreaming() {
  sid = core::timerMgr().killTimer(sid);
  isStartTimer = false;
}

// With 7 pieces to load and 2 to drop, the ticks place 3, 3 and 1, then remove 1 and 1, and the
// sixth reports completion.
void MainPage::tick() {
  if (!addList.empty()) {
    for (int i = 0; i < kLoadsPerFrame && !addList.empty(); ++i) {
      auto it = addList.begin();
      // Copies the pair, since the erase below destroys the stored strings.
      auto [key, path] = *it;
      addList.erase(it);
      placePiece(key, path);
    }
    return;
  }
  if (!removeList.empty()) {
    auto it = removeList.begin();
    auto [key, path] = *it;
    removeList.erase(it);
    removePiece(key, path);
    return;
  }
  stopStreaming();
  core::logMgr().debug(">>>>>>>>>>>>>> Ground remove Complete......");
  core::eventMgr().dispatch(core::EventType::ScenePageLoaded);
  pageData().setIsLoadingEnd(true);
}

void MainPage::turnTo(int page) {
  // A drag that snapped back ends here, without touching the queues.
  if (page == currPage) return;
  stopStreaming();
  auto [drop, load] = pageData().getAddRemoveList(currPage, page);
  currPage = page;
  for (auto& [key, path] : drop) removeList[key] = path;
  for (auto& [key, path] : load) {
    addList[key] = path;
    // A piece that is wanted again must leave the removal queue, or it would vanish after loading.
    // The reverse needs no care: a dropped piece still queued for loading is placed first and
    // removed later.
    removeList.erase(key);
  }
  startStreaming();
  talkToBackButton();
}

void MainPage::jumpToPage(int page) {
  stopStreaming();
  // removePiece erases from pieceDic, so the loop walks a copy.
  auto placed = pieceDic;
  for (const auto& [key, node] : placed) removePiece(key, pieceImage(key));
  addList.clear();
  removeList.clear();
  createOn(page);
}

// Page 1 is home and needs no way back; on other pages the back button leads home.
void MainPage::talkToBackButton() {
  auto* back = core::Services::current().find<manager::BackButton>();
  if (!back) return;
  if (currPage == 1) {
    back->pop(this);
  } else {
    back->pushHome(this, [] { core::command().run("ShowHomePage", {}); });
  }
}

void MainPage::dispose() {
  stopStreaming();
  auto placed = pieceDic;
  for (const auto& [key, node] : placed) removePiece(key, pieceImage(key));
  addList.clear();
  removeList.clear();
  if (auto* ground = core::Services::current().find<display::GroundTexture>()) ground->removeTmpImgList();
}

}  // namespace game::city
