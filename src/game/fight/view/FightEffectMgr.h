#pragma once
// The battle effects: UIFightEffect plays the movements of one effect armature;
// FightEffectMgr attaches a view to an effect record when it starts, moves views between
// layers, keeps a pool of views for the two most frequent effects and counts references
// per effect style so that the style's file is dropped when its last user goes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/ArmatureSprite.h"
#include "game/fight/struct/FightFileMgr.h"
#include "platform/engine/Node.h"

namespace game::fight {

struct EffectAnimation;
class FightRole;

namespace view {

class UIFightEffect : public engine::Node {
 public:
  static constexpr const char* kLoadFailed = "资源加载失败，特效：";
  static std::shared_ptr<UIFightEffect> create();
  const char* typeName() const override { return "UIFightEffect"; }

  void init(const Effect* e);
  void chnAction(std::string_view flag, EffectAnimation* record = nullptr);
  void attack(double frame, EffectAnimation* record = nullptr);
  void setMirror(bool m);
  double getItemX() const { return effectItem ? effectItem->coordX : 0; }
  double getItemY() const { return effectItem ? effectItem->coordY : 0; }
  void releaseAll();
  // Back to the pool: no item, plain scales.
  void park();

  const std::shared_ptr<display::ArmatureSprite>& view() const { return view_; }
  const engine::NodePtr& sprite() const { return sprite_; }
  std::string style() const { return effect ? effect->style : std::string(); }

  const Effect* effect = nullptr;
  const EffectItem* effectItem = nullptr;
  bool use = false;
  bool mirror = false;
  std::string type;
  int frame = 0;
  double lastTime = 0;
  int totalFrames = 0;
  double frameRate = kEffectFrameMs;

 protected:
  UIFightEffect();

 private:
  void refresh(EffectAnimation* record);

  engine::NodePtr sprite_;
  std::shared_ptr<display::ArmatureSprite> view_;
};

using UIFightEffectPtr = std::shared_ptr<UIFightEffect>;

class FightEffectMgr {
 public:
  static constexpr const char* kOwner = "fight";

  FightEffectMgr() = default;
  FightEffectMgr(const FightEffectMgr&) = delete;
  FightEffectMgr& operator=(const FightEffectMgr&) = delete;

  static bool isPooled(std::string_view style);
  static std::string effectFile(std::string_view style);

  // Without parent the effect goes on the front layer of the role's unit view.
  void useEffect(EffectAnimation& record, const engine::NodePtr& parent, FightRole* role);
  void unEffect(EffectAnimation& record);
  bool changeLayer(EffectAnimation& record, const engine::NodePtr& parent);
  void loadAsync(const std::string& style);
  void loadResouce(const std::string& style);
  void removeResource(const std::string& style);
  void releaseByBody(std::string_view style);
  void parseBody(const Body* body);
  void releaseAll();

  int refCount(std::string_view style) const;

  std::vector<UIFightEffectPtr> list;
  std::map<std::string, int, std::less<>> map;
  std::map<std::string, bool, std::less<>> async;
};

FightEffectMgr& fightEffectMgr();

}  // namespace view
}  // namespace game::fight
