#pragma once
// ProgressTimer: shows a part of a sprite by a percentage, as a sweep (radial) or a bar
// growing from a midpoint at a change rate per axis. The sprite is drawn by the timer
// and is not its child. Anchor at the centre; content size the sprite's.
#include <memory>

#include "platform/engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  enum class Type { kRadial, kBar };

  static std::shared_ptr<ProgressTimer> create(SpritePtr sprite);
  const char* typeName() const override { return "ProgressTimer"; }
  bool drawsContent() const override { return sprite_ && sprite_->drawsContent(); }
  void draw(DrawPass& pass, const AffineTransform& world) override;

  void setSprite(SpritePtr sprite);
  const SpritePtr& getSprite() const { return sprite_; }
  void setType(Type t) { type_ = t; }
  Type getType() const { return type_; }
  // Kept within 0 to 100.
  void setPercentage(double p);
  double getPercentage() const { return percentage_; }
  void setMidpoint(Vec2 p) { midpoint_ = p; }
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 r) { rate_ = r; }
  Vec2 getBarChangeRate() const { return rate_; }
  void setReverseDirection(bool r) { reverse_ = r; }
  bool isReverseDirection() const { return reverse_; }

 protected:
  ProgressTimer();

 private:
  SpritePtr sprite_;
  Type type_ = Type::kRadial;
  double percentage_ = 0;
  Vec2 midpoint_{0.5, 0.5};
  Vec2 rate_{1, 1};
  bool reverse_ = false;
};

}  // namespace engine
