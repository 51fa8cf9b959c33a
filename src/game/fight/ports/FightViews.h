#pragma once
// What the roles need of the unit views, the model pool and the item views, which come
// with the fight views: a role borrows a model view by body style, sets it up, hangs its
// hp bar on it and gives it back. NoFightViews (the default until the views are
// installed) lends nothing, so roles stay without views and answer touches by box.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/DefaultUse.h"
#include "game/fight/struct/FightFileMgr.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace game::fight {

// The bar over a unit: what the role hands to it.
struct HpBar {
  virtual ~HpBar() = default;
  engine::NodePtr node;
  double width = 0;
  double maxHp = 0;
  double hp = 0;
  double lastHp = 0;
  double maxRage = 100;
  double rage = 0;
  double lastRage = 0;
};

class RoleView {
 public:
  virtual ~RoleView() = default;
  virtual engine::NodePtr node() const = 0;             // the view, added to the role layer
  virtual engine::NodePtr sprite() const = 0;           // the front layer of effects
  virtual engine::NodePtr backgroundLayer() const = 0;  // the back layer of effects
  virtual std::string style() const = 0;                // the body style it shows
  virtual void init(const Body* body, bool mirror) = 0;
  virtual void change(const Body* body, bool mirror) = 0;
  virtual void chnAction(std::string_view flag, bool mirror) = 0;
  virtual std::shared_ptr<HpBar> initHp(std::uint32_t quality) = 0;
  virtual void releaseHp() = 0;
  // Drops the touch handler of the inner model node.
  virtual void removeTouchHandler() = 0;
  // The talk bubble over the unit; an empty text hides it.
  virtual void setTalk(std::string_view /*text*/) {}
  // The view's own name display; none hides it. A borrower names a unit through it, so
  // nothing it adds stays on the view once it is given back.
  virtual void setRoleName(const std::optional<std::string>& /*name*/, engine::Color3B /*colour*/) {}
};
using RoleViewPtr = std::shared_ptr<RoleView>;

class FightViews {
 public:
  virtual ~FightViews() = default;
  // A pooled view of the body style (`ModelMgr.useModel`); none when it cannot be made.
  virtual RoleViewPtr useModel(std::string_view style, std::uint32_t attr,
                               std::string_view animationName, std::uint32_t totemLevel) = 0;
  virtual void recoverModel(const RoleViewPtr& view) = 0;
  // Gives the view back where it stands (`ModelMgr.formationRecoverModel`): free and reset,
  // still on its parent, for the next borrower (the fight) to take over there.
  virtual void formationRecoverModel(const RoleViewPtr& view) = 0;
  // The floating number of a number record goes back to its pool (`unRedNumber`).
  virtual void unRedNumber(const engine::NodePtr& number) = 0;
  // A new view of a dropped item.
  virtual engine::NodePtr itemView(const trans::S3UInt32& coin) = 0;
};

class NoFightViews final : public FightViews {
 public:
  RoleViewPtr useModel(std::string_view, std::uint32_t, std::string_view, std::uint32_t) override {
    GC_DEFAULT();
    return nullptr;
  }
  void recoverModel(const RoleViewPtr&) override { GC_DEFAULT(); }
  void formationRecoverModel(const RoleViewPtr&) override { GC_DEFAULT(); }
  void unRedNumber(const engine::NodePtr&) override { GC_DEFAULT(); }
  engine::NodePtr itemView(const trans::S3UInt32&) override { GC_DEFAULT(); return nullptr; }
};

// The installed views, or NoFightViews when none is.
FightViews& fightViews();

}  // namespace game::fight
