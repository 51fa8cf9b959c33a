#pragma once
// PageData: the city's page model. The current page (1 to 8, back to 1 at logout), the
// ground's loading-end flag, the pieces and click entries of every page, the pieces to
// load and drop when the page changes, and two registries: red-dot predicates (kept for
// the whole run, the first registration of a page and entry winning) and bubble icons
// (emptied when the wheel goes).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "game/city/PageInfo.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace game::city {

struct RedPointRecord {
  int id = 0;
  int page = 0;
  std::optional<engine::Vec2> pos;  // wheel coordinates; none for the altar's glow
  std::function<bool()> callback;
};

struct BubbleIconRecord {
  int id = 0;
  int page = 0;
  double x = 0, y = 0;  // offset from the name plate
  engine::NodePtr icon;
};

// piece key -> image path
using ImageList = std::map<std::string, std::string>;

class PageData {
 public:
  PageData();
  ~PageData();
  PageData(const PageData&) = delete;
  PageData& operator=(const PageData&) = delete;

  void clear();
  void loadConfig();
  bool isLoaded() const { return loaded_; }

  int getCurrPage() const { return currPage_; }
  void setCurrPage(int page) { currPage_ = page; }
  static std::optional<PageOpenRow> getPageOpen(int page);
  static int getPrevPage(int page);
  static int getNextPage(int page);

  ImageList getPageImgList(int page) const;
  ImageList getPrevPageImageList(int page) const { return getPageImgList(getPrevPage(page)); }
  ImageList getNextPageImageList(int page) const { return getPageImgList(getNextPage(page)); }
  ImageList getPageAllImgList(int page) const;
  ImageList getPrevNextImageList(int page) const;
  ImageList getNotImageList(int first, int second) const;
  // (page to load, page to drop); 0 and 0 for the same page.
  static std::pair<int, int> getAddRemovePage(int last, int curr);
  // (pieces to drop, pieces to load).
  std::pair<ImageList, ImageList> getAddRemoveList(int last, int curr) const;

  const std::map<int, ClickEntry>& getPageBuilding(int page);
  const std::vector<std::string>& getPageDecorative(int page) const;
  static const std::map<int, PageParticleRecord>* getPageParticle(int page);

  void addRedPointData(RedPointRecord record);
  const std::map<std::string, RedPointRecord>& getRedPointData() const { return redPoints_; }
  void clearRedPointData() { redPoints_.clear(); }

  void addBubbleIcon(BubbleIconRecord record);
  const std::map<std::string, BubbleIconRecord>& getBubbleIcon() const { return bubbles_; }
  void clearBubble() { bubbles_.clear(); }

  void setIsLoadingEnd(bool flag) { loadingEnd_ = flag; }
  bool getIsLoadingEnd() const { return loadingEnd_; }

  static std::string key(int page, int id) { return std::to_string(page) + "_" + std::to_string(id); }

 private:
  int currPage_ = 1;
  bool loadingEnd_ = true;
  bool loaded_ = false;
  std::map<int, std::vector<std::string>> pieces_;
  std::map<int, std::map<int, ClickEntry>> click_;
  std::map<int, std::vector<std::string>> decoratives_;
  std::map<std::string, RedPointRecord> redPoints_;
  std::map<std::string, BubbleIconRecord> bubbles_;
  core::EventMgr::Handler onLogout_;
};

PageData& pageData();

}  // namespace game::city
