#pragma once
// The unseal page of the collection tab (`TempleActModule`): one row per member of a group
// that is not active yet (`TempleActBox`, where an owned member is unsealed), a last row
// with the bonuses the group's activation brings, the count of unsealed members, the
// activation button and the group's first four rewards.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/EventMgr.h"
#include "game/player/view/BagItem.h"
#include "game/temple/view/TempleUI.h"
#include "platform/engine/ui/TableView.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TotemTables.h"

namespace game {

// Stars t_star_1 to t_star_6 under a frame: the first n of them (at most six), centred on
// x, the others removed.
void setTempleStars(const engine::NodePtr& parent, std::int64_t n, double x, double y);
// An avatar picture through the deferred texture queue (at once without one).
void setTempleAvatar(const engine::NodePtr& node, const std::string& path);

class TempleActBox : public TemplePanel {
 public:
  static constexpr const char* kLayoutFile = "TempleActBox.ExportJson";
  static constexpr const char* kEffect = "sjsg-tx-01";
  static constexpr const char* kOwner = "TempleActBox";
  static std::shared_ptr<TempleActBox> create();

  // Redraws every part of the row for the member (a group row for kind 0).
  void setData(const server::Pair& member, std::uint32_t groupId);
  void setGroupAttr();
  void showActEffect();
  void onAct();

  server::Pair data;
  std::uint32_t group_id = 0;
  server::SoldierPtr soldierRow;  // jdata of a hero
  server::TotemPtr totemRow;      // jdata of a totem
  bool owned = false;             // sData found
  server::SoldierRecruitPtr recruitInfo;
  std::shared_ptr<display::ArmatureSprite> effect;
  std::vector<engine::NodePtr> txt_list;
  engine::NodePtr bg, hint, name, frame, avatar, star_con, progress, progress_txt, act_btn, label, stamp, group_bg,
      attr_con;

 private:
  void build();
  void listAttrs(const server::PairList& attrs);
  std::uint32_t memberId() const;
};

// The layer a member-list cell holds (tag 1); its `view` is the member row.
class TempleActRow : public engine::Node {
 public:
  const char* typeName() const override { return "TempleActRow"; }
  std::shared_ptr<TempleActBox> view;
};

class TempleActModule : public TemplePanel {
 public:
  static constexpr const char* kLayoutFile = "TempleActModule.ExportJson";
  static constexpr double kRowHeight = 112;
  static constexpr engine::Size kViewSize{524, 352};
  static std::shared_ptr<TempleActModule> create();

  void onShow() override;
  void onClose();
  void setData(const server::TempleGroupPtr& row);
  void updateData() override;
  void onActivity();
  void onDetail();
  // p 100 puts the content offset at 0 (the list's end in view).
  void setPercent(double p);
  void onScrolled();
  // The row shown in the cell of position k (from 0), or none while it is off screen.
  std::shared_ptr<TempleActBox> rowAt(std::size_t k) const;

  server::TempleGroupPtr group;
  server::PairList members;
  std::uint32_t group_id = 0;
  std::optional<double> percent;
  std::shared_ptr<engine::ui::TableView> tableView;
  std::array<BagItemPtr, 4> rewards{};
  engine::NodePtr act_group_btn, detail_btn, txt_1, txt_2, txt_3;

 private:
  void build();
  engine::ui::TableViewCellPtr cellAt(engine::ui::TableView* table, std::size_t index);
  std::weak_ptr<TempleActModule> weakSelf();
  core::EventMgr::EventList events_;
  bool reloading_ = false;
};

}  // namespace game
