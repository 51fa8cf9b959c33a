#pragma once
// FormationView: the board of the line-up window: the station circles of the player's
// half, the units of the shown line-up on their stations (and the opponent's on the right
// half), markers on free slots, and the touches that swap units by dragging, take one off
// by a tap and open the side panel by a tap on a free slot.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/TimerMgr.h"
#include "game/fight/ports/FightViews.h"
#include "game/formation/FormationData.h"
#include "platform/engine/Layer.h"

namespace game {

class FormationView : public engine::Layer {
 public:
  static inline const std::string kFolder = "image/ui/FormationUI/";
  static constexpr double kTapFuzz = 10;
  static constexpr double kLongPress = 0.8;
  static constexpr int kDragZ = 18;

  struct Role {
    fight::RoleViewPtr view;
    engine::NodePtr node;  // the view's node
    FormationEntry formation;
    bool isMirror = false;
    std::optional<FormationExData> exData;
    int index = 0;
    std::shared_ptr<fight::HpBar> bar;  // the tomb's and the world-tree attack's
    bool dead = false;
    bool released = false;  // handed to the fight where it stands
  };

  ~FormationView() override;

  // Without a container the units stand on the fight's role layer (a layer of the board's
  // own in a root without the battle view), which the host puts in its scene.
  void init(engine::NodePtr container);
  // The node the unit views stand on.
  const engine::NodePtr& unitLayer() const { return con_; }
  // Lets the fight's role layer go (the units' layer when no fight takes them over).
  void releaseUnitLayer();
  void setType(std::uint32_t type) { type_ = type; }
  void setOppFormation(std::optional<FormationList> list) { oppFormation_ = std::move(list); }
  void updateData(bool withOpponent);
  void updateArena();
  void playSpecialAction(std::uint32_t type, std::uint32_t attr, std::uint32_t guid);
  std::optional<int> hitTest(engine::Vec2 point, bool pickMode, bool withOpponent) const;
  engine::Vec2 getRolePosition(std::optional<int> station) const;
  void recoverModel();
  void dispose();

  // Touch phases (the board's handlers; a host may call them itself).
  void startDrag(engine::Vec2 point);
  void drag(engine::Vec2 point);
  void stopDrag(engine::Vec2 point);
  // The long press of a totem (either side): the drag ends, its tip shows.
  void longPress();
  bool tipShown() const { return tipShown_; }

  // Whether the side panel is out, and what a tap on a free slot runs.
  std::function<bool()> isPanelOut;

  const std::map<int, Role>& roles() const { return roles_; }
  const std::map<int, engine::NodePtr>& canUps() const { return canUps_; }
  const engine::NodePtr& newOpen() const { return newOpen_; }
  const engine::NodePtr& circles() const { return conBg_; }
  // Stations whose unit waits for its view, with the side it stands on.
  const std::map<int, std::pair<FormationEntry, bool>>& deferred() const { return deferred_; }
  bool canFormation() const { return canFormation_; }

 private:
  void drawSide(bool opponent);
  // With retry false a unit whose view cannot be made now waits for the per-frame job;
  // the job's own try (retry) skips it for good.
  void drawEntry(const FormationEntry& e, bool opponent, bool retry = false);
  void drawDeferred();
  void stopDeferred();
  void clearSide(bool opponent);
  void giveBack(Role& role);
  void showBar(Role& role, bool opponent);

  std::map<int, Role> roles_;
  std::map<int, engine::NodePtr> canUps_;
  engine::NodePtr newOpen_;
  engine::NodePtr conBg_;
  engine::NodePtr con_;
  bool fightLayer_ = false;  // con_ is the fight's role layer
  std::uint32_t type_ = 1;
  std::optional<FormationList> oppFormation_;
  bool canFormation_ = false;
  // Drag state.
  engine::Vec2 downPoint_;
  std::optional<int> downStation_;
  engine::Vec2 downStationPoint_;
  std::optional<int> dragged_;
  bool tipShown_ = false;
  std::uint64_t longPressToken_ = 0;
  std::map<int, std::pair<FormationEntry, bool>> deferred_;
  core::TimerId deferTimer_ = 0;
};

}  // namespace game
