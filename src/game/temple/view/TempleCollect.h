#pragma once
// The collection tab of the temple window (`TempleCollect`): the list of every collection
// group (`TempleGroupList`) and, for the selected group, the unseal page while it is not
// active or the group panel (portraits `TempleItem`, level, bonuses, level-up) once it is.
// Also the attribute summary window "TempleAttrSummary" and the item window
// "GetTotemTipsUI".
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/temple/view/TempleActModule.h"
#include "game/temple/view/TempleUI.h"
#include "platform/engine/ui/TableView.h"
#include "server/tables/TotemTables.h"
#include "ui/UIClass.h"

namespace game {

class TempleGroupList : public engine::Node {
 public:
  static constexpr const char* kRowLayout = "image/ui/TempleUI/TempleGroupItem.ExportJson";
  static constexpr engine::Size kViewSize{228, 430};
  static constexpr double kRowHeight = 62;
  using Callback = std::function<void(const server::TempleGroupPtr&)>;
  static std::shared_ptr<TempleGroupList> create(Callback callback);
  const char* typeName() const override { return "TempleGroupList"; }

  void onShow();
  void updateData();
  // Selects the cell's group as a touch on its row does; the list is not used.
  void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell);
  void onScrolled();
  // The row layout of position k (from 0) while it is on screen.
  engine::NodePtr rowAt(std::size_t k) const;

  std::vector<server::TempleGroupPtr> group_list;
  std::uint32_t cur_select = 0;  // 0 until the first selection
  std::uint32_t oldGroup = 0;
  std::optional<double> percent;
  std::shared_ptr<engine::ui::TableView> tableView;
  Callback select_callback;
  server::TempleGroupPtr selected;

 private:
  engine::ui::TableViewCellPtr cellAt(engine::ui::TableView* table, std::size_t index);
  void drawRow(const engine::NodePtr& row, const server::TempleGroupPtr& group);
  std::weak_ptr<TempleGroupList> weakSelf();
  bool reloading_ = false;
};

// A member portrait of the group panel.
class TempleItem : public engine::Node {
 public:
  static constexpr engine::Size kSize{80, 80};
  static std::shared_ptr<TempleItem> create();
  const char* typeName() const override { return "TempleItem"; }
  void setData(const server::Pair& member);
  void onAvatar();

  server::Pair data;
  bool owned = false;
  bool empty = true;  // no static row
  std::shared_ptr<engine::ui::ImageView> frame, avatar, unget, star_bg;
  engine::NodePtr name;
};

class TempleCollect : public TemplePanel {
 public:
  static constexpr const char* kLayoutFile = "TempleCollect.ExportJson";
  static std::shared_ptr<TempleCollect> createView();

  void onShow() override;
  void updateData() override;
  void onClose();
  void SetModuleUpdate();
  void updateNameList();
  bool IsActModuleShow() const;
  void onUpgrade();
  void onDetail();

  server::TempleGroupPtr jGroup;
  std::vector<std::shared_ptr<TempleItem>> item_list;
  std::shared_ptr<TempleGroupList> name_list;
  std::shared_ptr<TempleActModule> act_module;
  std::vector<engine::NodePtr> txt_list;
  engine::NodePtr cPanel, group_name, scroll, btn_prev, btn_next, lv_txt, lv_img, un_collect_img, collect_txt,
      upgrade_btn, detail_btn, star_1, star_2, star_3, attr_con;

 private:
  void build();
  void listBonuses(const server::TempleGroupLevelUpPtr& cur, const server::TempleGroupLevelUpPtr& next);
  std::weak_ptr<TempleCollect> weakSelf();
};

class TempleAttrSummary : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TempleAttrSummary";
  static constexpr const char* kLayout = "image/ui/TempleUI/TempleAttrSummary.ExportJson";
  const char* typeName() const override { return "TempleAttrSummary"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;

  std::vector<engine::NodePtr> txt_list;
  engine::NodePtr bg_1, bg_2, list, tips_txt;
  engine::Size bg1Size, bg2Size;
  engine::Vec2 tipsAt;
  std::size_t lines = 0;
};

class GetTotemTipsUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "GetTotemTipsUI";
  static constexpr const char* kLayout = "image/ui/AlternativesTipsUI/AlternativesTipsUI_1.ExportJson";
  const char* typeName() const override { return "GetTotemTipsUI"; }
  void ctor() override;
  void updateData();

  engine::NodePtr title, bg_item, icon_item, bg_name, txt_name, item_count;
};

void registerTempleCollectWindows();

}  // namespace game
