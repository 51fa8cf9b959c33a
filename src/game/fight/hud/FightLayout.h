#pragma once
// A layout of the fight UI folder ("image/ui/FightUI/"), its sheets recorded under the
// owner "FightDataMgr" so they go with the fight. A control the code needs and the file
// lacks is logged once on "error" and answered with none.
#include <string>
#include <string_view>

#include "platform/engine/Node.h"

namespace game::fight::hud {

class FightLayout {
 public:
  FightLayout() = default;
  explicit FightLayout(std::string_view path);
  const engine::NodePtr& root() const { return root_; }
  engine::NodePtr need(std::string_view path) const;

 private:
  std::string path_;
  engine::NodePtr root_;
};

// Text of a label of any kind (Text, TextAtlas, Label).
void setLabel(const engine::NodePtr& node, const std::string& text);
std::string labelText(const engine::NodePtr& node);
void setPercent(const engine::NodePtr& bar, double percent);
double percentOf(const engine::NodePtr& bar);
void detach(const engine::NodePtr& node);
// The visible size of the screen (the design size without a director).
engine::Size visibleSize();
// Holds a node until the next frame: a tap that frees its own control returns safely.
void keepUntilNextFrame(engine::NodePtr node);
void playSound(const std::string& path);
void fightTrail(const std::string& text);
void uiTrail(const std::string& text);

}  // namespace game::fight::hud
