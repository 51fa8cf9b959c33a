#pragma once
// Making products: PaperCreateUI lists what the learned profession sees (PaperList),
// shows the selected product with its energy cost or the level it needs, and sends the
// making after the stars' flight; the making waits on the session's ledger (PaperRequests),
// and its answer, its refusal or its time-out frees the button again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/paper/view/PaperUICommon.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/Node.h"
#include "server/tables/EquipTables.h"

namespace game {

// The product list: a table of "PaperItem" cells by item id with a slider beside it; the
// selected cell carries the mark.
class PaperList : public engine::Node {
 public:
  using OnSelect = std::function<void(const server::PaperCreatePtr&)>;
  static inline const std::string kItemLayout = "image/ui/PaperSkillUI/PaperItem.ExportJson";
  static constexpr engine::Size kViewSize{280, 290};

  const char* typeName() const override { return "PaperList"; }
  void build(OnSelect onSelect);
  // Scrolls to the last unlocked product and, a frame later, selects it when nothing is.
  void onShow();
  // A tap on the product (from 1 in the sorted list).
  void touch(std::size_t n);
  void redraw();

  std::vector<server::PaperCreatePtr> products;
  server::PaperCreatePtr selected;
  std::vector<engine::NodePtr> cells;  // every cell made

 private:
  void fill(engine::Node& cell, int row);
  OnSelect onSelect_;
};

class PaperCreateUI : public PaperSharedWindow {
 public:
  static inline const std::string kName = "PaperCreateUI";
  static inline const std::string kLayout = "image/ui/PaperSkillUI/PaperCreateUI.ExportJson";
  static constexpr const char* kLearned = "已学习%d级%s；请选择一个产物进行制作：";
  static constexpr const char* kNeedLevel = "需要%d级手工技能";
  static constexpr const char* kDone = "制造成功";

  const char* typeName() const override { return "PaperCreateUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;

  void refresh();
  void onCoin();
  void select(const server::PaperCreatePtr& product);
  void onCreate();
  void onCreated();
  void onLevelupButton();

  server::PaperCreatePtr paper_to_create;
  std::int64_t left_score = 0, create_need_score = 0;
  std::shared_ptr<PaperList> list;

 private:
  core::EventMgr::EventList events_;
  WaitedRequests::Id making_ = 0;  // the making this window waits for
};

void registerPaperCreateWindow();

}  // namespace game
