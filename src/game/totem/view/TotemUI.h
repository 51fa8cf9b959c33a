#pragma once
// The totem window "TotemUI": every listed totem four to a page with an element filter,
// the selected one in detail (name, stars, fight value, skill, the three attribute rows,
// the animated model) and under it exactly one action panel: activation (not owned),
// bless, or the star-up charge. Every rule is TotemData's; the window decides what shows
// where and when it redraws.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/fight/ports/FightViews.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"
#include "server/tables/BattleTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class TotemUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TotemUI";
  static constexpr const char* kFolder = "image/ui/NTotemUI/";
  static constexpr const char* kLayout = "image/ui/NTotemUI/NTotemUI.ExportJson";
  static constexpr const char* kItemLayout = "image/ui/NTotemUI/NTotemListItem.ExportJson";
  static constexpr const char* kArmature = "image/armature/ui/NTotemUI/";
  static constexpr double listSpace = 109;
  static constexpr double kBarWidth = 168;
  static constexpr const char* kAll = "全部";
  static constexpr const char* kStarUpAsk = "[font=ZH_5]是否消耗[font=ZH_3]%s[font=ZH_5]金币为[font=ZH_3]%s升星？";

  const char* typeName() const override { return "TotemUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  // --- operations (the tutorial calls these) ------------------------------------------
  void updateData();
  void changeTotem(const server::TotemPtr& row);
  void changeTotemById(std::uint32_t id);
  void changeType(int type);
  void onTotemChange();
  void updateView();
  void toPage(int page, bool scroll);
  void setItemData(const engine::NodePtr& cell, const server::TotemPtr& row);
  void addView();
  void removeView();
  void onActiveHandler(bool guided);
  // Set when the bless panel is first built; the flag asks for the guided prediction.
  std::function<void(bool)> onUpgradeHandler;
  void onStarUpTap();
  void onModelTap();

  // --- action panels ------------------------------------------------------------------
  void updateActive();
  void updateUpgrade();
  void updateCharge();
  void playBlessEffect();
  void playBlessBoxEffect(int row, std::uint32_t level);
  void playArrEffect(int row, std::uint32_t level);
  void playBlessFightAddEffect();

  // --- list ---------------------------------------------------------------------------
  // A swipe over the list from a touch start to its end (screen points).
  void swipe(engine::Vec2 from, engine::Vec2 to);

  // --- state --------------------------------------------------------------------------
  int selectedType = 0;
  bool flushPage = false;
  int curPage = 1;
  std::vector<server::TotemPtr> jTotemList;
  std::vector<engine::NodePtr> itemList;
  server::TotemPtr jTotem;
  std::optional<trans::STotem> sTotem;  // a copy of the owned record, none when not owned
  std::uint32_t level = 1;
  std::uint32_t wake_lv = 0, formation_add_lv = 0, speed_lv = 0;
  server::SkillPtr jSkill;
  server::OddPtr jWakeOdd, jFormationOdd, jSpeedOdd;
  std::optional<std::uint32_t> defaultTotemId;
  fight::RoleViewPtr _totemRole;
  engine::NodePtr selectedItem;
  engine::NodePtr pageImgCon;
  std::vector<engine::NodePtr> pageDots;
  engine::NodePtr effectLay;
  engine::NodePtr _active, _upgrade, _charge;
  std::optional<trans::S3UInt32> costItem, costMoney;
  std::function<void()> okFun;
  engine::NodePtr blessProgressE, ChargeE, starProgressEffect, starBtnEffect;
  // The last bar effect a bless played and the row it played on (0 for none).
  std::string lastBarEffect;
  int lastBarRow = 0;

  engine::NodePtr page_view, con, Image_5, Image_8, sPanel, curType, txt_name, typeImg, con_totem, con_star, con_br,
      txt_br, img_skill, txt_skill, con_skill, con_attr;

 private:
  void setPageView();
  void initPageImg(int pages);
  void setCurPageImg();
  void updateList();
  void updateType();
  void setStar(int n);
  void buildActive();
  void buildUpgrade();
  void buildCharge();
  void attachPanel(const engine::NodePtr& panel, const std::string& name);
  void detachPanel(const engine::NodePtr& panel);
  engine::NodePtr marker(engine::NodePtr& effect, const engine::NodePtr& panel, const char* name,
                         const engine::NodePtr& bar, double percent);
  void stopEffect(engine::NodePtr& effect);
  void upgrade(bool guided);
  std::weak_ptr<TotemUI> self();

  core::EventMgr::EventList events_;
  std::shared_ptr<engine::EventListenerTouchOneByOne> swipeListener_;
  std::optional<engine::Vec2> swipeFrom_;
  std::vector<std::shared_ptr<engine::Node>> batches_;
};

void registerTotemWindows();

}  // namespace game
