#pragma once
// MainPage: the ground of the wheel. It keeps the picture pieces of its page and of the
// two neighbouring pages: a new page's pieces are placed at once, its neighbours' and the
// pieces a turn brings are streamed in (three a frame), dropped pieces go one a frame and
// give their textures back. ScenePageLoaded says when both queues are empty.
#include <map>
#include <memory>
#include <string>

#include "core/TimerMgr.h"
#include "display/Node.h"
#include "game/city/PageData.h"

namespace game::city {

class MainPage : public display::Node {
 public:
  static constexpr int kLoadsPerFrame = 3;
  static std::shared_ptr<MainPage> create(int page) { return display::createNode<MainPage>(page); }
  void ctor(int page);
  ~MainPage() override;

  void turnTo(int page);
  void jumpToPage(int page);
  int getCurrPage() const { return currPage; }
  void refresh() {}
  void dispose();
  bool isStreaming() const { return isStartTimer; }

  int currPage = 1;
  std::map<std::string, engine::NodePtr> pieceDic;
  ImageList addList;
  ImageList removeList;
  core::TimerId sid = 0;
  bool isStartTimer = false;

 private:
  void createOn(int page);
  void placePiece(const std::string& key, const std::string& path);
  void removePiece(const std::string& key, const std::string& path);
  void startStreaming();
  void stopStreaming();
  void tick();
  void talkToBackButton();
};

}  // namespace game::city
